// Document locks and the next document number, in one program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Globali.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/Presenza.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/sistema/ProcessoLocale.h"
#include "services/ComLock.h"
#include "services/DittaProva.h"
#include "support/Blocco.h"
#include "support/FileTenuto.h"
#include "support/DittaSuMotore.h"

using namespace ComLock;

namespace {

// What a lock asks besides its number, by name, in BloccaDoc's order.
struct Chiesta {
  int16_t nuovo = -1;
  int16_t msg = 0;
  std::string chiave = "";
  int16_t soloVerifica = 0;
  std::string gestione = "D";
  std::string stato = "M";
};
// Another user's lock: who and from which program.
struct Altrui {
  std::string utente = "anna";
  std::string gestione = "D";
};

class Blocchi : public prova::DittaProva {
 protected:
  struct Esito {
    int16_t ris = -9;
    int16_t nuovo = 0;
    std::string chiave, utente, gestione, varie, stato;
  };
  // BloccaDoc on DDT (2026, numero).
  Esito Blocca(int32_t numero, const Chiesta& c = {}) {
    Esito e;
    e.nuovo = c.nuovo;
    e.chiave = c.chiave;
    e.gestione = c.gestione;
    e.ris = prova::Blocca(c.stato, numero, e.nuovo, c.msg, e.chiave, e.utente, e.gestione, e.varie,
                             {.soloVerifica = c.soloVerifica, .statoTrovato = &e.stato});
    return e;
  }
  long Righe(const std::string& dove = "") {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "", "Select Count(*) As N from LockGest" + dove);
    const long n = rs.LeggiCampo(k, "N").ToLong();
    rs.ChiudiRecordset(k);
    return n;
  }
  // An unlock whose deletion the database refuses (`nega` in force, then
  // `riammette`): the row stays this program's, and the next release, of
  // any document, deletes it once the database takes writes again, so that
  // no other program finds the document held.
  void RigaLasciataCancellataAlRilascioSeguente(const std::vector<std::string>& nega,
                                               const std::vector<std::string>& riammette) {
    Esito e = Blocca(71, {.msg = -1});
    ASSERT_EQ(e.ris, kBloccoPreso);
    Esito altro = Blocca(75, {.msg = -1});
    ASSERT_EQ(altro.ris, kBloccoPreso);
    // The DDT's working rows, which its close could not empty either.
    Sql("Insert into DdtDettApp (Anno, NumRif, RigDet, RigLiv) Values (2026, 71, 1, 1)");
    for (const auto& sql : nega) db_->Motore(conn_).Esegui(sql);
    SbloccaDoc(&e.chiave);
    ASSERT_EQ(Righe(" Where NumReg = 71"), 1);
    EXPECT_EQ(G().gvLockNonRilasciati.size(), 1u);
    EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
    // The action over, the user reads it once: which document stays in
    // use, and that the program clears it itself.
    AvvisaBlocchiRimasti();
    ASSERT_EQ(messaggi_.size(), 1u);
    EXPECT_NE(messaggi_[0].find("Il documento (anno: 2026 - Num.: 71) risulta ancora in uso da mario: il blocco non "
                                "è stato tolto perché"),
              std::string::npos)
        << messaggi_[0];
    EXPECT_NE(messaggi_[0].find("Il programma lo toglierà da solo alla prossima operazione che libera un documento, o "
                                "alla sua chiusura (al più tardi al prossimo avvio del programma)"),
              std::string::npos)
        << messaggi_[0];
    messaggi_.clear();
    AvvisaBlocchiRimasti();
    EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
    for (const auto& sql : riammette) db_->Motore(conn_).Esegui(sql);
    SbloccaDoc(&altro.chiave);
    EXPECT_EQ(Righe(), 0);
    EXPECT_TRUE(G().gvLockNonRilasciati.empty());
    // Its working rows went with it: nobody opens them again.
    EXPECT_EQ(prova::Elenco(*db_, conn_, "Select Count(*) As N from DdtDettApp Where NumRif = 71", {"N"}), "0");
    AvvisaBlocchiRimasti();
    EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
    // Another user now takes the document as free.
    utente_ = "anna";
    Esito anna = Blocca(71);
    EXPECT_EQ(anna.ris, kBloccoPreso);
    SbloccaDoc(&anna.chiave);
    utente_ = "mario";
  }
  // A lock row as a program of this one writes it: its user, machine,
  // process and the start of that process; "M" under DDT `padre` when given.
  struct Origine {
    std::string utente = "mario";
    std::string macchina = vb::processi::NomeMacchina();
    long processo = vb::processi::IdProcesso();
    std::string avvio = vb::processi::AvvioProcesso(vb::processi::IdProcesso());
    std::string tipo = "D";
    int32_t padre = 0;
  };
  void LockDi(int32_t numero, const Origine& o) {
    Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Macchina, Processo, AvvioProcesso, "
        "PadreTipo, PadreAnno, PadreNumReg) Values ('" + o.tipo + "', 2026, " + std::to_string(numero) + ", '" +
        o.utente + "', '7', 'D', '" + o.macchina + "', " + std::to_string(o.processo) + ", '" + o.avvio + "', '" +
        (o.padre ? "D" : "") + "', " + (o.padre ? "2026" : "0") + ", " + std::to_string(o.padre) + ")");
  }
  // The start of a process of this machine that has ended: this process's
  // id, another start.
  static std::string AvvioFinito() {
    const std::string ora = vb::processi::AvvioProcesso(vb::processi::IdProcesso());
    return ora.substr(0, ora.rfind('|')) + "|1";
  }
  // Another program of this user on this machine that took the DDT once
  // this one's lock was cleared (by hand, or by a build that took a session
  // the server ended for a program gone): this program's next state write,
  // its release, its end and a signal's end leave that row alone.
  void UnAltroProgrammaHaPresoIlDdt(const std::function<void()>& sessioneFinita) {
    Esito e = Blocca(95, {.msg = -1});
    ASSERT_EQ(e.ris, kBloccoPreso);
    sessioneFinita();
    Sql("Delete from LockGest Where NumReg = 95");
    // Alive: the parent of this process, which runs the tests.
    LockDi(95, {.processo = static_cast<long>(getppid()), .avvio = vb::processi::AvvioProcesso(getppid())});
    auto intatta = [&] {
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(*db_, conn_, "", "Select * from LockGest Where NumReg = 95");
      const bool ok = !rs.NessunRecord(k) && rs.LeggiCampo(k, "Stato").ToString() == "7" &&
                      rs.LeggiCampo(k, "Processo").ToLong() == static_cast<long>(getppid());
      rs.ChiudiRecordset(k);
      return ok;
    };
    // Refused, and told what happened and who holds it now: nothing more
    // of the DDT is written.
    {
      int16_t nuovo = 0;
      std::string chiave = e.chiave, u, g = "D", v, descrizione;
      long numero = 0;
      EXPECT_EQ(prova::Blocca("B", 95, nuovo, 0, chiave, u, g, v, {.errore = &numero, .descErrore = &descrizione}),
                kBloccoErrore);
      EXPECT_EQ(numero, dati::ErrBloccoPerso);
      EXPECT_TRUE(descrizione.find("Il DDT (anno: 2026 - Num.: 95) non è più bloccato da questo programma") != std::string::npos)
          << descrizione;
      EXPECT_TRUE(descrizione.find("ora è in uso da mario sul computer ") != std::string::npos) << descrizione;
      EXPECT_TRUE(descrizione.find("Nulla è stato salvato") != std::string::npos) << descrizione;
      e.chiave = chiave;
    }
    EXPECT_TRUE(intatta()) << "the state write landed on the other program's row";
    std::string chiave = e.chiave;
    SbloccaDoc(&chiave);
    EXPECT_TRUE(intatta()) << "the release deleted the other program's row";
    // Its last tries at the end, as if its release had failed: still not its row.
    G().gvLockNonRilasciati.push_back({.tipo = "D", .anno = 2026, .numReg = 95, .utente = "mario"});
    TogliBlocchiRimasti();
    EXPECT_TRUE(intatta()) << "the end deleted the other program's row";
    G().gvLockNonRilasciati.clear();
    Esito f = Blocca(96, {.msg = -1});
    ASSERT_EQ(f.ris, kBloccoPreso);
    ASSERT_EQ(Blocca(95, {.chiave = f.chiave}).ris, kBloccoInUso);
    RilasciaTutti();
    EXPECT_TRUE(intatta()) << "a signal's end deleted the other program's row";
    EXPECT_EQ(Righe(" Where NumReg = 96"), 0);
  }
  // A working row of the DDT's lines, and how many the DDT has.
  void RigaDiLavoro(int32_t numero) {
    Sql("Insert into DdtDettApp (Anno, NumRif, RigDet) Values (2026, " + std::to_string(numero) + ", 1)");
  }
  long RigheDiLavoro(int32_t numero) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "", "Select Count(*) As N from DdtDettApp Where Anno = 2026 "
                                                              "And NumRif = " + std::to_string(numero));
    const long n = rs.LeggiCampo(k, "N").ToLong();
    rs.ChiudiRecordset(k);
    return n;
  }
  // The start clears this user's locks left on this machine by a program
  // verifiably gone, with the DDT's working rows and the movements' locks
  // under it; every other lock stays.
  void AllAvvioSoloIPropriFiniti() {
    LockDi(81, {.avvio = AvvioFinito()});
    LockDi(810, {.avvio = AvvioFinito(), .tipo = "M", .padre = 81});
    RigaDiLavoro(81);
    LockDi(82, {});                                          // this very program, running
    LockDi(83, {.utente = "anna", .avvio = AvvioFinito()});  // another user's
    LockDi(84, {.macchina = "altra-macchina"});              // another machine's
    LockDi(85, {.macchina = "", .processo = 0, .avvio = ""});  // a program that records no origin
    RigaDiLavoro(85);
    TogliBlocchiInterrotti();
    EXPECT_EQ(Righe(" Where NumReg In (81, 810)"), 0);
    EXPECT_EQ(RigheDiLavoro(81), 0);
    for (int32_t n : {82, 83, 84, 85}) EXPECT_EQ(Righe(" Where NumReg = " + std::to_string(n)), 1) << n;
    EXPECT_EQ(RigheDiLavoro(85), 1);
    EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
    // The user now opens DDT 81 as free.
    EXPECT_EQ(Blocca(81, {.msg = -1}).ris, kBloccoPreso);
  }
  // A release the database refused (`nega`), then the program's end: the
  // last try meets the refusal still, and the row stays for the next start;
  // once the database takes writes (`riammette`), the end clears the row
  // with the DDT's working rows.
  void AllUscitaUltimoTentativo(const std::vector<std::string>& nega, const std::vector<std::string>& riammette) {
    Esito e = Blocca(71, {.msg = -1});
    ASSERT_EQ(e.ris, kBloccoPreso);
    RigaDiLavoro(71);
    for (const auto& sql : nega) db_->Motore(conn_).Esegui(sql);
    SbloccaDoc(&e.chiave);
    ASSERT_EQ(Righe(" Where NumReg = 71"), 1);
    TogliBlocchiRimasti();
    EXPECT_EQ(Righe(" Where NumReg = 71"), 1);
    EXPECT_EQ(RigheDiLavoro(71), 1) << "the working rows go with their lock or not at all";
    EXPECT_EQ(G().gvLockNonRilasciati.size(), 1u);
    for (const auto& sql : riammette) db_->Motore(conn_).Esegui(sql);
    TogliBlocchiRimasti();
    EXPECT_EQ(Righe(), 0);
    EXPECT_EQ(RigheDiLavoro(71), 0);
    EXPECT_TRUE(G().gvLockNonRilasciati.empty());
  }
  // A lock row of this very process that no key of it holds (its insert or
  // release left unanswered by a server stopped under it) is taken over by
  // the next lock of the document, found free by a check, and released;
  // one held under another key of this program is still refused.
  void UnaRigaPropriaPersaERipresa() {
    LockDi(91, {});
    EXPECT_EQ(Blocca(91, {.nuovo = 0, .msg = -1, .soloVerifica = -1}).ris, kBloccoAssente);
    Esito e = Blocca(91, {.msg = -1});
    EXPECT_EQ(e.ris, kBloccoPreso);
    EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
    EXPECT_EQ(Blocca(91, {.chiave = "altra"}).ris, kBloccoInUso);
    utente_ = "anna";
    EXPECT_EQ(Blocca(91).ris, kBloccoInUso);
    utente_ = "mario";
    SbloccaDoc(&e.chiave);
    EXPECT_EQ(Righe(), 0);
  }
  // Another user's lock, written by another program of the suite.
  void LockAltrui(int32_t numero, const Altrui& a = {}) {
    const std::string &utente = a.utente, &gestione = a.gestione;
    Sql("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Varie) Values ('D', 2026, " +
        std::to_string(numero) + ", '" + utente + "', 'X', '" + gestione + "', 'nota')");
  }
};

}  // namespace

TEST_F(Blocchi, ALockIsARowNamingItsHolder) {
  const Esito e = Blocca(7, {.msg = -1});
  EXPECT_EQ(e.ris, kBloccoPreso);
  EXPECT_FALSE(e.chiave.empty());
  EXPECT_TRUE(messaggi_.empty());
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*db_, conn_, "", "Select * from LockGest");
  EXPECT_EQ(rs.LeggiCampo(k, "Utente").ToString(), "mario");
  EXPECT_EQ(rs.LeggiCampo(k, "Stato").ToString(), "M");
  EXPECT_EQ(rs.LeggiCampo(k, "Gestione").ToString(), "D");
  EXPECT_EQ(rs.LeggiCampo(k, "NumReg").ToLong(), 7);
  EXPECT_FALSE(rs.LeggiCampoNull(k, "Ora").IsNull());
  rs.ChiudiRecordset(k);
  // The state of a held lock is rewritten under its key.
  Esito s = Blocca(7, {.nuovo = 0, .msg = -1, .chiave = e.chiave, .stato = "S"});
  EXPECT_EQ(s.ris, kBloccoPreso);
  EXPECT_EQ(Righe(" Where Stato = 'S'"), 1);
  std::string chiave = e.chiave;
  SbloccaDoc(&chiave);
  EXPECT_EQ(chiave, "");
  EXPECT_EQ(Righe(), 0);
}

TEST_F(Blocchi, CheckOnlyWritesNothing) {
  Esito e = Blocca(1, {.nuovo = 0, .msg = -1, .soloVerifica = -1});
  EXPECT_EQ(e.ris, kBloccoAssente);
  EXPECT_EQ(e.nuovo, -1);
  EXPECT_EQ(Righe(), 0);
  LockAltrui(1, {.gestione = "E"});
  e = Blocca(1, {.nuovo = 0, .msg = -1, .soloVerifica = -1});
  EXPECT_EQ(e.ris, kBloccoPreso);
  EXPECT_EQ(e.utente, "anna");
  EXPECT_EQ(e.gestione, "E");
  EXPECT_EQ(e.varie, "nota");
  EXPECT_EQ(e.stato, "X");
  EXPECT_TRUE(messaggi_.empty());
}

TEST_F(Blocchi, ALockInUseIsRefusedWithTheHolderAndTheRecoveryUtility) {
  LockAltrui(3);
  Esito e = Blocca(3, {.msg = -1});
  EXPECT_EQ(e.ris, kBloccoInUso);
  EXPECT_EQ(e.utente, "anna");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0],
            "Il DDT (anno: 2026 - Num.: 3) è in uso da:\r\nanna\r\nImpossibile effettuare variazioni\r\n"
            "Se nessuno lo sta usando sbloccare con l'utility: \r\nGestione DDT Interrotti");
  // The same user holding it is refused like anyone else.
  messaggi_.clear();
  const Esito mio = Blocca(4);
  ASSERT_EQ(mio.ris, kBloccoPreso);
  e = Blocca(4, {.msg = -1});
  EXPECT_EQ(e.ris, kBloccoInUso);
  ASSERT_EQ(messaggi_.size(), 1u);
  // Named with the computer its program runs on.
  EXPECT_NE(messaggi_[0].find("in uso da:\r\nmario sul computer " + vb::processi::NomeMacchina() + "\r\n"),
            std::string::npos)
      << messaggi_[0];
  // An unknown recovery code: the line ends with "Gestione ".
  messaggi_.clear();
  LockAltrui(5, {.gestione = "x"});
  Blocca(5, {.msg = -1});
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0].substr(messaggi_[0].size() - 11), "\r\nGestione ");
  // Messages off: silence.
  messaggi_.clear();
  EXPECT_EQ(Blocca(5).ris, kBloccoInUso);
  EXPECT_TRUE(messaggi_.empty());
}

TEST_F(Blocchi, TheRecoveryUtilities) {
  const std::pair<const char*, const char*> casi[] = {
      {"M", "Movimenti Interrotti"},
      {"d", "DDT Interrotti"},
      {"F", "Fatture Interrotte"},
      {"O", "Ordini Vendita Interrotti"},
      {"A", "Ordini Acquisto Interrotti"},
      {"P", "Preventivi Interrotti"},
      {"E", "Evasione Ddt in fattura: Interrotta"},
      {"0", "Evasione Ddt in fattura: Interrotta"},
      {"1", "Ripristino Ddt da stampa: Interrotto"},
      {"c", "Prima Nota Interrotti"},
      {"x", ""},
      {"", ""},
  };
  for (const auto& [codice, testo] : casi) EXPECT_EQ(TestoGestione(codice), testo) << codice;
}

TEST_F(Blocchi, UnlockingAfterARefusalOrACheckLeavesTheHoldersRowAlone) {
  LockAltrui(8);
  // Refused: the recordset stands on anna's row.
  Esito e = Blocca(8);
  ASSERT_EQ(e.ris, kBloccoInUso);
  SbloccaDoc(&e.chiave);
  EXPECT_EQ(Righe(" Where NumReg = 8"), 1);
  // Checked only: the same.
  e = Blocca(8, {.nuovo = 0, .soloVerifica = -1});
  ASSERT_EQ(e.ris, kBloccoPreso);
  SbloccaDoc(&e.chiave, 0);
  EXPECT_EQ(Righe(" Where NumReg = 8"), 1);
  // The default key "Standard" as well.
  std::string standard = "Standard";
  int16_t nuovo = -1;
  std::string u, g, v;
  EXPECT_EQ(prova::Blocca("M", 8, nuovo, 0, standard, u, g, v), kBloccoInUso);
  EXPECT_EQ(standard, "Standard");
  EXPECT_FALSE(G().gsKeyRecLock.empty());
  SbloccaDoc();
  EXPECT_EQ(G().gsKeyRecLock, "");
  EXPECT_EQ(Righe(" Where NumReg = 8"), 1);
}

TEST_F(Blocchi, UnlockWithoutCloseKeepsTheKeyForTheNextLock) {
  Esito e = Blocca(10);
  ASSERT_EQ(e.ris, kBloccoPreso);
  const std::string chiave = e.chiave;
  SbloccaDoc(&e.chiave, 0);
  EXPECT_EQ(e.chiave, chiave);
  EXPECT_EQ(Righe(), 0);
  EXPECT_TRUE(G().goRecLock->Esiste(chiave));
  // The next lock under the same key, then the default key.
  Esito f = Blocca(11, {.chiave = e.chiave});
  EXPECT_EQ(f.ris, kBloccoPreso);
  EXPECT_EQ(f.chiave, chiave);
  std::string standard = "Standard";
  int16_t nuovo = -1;
  std::string u, g = "D", v;
  EXPECT_EQ(prova::Blocca("M", 12, nuovo, 0, standard, u, g, v), kBloccoPreso);
  EXPECT_EQ(Righe(), 2);
  SbloccaDoc();
  EXPECT_EQ(Righe(" Where NumReg = 12"), 0);
  SbloccaDoc(&f.chiave);
  EXPECT_EQ(Righe(), 0);
}

TEST_F(Blocchi, ErrorsComeBackAsThree) {
  // An update without a held lock under the key: an error, shown when asked.
  Esito e = Blocca(20, {.nuovo = 0, .chiave = "nessuna"});
  EXPECT_EQ(e.ris, kBloccoErrore);
  EXPECT_TRUE(messaggi_.empty());
  e = Blocca(20, {.nuovo = 0, .msg = -1, .chiave = "nessuna"});
  EXPECT_EQ(e.ris, kBloccoErrore);
  EXPECT_EQ(messaggi_.size(), 1u);
}

TEST_F(Blocchi, AnOwnLockMayBeAcceptedWhenTheCallerSaysSo) {
  const Esito mio = Blocca(30);
  ASSERT_EQ(mio.ris, kBloccoPreso);
  int16_t nuovo = -1;
  std::string chiave, u, g, v;
  EXPECT_EQ(prova::Blocca("M", 30, nuovo, -1, chiave, u, g, v, {.accettaPropri = 1}), kBloccoProprio);
  EXPECT_TRUE(messaggi_.empty());
}

TEST_F(Blocchi, TheNextNumberOfTheYear) {
  EXPECT_EQ(CalcProssNum(2026, "DdtTest", "numrif"), 1);
  for (int n : {1, 2, 7}) Sql("Insert into DdtTest (Anno, NumRif) Values (2026, " + std::to_string(n) + ")");
  Sql("Insert into DdtTest (Anno, NumRif) Values (2025, 40)");
  EXPECT_EQ(CalcProssNum(2026, "DdtTest", "numrif"), 8);
  EXPECT_EQ(CalcProssNum(2026, "DdtTest", "numrif", 0, 0), 8);
  EXPECT_EQ(CalcProssNum(2027, "DdtTest", "numrif"), 1);
  EXPECT_EQ(CalcProssNum(2026, "DdtTest", "numrif", 1), 41);
  EXPECT_THROW(CalcProssNum(2026, "Inesistente", "numrif"), vb::Errore);
}

TEST_F(Blocchi, AskingAgainForAnOwnLockDoesNotKeepItAfterTheUnlock) {
  // Asked again under the same key, as a lock or as a check only, with the
  // default key or the caller's own, closed on unlock or kept open.
  struct Caso {
    bool standard;
    int16_t soloVerifica;
    int16_t chiudi;
  };
  const Caso casi[] = {{true, 0, -1}, {true, 0, 0}, {false, 0, -1}, {false, 0, 0},
                       {true, -1, -1}, {false, -1, 0}};
  int32_t numero = 40;
  for (const auto& c : casi) {
    SCOPED_TRACE("DDT " + std::to_string(numero));
    messaggi_.clear();
    std::string chiave = c.standard ? "Standard" : "";
    auto blocca = [&](int16_t soloVerifica) {
      int16_t nuovo = -1;
      std::string u, g = "D", v;
      return prova::Blocca("M", numero, nuovo, -1, chiave, u, g, v, {.soloVerifica = soloVerifica});
    };
    auto sblocca = [&] {
      if (c.standard) SbloccaDoc({.chiudi = c.chiudi});
      else SbloccaDoc(&chiave, c.chiudi);
    };
    ASSERT_EQ(blocca(0), kBloccoPreso);
    if (c.soloVerifica) {
      EXPECT_EQ(blocca(-1), kBloccoPreso);
      EXPECT_TRUE(messaggi_.empty());
    } else {
      // Refused by its own lock, naming its own user.
      EXPECT_EQ(blocca(0), kBloccoInUso);
      ASSERT_EQ(messaggi_.size(), 1u);
      EXPECT_NE(messaggi_[0].find("in uso da:\r\nmario sul computer " + vb::processi::NomeMacchina() + "\r\n"),
                std::string::npos)
          << messaggi_[0];
    }
    sblocca();
    EXPECT_EQ(Righe(" Where NumReg = " + std::to_string(numero)), 0);
    // The program locks it again, and lets it go again.
    messaggi_.clear();
    EXPECT_EQ(blocca(0), kBloccoPreso);
    EXPECT_TRUE(messaggi_.empty());
    sblocca();
    EXPECT_EQ(Righe(), 0);
    ++numero;
  }
}

TEST_F(Blocchi, AKeyMovedToAnotherDocumentStillReleasesWhatItTook) {
  LockAltrui(51);
  // Taken 50, then refused on anna's 51 under the same key: 50 goes, 51 stays.
  Esito e = Blocca(50);
  ASSERT_EQ(e.ris, kBloccoPreso);
  Esito f = Blocca(51, {.chiave = e.chiave});
  ASSERT_EQ(f.ris, kBloccoInUso);
  SbloccaDoc(&f.chiave, 0);
  EXPECT_EQ(Righe(" Where NumReg = 50"), 0);
  EXPECT_EQ(Righe(" Where NumReg = 51 And Utente = 'anna'"), 1);
  // Taken 52, then 53 under the same key: both go with the key.
  e = Blocca(52, {.chiave = f.chiave});
  ASSERT_EQ(e.ris, kBloccoPreso);
  f = Blocca(53, {.chiave = e.chiave});
  ASSERT_EQ(f.ris, kBloccoPreso);
  SbloccaDoc(&f.chiave);
  EXPECT_EQ(Righe(" Where NumReg In (52, 53)"), 0);
  EXPECT_EQ(Righe(), 1);
}

TEST_F(Blocchi, ALockClearedAndTakenByAnotherUserMeanwhileIsNotReleased) {
  // A recovery utility cleared this program's lock and anna took it: the
  // unlock finds her row under the key's document and leaves it.
  for (int16_t chiudi : {int16_t(-1), int16_t(0)}) {
    Esito e = Blocca(60);
    ASSERT_EQ(e.ris, kBloccoPreso);
    Sql("Delete from LockGest Where NumReg = 60");
    LockAltrui(60);
    SbloccaDoc(&e.chiave, chiudi);
    EXPECT_EQ(Righe(" Where NumReg = 60 And Utente = 'anna'"), 1) << chiudi;
    Sql("Delete from LockGest");
  }
  // The same after the key was asked again for it and refused by anna.
  Esito e = Blocca(61);
  ASSERT_EQ(e.ris, kBloccoPreso);
  Sql("Delete from LockGest Where NumReg = 61");
  LockAltrui(61);
  EXPECT_EQ(Blocca(61, {.chiave = e.chiave}).ris, kBloccoInUso);
  SbloccaDoc(&e.chiave);
  EXPECT_EQ(Righe(" Where NumReg = 61 And Utente = 'anna'"), 1);
}

// ---- the database failing under the locks

namespace {

bool Contiene(const std::vector<std::string>& messaggi, const std::string& testo) {
  for (const auto& m : messaggi)
    if (m.find(testo) != std::string::npos) return true;
  return false;
}

}  // namespace

// A lock that cannot be taken because the database fails is no document in
// use: the user reads the failure, not another user's name.
TEST_F(Blocchi, AFailingDatabaseIsToldAsItselfNotAsALockInUse) {
  dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), 200);
  prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
  long numero = 0;
  std::string descrizione;
  int16_t nuovo = -1;
  std::string chiave, u, g = "D", v;
  EXPECT_EQ(prova::Blocca("0", 70, nuovo, -1, chiave, u, g, v, {.errore = &numero, .descErrore = &descrizione}),
            kBloccoErrore);
  EXPECT_EQ(numero, dati::ErrBloccato);
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_FALSE(Contiene(messaggi_, "in uso"));
  EXPECT_TRUE(Contiene(messaggi_, descrizione)) << messaggi_[0];
  tenuto.Rilascia();
  ComLock::SbloccaDoc(&chiave);
  EXPECT_EQ(Righe(), 0);
}

// An unlock that meets the file held by another program leaves the row;
// the row is still this program's: its next lock of the document takes it
// over (no "in uso da: mario"), a check finds the document free, and the
// unlock after that removes it. The user reads why it stayed: the file busy.
TEST_F(Blocchi, AnOwnLockTheUnlockCouldNotDeleteIsTakenOverByTheNextLock) {
  Esito e = Blocca(71, {.msg = -1});
  ASSERT_EQ(e.ris, kBloccoPreso);
  dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), 200);
  {
    prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
    SbloccaDoc(&e.chiave);
  }
  ASSERT_EQ(Righe(" Where NumReg = 71"), 1);
  // Told as the file busy, never as a row another user holds.
  AvvisaBlocchiRimasti();
  EXPECT_TRUE(Contiene(messaggi_, "il blocco non è stato tolto perché il database della ditta è occupato da un "
                                  "altro programma"))
      << (messaggi_.empty() ? std::string() : messaggi_[0]);
  // In the file's one text, as the data layer words it.
  ASSERT_FALSE(messaggi_.empty());
  EXPECT_TRUE(dati::DettoFileOccupato(messaggi_[0])) << messaggi_[0];
  EXPECT_FALSE(Contiene(messaggi_, "un altro utente"));
  messaggi_.clear();
  EXPECT_EQ(Blocca(71, {.nuovo = 0, .msg = -1, .soloVerifica = -1}).ris, kBloccoAssente);
  Esito di_nuovo = Blocca(71, {.msg = -1, .stato = "7"});
  EXPECT_EQ(di_nuovo.ris, kBloccoPreso);
  EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
  EXPECT_EQ(Righe(" Where NumReg = 71 And Stato = '7'"), 1);
  // Taken over, it is held as any other: another program asking is refused,
  // and the unlock removes it.
  utente_ = "anna";
  EXPECT_EQ(Blocca(71).ris, kBloccoInUso);
  utente_ = "mario";
  SbloccaDoc(&di_nuovo.chiave);
  EXPECT_EQ(Righe(), 0);
}

TEST_F(Blocchi, ALockRowTheUnlockCouldNotDeleteGoesAtTheNextRelease) {
  RigaLasciataCancellataAlRilascioSeguente(
      {"CREATE TRIGGER guasto BEFORE DELETE ON LockGest BEGIN SELECT RAISE(ABORT, 'guasto'); END"},
      {"DROP TRIGGER guasto"});
}

// Another user's lock on the same document is never taken over, whatever
// this program released before.
TEST_F(Blocchi, AnotherUsersLockIsNeverTakenOverForALeftOverOfOurs) {
  Esito e = Blocca(72, {.msg = -1});
  ASSERT_EQ(e.ris, kBloccoPreso);
  dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), 200);
  {
    prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
    SbloccaDoc(&e.chiave);
  }
  Sql("Delete from LockGest");
  LockAltrui(72);
  EXPECT_EQ(Blocca(72, {.msg = -1}).ris, kBloccoInUso);
  EXPECT_TRUE(Contiene(messaggi_, "anna"));
}

TEST_F(Blocchi, AtTheStartOnlyThisUsersLocksOfAProgramGoneFromThisMachineAreCleared) { AllAvvioSoloIPropriFiniti(); }
TEST_F(Blocchi, AtTheEndALockTheReleaseCouldNotDeleteIsTriedOnceMoreWithItsWorkingRows) {
  AllUscitaUltimoTentativo({"CREATE TRIGGER guasto BEFORE DELETE ON LockGest BEGIN SELECT RAISE(ABORT, 'guasto'); END"},
                           {"DROP TRIGGER guasto"});
}
TEST_F(Blocchi, ALockRowOfThisProcessNoKeyHoldsIsTakenOverNotRefused) { UnaRigaPropriaPersaERipresa(); }

// No presence to be had on the file (something else at the place of the
// presence file beside the company's): the lock is taken, and the user
// reads once why others cannot tell this program from a gone one, in
// Italian, with neither the system's words nor the file's path, which go
// to the log.
TEST_F(Blocchi, APresenceFileThatCannotBeOpenedIsToldInTheUsersWords) {
  dati::presenza::Azzera();
  std::filesystem::create_directory(dir_.Percorso("ditta.db") + "-presenze");
  messaggi_.clear();
  Esito e = Blocca(78, {.msg = -1});
  ASSERT_EQ(e.ris, kBloccoPreso);
  ASSERT_EQ(messaggi_.size(), 1u);
  const std::string& m = messaggi_[0];
  EXPECT_NE(m.find("Questo programma non riesce a far sapere agli altri che è in esecuzione (il file delle presenze "
                   "accanto al database della ditta non si apre (errore di sistema "),
            std::string::npos)
      << m;
  EXPECT_EQ(m.find("-presenze"), std::string::npos) << m;
  EXPECT_EQ(m.find("directory"), std::string::npos) << m;
  SbloccaDoc(&e.chiave);
}

// The same on the database server, its session ended from another
// connection: the lock tells the lost server, never "è in uso".
class BlocchiServer : public Blocchi {
 protected:
  void SetUp() override {
    Blocchi::SetUp();
    if (prova::ConnessioneServer().empty()) return;
    prova::PreparaDitta(prova::Motore::Server, server_, false);
    db_ = std::make_shared<dati::GestDatabase>();
    conn_ = prova::CreaDitta(*db_, server_.get(), "", false);
    G().goDbAzienda = db_;
    G().gsConnAzienda = conn_;
  }
  void TearDown() override {
    Blocchi::TearDown();
    db_.reset();
    server_.reset();
  }
  std::unique_ptr<prova::DatabaseServer> server_;
};

TEST_F(BlocchiServer, ALostConnectionIsToldAsItselfNotAsALockInUse) {
  SALTA_SENZA_SERVER();
  // Held first, so the module's lock recordset lives on the session too.
  Esito e = Blocca(73, {.msg = -1});
  ASSERT_EQ(e.ris, kBloccoPreso);
  // The sessions ended with the database closed to new ones: the program
  // cannot take its connection up again at once, and meets the loss.
  auto admin = server_->Apri(false);
  const std::string db = admin->Interroga("SELECT current_database()").righe.at(0).at(0).ToString();
  admin->Esegui("ALTER DATABASE " + db + " CONNECTION LIMIT 0");
  admin->Esegui(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
      "pg_backend_pid()");
  struct Apri {
    dati::Connessione& c;
    std::string db;
    ~Apri() { c.Esegui("ALTER DATABASE " + db + " CONNECTION LIMIT -1"); }
  } apri{*admin, db};
  for (int32_t numero : {73, 74}) {
    SCOPED_TRACE(numero);
    messaggi_.clear();
    long n = 0;
    std::string descrizione;
    int16_t nuovo = -1;
    std::string chiave, u, g = "D", v;
    const int16_t ris =
        prova::Blocca("0", numero, nuovo, -1, chiave, u, g, v, {.errore = &n, .descErrore = &descrizione});
    // The data layer takes the connection up again by itself: the lock is
    // then taken as after any restart (73 is this program's own, its row
    // following the new session). Where the loss is met instead, it is told
    // as itself. Never as another user's lock.
    EXPECT_NE(ris, kBloccoInUso);
    EXPECT_NE(ris, kBloccoConteso);
    EXPECT_FALSE(Contiene(messaggi_, "in uso")) << (messaggi_.empty() ? "" : messaggi_[0]);
    if (ris == kBloccoErrore) {
      EXPECT_NE(n, dati::ErrChiaveDuplicata);
      ASSERT_EQ(messaggi_.size(), 1u);
      EXPECT_TRUE(Contiene(messaggi_, descrizione)) << messaggi_[0];
    } else {
      EXPECT_EQ(ris, kBloccoPreso);
    }
  }
}

// The server refusing the presence its own session (the database's
// connections all taken): the lock is taken, the presence held by the
// program's connection alone, and the user reads once why others could
// clear its documents should the server end that connection. Once the
// server lets the session in, the thread opens it.
TEST_F(BlocchiServer, APresenceSessionTheServerRefusesIsToldOnceAndTakenLater) {
  SALTA_SENZA_SERVER();
  auto admin = server_->Apri(false);
  const std::string db = admin->Interroga("SELECT current_database()").righe.at(0).at(0).ToString();
  admin->Esegui("ALTER DATABASE " + db + " CONNECTION LIMIT 0");
  struct Apri {
    dati::Connessione& c;
    std::string db;
    ~Apri() { c.Esegui("ALTER DATABASE " + db + " CONNECTION LIMIT -1"); }
  } apri{*admin, db};
  messaggi_.clear();
  Esito e = Blocca(76, {.msg = -1});
  ASSERT_EQ(e.ris, kBloccoPreso) << (messaggi_.empty() ? "" : messaggi_[0]);
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_NE(messaggi_[0].find("non ha aperto a questo programma la sessione con cui fa sapere agli altri che è in "
                              "esecuzione (limite di connessioni raggiunto"),
            std::string::npos)
      << messaggi_[0];
  EXPECT_EQ(messaggi_[0].find("too many"), std::string::npos) << messaggi_[0];
  EXPECT_FALSE(dati::presenza::SessioneNegata(db_->Motore(conn_)).empty());
  // Told once: the next lock says nothing.
  messaggi_.clear();
  Esito altro = Blocca(77, {.msg = -1});
  EXPECT_EQ(altro.ris, kBloccoPreso);
  EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
  // The server lets sessions in again: the thread, trying every second at
  // first and every ten at the most, opens it well before the rows' stamps
  // (every 30 s) would age.
  admin->Esegui("ALTER DATABASE " + db + " CONNECTION LIMIT -1");
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(25);
  while (!dati::presenza::SessioneNegata(db_->Motore(conn_)).empty() && std::chrono::steady_clock::now() < fine)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(dati::presenza::SessioneNegata(db_->Motore(conn_)).empty());
  SbloccaDoc(&e.chiave);
  SbloccaDoc(&altro.chiave);
}

TEST_F(BlocchiServer, ALockRowTheUnlockCouldNotDeleteGoesAtTheNextRelease) {
  SALTA_SENZA_SERVER();
  RigaLasciataCancellataAlRilascioSeguente(
      {"CREATE FUNCTION guasto() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'guasto'; END $$",
       "CREATE TRIGGER guasto BEFORE DELETE ON lockgest FOR EACH ROW EXECUTE FUNCTION guasto()"},
      {"DROP TRIGGER guasto ON lockgest"});
}

// The recordset a lock is held on lost (its connection gone and back, say):
// the state of the lock is written on its row read again, and the unlock
// still removes it. A key holding no lock still fails.
TEST_F(Blocchi, AHeldLocksStateIsWrittenAfterItsRecordsetWasLost) {
  Esito e = Blocca(80, {.msg = -1});
  ASSERT_EQ(e.ris, kBloccoPreso);
  G().goRecLock->ChiudiRecordset(e.chiave);
  Esito s = Blocca(80, {.nuovo = 0, .msg = -1, .chiave = e.chiave, .stato = "B"});
  EXPECT_EQ(s.ris, kBloccoPreso);
  EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
  EXPECT_EQ(Righe(" Where NumReg = 80 And Stato = 'B'"), 1);
  SbloccaDoc(&s.chiave);
  EXPECT_EQ(Righe(), 0);
  EXPECT_EQ(Blocca(80, {.nuovo = 0, .chiave = "nessuna"}).ris, kBloccoErrore);
}

TEST_F(BlocchiServer, AtTheStartOnlyThisUsersLocksOfAProgramGoneFromThisMachineAreCleared) {
  SALTA_SENZA_SERVER();
  AllAvvioSoloIPropriFiniti();
}
TEST_F(BlocchiServer, AtTheEndALockTheReleaseCouldNotDeleteIsTriedOnceMoreWithItsWorkingRows) {
  SALTA_SENZA_SERVER();
  AllUscitaUltimoTentativo(
      {"CREATE FUNCTION guasto() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'guasto'; END $$",
       "CREATE TRIGGER guasto BEFORE DELETE ON lockgest FOR EACH ROW EXECUTE FUNCTION guasto()"},
      {"DROP TRIGGER guasto ON lockgest"});
}
TEST_F(BlocchiServer, ALockRowOfThisProcessNoKeyHoldsIsTakenOverNotRefused) {
  SALTA_SENZA_SERVER();
  UnaRigaPropriaPersaERipresa();
}

// Two programs of one user on one DDT: the second took it once the first's
// lock was gone; the first writes and releases only its own row.
TEST_F(Blocchi, AProgramWritesAndReleasesOnlyItsOwnLockRowNeverAnotherOfTheSameUser) {
  UnAltroProgrammaHaPresoIlDdt([] {});
}

// The same on the server, the first program's session ended by the server
// (an idle limit, a restart) while the program lives on: it takes a session
// up again at its next call, and finds the DDT held by the other.
TEST_F(BlocchiServer, AProgramWhoseSessionTheServerEndedWritesAndReleasesOnlyItsOwnRow) {
  SALTA_SENZA_SERVER();
  UnAltroProgrammaHaPresoIlDdt([this] {
    auto admin = server_->Apri(false);
    admin->Esegui(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
        "pg_backend_pid()");
    // The program's next call meets the loss once and takes a session up.
    try {
      Righe();
    } catch (const vb::Errore&) {
    }
  });
}

// Another program's insert won by a moment (a duplicate key): its row is
// read again and its holder named, with the computer it runs on.
TEST_F(BlocchiServer, ALockLostByAMomentNamesItsHolder) {
  SALTA_SENZA_SERVER();
  auto altro = server_->Apri(false);
  altro->IniziaTransazione();
  altro->Esegui("INSERT INTO lockgest (tipo, anno, numreg, utente, stato, gestione, macchina, processo) "
                "VALUES ('D', 2026, 97, 'anna', '0', 'D', 'cassa-2', 4321)");
  // The other program commits once this one's insert waits on its row.
  std::thread conferma([&] {
    auto guarda = server_->Apri(false);
    for (int i = 0; i < 3000; ++i) {
      if (guarda->Interroga("SELECT count(*)::int FROM pg_stat_activity WHERE datname = current_database() AND "
                            "wait_event_type = 'Lock'")
              .righe.at(0)
              .at(0)
              .ToLong() > 0)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    altro->ConfermaTransazione();
  });
  std::string chi;
  int16_t nuovo = -1;
  std::string chiave, u, g = "D", v;
  const int16_t ris = BloccaDoc({.psStato = "0", .psTipo = "D", .piAnno = 2026, .plNumReg = 97, .piNuovo = nuovo,
                                 .piMsg = -1, .psKey = chiave, .psNomeDoc = "Il DDT", .psUtente = u, .psGestione = g,
                                 .psVarie = v, .psDetentore = &chi});
  conferma.join();
  EXPECT_EQ(ris, kBloccoConteso);
  EXPECT_EQ(u, "anna");
  EXPECT_EQ(chi, "anna sul computer cassa-2");
  ASSERT_EQ(messaggi_.size(), 1u);
  EXPECT_EQ(messaggi_[0],
            "Il DDT (anno: 2026 - Num.: 97) è in uso da:\r\nanna sul computer cassa-2\r\nImpossibile effettuare "
            "variazioni\r\nSe nessuno lo sta usando sbloccare con l'utility: \r\nGestione DDT Interrotti");
  SbloccaDoc(&chiave);
  EXPECT_EQ(Righe(" Where NumReg = 97 And Utente = 'anna'"), 1);
}
