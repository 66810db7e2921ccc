// The lot key of a row of "Dati tracciabilità" brought in line with the lot
// master, the class proposals of a new lot, the load progressive check,
// "Genera" and the produced-lot copy buffer, on the window of the oil line
// of the editable demo DDT.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "ddt/lines/RigheProva.h"
#include "lots/frmMovTracc.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Headless.h"
#include "support/DittaSuMotore.h"

namespace prova {
namespace {
using namespace dati::demo;

class DecodLotto : public RigheProva {
 protected:
  frmMovTracc& Apri() {
    frmDDTDett& d = RigheProva::Righe(kDdtModificabile);
    d.osModVisLotti = "P";
    d.ButtonComando("Tracc");
    frmMovTracc* f = d.FormTracc();
    EXPECT_TRUE(f && f->Caricata()) << (messaggi_.empty() ? std::string() : messaggi_.back());
    if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
    return *f;
  }
  void Lotto(const std::string& codice, int nr, const std::string& scad, const std::string& chiuso,
             const std::string& articolo = kArticoloLotti) {
    Sql("Insert Into Lotti (Lotto, NrProgLotto, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, DataScadenza, "
        "Descrizione, Categoria, Chiuso) Values (" + Q(codice) + ", " + std::to_string(nr) + ", " + Q(articolo) +
        ", '" + kGruppoFornitori + "', '" + kMastroFornitori + "', '" + kFornitore2 + "', " +
        (scad.empty() ? std::string("Null") : "'" + scad + "'") + ", " + Q("Lotto " + codice) + ", 'BIO', " + Q(chiuso) +
        ")");
  }
  static std::string Q(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r + "'";
  }
  void FornitoreConF2();
  // The server database outlives the test body; TearDown closes the connection before it goes.
  std::unique_ptr<DatabaseServer> server_;
  static std::string Fornitore() { return std::string(kGruppoFornitori) + kMastroFornitori + kFornitore2; }
  static void Riga(frmMovTracc& f, const std::string& tipo, const std::string& forn, const std::string& lotto,
                   const std::string& nr) {
    f.osLottoTipOpe = tipo;
    f.txt(46).SetText(forn);
    f.txt(30).SetText(lotto);
    f.txt(40).SetText(nr);
    for (int n : {60, 70, 80, 90, 100, 110, 300}) f.txt(n).SetText("");
  }
};

TEST_F(DecodLotto, TheLotKeyAgainstTheMaster) {
  frmMovTracc& f = Apri();
  Globali& g = G();
  Lotto("SCAD", 1, "2026-12-09", "A");
  Lotto("OGGI", 1, "2026-12-10", "A");
  Lotto("CHIUSO", 1, "2027-01-31", "C");
  Lotto("ALTRO'*?%_#", 3, "", "A");
  struct Caso {
    const char *tipo, *forn, *lotto, *nr;
    bool variato, daLotto, chiuso;
    // expected: lot field in error, progressive, owner filled, description,
    // expiry and whether in error, category, state
    bool errore;
    const char *attNr, *descr, *scad;
    bool scadErrore;
    const char *cat, *stato;
  } casi[] = {
      {"S", "", kLotto1, "", true, true, true, false, "1", "Raccolta 2026 - partita 45", "31/10/2027", false, "", "A"},
      {"S", "", "NUOVO", "", true, true, true, true, "1", "** INESISTENTE **", "", false, "", ""},
      {"C", "", "CHIUSO", "", true, true, true, false, "1", "Lotto CHIUSO", "31/01/2027", false, "BIO", "C"},
      {"S", "", "CHIUSO", "", true, true, true, true, "1", "** INESISTENTE **", "", false, "", ""},
      {"S", "", "CHIUSO", "1", true, false, false, false, "1", "Lotto CHIUSO", "31/01/2027", false, "BIO", "C"},
      {"S", "", "SCAD", "0", true, true, true, false, "1", "Lotto SCAD", "09/12/2026", true, "BIO", "A"},
      {"S", "", "OGGI", "", true, true, true, false, "1", "Lotto OGGI", "10/12/2026", false, "BIO", "A"},
      {"S", "", "ALTRO'*?%_#", "", true, true, true, false, "3", "Lotto ALTRO'*?%_#", "", false, "BIO", "A"},
      {"S", "", "ALTRO'*", "", true, true, true, true, "1", "** INESISTENTE **", "", false, "", ""},
      {"S", "", "OGGI", "-2", true, true, true, false, "-2", "Lotto OGGI", "10/12/2026", false, "BIO", "A"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.lotto + " " + c.nr);
    Riga(f, c.tipo, c.forn, c.lotto, c.nr);
    f.DecodLotto(c.variato, c.daLotto, c.chiuso, false);
    EXPECT_EQ(f.txt(30).BackColor() == g.glColoreErrore, c.errore);
    EXPECT_EQ(f.txt(40).Text(), c.attNr);
    EXPECT_EQ(f.txt(46).Text().empty(), c.errore);
    EXPECT_EQ(f.txt(60).Text(), c.descr);
    EXPECT_EQ(f.txt(70).Text(), c.scad);
    EXPECT_EQ(f.txt(70).BackColor() == g.glColoreErrore, c.scadErrore);
    EXPECT_EQ(f.txt(80).Text(), c.cat);
    EXPECT_EQ(f.msStatoLotto, c.stato);
  }
}

TEST_F(DecodLotto, TheOriginLoadUsesTheProgressiveTheRowHadWhenTheDecodingStarted) {
  frmMovTracc& f = Apri();
  Riga(f, "S", "", kLotto1, "");
  f.DecodLotto(true, true, true, false);
  EXPECT_EQ(f.txt(300).Text(), "");  // looked up with no progressive
  EXPECT_EQ(f.txt(40).Text(), "1");
  f.DecodLotto(true, false, false, false);
  EXPECT_NE(f.txt(300).Text(), "");
  EXPECT_NE(f.txt(310).Text(), "");
  EXPECT_FALSE(f.C("LabMultiplo").Visible());
}

TEST_F(DecodLotto, SeveralLotsOfTheCodeFillNothingFromTheOwnerField) {
  frmMovTracc& f = Apri();
  Lotto("DUE", 1, "2027-03-31", "A");
  Lotto("DUE", 2, "2027-04-30", "A");
  Riga(f, "S", "", "DUE", "");
  f.txt(80).SetText("XX");
  f.DecodLotto(true, false, true, false);
  EXPECT_EQ(f.txt(40).Text(), "");
  EXPECT_EQ(f.txt(46).Text(), "");
  EXPECT_EQ(f.txt(80).Text(), "XX");
  // with the progressive the lot is one again
  f.txt(40).SetText("2");
  f.DecodLotto(true, false, true, false);
  EXPECT_EQ(f.txt(70).Text(), "30/04/2027");
  EXPECT_NE(f.txt(46).Text(), "");
}

TEST_F(DecodLotto, ANewLotOfALoadTakesTheArticleClassCodes) {
  frmMovTracc& f = Apri();
  Globali& g = G();
  f.SetosArtClassi({"DOP", "", "SV", "X", "BOV"});
  struct Caso {
    const char* parametro;
    const char* tratt;  // typed before the decoding
    const char* attesi[4];
  } casi[] = {
      {"", "", {"", "", "", ""}},
      {"1,1,1,1", "", {"DOP", "DOP", "DOP", "DOP"}},
      {"1,2,3,5", "", {"DOP", "", "SV", "BOV"}},
      {"1,2,3,5", "CRU", {"DOP", "CRU", "SV", "BOV"}},
      {"9,,0", "", {"", "", "", ""}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.parametro);
    f.SetosDefParDaClassi(c.parametro);
    Riga(f, "C", Fornitore(), "NUOVO-1", "");
    f.txt(60).SetText("Scritta a mano");
    f.txt(90).SetText(c.tratt);
    f.DecodLotto(true, true, true, false);
    EXPECT_NE(f.txt(30).BackColor(), g.glColoreErrore);
    EXPECT_EQ(f.txt(60).Text(), "Scritta a mano");
    EXPECT_EQ(f.txt(40).Text(), "1");
    for (int k = 0; k < 4; ++k) EXPECT_EQ(f.txt(80 + 10 * k).Text(), c.attesi[k]) << k;
  }
  // an existing lot shows its own codes whatever the classes say
  f.SetosDefParDaClassi("1,1,1,1");
  Lotto("ESISTE", 1, "", "A");
  Riga(f, "C", Fornitore(), "ESISTE", "");
  f.DecodLotto(true, true, true, false);
  EXPECT_EQ(f.txt(80).Text(), "BIO");
  EXPECT_EQ(f.txt(90).Text(), "");
}

TEST_F(DecodLotto, VerifCarLotto) {
  frmMovTracc& f = Apri();
  auto riga = [&](const std::string& tab, int numReg, int rigLiv, int nr, const char* tipo) {
    Sql("Insert Into " + tab + " (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, "
        "NrProgLotto, Qta, TipOpe) Values (2026, " + std::to_string(numReg) + ", " + std::to_string(rigLiv) +
        ", 'ALTROART', '01', '01', '0001', 'VC''1', " + std::to_string(nr) + ", 1, '" + tipo + "')");
  };
  riga("DdtRintraccia", 901, 1, 1, "C");
  riga("DdtRintraccia", 902, 1, 2, "C");
  riga("DdtRintraccia", 903, 1, 5, "C");
  riga("DdtRintraccia", 904, 1, 7, "S");  // an unload takes no progressive
  riga("DdtRintraccia", kDdtModificabile, 1, 3, "C");  // the DDT's own committed row
  riga("DdtRintracciaApp", kDdtModificabile, 99, 4, "C");  // another line of the DDT
  f.txt(30).SetText("VC'1");
  struct Caso {
    const char* nr;
    bool aggNum, libero;
    const char* dopo;
    bool messaggio;
  } casi[] = {
      {"2", true, false, "6", true}, {"2", false, false, "2", false}, {"3", true, true, "3", false},
      {"4", false, false, "4", false}, {"7", true, true, "7", false}, {"", true, true, "", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.nr) + (c.aggNum ? " agg" : ""));
    f.txt(40).SetText(c.nr);
    messaggi_.clear();
    EXPECT_EQ(f.VerifCarLotto(c.aggNum), c.libero);
    EXPECT_EQ(f.txt(40).Text(), c.dopo);
    EXPECT_EQ(!messaggi_.empty(), c.messaggio);
    if (c.messaggio) {
      EXPECT_EQ(messaggi_[0],
                "Lotto già utilizzato con questo numero progressivo\r\nViene proposto il primo numero disponibile");
    }
  }
  EXPECT_FALSE(f.VerCambioLotto(30));
}

TEST_F(DecodLotto, GeneraProposesTheNextCodeOfTheOwnerAndDecodesIt) {
  ParPers("Rintraccia", "ChiaveBase", "L");
  ParPers("Rintraccia", "ChiaveBaseLun", "4");
  frmMovTracc& f = Apri();
  f.osLottoTipOpe = "C";
  // no owner: only the message
  Riga(f, "C", "", "", "");
  messaggi_.clear();
  f.Click(f.C("ComGenera"));
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Inserire il fornitore del lotto");
  EXPECT_EQ(f.txt(30).Text(), "");
  for (const char* c : {"P999", "O'K*?%_#07", "O'K*?%_#X8", "OXK01"}) Lotto(c, 1, "", "A");
  struct Caso {
    const char *tipato, *atteso;
  } casi[] = {{"", "L0001"}, {"P", "P1000"}, {"O'K*?%_#", "O'K*?%_#0008"}, {"O_K", "O_K0001"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipato);
    Riga(f, "C", Fornitore(), c.tipato, "");
    messaggi_.clear();
    f.Click(f.C("ComGenera"));
    EXPECT_TRUE(messaggi_.empty()) << messaggi_.front();
    EXPECT_EQ(f.txt(30).Text(), c.atteso);
    EXPECT_EQ(f.txt(40).Text(), "1");  // decoded at once: a new lot
    EXPECT_NE(f.txt(30).BackColor(), G().glColoreErrore);
  }
}

TEST_F(DecodLotto, TheProducedLotCopyLivesOnAndAnIncompleteCopyKeepsIt) {
  frmMovTracc::gsCopiaArtProd = frmMovTracc::gsCopiaFornProd = frmMovTracc::gsCopiaLottoProd = "";
  frmMovTracc::giCopiaNrProd = 0;
  frmMovTracc& f = Apri();
  auto prod = [&](const std::string& a, const std::string& fo, const std::string& l, const std::string& n) {
    f.txt(400).SetText(a);
    f.txt(410).SetText(fo);
    f.txt(420).SetText(l);
    f.txt(430).SetText(n);
  };
  // nothing to paste yet
  prod("", "", "", "");
  f.Click(f.C("ComIncollaProd"));
  EXPECT_EQ(f.txt(420).Text(), "");
  prod(kArticoloLotti, Fornitore(), kLotto2, "");
  f.Click(f.C("ComCopiaProd"));
  prod(kArticoloLotti, Fornitore(), "", "4");  // incomplete: not copied
  f.Click(f.C("ComCopiaProd"));
  prod("", "", "", "");
  f.Click(f.C("ComIncollaProd"));
  EXPECT_EQ(f.txt(400).Text(), kArticoloLotti);
  EXPECT_NE(f.lab(400).Caption(), "");
  EXPECT_EQ(f.txt(410).Text().substr(0, 2), kGruppoFornitori);
  EXPECT_NE(f.lab(410).Caption(), "");
  EXPECT_EQ(f.txt(420).Text(), kLotto2);
  EXPECT_EQ(f.txt(430).Text(), "1");
  EXPECT_NE(f.txt(420).BackColor(), G().glColoreErrore);
  EXPECT_EQ(f.lab(420).Caption(), "Raccolta 2026 - partita 52");
}

}  // namespace
}  // namespace prova

namespace prova {
namespace {
using namespace dati::demo;

TEST_F(DecodLotto, LeavingTheProducedLotFillsItsOwnerArticleAndProgressive) {
  frmMovTracc& f = Apri();
  for (int n : {400, 410, 420, 430}) f.txt(n).SetText("");
  f.txt_GotFocus(420);
  f.txt(420).SetText(kLotto2);
  f.txt_LostFocus(420);
  EXPECT_EQ(f.txt(400).Text(), kArticoloLotti);
  EXPECT_NE(f.lab(400).Caption(), "");
  EXPECT_EQ(f.txt(410).Text().substr(0, 2), kGruppoFornitori);
  EXPECT_EQ(f.txt(430).Text(), "1");
  EXPECT_EQ(f.lab(420).Caption(), "Raccolta 2026 - partita 52");
  // a produced lot that is not there: nothing filled, the code in error
  for (int n : {400, 410, 430}) f.txt(n).SetText("");
  f.txt_GotFocus(420);
  f.txt(420).SetText("NESSUNO");
  f.txt_LostFocus(420);
  EXPECT_EQ(f.txt(400).Text(), "");
  EXPECT_EQ(f.txt(430).Text(), "");
  EXPECT_EQ(f.txt(420).BackColor(), G().glColoreErrore);
}

TEST_F(DecodLotto, SeveralLotsOfTheTypedCodeOpenTheLotLookUp) {
  frmMovTracc& f = Apri();
  Lotto("DUE", 1, "2027-03-31", "A");
  Lotto("DUE", 2, "2027-04-30", "A");
  Riga(f, "S", "", "DUE", "");
  std::vector<std::string> finestre;
  int righe = 0;
  // the user picks the second of the two
  backend_.Rispondi([&](ui::Form& w) {
    auto& a = static_cast<aiuti::FinestraAiuto&>(w);
    finestre.push_back(a.Caption());
    righe = a.RigheMostrate();
    a.VaiARiga(1);
    a.Scegli();
  });
  f.DecodLotto(true, true, true, false);
  backend_.AzzeraScript();
  ASSERT_EQ(finestre.size(), 1u);
  EXPECT_NE(finestre[0].find("Lotti"), std::string::npos) << finestre[0];
  EXPECT_EQ(righe, 2);
  EXPECT_EQ(f.txt(40).Text(), "2");
}

// The produced lot's look-up offers the lots of the produced-lot supplier
// typed, and a choice fills the block's empty parts; the supplier fields
// offer suppliers only.
TEST_F(DecodLotto, TheLookUpsOfTheSupplierAndTheProducedLotAreFiltered) {
  frmMovTracc& f = Apri();
  Lotto("PROD", 1, "2027-03-31", "A");
  // the same code, of another supplier and article
  Sql(std::string("Insert Into Lotti (Lotto, NrProgLotto, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Chiuso) "
                  "Values ('PROD', 2, '") + kArticoloViti + "', '" + kGruppoFornitori + "', '" + kMastroFornitori + "', '" +
      kFornitore1 + "', 'A')");
  struct Caso {
    std::string fornitore, articolo;
    int righe;
    std::string nr, fornitoreDopo, articoloDopo;
  } casi[] = {
      // the supplier typed: only its lot, and the empty article follows it
      {Fornitore(), "", 1, "1", Fornitore(), kArticoloLotti},
      {std::string(kGruppoFornitori) + kMastroFornitori + kFornitore1, "", 1, "2",
       std::string(kGruppoFornitori) + kMastroFornitori + kFornitore1, kArticoloViti},
      // nothing typed: every lot of the code, and both follow the choice
      {"", "", 2, "1", Fornitore(), kArticoloLotti},
      // the article typed alone
      {"", kArticoloViti, 1, "2", std::string(kGruppoFornitori) + kMastroFornitori + kFornitore1, kArticoloViti},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.fornitore + " " + c.articolo);
    f.txt(400).SetText(c.articolo);
    f.txt(410).SetText(c.fornitore);
    f.txt(420).SetText("PROD");
    f.txt(430).SetText("");
    int righe = -1;
    backend_.Rispondi([&](ui::Form& w) {
      auto& a = static_cast<aiuti::FinestraAiuto&>(w);
      righe = a.RigheMostrate();
      a.VaiARiga(0);
      a.Scegli();
    });
    f.txt_KeyUp(420, ui::vbKeyF2, 0);
    backend_.AzzeraScript();
    EXPECT_EQ(righe, c.righe);
    EXPECT_EQ(f.txt(430).Text(), c.nr);
    std::string gr, ma, co;
    AziendaUtil::DividiConto(f.txt(410).Text(), gr, ma, co);
    EXPECT_EQ(gr + ma + co, c.fornitoreDopo);
    EXPECT_EQ(f.txt(400).Text(), c.articoloDopo);
  }
  // F2 on either supplier field: the accounts of the suppliers' class only
  for (int campo : {46, 410}) {
    SCOPED_TRACE(campo);
    f.txt(campo).SetText("");
    std::vector<std::string> codici;
    backend_.Rispondi([&](ui::Form& w) {
      auto& a = static_cast<aiuti::FinestraAiuto&>(w);
      for (int r = 0; r < a.RigheMostrate(); ++r) codici.push_back(a.CodiceMostrato(r));
      a.Esci();
    });
    f.txt_KeyUp(campo, ui::vbKeyF2, 0);
    backend_.AzzeraScript();
    ASSERT_FALSE(codici.empty());
    for (const std::string& k : codici) EXPECT_EQ(k.substr(0, 2), kGruppoFornitori) << k;
  }
}

// A supplier chosen in the look-up of F2 is the one typed by hand: once the
// field is left it shows the supplier's name and no error colour, and the
// row takes it. The look-up shows the account with its separators. Both
// supplier fields: the lot's and the produced lot's.
TEST_F(DecodLotto, TheSupplierChosenWithF2ShowsItsNameAsTheOneTyped) { FornitoreConF2(); }

// The same on the test server.
TEST_F(DecodLotto, TheSupplierChosenWithF2ShowsItsNameOnTheServerToo) {
  if (!ApriSuServer(server_)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
  FornitoreConF2();
}

void DecodLotto::FornitoreConF2() {
  frmMovTracc& f = Apri();
  Globali& g = G();
  // an unload of a production, which shows the produced lot too
  f.osCausProv = "M";
  f.osCausDest = "N";
  f.oiDistBase = 2;
  f.PrepCarScar(false);
  // a new row, whose supplier is open; the command's own step right after
  // it, as the window's timer runs it
  f.ButtonComando("Nuovo");
  if (f.C("timLinPag").Enabled()) f.Timer(f.C("timLinPag"));
  ASSERT_EQ(f.ogLinPag().Stato(), 2);
  const std::string mostrato = std::string(kGruppoFornitori) + "-" + kMastroFornitori + "-" + kFornitore2;
  struct Caso {
    int campo, dopo;
    bool conAiuto;
  } casi[] = {{46, 30, false}, {46, 30, true}, {410, 420, false}, {410, 420, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.campo) + (c.conAiuto ? " F2" : " scritto"));
    f.txt(c.campo).SetText("");
    f.lab(c.campo).SetCaption("");
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(c.campo)));
    if (c.conAiuto) {
      std::string scelto;
      backend_.Rispondi([&](ui::Form& w) {
        auto& a = static_cast<aiuti::FinestraAiuto&>(w);
        for (int r = 0; r < a.RigheMostrate(); ++r)
          if (a.CodiceMostrato(r) == mostrato) {
            a.VaiARiga(r);
            scelto = a.CodiceMostrato(r);
          }
        a.Scegli();
      });
      ui::utente::Premi(f, ui::vbKeyF2);
      backend_.AzzeraScript();
      ASSERT_EQ(scelto, mostrato);
    } else {
      ui::utente::Digita(f.txt(c.campo), Fornitore());
    }
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(c.dopo)));
    EXPECT_EQ(f.lab(c.campo).Caption(), "Oleificio del Garda Srl");
    EXPECT_NE(f.txt(c.campo).BackColor(), g.glColoreErrore);
    std::string gr, ma, co;
    AziendaUtil::DividiConto(f.txt(c.campo).Text(), gr, ma, co);
    EXPECT_EQ(gr + ma + co, Fornitore());
  }
}

// Entering a field prepares it and selects its whole text, so that typing
// replaces it; a code stays as typed, and a field entered in the error
// colour still counts as changed when left.
TEST_F(DecodLotto, EnteringAFieldSelectsItsTextAndKeepsItsCode) {
  frmMovTracc& f = Apri();
  Globali& g = G();
  struct Caso {
    int campo;
    std::string testo;
  } casi[] = {{30, kLotto1}, {80, "0012"}, {60, "Raccolta"}, {40, "1"}, {46, Fornitore()}};
  // A load: the lot's own fields are open. Moving the focus only: the
  // fields are not decoded when left.
  f.osLottoTipOpe = "C";
  f.PrepCarScar(false);
  f.miCampoSospeso = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.campo);
    f.txt(c.campo).SetText(c.testo);
    ASSERT_TRUE(ui::utente::Fuoco(f.txt(c.campo)));
    const std::string t = f.txt(c.campo).Text();
    if (c.campo != 46) {
      EXPECT_EQ(t, c.testo);
    }
    EXPECT_EQ(f.txt(c.campo).SelStart(), 0);
    EXPECT_EQ(f.txt(c.campo).SelLength(), static_cast<int>(vb::Len(t)));
  }
  f.miCampoSospeso = -1;
  // a category shown in error, entered and left unchanged, is decoded again
  f.txt(80).SetText("BIO");
  f.txt(80).SetBackColor(g.glColoreErrore);
  f.lab(80).SetCaption("vecchia");
  f.txt_GotFocus(80);
  f.txt_LostFocus(80);
  EXPECT_EQ(f.lab(80).Caption(), "Biologico");
}

}  // namespace
}  // namespace prova
