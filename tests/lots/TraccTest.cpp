// "Dati tracciabilità" opened from a line of the demo DDT: the rows of the
// line, the proposal at load, the row save with its transaction and the
// lot state, the closing questions and the opener re-enabled.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "ddt/lines/RigheProva.h"
#include "lots/frmMovTracc.h"
#include "platform/barre/DefCampo.h"
#include "platform/dati/Recordset.h"
#include "platform/dati/Schema.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/Aiuto.h"
#include "platform/ui/Headless.h"
#include "services/Impostazioni.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"
#include "support/Letture.h"

namespace prova {
namespace {
using namespace dati::demo;

class Tracc : public RigheProva {
 protected:
  // The lines of the editable DDT, the traceability window of its first
  // line (the oil, one row of lot 1 taking 6) opened by "Tracc".
  frmMovTracc& Apri(frmDDTDett& d) {
    EXPECT_EQ(d.txt(20).Text(), kArticoloLotti);
    d.ButtonComando("Tracc");
    frmMovTracc* f = d.FormTracc();
    EXPECT_TRUE(f && f->Caricata()) << (messaggi_.empty() ? std::string() : messaggi_.back());
    return *f;
  }
  static void Tick(frmMovTracc& f) {
    if (f.C("timLinPag").Enabled()) f.Timer(f.C("timLinPag"));
  }
  std::string Righe(const std::string& dove = "") {
    return Elenco(*db_, conn_,
                  "Select Lotto, Qta from DdtRintracciaApp Where Anno = 2026 And NumReg = 3" + dove + " Order By Lotto",
                  {"Lotto", "Qta"});
  }
  std::string Stato(const std::string& lotto) {
    return Valore("Select Chiuso from Lotti Where Lotto = '" + lotto + "'", "Chiuso");
  }
  // The line's rows in the working table, whatever a case before left
  // there: lot 1 taking 6, and lot 2 taking 1.
  void DueRighe() {
    Sql("Delete From DdtRintracciaApp Where Anno = 2026 And NumReg = 3");
    for (const auto& [lotto, qta] : {std::pair{kLotto1, 6}, std::pair{kLotto2, 1}})
      Sql(std::string("Insert Into DdtRintracciaApp (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor,"
                      " ContoCliFor, Lotto, NrProgLotto, Qta, TipOpe) Values (2026, 3, 1, '") +
          kArticoloLotti + "', '" + kGruppoFornitori + "', '" + kMastroFornitori + "', '" + kFornitore2 + "', '" +
          lotto + "', 1, " + std::to_string(qta) + ", 'S')");
  }
  // The row's lot: lot 2 of the second supplier, number 1.
  static void LottoDue(frmMovTracc& f) {
    f.txt(46).SetText(std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2);
    f.txt(30).SetText(kLotto2);
    f.txt(40).SetText("1");
  }
};

TEST_F(Tracc, TheLineOpensItsRowsAndClosingGivesTheLinesBack) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  EXPECT_FALSE(d.Enabled());
  // the title, with the company as every window of the program names it
  EXPECT_EQ(f.Caption(), "Dati tracciabilità - " + G().gsDescAzie);
  EXPECT_EQ(f.osLottoTipOpe, "S");
  Tick(f);
  // the stored row shown, decoded against the lot master
  EXPECT_EQ(f.ogLinPag().Stato(), 1);
  EXPECT_EQ(f.txt(30).Text(), kLotto1);
  EXPECT_EQ(f.txt(46).Text().substr(0, 2), kGruppoFornitori);
  EXPECT_EQ(f.msStatoLotto, "A");
  EXPECT_FALSE(f.txt(60).Enabled());  // the lot master is a load's
  EXPECT_TRUE(f.C("PicOrigine").Visible());
  EXPECT_TRUE(f.Unload());
  EXPECT_TRUE(d.Enabled());
}

// The page is told the table's rows in order, each over its box; every
// column the table binds is one of the working lot rows, and every column
// of theirs but the registration date (no box of this window shows it) is
// bound by a row.
TEST_F(Tracc, TheFieldTableHoldsToTheLotRowsColumnsAndToTheBoxes) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  const dati::TabellaCat* t = nullptr;
  for (const dati::TabellaCat& c : dati::SchemaDitta())
    if (vb::UgualeTesto(c.nome, f.osFileTraccApp)) t = &c;
  ASSERT_NE(t, nullptr) << f.osFileTraccApp << " assente da src/platform/dati/Schema.cpp";
  const std::vector<barre::gridlib::DefCampo> tabella = f.TabellaCampi();
  const auto& elenco = f.ogLinPag().Elenco();
  ASSERT_EQ(elenco.size(), tabella.size());
  std::set<std::string> legate;
  for (size_t i = 0; i < tabella.size(); ++i) {
    const barre::gridlib::DefCampo& c = tabella[i];
    EXPECT_EQ(elenco[i]->osNome, c.colonna) << i;
    EXPECT_EQ(elenco[i]->ctrl, &f.C(c.box, c.n)) << c.colonna;
    for (const std::string& col : elenco[i]->parti) {
      EXPECT_TRUE(legate.insert(vb::UCase(col)).second) << col << " legata due volte";
      EXPECT_GE(t->Colonna(col), 0) << col << ", campo " << c.n << " di frmMovTracc::TabellaCampi: non è una colonna di "
                                    << f.osFileTraccApp << " in src/platform/dati/Schema.cpp";
    }
  }
  for (const dati::ColonnaCat& col : t->colonne)
    if (!vb::UgualeTesto(col.nome, "DataReg")) {
      EXPECT_TRUE(legate.contains(vb::UCase(col.nome)))
          << col.nome << ", colonna di " << f.osFileTraccApp << ": nessuna riga la lega in frmMovTracc::TabellaCampi";
    }
  EXPECT_TRUE(f.Unload());
}

TEST_F(Tracc, LotTotalEqualAtEightDecimalsClosesWithoutAQuestion) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  struct Caso {
    double riga;
    bool domanda;
  };
  for (const Caso& c : {Caso{6.000000001, false}, Caso{10, true}}) {
    f.obTracQtaDivBloc = true;
    f.odQtaTot = c.riga;
    messaggi_.clear();
    risposte_ = {1};  // "&Annulla": the window stays
    const bool chiusa = f.Unload();
    EXPECT_EQ(chiusa, !c.domanda) << c.riga;
    if (c.domanda) {
      ASSERT_EQ(messaggi_.size(), 1u);
      EXPECT_NE(messaggi_[0].find("Totale = 6 - richiesto = 10"), std::string::npos) << messaggi_[0];
      EXPECT_FALSE(d.Enabled());
    } else {
      EXPECT_TRUE(messaggi_.empty());
      EXPECT_TRUE(d.Enabled());
      f.ogLinPag();  // reopened below
      Apri(d);
      Tick(*d.FormTracc());
      return;
    }
  }
}

TEST_F(Tracc, MandatoryTraceabilityWithoutRowsAsksAndTheOpenerComesBackEveryWay) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  Sql("Delete From DdtRintracciaApp Where Anno = 2026 And NumReg = 3");
  d.osModVisLotti = "P";  // no proposal: the grid stays empty
  frmMovTracc& f = Apri(d);
  EXPECT_EQ(Righe(), "");
  Tick(f);
  f.osFlagGestRintraccia = "O";
  risposte_ = {1};
  messaggi_.clear();
  EXPECT_FALSE(f.Unload());
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0],
            "Articolo con gestione rintracciabilità obbligatoria\r\n"
            "Uscire senza inserire dati relativi alla rintracciabilità?");
  EXPECT_FALSE(d.Enabled());
  risposte_ = {2};
  EXPECT_TRUE(f.Unload());
  EXPECT_TRUE(d.Enabled());
}

TEST_F(Tracc, ProposalAWritesTheLineQuantityOverTheLotsWithStockAtLoad) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  Sql("Delete From DdtRintracciaApp Where Anno = 2026 And NumReg = 3");
  for (const char* modo : {"P", "A"}) {
    d.osModVisLotti = modo;
    frmMovTracc& f = Apri(d);
    Tick(f);
    SCOPED_TRACE(modo);
    if (std::string(modo) == "P") {
      EXPECT_EQ(Righe(), "");
    } else {
      EXPECT_NE(Righe(), "");
      EXPECT_EQ(f.ogLinPag().Stato(), 1);
    }
    f.obTracQtaDivBloc = false;
    f.osFlagGestRintraccia = "S";
    EXPECT_TRUE(f.Unload());
    EXPECT_TRUE(d.Enabled());
  }
}

TEST_F(Tracc, SavingAChangedLotKeyReevaluatesTheFormerLotInOneTransaction) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  ASSERT_EQ(f.txt(30).Text(), kLotto1);
  // lot 1 wrongly shown closed: the row leaves it for lot 2
  Sql(std::string("Update Lotti Set Chiuso = 'C' Where Lotto = '") + kLotto1 + "'");
  f.txt(30).SetText(kLotto2);
  f.txt(50).SetText("2");
  const std::string r = f.ButtonComando("Salva");
  EXPECT_EQ(r, "") << (messaggi_.empty() ? std::string() : messaggi_.back());
  EXPECT_FALSE(f.mbTransAperta);
  EXPECT_EQ(Righe(), std::string(kLotto2) + ":2");
  EXPECT_EQ(Stato(kLotto1), "A");
  EXPECT_EQ(Stato(kLotto2), "A");
}

TEST_F(Tracc, EscOnANewRowWithoutLotCancelsItAndF10ClosesTheWindow) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  f.ButtonComando("Nuovo");
  ASSERT_EQ(f.ogLinPag().Stato(), 2);
  // the quantity still to cover is proposed: 6 of the line are covered
  int k = 27;
  f.Form_KeyDown(k, 0);
  EXPECT_EQ(f.ogLinPag().Stato(), 1);
  f.ButtonComando("Nuovo");
  k = 121;
  f.Form_KeyDown(k, 0);
  EXPECT_FALSE(f.Caricata());
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ(Righe(), std::string(kLotto1) + ":6");
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {
using namespace dati::demo;

TEST_F(Tracc, AShortUnloadRefusedInItsDialogLeavesNoRowAndNoOpenTransaction) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  f.oiTracQtaVer = 1;
  f.ButtonComando("Nuovo");
  ASSERT_EQ(f.ogLinPag().Stato(), 2);
  LottoDue(f);
  f.txt(50).SetText("100");
  messaggi_.clear();
  risposte_ = {2};  // "&Annulla"
  f.ButtonComando("Salva");
  EXPECT_FALSE(f.mbTransAperta);
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_EQ(messaggi_[0].rfind("Quantità caricata insufficiente per gli scarichi richiesti\r\nQuantità disponibile: ", 0), 0u)
      << messaggi_[0];
  EXPECT_EQ(Righe(), std::string(kLotto1) + ":6");
}

// The short-stock question names what is short: what the loads lack, what
// is left, and for an internal movement the warehouse, the unloading one
// first; refused, the check stops the save.
TEST_F(Tracc, TheShortStockQuestionNamesWhatIsShortAndWhere) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  ASSERT_FALSE(f.osMagaScar.empty());
  if (f.osMagaCar.empty()) f.osMagaCar = f.osMagaScar;
  f.ButtonComando("Nuovo");
  ASSERT_EQ(f.ogLinPag().Stato(), 2);
  LottoDue(f);
  const std::string testa = "Quantità caricata insufficiente per gli scarichi richiesti\r\nQuantità ";
  struct Caso {
    const char* tipo;
    const char* qta;
    std::string inizio;
  };
  for (const Caso& c : {Caso{"C", "-100000", testa + "da caricare: "}, Caso{"S", "100000", testa + "disponibile: "},
                        Caso{"I", "100000", testa + "disponibile per magazzino " + f.osMagaScar + ": "},
                        Caso{"I", "-100000", testa + "da caricare nel magazzino " + f.osMagaCar + ": "}}) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.qta);
    f.txt(50).SetText(c.qta);
    messaggi_.clear();
    risposte_ = {2};  // "&Annulla"
    EXPECT_EQ(f.ContrLottoQta(c.tipo), 1);
    ASSERT_EQ(messaggi_.size(), 1u);
    EXPECT_EQ(messaggi_[0].rfind(c.inizio, 0), 0u) << messaggi_[0];
  }
  f.ButtonComando("Annulla");
  EXPECT_EQ(Righe(), std::string(kLotto1) + ":6");
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {
using namespace dati::demo;

TEST_F(Tracc, F10SavesANewRowAndTheNextTickStartsAnother) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  f.ButtonComando("Nuovo");
  ASSERT_EQ(f.ogLinPag().Stato(), 2);
  LottoDue(f);
  f.txt(50).SetText("1");
  messaggi_.clear();
  int k = 121;
  f.Form_KeyDown(k, 0);
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
  EXPECT_EQ(Righe(), std::string(kLotto1) + ":6 " + kLotto2 + ":1");
  EXPECT_FALSE(f.mbTransAperta);
  Tick(f);
  EXPECT_EQ(f.ogLinPag().Stato(), 2);
  EXPECT_EQ(f.txt(30).Text(), "");
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {
using namespace dati::demo;

// The keys every window answers, through the shared key handling: Enter
// to the next field, Up, Down, PgUp and PgDn through the rows, F1 the help
// of the window, a Ctrl shortcut to the menu, the keypad's decimal key as a
// comma. A F10 typed in a field saves the row, as before.
TEST_F(Tracc, TheWindowAnswersTheKeysEveryWindowAnswers) {
  prova::CartellaTemp dir("traccaiuto");
  dir.Scrivi("Ddt.chm", "ITSF");
  G().gsFileHelp = dir.Percorso("Ddt.chm");
  std::vector<vb::aiuto::Richiesta> aiuti;
  const vb::aiuto::Visualizzatore primaAiuto = vb::aiuto::ImpostaVisualizzatore([&](const vb::aiuto::Richiesta& r) {
    aiuti.push_back(r);
    return true;
  });
  std::vector<int> ctrl;
  const AziendaUtil::RispostaTastiCtrl primaCtrl = AziendaUtil::ImpostaRispostaTastiCtrl([&](int codice) {
    ctrl.push_back(codice);
    return std::string("1");
  });
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  EXPECT_TRUE(f.KeyPreview());
  // a second row, saved by F10 from its quantity; the new row after it left by Esc
  f.ButtonComando("Nuovo");
  LottoDue(f);
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(50)));
  f.txt(50).SetText("1");
  ui::utente::Premi(f, ui::vbKeyF10);
  ASSERT_EQ(Righe(), std::string(kLotto1) + ":6 " + kLotto2 + ":1");
  Tick(f);
  ASSERT_EQ(f.ogLinPag().Stato(), 2);
  ui::utente::Premi(f, ui::vbKeyEscape);
  ASSERT_EQ(f.ogLinPag().Stato(), 1);
  Tick(f);

  // the rows: each key moves from one lot to the other
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(46)));
  ASSERT_EQ(f.txt(30).Text(), kLotto2);
  struct Caso {
    int tasto;
    std::string lotto;
  } casi[] = {{ui::vbKeyUp, kLotto1}, {ui::vbKeyDown, kLotto2}, {ui::vbKeyPageUp, kLotto1},
              {ui::vbKeyPageDown, kLotto2}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tasto);
    ui::utente::Premi(f, c.tasto);
    Tick(f);
    EXPECT_EQ(f.txt(30).Text(), c.lotto);
  }
  EXPECT_EQ(f.ogLinPag().Stato(), 1);

  // Enter: the next field
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(30)));
  ui::utente::Premi(f, ui::vbKeyReturn);
  Tick(f);
  EXPECT_NE(f.ActiveControl(), &f.txt(30));
  // F1: the window's help
  ui::utente::Premi(f, ui::vbKeyF1);
  ASSERT_FALSE(aiuti.empty());
  EXPECT_EQ(aiuti.back().comando, vb::aiuto::HH_HELP_CONTEXT);
  EXPECT_EQ(aiuti.back().dati, 21630);
  // Ctrl+K: asked of the menu
  ui::utente::Premi(f, 'K', ui::vbCtrlMask);
  EXPECT_EQ(ctrl, std::vector<int>{'K'});
  // the keypad's decimal key types a comma where the setting asks for it
  G().gsTastierinoVirgola = "S";
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(50)));
  f.txt(50).SetSelStart(0);
  f.txt(50).SetSelLength(static_cast<int>(vb::Len(f.txt(50).Text())));
  f.PremiTasto(110, 0, '.');  // the keypad's "."
  EXPECT_EQ(f.txt(50).Text(), ",");
  G().gsTastierinoVirgola.clear();
  f.ButtonComando("Annulla");

  AziendaUtil::ImpostaRispostaTastiCtrl(primaCtrl);
  vb::aiuto::ImpostaVisualizzatore(primaAiuto);
  G().gsFileHelp.clear();
}

// Started from the stored row, a new row is proposed what the line still
// misses: a line of 10 with a row of 6 proposes 4.
TEST_F(Tracc, ANewRowStartedFromAStoredOneIsProposedWhatTheLineStillMisses) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  ASSERT_EQ(f.ogLinPag().Stato(), 1);
  f.odQtaTot = 10;
  f.ButtonComando("Nuovo");
  ASSERT_EQ(f.ogLinPag().Stato(), 2);
  EXPECT_DOUBLE_EQ(vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(f.txt(50).Text())), 4);
}

// The lot's description, expiry and supplier name come from the lot and
// the accounts: a new row shows them as soon as it is saved.
TEST_F(Tracc, ANewRowShowsTheLotsDataAsSoonAsItIsSaved) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  f.ButtonComando("Nuovo");
  LottoDue(f);
  f.txt(50).SetText("1");
  messaggi_.clear();
  f.ButtonComando("Salva");
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
  dati::Recordset* rs = f.ogLinPag().Recordset();
  ASSERT_TRUE(rs && !rs->NessunaCorrente());
  EXPECT_EQ(rs->Leggi("Lotto").ToString(), kLotto2);
  const std::string descr = Valore("Select Descrizione from Lotti Where Lotto = '" + std::string(kLotto2) + "'",
                                   "Descrizione");
  EXPECT_EQ(rs->Leggi("Descriz").ToString(), descr);
  EXPECT_FALSE(rs->Leggi("DataScad").IsNull());
  EXPECT_FALSE(vb::Trim(rs->Leggi("Ragione_Sociale").ToString()).empty());
}

// The lot hook refuses the row after the page wrote it and takes the write
// back: the page does not count it saved, and the row is still there to be
// mended.
TEST_F(Tracc, ARowTheLotHookTookBackIsNotCountedSaved) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  f.oiTracQtaVer = 1;
  auto& p = f.ogLinPag();
  const long righe = p.Recordset()->RecordCount();
  f.ButtonComando("Nuovo");
  LottoDue(f);
  f.txt(50).SetText("100");
  risposte_ = {2};  // "&Annulla"
  EXPECT_NE(p.EseguiTasto("Salva"), "");
  EXPECT_EQ(Righe(), std::string(kLotto1) + ":6");
  EXPECT_EQ(p.Stato(), 2);
  EXPECT_EQ(p.Recordset()->RecordCount(), righe);
  EXPECT_EQ(f.txt(30).Text(), kLotto2);
  EXPECT_EQ(f.txt(50).Text(), "100");
  EXPECT_NE(p.VarDati().ToString(), "");
  // Mended, it saves.
  f.txt(50).SetText("1");
  EXPECT_EQ(p.EseguiTasto("Salva"), "") << (messaggi_.empty() ? "" : messaggi_.back());
  EXPECT_EQ(Righe(), std::string(kLotto1) + ":6 " + kLotto2 + ":1");
  EXPECT_EQ(p.Recordset()->RecordCount(), righe + 1);
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {
using namespace dati::demo;

// A lot code typed in other letters finds its lot and is stored as the lot
// master writes it: one lot, one code on its rows. The decode alone keeps
// the code as it is when the box was not changed.
TEST_F(Tracc, ALotTypedInOtherLettersIsStoredAsItsMasterWritesIt) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  f.ButtonComando("Nuovo");
  // the command's own step, right after it, as the window's timer runs it
  Tick(f);
  ASSERT_EQ(f.ogLinPag().Stato(), 2);
  f.txt(46).SetText(std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2);
  std::string minuscolo = kLotto2;
  for (char& c : minuscolo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_NE(minuscolo, kLotto2);
  ui::utente::Digita(f.txt(30), minuscolo);
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(40)));
  EXPECT_EQ(f.txt(30).Text(), kLotto2);
  f.txt(40).SetText("1");
  f.txt(50).SetText("1");
  messaggi_.clear();
  int k = 121;
  f.Form_KeyDown(k, 0);
  EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
  EXPECT_EQ(Righe(), std::string(kLotto1) + ":6 " + kLotto2 + ":1");
  // Shown again as stored, a code is left as it is.
  f.txt(30).SetText(minuscolo);
  f.DecodLotto(false, false, false, false);
  EXPECT_EQ(f.txt(30).Text(), minuscolo);
}

// The traceability window on either engine.
class TraccMotori : public Tracc, public ::testing::WithParamInterface<Motore> {
 protected:
  void SetUp() override {
    Tracc::SetUp();
    if (GetParam() == Motore::Server && !ApriSuServer(server_)) GTEST_SKIP() << kSenzaServer;
  }
  std::unique_ptr<DatabaseServer> server_;
};

// The lot, progressive and supplier of a stored row take no typing: their
// boxes keep the look of a shown value when entered, and what is typed
// into them (or into a box of the header) is answered on the status bar.
// "VarKey" opens them: the lot box then takes the focus colour and the
// typing, and the row is stored with the new lot.
TEST_P(TraccMotori, TheLotOfAStoredRowTakesTypingOnlyOnceItsKeyIsOpened) {
  const Globali& g = G();
  ASSERT_NE(g.glColBackGotFocus, g.glColBacklostFocus);
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  frmMovTracc& f = Apri(d);
  Tick(f);
  ASSERT_EQ(f.ogLinPag().Stato(), 1);
  ASSERT_EQ(f.txt(30).Text(), kLotto1);
  const std::string chiave =
      "Lotto, progressivo e fornitore di una riga già registrata non si scrivono qui: per cambiarli usare il "
      "comando VarKey (Varia campi chiave, Alt+R)";
  const std::string consulta = "Campo di sola consultazione: il valore non si può modificare";
  struct Caso {
    int campo;
    std::string messaggio;
  } casi[] = {{30, chiave}, {40, chiave}, {46, chiave}, {120, consulta}, {20, consulta}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.campo);
    ui::Controllo& t = f.txt(c.campo);
    ASSERT_TRUE(ui::utente::Fuoco(t));
    EXPECT_TRUE(t.Locked());
    EXPECT_NE(t.BackColor(), g.glColBackGotFocus);
    const std::string prima = t.Text();
    f.PremiTasto('X', 0, 'X');
    EXPECT_EQ(t.Text(), prima);
    EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, c.messaggio);
    f.PremiTasto(ui::vbKeyDelete);
    EXPECT_EQ(t.Text(), prima);
  }
  // the message goes with the box it speaks of
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(50)));
  EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, "");
  EXPECT_EQ(f.txt(50).BackColor(), g.glColBackGotFocus);

  EXPECT_EQ(f.ButtonComando("VarKey"), "");
  Tick(f);
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(30)));
  EXPECT_FALSE(f.txt(30).Locked());
  EXPECT_EQ(f.txt(30).BackColor(), g.glColBackGotFocus);
  f.txt(30).SetSelStart(0);
  f.txt(30).SetSelLength(static_cast<int>(f.txt(30).Text().size()));
  ui::utente::Digita(f.txt(30), kLotto2);
  EXPECT_EQ(f.txt(30).Text(), kLotto2);
  EXPECT_EQ(f.C("staMessaggi").Elem("Messaggio").Caption, "");
  f.txt(46).SetText(std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2);
  f.txt(40).SetText("1");
  f.txt(50).SetText("2");
  messaggi_.clear();
  EXPECT_EQ(f.ButtonComando("Salva"), "") << (messaggi_.empty() ? std::string() : messaggi_.back());
  EXPECT_FALSE(f.mbTransAperta);
  EXPECT_EQ(Righe(), std::string(kLotto2) + ":2");
}

// "Cancella" takes the row picked with the mouse, on its row selector or
// on one of its cells, while the other row is current. A row whose lot is
// short (another DDT unloads more than its load) is refused before the
// question: the reason told, nothing asked, nothing written. A row that
// may go is asked about, stays on "No" and goes on "Sì".
TEST_P(TraccMotori, ARowWhoseLotIsShortIsRefusedBeforeTheQuestion) {
  frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
  DueRighe();
  // DDT 30 unloads 30 of lot 1, more than its load of 24
  Sql(std::string("Insert Into DdtTest (Anno, NumRif, MagazzProv) Values (2026, 30, '") + kMagCentrale + "')");
  Sql(std::string("Insert Into DdtRintraccia (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor,"
                  " ContoCliFor, Lotto, NrProgLotto, Qta, TipOpe) Values (2026, 30, 1, '") +
      kArticoloLotti + "', '" + kGruppoFornitori + "', '" + kMastroFornitori + "', '" + kFornitore2 + "', '" +
      kLotto1 + "', 1, 30, 'S')");
  frmMovTracc& f = Apri(d);
  Tick(f);
  auto& g = static_cast<ui::Griglia&>(f.C("dbgRiga"));
  const std::string entrambe = std::string(kLotto1) + ":6 " + kLotto2 + ":1";
  ASSERT_EQ(Righe(), entrambe);
  const std::string stati = Stato(kLotto1) + Stato(kLotto2);
  struct Caso {
    const char* nome;
    long riga;
    bool selettore;
    int risposta;
    const char* rifiuto;  // the reason told before any question, or none
    std::string restano;
  } casi[] = {
      {"lot 1 by its row selector", 0, true, vb::vbYes, "Articolo: OLIO5L - Lotto: L2026-045", entrambe},
      {"lot 1 by a cell", 0, false, vb::vbYes, "Articolo: OLIO5L - Lotto: L2026-045", entrambe},
      {"lot 2 by a cell, No", 1, false, vb::vbNo, nullptr, entrambe},
      {"lot 2 by its row selector, Sì", 1, true, vb::vbYes, nullptr, std::string(kLotto1) + ":6"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // the other row current first
    ASSERT_EQ(f.ogLinPag().EseguiTasto(c.riga == 0 ? "Fine" : "Inizio"), "");
    ASSERT_EQ(f.txt(30).Text(), c.riga == 0 ? kLotto2 : kLotto1);
    if (c.selettore) ui::utente::ClicSelettore(g, c.riga);
    else ui::utente::ClicCella(g, c.riga, g.Col());
    ASSERT_EQ(f.txt(30).Text(), c.riga == 0 ? kLotto1 : kLotto2);
    messaggi_.clear();
    risposteBox_ = {c.risposta};
    const std::string r = f.ButtonComando("Cancella");
    EXPECT_EQ(MessaggioCon("Cancellare la riga?"), c.rifiuto == nullptr) << vb::Join(messaggi_, " / ");
    if (c.rifiuto) {
      ASSERT_EQ(messaggi_.size(), 1u) << vb::Join(messaggi_, " / ");
      EXPECT_EQ(messaggi_[0].rfind("Quantità caricata insufficiente per gli scarichi richiesti\r\n", 0), 0u)
          << messaggi_[0];
      EXPECT_TRUE(MessaggioCon(c.rifiuto)) << messaggi_[0];
      EXPECT_EQ(risposteBox_.size(), 1u);
      EXPECT_NE(r, "");
    }
    EXPECT_FALSE(f.mbTransAperta);
    EXPECT_EQ(Righe(), c.restano);
    if (c.restano == entrambe) {
      EXPECT_EQ(Stato(kLotto1) + Stato(kLotto2), stati);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, TraccMotori, ::testing::Values(Motore::SQLite, Motore::Server), NomeMotore);

}  // namespace
}  // namespace prova

namespace prova {
namespace {
using namespace dati::demo;

// The window opens with the keyboard on its rows, never on the document's
// panel above them (display only): on the first field of the row shown,
// the supplier of an unload and the lot of a load, or where a new row
// starts when the line has none. A click on the panel leaves it there.
TEST_F(Tracc, TheWindowOpensWithTheKeyboardOnTheRows) {
  struct Caso {
    const char* nome;
    const char* tipOpe;
    bool senzaRighe;
    int campo;
  } casi[] = {
      {"an unload with its row", "S", false, 46},
      {"a load with its row", "C", false, 30},
      {"a line with no row", "S", true, 50},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
    if (c.senzaRighe) {
      Sql("Delete From DdtRintracciaApp Where Anno = 2026 And NumReg = 3");
      d.osModVisLotti = "P";
    }
    d.osLottoTipOpe = c.tipOpe;
    frmMovTracc& f = Apri(d);
    Tick(f);
    ASSERT_NE(f.ActiveControl(), nullptr);
    EXPECT_EQ(f.ActiveControl(), &f.txt(c.campo))
        << f.ActiveControl()->Name() << f.ActiveControl()->Index();
    EXPECT_EQ(f.ogLinPag().Stato(), c.senzaRighe ? 2 : 1);
    // a click on the panel leaves the keyboard where it was
    ui::utente::Fuoco(f.C("picFisso"));
    EXPECT_EQ(f.ActiveControl(), &f.txt(c.campo));
    f.obTracQtaDivBloc = false;
    f.osFlagGestRintraccia = "S";
    EXPECT_TRUE(f.Unload());
    frmDDTDett::Rilascia();
    ChiudiTestata();
  }
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {
using namespace dati::demo;

// A row clicked while the row on the panel holds changes (a stored row's
// quantity edited, a new row typed) is left as the keys leave it: the
// question about the changes first, then the command takes the row
// clicked. "Annulla" keeps the panel's row, its changes and the grid on
// it, and the command stops there. A box entered, nothing typed, is no
// change.
TEST_F(Tracc, ARowClickedWhileThePanelsRowHoldsChangesAsksAboutThemFirst) {
  const std::string modificata = "La riga è stata modificata. Salvare le modifiche?";
  enum Riga { Modificata, Nuova, ChiaveAperta };
  struct Caso {
    const char* nome;
    // lot 1's quantity edited, a new row typed, or lot 1's key opened
    // ("VarKey") and its supplier entered, nothing typed
    Riga riga;
    bool selettore;  // the click on lot 2's row selector, else on a cell
    int risposta;    // to the question about the changes, 0 when none is asked
    std::string restano;  // the rows once the command is over
  } casi[] = {
      {"edited, Sì", Modificata, true, vb::vbYes, std::string(kLotto1) + ":3"},
      {"edited, No", Modificata, false, vb::vbNo, std::string(kLotto1) + ":6"},
      {"edited, Annulla", Modificata, true, vb::vbCancel, std::string(kLotto1) + ":6 " + kLotto2 + ":1"},
      {"new, No", Nuova, false, vb::vbNo, std::string(kLotto1) + ":6"},
      {"new, Sì", Nuova, true, vb::vbYes, std::string(kLotto1) + ":6 NUOVO:1"},
      {"key opened, nothing typed", ChiaveAperta, true, 0, std::string(kLotto1) + ":6"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
    DueRighe();
    frmMovTracc& f = Apri(d);
    Tick(f);
    f.oiTracQtaVer = 0;  // no stock check: the new lot has none
    auto& g = static_cast<ui::Griglia&>(f.C("dbgRiga"));
    ASSERT_EQ(f.txt(30).Text(), kLotto1);
    const std::string primaRiga = g.Bookmark();
    if (c.riga == Modificata) {
      ui::utente::Digita(f.txt(50), "3");
    } else if (c.riga == Nuova) {
      f.ButtonComando("Nuovo");
      Tick(f);
      ASSERT_EQ(f.ogLinPag().Stato(), 2);
      f.txt(46).SetText(std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2);
      ui::utente::Digita(f.txt(30), "NUOVO");
      ui::utente::Digita(f.txt(50), "1");
    } else {
      f.ButtonComando("VarKey");
      Tick(f);
      ASSERT_TRUE(ui::utente::Fuoco(f.txt(46)));
      ASSERT_FALSE(f.txt(46).Locked());
    }
    if (c.selettore) ui::utente::ClicSelettore(g, 1);
    else ui::utente::ClicCella(g, 1, g.Col());
    messaggi_.clear();
    risposteBox_ = {vb::vbYes};  // "Cancellare la riga?"
    if (c.risposta) risposteBox_.push_front(c.risposta);
    const std::string r = f.ButtonComando("Cancella");
    if (c.risposta == 0) {
      EXPECT_EQ(vb::Join(messaggi_, " / "), "Cancellare la riga?");
    } else if (c.risposta == vb::vbCancel) {
      EXPECT_EQ(vb::Join(messaggi_, " / "), modificata);
      EXPECT_NE(r, "");
      EXPECT_EQ(f.txt(30).Text(), kLotto1);
      EXPECT_EQ(f.txt(50).Text(), "3");
      EXPECT_EQ(g.Bookmark(), primaRiga);
      EXPECT_FALSE(vb::TestoOVuoto(f.ogLinPag().VarDati()).empty());
    } else {
      EXPECT_EQ(vb::Join(messaggi_, " / "), modificata + " / Cancellare la riga?");
      EXPECT_EQ(r, "");
    }
    EXPECT_FALSE(f.mbTransAperta);
    EXPECT_EQ(Righe(), c.restano);
    f.ButtonComando("Annulla");
    f.obTracQtaDivBloc = false;
    EXPECT_TRUE(f.Unload());
    frmDDTDett::Rilascia();
    ChiudiTestata();
  }
}

}  // namespace
}  // namespace prova
