// The e-mail of a printed DDT (EmailDdt.h): the suite's common database
// opened for the subject and body texts, the account and the title the mail
// names the DDT by, and the sending through the print library. StampaDdt.cpp
// calls it once the PDF is written, when the saved options ask for it.
#include "tools/stampaddt/EmailDdt.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/FileCondivisi.h"
#include "platform/sistema/IniFile.h"
#include "platform/sistema/Percorsi.h"
#include "platform/stampa/Email.h"
#include "platform/stampa/OggettoStampa.h"
#include "print/AziendaUtilStampe.h"
#include "services/Impostazioni.h"
#include "tools/stampaddt/DocumentoDdt.h"
#include "tools/stampaddt/StampaDdt.h"
#include "tools/stampaddt/StampaDdt_Messaggi.h"

namespace stampaddt {

void ApriDbComune(dati::GestDatabase& db, const std::string& iniSuite) {
  if (!G().gsConnMenu.empty()) return;
  std::string nome, drive, connect;
  if (!iniSuite.empty()) {
    vb::LeggiProfilo(iniSuite, "Menu", "NomeDB", nome);
    vb::LeggiProfilo(iniSuite, "Menu", "DriveDB", drive);
    vb::LeggiProfilo(iniSuite, "Menu", "Connect", connect);
  }
  if (vb::Trim(nome).empty()) vb::Solleva(-123, messaggi::Testo(MsgStampaDdt::DatabaseSenzaNome));
  if (vb::Mid(nome, 2, 1) != ":" && vb::Left(nome, 2) != "\\\\" && vb::Left(nome, 1) != "/") nome = drive + nome;
  const std::string k = db.ApriDatabase(vb::PercorsoLocale(nome), {.connessione = vb::Trim(connect)});
  G().gsNomeDbMenu = nome;
  G().gsConnMenu = k;
}

namespace {

// "04.01.0012 Ferramenta Rossi Srl": the account a DDT is addressed to.
std::string ContoClienteDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      db, conn, "",
      "Select GruppoCli, MastroCli, ContoCli, PianoConti.RagSoc as Nome from DdtTest Left Join PianoConti On "
      "(DdtTest.GruppoCli = PianoConti.Gruppo AND DdtTest.MastroCli = PianoConti.Mastro AND DdtTest.ContoCli = "
      "PianoConti.Conto) Where Anno = " +
          fc.ValoreSql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) +
          " AND NumRif = " + fc.ValoreSql(vb::Variant(static_cast<int32_t>(numRif)), vb::vbLong));
  std::string conto;
  if (!rs.NessunRecord(k)) {
    auto t = [&](const char* c) { return vb::Trim(rs.LeggiCampo(k, c).ToString()); };
    conto = t("GruppoCli") + "." + t("MastroCli") + "." + t("ContoCli");
    if (!t("Nome").empty()) conto += " " + t("Nome");
  }
  rs.ChiudiRecordset(k);
  return conto;
}

// The DDT as the mail names it (§Titolo§): as its PDF's title does.
std::string TitoloDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      db, conn, "",
      "Select PreDoc, NumDoc, DataDoc, DataRif from DdtTest Where Anno = " +
          fc.ValoreSql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) +
          " AND NumRif = " + fc.ValoreSql(vb::Variant(static_cast<int32_t>(numRif)), vb::vbLong));
  std::string titolo = TitoloDocumento("", 0, "", anno, numRif, "", "/");
  if (!rs.NessunRecord(k)) {
    auto data = [&](const char* c) {
      const vb::Variant v = rs.LeggiCampo(k, c);
      if (fc.Vuoto(v)) return std::string();
      const vb::Date d = v.ToDate();
      char b[16];
      std::snprintf(b, sizeof b, "%02d/%02d/%04d", d.Day(), d.Month(), d.Year());
      return std::string(b);
    };
    titolo = TitoloDocumento(vb::TestoOVuoto(rs.LeggiCampo(k, "PreDoc")), fc.ValLong(rs.LeggiCampo(k, "NumDoc")),
                             data("DataDoc"), anno, numRif, data("DataRif"), LeggiDatiDitta().sepPrefisso);
  }
  rs.ChiudiRecordset(k);
  return titolo;
}

}  // namespace

bool InviaEmailDdt(dati::GestDatabase& db, const std::string& conn, const std::string& iniSuite,
                   stampa::OpzioniStampa& o, const std::string& pdf, int anno, long numRif, std::string& errore,
                   stampa::CausaEmail* causa) {
  stampa::CausaEmail scarto;
  stampa::CausaEmail& tipo = causa ? *causa : scarto;
  tipo = stampa::CausaEmail::Altro;
  stampa::OggettoStampa s;
  // The options stay the caller's: the print object only lends them to the
  // module that loads the e-mail options.
  s.SetogOpzSta(std::shared_ptr<stampa::OpzioniStampa>(&o, [](stampa::OpzioniStampa*) {}));
  struct Rilascia {
    ~Rilascia() { AziendaUtilStampe::goStampaEmail = nullptr; }
  } rilascia;
  try {
    ApriDbComune(db, iniSuite);
    // The preferred kind of address is a personal parameter: read from the
    // menu as the program reads it, also when nobody wired a reader.
    const vb::Variant uno(std::string("1"));
    const vb::Variant scelta = G().gfLeggiParPers ? servizi::ParPers("StAltro", "EmailPredef", uno)
                               : G().goMenuClient  ? AziendaUtil::LeggiParPers("StAltro", "EmailPredef", uno)
                                                   : uno;
    const int predef = AziendaUtilStampe::NumEmailPredef(vb::TestoOVuoto(scelta));
    const std::string indirizzo = EmailClienteDdt(db, conn, anno, numRif, predef);
    // An address that is not one address stops here, its account named:
    // that is where the user mends it.
    for (const std::string& voce : vb::Split(vb::Replace(indirizzo, ",", ";"), ";")) {
      if (vb::Trim(voce).empty() || stampa::VoceIndirizzo(voce)) continue;
      tipo = stampa::CausaEmail::Indirizzo;
      errore = messaggi::Testo(MsgStampaDdt::EmailIndirizzoNonValido, {ContoClienteDdt(db, conn, anno, numRif)});
      return false;
    }
    // The templates name the document through the print's caption.
    o.ScriviOpzione("StampaCaption", 12, vb::Variant(TitoloDdt(db, conn, anno, numRif)));
    AziendaUtilStampe::goStampaEmail = &s;
    if (!indirizzo.empty()) o.ScriviOpzione("EmailTo", 12, vb::Variant(indirizzo));
    AziendaUtilStampe::ImpostaOpzEmail(indirizzo);
    // The log the parameters name is a Windows path as often as not
    // ("C:\Velnor\email.log"): written where that path lives here, its
    // folder made when missing, not as a file named after the whole text
    // in the current folder.
    const std::string log = vb::Trim(vb::TestoOVuoto(o.LeggiOpzione("EmailFileLog")));
    if (!log.empty()) {
      const std::string locale = vb::PercorsoLocale(log);
      vb::condivisi::CreaCartelle(std::filesystem::path(locale).parent_path().string());
      o.ScriviOpzione("EmailFileLog", 12, vb::Variant(locale));
    }
  } catch (const vb::Errore& e) {
    errore = messaggi::Testo(MsgStampaDdt::EmailNonRiuscito, {e.Description()});
    return false;
  }
  if (stampa::InviaEmail(o, pdf, errore, {.causa = &tipo})) return true;
  // The sender's own account of a failed exchange names the server and
  // where the PDF stays: said once, under this program's words.
  const std::string suo = stampa::InvioNonRiuscito(), incerto = stampa::InvioIncerto();
  if (errore.rfind(suo, 0) == 0) {
    errore = messaggi::Testo(MsgStampaDdt::EmailNonRiuscitoServer, {errore.substr(suo.size())});
    return false;
  }
  if (errore.rfind(incerto, 0) == 0) {
    errore = messaggi::Testo(MsgStampaDdt::EmailNonConfermatoServer, {errore.substr(incerto.size())});
    return false;
  }
  errore = messaggi::Testo(MsgStampaDdt::EmailNonRiuscito, {errore});
  std::error_code ec;
  if (std::filesystem::exists(pdf, ec)) errore += messaggi::Testo(MsgStampaDdt::EmailPdfResta, {pdf});
  return false;
}

}  // namespace stampaddt
