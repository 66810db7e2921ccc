#include "common/MembriForm.h"

#include "common/frmMsgCom.h"

namespace membri {

void Richiama(ui::Form* apritore, const std::string& nome, std::vector<vb::Variant> argomenti) {
  if (!apritore) return;
  try {
    apritore->ChiamaPerNome(nome, argomenti);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
}

}  // namespace membri
