// Named values kept by the menu server, and the terminal lists of the personal
// parameters: the code behind ParametriMenu.h, where its purpose is told.
#include "common/ParametriMenu.h"

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/frmConn.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/menu/ClientMenu.h"

namespace AziendaUtil {

// The key sent to the menu joins section and name: "Ddt" and "QtaDef" give "Personal.Ddt.§QtaDef".
// With no menu client, ClientDelMenu raises its error before anything is read.
vb::Variant LeggiParPers(const std::string& psSezione, const std::string& psNome, const vb::Variant& pvDefault) {
  const std::string chiave = "Personal." + psSezione + ".§" + psNome;
  vb::Variant v = ClientDelMenu().LeggiParam(chiave);
  // The default replaces only an answer equal to this marker text; an Empty, Null or "" answer
  // goes back unchanged. A caller that passes no default receives the marker itself.
  if (!pvDefault.IsMissing() && v.IsString() && *v.StringPtr() == "§ç~$!^") return pvDefault;
  return v;
}

vb::Variant LeggiOSPlatform() { return ClientDelMenu().LeggiParam("OSPlatform"); }

void PrepFrmConn(int16_t pbCarica, int16_t pbVisAccess) {
  frmConn& f = FrmConn();
  // Any use of its controls loads the window, as the legacy did.
  (void)pbCarica;
  f.Load();
  // Null and Empty become "", so a value the menu lacks leaves its caption without text.
  auto testo = [](const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : v.ToString(); };
  f.C("labTitolo").SetVisible(true);
  const std::string versione = testo(ClientDelMenu().LeggiParam("Versione"));
  const std::string data = testo(ClientDelMenu().LeggiParam("DataVersione"));
  f.C("labVersione").SetCaption(messaggi::Testo(MsgComuni::EtichVersione, {versione}));
  f.C("labVersione").SetVisible(true);
  f.C("LabDataVer").SetCaption(messaggi::Testo(MsgComuni::EtichDataVersione, {data}));
  f.C("LabDataVer").SetVisible(true);
  f.C("imgLogo").SetVisible(true);
  f.C("imgAccess").SetVisible(pbVisAccess != 0);
}

// Both readers look up the menu client at each call, so they may be installed before it exists.
// Without a client the first returns the default, while the second raises the error of
// ClientDelMenu.
void CollegaParametri() {
  Globali& g = G();
  g.gfLeggiParam = [](const std::string& nome, const vb::Variant& def) -> vb::Variant {
    auto& c = G().goMenuClient;
    if (!c) return def;
    vb::Variant v = c->LeggiParam(nome);
    // Only Empty gives way to the default; Null or "" is returned as the value.
    return v.IsEmpty() ? def : v;
  };
  g.gfLeggiParPers = [](const std::string& sezione, const std::string& nome, const vb::Variant& def) {
    return LeggiParPers(sezione, nome, def);
  };
}

}  // namespace AziendaUtil

namespace ComLock {

void ScriviParMenu(const std::string& psNome, const vb::Variant& pvValore) {
  ClientDelMenu().ScriviParam(psNome, "", pvValore);
}

vb::Variant LeggiParMenu(const std::string& psNome) { return ClientDelMenu().LeggiParam(psNome); }

}  // namespace ComLock

namespace LoginTerminali {

// A list that is filled but does not name the terminal leaves its flag as the caller passed it, so
// set both beforehand.
vb::Variant VerifTerminale(const std::string& psTerminale, const std::string& psAbilitati,
                           const std::string& psDisabilitati, bool& pbInAbil, bool& pbInDisab) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  bool ok = true;
  if (!fc.Vuoto(vb::Variant(psDisabilitati))) {
    if (fc.InElenco(psTerminale, psDisabilitati)) {
      pbInDisab = true;
      ok = false;
    }
  } else {
    pbInDisab = false;
  }
  if (!fc.Vuoto(vb::Variant(psAbilitati))) {
    // Being enabled never undoes a refusal: "T2" with enabled "T1;T2" and disabled "T2" sets both
    // flags and returns False.
    if (fc.InElenco(psTerminale, psAbilitati))
      pbInAbil = true;
    else
      ok = false;
  } else {
    pbInAbil = false;
  }
  return ok;
}

}  // namespace LoginTerminali
