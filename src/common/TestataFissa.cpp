// The document panel of the windows a DDT's lines open.
#include "common/TestataFissa.h"

#include "common/Comuni_Messaggi.h"

namespace TestataFissa {

// Mostra finds the boxes and labels by the numbers given here, so the two must change together.
// `larghezza` has to exceed 7800: the name labels start at 7740 and stop 60 short of the edge, so
// a width of 9000 leaves them 1200.
ui::Controllo& Crea(DisegnoForm& d, long larghezza, int righe) {
  auto& p = d.Contenitore("picFisso", -1, 60, 480, larghezza, righe * DisegnoForm::kPasso + 30);
  // Only the container is disabled, no box on its own: the panel being read-only rests on this
  // line.
  p.SetEnabled(false);
  d.cont = &p;
  // The descriptions run to the panel's right edge.
  auto finoAlBordo = [&](long x) { return larghezza - 60 - x; };
  // Year caption and box stay hidden with no width, yet the box must exist because Mostra writes
  // to it.
  d.Cap(600, messaggi::Testo(MsgComuni::EtichAnno), 0, 0, 0).SetVisible(false);
  d.Txt(600, 0, 0, 0).SetVisible(false);
  d.Cap(610, messaggi::Testo(MsgComuni::EtichNumRif), 0, 0, 1800);
  d.Txt(610, 1860, 0, 900);
  d.Cap(620, messaggi::Testo(MsgComuni::EtichDel), 2880, 0, 420);
  d.Txt(620, 3300, 0, 1200);
  d.Cap(630, messaggi::Testo(MsgComuni::EtichTipoDoc), 4620, 0, 960);
  d.Txt(630, 5640, 0, 720);
  d.Lab(630, 6420, 0, finoAlBordo(6420));
  d.Cap(640, messaggi::Testo(MsgComuni::EtichDocum), 0, 1, 1800);
  d.Txt(640, 1860, 1, 420);
  d.Txt(650, 2340, 1, 900);
  d.Cap(660, messaggi::Testo(MsgComuni::EtichDel), 3360, 1, 420);
  d.Txt(660, 3780, 1, 1200);
  d.Cap(670, messaggi::Testo(MsgComuni::EtichClienteFornit), 5100, 1, 1380);
  d.Txt(670, 6480, 1, 1200);
  d.Lab(670, 7740, 1, finoAlBordo(7740));
  d.Lab(680, 7740, 2, finoAlBordo(7740));
  // The captions of price list, currency and rate are not numbered after
  // their boxes: the windows' own captions 700.. say other things.
  d.Cap(690, messaggi::Testo(MsgComuni::EtichRiferimCliente), 0, 2, 1800);
  d.Txt(690, 1860, 2, 1200);
  d.Cap(701, messaggi::Testo(MsgComuni::EtichListino), 3180, 2, 660);
  d.Txt(700, 3900, 2, 480);
  d.Cap(711, messaggi::Testo(MsgComuni::EtichMoneta), 4500, 2, 720);
  d.Txt(710, 5280, 2, 600);
  d.Cap(721, messaggi::Testo(MsgComuni::EtichCambio), 6000, 2, 720);
  d.Txt(720, 6780, 2, 900);
  // Without this reset the caller's next controls would land in the panel; for extra rows it sets
  // `cont` to the returned panel again.
  d.cont = nullptr;
  return p;
}

// Needs the controls of Crea already on the form; captions keep their text, only boxes and
// description labels are filled.
void Mostra(ui::Form& f, const DatiTestataForm& t) {
  auto txt = [&](int n, const std::string& v) { f.C("txt", n).SetText(v); };
  auto lab = [&](int n, const std::string& v) { f.C("lab", n).SetCaption(v); };
  txt(600, t.osAnno);
  txt(610, t.osNumRif);
  txt(620, t.osDataRif);
  txt(630, t.osFattDocum);
  lab(630, t.osLabFattDocum);
  txt(640, t.osPreDoc);
  txt(650, t.osNumDoc);
  txt(660, t.osDataDoc);
  txt(670, t.osIntest);
  lab(670, t.osIntRagSoc);
  // The second name line has a label but no box numbered 680.
  lab(680, t.osIntRagSoc2);
  txt(690, t.osRiferimClie);
  txt(700, t.osListino);
  txt(710, t.osMoneta);
  txt(720, t.osCambio);
}

}  // namespace TestataFissa
