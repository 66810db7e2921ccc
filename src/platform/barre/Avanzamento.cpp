// The progress object of Avanzamento.h on the busy window it was given (the
// program's is common/frmInElab.h): each step written into the named controls
// that are there. Every window call is guarded, so that a window that cannot
// be shown costs the job its progress display and never the job itself.
#include "platform/barre/Avanzamento.h"

#include <algorithm>
#include <climits>

#include "platform/linguaggio/Errore.h"

namespace barre {

Avanzamento::~Avanzamento() {
  // A job that ends without closing (an error on its way) leaves no window
  // up behind it.
  if (aperto_) Chiudi(false);
}

ui::Controllo* Avanzamento::Ctl(const char* nome) const { return form_ ? form_->Trova(nome) : nullptr; }

void Avanzamento::Apri(long plTotale, const std::string& psTesto, const OpzAvanzamento& opzioni) {
  const bool pbContatori = opzioni.contatori;
  const std::string& psMessaggio = opzioni.messaggio;
  if (!form_) return;
  try {
    if (!form_->Caricata()) form_->Load();
    totale_ = std::max(0L, plTotale);
    passo_ = 0;
    contatori_ = pbContatori;
    if (auto* l = Ctl("LabMsgElab")) l->SetCaption(psMessaggio.empty() ? psTesto : psMessaggio);
    if (auto* p = Ctl("PicMsgElab")) p->SetVisible(true);
    Contatori();
    aperto_ = true;
  } catch (const vb::Errore&) {
    // The progress display only: the work it shows goes on without it.
  }
}

ui::Form& Avanzamento::ApriConForm(ui::Form& f, long plTotale, const std::string& psTesto,
                                   const OpzAvanzamento& opzioni) {
  form_ = &f;
  const std::string& psTitolo = opzioni.titolo;
  OpzAvanzamento riga = opzioni;
  riga.messaggio = psTesto;
  Apri(plTotale, psTesto, riga);
  if (!psTitolo.empty()) f.SetCaption(psTitolo);
  try {
    if (!f.Visible()) f.Show();
  } catch (const vb::Errore&) {
    // The progress display only: the work it shows goes on without it.
  }
  return f;
}

void Avanzamento::Contatori() {
  const bool mostra = contatori_ && totale_ > 0;
  for (const char* n : {"LabFatti", "LabDi", "labDaFare", "proDaFare"})
    if (auto* c = Ctl(n)) c->SetVisible(mostra);
  if (auto* c = Ctl("labDaFare")) c->SetCaption(std::to_string(totale_));
  if (auto* c = Ctl("LabFatti")) c->SetCaption(std::to_string(passo_));
  if (auto* p = Ctl("proDaFare")) {
    p->SetMin(0);
    p->SetMax(static_cast<int>(std::clamp<long>(totale_, 1, INT_MAX)));
    p->SetValue(static_cast<int>(std::clamp<long>(passo_, 0, std::max(1L, totale_))));
  }
}

void Avanzamento::Messaggio(long plTotale, int) {
  if (!form_) return;
  try {
    totale_ = std::max(0L, plTotale);
    passo_ = 0;
    Contatori();
  } catch (const vb::Errore&) {
    // The progress display only: the work it shows goes on without it.
  }
}

void Avanzamento::Titolo(const std::string& psTesto) {
  try {
    if (auto* l = Ctl("LabMsgElab")) l->SetCaption(psTesto);
  } catch (const vb::Errore&) {
    // The progress display only: the work it shows goes on without it.
  }
}

void Avanzamento::Avanza(long plPasso, const vb::Variant& pvTesto, bool pbEventi) {
  if (!form_) return;
  try {
    passo_ = std::max(0L, plPasso);
    if (totale_ > 0) passo_ = std::min(passo_, totale_);
    if (!pvTesto.IsMissing() && !pvTesto.IsEmpty() && !pvTesto.IsNull()) Titolo(pvTesto.ToString());
    if (auto* c = Ctl("LabFatti")) c->SetCaption(std::to_string(passo_));
    if (auto* p = Ctl("proDaFare")) p->SetValue(static_cast<int>(std::clamp<long>(passo_, p->Min(), p->Max())));
    if (pbEventi) ui::DoEvents();
  } catch (const vb::Errore&) {
    // The progress display only: the work it shows goes on without it.
  }
}

void Avanzamento::Chiudi(bool pbScarica) {
  aperto_ = false;
  if (!form_) return;
  try {
    if (pbScarica && form_->Caricata()) form_->Unload();
    else form_->Hide();
  } catch (const vb::Errore&) {
    // The progress display only: the work it shows goes on without it.
  }
}

}  // namespace barre
