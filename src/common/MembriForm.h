#pragma once
// How the form framework reaches the public members of a form by name, as
// the legacy did with CallByName: objects (`ogComPag`), properties
// (`oiAbilRW`) and procedures (`ButtonComando`). A missing member raises the
// run-time error the legacy raised (438, 91 for an object set to Nothing).
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "common/Comuni_Messaggi.h"
#include "platform/barre/ComandiLista.h"
#include "platform/barre/Risposta.h"
#include "platform/linguaggio/Errore.h"
#include "platform/ui/Form.h"
#include "platform/ui/Membri.h"

namespace membri {

template <class T>
T& Oggetto(ui::Form& f, const std::string& nome) {
  ui::Oggetto* o = f.OggettoPerNome(nome);
  if (!o) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::OggettoWithNonImpostato, {nome}));
  T* t = dynamic_cast<T*>(o);
  if (!t) vb::Solleva(vb::ErrProprietaNonSupportata, messaggi::Testo(MsgComuni::MembroNonSupportato, {f.Name(), nome}));
  return *t;
}

inline vb::Variant Chiama(ui::Form& f, const std::string& nome, std::vector<vb::Variant> argomenti) {
  return f.ChiamaPerNome(nome, argomenti);
}

// The members by name of a grid window launched from the menu or from
// another window: its list commands' protocol, the key and parameters it
// was launched with, its state, its toolbar's commands. Its table takes
// them with MembriDi::Con(membri::FinestraGriglia<F>).
template <class F>
void FinestraGriglia(ui::MembriDi<F>& m) {
  m.Con(barre::MembriComlin<F>)
      .Chiama("ButtonComando", [](F& f, ui::Argomenti& a) { f.ButtonComando(ui::Arg(a, 0).ToString()); })
      .Chiama("PassaA", &F::PassaA)
      .Proprieta("osKeySec", &F::osKeySec, &F::SetosKeySec)
      .Campo("osParam", &F::osParam)
      .Proprieta("oiAbilRW", &F::oiAbilRW, &F::SetoiAbilRW)
      .Proprieta("osSql", &F::osSql, &F::SetosSql)
      .Proprieta("oiNumKey", &F::oiNumKey, &F::SetoiNumKey)
      .Leggi("oiLoadOk", &F::oiLoadOk)
      .Campo("osKeyLancia", &F::osKeyLancia)
      .Campo("osKeySecLancia", &F::osKeySecLancia)
      .Campo("osParamLancia", &F::osParamLancia)
      .Oggetto("ogComlin", &F::ogComlin);
}

// What the form framework writes into a dialog before it shows it (RisVid,
// the window's key) and reads back: the screen scale, its key and its
// caption's key.
template <class F>
void ScalaEChiave(ui::MembriDi<F>& m) {
  m.Campo("odRisVidVal", &F::odRisVidVal).Campo("osRisVidKey", &F::osRisVidKey).Campo("osKeySec", &F::osKeySec);
}

// The same for a dialog of the lots and serials, which has no caption key
// and may be opened read-only.
template <class F>
void Dialogo(ui::MembriDi<F>& m) {
  m.Campo("odRisVidVal", &F::odRisVidVal).Campo("osKeySec", &F::osKeySec).Campo("oiAbilRW", &F::oiAbilRW);
}

// "txt_KeyUp" of a dialog whose fields are the array txt: the key (1), with
// Shift (2), replayed on field (0) through the form's KeyUp, as a look-up
// button does; nothing for a field the window lacks.
template <class F>
void TastoSuCampo(ui::MembriDi<F>& m) {
  m.Chiama("txt_KeyUp", [](F& f, ui::Argomenti& a) {
    int tasto = ui::Arg(a, 1).ToInt();
    const int indice = ui::Arg(a, 0).ToInt();
    if (f.Esiste("txt", indice)) f.KeyUp(f.C("txt", indice), tasto, ui::Arg(a, 2).ToInt());
  });
}

// "txt_KeyUp" of a window whose txt_KeyUp handles the keys of its fields:
// the key (1), with Shift (2), on field (0), as a look-up button replays F2.
template <class F>
void TastoSuTxt(ui::MembriDi<F>& m) {
  m.Chiama("txt_KeyUp", [](F& f, ui::Argomenti& a) {
    int tasto = ui::Arg(a, 1).ToInt();
    f.txt_KeyUp(ui::Arg(a, 0).ToInt(), tasto, ui::Arg(a, 2).ToInt());
  });
}

// A hook of the record bar or the line page called by name (PersPagPri,
// PersLPaDop...): the bar passes (0) the operation, (1) pvRit, then the
// items of pvArray, and reads back what the hook wrote into them and its
// answer as a value (barre::Risposta::Valore, read back as the same answer
// by barre::Risposta::DaValore).
template <class F, class Op>
vb::Variant Aggancio(F& f, barre::Risposta (F::*aggancio)(Op, vb::Variant&, std::vector<vb::Variant>&),
                     ui::Argomenti& a) {
  a.resize(std::max<size_t>(a.size(), 2));
  std::vector<vb::Variant> arr(a.begin() + 2, a.end());
  const barre::Risposta r = (f.*aggancio)(static_cast<Op>(a[0].ToInt()), a[1], arr);
  std::copy(arr.begin(), arr.end(), a.begin() + 2);
  return r.Valore();
}

// Calls back by name the window that opened a dialog (none: nothing), as a
// dialog does when it closes. The callback runs inside the dialog's own
// event: an error of it is shown, and the dialog goes all the same.
void Richiama(ui::Form* apritore, const std::string& nome, std::vector<vb::Variant> argomenti = {});

// Runs a step whose run-time errors are ignored (the legacy "On Error Resume
// Next" around one statement).
template <class F>
void Ignora(F&& passo) {
  try {
    passo();
  } catch (const vb::Errore&) {
    // Ignored by request: the caller goes on whatever the step did.
  }
}

}  // namespace membri
