// Opening of the company database: the suite ini found, the database's own
// ini chosen, the parameters confirmed when asked, the login.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/ParametriMenu.h"
#include "common/frmConn.h"
#include "common/mainDdt.h"
#include "common/utilprg.h"
#include "platform/dati/Motore.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/InputBox.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "startup/Avvio_Messaggi.h"

namespace {

using vb::FC;

std::string IniSuite(const std::string& sezione, const std::string& chiave) {
  std::string v;
  FC().LeggiIniFile(sezione, chiave, vb::Variant(""), v, G().gsFileIni);
  return v;
}

// GetPrivateProfileInt: the leading number of the value, the default when
// the key is absent.
long IntIni(const std::string& sezione, const std::string& chiave, long def) {
  std::string v;
  if (FC().LeggiIniFile(sezione, chiave, vb::Variant(""), v, G().gsFileIni) == 0) return def;
  return static_cast<long>(vb::Val(v));
}

std::string CartellaProgramma() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : p.parent_path().string();
}

std::string CartellaCorrente() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string(".") : p.string();
}

int16_t Rinuncia() {
  mainDdt::RilasciaDopoErrore(-1);
  return -1;
}

}  // namespace

namespace utilprg {

int16_t ApriDbAzienda(const std::string& psFileIni, std::shared_ptr<dati::GestDatabase>& pgDb,
                      std::string& psConnAzienda, const std::string& psFileInst) {
  Globali& g = G();
  const auto& fc = FC();
  const std::string crlf = "\r\n";
  // 1.
  g.gsPwdDbAzie = vb::TestoNullVuoto(ComLock::LeggiParMenu("PwdDbAzie"));
  g.gsSepDecimali = fc.SepDecimali();
  g.gsSepOra = fc.SepOra();

  // 2. The suite ini, when the menu gave none.
  if (fc.Vuoto(vb::Variant(g.gsFileIni))) {
    std::vector<std::function<std::string()>> candidati = {
        [&] { return vb::Trim(fc.LeggiSwitch(g.gsRigaComando, "I")); },
        [&] {
          std::string v;
          fc.LeggiIniFile("Setup", "IniPrincipale", vb::Variant(""), v, psFileInst);
          return v;
        },
        [&] { return fc.CartellaSistema() + "\\" + psFileIni; },
        [&] { return CartellaProgramma() + "/main/" + psFileIni; },
        [&] { return CartellaCorrente() + "/" + psFileIni; },
        [&] { return CartellaProgramma() + "/" + psFileIni; },
    };
    for (const auto& c : candidati) {
      const std::string f = c();
      if (!f.empty() && fc.EsisteFile(f)) {
        g.gsFileIni = f;
        break;
      }
    }
    if (fc.Vuoto(vb::Variant(g.gsFileIni))) {
      vb::MsgBox(messaggi::Testo(MsgAvvio::IniNonTrovato), vb::vbCritical);
      return Rinuncia();
    }
  }

  while (true) {
    // 3. The database's ini: chosen from the list, or the default one.
    std::string scelta;
    const long n = IntIni("Parametri Generali", "NumIni", 0);
    if (n >= 1) {
      std::string prompt = messaggi::Testo(MsgAvvio::NumeroIniScelto, {std::to_string(n)});
      for (long i = 1; i <= n; ++i)
        prompt += crlf + std::to_string(i) + " -> " + IniSuite("Lista File Ini", "OrdIniDBase" + std::to_string(i));
      const int16_t r = fc.ValInt(vb::Variant(vb::InputBox(prompt, messaggi::Testo(MsgAvvio::TitoloSceltaIni), "0")));
      if (r >= 1 && r <= n) scelta = IniSuite("Lista File Ini", "OrdIniDBase" + std::to_string(r));
    }
    if (scelta.empty()) {
      scelta = IniSuite("Parametri Generali", "OrdIniDBase");
      if (scelta.empty()) {
        vb::MsgBox(messaggi::Testo(MsgAvvio::IniDatabaseNonTrovato), vb::vbCritical);
        return Rinuncia();
      }
    }
    g.gsFileIniDb = scelta;
    // 4-5. The parameters shown for confirmation when asked.
    const std::string vis = vb::UCase(IniSuite("Parametri Generali", "VisParam"));
    if (vis == "TUTTO" || vis == "DB1") {
      const int r = vb::MsgBox(messaggi::Testo(MsgAvvio::ParametriLetti,
                                               {scelta, g.gsNomeDBAzie, utilprg::SenzaPassword(g.gsConnectDBAzie)}),
                               vb::vbYesNoCancel | vb::vbQuestion);
      if (r == vb::vbNo) continue;
      // Only a plain Yes goes on: a box closed without an answer gives up.
      if (r != vb::vbYes) return Rinuncia();
    }
    break;
  }

  // A company the menu names by neither a database nor a connect text has
  // no section in the menu's ini (or its section lacks both keys): opening
  // nothing would only bring the driver's answer about a nameless data
  // source, which points nowhere near the fault.
  if (vb::Trim(g.gsNomeDBAzie).empty() && vb::Trim(g.gsConnectDBAzie).empty()) {
    const std::string fileMenu = vb::TestoNullVuoto(ComLock::LeggiParMenu("FileIniMenu"));
    const std::string ditta = vb::Trim(vb::TestoNullVuoto(ComLock::LeggiParMenu("CodDitta")));
    const std::string file =
        fileMenu.empty() ? std::string() : messaggi::Testo(MsgAvvio::FileDelMenu, {fileMenu});
    const std::string sezione =
        ditta.empty() ? std::string() : messaggi::Testo(MsgAvvio::DittaDelMenu, {ditta});
    vb::MsgBox(messaggi::Testo(MsgAvvio::DatabaseNonIndicato, {file, sezione}), vb::vbCritical);
    return Rinuncia();
  }

  // 6. The opening; an unreadable file may be repaired and opened again.
  while (true) {
    try {
      frmConn& f = FrmConn();
      f.Show();
      f.SetCaption(messaggi::Testo(MsgAvvio::TitoloConnPrimaria));
      ui::DoEvents();
      if (!pgDb) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::OggettoNonImpostato, {"goDbAzienda"}));
      psConnAzienda =
          vb::TestoNullVuoto(AziendaUtil::ApriDbLogin(*pgDb, g.gsNomeDBAzie, g.gsPwdDbAzie, g.gsConnectDBAzie));
      // The login has shown what the engine said; the user also needs to
      // know where the name of the database is written.
      if (vb::UgualeTesto(vb::Left(psConnAzienda, 4), "Err:") && psConnAzienda != "Err: " + std::to_string(dati::ErrPasswordDb)) {
        const std::string ditta = vb::TestoNullVuoto(ComLock::LeggiParMenu("DescAzie"));
        vb::MsgBox(vb::Trim(g.gsConnectDBAzie).empty()
                       ? messaggi::Testo(MsgAvvio::NonSiApreNome, {ditta})
                       : messaggi::Testo(MsgAvvio::NonSiApreConnessione,
                                         {ditta, utilprg::SenzaPassword(g.gsConnectDBAzie)}),
                   vb::vbExclamation | vb::vbOKOnly);
      }
      break;
    } catch (const vb::Errore& e) {
      const long codice = fc.CodiceErrore(e.Number());
      if (codice == dati::ErrFileDbIllegibile) {
        const int r = vb::MsgBox(messaggi::Testo(MsgComuni::DatabaseIllegibile, {g.gsNomeDBAzie}),
                                 vb::vbOKCancel | vb::vbQuestion);
        if (r == vb::vbOK && fc.VerifFile(g.gsNomeDBAzie) == 0) continue;
        return Rinuncia();
      }
      vb::MsgBox(messaggi::Testo(MsgComuni::AperturaNonRiuscita, {std::to_string(e.Number()), e.Description()}),
                 vb::vbCritical);
      return Rinuncia();
    }
  }
  // 7.
  g.gsAccMenuPwd = vb::TestoNullVuoto(ComLock::LeggiParMenu("AccMenuPwd"));
  return 0;
}

}  // namespace utilprg
