// The start-up sequence: from the menu server's command line to the form
// the menu asked for.
#include <new>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/UtilClient.h"
#include "common/frmConn.h"
#include "common/frmMsgCom.h"
#include "common/frmPrincipale.h"
#include "common/mainDdt.h"
#include "common/scZelUtilPrg.h"
#include "common/utilprg.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/menu/ClientMenu.h"
#include "print/AziendaUtilStampe.h"
#include "print/FrmSceltaStam.h"
#include "services/CambiDdt.h"
#include "services/ComLock.h"
#include "startup/Avvio_Messaggi.h"
#include "startup/RegistroForm.h"
#include "startup/scMenuComandiClie.h"

namespace {

using vb::FC;

std::string Ini(const std::string& sezione, const std::string& chiave, const std::string& def) {
  std::string v;
  FunVarie::LeggiParIni(sezione, chiave, def, v);
  return v;
}

// Failure C: a plain message box by the kind of error.
void ErroreAvvio(long numero, const std::string& descrizione, const std::string& origine = {}) {
  const long n = FC().CodiceErrore(numero);
  if (origine == FunVarie::kOrigineIni) {
    // A setting the user can mend: its file and key are in the text, and the
    // menu is not at fault.
    vb::MsgBox(messaggi::Testo(MsgAvvio::IniDaCorreggere, {descrizione}), vb::vbCritical | vb::vbOKOnly);
  } else if (n == FC().CodiceErrore(vb::ErrChiamataNonValida)) {
    vb::MsgBox(messaggi::Testo(MsgAvvio::MenuAssente), vb::vbCritical | vb::vbOKOnly);
  } else if (n == FC().CodiceErrore(7)) {
    vb::MsgBox(messaggi::Testo(MsgAvvio::MemoriaEsaurita), vb::vbCritical | vb::vbOKOnly);
  } else {
    vb::MsgBox(messaggi::Testo(MsgAvvio::ErroreAvvio, {std::to_string(n), descrizione}));
  }
}

// Start-up cannot go on: the end check closes the program, which then
// exits with a failure.
void Fallito() {
  G().giCodiceUscita = 1;
  mainDdt::ChiudiSubito();
}

// The menu's "fine" came while the start-up waited on one of its calls to
// the menu, and closed the program there: the rest of the start-up would
// take a presence, open a window or show a failure (the menu's connection
// gone with the close) in a program nobody drives any more, which would
// then never end. It stops, quietly, and the program ends.
// Whatever the close left loaded under a step still running (a window's
// load that asked the menu and went on) goes at the next tick, with
// nothing to ask, and the program with it.
bool ChiusoDalMenu() {
  if (!G().gbChiusoDalMenu) return false;
  if (!ui::Forms().empty()) mainDdt::ChiudiSubito();
  return true;
}

// The settings file's section of the screen factors: a key the settings
// carry, never shown.
constexpr const char* kSezioneVideo = "Risoluzione Video";

// The screen factors of that section; the "Help" factor is handed back for
// the look-up window.
double FattoriVideo() {
  Globali& g = G();
  auto leggi = [](const char* chiave, const char* def) {
    return FC().ValDouble(vb::Variant(Ini(kSezioneVideo, chiave, def)), true);
  };
  g.gdRisVidGenerale = leggi("Generale", "0");
  g.gdRisVidBase = g.gdRisVidGenerale == -2 ? leggi("PersBase", "0") : g.gdRisVidGenerale;
  auto fattore = [&](const char* chiave) {
    double v = leggi(chiave, "-2");
    if (v == -2) v = g.gdRisVidGenerale != -2 ? g.gdRisVidGenerale : g.gdRisVidBase;
    if (v == -2 || v == 0) {
      int larg = 0, alt = 0;
      v = FC().ValDouble(FunVarie::CalcFattVideo(larg, alt), true);
    }
    return v;
  };
  g.gdRisVidStaVid = fattore("StaVid");
  const double help = fattore("Help");
  g.gdRisVidMsgCom = fattore("MsgCom");
  return help;
}

// The program-wide answerers of the shared services: company and personal
// parameters from the menu server, the splash of the form framework, the
// look-up library's way back to the menu.
// The program's sessions on a database server show who they are to the
// other users' ("ddt mario@T01"), who are told it when they wait for rows
// held here.
void NomeSessioneServer(const std::string& programma) {
  try {
    menu::ClientMenu& c = *G().goMenuClient;
    dati::ImpostaNomeSessioneServer(programma + " " + c.Utente() + "@" + c.Terminale());
  } catch (const vb::Errore&) {
    // A menu that does not tell them: the sessions keep the login and machine.
  }
}

void Collega() {
  Globali& g = G();
  AziendaUtil::CollegaParametri();
  g.gfPrepFrmConn = []() -> ui::Form* {
    AziendaUtil::PrepFrmConn(-1, 0);
    return &FrmConn();
  };
  scZelUtilPrg::ImpostaMostraMenu([] { mainDdt::MostraMenu(); });
  // A print sent by e-mail whose login is refused asks through the print
  // setup window's PDF/e-mail panel.
  AziendaUtilStampe::gChiediDatiEmail = ChiediDatiEmailPannello;
}

}  // namespace

namespace mainDdt {

void Main() { AziendaUtil::AvviaPrg(40, ""); }

vb::Variant ApriFormRichiesta(const std::string& psNomeForm, int16_t piMostra, const std::string& psKeySec,
                              const std::string& psChiLancia, const std::string& psKeySecLancia,
                              const std::string& psParamLancia) {
  const std::string nome = vb::Trim(psNomeForm);
  ui::Form* form = nome.empty() ? nullptr : avvio::FormRegistrata(nome);
  if (form) {
    const std::string nomeForm = form->Name();
    UtilClient::ApriForm(form, nomeForm, piMostra, psKeySec, psChiLancia, psKeySecLancia, psParamLancia, -1);
  } else {
    G().giCodiceUscita = 1;
    UtilClient::MsgEChiudi(messaggi::Testo(MsgAvvio::FormInesistente), {.chiudi = -1});
  }
  return vb::Variant();
}

}  // namespace mainDdt

namespace AziendaUtil {

void AvviaPrg(long piNumPrg, const std::string& psNomePrg) {
  Globali& g = G();
  const auto& fc = FC();
  // 1-3. Settings of the run and the switches M and P.
  g.gsTipoIcone = "p";
  g.gbSuona = false;
  g.gsMotivoNoChiudi.clear();
  g.gsIdMenu = vb::Trim(fc.LeggiSwitch(g.gsRigaComando, "M"));
  const std::string p = vb::Trim(fc.LeggiSwitch(g.gsRigaComando, "P"));
  const long blank = vb::InStr(1, p, " ", vb::vbTextCompare);
  if (blank == 0) {
    g.gsKeyPrg = p;
    g.gsParamPrg.clear();
  } else {
    g.gsParamPrg = vb::Mid(p, blank + 1);
    g.gsKeyPrg = vb::Left(p, blank - 1);
  }

  // 4. The hidden main form.
  frmPrincipale& principale = FrmPrincipale();
  principale.Load();
  g.gfrmPrincipale = &principale;

  // 5. The menu connection (failure A).
  std::string prepProcCorr;
  try {
    if (!g.goMenuComandiClie) g.goMenuComandiClie = std::make_shared<scMenuComandiClie>();
    g.goMenuClient = g.goMenuComandiClie->ogMenuClient();
    g.goMenuClient->Connetti(g.gsIdMenu, g.gsKeyPrg, g.gsParamPrg);
    prepProcCorr = vb::TestoNullVuoto(g.goMenuClient->EseguiFunzione("PrepProcCorr", "Tutti"));
  } catch (const vb::Errore&) {
    if (ChiusoDalMenu()) return;
    frmMsgCom::Avviso(messaggi::Testo(MsgAvvio::MenuAssente));
    Fallito();
    return;
  }
  NomeSessioneServer("ddt");
  Collega();

  // 6. The help file of the launch (failure B).
  try {
    g.gsFileHelp = vb::Trim(fc.LeggiSwitch(ClientDelMenu().InfoLancio().osParam, "H"));
  } catch (const vb::Errore&) {
    if (ChiusoDalMenu()) return;
    frmMsgCom::Avviso(messaggi::Testo(MsgAvvio::CollegamentoMenu));
    Fallito();
    return;
  }

  // 7-17 (failure C).
  try {
    menu::ClientMenu& client = ClientDelMenu();
    g.gsFileIni = client.PercorsoIni();
    PrepFrmConn(-1, -1);
    g.gsNomeDBAzie = vb::TestoNullVuoto(client.LeggiParam("NomeDBAzie"));
    g.gsConnectDBAzie = vb::TestoNullVuoto(client.LeggiParam("ConnectDBAzie"));
    if (!g.goDbAzienda) g.goDbAzienda = std::make_shared<dati::GestDatabase>();
    // The opening tells its own failures.
    if (utilprg::ApriDbAzienda("velnor.ini", g.goDbAzienda, g.gsConnAzienda, "C:\\VelnorInst.ini") != 0) {
      Fallito();
      return;
    }
    if (fc.Vuoto(vb::Variant(g.gsConnAzienda)) || vb::UgualeTesto(vb::Left(g.gsConnAzienda, 4), "Err:")) {
      Fallito();
      return;
    }
    mainDdt::PrepParamDdt();
    // The locks this user's program left on this machine, its process gone
    // (killed, or its last release refused), go before the user meets them;
    // those its releases could not delete get a last try at the end.
    if (ChiusoDalMenu()) return;
    ComLock::TogliBlocchiInterrotti();
    ComLock::PrendiPresenza();
    // A company made by an earlier build gets the record of who changes its
    // DDTs before the first window can change one.
    CambiDdt::Completa(*g.goDbAzienda, g.gsConnAzienda);
    UtilClient::ImpostaPrimaDelRilascio([] { ComLock::TogliBlocchiRimasti(); });
    const double fattoreAiuto = FattoriVideo();
    PreparaAiuti(fattoreAiuto);
    const std::string form = vb::Trim(fc.LeggiSwitch(g.gsRigaComando, "F"));
    // Registration with the menu.
    const double versMenu = fc.ValDouble(client.LeggiParam("VersMenu"), true);
    const vb::Variant programma = piNumPrg == -1 ? vb::Variant(psNomePrg) : vb::Variant(piNumPrg);
    if (versMenu >= 1.07)
      client.EseguiFunzione("AddSeg", "Tutti", menu::ValoreMenu(std::vector<vb::Variant>{programma, prepProcCorr}));
    else
      client.EseguiFunzione("AddSeg", "Tutti", menu::ValoreMenu(programma));
    g.gsBeepCome = Ini("Parametri Generali", "BeepCome", "");
    g.gbLisSpostaCurs = vb::UCase(Ini("Config", "LisSpostaCurs", "N")) == "S";
    g.gbLisClickNoSel = vb::UCase(Ini("Config", "LisClickNoSel", "N")) == "S";
    g.gsDataMinima = vb::TestoNullVuoto(LeggiParPers("Tutti", "DataMinima", "01/01/1900"));
    if (ChiusoDalMenu()) return;
    const menu::InfoLancio info = client.InfoLancio();
    mainDdt::ApriFormRichiesta(form, -1, g.gsParamPrg, info.osChiLancia, info.osKeySecLancia, info.osParamLancia);
    // A "fine" met while the window loaded (its load asks the menu too).
    ChiusoDalMenu();
  } catch (const vb::Errore& e) {
    if (ChiusoDalMenu()) return;
    ErroreAvvio(e.Number(), e.Description(), e.Source());
    Fallito();
  } catch (const std::bad_alloc&) {
    ErroreAvvio(7, vb::DescrizioneErrore(7));
    Fallito();
  }
}

}  // namespace AziendaUtil
