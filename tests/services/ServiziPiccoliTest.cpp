// Price-list periods and the promotion notice; the small data services;
// the linked invoice; the fiscal year of a print date; the batch/lot load
// check.
#include <gtest/gtest.h>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "platform/dati/GestRecordset.h"
#include "platform/ui/Form.h"
#include "services/DittaProva.h"
#include "services/LatoMenu.h"

using namespace AziendaUtil;

namespace {

// Helpers over the test company's database. Rows go in as plain SQL and are read back through a
// recordset opened for the purpose, so a test sees what the service stored and not just what it
// returned.
class Servizi : public prova::DittaProva {
 protected:
  // Dates here are yyyy-mm-dd for the # literals, while Agg takes dd/mm/yyyy. Both levels are
  // stored as "~ç~", the text AggDateListini puts in place of blank levels, so that its search
  // meets these rows.
  void Listino(const std::string& inizio, const std::string& fine = "2099-01-01") {
    Sql("Insert into ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, DataFine, Prezzo) Values "
        "('ART', '01', '~ç~', '~ç~', #" +
        inizio + "#, #" + fine + "#, 1)");
  }
  // Gives the stored end as dd/mm/yyyy. The start date has to pick out one row of ART, since one
  // record is read.
  std::string Fine(const std::string& inizio) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "",
                                           "Select DataFine from ArtListini Where Articolo = 'ART' And DataInizio = #" +
                                               inizio + "#");
    std::string s = rs.LeggiCampo(k, "DataFine").ToDate().ToDateText();
    rs.ChiudiRecordset(k);
    return s;
  }
  // The service takes its texts by reference and rewrites the levels: a blank one and an empty one
  // both come back as "~ç~".
  void Agg(const std::string& data) {
    std::string a = "ART", l1 = " ", l2 = "", li = "01", d = data;
    AggDateListini(a, l1, l2, li, d);
    EXPECT_EQ(l1, "~ç~");
    EXPECT_EQ(l2, "~ç~");
  }
  // The query must name its count column N, which is the field read here.
  long Conta(const std::string& sql) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "", sql);
    const long n = rs.LeggiCampo(k, "N").ToLong();
    rs.ChiudiRecordset(k);
    return n;
  }
};

class Campi : public ui::Form {
 public:
  Campi() : ui::Form("frmCampi") {
    for (int i : {10, 20, 30, 40}) Crea(ui::Tipo::TextBox, "txt", i);
  }
};

}  // namespace

TEST_F(Servizi, APriceRowEndsTheDayBeforeTheNextAndClosesThePreviousOne) {
  Listino("2026-01-01");
  Listino("2026-03-01");
  Listino("2026-06-01");
  // The row starting on 1 March ends on 31 May, the day before the June start, and the January row
  // is cut to 28 February. The June row keeps the 2099 end it was inserted with, so a call touches
  // the named row and the one before it.
  Agg("01/03/2026");
  EXPECT_EQ(Fine("2026-03-01"), "31/05/2026");
  EXPECT_EQ(Fine("2026-01-01"), "28/02/2026");
  EXPECT_EQ(Fine("2026-06-01"), "01/01/2099");
  // The latest start: open to 31/12/9999.
  Agg("01/06/2026");
  EXPECT_EQ(Fine("2026-06-01"), "31/12/9999");
  EXPECT_EQ(Fine("2026-03-01"), "31/05/2026");
  // The earliest: no previous row.
  Agg("01/01/2026");
  EXPECT_EQ(Fine("2026-01-01"), "28/02/2026");
  // A date that is no start: nothing changes.
  Agg("15/01/2026");
  EXPECT_EQ(Fine("2026-01-01"), "28/02/2026");
  // Not a date at all.
  std::string a = "ART", l1, l2, li = "01", d = "31/02/2026";
  // The text has the form of a date but names a day that February lacks, and the service raises an
  // error instead of leaving the rows alone.
  EXPECT_THROW(AggDateListini(a, l1, l2, li, d), vb::Errore);
}

TEST_F(Servizi, ASinglePriceRowIsOpenEnded) {
  Listino("2026-04-01", "2026-05-01");
  // The date passed is not the start of the row, yet the end still moves from 1 May 2026 to
  // 31/12/9999. With one row the date is not matched, unlike the case of several rows above, where
  // 15/01/2026 changed nothing.
  Agg("01/01/2020");
  EXPECT_EQ(Fine("2026-04-01"), "31/12/9999");
}

TEST_F(Servizi, ThePromotionNoticeWhenTheRowAsksForIt) {
  Sql("Insert into ArtLisPromozioni (Articolo, Listino, Livello1, Livello2, DataInizioProm, MessProm, Descrizione) "
      "Values ('A', '01', '~ç~', '~ç~', #2026-12-01#, 's', 'Natale')");
  Sql("Insert into ArtLisPromozioni (Articolo, Listino, Livello1, Livello2, DataInizioProm, MessProm, Descrizione) "
      "Values ('B', '01', '~ç~', '~ç~', #2026-12-01#, 'N', 'Silenziosa')");
  dati::GestRecordset rs;
  // The order by article puts A, whose flag is a small "s", before B, whose flag is "N". Both rows
  // are offered in turn, so a single message at the end shows that the first spoke and the second
  // kept quiet.
  std::string k = rs.ApriRecordset(*db_, conn_, "", "Select * from ArtLisPromozioni Order By Articolo");
  VerifMsgProm(rs, k);
  rs.ProssimoRec(k);
  VerifMsgProm(rs, k);
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0], "Articolo con prezzo in promozione: \r\nNatale");
}

TEST_F(Servizi, DdtPrefixesAreWholeItemsOfTheList) {
  // Without separators the list is read letter by letter: B is found in "ABC", but "AB" is not,
  // though the list contains that text. Case and outer blanks do not count, and the caller's text
  // comes back trimmed.
  Param("Fat.ElePrefDdt", "ABC");
  std::string p = "b";
  EXPECT_TRUE(VerifPrefDdt(p, 0));
  p = " B ";
  EXPECT_TRUE(VerifPrefDdt(p, 0));
  EXPECT_EQ(p, "B");
  p = "AB";
  EXPECT_FALSE(VerifPrefDdt(p, -1));
  p = "";
  EXPECT_FALSE(VerifPrefDdt(p, 0));
  // A blank prefix passes with -1, while the empty one above is refused with 0. The second
  // argument has no such effect on a prefix that is filled in but not listed: "Z" is refused with
  // -1 too.
  p = "  ";
  EXPECT_TRUE(VerifPrefDdt(p, -1));
  p = "Z";
  EXPECT_FALSE(VerifPrefDdt(p, -1));
  // A list written with separators: the separator is no prefix.
  Param("Fat.ElePrefDdt", "A,B;C");
  for (const char* si : {"a", "B", "c"}) {
    p = si;
    EXPECT_TRUE(VerifPrefDdt(p, 0)) << si;
  }
  for (const char* no : {",", ";"}) {
    p = no;
    EXPECT_FALSE(VerifPrefDdt(p, 0)) << no;
  }
  EXPECT_EQ(LeggiPrefDdt(), "A,B;C");
}

TEST_F(Servizi, KeysSchemaChecksAndScratchRows) {
  EXPECT_EQ(ChiaveCdcComp("01", "2024").ToString(), "C01D2024");
  // Empty parts leave just the two fixed letters; the key is still built.
  EXPECT_EQ(ChiaveCdcComp("", "").ToString(), "CD");
  EXPECT_TRUE(EsisteTabella("DdtTest"));
  EXPECT_TRUE(EsisteTabella("ddttest", conn_));
  EXPECT_FALSE(EsisteTabella("Inesistente"));
  EXPECT_TRUE(EsisteCampo("DdtTest", "NumRif"));
  EXPECT_FALSE(EsisteCampo("DdtTest", "Inventato"));
  EXPECT_FALSE(EsisteCampo("Inesistente", "NumRif"));
  // A connection key that nobody opened counts as "no such table" and raises no error.
  EXPECT_FALSE(EsisteTabella("DdtTest", "connessione-sconosciuta"));

  Sql("Insert into AppoggioTemp (Utente, IdProgramma, IdCampo) Values ('mario', 'DDT', '1')");
  Sql("Insert into AppoggioTemp (Utente, IdProgramma, IdCampo) Values ('mario', 'DDT', '2')");
  Sql("Insert into AppoggioTemp (Utente, IdProgramma, IdCampo) Values ('mario', 'FAT', '1')");
  Sql("Insert into AppoggioTemp (Utente, IdProgramma, IdCampo) Values ('anna', 'DDT', '1')");
  // The result is 0 on success and 1 on failure. Both the user and the program must match, so of
  // the four rows the two of mario under DDT go, and mario's FAT row and anna's DDT row stay.
  EXPECT_EQ(SvuotaAppoggioTemp("mario", "DDT").ToInt(), 0);
  EXPECT_EQ(Conta("Select Count(*) As N from AppoggioTemp"), 2);
  EXPECT_EQ(ui::Screen().MousePointer, 0);
  Sql("Drop Table AppoggioTemp");
  // The catalogue is read again after the drop, so the next call meets a schema without the table.
  // That call reports the error to the user and returns 1 instead of throwing.
  db_->Motore(conn_).LeggiCatalogo();
  EXPECT_EQ(SvuotaAppoggioTemp("mario", "DDT").ToInt(), 1);
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0].rfind("Errore(", 0), 0u) << messaggi_[0];
}

TEST(CercaCampoPrecTest, ThePreviousFieldByTabOrder) {
  Campi f;
  f.C("txt", 10).SetTabIndex(3);
  f.C("txt", 20).SetTabIndex(7);
  f.C("txt", 30).SetTabIndex(5);
  f.C("txt", 40).SetTabIndex(1);
  const std::vector<int16_t> indici{10, 20, 30};
  // The answer is a position in the list passed, not a control index. Below 6 stand the tab orders
  // 3 (index 10) and 5 (index 30); the nearest is 5, at position 2.
  EXPECT_EQ(CercaCampoPrec(6, f, indici).ToInt(), 2);
  // With -1 there is no upper limit, so the highest tab order wins: 7, at position 1.
  EXPECT_EQ(CercaCampoPrec(-1, f, indici).ToInt(), 1);
  EXPECT_EQ(CercaCampoPrec(3, f, indici).ToInt(), 0);  // none below: 0
  // Here 0 is a real position: index 10, with tab order 3, comes first in the list. A caller
  // cannot tell it from the 0 that means no field was found.
  EXPECT_EQ(CercaCampoPrec(8, f, {10, 40}).ToInt(), 0);
  EXPECT_EQ(CercaCampoPrec(2, f, {10, 40}).ToInt(), 1);
}

TEST_F(Servizi, TheLinkedInvoiceOpensInTheFormItsKindNames) {
  std::vector<std::string> passi;
  // The three hooks stand in for the menu: the user's name, the taking of a value and the launch
  // of a program. They write into a local list, so they must not be called once this test has
  // returned.
  servizi::ImpostaLatoMenu({[] { return std::string("mario"); },
                            [&](const std::string& n, int t, bool, const vb::Variant& v) {
                              passi.push_back("valore " + n + "=" + v.ToString() + " " + std::to_string(t));
                            },
                            [&](const std::string& s, const std::string& m) {
                              // The keys are read from the globals at the moment of the launch,
                              // which proves that they were set before it.
                              passi.push_back("lancia " + s + "/" + m + " " + G().gsLanciaKeyPrim + " " +
                                              G().gsLanciaKeySec);
                            }});
  struct Caso {
    int numero;
    const char* accomp;  // nullptr: Null
    const char* sec;
  };
  // The kind is compared without regard to case: D opens "Dett" and S opens "Acc". Another letter,
  // an empty text and Null fall back to "Dir".
  const Caso casi[] = {{1, "d", "Dett"}, {2, "s", "Acc"}, {3, "X", "Dir"}, {4, "", "Dir"}, {5, nullptr, "Dir"}};
  for (const auto& c : casi) {
    Sql("Insert into FatTest (Anno, NumRif, FattAccomp) Values (2026, " + std::to_string(c.numero) + ", " +
        (c.accomp ? "'" + std::string(c.accomp) + "'" : std::string("Null")) + ")");
  }
  for (const auto& c : casi) {
    passi.clear();
    int16_t anno = 2026;
    int32_t numero = c.numero;
    ApriFatturaCollegata(anno, numero);
    // The order matters: the menu must hold the year and the number before the program that reads
    // them is launched.
    ASSERT_EQ(passi.size(), 3u);
    EXPECT_EQ(passi[0], "valore FatAnno=2026 12");
    EXPECT_EQ(passi[1], "valore FatNumRif=" + std::to_string(c.numero) + " 12");
    EXPECT_EQ(passi[2], std::string("lancia Tutti/ Fatture ") + c.sec);
  }
  // No such invoice: nothing launched, the keys as they were.
  G().gsLanciaKeyPrim = "prima";
  G().gsLanciaKeySec = "seconda";
  // The marker texts set in both keys show that a missing invoice leaves them unwritten, instead
  // of rewriting them with equal values.
  passi.clear();
  int16_t anno = 2025;
  int32_t numero = 1;
  ApriFatturaCollegata(anno, numero);
  EXPECT_TRUE(passi.empty());
  EXPECT_EQ(G().gsLanciaKeyPrim, "prima");
  EXPECT_EQ(G().gsLanciaKeySec, "seconda");
}

// A menu that cannot take the invoice's key, or cannot start the invoicing
// program: the user is told which invoice did not open and why, once; the
// program is not started on no invoice.
TEST_F(Servizi, ALinkedInvoiceThatCannotBeOpenedIsTold) {
  Sql("Insert into FatTest (Anno, NumRif, FattAccomp) Values (2026, 1, 'D')");
  bool lanciato = false;
  servizi::ImpostaLatoMenu({[] { return std::string("mario"); },
                            [](const std::string&, int, bool, const vb::Variant&) {
                              vb::Solleva(5, "il menu non risponde");
                            },
                            [&](const std::string&, const std::string&) { lanciato = true; }});
  G().gsLanciaKeySec = "prima";
  int16_t anno = 2026;
  int32_t numero = 1;
  messaggi_.clear();
  ApriFatturaCollegata(anno, numero);
  EXPECT_FALSE(lanciato);
  // The secondary key is still the marker, so it is not written until the menu has taken the
  // values.
  EXPECT_EQ(G().gsLanciaKeySec, "prima");
  ASSERT_EQ(messaggi_.size(), 1u);
  // A reverse search limited to position 0 can match only at the start, so this checks the opening
  // words; the cause follows further on.
  EXPECT_EQ(messaggi_[0].rfind("Impossibile aprire la fattura 1/2026: il menu non ha ricevuto i suoi riferimenti", 0),
            0u)
      << messaggi_[0];
  EXPECT_NE(messaggi_[0].find("il menu non risponde"), std::string::npos) << messaggi_[0];

  // The values taken, the launch refused.
  servizi::ImpostaLatoMenu({[] { return std::string("mario"); }, [](const std::string&, int, bool, const vb::Variant&) {},
                            [](const std::string&, const std::string&) { vb::Solleva(5, "programma non trovato"); }});
  messaggi_.clear();
  ApriFatturaCollegata(anno, numero);
  // This time the values were accepted, so the key is already set when the launch fails, and it
  // stays set.
  EXPECT_EQ(G().gsLanciaKeySec, "Dett");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0].rfind("Impossibile aprire la fattura 1/2026: il programma delle fatture non è stato avviato", 0),
            0u)
      << messaggi_[0];
  EXPECT_NE(messaggi_[0].find("programma non trovato"), std::string::npos) << messaggi_[0];
}

TEST_F(Servizi, TheFiscalYearOfAPrintDate) {
  struct Caso {
    const char* data;
    int16_t codice;
    int16_t anno;
  };
  auto prova = [&](const char* inizio, const char* fine, int anno, std::initializer_list<Caso> casi) {
    Param("Mag.AnnoCorr", std::to_string(anno));
    Param("Mag.DataInizio", inizio);
    Param("Mag.DataFine", fine);
    for (const auto& c : casi) {
      // Both outputs start from markers, so the checks can tell a value that was written from one
      // left alone.
      int16_t a = -1;
      std::string msg = "prima";
      EXPECT_EQ(CalcAnnoEsercizio(*vb::Date::Parse(c.data), a, msg), c.codice) << c.data;
      EXPECT_EQ(a, c.anno) << c.data;
      std::string atteso = "prima";
      if (c.codice == 4) atteso = "La data di stampa è precedente all' esercizio";
      if (c.codice == 5) atteso = "La data di stampa è successiva all' esercizio";
      // The message is cleared only for a date inside the current year. A date in the year before
      // or after also gives code 0, but leaves the caller's text as it was.
      if (c.codice == 0 && c.anno == anno) atteso = "";
      EXPECT_EQ(msg, atteso) << c.data;
    }
  };
  // One year on either side of the current one is accepted. With 2024 current, the range runs from
  // 01/01/2023 to 31/12/2025; the day before gives code 4, the day after gives 5, and both set the
  // year to 0.
  prova("01/01/2024", "31/12/2024", 2024,
        {{"31/12/2024", 0, 2024}, {"01/01/2024", 0, 2024}, {"01/01/2023", 0, 2023}, {"31/12/2022", 4, 0},
         {"31/12/2025", 0, 2025}, {"01/01/2026", 5, 0}});
  // A year that does not follow the calendar.
  prova("01/07/2024", "30/06/2025", 2024,
        {{"15/03/2025", 0, 2024}, {"01/07/2023", 0, 2023}, {"30/06/2023", 4, 0}, {"30/06/2026", 0, 2025},
         {"01/07/2026", 5, 0}});
  // Settings missing: the conversion fails.
  param_.clear();
  int16_t a = 9;
  std::string msg;
  EXPECT_EQ(CalcAnnoEsercizio(*vb::Date::Parse("01/01/2024"), a, msg), 3);
  EXPECT_EQ(a, 0);
}

TEST_F(Servizi, TheBatchAndLotMustHaveBeenLoaded) {
  // NEU differs from CAR by its letter alone and RES by its sign alone. P5 passes without a
  // question and P4 does not, so it is the sign that counts here.
  Sql("Insert into MagCausali (MagCausale, CarScar, Segno) Values ('CAR', 'C', '+')");
  Sql("Insert into MagCausali (MagCausale, CarScar, Segno) Values ('NEU', 'N', '+')");
  Sql("Insert into MagCausali (MagCausale, CarScar, Segno) Values ('RES', 'C', '-')");
  // Writes a movement header with one line. The batch goes into DescPers1 and the lot into
  // DescPers3, the fields the check has to search.
  auto movimento = [&](int anno, int num, const std::string& causale, const std::string& art,
                       const std::string& partita, const std::string& lotto) {
    Sql("Insert into MovMagTes (Anno, NumReg, MagCausale) Values (" + std::to_string(anno) + ", " +
        std::to_string(num) + ", '" + causale + "')");
    Sql("Insert into MovMagDett (Anno, NumReg, RigReg, RigLiv, Articolo, DescPers1, DescPers3) Values (" +
        std::to_string(anno) + ", " + std::to_string(num) + ", 1, 1, '" + art + "', '" + partita + "', '" + lotto +
        "')");
  };
  movimento(2026, 1, "CAR", "OLIO", "P1", "L1");
  movimento(2025, 2, "CAR", "OLIO", "P2", "L2");
  movimento(2026, 3, "CAR", "ALTRO", "P3", "L3");
  movimento(2026, 4, "RES", "OLIO", "P4", "L4");
  movimento(2026, 5, "NEU", "OLIO", "P5", "L5");
  auto verifica = [&](const std::string& partita, const std::string& lotto) {
    int16_t anno = 2026;
    std::string art = "OLIO", p = partita, l = lotto;
    return mainDdt::VerifCaricoPartita(anno, art, p, l).ToBool();
  };
  EXPECT_TRUE(verifica("P1", "L1"));
  EXPECT_TRUE(verifica("P5", "L5"));
  EXPECT_TRUE(messaggi_.empty());
  // Not loaded (other year, other article, a causal that unloads): asked.
  risposte_ = {1, 2, 2};
  EXPECT_TRUE(verifica("P2", "L2"));
  EXPECT_FALSE(verifica("P3", "L3"));
  EXPECT_FALSE(verifica("P4", "L4"));
  ASSERT_EQ(messaggi_.size(), 3u);
  EXPECT_EQ(messaggi_[0], "Manca caricamento per partita 'P2' e lotto 'L2'\r\nConfermi i dati inseriti");
}

// Only "&No" drops the batch and lot typed. A timer or a menu command runs
// the check while the message window waits for another answer: the window
// answers 0 without asking, and the line keeps its data; so does a window
// closed without a button.
TEST_F(Servizi, OnlyNoDropsTheBatchAndLot) {
  struct Caso {
    int risposta;
    bool tenuta;
  } casi[] = {{1, true}, {2, false}, {frmMsgCom::kNessunaRisposta, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.risposta);
    messaggi_.clear();
    risposte_ = {c.risposta};
    int16_t anno = 2026;
    std::string art = "OLIO", p = "P9", l = "L9";
    EXPECT_EQ(mainDdt::VerifCaricoPartita(anno, art, p, l).ToBool(), c.tenuta);
    EXPECT_EQ(messaggi_.size(), 1u);
  }
}

TEST_F(Servizi, AMessageWindowAlreadyOpenKeepsTheBatchAndLot) {
  bool risultato = false;
  // Answers the outer question by running the check from inside it, as a timer would. The test on
  // the count limits this to the first message: a window opened by the check would be recorded as
  // a second one and would not start the check again.
  backend_.rispondi = [&](const std::string& testo, int& risposta) {
    messaggi_.push_back(testo);
    if (messaggi_.size() == 1) {
      int16_t anno = 2026;
      std::string art = "OLIO", p = "P9", l = "L9";
      risultato = mainDdt::VerifCaricoPartita(anno, art, p, l).ToBool();
    }
    // This is the answer to the outer question. It is the "No" that would drop the batch if the
    // check took it as its own.
    risposta = 2;
  };
  frmMsgCom::msgCom("Un'altra domanda", "&Sì", "&No");
  EXPECT_TRUE(risultato);
  // Nothing was asked: the window was busy with the other question.
  EXPECT_EQ(messaggi_.size(), 1u);
}

TEST_F(Servizi, AFailingCheckNeverBlocksTheLine) {
  Sql("Drop Table MovMagDett");
  db_->Motore(conn_).LeggiCatalogo();
  int16_t anno = 2026;
  std::string art = "OLIO", p = "P", l = "L";
  // The query fails on the missing table, the user is told, and the result is still true, so the
  // data typed is kept.
  EXPECT_TRUE(mainDdt::VerifCaricoPartita(anno, art, p, l).ToBool());
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0].rfind("Errore(", 0), 0u) << messaggi_[0];
}
