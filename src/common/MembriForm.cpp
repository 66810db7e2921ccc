// How the form framework reaches the public members of a form by name, as the
// legacy did with CallByName: the code behind MembriForm.h, where its purpose
// is told.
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
