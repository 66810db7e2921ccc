// The server's diagnostics as the program reads them, without a server:
// what a state and its words become, and what the log says of a session
// the server ended.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "support/Errori.h"

namespace {

using dati::odbc::Diagnosi;

// A serialization failure and a deadlock are the server's conflicts of two
// sessions: told as such, and tried again, never as another user's change
// nor as data another user holds.
TEST(DiagnosiOdbc, SerializationFailuresAndDeadlocksAreConflictsNotAnotherUsersChange) {
  const struct {
    const char* stato;
    const char* parole;
  } casi[] = {
      {"40001", "ERROR: could not serialize access due to concurrent update;\nError while executing the query"},
      {"40001", "ERROR: could not serialize access due to read/write dependencies among transactions"},
      {"40P01", "ERROR: deadlock detected"},
  };
  const std::string conflitto = messaggi::Testo(MsgErroriDati::ConflittoServer);
  for (const auto& k : casi) {
    SCOPED_TRACE(k.parole);
    std::string d;
    EXPECT_EQ(prova::NumeroErrore([&] { dati::odbc::SollevaDiagnosi(Diagnosi{k.stato, k.parole, ""}); }, &d),
              dati::ErrConflittoServer);
    EXPECT_EQ(d.rfind(conflitto, 0), 0u) << d;
    for (const char* p : {"modificat", "bloccat", "altro utente", "Error while"}) EXPECT_EQ(d.find(p), std::string::npos) << d;
    EXPECT_NE(dati::ErrConflittoServer, dati::ErrRigaCambiata);
    EXPECT_NE(dati::ErrConflittoServer, dati::ErrBloccato);
  }
  // A lock waited for too long stays data held by another.
  EXPECT_EQ(prova::NumeroErrore([] {
              dati::odbc::SollevaDiagnosi(Diagnosi{"55P03", "ERROR: canceling statement due to lock timeout", ""});
            }),
            dati::ErrBloccato);
}

// The cause the server gave for ending the session, by its state or, under
// the driver's own state, by its words; none when it gave none.
TEST(DiagnosiOdbc, TheLogNamesTheCauseTheServerGaveForEndingTheSession) {
  const struct {
    const char* stato;
    const char* parole;
    std::optional<MsgErroriDati> causa;
  } casi[] = {
      {"57P05", "FATAL: terminating connection due to idle-session timeout", MsgErroriDati::FineInattiva},
      {"08S01", "FATAL: terminating connection due to idle-session timeout", MsgErroriDati::FineInattiva},
      {"25P03", "FATAL: terminating connection due to idle-in-transaction timeout",
       MsgErroriDati::FineTransazioneInattiva},
      {"08S01", "FATAL: terminating connection due to idle-in-transaction timeout",
       MsgErroriDati::FineTransazioneInattiva},
      {"57P01", "FATAL: terminating connection due to administrator command", MsgErroriDati::FineAmministratore},
      {"08S01", "FATAL: terminating connection due to administrator command", MsgErroriDati::FineAmministratore},
      {"57P02", "WARNING: terminating connection because of crash of another server process",
       MsgErroriDati::FineGuastoServer},
      {"57P03", "FATAL: the database system is shutting down", MsgErroriDati::FineNonAccetta},
      {"57P05", "", MsgErroriDati::FineInattiva},
      {"08S01", "server closed the connection unexpectedly", std::nullopt},
      {"40001", "ERROR: could not serialize access", std::nullopt},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(std::string(k.stato) + " " + k.parole);
    EXPECT_EQ(dati::odbc::CausaFineSessione(Diagnosi{k.stato, k.parole, ""}), k.causa);
  }
  // Each cause its own words, none the administrator's but its own.
  for (const MsgErroriDati t : {MsgErroriDati::FineInattiva, MsgErroriDati::FineTransazioneInattiva,
                                MsgErroriDati::FineGuastoServer, MsgErroriDati::FineNonAccetta})
    EXPECT_EQ(messaggi::Testo(t).find("amministratore"), std::string::npos) << messaggi::Testo(t);
}

}  // namespace
