// The record-navigation bar on its test form: each command's hooks, in
// order, against the table of what the window relies on; refusals of what
// does not read; two users on one record; a process killed mid-save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <deque>

#include "platform/barre/BarraFormProva.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Transazioni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Headless.h"
#include "support/DittaSuMotore.h"
#include "support/Processi.h"
#include "support/SenzaScrittura.h"

using prova::FormRecordProva;
using Log = std::vector<std::string>;

namespace {

using prova::Motore;

class BarraProva : public prova::DittaSuMotore {
 protected:
  BarraProva() : DittaSuMotore("barra", false, prova::kSenzaTabelle) {}

  void SetUp() override {
    ui::HeadlessAttivo();
    prima_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int pulsanti, const std::string&) {
      messaggi.push_back(t);
      if (!risposte.empty()) {
        int r = risposte.front();
        risposte.pop_front();
        return r;
      }
      return (pulsanti & 7) == vb::vbOKOnly ? static_cast<int>(vb::vbOK) : static_cast<int>(vb::vbYes);
    });
    DittaSuMotore::SetUp();
    if (IsSkipped()) return;
    conn = Apri(db);
    db.EseguiSql(conn, GetParam() == Motore::Server ? prova::kDdlServer : prova::kDdlSQLite, 64);
    db.EseguiSql(conn, "CREATE TABLE Movimenti (Anno SMALLINT NOT NULL, Numero INTEGER NOT NULL, PRIMARY KEY (Anno, Numero))", 64);
    db.Motore(conn).AzzeraCatalogo();
    Inserisci(2025, 1, "Prima");
    Inserisci(2025, 2, "Seconda");
    Inserisci(2026, 1, "Terza");
    Inserisci(2026, 2, "Quarta");
    Inserisci(2026, 3, "Quinta");
    f = std::make_unique<FormRecordProva>();
    f->Load();
    f->Show();
    f->Prepara(db, conn);
  }
  void TearDown() override {
    if (f) {
      f->ogComPag.reset();
      f->Unload();
    }
    f.reset();
    while (dati::LivelloTransWorkspace() > 0) dati::AnnullaTransWorkspace();
    vb::ImpostaGestoreMsgBox(prima_);
  }

  void Inserisci(int anno, int numero, const std::string& nota) {
    db.EseguiSql(conn, "Insert into Registrazioni (Anno, Numero, Data, Importo, Nota, Gruppo, Mastro, Conto) Values (" +
                           std::to_string(anno) + ", " + std::to_string(numero) + ", #2026-01-15#, 12.5, '" + nota +
                           "', 1, 2, 300)");
  }
  vb::Variant Leggi(int anno, int numero, const std::string& col) {
    dati::GestDatabase d;
    std::string k = Apri(d);
    dati::GestRecordset rs;
    std::string r = rs.ApriRecordset(d, k, "", "Select * from Registrazioni Where Anno = " + std::to_string(anno) +
                                                   " And Numero = " + std::to_string(numero));
    if (rs.NessunRecord(r)) return vb::Variant("<assente>");
    return rs.LeggiCampoNull(r, col);
  }
  long Conta(const std::string& tab = "Registrazioni") {
    dati::GestDatabase d;
    std::string k = Apri(d);
    dati::GestRecordset rs;
    std::string r = rs.ApriRecordset(d, k, "", "Select Count(*) as N from " + tab);
    return rs.LeggiCampo(r, "N").ToLong();
  }
  ui::Controllo& Txt(int n) { return f->C("txt", n); }
  barre::BarraRecord& Barra() { return *f->ogComPag; }
  void Mostra(int anno, int numero) {
    Txt(1).SetText(std::to_string(anno));
    Txt(2).SetText(std::to_string(numero));
    ASSERT_EQ(f->ButtonComando("Ricerca").ToString(), "");
    ASSERT_EQ(Barra().oiFlagOpe(), 1);
    f->log.clear();
    messaggi.clear();
  }
  // Back to the key, dropping what is pending.
  void TornaAllaChiave() {
    if (Barra().oiFlagOpe() == 0) return;
    Barra().ScriviVarBarra("MsgAnn", 12, vb::Variant("N"));
    risposte = {vb::vbNo};
    f->ButtonComando("VarKey");
    risposte.clear();
    messaggi.clear();
    Barra().ScriviVarBarra("MsgAnn", 12, vb::Variant(""));
  }
  void NuovoRecord(const std::string& numero) {
    Txt(1).SetText("2026");
    Txt(2).SetText("0");
    ASSERT_EQ(f->ButtonComando("Ricerca").ToString(), "");
    ASSERT_EQ(Barra().oiFlagOpe(), 2);
    Txt(2).SetText(numero);
    f->log.clear();
  }

  dati::GestDatabase db;
  std::string conn;
  std::unique_ptr<FormRecordProva> f;
  std::vector<std::string> messaggi;
  std::deque<int> risposte;
  vb::GestoreMsgBox prima_;
};

// ---------------------------------------------------------------- hook logs

TEST_P(BarraProva, NewRecordClearsWithDefaultsAndKeepsTheKey) {
  // The bar bound at load ran its after-hook 1 (mode 0) already.
  EXPECT_EQ(f->log, (Log{"D1:0"}));
  f->log.clear();
  Txt(1).SetText("2026");
  Txt(2).SetText("0");
  EXPECT_EQ(f->ButtonComando("Ricerca").ToString(), "");
  EXPECT_EQ(f->log, (Log{"P3", "D8:True", "D5", "D1:2"}));
  EXPECT_EQ(Barra().oiFlagOpe(), 2);
  EXPECT_EQ(Txt(1).Text(), "2026");
  EXPECT_EQ(Txt(2).Text(), "0");
  EXPECT_EQ(Txt(3).Text(), "10/12/2026");
  EXPECT_EQ(Txt(5).Text(), "");
  EXPECT_FALSE(f->C("picTest").Enabled());
  EXPECT_TRUE(f->C("PicDett").Enabled());
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "");
  EXPECT_EQ(Barra().LeggiVarBarra("InMuovi").ToString(), "S");
  EXPECT_FALSE(f->C("tolComPag").Elem("Cancella").Enabled);
  EXPECT_TRUE(f->C("tolComPag").Elem("Salva").Enabled);
  // The current record of a new one reads empty.
  EXPECT_EQ(Barra().OggDati().LeggiCampo(Barra().ChiaveDati(), "Nota").ToString(), "");
}

TEST_P(BarraProva, KeyModeShowsTheHintAndSearchReadsTheTypedKey) {
  EXPECT_EQ(Barra().oiFlagOpe(), 0);
  EXPECT_TRUE(f->C("picTest").Enabled());
  EXPECT_FALSE(f->C("PicDett").Enabled());
  EXPECT_EQ(f->C("staMessaggi").Elem("Messaggio").Caption, "\r\nImpostare a 0 il numero per inserire");
  f->log.clear();
  Txt(1).SetText("2026");
  Txt(2).SetText("2");
  EXPECT_EQ(f->ButtonComando("Ricerca").ToString(), "");
  EXPECT_EQ(f->log, (Log{"P3", "D5", "D1:1"}));
  EXPECT_EQ(Txt(5).Text(), "Quarta");
  EXPECT_EQ(Txt(4).Text(), "12,5");
  EXPECT_EQ(Txt(3).Text(), "15/01/2026");
  EXPECT_EQ(Txt(6).Text(), "1-2-300");
  EXPECT_EQ(Barra().OggDati().LeggiCampo(Barra().ChiaveDati(), "Nota").ToString(), "Quarta");
  EXPECT_EQ(f->C("staMessaggi").Elem("Messaggio").Caption, "");
  EXPECT_EQ(Barra().TastoPremuto('S'), "Salva");
  EXPECT_EQ(Barra().TastoPremuto('Z'), "");
}

TEST_P(BarraProva, InsertRunsItsHooksInOrderAndGoesToMode1) {
  NuovoRecord("7");
  Txt(5).SetText("Nuova");
  Txt(4).SetText("1.234,5");
  Txt(6).SetText("4-5-600");
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  EXPECT_EQ(f->log, (Log{"P4:0", "P7", "P12", "P25", "D12:True", "D1:1"}));
  EXPECT_EQ(Barra().oiFlagOpe(), 1);
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "");
  EXPECT_EQ(Leggi(2026, 7, "Nota").ToString(), "Nuova");
  EXPECT_DOUBLE_EQ(Leggi(2026, 7, "Importo").ToDouble(), 1234.5);
  EXPECT_EQ(Leggi(2026, 7, "Conto").ToLong(), 600);
  EXPECT_EQ(Txt(4).Text(), "1.234,5");
}

// The window answers code 25 as the header does: the next number while its
// counter is below 10, then "give up".
TEST_P(BarraProva, DuplicateKeyIsRetriedWithTheNextNumbersThenGivenUp) {
  struct Caso {
    int occupatiFinoA;  // rows 2026/10 .. this one exist
    int tentativi;
    bool salvato;
    int numeroFinale;
  };
  for (const Caso& c : {Caso{10, 1, true, 11}, Caso{13, 4, true, 14}, Caso{18, 9, true, 19}, Caso{19, 10, false, 19},
                        Caso{25, 10, false, 19}}) {
    SCOPED_TRACE(c.occupatiFinoA);
    db.EseguiSql(conn, "Delete from Registrazioni Where Numero >= 10");
    for (int n = 10; n <= c.occupatiFinoA; ++n) Inserisci(2026, n, "occupato");
    TornaAllaChiave();
    NuovoRecord("10");
    Txt(5).SetText("mia");
    f->ButtonComando("Salva");
    Log atteso{"P4:0", "P7", "P12", "P25"};
    for (int i = 0; i < c.tentativi; ++i) atteso.push_back("D25:3022");
    if (c.salvato) {
      atteso.insert(atteso.end(), {"D12:True", "D1:1"});
    } else {
      atteso.push_back("D12:False rit=3022");
    }
    EXPECT_EQ(f->log, atteso);
    EXPECT_EQ(Txt(2).Text(), std::to_string(c.numeroFinale));
    EXPECT_EQ(Barra().oiFlagOpe(), c.salvato ? 1 : 2);
    EXPECT_EQ(Leggi(2026, c.numeroFinale, "Nota").ToString(), c.salvato ? "mia" : "occupato");
  }
}

TEST_P(BarraProva, HookAnsweringRetryForEverStopsAtTheBound) {
  NuovoRecord("1");
  f->sempreRiprova = true;
  EXPECT_EQ(f->ButtonComando("Salva").ToLong(), dati::ErrChiaveDuplicata);
  EXPECT_EQ(Barra().oiFlagOpe(), 2);
  const long d25 = std::count(f->log.begin(), f->log.end(), std::string("D25:3022"));
  EXPECT_EQ(d25, barre::BarraRecord::kMaxTentativi - 1);
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_NE(messaggi[0].find("Impossibile inserire i dati"), std::string::npos);
  EXPECT_EQ(Leggi(2026, 1, "Nota").ToString(), "Terza");
}

TEST_P(BarraProva, UpdateCommittedInsideTheWindowsTransaction) {
  Mostra(2026, 2);
  f->transazioneFinestra = true;
  Txt(5).SetText("Cambiata");
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "Nota");
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  EXPECT_EQ(f->log, (Log{"P4:0", "P7", "P12", "P27", "D12:True"}));
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "Cambiata");
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "");
  EXPECT_EQ(Barra().TransPropria(), -1);
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
}

// The save's hooks by name, in the order the bar runs them: the checks
// first, then the hook that opens a window's transaction (Aggiornamento for
// a stored record) or the insert (Scrittura), the write, and Salva after.
// The header window relies on this order: its update transaction begins
// only once every check let the save go.
TEST_P(BarraProva, SaveRunsItsNamedHooksInTheBarsOrder) {
  using Op = barre::OperazioneBarra;
  auto prima = [](Op op) { return "P" + std::to_string(static_cast<int>(op)); };
  auto dopo = [](Op op) { return "D" + std::to_string(static_cast<int>(op)); };
  // The log without what the test form adds after the code.
  auto codici = [&] {
    Log v;
    for (const std::string& e : f->log) v.push_back(e.substr(0, e.find(':')));
    return v;
  };
  Log controlli;
  for (Op op : barre::kPrimaDelSalva) controlli.push_back(prima(op));
  ASSERT_EQ(controlli, (Log{prima(Op::VerificaRecord), prima(Op::VerificaScrittura), prima(Op::Salva)}));

  Mostra(2026, 2);
  Txt(5).SetText("Cambiata");
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  Log atteso = controlli;
  atteso.insert(atteso.end(), {prima(Op::Aggiornamento), dopo(Op::Salva)});
  EXPECT_EQ(codici(), atteso);

  TornaAllaChiave();
  NuovoRecord("7");
  Txt(5).SetText("Nuova");
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  atteso = controlli;
  atteso.insert(atteso.end(), {prima(Op::Scrittura), dopo(Op::Salva), dopo(Op::ModoCambiato)});
  EXPECT_EQ(codici(), atteso);
}

// A new record whose insert the window's transaction did not keep (rolled
// back, its commit lost) was never stored: the user reads that it is not
// saved, never that someone deleted it. It stays new, and is stored at the
// next try.
TEST_P(BarraProva, NewRecordRolledBackByTheWindowIsToldNotSavedAndStaysNew) {
  f->transazioneNuovo = true;
  f->confermaFinestra = false;
  NuovoRecord("7");
  Txt(5).SetText("Mai scritta");
  EXPECT_NE(f->ButtonComando("Salva").ToString(), "");
  EXPECT_EQ(Leggi(2026, 7, "Nota").ToString(), "<assente>");
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].find("non esiste più"), std::string::npos) << messaggi[0];
  EXPECT_EQ(messaggi[0], "I dati non sono stati salvati: le modifiche restano da salvare.");
  EXPECT_EQ(Barra().oiFlagOpe(), 2);
  EXPECT_EQ(Txt(2).Text(), "7");
  EXPECT_EQ(Txt(5).Text(), "Mai scritta");
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  f->confermaFinestra = true;
  messaggi.clear();
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  EXPECT_TRUE(messaggi.empty()) << messaggi.front();
  EXPECT_EQ(Leggi(2026, 7, "Nota").ToString(), "Mai scritta");
  EXPECT_EQ(Barra().oiFlagOpe(), 1);
}

TEST_P(BarraProva, UpdateRolledBackByTheWindowStaysPending) {
  Mostra(2026, 2);
  f->transazioneFinestra = true;
  f->confermaFinestra = false;
  Txt(5).SetText("Persa");
  vb::Variant r = f->ButtonComando("Salva");
  EXPECT_NE(r.ToString(), "");
  ASSERT_EQ(f->log.size(), 5u);
  EXPECT_EQ(f->log[4], "D12:True");
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "Quarta");
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "Nota");
  EXPECT_EQ(Txt(5).Text(), "Persa");
  ASSERT_FALSE(messaggi.empty());
  EXPECT_NE(messaggi.back().find("non sono stati salvati"), std::string::npos);
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  // Committed at the next try.
  f->confermaFinestra = true;
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "Persa");
}

TEST_P(BarraProva, RefusedBeforeHookStopsTheSaveAndAfter12HearsIt) {
  Mostra(2026, 2);
  f->rispostaPri[barre::OperazioneBarra::VerificaScrittura] = vb::Variant(static_cast<int16_t>(1));
  Txt(5).SetText("No");
  EXPECT_EQ(f->ButtonComando("Salva").ToDouble(), 1);
  EXPECT_EQ(f->log, (Log{"P4:0", "P7", "D12:False rit=1"}));
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "Quarta");
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "Nota");
}

TEST_P(BarraProva, DeleteRunsItsHooksAndGoesBackToTheKey) {
  Mostra(2026, 2);
  EXPECT_EQ(f->ButtonComando("Cancella").ToString(), "");
  EXPECT_EQ(f->log, (Log{"P16", "D16", "D8:False", "D1:0"}));
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "<assente>");
  EXPECT_EQ(Barra().oiFlagOpe(), 0);
  EXPECT_TRUE(messaggi.empty()) << messaggi.front();
}

TEST_P(BarraProva, DuplicateInTwoSteps) {
  Mostra(2026, 2);
  EXPECT_EQ(f->ButtonComando("Duplica").ToString(), "");
  EXPECT_EQ(f->log, (Log{"D8:False", "D1:3", "D17:1"}));
  EXPECT_EQ(Barra().oiFlagOpe(), 3);
  EXPECT_NE(Barra().VarDati(-1).ToString(), "");
  Txt(2).SetText("50");
  f->log.clear();
  EXPECT_EQ(f->ButtonComando("Duplica").ToString(), "");
  EXPECT_EQ(f->log, (Log{"P25", "D1:1", "D17:2"}));
  EXPECT_EQ(Barra().oiFlagOpe(), 1);
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "");
  EXPECT_EQ(Leggi(2026, 50, "Nota").ToString(), "Quarta");
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "Quarta");
}

TEST_P(BarraProva, DuplicateWhoseCopyCannotBeWrittenGoesToMode2) {
  Mostra(2026, 2);
  f->ButtonComando("Duplica");
  Txt(3).SetText("31/02/2024");
  f->log.clear();
  vb::Variant r = f->ButtonComando("Duplica");
  EXPECT_EQ(r.ToString(), "Data");
  EXPECT_EQ(f->log, (Log{"P25", "D1:2", "D17:2"}));
  EXPECT_EQ(Barra().oiFlagOpe(), 2);
}

TEST_P(BarraProva, MovesInKeyOrderKeepingAFixedPart) {
  struct Caso {
    int fisso;
    int anno, numero;
    const char* verso;
    int annoAtteso, numeroAtteso;  // 0: no move
  };
  const Caso casi[] = {
      {0, 2026, 1, "Successivo", 2026, 2}, {0, 2025, 2, "Successivo", 2026, 1}, {2, 2025, 2, "Successivo", 0, 0},
      {0, 2026, 1, "Precedente", 2025, 2}, {2, 2026, 1, "Precedente", 0, 0},    {0, 2026, 3, "Successivo", 0, 0},
      {2, 2026, 2, "Inizio", 2026, 1},     {0, 2026, 2, "Inizio", 2025, 1},     {2, 2025, 1, "Fine", 2025, 2},
      {0, 2025, 1, "Fine", 2026, 3},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.verso) + " da " + std::to_string(c.anno) + "/" + std::to_string(c.numero));
    TornaAllaChiave();
    Mostra(c.anno, c.numero);
    Barra().Campi("Anno").oiKeyFisso = c.fisso;
    f->ButtonComando(c.verso);
    if (c.annoAtteso) {
      EXPECT_EQ(f->log, (Log{"D5", "D1:1"}));
      EXPECT_EQ(Txt(1).Text(), std::to_string(c.annoAtteso));
      EXPECT_EQ(Txt(2).Text(), std::to_string(c.numeroAtteso));
    } else {
      EXPECT_EQ(f->log, Log{});
      EXPECT_EQ(Txt(2).Text(), std::to_string(c.numero));
      EXPECT_EQ(messaggi.size(), 1u);
    }
    Barra().Campi("Anno").oiKeyFisso = 0;
  }
}

TEST_P(BarraProva, MoveWithPendingChangesAsksFirst) {
  Mostra(2026, 1);
  Txt(5).SetText("x");
  risposte = {vb::vbCancel};
  f->ButtonComando("Successivo");
  EXPECT_EQ(Txt(2).Text(), "1");
  EXPECT_EQ(Txt(5).Text(), "x");
  risposte = {vb::vbNo};
  f->ButtonComando("Successivo");
  EXPECT_EQ(Txt(2).Text(), "2");
  EXPECT_EQ(Leggi(2026, 1, "Nota").ToString(), "Terza");
}

TEST_P(BarraProva, CancelAsksUnlessMsgAnnIsN) {
  struct Caso {
    const char* msgAnn;
    int domande;
  };
  for (const Caso& c : {Caso{"", 1}, Caso{"N", 0}, Caso{"n", 0}}) {
    SCOPED_TRACE(c.msgAnn);
    TornaAllaChiave();
    Mostra(2026, 3);
    Barra().ScriviVarBarra("MsgAnn", 12, vb::Variant(c.msgAnn));
    Txt(5).SetText("cambiata");
    risposte = {vb::vbYes};
    EXPECT_EQ(f->ButtonComando("Annulla").ToString(), "");
    EXPECT_EQ(static_cast<int>(messaggi.size()), c.domande);
    EXPECT_EQ(f->log, (Log{"D5", "D1:1"}));
    EXPECT_EQ(Txt(5).Text(), "Quinta");
    EXPECT_EQ(Barra().VarDati(-1).ToString(), "");
    risposte.clear();
  }
  // A new record is dropped, back to the key.
  f->ButtonComando("VarKey");
  NuovoRecord("9");
  Txt(5).SetText("mai");
  Barra().ScriviVarBarra("MsgAnn", 12, vb::Variant("N"));
  f->ButtonComando("Annulla");
  EXPECT_EQ(f->log, (Log{"D8:False", "D1:0"}));
  EXPECT_EQ(Barra().oiFlagOpe(), 0);
  EXPECT_EQ(Leggi(2026, 9, "Nota").ToString(), "<assente>");
}

TEST_P(BarraProva, CloseWithPendingChanges) {
  Mostra(2026, 1);
  Txt(5).SetText("chiusa");
  risposte = {vb::vbCancel};
  EXPECT_FALSE(ui::utente::Chiudi(*f));
  EXPECT_TRUE(f->Caricata());
  risposte = {vb::vbYes};
  EXPECT_TRUE(Barra().PuoChiudere());
  EXPECT_EQ(Leggi(2026, 1, "Nota").ToString(), "chiusa");
  Txt(5).SetText("non salvata");
  risposte = {vb::vbNo};
  EXPECT_TRUE(Barra().PuoChiudere());
  EXPECT_EQ(Leggi(2026, 1, "Nota").ToString(), "chiusa");
  // Nothing pending: no question.
  f->ButtonComando("Annulla");
  messaggi.clear();
  EXPECT_TRUE(Barra().PuoChiudere());
  EXPECT_TRUE(messaggi.empty());
}

TEST_P(BarraProva, ValuesThatDoNotReadAreRefusedNamingTheField) {
  struct Caso {
    int campo;
    const char* testo;
    const char* nome;
  };
  for (const Caso& c : {Caso{4, "12a", "Importo"}, Caso{4, "1'0", "Importo"}, Caso{3, "31/02/2024", "Data registrazione"},
                        Caso{3, "", "Data registrazione"}, Caso{6, "1-x-3", "Conto"}, Caso{6, "12", "Conto"},
                        Caso{4, "123456789012345", "Importo"}, Caso{1, "-5", "Anno"}, Caso{1, "20x6", "Anno"}}) {
    SCOPED_TRACE(c.testo);
    TornaAllaChiave();
    Mostra(2026, 1);
    Txt(c.campo).SetText(c.testo);
    vb::Variant r = f->ButtonComando("Salva");
    EXPECT_NE(r.ToString(), "");
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_NE(messaggi[0].find(c.nome), std::string::npos) << messaggi[0];
    EXPECT_EQ(Txt(c.campo).BackColor(), 255);
    EXPECT_EQ(Leggi(2026, 1, "Nota").ToString(), "Terza");
    EXPECT_EQ(Leggi(2026, 1, "Importo").ToDouble(), 12.5);
  }
}

TEST_P(BarraProva, QuotesAndStarsAreStoredAsTyped) {
  Mostra(2026, 1);
  const std::string nota = "l'uomo \"x\" * ; -- ' Or 1=1";
  Txt(5).SetText(nota);
  Txt(3).SetText("29/02/2024");
  Txt(4).SetText("-3,75");
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  EXPECT_EQ(Leggi(2026, 1, "Nota").ToString(), nota);
  EXPECT_EQ(Leggi(2026, 1, "Data").ToDate().Day(), 29);
  EXPECT_DOUBLE_EQ(Leggi(2026, 1, "Importo").ToDouble(), -3.75);
  EXPECT_EQ(Txt(4).Text(), "-3,75");
  // A key typed with a quote is no SQL error either.
  f->ButtonComando("VarKey");
  Txt(2).SetText("1' Or '1'='1");
  messaggi.clear();
  EXPECT_NE(f->ButtonComando("Ricerca").ToString(), "");
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_NE(messaggi[0].find("Numero"), std::string::npos);
}

TEST_P(BarraProva, EmptiedBoxWritesNull) {
  Mostra(2026, 1);
  Txt(5).SetText("");
  Txt(6).SetText("");
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  EXPECT_TRUE(Leggi(2026, 1, "Nota").IsNull());
  EXPECT_TRUE(Leggi(2026, 1, "Conto").IsNull());
}

TEST_P(BarraProva, HookErrorIsShownAndStopsLikeARefusal) {
  Mostra(2026, 1);
  f->erroreIn = barre::OperazioneBarra::VerificaScrittura;
  Txt(5).SetText("z");
  EXPECT_EQ(f->ButtonComando("Salva").ToLong(), 5);
  EXPECT_EQ(f->log, (Log{"P4:0", "P7", "D12:False rit=5"}));
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_NE(messaggi[0].find("guasto nella finestra"), std::string::npos);
  EXPECT_EQ(Leggi(2026, 1, "Nota").ToString(), "Terza");
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "Nota");
}

TEST_P(BarraProva, InMuoviIsSAroundTheClearOfANewRecordThenBack) {
  Barra().ScriviVarBarra("InMuovi", 12, vb::Variant("N"));
  NuovoRecord("0");
  EXPECT_EQ(f->inMuoviSvuotato, "S");
  EXPECT_EQ(Barra().LeggiVarBarra("InMuovi", 12).ToString(), "N");
}

TEST_P(BarraProva, CommandsNestInsideAHook) {
  Mostra(2026, 3);
  f->annidaSalva = 1;
  Txt(5).SetText("due volte");
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  EXPECT_EQ(f->log, (Log{"P4:0", "P7", "P12", "P27", "D12:True", "P4:0", "P7", "P12", "P27", "D12:True"}));
  EXPECT_EQ(Leggi(2026, 3, "Nota").ToString(), "due volte");
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "");
  EXPECT_TRUE(messaggi.empty()) << messaggi.front();
}

TEST_P(BarraProva, SecondStepOfADuplicateRetriesATakenNumberAsMode2) {
  Mostra(2026, 2);
  f->ButtonComando("Duplica");
  Txt(2).SetText("3");  // taken: the copy goes to 4
  f->log.clear();
  EXPECT_EQ(f->ButtonComando("Duplica").ToString(), "");
  EXPECT_EQ(f->log, (Log{"P25", "D25:3022", "D1:1", "D17:2"}));
  EXPECT_EQ(Leggi(2026, 4, "Nota").ToString(), "Quarta");
  EXPECT_EQ(Leggi(2026, 3, "Nota").ToString(), "Quinta");
}

TEST_P(BarraProva, RetryErrorsAreComparedWhole) {
  Barra().ErroriRiprova("302,31460,");
  NuovoRecord("1");
  EXPECT_EQ(f->ButtonComando("Salva").ToLong(), dati::ErrChiaveDuplicata);
  EXPECT_EQ(f->log, (Log{"P4:0", "P7", "P12", "P25", "D12:False rit=3022"}));
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_NE(messaggi[0].find("stessa chiave"), std::string::npos);
}

// A write the database refuses is told with the error as it was met: its
// own text, not the bare number. On the server the session ends inside the
// write; the SQLite company is read by a user who may not write it, whose
// save and copy are both refused.
TEST_P(BarraProva, ARefusedWriteIsToldWithItsOwnText) {
  // The text of the error past "Errore(n): ", "" when none follows.
  auto testo = [](const std::string& m) {
    const size_t p = m.find("): ");
    return p == std::string::npos ? std::string() : vb::Trim(m.substr(p + 3));
  };
  if (GetParam() == Motore::Server) {
    db.EseguiSql(conn,
                 "CREATE FUNCTION ddt_prova_fine() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$", 64);
    db.EseguiSql(conn,
                 "CREATE TRIGGER ddt_prova_fine BEFORE UPDATE ON registrazioni FOR EACH ROW "
                 "EXECUTE FUNCTION ddt_prova_fine()", 64);
    Mostra(2026, 1);
    Txt(5).SetText("mai scritta");
    EXPECT_NE(f->ButtonComando("Salva").ToString(), "");
    ASSERT_EQ(messaggi.size(), 1u);
    // The session lost is the data layer's own account, shown whole: no
    // number before it, the engine's name not after it.
    EXPECT_TRUE(dati::DettoServerPerso(messaggi[0])) << messaggi[0];
    EXPECT_EQ(messaggi[0].find("Errore("), std::string::npos) << messaggi[0];
    EXPECT_EQ(messaggi[0].find(" - ODBC"), std::string::npos) << messaggi[0];
    EXPECT_EQ(Leggi(2026, 1, "Nota").ToString(), "Terza");
    return;
  }
  if (!prova::RaggiungibileDaAltri(connessione_)) GTEST_SKIP() << "the test folder is closed to other users";
  f->ogComPag.reset();
  f->Unload();
  f.reset();
  const std::string file = connessione_;
  const int r = prova::DaUtenteSenzaScrittura(file, [&] {
    dati::GestDatabase d;
    const std::string k = d.ApriDatabase(file);
    FormRecordProva g;
    g.Load();
    g.Show();
    g.Prepara(d, k);
    g.C("txt", 1).SetText("2026");
    g.C("txt", 2).SetText("1");
    if (g.ButtonComando("Ricerca").ToString() != "" || g.ogComPag->oiFlagOpe() != 1) return 1;
    messaggi.clear();
    g.C("txt", 5).SetText("mai scritta");
    g.ButtonComando("Salva");
    if (messaggi.size() != 1 || testo(messaggi[0]).find("sola lettura") == std::string::npos) {
      std::fprintf(stderr, "Salva: %s\n", vb::Join(messaggi, " / ").c_str());
      return 2;
    }
    // Back to the record as stored, then a copy under a new number.
    g.ogComPag->ScriviVarBarra("MsgAnn", 12, vb::Variant("N"));
    g.ButtonComando("Annulla");
    g.ButtonComando("Duplica");
    if (g.ogComPag->oiFlagOpe() != 3) return 3;
    g.C("txt", 2).SetText("60");
    messaggi.clear();
    g.ButtonComando("Duplica");
    if (messaggi.size() != 1 || testo(messaggi[0]).find("sola lettura") == std::string::npos) {
      std::fprintf(stderr, "Duplica: %s\n", vb::Join(messaggi, " / ").c_str());
      return 4;
    }
    g.ogComPag.reset();
    g.Unload();
    return 0;
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(Leggi(2026, 1, "Nota").ToString(), "Terza");
  EXPECT_EQ(Leggi(2026, 60, "Nota").ToString(), "<assente>");
}

TEST_P(BarraProva, ReadOnlyWindowNeitherSavesNorDeletes) {
  Barra().SetoiAbilRW(0);
  Mostra(2026, 1);
  EXPECT_FALSE(f->C("tolComPag").Elem("Salva").Enabled);
  EXPECT_FALSE(f->C("tolComPag").Elem("Cancella").Enabled);
  Txt(5).SetText("vietato");
  EXPECT_NE(f->ButtonComando("Salva").ToString(), "");
  EXPECT_NE(f->ButtonComando("Cancella").ToString(), "");
  EXPECT_EQ(Leggi(2026, 1, "Nota").ToString(), "Terza");
}

TEST_P(BarraProva, FieldEventsShowTheEditingFormAndTheMaskBack) {
  Mostra(2026, 1);
  Txt(4).SetText("1234,5");
  Barra().CampoLostFocus(Barra().CampoGotFocus(Txt(4)));
  EXPECT_EQ(Txt(4).Text(), "1.234,5");
  Barra().CampoGotFocusDati("Importo");
  EXPECT_EQ(Txt(4).Text(), "1234,5");
  Barra().CampoLostFocus("Importo");
  EXPECT_EQ(Txt(4).Text(), "1.234,5");
  Txt(4).SetText("12,5");
  Barra().CampoLostFocus("Importo");
  EXPECT_EQ(Txt(4).Text(), "12,5");
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "");
  Txt(4).SetText("abc");
  Barra().CampoLostFocus("Importo");
  EXPECT_EQ(Txt(4).BackColor(), 255);
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "Importo");
  EXPECT_EQ(Barra().ValoreCampo("Importo").ToString(), "abc");
  Txt(3).SetText("1/2/26");
  Barra().CampoLostFocus("Data");
  EXPECT_EQ(Txt(3).Text(), "01/02/2026");
  EXPECT_EQ(Barra().ValoreCampo("Mastro").ToLong(), 2);
  EXPECT_THROW(Barra().CampoGotFocus(f->C("label1", 4)), vb::Errore);
}

// A list window bound to the bar: "Lista" shows it after code 9, and a row
// chosen there becomes the bar's record.
class ListaProva : public ui::Form, public barre::ListaCollegata {
 public:
  ListaProva() : ui::Form("frmListaProva") {}
  void impOggBase(barre::BarraNavigazione* b) override { base = b; }
  void ListaAvanti() override { ++avanti; }
  barre::BarraNavigazione* base = nullptr;
  int avanti = 0;
};

TEST_P(BarraProva, ListShownAfterCode9AndItsChoiceBecomesTheRecord) {
  ListaProva lista;
  f->Prepara(db, conn, &lista);
  ASSERT_EQ(lista.base, f->ogComPag.get());
  f->log.clear();
  EXPECT_EQ(f->ButtonComando("Lista").ToString(), "");
  EXPECT_EQ(f->log, (Log{"P9", "D9"}));
  EXPECT_TRUE(lista.Visible());
  f->log.clear();
  EXPECT_TRUE(lista.base->MostraDaLista({{"Anno", vb::Variant(2025)}, {"Numero", vb::Variant(2)}}));
  EXPECT_EQ(f->log, (Log{"D5", "D1:1"}));
  EXPECT_EQ(Txt(5).Text(), "Seconda");
  EXPECT_EQ(ui::Screen().ActiveForm, f.get());
  f->ButtonComando("ListaAvanti");
  EXPECT_EQ(lista.avanti, 1);
  f->ogComPag.reset();
  EXPECT_EQ(lista.base, nullptr);
  lista.Unload();
}

TEST_P(BarraProva, AfterHookFailingWithItsTransactionOpenLeavesNothingWritten) {
  Mostra(2026, 2);
  f->transazioneFinestra = true;
  f->erroreDopo = barre::OperazioneBarra::Salva;
  Txt(5).SetText("a metà");
  EXPECT_EQ(f->ButtonComando("Salva").ToLong(), 5);
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  EXPECT_EQ(Barra().TransPropria(), -1);
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "Quarta");
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "Nota");
  f->erroreDopo.reset();
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "a metà");
}

TEST_P(BarraProva, SearchOfAMissingOrIncompleteKeyTellsAndStaysOnTheKey) {
  struct Caso {
    const char *anno, *numero, *messaggio;
  };
  for (const Caso& c : {Caso{"2026", "99", "Nessun record"}, Caso{"", "1", "Anno"}, Caso{"2026", "", "Numero"}}) {
    SCOPED_TRACE(std::string(c.anno) + "/" + c.numero);
    messaggi.clear();
    Txt(1).SetText(c.anno);
    Txt(2).SetText(c.numero);
    EXPECT_NE(f->ButtonComando("Ricerca").ToString(), "");
    EXPECT_EQ(Barra().oiFlagOpe(), 0);
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_NE(messaggi[0].find(c.messaggio), std::string::npos) << messaggi[0];
  }
}

// ---------------------------------------------------------------- reliability

TEST_P(BarraProva, LaterSaveOfARecordChangedByAnotherProcessIsRefused) {
  Mostra(2026, 2);
  f->transazioneFinestra = true;
  Txt(5).SetText("mia");
  pid_t p = prova::Figlio([&] {
    dati::GestDatabase d;
    std::string k = Apri(d);
    return d.EseguiSql(k, "Update Registrazioni Set Nota = 'altrui' Where Anno = 2026 And Numero = 2") == 1 ? 0 : 1;
  });
  ASSERT_EQ(prova::Attendi(p), 0);
  vb::Variant r = f->ButtonComando("Salva");
  EXPECT_EQ(r.ToLong(), dati::ErrRigaCambiata);
  ASSERT_FALSE(messaggi.empty());
  EXPECT_NE(messaggi.front().find("modificato da un altro utente"), std::string::npos);
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "altrui");
  EXPECT_EQ(Txt(5).Text(), "mia");
  EXPECT_EQ(Barra().VarDati(-1).ToString(), "Nota");
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  // "Aggiorna": the stored row is shown (the pending change dropped on "No"),
  // and a new change saves.
  risposte = {vb::vbNo};
  EXPECT_EQ(f->ButtonComando("Aggiorna").ToString(), "");
  EXPECT_EQ(Txt(5).Text(), "altrui");
  Txt(5).SetText("mia");
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "");
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "mia");
}

// The record shown deleted by another process: the next command that meets
// it tells that another user deleted it (a save in its own words: nothing
// saved), runs no before-hook on a row that is not there, stores nothing
// again, and leaves the record as a delete does (mode 0, the key kept); a
// move that finds another record goes there without a word.
TEST_P(BarraProva, ARecordDeletedByAnotherProcessIsToldAndLeftByTheNextCommand) {
  const std::string cancellato = "Il record non esiste più: è stato cancellato da un altro utente";
  const std::string nonSalvato = "Il record non esiste più: i dati non sono stati salvati.";
  struct Caso {
    const char* comando;
    int numero;          // of 2026, shown and deleted
    const char* nota;    // typed before the command; "" nothing
    int risposta;        // to "Salvare le modifiche?" or "Annullare le modifiche?"; 0 none asked
    bool salvataggio;    // told in the save's words
    int poi;             // the record shown afterwards (2026/poi); 0 none, the key asked
  };
  const Caso casi[] = {
      {"Salva", 2, "mia", 0, true, 0},          {"Cancella", 2, "", 0, false, 0},
      {"Duplica", 2, "", 0, false, 0},          {"Aggiorna", 2, "", 0, false, 0},
      {"Annulla", 2, "mia", vb::vbYes, false, 0}, {"Successivo", 3, "", 0, false, 0},
      {"Successivo", 2, "", 0, false, 3},       {"Precedente", 2, "mia", vb::vbYes, true, 1},
  };
  const char* const note[] = {"", "Terza", "Quarta", "Quinta"};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.comando) + " 2026/" + std::to_string(c.numero));
    TornaAllaChiave();
    Mostra(2026, c.numero);
    if (*c.nota) Txt(5).SetText(c.nota);
    const long prima = Conta();
    const std::string dove = " Where Anno = 2026 And Numero = " + std::to_string(c.numero);
    const pid_t p = prova::Figlio([&] {
      dati::GestDatabase d;
      std::string k = Apri(d);
      return d.EseguiSql(k, "Delete from Registrazioni" + dove) == 1 ? 0 : 1;
    });
    ASSERT_EQ(prova::Attendi(p), 0);
    if (c.risposta) risposte = {c.risposta};
    f->ButtonComando(c.comando);
    risposte.clear();
    const std::string detto = c.salvataggio ? nonSalvato : cancellato;
    int volte = 0;
    for (const std::string& m : messaggi) volte += m == detto;
    EXPECT_EQ(volte, c.poi == 0 || c.salvataggio ? 1 : 0) << vb::Join(messaggi, " / ");
    for (const std::string& l : f->log) EXPECT_NE(l[0], 'P') << l;
    EXPECT_EQ(Leggi(2026, c.numero, "Nota").ToString(), "<assente>");
    EXPECT_EQ(Conta(), prima - 1);
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    if (c.poi == 0) {
      EXPECT_EQ(Barra().oiFlagOpe(), 0);
      EXPECT_EQ(Txt(2).Text(), std::to_string(c.numero));
      EXPECT_EQ(Txt(5).Text(), "");
    } else {
      EXPECT_EQ(Barra().oiFlagOpe(), 1);
      EXPECT_EQ(Txt(2).Text(), std::to_string(c.poi));
      EXPECT_EQ(Txt(5).Text(), note[c.poi]);
    }
    Inserisci(2026, c.numero, note[c.numero]);
  }
}

// A record the window shows without its row ever read as stored (its
// commit's answer lost, NonLettoSalvato) and not found: no user deleted it.
// Each command that meets it missing tells it not stored and leaves it as
// a deleted one; once a read has found its row, a later deletion is again
// another user's.
TEST_P(BarraProva, ARecordNeverReadAsStoredFoundMissingIsNotToldDeletedByAnotherUser) {
  const std::string mai = "Il record mostrato non risulta salvato: non è stato trovato nel database.";
  const std::string maiSalvato =
      "Il record mostrato non risulta salvato: non è stato trovato nel database e le modifiche non sono state "
      "salvate.";
  struct Caso {
    const char* comando;
    const char* nota;  // typed before the command; "" nothing
    int risposta;      // to "Annullare le modifiche?"; 0 none asked
    bool salvataggio;  // told in the save's words
  };
  const Caso casi[] = {{"Aggiorna", "", 0, false}, {"Annulla", "mia", vb::vbYes, false}, {"Salva", "mia", 0, true},
                       {"Cancella", "", 0, false}, {"Duplica", "", 0, false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.comando);
    TornaAllaChiave();
    Mostra(2026, 2);
    Barra().NonLettoSalvato();
    if (*c.nota) Txt(5).SetText(c.nota);
    db.EseguiSql(conn, "Delete from Registrazioni Where Anno = 2026 And Numero = 2");
    if (c.risposta) risposte = {c.risposta};
    f->ButtonComando(c.comando);
    risposte.clear();
    const std::string detto = vb::Join(messaggi, " / ");
    EXPECT_EQ(std::count(messaggi.begin(), messaggi.end(), c.salvataggio ? maiSalvato : mai), 1) << detto;
    EXPECT_EQ(detto.find("cancellato da un altro utente"), std::string::npos) << detto;
    EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "<assente>");
    EXPECT_EQ(Barra().oiFlagOpe(), 0);
    EXPECT_EQ(Txt(2).Text(), "2");
    EXPECT_EQ(Txt(5).Text(), "");
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    Inserisci(2026, 2, "Quarta");
  }
  // Read and found: stored, and deleted afterwards by another user.
  TornaAllaChiave();
  Mostra(2026, 2);
  Barra().NonLettoSalvato();
  ASSERT_EQ(f->ButtonComando("Aggiorna").ToString(), "");
  ASSERT_EQ(Barra().oiFlagOpe(), 1);
  db.EseguiSql(conn, "Delete from Registrazioni Where Anno = 2026 And Numero = 2");
  messaggi.clear();
  f->ButtonComando("Annulla");
  EXPECT_EQ(vb::Join(messaggi, " / "), "Il record non esiste più: è stato cancellato da un altro utente");
  EXPECT_EQ(Barra().oiFlagOpe(), 0);
}

// A record never read as stored (NonLettoSalvato), then edited and saved:
// the save found its row and read it back, so it is stored, and once
// another user deletes it each command that meets it missing tells it
// deleted by another user, never "non risulta salvato".
TEST_P(BarraProva, ARecordNeverReadAsStoredThenSavedIsAnotherUsersToDelete) {
  struct Caso {
    const char* comando;
    const char* nota;  // typed before the command; "" nothing
    const char* detto;
  };
  const Caso casi[] = {{"Aggiorna", "", "Il record non esiste più: è stato cancellato da un altro utente"},
                       {"Cancella", "", "Il record non esiste più: è stato cancellato da un altro utente"},
                       {"Salva", "di nuovo", "Il record non esiste più: i dati non sono stati salvati."}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.comando);
    TornaAllaChiave();
    Mostra(2026, 2);
    Barra().NonLettoSalvato();
    Txt(5).SetText("mia");
    messaggi.clear();
    ASSERT_EQ(f->ButtonComando("Salva").ToString(), "") << vb::Join(messaggi, " / ");
    ASSERT_EQ(Leggi(2026, 2, "Nota").ToString(), "mia");
    db.EseguiSql(conn, "Delete from Registrazioni Where Anno = 2026 And Numero = 2");
    if (*c.nota) Txt(5).SetText(c.nota);
    messaggi.clear();
    f->ButtonComando(c.comando);
    const std::string detto = vb::Join(messaggi, " / ");
    EXPECT_EQ(std::count(messaggi.begin(), messaggi.end(), c.detto), 1) << detto;
    EXPECT_EQ(detto.find("non risulta salvato"), std::string::npos) << detto;
    EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "<assente>");
    EXPECT_EQ(Barra().oiFlagOpe(), 0);
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    Inserisci(2026, 2, "Quarta");
  }
}

// The row deleted by another process after the save found it there and its
// hooks ran, just before the write: not stored again either, told in the
// save's words (never as changed by another user), and left; nothing of
// the window's transaction stays open.
TEST_P(BarraProva, ARecordDeletedJustBeforeTheWriteIsNotStoredAgain) {
  for (const bool transazione : {false, true}) {
    SCOPED_TRACE(transazione ? "nella transazione della finestra" : "nella transazione della barra");
    TornaAllaChiave();
    Mostra(2026, 2);
    f->transazioneFinestra = transazione;
    Txt(5).SetText("mia");
    f->inAggiornamento = [&] {
      const pid_t p = prova::Figlio([&] {
        dati::GestDatabase d;
        std::string k = Apri(d);
        return d.EseguiSql(k, "Delete from Registrazioni Where Anno = 2026 And Numero = 2") == 1 ? 0 : 1;
      });
      EXPECT_EQ(prova::Attendi(p), 0);
    };
    EXPECT_EQ(f->ButtonComando("Salva").ToString(), "Cancellato");
    f->inAggiornamento = nullptr;
    f->transazioneFinestra = false;
    EXPECT_EQ(messaggi, (std::vector<std::string>{"Il record non esiste più: i dati non sono stati salvati."}));
    EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "<assente>");
    EXPECT_EQ(Barra().oiFlagOpe(), 0);
    EXPECT_EQ(Txt(5).Text(), "");
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    EXPECT_EQ(Barra().TransPropria(), -1);
    Inserisci(2026, 2, "Quarta");
  }
}

// The record shown looked for while its table cannot be read (another
// program renamed it away for a moment): each command tells the failure,
// never that another user deleted the record; nothing is written, and the
// record stays shown. Once the table is back, "Aggiorna" shows it as
// stored, and a save stores it.
TEST_P(BarraProva, AReadThatFailsIsNeverToldAsADeletion) {
  struct Caso {
    const char* comando;
    const char* nota;  // typed before the command; "" nothing
    int risposta;      // to "Annullare le modifiche?"; 0 none asked
  };
  const Caso casi[] = {{"Salva", "mia", 0},    {"Aggiorna", "", 0}, {"Annulla", "mia", vb::vbYes},
                       {"Cancella", "", 0},    {"Duplica", "", 0},  {"Successivo", "", 0}};
  dati::GestDatabase altro;
  const std::string k = Apri(altro);
  auto rinomina = [&](const char* da, const char* a) {
    altro.Motore(k).Esegui(std::string("ALTER TABLE ") + da + " RENAME TO " + a);
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.comando);
    TornaAllaChiave();
    Mostra(2026, 3);
    if (*c.nota) Txt(5).SetText(c.nota);
    rinomina("Registrazioni", "RegistrazioniAltrove");
    if (c.risposta) risposte = {c.risposta};
    messaggi.clear();
    f->ButtonComando(c.comando);
    risposte.clear();
    rinomina("RegistrazioniAltrove", "Registrazioni");
    const std::string detto = vb::Join(messaggi, " / ");
    EXPECT_FALSE(messaggi.empty());
    EXPECT_EQ(detto.find("cancellato"), std::string::npos) << detto;
    EXPECT_EQ(detto.find("non esiste più"), std::string::npos) << detto;
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    EXPECT_EQ(Barra().oiFlagOpe(), 1) << detto;
    EXPECT_EQ(Txt(2).Text(), "3");
    EXPECT_EQ(Leggi(2026, 3, "Nota").ToString(), "Quinta");
    EXPECT_EQ(Conta(), 5);
    // The table back: the record is read again as stored, and saved.
    risposte = {vb::vbNo};
    ASSERT_EQ(f->ButtonComando("Aggiorna").ToString(), "") << vb::Join(messaggi, " / ");
    risposte.clear();
    EXPECT_EQ(Barra().oiFlagOpe(), 1);
    EXPECT_EQ(Txt(5).Text(), "Quinta");
    Txt(5).SetText("dopo");
    messaggi.clear();
    EXPECT_EQ(f->ButtonComando("Salva").ToString(), "") << vb::Join(messaggi, " / ");
    EXPECT_EQ(Leggi(2026, 3, "Nota").ToString(), "dopo");
    db.EseguiSql(conn, "Update Registrazioni Set Nota = 'Quinta' Where Anno = 2026 And Numero = 3");
  }
}

// The record read again and failing half-way (a column another program
// took away for a moment, met once the key was read): the record shown
// before stays as it was, boxes and key, and is never looked for by a key
// read only in part; once the column is back the record is read and saved
// as ever.
TEST_P(BarraProva, AReadThatFailsHalfWayLeavesTheRecordShownBefore) {
  dati::GestDatabase altro;
  const std::string k = Apri(altro);
  Mostra(2026, 3);
  Txt(5).SetText("mia");
  risposte = {vb::vbNo};
  altro.Motore(k).Esegui("ALTER TABLE Registrazioni RENAME COLUMN Conto TO ContoAltrove");
  messaggi.clear();
  f->ButtonComando("Aggiorna");
  altro.Motore(k).Esegui("ALTER TABLE Registrazioni RENAME COLUMN ContoAltrove TO Conto");
  risposte.clear();
  const std::string detto = vb::Join(messaggi, " / ");
  EXPECT_EQ(detto.find("cancellato"), std::string::npos) << detto;
  EXPECT_EQ(Barra().oiFlagOpe(), 1) << detto;
  EXPECT_TRUE(Barra().ChiaveLetta());
  EXPECT_EQ(Barra().ValoreLetto("Numero"), "3");
  EXPECT_EQ(Txt(1).Text(), "2026");
  EXPECT_EQ(Txt(2).Text(), "3");
  // Nothing of the half-read row went into the boxes.
  EXPECT_EQ(Txt(5).Text(), "mia");
  // The record as it was read: saved as ever.
  Txt(5).SetText("dopo");
  messaggi.clear();
  EXPECT_EQ(f->ButtonComando("Salva").ToString(), "") << vb::Join(messaggi, " / ");
  EXPECT_EQ(Leggi(2026, 3, "Nota").ToString(), "dopo");
}

// A record the bar shows with no key read as stored (here a copy whose row
// another program moved to another key as soon as it was written, so that
// the read back finds nothing): nothing about it is ever told deleted, and
// a change typed over it is not offered for saving. Each command tells it
// not read ("Ricerca" reads it again), its changes not saved, stores
// nothing and leaves the key asked; so does the window's own leaving of
// it as deleted (LasciaCancellato, which its checks of the DDT's state
// call).
TEST_P(BarraProva, ARecordShownWithNoKeyReadIsNeverToldDeletedNorOfferedForSaving) {
  if (GetParam() == Motore::Server) {
    db.EseguiSql(conn,
                 "CREATE FUNCTION ddt_prova_sposta() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$ BEGIN UPDATE registrazioni SET numero = 51 WHERE anno = NEW.anno AND numero = 50; "
                 "RETURN NULL; END $$", 64);
    db.EseguiSql(conn,
                 "CREATE TRIGGER ddt_prova_sposta AFTER INSERT ON registrazioni FOR EACH ROW WHEN (NEW.numero = 50) "
                 "EXECUTE FUNCTION ddt_prova_sposta()", 64);
  } else {
    db.EseguiSql(conn,
                 "CREATE TRIGGER ddt_prova_sposta AFTER INSERT ON Registrazioni WHEN NEW.Numero = 50 BEGIN "
                 "UPDATE Registrazioni SET Numero = 51 WHERE Anno = NEW.Anno AND Numero = 50; END", 64);
  }
  db.Motore(conn).AzzeraCatalogo();
  struct Caso {
    const char* comando;  // "" the window leaving it as deleted
    const char* nota;     // typed before; "" nothing
    const char* detto;
    const char* dopo = "50";  // the number shown afterwards: a move goes on to the next record
  };
  const char* const kNonSalvato =
      "Il record mostrato non è stato letto dal database: le modifiche non sono state salvate. Premere \"Ricerca\" "
      "per rileggerlo.";
  const char* const kNonLetto = "Il record mostrato non è stato letto dal database: premere \"Ricerca\" per rileggerlo.";
  const Caso casi[] = {{"Successivo", "mia", kNonSalvato, "51"}, {"VarKey", "mia", kNonSalvato},
                       {"Aggiorna", "mia", kNonSalvato},   {"Salva", "mia", kNonSalvato},
                       {"Aggiorna", "", kNonLetto},        {"", "", kNonLetto}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(*c.comando ? c.comando : "LasciaCancellato") + (*c.nota ? ", con modifiche" : ""));
    TornaAllaChiave();
    Mostra(2026, 2);
    ASSERT_EQ(f->ButtonComando("Duplica").ToString(), "");
    Txt(2).SetText("50");
    f->ButtonComando("Duplica");
    ASSERT_EQ(Barra().oiFlagOpe(), 1) << vb::Join(messaggi, " / ");
    ASSERT_FALSE(Barra().ChiaveLetta());
    if (*c.nota) Txt(5).SetText(c.nota);
    messaggi.clear();
    // Any question would be answered "Sì": a save, were one offered.
    if (*c.comando) f->ButtonComando(c.comando);
    else Barra().LasciaCancellato();
    EXPECT_EQ(messaggi, std::vector<std::string>{c.detto});
    EXPECT_EQ(Barra().oiFlagOpe(), std::string(c.dopo) == "50" ? 0 : 1);
    EXPECT_EQ(Txt(2).Text(), c.dopo);
    EXPECT_EQ(Leggi(2026, 50, "Nota").ToString(), "<assente>");
    EXPECT_EQ(Leggi(2026, 51, "Nota").ToString(), "Quarta");
    EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "Quarta");
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    db.EseguiSql(conn, "Delete from Registrazioni Where Anno = 2026 And Numero = 51");
  }
}

TEST_P(BarraProva, ProcessKilledBeforeTheWindowsCommitLeavesNeither) {
  int pronto[2];
  ASSERT_EQ(pipe(pronto), 0);
  pid_t p = prova::Figlio([&] {
    close(pronto[0]);
    // The other program: its own connection and window.
    dati::GestDatabase d;
    const std::string k = Apri(d);
    FormRecordProva g;
    g.Load();
    g.Show();
    g.Prepara(d, k);
    g.C("txt", 1).SetText("2026");
    g.C("txt", 2).SetText("2");
    if (!g.ButtonComando("Ricerca").ToString().empty()) return 2;
    g.transazioneFinestra = true;
    g.primaDelCommit = [&] {
      d.EseguiSql(k, "Insert into Movimenti (Anno, Numero) Values (2026, 2)");
      char c = 'x';
      if (write(pronto[1], &c, 1) != 1) _exit(3);
      pause();
    };
    g.C("txt", 5).SetText("mai scritta");
    g.ButtonComando("Salva");
    return 4;
  });
  close(pronto[1]);
  ASSERT_TRUE(prova::UccisoAlSegnale(p, pronto[0]));
  close(pronto[0]);
  EXPECT_EQ(Leggi(2026, 2, "Nota").ToString(), "Quarta");
  EXPECT_EQ(Conta("Movimenti"), 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, BarraProva, ::testing::Values(Motore::SQLite, Motore::Server), prova::NomeMotore);

}  // namespace
