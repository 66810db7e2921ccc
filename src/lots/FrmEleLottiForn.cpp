// "Duplicazione lotto fornitore": the code behind FrmEleLottiForn.h, where its
// purpose is told.
#include "lots/FrmEleLottiForn.h"

#include <algorithm>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/frmMsgCom.h"
#include "lots/FrmEleLottiForn_Messaggi.h"
#include "lots/SolaConsultazione.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/DbDitta.h"

namespace {

using vb::FC;
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }
std::string SqlT(const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); }

constexpr long kHelp = 21635;
constexpr long kLargh = 8800, kAlt = 6000;

// The downcasts hold only because CreaControlli makes "dbgRiga" as a Griglia and "datRiga" as a
// DatiControllo; a change of type there must be matched here.
ui::Griglia& Riga(const ui::Form& f) { return static_cast<ui::Griglia&>(f.C("dbgRiga")); }
ui::DatiControllo& Dati(const ui::Form& f) { return static_cast<ui::DatiControllo&>(f.C("datRiga")); }

// The supplier's lots: its account in full, so that a lot of the same code
// of another supplier is never taken.
std::string DelFornitore(const std::string& psFornitore) {
  std::string g, m, c;
  AziendaUtil::DividiConto(psFornitore, g, m, c);
  return std::string(" Where Lotti.GruppoCliFor = ") + SqlT(g) + " AND Lotti.MastroCliFor = " + SqlT(m) +
         " AND Lotti.ContoCliFor = " + SqlT(c);
}

}  // namespace

FrmEleLottiForn::FrmEleLottiForn() : FinestraDialogo("FrmEleLottiForn") { CreaControlli(); }

// The body runs before the members are destroyed, so the data control lets go of the recordset
// while mgRiga, which opened it, still exists.
FrmEleLottiForn::~FrmEleLottiForn() {
  if (Esiste("datRiga")) Dati(*this).SetRecordset(nullptr);
}

void FrmEleLottiForn::CreaControlli() {
  SetCaption(messaggi::Testo(MsgEleLottiForn::Titolo));
  Move(0, 0, kLargh, kAlt);
  SetMinButton(false);
  SetMaxButton(false);
  SetHelpContextID(kHelp);
  auto& titolo = Crea(ui::Tipo::Label, "Label1", 0);
  titolo.SetCaption(messaggi::Testo(MsgEleLottiForn::EtichTitolo));
  titolo.Move(120, 90, 4000, 255);
  ui::Carattere f = titolo.Font();
  f.Bold = true;
  titolo.SetFont(f);
  int tab = 0;
  // One row of the heading: caption, locked box and blue description share the index n, by which
  // Form_Load fills them. The description takes what width is left: for w = 1300 it starts at 2470
  // and is 8800 - 1080 - 1300 - 90 - 300 = 6030 wide.
  auto campo = [&](int n, const std::string& etichetta, long y, long w) {
    auto& l = Crea(ui::Tipo::Label, "Label1", n);
    l.SetCaption(etichetta);
    l.Move(120, y + 40, 900, 255);
    auto& t = Crea(ui::Tipo::TextBox, "txt", n);
    t.Move(1080, y, w, 315);
    t.SetLocked(true);
    t.SetTabIndex(tab++);
    auto& d = Crea(ui::Tipo::Label, "Lab", n);
    d.Move(1080 + w + 90, y + 40, kLargh - 1080 - w - 90 - 300, 255);
    d.SetForeColor(ui::vbBlue);
  };
  campo(10, messaggi::Testo(MsgEleLottiForn::EtichFornitore), 420, 1300);
  campo(20, messaggi::Testo(MsgEleLottiForn::EtichArticolo), 780, 1800);
  auto& dati = Crea<ui::DatiControllo>(ui::Tipo::Data, "datRiga");
  dati.SetVisible(false);
  auto& g = Crea<ui::Griglia>(ui::Tipo::DataGrid, "dbgRiga");
  g.SetAllowUpdate(false);
  g.SetAllowAddNew(false);
  g.SetDataSource(&dati);
  g.SetTabIndex(tab++);
  auto& dup = Crea(ui::Tipo::CommandButton, "ComDuplica");
  dup.SetCaption(messaggi::Testo(MsgEleLottiForn::ComDuplica));
  dup.SetTabIndex(tab++);
  auto& ann = Crea(ui::Tipo::CommandButton, "ComAnnulla");
  ann.SetCaption(messaggi::Testo(MsgEleLottiForn::ComAnnulla));
  ann.SetCancel(true);
  ann.SetTabIndex(tab++);
  // Comes last because it moves the grid and both buttons, which must exist by then.
  Form_Resize();
}

// Everything hangs from the bottom right corner: the buttons first, then the grid in the space
// between them and the article box. The lower limits keep the sizes positive in a tiny window: at
// a width of 3000 the buttons stand at 330 and 1665, 120 apart.
void FrmEleLottiForn::Form_Resize() {
  const long larg = std::max(ScaleWidth(), 3000L), alt = std::max(ScaleHeight(), 2500L);
  const long yb = alt - 120 - 400;
  C("ComDuplica").Move(larg - 2 * 1215 - 240, yb, 1215, 400);
  C("ComAnnulla").Move(larg - 1215 - 120, yb, 1215, 400);
  const long top = txt(20).Top() + txt(20).Height() + 20;
  Riga(*this).Move(0, top, larg, std::max(yb - 20 - top, 300L));
}

void FrmEleLottiForn::Form_Load() {
  SetHelpContextID(kHelp);
  // The answer is cleared at each load, so a window closed without a duplication cannot hand back
  // the lot of an earlier showing.
  mbOk = false;
  mbRichiamato = false;
  msLotto.clear();
  miNrProgLotto = 0;
  AziendaUtil::CaricaFormPri(*this, 0, 0, 0, 0, 0, 0, 1, 0, 1, "");
  txt(10).SetText(osFornitore);
  C("Lab", 10).SetCaption(osFornDesc);
  txt(20).SetText(osArticolo);
  C("Lab", 20).SetCaption(osArtDesc);
  AziendaUtil::CaricaFormDop(*this, 0, 0, 0, 0, 0, 0, 0, 1);
  // A list that cannot be read is reported and the window stays open; the user can still leave
  // with ComAnnulla.
  try {
    CaricaLista();
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
}

// May be called again to refresh: the recordset manager is made once and kept, while the recordset
// itself is closed and opened anew.
void FrmEleLottiForn::CaricaLista() {
  if (!mgRiga) mgRiga = std::make_unique<dati::GestRecordset>();
  if (!msKeyRiga.empty()) {
    // The control is detached before the recordset is closed, so that the grid never draws from a
    // closed one.
    Dati(*this).SetRecordset(nullptr);
    vb::ChiudiComunque([&] { if (mgRiga->Esiste(msKeyRiga)) mgRiga->ChiudiRecordset(msKeyRiga); });
    msKeyRiga.clear();
  }
  // ComDuplica_Click reads the first three columns by position (0 article, 1 lot, 2 progressive),
  // so their order here must not change without changing it there.
  msKeyRiga = mgRiga->ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                                    std::string("SELECT Articolo, Lotto, NrProgLotto, DataScadenza, Descrizione") +
                                        " FROM Lotti" + DelFornitore(osFornitore) + " AND Lotti.Chiuso = " +
                                        SqlT("A") + " ORDER BY Articolo, Lotto, NrProgLotto");
  ui::Griglia& g = Riga(*this);
  Dati(*this).SetRecordset(&mgRiga->RecordsetDao(msKeyRiga));
  g.ColonneDaCampi();
  vb::FunzioniComuniUi::FormatColonneGriglia(*this, g);
  // the progressive's heading needs a little more than its figures
  const long larghezze[] = {1500, 1500, 1100, 1600, 2500};
  for (int i = 0; i < 5 && i < g.NumColonne(); ++i) {
    ui::ColonnaGriglia& c = g.Colonna(i);
    c.Width = larghezze[i];
    c.Locked = true;
    // The scale applies only when positive; zero or less leaves the plain widths. With 1.5 the
    // first column goes from 1500 to 2250.
    if (odRisVidVal > 0) c.Width = static_cast<long>(c.Width * odRisVidVal);
  }
  g.ColonnaCambiata();
}

// Looks for the selected lot under the target article first and reopens it if found; otherwise
// copies the original record and changes its article. The window closes only after a successful
// save; after any other outcome it stays open for another try.
void FrmEleLottiForn::ComDuplica_Click() {
  dati::GestRecordset rs;
  std::string kDest, kOrig;
  // Closes whichever recordsets are open, and clears each key so that a second call, as from the
  // catch after a failure further on, does nothing.
  auto chiudi = [&] {
    for (std::string* k : {&kOrig, &kDest})
      if (!k->empty()) {
        vb::ChiudiComunque([&] { if (rs.Esiste(*k)) rs.ChiudiRecordset(*k); });
        k->clear();
      }
  };
  try {
    ui::Griglia& g = Riga(*this);
    // Without a bookmark there is no current row to read, so an empty Variant takes the code's
    // place and leads to the request to select a row.
    const vb::Variant lotto = g.Bookmark().empty() ? vb::Variant() : g.ValoreCella(1);
    if (FC().Vuoto(lotto)) {
      frmMsgCom::msgCom(messaggi::Testo(MsgEleLottiForn::SelezionareRiga));
      return;
    }
    const std::string codice = lotto.ToString();
    const int16_t nr = FC().ValInt(g.ValoreCella(2), true);
    const std::string artOrig = g.ValoreCella(0).IsNull() ? std::string() : g.ValoreCella(0).ToString();
    const std::string base = std::string("SELECT * FROM Lotti") + DelFornitore(osFornitore);
    const std::string delLotto = " AND Lotti.Lotto = " + SqlT(codice) +
                                 " AND Lotti.NrProgLotto = " + FC().ValoreSql(vb::Variant(nr), vb::vbInteger);
    const Globali& gl = G();
    // Opened updatable and before the original, since it serves twice: to see whether the target
    // article has the lot, and as the recordset the copy is added to.
    kDest = rs.ApriRecordset(servizi::DbDitta(), gl.gsConnAzienda, "",
                             base + " AND Lotti.Articolo = " + SqlT(osArticolo) + delLotto, dati::kAggiornabile);
    if (!rs.NessunRecord(kDest)) {
      // the article has the lot already: it is only reopened
      rs.ModificaRecord(kDest);
    } else {
      kOrig = rs.ApriRecordset(servizi::DbDitta(), gl.gsConnAzienda, "",
                               base + " AND Lotti.Articolo = " + SqlT(artOrig) + delLotto, dati::kAggiornabile);
      // The grid shows the lots as they were when the list was read; the chosen one may have been
      // deleted since.
      if (rs.NessunRecord(kOrig)) {
        chiudi();
        frmMsgCom::msgCom(messaggi::Testo(MsgEleLottiForn::LottoCancellato));
        return;
      }
      if (rs.CopiaRecord(kOrig, kDest, {.terzo = true}) != 0) {
        chiudi();
        return;
      }
      // The copy carries the original's article. Without this line it would repeat the original's
      // key instead of belonging to the target article.
      rs.ScriviCampo(kDest, "Articolo", vb::Variant(osArticolo));
    }
    // Both ways meet here, with a record in edit or a new one, and the lot ends up open, as
    // CaricaLista's filter on "A" expects.
    rs.ScriviCampo(kDest, "Chiuso", vb::Variant(std::string("A")));
    rs.SalvaRecord(kDest);
    chiudi();
    // Set only once the record is saved, because Form_Unload passes these three members to the
    // opener.
    mbOk = true;
    msLotto = codice;
    miNrProgLotto = nr;
  } catch (...) {
    chiudi();
    mbOk = false;
    frmMsgCom::MsgErrfrm();
    return;
  }
  // Kept outside the try, so that an error while closing does not turn a stored duplication into a
  // failed one.
  Unload();
}

void FrmEleLottiForn::ComAnnulla_Click() {
  mbOk = false;
  Unload();
}

// Runs for every way of closing. It frees the grid, then the recordset, and only then calls the
// opener, which therefore finds nothing of this window's list still open.
void FrmEleLottiForn::Form_Unload(int&) {
  Dati(*this).SetRecordset(nullptr);
  vb::ChiudiComunque([&] {
    if (!msKeyRiga.empty() && mgRiga && mgRiga->Esiste(msKeyRiga)) mgRiga->ChiudiRecordset(msKeyRiga);
  });
  msKeyRiga.clear();
  if (!ofrmTest || mbRichiamato) return;
  // Raised before the call, so that an unload set off again from within the callback does not
  // answer twice.
  mbRichiamato = true;
  try {
    ofrmTest->DopoGestEleLottiForn(mbOk, msLotto, miNrProgLotto);
  } catch (...) {
    // The other window may be going already; this one's own closing must still finish.
  }
}

vb::Variant FrmEleLottiForn::ovField(int piColIndex, const std::string& psProprieta) {
  return barre::ProprietaCampo(Riga(*this), Dati(*this).Recordset(), piColIndex, psProprieta);
}

// An invalid text box is reported, given the focus and answered with False; only when there is
// none does the result of the interval check on the two boxes count.
vb::Variant FrmEleLottiForn::VerSelez() {
  std::string nome;
  int indice = -1;
  bool trovato = false;
  if (vb::FunzioniComuniUi::VerifCampiTesto(*this, G().glColoreErrore, nome, indice, trovato) && trovato) {
    frmMsgCom::msgCom(messaggi::Testo(MsgEleLottiForn::CampoNonValido));
    if (Esiste(nome, indice)) C(nome, indice).SetFocus();
    return false;
  }
  return vb::FunzioniComuniUi::VerifIntervallo(txt(10), txt(20), 8);
}

void FrmEleLottiForn::Click(ui::Controllo& c) {
  if (Nome(c.Name(), "ComDuplica")) ComDuplica_Click();
  else if (Nome(c.Name(), "ComAnnulla")) ComAnnulla_Click();
}

// The boxes that only show a value say so when typed into.
void FrmEleLottiForn::KeyDown(ui::Controllo&, int& KeyCode, int Shift) {
  // Delete produces no character and so never reaches KeyPress; it is caught here, with a zero in
  // place of the character. Typed characters and Backspace are left to KeyPress, so that one key
  // gives one message.
  int carattere = 0;
  if (KeyCode == ui::vbKeyDelete && Shift == 0) lotti::AvvisaNonScrivibile(*this, KeyCode, carattere);
}

void FrmEleLottiForn::KeyPress(ui::Controllo&, int& KeyAscii) {
  int codice = 0;
  lotti::AvvisaNonScrivibile(*this, codice, KeyAscii);
}

void FrmEleLottiForn::GotFocus(ui::Controllo& c) {
  if (Nome(c.Name(), "txt")) FunVarie::SelezTesto();
}

const ui::Membri& FrmEleLottiForn::MembriPerNome() const {
  static const ui::Membri m = ui::MembriDi<FrmEleLottiForn>()
                                  .Con(membri::Dialogo<FrmEleLottiForn>)
                                  .Campo("osParam", &FrmEleLottiForn::osParam);
  return m;
}
