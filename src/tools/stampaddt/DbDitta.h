#pragma once
// The print program reaches the company as the DDT program does: the same
// database and connect text the menu hands over ("NomeDBAzie",
// "ConnectDBAzie"), the same server login ("SqlLogin", "SqlPwd", asked of
// the menu through "ChiediPwdSql" when it has none) or file password
// ("PwdDbAzie"), and the same readers of company and personal parameters.
#include <string>

namespace dati {
class GestDatabase;
}
namespace menu {
class ClientMenu;
}

namespace stampaddt {

// True for a database reached through a server login: a data-source name
// or a ".dsn" file; a full "ODBC;" connect text carries its own.
bool DatabaseConLogin(const std::string& nome);

// Opens the company database of the menu's launch on `db`: the connection
// key. A refused login or any other failure is raised, its description
// saying which database could not be opened.
std::string ApriDbDitta(dati::GestDatabase& db, menu::ClientMenu& client);

}  // namespace stampaddt
