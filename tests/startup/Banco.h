#pragma once
// The test bench of the start-up: a stand-in menu server on a thread of its
// own, listening on a real socket in a private runtime folder; a company
// database and the suite ini in a private folder; the program started in
// this process on the server's command line. The message windows are
// answered and written down: the common message window (answers from
// risposteMsg_, 1 when none is queued), the plain message box (answers from
// risposteBox_, the default button when none) and the input box.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/UtilClient.h"
#include "common/frmConn.h"
#include "common/frmPrincipale.h"
#include "common/mainDdt.h"
#include "common/scZelUtilPrg.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/InputBox.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/menu/ClientMenu.h"
#include "platform/menu/ServerMenu.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "startup/RegistroForm.h"
#include "support/BackendMessaggi.h"
#include "support/CartellaBreve.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"

namespace prova {

// The header form as the menu channel sees it: the launch keys, the load
// result, the open sub-form, and the close protocol in its unload handler.
class FormTestata : public ui::Form {
 public:
  FormTestata() : ui::Form("frmDdtTest") {
    SetCaption("Documenti di trasporto");
    Crea(ui::Tipo::TextBox, "txt", 1);
  }
  std::string osKeySec, osKeyLancia, osKeySecLancia, osParamLancia, osParam;
  int oiLoadOk = 0;
  int oiInDett = -1;
  bool falliscaCaricamento = false;
  // Its load asks the menu something, as the real header's settings do.
  bool chiedeAlMenu = false;
  // What it asks next fails, and it tells the failure as the real header's
  // load does.
  bool diceIlGuasto = false;
  // Or it asks the user a value then, with the run time's input box.
  bool chiedeUnValore = false;
  std::string valoreAvuto = "nessuno";
  int passaA = 0, attivatoDaAltri = 0, fineStampa = 0;
  int modoChiusura = -1;
  std::vector<std::string> chiaviAlCaricamento;

  void Form_Load() override {
    chiaviAlCaricamento = {osKeySec, osKeyLancia, osKeySecLancia, osParamLancia, osParam};
    oiLoadOk = falliscaCaricamento ? -1 : 0;
    if (chiedeAlMenu) {
      try {
        ClientDelMenu().EseguiFunzione("CaricaTestata", "Tutti", menu::ValoreMenu());
        if (diceIlGuasto || chiedeUnValore) ClientDelMenu().LeggiParam("VersMenu");
      } catch (const vb::Errore&) {
        // A menu gone meanwhile: the load goes on as the header's does.
        if (diceIlGuasto) UtilClient::MsgErrMenu({.aggPri = Caption() + "\r\n"});
        if (chiedeUnValore) valoreAvuto = vb::InputBox("Numero del file da usare", "Scelta");
      }
    }
    // The form framework closes the splash at the end of a load.
    if (FrmConn().Caricata()) FrmConn().Unload();
  }
  void Form_QueryUnload(int&, int modo) override { modoChiusura = modo; }
  void Form_Unload(int&) override {
    UtilClient::ChiudiFormLancio(*this, modoChiusura == ui::vbFormControlMenu ? -1 : 0);
  }
  vb::Variant LeggiPerNome(const std::string& n) override {
    if (n == "osKeySec") return osKeySec;
    if (n == "osKeyLancia") return osKeyLancia;
    if (n == "osKeySecLancia") return osKeySecLancia;
    if (n == "osParamLancia") return osParamLancia;
    if (n == "osParam") return osParam;
    if (n == "oiLoadOk") return oiLoadOk;
    if (n == "oiInDett") return oiInDett;
    return ui::Form::LeggiPerNome(n);
  }
  void ScriviPerNome(const std::string& n, const vb::Variant& v) override {
    if (n == "osKeySec") osKeySec = v.ToString();
    else if (n == "osKeyLancia") osKeyLancia = v.ToString();
    else if (n == "osKeySecLancia") osKeySecLancia = v.ToString();
    else if (n == "osParamLancia") osParamLancia = v.ToString();
    else if (n == "osParam") osParam = v.ToString();
    else ui::Form::ScriviPerNome(n, v);
  }
  vb::Variant ChiamaPerNome(const std::string& n, std::vector<vb::Variant>& a) override {
    if (n == "PassaA") return ++passaA;
    if (n == "AttivatoDaAltri") return ++attivatoDaAltri;
    if (n == "FineStampa") return ++fineStampa;
    return ui::Form::ChiamaPerNome(n, a);
  }
};

class Banco : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", runtime_.Dir().c_str(), 1);
    // Windows paths (the install ini "C:\\VelnorInst.ini") map into the test's folder.
    ::setenv("VELNOR_ROOT", dir_.Percorso("radice").c_str(), 1);
    ui::ImpostaBackend(&backend_);
    backend_.AzzeraScript();
    backend_.RispondiCon(messaggi_, risposteMsg_);
    AzzeraGlobali();
    menu::ClientMenu::ImpostaAttesaMassima(10);
    boxPrima_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int pulsanti, const std::string&) {
      box_.push_back(t);
      if (!risposteBox_.empty()) {
        int r = risposteBox_.front();
        risposteBox_.pop_front();
        return r;
      }
      switch (pulsanti & 7) {
        case vb::vbOKCancel: return static_cast<int>(vb::vbOK);
        case vb::vbYesNoCancel:
        case vb::vbYesNo: return static_cast<int>(vb::vbYes);
        default: return static_cast<int>(vb::vbOK);
      }
    });
    inputPrima_ = vb::ImpostaGestoreInputBox([this](const std::string& p, const std::string&, const std::string&) {
      input_.push_back(p);
      if (risposteInput_.empty()) return std::string();
      std::string r = risposteInput_.front();
      risposteInput_.pop_front();
      return r;
    });
    CreaDitta();
    ScriviIni();
  }

  void TearDown() override {
    // Whatever a test left open goes, so the next one starts clean.
    for (int giro = 0; giro < 20 && !ui::Forms().empty(); ++giro) {
      std::vector<ui::Form*> aperte = ui::Forms();
      for (auto it = aperte.rbegin(); it != aperte.rend(); ++it) {
        try {
          (*it)->Unload();
        } catch (...) {
          // Teardown: whatever the test left goes as far as it can; a failure here is not this
          // test's finding.
        }
      }
    }
    FermaServer();
    scZelUtilPrg::Rilascia();
    AzzeraGlobali();
    avvio::DimenticaForm("frmddttest");
    vb::ImpostaGestoreMsgBox(boxPrima_);
    vb::ImpostaGestoreInputBox(inputPrima_);
    ui::ImpostaBackend(nullptr);
    dittaServer_.reset();
  }

  void CreaDitta() {
    dati::GestDatabase db;
    prova::CreaDitta(db, nullptr, dir_.Percorso("ditta.db"), true);
  }

  // Before SetUp, which writes the menu's ini: the demonstration company on
  // a database of its own on the PostgreSQL test server, named to the menu
  // by its connect text in place of the SQLite file. False, and nothing
  // changes, when no test server is configured.
  bool DittaSuServer() {
    if (!PreparaDitta(Motore::Server, dittaServer_, true)) return false;
    dati::GestDatabase db;
    prova::CreaDitta(db, dittaServer_.get(), "", true);
    altraDitta_ = "ConnectDB=" + dittaServer_->Connessione() + "\n";
    senzaNomeDb_ = true;
    return true;
  }

  virtual void ScriviIni() {
    idMenu_ = "t" + std::to_string(::getpid()) + "-" + std::to_string(++contatore_);
    dir_.Scrivi("velnor.ini", "[Parametri Generali]\nOrdIniDBase=" + dir_.Percorso("ditta.ini") +
                                  "\n[Menu]\nNomeDB=" + dir_.Percorso("menu.db") + "\n[Base]\nTempoMaxCarStampa=2\n");
    dir_.Scrivi("ditta.ini", "[Configurazioni]\nFormatData=dd/mm/yyyy\n");
    dir_.Scrivi("menu.ini", "[Menu]\nId=" + idMenu_ + "\nUtente=mario\nTerminale=CASSA1\nDataLavoro=10/12/2026\n" +
                                "Ditta=DEMO\nIniSuite=" + dir_.Percorso("velnor.ini") + "\nNomeDB=" +
                                dir_.Percorso("menu.db") + "\n" + altroMenu_ + "[Ditta DEMO]\nDescrizione=Ditta dimostrativa\n" +
                                (senzaNomeDb_ ? std::string() : "NomeDB=" + dir_.Percorso("ditta.db") + "\n") +
                                altraDitta_ +
                                "[Parametri DEMO]\nMag.NumDecQta=3\nMag.KeyRicDDT=1\nMag.GesTaglie=S\n" + altriParametri_ +
                                "[Programma]\nChiave=DDT\nForm=frmddttest\nHelp=" + dir_.Percorso("Ddt.chm") + "\n" +
                                "[Stampa]\n" + stampa_ + altroIni_);
  }

  void AvviaServer() {
    ScriviIni();
    server_ = std::make_unique<menu::ServerMenu>(dir_.Percorso("menu.ini"));
    server_->Silenzioso(true);
    server_->Avvia();
    thread_ = std::thread([this] { server_->Esegui(); });
  }

  void FermaServer() {
    if (!server_) return;
    server_->Ferma();
    if (thread_.joinable()) thread_.join();
    server_.reset();
  }

  // The program's start on the command line of a launch of the server.
  void Avvia(bool registraTestata = true) {
    if (!server_) AvviaServer();
    if (registraTestata) avvio::RegistraForm("frmddttest", [this]() -> ui::Form& { return testata_; });
    G().gsRigaComando = server_->PreparaLancio(&finestra_) + rigaAgg_;
    AziendaUtil::AvviaPrg(40, "");
  }

  // Lets the program run until the condition holds (false after 5 s and
  // as many turns as an idle machine gives in that time: a loaded machine
  // gives them late, and stretches the limit with it).
  template <class F>
  bool Attendi(F condizione, int ms = 5000) {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    long giri = 0;
    while (!condizione()) {
      if (std::chrono::steady_clock::now() > fine && giri > ms) return false;
      ui::DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++giri;
    }
    return true;
  }

  // A menu command from the server, and the program's answer.
  menu::RispostaComando Comanda(const std::string& comando, const menu::ValoreMenu& param = {},
                                const std::string& programma = "DDT") {
    const long t = server_->InviaComando(programma, comando, param);
    std::optional<menu::RispostaComando> r;
    EXPECT_TRUE(Attendi([&] { return (r = server_->Risposta(t)).has_value(); })) << comando;
    return r.value_or(menu::RispostaComando{false, {}, -1, "nessuna risposta"});
  }

  static std::string Testo(const menu::RispostaComando& r) {
    if (!r.ok) return "ERR " + std::to_string(r.errore) + " " + r.descrizione;
    if (r.valore.IsEmpty() || r.valore.IsNull()) return "";
    if (r.valore.VarType() == vb::vbBoolean) return r.valore.ToBool() ? "True" : "False";
    return r.valore.ToString();
  }

  bool Evento(const std::string& e) const {
    for (const auto& x : server_->Eventi())
      if (x == e) return true;
    return false;
  }
  std::string Eventi() const { return vb::Join(server_->Eventi(), " / "); }

  // The DDT settings every start on the demo company needs before its own.
  static constexpr const char* kParametriDdt =
      "Fat.DocDdt=DDT\nFat.ElePrefDdt=AB\nFat.PrefDdt=\nFat.AspettoBene=01\nFat.CauTrasporto=01\n"
      "Fat.Trasporto=01\nDitta.InstDiBa=N\nMag.ListinoPrincipale=02\n";

  // The column "V" of the first row of a query on the company the program
  // opened; "" when there is no row.
  static std::string Valore(const std::string& sql) {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", sql);
    const std::string v = rs.NessunRecord(k) ? std::string() : rs.LeggiCampo(k, "V").ToString();
    rs.ChiudiRecordset(k);
    return v;
  }

  // The end check runs: the fake clock on by `ms`.
  void Orologio(int ms = 1) { backend_.AvanzaTempo(ms); }

  bool Chiuso() const { return ui::Forms().empty(); }

  prova::CartellaTemp dir_{"avvio"};
  prova::CartellaBreve runtime_;
  BackendMessaggi backend_;
  std::unique_ptr<menu::ServerMenu> server_;
  std::thread thread_;
  std::string idMenu_, finestra_;
  std::string altroMenu_, altraDitta_, altriParametri_, stampa_, altroIni_, rigaAgg_;
  // A company named by its connect text alone, as a server company may be.
  bool senzaNomeDb_ = false;
  std::unique_ptr<DatabaseServer> dittaServer_;  // the company's database, when on the server
  FormTestata testata_;
  std::vector<std::string> messaggi_, box_, input_;
  std::deque<int> risposteMsg_, risposteBox_;
  std::deque<std::string> risposteInput_;
  vb::GestoreMsgBox boxPrima_;
  vb::GestoreInputBox inputPrima_;
  static inline int contatore_ = 0;
};

}  // namespace prova
