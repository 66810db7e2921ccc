// The holder of the look-up library and the receiver of its events: the code
// behind scZelUtilPrg.h, where its purpose is told.
#include "common/scZelUtilPrg.h"

#include "common/Globali.h"
#include "common/frmPrincipale.h"
#include "common/mainDdt.h"
#include "platform/aiuti/FinestraAiuto.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/menu/ClientMenu.h"

namespace {

// Holds the single instance, null until Istanza fills it and again after Rilascia; a later Istanza
// then builds a new holder with a new library.
std::unique_ptr<scZelUtilPrg>& Globale() {
  static std::unique_ptr<scZelUtilPrg> p;
  return p;
}

std::function<void()>& MostraMenu() {
  static std::function<void()> f;
  return f;
}

}  // namespace

// The handlers keep a bare `this`, which stays good because the class cannot be copied and the
// destructor takes them out again.
scZelUtilPrg::scZelUtilPrg() : ogZelAiuti(std::make_shared<aiuti::AiutiDecodifica>()) {
  aiuti::SorgenteEventiAiuti& ev = ogZelAiuti->SorgenteEventi();
  ev.ClsMainMenuFrm = [this] { mgZelAiuto_ClsMainMenuFrm(); };
  ev.ClsPrepDecod = [this](const std::string& psId, const std::string& psKeyBase, const std::string& psCampo,
                           vb::Variant& pvValore, vb::Variant& pvSoloDecod, vb::Variant& pvSqlNoFiltro,
                           vb::Variant& pvRitorno) {
    mgZelAiuto_ClsPrepDecod(psId, psKeyBase, psCampo, pvValore, pvSoloDecod, pvSqlNoFiltro, pvRitorno);
  };
  ev.LanciaKeyPrim = [this](const std::string& k) { mgZelAiuto_LanciaKeyPrim(k); };
  ev.LanciaKeySec = [this](const std::string& k) { mgZelAiuto_LanciaKeySec(k); };
}

scZelUtilPrg::~scZelUtilPrg() {
  if (!ogZelAiuti) return;
  // The library may outlive the holder (goZelAiuto): it no longer calls here.
  aiuti::SorgenteEventiAiuti& ev = ogZelAiuti->SorgenteEventi();
  // `ev` is a reference, so this empties the library's own event source in place. It must come
  // before the reset, after which the library can no longer be reached from here.
  ev = aiuti::SorgenteEventiAiuti{};
  ogZelAiuti.reset();
}

// An installed callback wins over the menu client; with neither set the request is dropped.
void scZelUtilPrg::mgZelAiuto_ClsMainMenuFrm() {
  if (MostraMenu()) {
    MostraMenu()();
  } else if (G().goMenuClient) {
    G().goMenuClient->TornaAlMenu("Tutti");
  }
}

// The event itself returns nothing: PrepDecod's answer travels back through pvRitorno. psId is not
// passed on.
void scZelUtilPrg::mgZelAiuto_ClsPrepDecod(const std::string&, const std::string& psKeyBase,
                                           const std::string& psCampo, vb::Variant& pvValore,
                                           vb::Variant& pvSoloDecod, vb::Variant& pvSqlNoFiltro,
                                           vb::Variant& pvRitorno) {
  pvRitorno = mainDdt::PrepDecod(psKeyBase, psCampo, pvValore, pvSoloDecod, {.opz1 = pvSqlNoFiltro, .opz3 = false});
}

// The key is only stored in the globals here, and each new event overwrites the one before.
void scZelUtilPrg::mgZelAiuto_LanciaKeyPrim(const std::string& psLanciaKeyPrim) {
  G().gsLanciaKeyPrim = psLanciaKeyPrim;
}

void scZelUtilPrg::mgZelAiuto_LanciaKeySec(const std::string& psLanciaKeySec) { G().gsLanciaKeySec = psLanciaKeySec; }

scZelUtilPrg& scZelUtilPrg::Istanza() {
  if (!Globale()) Globale() = std::make_unique<scZelUtilPrg>();
  return *Globale();
}

// Ends the holder, and references got from Istanza with it. The library itself lives on while
// goZelAiuto or another owner still shares it.
void scZelUtilPrg::Rilascia() { Globale().reset(); }

// The previous callback is handed back so that the caller can put it in place again later.
// Installing an empty function restores the fallback on the menu client.
std::function<void()> scZelUtilPrg::ImpostaMostraMenu(std::function<void()> pfMostraMenu) {
  std::function<void()> prima = std::move(MostraMenu());
  MostraMenu() = std::move(pfMostraMenu);
  return prima;
}

// The order counts: the library must be in goZelAiuto before it is initialised, and its window is
// stored in gfrmAiuto only after Inizializza has succeeded.
void PreparaAiuti(double pdRisVidHelp) {
  Globali& g = G();
  g.goZelAiuto = scZelUtilPrg::Istanza().ogZelAiuti;
  aiuti::AiutiDecodifica& lib = *g.goZelAiuto;
  try {
    lib.FinestraAttiva().odRisVid = pdRisVidHelp;
  } catch (...) {
    // No help window yet: it takes the scale when it opens.
  }
  // Shares ownership of the handle in goDbDao while hiding its type from the library.
  std::shared_ptr<void> dao = g.goDbDao;
  lib.Inizializza(g.gfrmPrincipale, g.goMenuClient, g.goContesto, g.goDbAzienda,
                  g.gsConnAzienda, dao, g.glColoreSfondo, g.glColoreErrore, g.gsTipoIcone, g.gsFormatData);
  // The window is asked for again, this time outside a try: here an error reaches the caller,
  // since the steps below need the window.
  aiuti::FinestraAiuto& f = lib.FinestraAttiva();
  g.gfrmAiuto = &f;
  try {
    // Without a reader for personal settings the value is an empty text, which the test below
    // treats as not set, so both caret fields stay untouched.
    const vb::Variant sposta =
        g.gfLeggiParPers ? g.gfLeggiParPers("Help", "HlpSpost", vb::Variant("")) : vb::Variant("");
    if (!vb::FunzioniComuni::Istanza().Vuoto(sposta)) {
      f.obLockSpostaCurs = true;
      f.oiSpostaCurs = vb::FunzioniComuni::Istanza().ValInt(sposta, true, true);
    }
  } catch (...) {
    // Personal settings unreadable: the help keeps its defaults.
  }
}
