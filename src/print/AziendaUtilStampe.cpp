// The program's printer routines and the e-mail options of a print: the code
// behind AziendaUtilStampe.h, where its purpose is told.
#include "print/AziendaUtilStampe.h"

#include <cstdio>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/ZelOpenDbMenu.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/menu/ClientMenu.h"
#include "platform/sistema/IniFile.h"
#include "platform/stampa/Stampanti.h"
#include "print/Stampa_Messaggi.h"
#include "services/Impostazioni.h"

namespace AziendaUtilStampe {

// Selects how Printer() behaves. At 0 the object is refreshed from the Windows default printer at
// each call. At 1 it keeps the printer last assigned to it, which is what ImpostaStampanteStampa
// sets once it has found a listed printer. Code that switches the Windows default to reach a
// printer does so only at 0, because only then does Printer() see the switch.
int16_t giStampanteImp = 0;
// The print whose e-mail options are being filled, held without ownership. The loader below sets
// it before calling ImpostaOpzEmail, which works on this print and takes no print as an argument.
stampa::OggettoStampa* goStampaEmail = nullptr;
// Hook for the panel that asks for the e-mail data. While it is empty, ChiediDatiEmail shows a
// notice and answers false.
FunzChiediDatiEmail gChiediDatiEmail;

namespace {

// The library loads the e-mail options of a print through this module.
const bool gOpzEmailCollegate = [] {
  // Registered during static initialisation. A vb::Errore does not cross into the library: it
  // becomes a false result with its description in errore.
  stampa::OggettoStampa::CaricaOpzEmail() = [](stampa::OggettoStampa& s, std::string& errore) {
    goStampaEmail = &s;
    try {
      ImpostaOpzEmail("");
      return true;
    } catch (const vb::Errore& e) {
      errore = e.Description();
      return false;
    }
  };
  return true;
}();

}  // namespace

namespace {

// The library's PDF printer is named as the PDF parameters choose:
// "PDFCreator" unless only "UsaPdf995" is "S".
void AggiornaNomePdf() {
  // Without a menu client there are no parameters to read, so the library keeps the name it has.
  if (!G().goMenuClient) return;
  const auto si = [](const char* n) {
    return vb::UgualeTesto(vb::Trim(G().goMenuClient->LeggiParam(n).ToString()), "S");
  };
  stampa::ImpostaNomePdf(!si("UsaPdfCreator") && si("UsaPdf995") ? "PDF995" : "PDFCreator");
}

// Returns a copy of the first match. An empty result means that the name is empty or not in the
// library's list; several callers then fall back on the printer profile.
std::optional<stampa::Stampante> CercaStampante(const std::string& nome) {
  if (nome.empty()) return std::nullopt;
  for (const stampa::Stampante& s : stampa::Printers())
    if (vb::UgualeTesto(s.DeviceName, nome)) return s;
  return std::nullopt;
}

// The default printer as [windows] "device" gives it.
void LeggiDevice(std::string& nome, std::string& porta) {
  // The text is read as name, driver, port. For example "Laser,winspool,Ne00:" gives nome "Laser"
  // and porta "Ne00:", with the middle part skipped. With a single comma, all that follows it is
  // the port; with none, both results stay empty.
  std::string v = stampa::ProfiloDispositivo();
  // Keeps what comes before the first NUL. Without one, find returns npos and substr keeps the
  // whole text.
  v = v.substr(0, v.find('\0'));
  if (v.size() > 254) v.resize(254);
  nome.clear();
  porta.clear();
  const size_t a = v.find(',');
  if (a == std::string::npos) return;
  nome = v.substr(0, a);
  const size_t b = v.find(',', a + 1);
  porta = b == std::string::npos ? v.substr(a + 1) : v.substr(b + 1);
}

void MsgNonImpostabile(const std::string& su, const std::string& nome) {
  frmMsgCom::Avviso(messaggi::Testo(MsgStampa::NonImpostabile, {su, nome}));
}

}  // namespace

// Returns a reference to one shared object, so callers can assign a printer to it. While
// giStampanteImp is 0 the next call overwrites name and port again, so an assignment lasts only
// once the flag is 1. Copy a field before switching the default if the old value is still needed.
stampa::Stampante& Printer() {
  static stampa::Stampante p;
  if (giStampanteImp == 0) {
    // Following the default printer, as the runtime's object does.
    std::string nome, porta;
    LeggiDevice(nome, porta);
    p.DeviceName = nome;
    p.Port = porta;
    if (auto s = CercaStampante(nome)) p.DriverName = s->DriverName;
  }
  return p;
}

// The outputs tell three cases apart. A listed default leaves its name in psNome and psMancante
// empty; an unlisted one moves the name to psMancante and empties psNome; no default at all leaves
// both empty. psPorta is filled from the profile in either case.
std::optional<stampa::Stampante> LeggiStampanteDef(std::string& psNome, std::string& psMancante,
                                                   std::string& psPorta) {
  psMancante.clear();
  LeggiDevice(psNome, psPorta);
  if (auto s = CercaStampante(psNome)) return s;
  psMancante = psNome;
  psNome.clear();
  return std::nullopt;
}

// Does nothing at 0, where Printer() already follows the default. At 1 it copies the current
// default into the shared object and leaves the flag at 1, so later changes of the default are not
// followed. An unlisted default leaves the object as it was.
void RipristinaStampanteDef(std::string& psNome, std::string& psMancante, std::string& psPorta) {
  if (giStampanteImp != 1) return;
  if (auto s = LeggiStampanteDef(psNome, psMancante, psPorta)) Printer() = *s;
}

// The port is the text between the first and the second comma: "winspool,Ne01:,15,45" gives driver
// "winspool" and port "Ne01:". Without a second comma the port stays empty, and without any comma
// so does the driver.
void DividiDriverPorta(const std::string& psValore, std::string& psDriver, std::string& psPorta) {
  psDriver.clear();
  psPorta.clear();
  const size_t a = psValore.find(',');
  if (a == std::string::npos) return;
  psDriver = psValore.substr(0, a);
  const size_t b = psValore.find(',', a + 1);
  if (b != std::string::npos) psPorta = psValore.substr(a + 1, b - a - 1);
}

std::string LeggiPortaStampante(const std::string& psNome, std::string& psDriver) {
  std::string porta;
  DividiDriverPorta(stampa::ProfiloPortaStampante(psNome), psDriver, porta);
  return porta;
}

// Only the name is used; the driver and port arguments are ignored. A failure is raised as a
// vb::Errore carrying the library's text, which ImpostaStampanteDef catches and shows.
void ScriviStampanteDef(const std::string& psNome, const std::string&, const std::string&) {
  // The broadcast of win.ini: the next look at Printer() reads it again.
  std::string errore;
  if (!stampa::ScriviPredefinita(psNome, errore)) vb::Solleva(vb::ErrChiamataNonValida, errore);
}

// Changes the Windows default only if the profile gives both a driver and a port for the name. A
// name without them returns false silently, while a failed write also shows the error.
bool ImpostaStampanteDef(const std::string& psNome) {
  if (psNome.empty()) return false;
  try {
    std::string driver, porta;
    DividiDriverPorta(stampa::ProfiloPortaStampante(psNome), driver, porta);
    if (driver.empty() || porta.empty()) return false;
    ScriviStampanteDef(psNome, driver, porta);
    return true;
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
    return false;
  }
}

// The two lists run in parallel: pPorte[i] is the port of pNomi[i]. Names are skipped before
// either push, which keeps them aligned.
void LeggiListaStampanti(std::vector<std::string>& pNomi, std::vector<std::string>& pPorte) {
  AggiornaNomePdf();
  pNomi.clear();
  pPorte.clear();
  for (const std::string& n : stampa::ProfiloNomiStampanti()) {
    if (vb::Trim(n).empty() || VerifAltraSessione(n, 0)) continue;
    std::string driver;
    pNomi.push_back(n);
    pPorte.push_back(LeggiPortaStampante(n, driver));
  }
}

// Answers false for every printer, so the filter in LeggiListaStampanti drops only blank names.
bool VerifAltraSessione(const std::string&, long) { return false; }

std::string NormNomeStampante(const std::string& psNome) { return psNome; }

void MsgStampanteDefMancante(const std::string& psChiave, const std::string& psNome, const std::string& psSezione) {
  // The notice is shown even when section or key is empty; only the ini change needs both.
  frmMsgCom::Avviso(messaggi::Testo(MsgStampa::PredefinitaMancante, {psNome}));
  // Only a key already there is emptied, in whichever ini holds it (the
  // suite's or the database's own): otherwise the message comes back at
  // every print.
  if (!psSezione.empty() && !psChiave.empty())
    mainDdt::ScriviIni({.psSezione = psSezione, .psChiave = psChiave, .psValore = "", .pvMsg = vb::Variant(false),
                        .pvCreaSeManca = vb::Variant(false)});
}

// Tells whether psNome can be used, leaving the choice of printer to others. An empty name and a
// listed one pass at once. Otherwise, while the default is being followed, the name is tried as
// the Windows default and the earlier one is then set again. A name that fails is reported to the
// user.
bool VerifStampante(const std::string& psNome, const std::string& psStampante) {
  try {
    // Asking the print service, and switching the default there and back,
    // can take a while.
    FunVarie::ConClessidra clessidra;
    if (psNome.empty()) return true;
    if (CercaStampante(psNome)) return true;
    bool ok = false;
    if (giStampanteImp == 0) {
      // Taken as a copy before the switch, because the next Printer() call overwrites the shared
      // object with the new default.
      const std::string prima = Printer().DeviceName;
      if (ImpostaStampanteDef(psNome)) {
        // A successful switch is not enough: the default read back must bear the requested name.
        ok = vb::UgualeTesto(Printer().DeviceName, psNome);
        ImpostaStampanteDef(prima);
      }
    }
    if (!ok) MsgNonImpostabile(psStampante.empty() ? Printer().DeviceName : psStampante, psNome);
    return ok;
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
    return false;
  }
}

// Directs a print to the printer named in its options; an empty name keeps the current one and
// succeeds. A listed printer is placed in the shared object without touching the Windows default.
// An unlisted one is reached by changing that default, which is possible only while giStampanteImp
// is 0. pbMsg governs only the final notice, not the error that ImpostaStampanteDef may show.
bool ImpostaStampanteStampa(stampa::OpzioniStampa& pOpz, bool pbMsg) {
  const std::string nome = pOpz.osNomeStampante;
  if (nome.empty()) return true;
  AggiornaNomePdf();
  bool ok = false;
  if (auto s = CercaStampante(nome)) {
    // Assign first, then raise the flag: from then on Printer() stops refreshing and this printer
    // stays.
    Printer() = *s;
    giStampanteImp = 1;
    return true;
  }
  if (giStampanteImp == 0) {
    // The old default's name is recorded before the switch, since afterwards Printer() would
    // report the new one. If the switch fails, the option is emptied again.
    pOpz.ScriviOpzione("StampanteDefOri", 8, vb::Variant(Printer().DeviceName));
    if (ImpostaStampanteDef(nome)) {
      ok = vb::UgualeTesto(Printer().DeviceName, nome);
    } else {
      pOpz.ScriviOpzione("StampanteDefOri", 8, vb::Variant(std::string()));
    }
  }
  if (!ok && pbMsg) MsgNonImpostabile(Printer().DeviceName, nome);
  return ok;
}

// Fills the printer name and port in the options. With pbVerif, psNome is first checked against
// the options and then replaced by the name saved for this print, so the caller's string changes.
bool ImpostaStampanteOpz(std::string& psNome, stampa::OpzioniStampa& pOpz, bool pbVerif) {
  if (pbVerif) {
    if (psNome != pOpz.osNomeStampante) return false;
    // The suite ini first, then the database's: the print's saved printer.
    psNome.clear();
    FunVarie::LeggiParIni(pOpz.CodStampa, "NomeStampante", "", psNome);
    if (psNome.empty()) {
      std::string nome, mancante, porta;
      LeggiStampanteDef(nome, mancante, porta);
      // With no saved name the default is used, even an unlisted one: LeggiStampanteDef then
      // returns its name in mancante.
      pOpz.osNomeStampante = nome.empty() ? mancante : nome;
      pOpz.NomePorta = porta;
      return true;
    }
  }
  if (auto s = CercaStampante(psNome)) {
    pOpz.osNomeStampante = s->DeviceName;
    pOpz.NomePorta = s->Port;
    // Only a listed printer resets these two options to 0; the default taken above and the profile
    // lookup below leave them as they are.
    pOpz.ScriviOpzione("NumCassetto", 12, vb::Variant(0));
    pOpz.ScriviOpzione("NumTipoCarta", 12, vb::Variant(0));
    return true;
  }
  std::string driver;
  const std::string porta = LeggiPortaStampante(psNome, driver);
  // An empty port means the profile has no usable entry for the name. The options are left
  // unchanged.
  if (porta.empty()) return false;
  pOpz.osNomeStampante = psNome;
  pOpz.NomePorta = porta;
  return true;
}

bool StampanteRete(const stampa::Stampante& pPrt) {
  // rfind with position 0 is a "starts with" test: the name must begin with two backslashes, as a
  // network share does.
  if (pPrt.DeviceName.rfind("\\\\", 0) != 0 || !G().goMenuClient) return false;
  return vb::Trim(G().goMenuClient->LeggiParam("OSPlatform").ToString()) == "2";
}

// ---- E-mail options

namespace {

// Missing, empty and null parameters all become an empty string, so callers have a single case to
// test.
std::string Param(const std::string& nome) {
  if (!G().goMenuClient) return {};
  const vb::Variant v = G().goMenuClient->LeggiParam(nome);
  return v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
}

// goStampaEmail must already be set. ImpostaOpzEmail makes sure of it by calling Opz() first.
std::string Opzione(const std::string& nome) {
  const vb::Variant v = goStampaEmail->ogOpzSta()->LeggiOpzione(nome);
  return v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
}

// Raises "object not set" when there is no print or it has no options, so callers get a catchable
// vb::Errore.
stampa::OpzioniStampa& Opz() {
  if (!goStampaEmail || !goStampaEmail->ogOpzSta()) vb::Solleva(vb::ErrOggettoNonImpostato);
  return *goStampaEmail->ogOpzSta();
}

std::string Due(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// Indexed by month minus one. The first three letters also serve as the short form in §DataAbb§.
const char* const kMesi[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                             "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

std::string Vuoto(const std::string& s) { return vb::Trim(s); }

}  // namespace

// Subject and body come from the same stored record, chosen by EmailNumTesto: the description is
// the subject, the memo the body. The other names are read as plain parameters.
vb::Variant LeggiParEmail(const std::string& psNome) {
  if (vb::UgualeTesto(psNome, "EmailTesto") || vb::UgualeTesto(psNome, "EmailOggetto")) {
    if (G().gsConnMenu.empty()) ZelOpenDbMenu::ApriDbMenu();
    const std::string n = vb::Trim(Param("EmailNumTesto"));
    int16_t num = 0;
    if (!n.empty()) {
      try {
        num = static_cast<int16_t>(std::stoi(n));
      } catch (...) {
        vb::Solleva(vb::ErrTipoNonCorrisp);
      }
    }
    std::string memo, descr;
    // Only numbers 1 to 5 are looked up. An empty EmailNumTesto counts as 0, so subject and body
    // both come back empty, while text that does not start with a number raises a type mismatch.
    if (num >= 1 && num <= 5) ZelOpenDbMenu::GestMemo("PdfEmail", num, memo, descr);
    return vb::Variant(vb::UgualeTesto(psNome, "EmailTesto") ? memo : descr);
  }
  std::string v = Param(psNome);
  if ((psNome == "EmailInd" || psNome == "EmailReplay") && !v.empty()) {
    const std::string tipo = vb::UCase(vb::Trim(Param("EmailTipoInvio")));
    // For sending types other than S and E the address gets a display name, in the form "Centro"
    // <address>. An empty address is left empty, so no bare brackets are produced.
    if (tipo != "S" && tipo != "E") v = "\"" + Param("EmailCentro") + "\" <" + v + ">";
  }
  return vb::Variant(v);
}

// Replacements run one after another on the same text, so a value put in early may itself hold a
// later placeholder: §Data§ inside EmailPersOggetto is expanded too. Changing the order changes
// that result.
std::string SostituisciSegnaposti(std::string t, bool pbTesto) {
  auto sost = [&](const std::string& marca, const std::string& valore) {
    // A template may write a placeholder in any letter case (§data§).
    t = vb::Replace(t, "§" + marca + "§", valore, {.confronto = vb::vbTextCompare});
  };
  // The clock is read once, so all date and time placeholders agree even across midnight.
  const vb::Date ora = vb::Date::Now();
  sost("PersOgg", Param("EmailPersOggetto"));
  sost("Terminale", G().goMenuClient ? G().goMenuClient->Terminale() : std::string());
  sost("Login", Param("Login"));
  sost("Gruppo", Param("Gruppo"));
  // The firm by its name, where the company has one.
  const std::string ragSoc = vb::Trim(Param("Ditta.RagSoc"));
  sost("DescAzie", ragSoc.empty() ? Param("descazie") : ragSoc);
  sost("CodiceAzie", Param("codiceazie"));
  sost("IdAzienda", Param("idazienda"));
  sost("DescPrg", goStampaEmail ? Opzione("StampaDescPrg") : std::string());
  sost("Titolo", goStampaEmail ? Opzione("StampaCaption") : std::string());
  sost("CodSta", goStampaEmail && goStampaEmail->ogOpzSta() ? goStampaEmail->ogOpzSta()->CodStampa : std::string());
  // On 7 March, §Data§ starts with "07/03/", §DataLong§ with "07/marzo/" and §DataAbb§ with
  // "07/mar/", while §DataRov§ is the year followed by "0307".
  const std::string g = Due(ora.Day()), m = Due(ora.Month()), a = std::to_string(ora.Year());
  const std::string mese = kMesi[ora.Month() - 1];
  sost("Data", g + "/" + m + "/" + a);
  sost("DataRov", a + m + g);
  sost("DataLong", g + "/" + mese + "/" + a);
  sost("DataAbb", g + "/" + mese.substr(0, 3) + "/" + a);
  sost("Ora", Due(ora.Hour()) + ":" + Due(ora.Minute()));
  // Replaced in the body only, where 9:05 gives "0905"; in a subject the placeholder stays as
  // written.
  if (pbTesto) sost("OraRid", Due(ora.Hour()) + Due(ora.Minute()));
  return t;
}

// Copies the e-mail parameters into the options of the current print. It leaves them untouched
// unless EmailInvia is true, and raises an error if the essential data is missing.
void ImpostaOpzEmail(const std::string& psEmailTo) {
  stampa::OpzioniStampa& o = Opz();
  const vb::Variant invia = o.LeggiOpzione("EmailInvia");
  if (invia.IsEmpty() || invia.IsNull() || !invia.ToBool()) return;
  const std::string login = Param("EmailLogin"), pwd = Param("EmailPwd"), smtp = Param("EmailServerSMTP");
  const std::string to = Param("EmailTo"), temp = Opzione("EmailToTemp");
  // Login, password and server are all required, plus at least one recipient among the argument,
  // EmailToTemp and EmailTo. Values made only of spaces count as missing.
  if (Vuoto(login).empty() || Vuoto(pwd).empty() || Vuoto(smtp).empty() ||
      (Vuoto(psEmailTo).empty() && Vuoto(temp).empty() && Vuoto(to).empty())) {
    // The message says only whether the password is filled in, and never contains it.
    const std::string compilata =
        messaggi::Testo(pwd.empty() ? MsgStampa::PasswordNonCompilata : MsgStampa::PasswordCompilata);
    vb::Solleva(-123, messaggi::Testo(MsgStampa::DatiEmailInsufficienti, {login, compilata, smtp, to, temp}));
  }
  // The print's own EmailToTemp wins over the general EmailTo parameter.
  if (psEmailTo.empty()) o.ScriviOpzione("EmailTo", 12, vb::Variant(!temp.empty() ? temp : to));
  o.ScriviOpzione("EmailTipoInvio", 12, vb::Variant(Param("EmailTipoInvio")));
  o.ScriviOpzione("EmailOggetto", 12, vb::Variant(SostituisciSegnaposti(LeggiParEmail("EmailOggetto").ToString(), false)));
  o.ScriviOpzione("EmailTesto", 12, vb::Variant(SostituisciSegnaposti(LeggiParEmail("EmailTesto").ToString(), true)));
  // Read through LeggiParEmail rather than Param, so that EmailInd and EmailReplay get their
  // display name.
  for (const char* k : {"EmailFileLog", "EmailInd", "EmailCentro", "EmailSMTPtipo", "EmailServerSMTP", "EmailReplay"})
    o.ScriviOpzione(k, 12, LeggiParEmail(k));
  const std::string notifica = vb::UCase(vb::Trim(Param("EmailFlagNotifica")));
  bool flag = false;
  // Any other value, an empty one included, raises a type mismatch. The options above have been
  // written by then, those below have not.
  if (notifica == "S" || notifica == "TRUE" || notifica == "VERO" || notifica == "-1" || notifica == "1") flag = true;
  else if (notifica == "N" || notifica == "FALSE" || notifica == "FALSO" || notifica == "0") flag = false;
  else vb::Solleva(vb::ErrTipoNonCorrisp);
  o.ScriviOpzione("EmailFlagNotifica", 12, vb::Variant(flag));
  for (const char* k : {"EmailLogin", "EmailPwd", "EmailUsaSSL", "EmailDirStunnel", "EmailNumPorta", "EmailLogSee"})
    o.ScriviOpzione(k, 12, LeggiParEmail(k));
}

// Always gives a column from 1 to 4. "7" and "4.5" give 4, "2.5" and "0" give 1, "Comm" gives 3,
// and empty or unknown text gives 1.
int NumEmailPredef(const std::string& psValore) {
  const std::string v = vb::Trim(psValore);
  const vb::Variant n(v);
  if (!v.empty() && n.IsNumeric()) {
    const double d = n.ToDouble();
    if (d > 4) return 4;
    if (d >= 1 && d == static_cast<int>(d)) return static_cast<int>(d);
    return 1;
  }
  const std::pair<const char*, int> nomi[] = {{"Principale", 1}, {"Pri", 1},   {"Amministrativo", 2}, {"Amm", 2},
                                              {"Commerciale", 3}, {"Comm", 3}, {"Spedizione", 4},     {"Sped", 4}};
  for (const auto& [nome, num] : nomi)
    if (vb::UgualeTesto(v, nome)) return num;
  return 1;
}

// Opens the customer lookup with four e-mail columns and returns the address chosen. piColEmail
// receives the number of the e-mail column picked, or 0 when the choice was made on another
// column.
std::string AiutoEmailCliente(ui::Form& pgForm, int piIndice, int piTasto, int, const std::string& psFiltro,
                              bool pbNoScrivi, int& piColEmail) {
  piColEmail = 0;
  // An empty value or any exception falls back to the default, so a missing setting does not stop
  // the lookup.
  auto par = [](const char* sezione, const char* nome, const std::string& def) {
    try {
      const vb::Variant v = servizi::ParPers(sezione, nome, vb::Variant(def));
      const std::string t = v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
      return t.empty() ? def : t;
    } catch (...) {
      return def;
    }
  };
  const std::string titoli[4] = {par("Clienti", "DescEmailPri", messaggi::Testo(MsgStampa::ColEmailPrincipale)),
                                 par("Clienti", "DescEmailAmm", messaggi::Testo(MsgStampa::ColEmailAmministrativo)),
                                 par("Clienti", "DescEmailComm", messaggi::Testo(MsgStampa::ColEmailCommerciale)),
                                 par("Clienti", "DescEmailSped", messaggi::Testo(MsgStampa::ColEmailSpedizioni))};
  if (!G().goZelAiuto) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::AiutiNonInizializzati));
  aiuti::AiutiDecodifica& lib = *G().goZelAiuto;
  for (int c = 1; c <= 4; ++c) {
    // The first column is plain "Email", the others carry their number: "Email2", "Email3",
    // "Email4".
    lib.Parametri().ovLeggiPar("NomeCol" + std::to_string(c), vb::Variant(c == 1 ? std::string("Email")
                                                                                  : "Email" + std::to_string(c)));
    lib.Parametri().ovLeggiPar("DescCol" + std::to_string(c), vb::Variant(titoli[c - 1]));
  }
  // Clears the previous choice, which would otherwise be read below as if made now.
  lib.Risultato().ovLeggiPar("RetField", std::string());
  lib.Risultato().ovLeggiPar("Text", std::string());
  // Other keys stop here with an empty result, but the column names and titles have already been
  // set.
  if (piTasto < 113 || piTasto > 116) return {};
  int16_t scelto = 0;
  // The label is optional and is passed as null when the form lacks it; the text box with the same
  // index is required.
  ui::Controllo* descr = pgForm.Esiste("lab", piIndice) ? &pgForm.C("lab", piIndice) : nullptr;
  AziendaUtil::ApriAiuto({.psTipo = "Conto", .pgCodice = pgForm.C("txt", piIndice), .pgDescr = descr,
                          .piTasto = static_cast<int16_t>(piTasto),
                          .pvParAgg = aiuti::ChiaveAgg(vb::Variant(psFiltro)), .piScelto = scelto,
                          .psColonneAgg = "§pri§,Email,Email2,Email3,Email4,§dop§"});
  aiuti::AiutiDecodifica& ris = lib;
  const std::string campo = ris.Risultato().RetField();
  // Nothing was chosen: the text box keeps its content.
  if (campo.empty() && !scelto) return {};
  const std::string testo = ris.Risultato().Text();
  std::string indirizzo;
  const bool email = vb::UgualeTesto(vb::Left(campo, 5), "Email");
  if (email && !vb::Trim(testo).empty()) {
    indirizzo = testo;
  } else {
    auto colonna = [&](const std::string& c) {
      const vb::Variant v = ris.Risultato().RetVal(c);
      return v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
    };
    // The choice was on another column or on an empty address, so the preferred column is taken
    // from the settings. If that one is blank too, plain "Email" is used.
    const int n = NumEmailPredef(par("StAltro", "EmailPredef", "1"));
    if (n > 1) indirizzo = colonna("Email" + std::to_string(n));
    if (vb::Trim(indirizzo).empty()) indirizzo = colonna("Email");
  }
  if (!pbNoScrivi) pgForm.C("txt", piIndice).SetText(indirizzo);
  // "Email" has no digit and is column 1; for the others the last character is the number, so
  // "Email3" gives 3.
  if (vb::UgualeTesto(campo, "Email")) piColEmail = 1;
  else if (email) piColEmail = static_cast<int>(vb::FunzioniComuni::Istanza().ValInt(vb::Right(campo, 1)));
  return indirizzo;
}

// Returns true only if the panel was confirmed and, with pbCaricaOpz, the options could then be
// loaded.
bool ChiediDatiEmail(bool pbCaricaOpz, bool pbOpzDaStampa) {
  bool risposta = false;
  if (gChiediDatiEmail) {
    risposta = gChiediDatiEmail(pbCaricaOpz, pbOpzDaStampa);
  } else {
    frmMsgCom::Avviso(messaggi::Testo(MsgStampa::PannelloEmailAssente));
    return false;
  }
  if (pbCaricaOpz && risposta) {
    try {
      // Works on goStampaEmail, which must be set beforehand. A vb::Errore here turns the answer
      // to false without showing a message.
      ImpostaOpzEmail("");
    } catch (const vb::Errore&) {
      risposta = false;
    }
  }
  return risposta;
}

}  // namespace AziendaUtilStampe
