// The company database of the print program (DbDitta.h): the name and
// connect text asked of the menu, the server login or the file password set
// the way the DDT program sets them, a refused login told as such, and the
// readers of company and personal parameters pointed at the menu client.
#include "tools/stampaddt/DbDitta.h"

#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/menu/ClientMenu.h"
#include "tools/stampaddt/StampaDdt_Messaggi.h"

namespace stampaddt {

namespace {

using vb::FC;

bool Inizia(const std::string& s, const char* prefisso) {
  return vb::UgualeTesto(vb::Left(s, vb::Len(prefisso)), prefisso);
}

}  // namespace

bool DatabaseConLogin(const std::string& nome) {
  if (Inizia(nome, "ODBC;")) return false;
  return vb::UgualeTesto(vb::Right(nome, 4), ".dsn") || vb::InStr(nome, ".") == 0;
}

std::string ApriDbDitta(dati::GestDatabase& db, menu::ClientMenu& client) {
  const std::string nome = vb::TestoNullVuoto(client.LeggiParam("NomeDBAzie"));
  const std::string connect = vb::Trim(vb::TestoNullVuoto(client.LeggiParam("ConnectDBAzie")));
  if (DatabaseConLogin(nome)) {
    if (FC().Vuoto(db.LeggiVar("DbSqlPubPWD"))) {
      // The request lets the menu ask the user; the login is then found
      // where the program finds it.
      if (FC().Vuoto(client.LeggiParam("SqlLogin"))) client.LeggiParam("ChiediPwdSql");
      db.ScriviVar("DbSqlPubUID", 12, client.LeggiParam("SqlLogin"));
      db.ScriviVar("DbSqlPubPWD", 12, client.LeggiParam("SqlPwd"));
    }
  } else {
    db.ScriviVar("DbAccPWD", 12, client.LeggiParam("PwdDbAzie"));
  }
  try {
    return db.ApriDatabase(nome, {.connessione = connect});
  } catch (const vb::Errore& e) {
    if (FC().CodiceErrore(e.Number()) == dati::ErrLoginServer)
      vb::Solleva(e.Number(), messaggi::Testo(MsgStampaDdt::DatabaseLogin, {nome}));
    vb::Solleva(e.Number(), messaggi::Testo(MsgStampaDdt::DatabaseNonAperto, {nome, e.Description()}));
  }
  return {};
}

}  // namespace stampaddt
