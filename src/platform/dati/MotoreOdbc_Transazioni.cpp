// Transactions that nest: the outermost begins and ends the server's own
// (the driver opens it with the next statement), the inner ones are
// savepoints. A transaction in which a gathered write failed is never
// committed, and nothing stays open after an end that failed.
#include <algorithm>
#include <string>

#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace dati::odbc {

void ConnessioneOdbc::Autocommit(bool si) {
  Verifica(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                             reinterpret_cast<SQLPOINTER>(si ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                             SQL_IS_UINTEGER));
}

void ConnessioneOdbc::IniziaDentro() {
  // Writes gathered belong below the new level: a rollback of it must not
  // take them.
  Svuota();
  if (livello_ == 0) {
    // The driver opens the server's transaction with the next statement.
    Autocommit(false);
    savepointAperto_ = false;
    transazioneVuota_ = true;
    isolamentoTransazione_ = isolamentoSessione_;
  } else {
    // The statement savepoint goes first: released later, it would take
    // this one with it.
    Diretta(std::string(savepointAperto_ ? "RELEASE SAVEPOINT ddt_istr; " : "") + "SAVEPOINT " +
            Savepoint(livello_));
    savepointAperto_ = false;
  }
  ++livello_;
}

void ConnessioneOdbc::FineTransazione(SQLSMALLINT come, bool giaInviata) {
  if (!giaInviata) Conta();
  raccolte_ = Raccolte{};
  guasto_.reset();
  const SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, dbc_, come);
  const Diagnosi d = SQL_SUCCEEDED(r) ? Diagnosi{} : LeggiDiagnosi(SQL_HANDLE_DBC, dbc_);
  livello_ = 0;
  savepointAperto_ = false;
  FineTransazioneAttesa(come == SQL_COMMIT && SQL_SUCCEEDED(r));
  if (!SQL_SUCCEEDED(r)) {
    // Whatever failed, nothing may stay open for the next statement to
    // commit by accident.
    SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    SollevaDiagnosi(d);
  }
  Autocommit(true);
  if (come == SQL_COMMIT) {
    // A test's fault after the work is stored (GuastoDopoConfermaProva).
    if (const std::string dopo = GuastoDopoConferma(); !dopo.empty()) Diretta(dopo);
  }
}

void ConnessioneOdbc::ConfermaDentro() {
  if (livello_ == 0) vb::Solleva(ErrSenzaTransazione, messaggi::Testo(MsgErroriDati::SenzaBeginTrans), kOrigine);
  try {
    if (livello_ == 1 && !raccolte_.almenoUna.empty() && !guasto_ &&
        std::none_of(raccolte_.almenoUna.begin(), raccolte_.almenoUna.end(), [](bool b) { return b; })) {
      // The commit travels with the writes gathered: the driver follows the
      // transaction's end in its result and has nothing left to send.
      static const std::string commit = "COMMIT";
      InviaRaccolte(&commit, {});
      FineTransazione(SQL_COMMIT, true);
      return;
    }
    Svuota();
    ControllaGuasto();
  } catch (...) {
    // A transaction a gathered write failed in is never committed: it ends
    // undone, and the failure is the commit's.
    if (livello_ == 1) {
      raccolte_ = Raccolte{};
      guasto_.reset();
      try {
        FineTransazione(SQL_ROLLBACK);
      } catch (const vb::Errore& e) {
        // On an error's way out: that error is the one reported.
        Tralasciato(MsgErroriDati::AnnullamentoNonRiuscito, e);
      } catch (...) {
        // No engine error (no memory left): the first error is still the one reported.
      }
    }
    throw;
  }
  if (livello_ > 1) {
    Diretta("RELEASE SAVEPOINT " + Savepoint(livello_ - 1));
    savepointAperto_ = false;
    --livello_;
    return;
  }
  FineTransazione(SQL_COMMIT);
}

void ConnessioneOdbc::AnnullaDentro() {
  if (livello_ == 0) vb::Solleva(ErrSenzaTransazione, messaggi::Testo(MsgErroriDati::SenzaBeginTrans), kOrigine);
  // Writes gathered since the level opened are undone by not being sent;
  // a failure at this level or above goes with it.
  raccolte_ = Raccolte{};
  if (guasto_ && livelloGuasto_ >= livello_) guasto_.reset();
  if (livello_ > 1) {
    const std::string sp = Savepoint(livello_ - 1);
    Diretta("ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp);
    // A lock wait set within it went back to what it was then.
    if (attesaImpostata_ != attesaStabile_) attesaImpostata_ = -1;
    savepointAperto_ = false;
    --livello_;
    return;
  }
  FineTransazione(SQL_ROLLBACK);
}

}  // namespace dati::odbc
