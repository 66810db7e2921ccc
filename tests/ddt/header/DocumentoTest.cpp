// The header's document commands on the demo company: what the line window
// is handed and what its return does, the restore of a printed DDT, the
// undo of an evasion and the removal of the return movement.
#include <algorithm>
#include <filesystem>

#include "common/DatiTestataForm.h"
#include "common/Globali.h"
#include "ddt/header/TestataProva.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "services/ComLock.h"
#include "support/Blocco.h"

namespace {

namespace demo = dati::demo;

// Fixture for commands run on a shown header. The checks read stored rows back with SQL on the
// test's own connection, beside the form's fields, so a change made on screen but not saved, or
// the reverse, shows up as a difference.
class Documento : public prova::TestataProva {
 protected:
  // Creata() is asked first, so Istanza() is not reached while no line window exists.
  static bool RigheAperte() { return frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata(); }
  // The line window goes before the header that opened it.
  void TearDown() override {
    // Riparti runs this in the middle of a test as well as at its end, so it has to cope with a
    // line window that was not opened or was already unloaded.
    if (RigheAperte()) frmDDTDett::Istanza().Unload();
    frmDDTDett::Rilascia();
    TestataProva::TearDown();
  }
  // The demo DDT shown, the messages of its loading and display dropped.
  frmDdtTest& Mostra(long numRif) {
    // Dropping the loading messages lets a test count messages exactly: after this, messaggi_
    // holds what the command under test said, questions included.
    frmDdtTest& f = TestataProva::Mostra(numRif);
    messaggi_.clear();
    return f;
  }
  // Gives one field of the first row as text. The select must name its column as `campo`, hence
  // the "as N" in the callers that leave the default. A missing row gives a marker instead of an
  // empty string.
  std::string Valore(const std::string& sql, const std::string& campo = "N") {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "", sql);
    const std::string v = rs.NessunRecord(k) ? std::string("<nessuna riga>") : rs.LeggiCampo(k, campo).ToString();
    rs.ChiudiRecordset(k);
    return v;
  }
  // `dove` is whatever follows "from": a bare table name, or a table with its Where.
  // Conta("LockGest") therefore counts the locks of every user, not just this window's.
  long Conta(const std::string& dove) { return std::stol(Valore("Select count(*) as N from " + dove)); }
  // An editable DDT has an empty state, so the marker Valore gives for a missing row matters here:
  // a deleted DDT cannot pass for an editable one.
  std::string Stato(long numRif) {
    return Valore("Select Stato from DdtTest Where Anno = 2026 AND NumRif = " + std::to_string(numRif), "Stato");
  }
  double Numero(const std::string& s) { return vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(s), true); }
  bool MessaggioCon(const std::string& parte) {
    for (const auto& m : messaggi_)
      if (m.find(parte) != std::string::npos) return true;
    return false;
  }
  // Starts a loop round on a new company. The connection is let go before its file is removed, and
  // SetUp then builds the file again. Rows, parameters and form references from the previous round
  // no longer count, so callers repeat their Sql, Param and Mostra or Evaso after this call.
  void Riparti() {
    TearDown();
    db_.reset();
    std::filesystem::remove(dir_.Percorso("ditta.db"));
    messaggi_.clear();
    risposte_.clear();
    SetUp();
  }
  // The DDT's lock as the line window's opening takes it.
  void BloccaDdt(long numRif) {
    std::string chiave = "Standard", utente, gestione = "D", varie;
    int16_t nuovo = -1;
    // A failed ASSERT here leaves this helper but not the test that called it; the test goes on
    // without the lock and its own lock counts then fail too.
    ASSERT_EQ(prova::Blocca("7", numRif, nuovo, -1, chiave, utente, gestione, varie), 0);
  }
};

// ------------------------------------------------------- the line window's inputs

TEST_F(Documento, TheLineWindowGetsTheHeaderAsItStands) {
  // Expected values are mostly read from the form's own boxes, so the test checks which box feeds
  // which member without depending on the demo data.
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  f.osParam = "/RO";
  const ParDettaglio p = f.PreparaParDettaglio(1);
  EXPECT_EQ(p.osAnno, "2026");
  EXPECT_EQ(p.osNumRif, f.txt(10).Text());
  EXPECT_EQ(p.osFattDocum, f.txt(40).Text());
  EXPECT_EQ(p.osLabFattDocum, f.lab(40).Caption());
  EXPECT_EQ(p.osIntest, f.txt(80).Text());
  EXPECT_EQ(p.osIntRagSoc, f.lab(80).Caption());
  // Two empty strings would satisfy the comparison above, so the name must also be present.
  EXPECT_FALSE(p.osIntRagSoc.empty());
  EXPECT_EQ(p.osListino, f.txt(200).Text());
  EXPECT_EQ(p.osMoneta, f.txt(400).Text());
  EXPECT_TRUE(p.osRiferimClie.empty());
  EXPECT_TRUE(p.osIva.empty());
  EXPECT_EQ(p.osParam, "/RO");
  EXPECT_EQ(p.oiGestDupl, 1);
  EXPECT_EQ(p.oiAggTest, 0);
  EXPECT_EQ(p.osTipoMov, f.msMagCausale);
  EXPECT_EQ(p.osKeySec, "w1");
  EXPECT_EQ(p.oiAbilRW, 1);
  // The window as a sub-window sees it: the same header members.
  ProtSottoForm& prot = f.ProtDettaglio();
  EXPECT_EQ(prot.DatiTestata().osIntRagSoc, p.osIntRagSoc);
  prot.PostoSottoForm(10, 20, 300, 400);
  // First and last of four different arguments: 10 must land in the left edge and 400 in the
  // height, which a swapped order would break.
  EXPECT_EQ(f.olFormDettLeft, 10);
  EXPECT_EQ(f.olFormDettHeight, 400);
}

TEST_F(Documento, TheNoEcoFeeListMatchesWholeCodes) {
  struct Caso {
    const char* elenco;
    const char* causale;
    bool atteso;
  };
  // The code is compared with each comma-separated entry, ignoring case and the blanks around it.
  // With "B2," both "B" and "2" are substrings but not entries, so they give false. "VEN,RES"
  // matches its last entry without a closing comma. An empty causale matches nothing, even though
  // "VEN," ends in an empty piece.
  const Caso casi[] = {{"B2,", "B2", true},     {"B2,", "B", false},   {"B2,", "2", false},
                       {"VEN, RES,", "res", true}, {"VEN,RES", "RES", true}, {"VEN,", "", false},
                       {"", "VEN", false}};
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.elenco) + " / " + c.causale);
    f.msNoRaeeAutom = c.elenco;
    f.msMagCausale = c.causale;
    EXPECT_EQ(f.PreparaParDettaglio(0).obNoRaeeAutom, c.atteso);
  }
}

TEST_F(Documento, WithholdingSerialNumbersAndReadOnlyFollowTheHeader) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  const struct {
    const char* ritenuta;
    const char* soggetto;
  } ritenute[] = {{"", "N"}, {"0", "N"}, {"4", "S"}, {"20,5", "S"}};
  // Empty and zero both mean no withholding. "20,5" carries a decimal comma and must still count
  // as a rate above zero.
  for (const auto& c : ritenute) {
    f.txt(275).SetText(c.ritenuta);
    EXPECT_EQ(f.PreparaParDettaglio(0).osSoggRitAcc, c.soggetto) << c.ritenuta;
  }
  const struct {
    const char* tipOpe;
    bool gestite, atteso;
  } matricole[] = {{"", true, false}, {"S", true, true}, {"S", false, false}};
  // Serial numbers need both conditions: an operation type that is set and the management flag.
  // Either one alone gives false.
  for (const auto& c : matricole) {
    f.msMatrTipOpe = c.tipOpe;
    f.mbMatrGest = c.gestite;
    EXPECT_EQ(f.PreparaParDettaglio(0).obMatrGest, c.atteso) << c.tipOpe << c.gestite;
  }
  // The state letter is compared without regard to case: a lower-case "e" already makes the lines
  // read-only, while "S" leaves them writable.
  f.txt(110).SetText("e");
  EXPECT_EQ(f.PreparaParDettaglio(0).oiAbilRW, 0);
  f.txt(110).SetText("S");
  EXPECT_EQ(f.PreparaParDettaglio(0).oiAbilRW, 1);
  // The box still holds "S", which allowed writing just above, so the 0 expected here can come
  // only from the form's own permission.
  f.oiAbilRW = 0;
  EXPECT_EQ(f.PreparaParDettaglio(0).oiAbilRW, 0);
}

TEST_F(Documento, TheZoneDiscountsOnlyWithDiscountsByZone) {
  // Gives zone NE discounts that differ from zero and from each other, so a value left out or put
  // in the wrong member is noticed.
  Sql("Update Zona Set Sconto = 3, ScontoLire = 5000 Where Zona = 'NE'");
  const struct {
    const char* scoZona;
    const char* zona;
    double sconto, scontoLire;
  } casi[] = {{"S", "NE", 3, 5000}, {"s", "ne", 3, 5000}, {"N", "NE", 0, 0}, {"S", "", 0, 0}, {"S", "XX", 0, 0}};
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.scoZona) + "/" + c.zona);
    G().gsScoZona = c.scoZona;
    // 99 is neither an expected discount nor zero. For "N", an empty zone or the unknown "XX", the
    // members must be written to 0, and a value left from an earlier call would show as 99.
    f.odZonaSconto = f.odZonaScontoLire = 99;
    f.txt(570).SetText(c.zona);
    f.PreparaParDettaglio(0);
    // The lookup finds NE from "ne", but the zone handed on keeps the case that was typed.
    EXPECT_EQ(f.osZona, c.zona);
    EXPECT_DOUBLE_EQ(f.odZonaSconto, c.sconto);
    EXPECT_DOUBLE_EQ(f.odZonaScontoLire, c.scontoLire);
  }
}

// ------------------------------------------------------- opening the lines

TEST_F(Documento, OpeningTheLinesStopsAtTheRefusalsAndLeavesNoLock) {
  // Four stages share one form: a normal opening, its closing, a call while a line window counts
  // as open, and a call whose save is refused. The stages depend on their order, since each starts
  // from the flags and locks the one before left behind.
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  int16_t dupl = 1;
  f.GestDettaglio(false, dupl);
  ASSERT_TRUE(f.mpParDett);
  EXPECT_EQ(f.mpParDett->oiGestDupl, 1);
  // The lines open under the lock; closed, they give it back.
  ASSERT_TRUE(RigheAperte());
  EXPECT_EQ(frmDDTDett::Istanza().oiGestDupl, 1);
  EXPECT_EQ(f.oiInDett, 1);
  EXPECT_EQ(Conta("LockGest"), 1);
  // Unloading the line window is what brings control back to the header: the flag returns to -1
  // and the lock row goes without a further call from the test.
  frmDDTDett::Istanza().Unload();
  EXPECT_EQ(f.oiInDett, -1);
  EXPECT_EQ(Conta("LockGest"), 0);

  // A line window already open: nothing at all.
  messaggi_.clear();
  // Emptied so that a null pointer after the call proves the parameters were not even prepared. No
  // line window really exists at this point; oiInDett set to 1 is enough to make the command
  // return.
  f.mpParDett.reset();
  f.oiInDett = 1;
  f.GestDettaglio(false, dupl);
  EXPECT_TRUE(messaggi_.empty());
  EXPECT_FALSE(f.mpParDett);
  f.oiInDett = -1;

  // Unsaved changes whose save is refused: nothing opens.
  f.txt(110).SetText("E");
  // Without pending changes there would be nothing to save, and the refusal below would not be
  // reached.
  ASSERT_TRUE(f.InVar());
  messaggi_.clear();
  f.GestDettaglio(false, dupl);
  EXPECT_TRUE(MessaggioCon("Impossibile Salvare Ddt con stato")) << vb::Join(messaggi_, " / ");
  EXPECT_FALSE(RigheAperte());
  EXPECT_EQ(Conta("LockGest"), 0);
  EXPECT_FALSE(f.mpParDett);
  // The "E" typed in the box must not have reached the row, which keeps the empty state of an
  // editable DDT.
  EXPECT_EQ(Stato(demo::kDdtModificabile), "");
}

TEST_F(Documento, OpeningTheLinesSavesTheHeaderFirst) {
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  // The customer reference is changed on screen only, so finding ORD-77 in the row afterwards
  // proves that opening the lines saved the header.
  f.txt(90).SetText("ORD-77");
  ASSERT_TRUE(f.InVar());
  int16_t dupl = 0;
  f.GestDettaglio(false, dupl);
  EXPECT_FALSE(f.InVar());
  EXPECT_EQ(Valore("Select RifCli from DdtTest Where Anno = 2026 AND NumRif = 3", "RifCli"), "ORD-77");
  ASSERT_TRUE(RigheAperte());
  EXPECT_EQ(Conta("LockGest"), 1);
  frmDDTDett::Istanza().Unload();
  EXPECT_EQ(Conta("LockGest"), 0);
}

// ------------------------------------------------------- back from the lines

TEST_F(Documento, TheReturnFromTheLinesRefreshesSavesAndReleasesByItsOutcome) {
  // Each row pairs the two arguments of the return and the pending footer flag with what must
  // follow. Totals are recalculated when ok is true and either agg or aggPiede is. The lock stays
  // in one combination, agg true with ok false; in the last row ok is also false, but nothing was
  // being written back, so the lock goes.
  const struct {
    bool agg, ok, aggPiede;
    bool ricalcolato, sbloccato;
  } casi[] = {
      {true, true, false, true, true},    // lines written back
      {false, true, true, true, true},    // nothing written, a footer refresh pending
      {false, true, false, false, true},  // left without changes
      {true, false, false, false, false}, // the write-back failed: the lock stays
      // Left without saving, the close failed: the lock goes with the window.
      {false, false, true, false, true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.agg) + std::to_string(c.ok) + std::to_string(c.aggPiede));
    Riparti();
    // A total the demo lines do not add up to. Reading 1 afterwards means no recalculation was
    // stored; reading the demo total means one was.
    Sql("Update DdtTest Set TotDocum = 1 Where Anno = 2026 AND NumRif = 3");
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    // From here to the pending flag, the test puts the form in the state an open line window
    // leaves it in: DDT locked, window marked open, a position kept and the header disabled. The
    // return must undo all of it, whatever its outcome, except the lock.
    BloccaDdt(demo::kDdtModificabile);
    f.oiInDett = 1;
    f.olPosDett = 5;
    f.SetEnabled(false);
    f.mbAggPiedeDopo = c.aggPiede;
    f.ProtDettaglio().DopoSottoForm(c.agg, c.ok);
    EXPECT_TRUE(f.Enabled());
    EXPECT_EQ(f.oiInDett, -1);
    EXPECT_EQ(f.olPosDett, -1);
    EXPECT_FALSE(f.mbAggPiedeDopo);
    EXPECT_EQ(Conta("LockGest"), c.sbloccato ? 0 : 1);
    const double totale = Numero(Valore("Select TotDocum from DdtTest Where Anno = 2026 AND NumRif = 3", "TotDocum"));
    EXPECT_DOUBLE_EQ(totale, c.ricalcolato ? demo::kTotaliDdtModificabile.documento : 1.0);
    if (c.ricalcolato) {
      EXPECT_FALSE(f.InVar());
    }
  }
}

TEST_F(Documento, ThePackagesAfterTheLinesFollowTheSetting) {
  // "N" keeps the number typed by the user; "C" and "q" both take the calculated one.
  for (const char* ricalc : {"N", "C", "q"}) {
    SCOPED_TRACE(ricalc);
    Riparti();
    frmDdtTest& f = Mostra(demo::kDdtModificabile);
    BloccaDdt(demo::kDdtModificabile);
    f.txt(1180).SetText("7");
    f.msRicalcColli = ricalc;
    f.oiInDett = 1;
    f.DopoGestDettaglio(true, true);
    // The expected count comes from the form's own calculation, because the point is whether the
    // box receives it, not its value. An Empty or Null result must show as a blank box. With "N"
    // the 7 typed above has to survive.
    const vb::Variant colli = f.CalcTotColli();
    const std::string attesi = std::string(ricalc) == "N" ? "7"
                               : colli.IsEmpty() || colli.IsNull() ? ""
                                                                   : colli.ToString();
    EXPECT_EQ(f.txt(1180).Text(), attesi);
  }
}

// ------------------------------------------------------- restore of a printed DDT

TEST_F(Documento, TheRestoreRefusesUnsavedChangesAndKeepsThem) {
  frmDdtTest& f = Mostra(demo::kDdtStampato);
  f.txt(90).SetText("DA TENERE");
  ASSERT_TRUE(f.InVar());
  f.Ripristino();
  // Exactly one message: the refusal comes before the confirmation question, which would have been
  // recorded here as well.
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Salvare la testata prima di ripristinare il DDT stampato");
  EXPECT_EQ(f.txt(90).Text(), "DA TENERE");
  EXPECT_TRUE(f.InVar());
  EXPECT_EQ(Stato(demo::kDdtStampato), "S");
}

// "Annulla" leaves the printed DDT as it is; "&Ok" takes it back to
// editable, its warehouse movement reversed and gone, and shows it so.
TEST_F(Documento, TheRestoreAnsweredOkLeavesTheDdtEditableWithoutItsMovement) {
  // 2 is "Annulla" and 1 is "&Ok". The refusal runs first, and Riparti gives the second answer a
  // DDT that is still printed.
  for (int risposta : {2, 1}) {
    SCOPED_TRACE(risposta);
    Riparti();
    frmDdtTest& f = Mostra(demo::kDdtStampato);
    risposte_ = {risposta};
    f.Ripristino();
    EXPECT_EQ(messaggi_.front(), "Confermi ripristino del DDT da stato stampato");
    EXPECT_FALSE(MessaggioCon("non è ancora disponibile"));
    EXPECT_EQ(Stato(demo::kDdtStampato), risposta == 1 ? "" : "S");
    EXPECT_EQ(Conta("MovMagTes Where NumReg = " + std::to_string(demo::kMovDdtStampato)), risposta == 1 ? 0 : 1);
    EXPECT_EQ(Conta("LockGest"), 0);
    if (risposta == 1) {
      EXPECT_EQ(f.txt(110).Text(), "");
    }
  }
}

// The restore's question left open while another desk evaded or restored
// the DDT: told as that, the movement left to the DDT as stored, the window
// showing it as stored.
TEST_F(Documento, ARestoreConfirmedAfterAnotherDeskChangedTheDdtIsRefusedAndTold) {
  const struct {
    const char* stato;
    const char* detto;
  } casi[] = {{"E", "è stato evaso nel frattempo: non è stato ripristinato"},
              {"", "è stato ripristinato nel frattempo: non è stato ripristinato"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.stato);
    Riparti();
    frmDdtTest& f = Mostra(demo::kDdtStampato);
    const std::string dove = " Where Anno = 2026 AND NumRif = " + std::to_string(demo::kDdtStampato);
    auto rispondi = backend_.rispondi;
    // Wraps the handler that answers messages. The original runs first, recording the text and
    // choosing the answer; the row is then changed before the program gets that answer back. This
    // places the other desk's update exactly between the question and the restore.
    backend_.rispondi = [&](const std::string& testo, int& risposta) {
      rispondi(testo, risposta);
      if (testo == "Confermi ripristino del DDT da stato stampato")
        Sql(std::string("Update DdtTest Set Stato = '") + c.stato + "'" + dove);
    };
    risposte_ = {1, 1};
    f.Ripristino();
    // The wrapper refers to variables of this round, so it must be taken out before they go.
    backend_.rispondi = rispondi;
    EXPECT_TRUE(MessaggioCon(c.detto)) << vb::Join(messaggi_, " / ");
    EXPECT_EQ(Stato(demo::kDdtStampato), c.stato);
    // The simulated desk changes the state alone, so the movement is still there unless the
    // refused restore removed it.
    EXPECT_EQ(Conta("MovMagTes Where NumReg = " + std::to_string(demo::kMovDdtStampato)), 1);
    EXPECT_EQ(f.txt(110).Text(), c.stato);
    EXPECT_EQ(Conta("LockGest"), 0);
  }
}

// ------------------------------------------------------- undo of an evasion

TEST_F(Documento, TheEvasionUndoRefusesBeforeTouchingAnything) {
  frmDdtTest& f = Mostra(demo::kDdtEvaso);
  f.txt(90).SetText("X");
  f.RipEvasione();
  EXPECT_EQ(messaggi_, std::vector<std::string>{"Salvare la testata prima di ripristinare evasione"});
  Riparti();
  // The invoice is still there, even when its page was never shown.
  frmDdtTest& g = Mostra(demo::kDdtEvaso);
  // Riparti has emptied the prepared answers and the DDT still has its invoice, so this call must
  // end in the refusal with the state left at "E".
  g.RipEvasione();
  EXPECT_TRUE(MessaggioCon("Non è possibile annullare l'evasione"));
  EXPECT_EQ(Stato(demo::kDdtEvaso), "E");
  // Answered "Annulla".
  messaggi_.clear();
  risposte_ = {2};
  g.RipEvasione();
  EXPECT_EQ(messaggi_.size(), 1u);
}

// Works on evaded DDT 1 of 2026. The two void members are test bodies shared by the SQLite tests
// and the server tests, so both engines are held to the same outcome.
class Evasione : public Documento {
 protected:
  // The evaded DDT without its invoice, with or without a return movement.
  frmDdtTest& Evaso(long movimento) {
    // The invoice rows go first, because an invoiced DDT refuses the undo. All the SQL comes
    // before Mostra, so the form loads the DDT already without invoice and with its return
    // movement.
    Sql("Delete from FatDett Where TipoProv = 'D' AND AnnoRifProv = 2026 AND NumRifProv = 1");
    Sql("Delete from FatAccum Where DDTAnno = 2026 AND DDTNumRif = 1");
    if (movimento > 0) {
      // The movement gets a heading but no rows, so the program's own reversal has nothing to
      // reverse and can remove it straight away.
      Sql("Insert into MovMagTes (Anno, NumReg, MagCausale) values (2026, " + std::to_string(movimento) + ", 'RES')");
      Sql("Update DdtTest Set NumMovimRientro = " + std::to_string(movimento) +
          ", AnnoMovimRientro = 2026 Where Anno = 2026 AND NumRif = 1");
    }
    frmDdtTest& f = Mostra(demo::kDdtEvaso);
    // The command is shown by hand so that a test can check that a successful undo hides it again.
    f.C("tolComPag").Elem("RipEvasione").Visible = true;
    return f;
  }
  long Movimento(long n) { return Conta("MovMagTes Where Anno = 2026 AND NumReg = " + std::to_string(n)); }
  void StatoCambiatoSottoIlBlocco();
  void TestataNonScritta(bool server);
};

TEST_F(Evasione, WithoutAReturnMovementTheDdtGoesBackToPrinted) {
  frmDdtTest& f = Evaso(0);
  f.RipEvasione();
  EXPECT_EQ(Stato(demo::kDdtEvaso), "S") << vb::Join(messaggi_, " / ");
  EXPECT_FALSE(f.C("tolComPag").Elem("RipEvasione").Visible);
  EXPECT_FALSE(f.mbInRipEvasione);
  EXPECT_EQ(Conta("LockGest"), 0);
}

TEST_F(Evasione, AReturnMovementIsReversedAndRemoved) {
  // The program's own reversal: a movement without rows goes at once, the
  // DDT back to printed, no lock left.
  frmDdtTest& f = Evaso(90);
  f.RipEvasione();
  EXPECT_FALSE(MessaggioCon("non è ancora disponibile"));
  EXPECT_EQ(Stato(demo::kDdtEvaso), "S");
  EXPECT_EQ(Movimento(90), 0);
  EXPECT_EQ(Conta("LockGest"), 0);
}

TEST_F(Evasione, TheReturnMovementGoesOnlyWhenEveryRowWasReversed) {
  // "L" is called only with sizes managed, "D" in both settings, and the movement goes when every
  // call made returned 0. An error from "L" does not stop "D": the third row still expects "LD"
  // but keeps the movement. In the last row the 7 has no effect, since with "N" the "L" call is
  // not made.
  const struct {
    const char* taglie;
    int32_t livelli, dettaglio;
    bool rimosso;
    const char* chiamate;
  } casi[] = {{"S", 0, 0, true, "LD"}, {"N", 0, 0, true, "D"}, {"S", dati::ErrBloccato, 0, false, "LD"},
              {"S", 0, 1, false, "LD"}, {"N", 7, 0, true, "D"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.taglie) + std::to_string(c.livelli) + std::to_string(c.dettaglio));
    Riparti();
    // Set after Riparti, which rebuilds the database and would lose it, and before the form is
    // loaded.
    Param("Mag.GesTaglie", c.taglie);
    frmDdtTest& f = Evaso(90);
    std::string chiamate;
    // -1 cannot be a count, so a reversal that was not called fails the check for exactly one
    // lock.
    long lockDurante = -1;
    f.mfDisAggMovim = [&](int16_t anno, int32_t num, const std::string& righe) {
      EXPECT_EQ(anno, 2026);
      EXPECT_EQ(num, 90);
      chiamate += righe;
      // Counted from inside the reversal, the one moment when the lock on the movement can be
      // seen: after the command it must be gone.
      lockDurante = Conta("LockGest Where Tipo = 'M' AND NumReg = 90 AND Stato = '6' AND PadreTipo = 'D'");
      return righe == "L" ? c.livelli : c.dettaglio;
    };
    f.RipEvasione();
    EXPECT_EQ(chiamate, c.chiamate);
    EXPECT_EQ(lockDurante, 1);
    EXPECT_EQ(Movimento(90), c.rimosso ? 0 : 1);
    EXPECT_EQ(Stato(demo::kDdtEvaso), c.rimosso ? "S" : "E");
    EXPECT_EQ(Conta("LockGest"), 0);
  }
}

TEST_F(Evasione, AMovementInUseIsRetriedOrLeft) {
  // The movement is held by another user before the undo starts. The row belongs to 'luigi', so
  // the command must leave it in place.
  Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) values ('M', 2026, 90, 'luigi', '0', '1')");
  frmDdtTest& f = Evaso(90);
  f.mfDisAggMovim = [](int16_t, int32_t, const std::string&) { return 0; };
  // "Riprova" once, then "Esci".
  risposte_ = {1, 1, 2};
  f.RipEvasione();
  // The first attempt finds the movement in use and so does the retry, hence two messages. The one
  // lock left afterwards is luigi's; the DDT's own has been given back.
  EXPECT_EQ(std::count(messaggi_.begin(), messaggi_.end(), "Il Mov. Magazzino è in uso da luigi"), 2);
  EXPECT_EQ(Movimento(90), 1);
  EXPECT_EQ(Stato(demo::kDdtEvaso), "E");
  EXPECT_EQ(Conta("LockGest"), 1);

  // Released meanwhile by its user: "Riprova" goes on.
  messaggi_.clear();
  auto rispondi = backend_.rispondi;
  backend_.rispondi = [&](const std::string& testo, int& risposta) {
    rispondi(testo, risposta);
    if (testo.rfind("Il Mov. Magazzino è in uso", 0) == 0) Sql("Delete from LockGest Where Utente = 'luigi'");
  };
  // The first answer confirms the undo; the second is "Riprova", given just after the handler has
  // deleted luigi's lock, so the next attempt succeeds.
  risposte_ = {1, 1};
  f.RipEvasione();
  EXPECT_EQ(Movimento(90), 0);
  EXPECT_EQ(Stato(demo::kDdtEvaso), "S");
  EXPECT_EQ(Conta("LockGest"), 0);
}

// Another desk undid the evasion while this window still showed it evaded:
// before the command, or while its question was open. The stored state
// decides; the return movement is not touched and the window shows the DDT
// as stored.
TEST_F(Evasione, AnEvasionUndoneAtAnotherDeskMeanwhileIsRefusedAndTold) {
  for (const bool allaDomanda : {false, true}) {
    SCOPED_TRACE(allaDomanda ? "alla domanda" : "prima");
    Riparti();
    frmDdtTest& f = Evaso(90);
    std::string chiamate;
    f.mfDisAggMovim = [&](int16_t, int32_t, const std::string& righe) {
      chiamate += righe;
      return 0;
    };
    const auto altraScrivania = [&] { Sql("Update DdtTest Set Stato = 'S' Where Anno = 2026 AND NumRif = 1"); };
    bool fatto = false;
    if (!allaDomanda) {
      altraScrivania();
      fatto = true;
    }
    auto rispondi = backend_.rispondi;
    backend_.rispondi = [&](const std::string& testo, int& risposta) {
      rispondi(testo, risposta);
      // `fatto` makes the other desk act once, and the check on it after the command proves that
      // the question was really asked in that round.
      if (!fatto && testo.rfind("Confermi ripristino del DDT da stato evaso", 0) == 0) {
        altraScrivania();
        fatto = true;
      }
    };
    risposte_ = {1, 1};
    f.RipEvasione();
    backend_.rispondi = rispondi;
    EXPECT_TRUE(fatto);
    EXPECT_TRUE(MessaggioCon("cambiato di stato nel frattempo: l'evasione non è stata annullata"))
        << vb::Join(messaggi_, " / ");
    // No call to the reversal: the changed state must be noticed before stock is touched, not
    // repaired afterwards.
    EXPECT_EQ(chiamate, "");
    EXPECT_EQ(Movimento(90), 1);
    EXPECT_EQ(Valore("Select NumMovimRientro as N from DdtTest Where Anno = 2026 AND NumRif = 1"), "90");
    EXPECT_EQ(f.txt(110).Text(), "S");
    EXPECT_FALSE(f.mbInRipEvasione);
    EXPECT_EQ(Conta("LockGest"), 0);
  }
}

// The check that counts is made under the DDT's lock, in the transaction
// that removes the movement: another desk that undoes the evasion after
// the window looked (here while this one waits on the movement another
// user holds) is refused and told, the movement and the header left as
// they are. On a SQLite file and on the test server.
void Evasione::StatoCambiatoSottoIlBlocco() {
  // Luigi's lock makes the undo stop at a message after it has taken the DDT's lock, which gives
  // the test a point at which to change the row.
  Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) values ('M', 2026, 90, 'luigi', '0', '1')");
  frmDdtTest& f = Evaso(90);
  std::string chiamate;
  f.mfDisAggMovim = [&](int16_t, int32_t, const std::string& righe) {
    chiamate += righe;
    return 0;
  };
  auto rispondi = backend_.rispondi;
  long bloccoDdt = -1;
  backend_.rispondi = [&](const std::string& testo, int& risposta) {
    rispondi(testo, risposta);
    if (testo.rfind("Il Mov. Magazzino è in uso", 0) == 0) {
      // This window holds the DDT meanwhile: the others see it in use.
      bloccoDdt = Conta("LockGest Where Tipo = 'D' AND Anno = 2026 AND NumReg = 1");
      Sql("Update DdtTest Set Stato = 'S', NumMovimRientro = Null, AnnoMovimRientro = 0 Where Anno = 2026 AND "
          "NumRif = 1");
      // With luigi's lock gone the retry obtains the movement, so what stops the undo can only be
      // the state read again under the lock.
      Sql("Delete from LockGest Where Utente = 'luigi'");
    }
  };
  risposte_ = {1, 1};
  f.RipEvasione();
  backend_.rispondi = rispondi;
  EXPECT_EQ(bloccoDdt, 1);
  EXPECT_TRUE(MessaggioCon("Il DDT (anno: 2026 - Num.: 1) è stato cambiato di stato nel "
                           "frattempo: l'evasione non è stata annullata"))
      << vb::Join(messaggi_, " / ");
  EXPECT_EQ(chiamate, "");
  EXPECT_EQ(Movimento(90), 1);
  EXPECT_EQ(Stato(demo::kDdtEvaso), "S");
  EXPECT_EQ(f.txt(110).Text(), "S");
  EXPECT_EQ(Conta("LockGest"), 0);
}

// The header written back to printed fails once the movement's rows are
// gone: the removal goes back with it, nothing of the undo stays, the
// locks go.
void Evasione::TestataNonScritta(bool server) {
  // The trigger refuses an update that leaves the state at "S". It can be created before Evaso
  // because that helper updates the row while its state is still "E", so the first update to trip
  // it is the undo's own.
  dati::Connessione& c = db_->Motore(conn_);
  if (server) {
    c.Esegui("CREATE FUNCTION ddt_prova_no_s() RETURNS trigger LANGUAGE plpgsql AS "
             "$$ BEGIN RAISE EXCEPTION 'testata rifiutata'; END $$");
    c.Esegui("CREATE TRIGGER ddt_prova_no_s BEFORE UPDATE ON ddttest FOR EACH ROW WHEN (NEW.stato = 'S') "
             "EXECUTE FUNCTION ddt_prova_no_s()");
  } else {
    // SQLite's RAISE(ABORT) undoes the failing statement but leaves the transaction open, so the
    // return of the movement depends on the program rolling back.
    c.Esegui("CREATE TRIGGER NoS BEFORE UPDATE ON DdtTest WHEN NEW.Stato = 'S' BEGIN SELECT RAISE(ABORT, "
             "'testata rifiutata'); END");
  }
  frmDdtTest& f = Evaso(90);
  std::string chiamate;
  f.mfDisAggMovim = [&](int16_t, int32_t, const std::string& righe) {
    chiamate += righe;
    return 0;
  };
  f.RipEvasione();
  // The reversal did run, so finding the movement and its link to 90 afterwards shows they were
  // put back, not that the undo stopped early.
  EXPECT_EQ(chiamate, "D");
  EXPECT_TRUE(MessaggioCon("testata rifiutata")) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Movimento(90), 1);
  EXPECT_EQ(Stato(demo::kDdtEvaso), "E");
  EXPECT_EQ(Valore("Select NumMovimRientro as N from DdtTest Where Anno = 2026 AND NumRif = 1"), "90");
  EXPECT_EQ(f.txt(110).Text(), "E");
  EXPECT_EQ(Conta("LockGest"), 0);
}

TEST_F(Evasione, AnEvasionUndoneAtAnotherDeskUnderTheLockIsRefusedAndTold) { StatoCambiatoSottoIlBlocco(); }
TEST_F(Evasione, AHeaderThatCannotBeWrittenBackKeepsTheMovement) { TestataNonScritta(false); }

TEST_F(Evasione, ARemovalThatFailsReleasesTheMovementsLock) {
  frmDdtTest& f = Evaso(90);
  // The return type is written out because the body only throws: it would otherwise be deduced as
  // void and not fit the hook.
  f.mfDisAggMovim = [](int16_t, int32_t, const std::string&) -> int32_t { vb::Solleva(dati::ErrBloccato, "Riga bloccata"); };
  int16_t anno = 2026;
  int32_t num = 90;
  // Called directly, without the question and the DDT's lock around it, so the empty lock table
  // below speaks for the movement's lock alone.
  EXPECT_FALSE(f.CancMovimRientro(anno, num));
  EXPECT_TRUE(MessaggioCon("Riga bloccata")) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Movimento(90), 1);
  EXPECT_EQ(Conta("LockGest"), 0);
}

TEST_F(Evasione, ALockThatCannotBeTakenIsTold) {
  frmDdtTest& f = Evaso(90);
  f.mfDisAggMovim = [](int16_t, int32_t, const std::string&) { return 0; };
  // Without its table the lock fails with a database error, a different case from finding it held
  // by someone. The lock count usual in these tests is not possible here, so the movement itself
  // is checked.
  Sql("Drop Table LockGest");
  int16_t anno = 2026;
  int32_t num = 90;
  EXPECT_FALSE(f.CancMovimRientro(anno, num));
  ASSERT_EQ(messaggi_.size(), 1u);
  // The message must begin with the error number and then name the movement and year. The number
  // and the database's own text are left unchecked.
  EXPECT_EQ(messaggi_[0].rfind("Errore n°", 0), 0u) << messaggi_[0];
  EXPECT_NE(messaggi_[0].find(" in Movmag. n.rif 90 anno 2026 errore nel loccaggio del movimento di magazzino: "),
            std::string::npos)
      << messaggi_[0];
  EXPECT_EQ(Movimento(90), 1);
}

// ------------------------------------------------------- on the database server

class EvasioneServer : public Evasione {
 protected:
  void SetUp() override {
    Evasione::SetUp();
    ApriSuServer(server_);
  }
  void TearDown() override {
    Evasione::TearDown();
    // The connection has to close before the server database object goes. Left to the destructors
    // the order would be the reverse, since members of a derived class are destroyed before those
    // of its base.
    db_.reset();
    server_.reset();
  }
  std::unique_ptr<prova::DatabaseServer> server_;
};

TEST_F(EvasioneServer, TheReturnMovementGoesWithItsLockOnTheServer) {
  SALTA_SENZA_SERVER();
  // With sizes managed the reversal is called for "L" and for "D", and both must succeed before
  // the movement goes.
  Param("Mag.GesTaglie", "S");
  frmDdtTest& f = Evaso(90);
  f.mfDisAggMovim = [](int16_t, int32_t, const std::string&) { return 0; };
  f.RipEvasione();
  EXPECT_EQ(Movimento(90), 0) << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Stato(demo::kDdtEvaso), "S");
  EXPECT_EQ(Conta("LockGest"), 0);
}

TEST_F(EvasioneServer, AnEvasionUndoneAtAnotherDeskUnderTheLockIsRefusedAndToldOnTheServer) {
  SALTA_SENZA_SERVER();
  StatoCambiatoSottoIlBlocco();
}

TEST_F(EvasioneServer, AHeaderThatCannotBeWrittenBackKeepsTheMovementOnTheServer) {
  SALTA_SENZA_SERVER();
  TestataNonScritta(true);
}

TEST_F(EvasioneServer, AFailedReversalKeepsTheMovementAndReleasesItsLock) {
  SALTA_SENZA_SERVER();
  Param("Mag.GesTaglie", "S");
  frmDdtTest& f = Evaso(90);
  // "L" succeeds and "D" fails, so the failure comes after part of the reversal is done and the
  // movement must still be kept.
  f.mfDisAggMovim = [](int16_t, int32_t, const std::string& righe) { return righe == "D" ? int32_t{dati::ErrRigaCambiata} : 0; };
  f.RipEvasione();
  EXPECT_EQ(Movimento(90), 1);
  EXPECT_EQ(Stato(demo::kDdtEvaso), "E");
  EXPECT_EQ(Conta("LockGest"), 0);
}

TEST_F(EvasioneServer, TheReturnFromTheLinesReleasesTheDdtOnTheServer) {
  SALTA_SENZA_SERVER();
  Sql("Update DdtTest Set TotDocum = 1 Where Anno = 2026 AND NumRif = 3");
  frmDdtTest& f = Mostra(demo::kDdtModificabile);
  BloccaDdt(demo::kDdtModificabile);
  f.oiInDett = 1;
  f.DopoGestDettaglio(true, false);
  EXPECT_EQ(Conta("LockGest"), 1);
  // The first return failed its write-back and kept the lock, but it also marked the line window
  // as closed. The flag is set again so that the second return, on the same lock, starts from an
  // open window.
  f.oiInDett = 1;
  f.DopoGestDettaglio(true, true);
  EXPECT_EQ(Conta("LockGest"), 0);
  EXPECT_DOUBLE_EQ(Numero(Valore("Select TotDocum from DdtTest Where Anno = 2026 AND NumRif = 3", "TotDocum")),
                   demo::kTotaliDdtModificabile.documento);
}

}  // namespace
