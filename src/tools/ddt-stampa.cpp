// ddt-stampa: the suite's print program for delivery notes, as the menu
// starts it through [Stampa] Comando. It connects to the menu (which then
// answers "Partito" with "started"), reads the values the DDT program
// handed over (the file named by VELNOR_VALORI, or the first argument),
// prints the user's queued DDTs and ends.
//
//   ddt-stampa [file-of-values]
//
// Environment (set by the menu): VELNOR_MENU menu id, VELNOR_CHIAVE the
// print program's key ("StaDDT"), VELNOR_VALORI the values file, removed
// once read;
// DDT_STAMPE the folder of the PDFs when the saved options name no file
// (default: "Stampe" beside the suite ini).
//
// A first print numbers the DDT and posts its warehouse movement under the
// DDT's lock, in one transaction with its PDF; a DDT another user has open
// is refused with the lock's message and stays queued.
//
// When the options saved for "StaDDT" ask for the e-mail ("EmailInvia"),
// each DDT's PDF goes to its customer's address; a DDT whose mail could not
// leave stays queued, its PDF kept.
//
// A print that fails (the mail, the PDF, the printer, a DDT in use) is told
// to the user in the program's own message window, naming the DDT and what
// to do, when there is a desktop (DISPLAY or WAYLAND_DISPLAY); without one
// through the menu and on the standard error, as a log. The request stays
// queued: the DDT program asks about it at the next print (RestaInCoda).
// DDT_STAMPA_SCHERMATA=<file.png> draws that
// window off screen into the picture and closes it (to check its look).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/menu/ClientMenu.h"
#include "platform/sistema/FileCondivisi.h"
#include "platform/sistema/IniFile.h"
#include "platform/sistema/Percorsi.h"
#include "platform/stampa/Stampanti.h"
#include "tools/stampaddt/DbDitta.h"
#include "tools/stampaddt/EmailDdt.h"
#include "tools/stampaddt/MovimentoDdt.h"
#include "tools/stampaddt/StampaDdt.h"
#include "tools/DdtStampa_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "tools/stampaddt/StampaDdt_Messaggi.h"

#ifdef DDT_QT
#include "common/frmMsgCom.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/qt/BackendQt.h"
#include "platform/ui/Form.h"
#include "tools/FotoMessaggio.h"
#endif

namespace {

std::string Env(const char* n, const std::string& def = {}) {
  const char* v = std::getenv(n);
  return v && *v ? v : def;
}

std::string Cartella(const std::string& file) {
  const size_t b = file.find_last_of('/');
  return b == std::string::npos ? std::string(".") : file.substr(0, b);
}


// The failures shown in the program's message window; false when there is
// no desktop to show it on (the caller then logs them).
bool MostraFallimenti(int argc, char** argv, const std::string& testo) {
#ifdef DDT_QT
  const std::string schermata = Env("DDT_STAMPA_SCHERMATA");
  const bool desktop = !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty();
  // Off screen nobody could answer the window: only for a picture.
  if (schermata.empty() && (!desktop || Env("QT_QPA_PLATFORM") == "offscreen")) return false;
  if (!schermata.empty()) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (ui::AvviaQt(argc, argv) != 0) return false;
  vb::ImpostaTitoloApplicazione(messaggi::Testo(MsgStampaDdt::TitoloStampaDdt));
  std::unique_ptr<strumenti::FotoMessaggio> fotografo;
  if (!schermata.empty()) {
    fotografo = std::make_unique<strumenti::FotoMessaggio>(schermata);
    fotografo->Load();
  }
  try {
    frmMsgCom::msgCom(testo,
                      {.titolo = vb::Variant(messaggi::Testo(MsgStampaDdt::TitoloStampaDdt))});
  } catch (const vb::Errore& e) {
    std::cerr << messaggi::Testo(MsgDdtStampa::FinestraNonMostrata, {e.Description()}) << "\n";
    return false;
  }
  if (fotografo) {
    if (!fotografo->riuscita) std::cerr << messaggi::Testo(MsgDdtStampa::ImmagineNonSalvata, {schermata}) << "\n";
    fotografo->Unload();
  }
  return true;
#else
  (void)argc;
  (void)argv;
  (void)testo;
  return false;
#endif
}

// The user told: in the message window where there is a desktop, else
// through the menu, when the menu is still there.
void Comunica(int argc, char** argv, menu::ClientMenu& client, const std::string& testo) {
  if (MostraFallimenti(argc, argv, testo)) return;
  try {
    if (client.Connesso()) client.EseguiFunzione("MsgBox", "Tutti", menu::ValoreMenu(vb::Variant(testo)));
  } catch (const vb::Errore&) {
    // The menu went meanwhile: there is nobody left to tell.
  }
}

void Congeda(menu::ClientMenu& client) {
  try {
    if (client.Connesso()) client.Disconnetti();
  } catch (const vb::Errore&) {
    // Leaving a menu that is already gone is no failure.
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string idMenu = Env("VELNOR_MENU");
  const std::string chiave = Env("VELNOR_CHIAVE", "StaDDT");
  const std::string fileValori = argc > 1 ? argv[1] : Env("VELNOR_VALORI");
  if (idMenu.empty() || fileValori.empty()) {
    std::cerr << messaggi::Testo(MsgDdtStampa::SenzaMenu) << "\n";
    return 2;
  }
  std::string programma, fatAnno, fatNumRif;
  int tipoStampa = 1;
  {
    std::ifstream f(fileValori);
    if (!f) {
      std::cerr << messaggi::Testo(MsgDdtStampa::ValoriNonLeggibili, {fileValori}) << "\n";
      return 2;
    }
    std::string riga;
    while (std::getline(f, riga)) {
      if (!riga.empty() && riga.back() == '\r') riga.pop_back();
      const size_t u = riga.find('=');
      if (u == std::string::npos) continue;
      const std::string nome = riga.substr(0, u), valore = riga.substr(u + 1);
      if (vb::UgualeTesto(nome, "StaDdtProgramma")) programma = valore;
      if (vb::UgualeTesto(nome, "StaDdtTipoStampa")) tipoStampa = vb::FunzioniComuni::Istanza().ValInt(vb::Variant(valore));
      if (vb::UgualeTesto(nome, "FatAnno")) fatAnno = valore;
      if (vb::UgualeTesto(nome, "FatNumRif")) fatNumRif = valore;
    }
  }
  // The menu's file for this run, read: nobody needs it any more, and a
  // menu that ended meanwhile cannot remove it. A file named by hand on
  // the command line stays the user's.
  if (fileValori == Env("VELNOR_VALORI")) std::remove(fileValori.c_str());
  auto client = std::make_shared<menu::ClientMenu>();
  if (vb::UgualeTesto(chiave, "Fatture")) {
    // "Apri Fattura" of an evaded DDT: invoices are another program of the
    // suite, not this one. The user is told so, not left waiting.
    const std::string testo = fatAnno.empty()
                                  ? messaggi::Testo(MsgStampaDdt::FatturaAltroProgrammaSenzaNumero)
                                  : messaggi::Testo(MsgStampaDdt::FatturaAltroProgramma, {fatAnno, fatNumRif});
    std::cerr << messaggi::Testo(MsgDdtStampa::Comunicato, {testo}) << "\n";
    try {
      client->Connetti(idMenu, chiave, "S" + std::to_string(::getpid()));
    } catch (const vb::Errore& e) {
      std::cerr << messaggi::Testo(MsgDdtStampa::MenuNonRaggiungibile, {e.Description()}) << "\n";
    }
    Comunica(argc, argv, *client, testo);
    Congeda(*client);
    return 0;
  }
  if (programma.empty()) {
    std::cerr << messaggi::Testo(MsgDdtStampa::SenzaProgramma) << "\n";
    return 2;
  }
  int errori = 0;
  std::vector<std::string> fallite;
  // The run's start is one action of the user's and each DDT one of its
  // own: a server gone silent is waited for once by the one that meets it,
  // and tried again by the next DDT.
  stampaddt::AzioniStampa azioni;
  try {
    client->Connetti(idMenu, chiave, "S" + std::to_string(::getpid()));
    const std::string utente = client->Utente();
    try {
      // Told to the users who wait for rows this print holds.
      dati::ImpostaNomeSessioneServer("ddt-stampa " + utente + "@" + client->Terminale());
    } catch (const vb::Errore&) {
      // The sessions keep the login and machine.
    }
    const vb::Variant data = client->DataLavoro();
    const vb::Date dataLavoro = data.IsEmpty() || data.IsNull() ? vb::Date::Today() : data.ToDate();
    const std::string iniSuite = vb::PercorsoLocale(client->PercorsoIni());
    std::string iniDb;
    if (!iniSuite.empty()) vb::LeggiProfilo(iniSuite, "Parametri Generali", "OrdIniDBase", iniDb);
    iniDb = iniDb.empty() ? std::string() : vb::PercorsoLocale(iniDb);

    // The e-mail options and the warehouse engine read through the
    // program's globals.
    G().goMenuClient = client;
    G().gfLeggiParam = [](const std::string& nome, const vb::Variant& def) -> vb::Variant {
      auto& c = G().goMenuClient;
      if (!c) return def;
      vb::Variant v = c->LeggiParam(nome);
      return v.IsEmpty() ? def : v;
    };
    G().gsFileIni = iniSuite;
    AziendaUtil::CollegaParametri();
    G().goDbAzienda = std::make_shared<dati::GestDatabase>();
    dati::GestDatabase& db = *G().goDbAzienda;
    const std::string conn = stampaddt::ApriDbDitta(db, *client);
    G().gsConnAzienda = conn;
    stampaddt::LeggiImpostazioniMagazzino();
    stampa::OpzioniStampa o;
    o.CodStampa = "StaDDT";
    o.LeggiSalvate(iniSuite, iniDb);
    // The e-mail parameters saved in the ini files ([PdfEmail] of the suite
    // ini, then of this terminal's) are the menu's values from here on, as
    // the print options window loads them.
    if (const vb::Variant invia = o.LeggiOpzione("EmailInvia");
        !invia.IsEmpty() && !invia.IsNull() && invia.ToBool()) {
      try {
        client->ScriviParam("LeggiIniComuni", "", vb::Variant(1));
      } catch (const vb::Errore& e) {
        std::cerr << messaggi::Testo(MsgDdtStampa::ParametriEmailNonLetti, {e.Description()}) << "\n";
      }
    }
    std::string cartella = Env("DDT_STAMPE");
    if (cartella.empty()) cartella = (iniSuite.empty() ? std::string(".") : Cartella(iniSuite)) + "/Stampe";
    // Every terminal's print program writes there.
    vb::condivisi::CreaCartelle(cartella);

    const auto coda = stampaddt::LeggiCoda(db, conn, utente, programma);
    const stampaddt::InvioEmail email = [&](stampa::OpzioniStampa& op, const std::string& pdf, int anno, long numRif,
                                            std::string& errore, stampa::CausaEmail& causa) {
      return stampaddt::InviaEmailDdt(db, conn, iniSuite, op, pdf, anno, numRif, errore, &causa);
    };
    const auto fatto = [&](const stampaddt::Richiesta& r, const stampaddt::Esito& e) {
      const std::string anno = std::to_string(r.anno), numRif = std::to_string(r.numRif);
      if (!e.errore.empty()) {
        ++errori;
        std::cerr << messaggi::Testo(MsgDdtStampa::NonStampato, {anno, numRif, e.errore}) << "\n";
        fallite.push_back(stampaddt::MessaggioStampaFallita(r, e));
      } else if (e.altrove) {
        std::cout << messaggi::Testo(MsgDdtStampa::StampatoAltrove, {anno, numRif}) << "\n";
      } else {
        std::cout << (e.numero > 0
                          ? messaggi::Testo(MsgDdtStampa::StampatoNumero, {anno, numRif, std::to_string(e.numero), e.filePdf})
                          : messaggi::Testo(MsgDdtStampa::Stampato, {anno, numRif, e.filePdf}))
                  << "\n";
        // Done, but not yet on paper: the user is told with the failures.
        if (!e.avviso.empty()) fallite.push_back(stampaddt::MessaggioAvvisoStampa(r, e));
      }
    };
    stampaddt::StampaCoda(azioni, db, conn, utente, programma, tipoStampa, dataLavoro, o, cartella, coda, email, fatto);
    if (!G().gsConnMenu.empty()) db.ChiudiDatabase(G().gsConnMenu);
    db.ChiudiDatabase(conn);
  } catch (const vb::Errore& e) {
    std::cerr << messaggi::Testo(MsgDdtStampa::Errore, {std::to_string(e.Number()), e.Description()}) << "\n";
    errori = -1;
    fallite.push_back(messaggi::Testo(MsgStampaDdt::StampeFallite, {e.Description(), stampaddt::RestaInCoda(0)}));
  }
  // The print is over: what follows is the user's to read.
  azioni.Fine();
  // Nobody reads the print program's standard error: the user at the
  // window is told in a window of the print program's own, else through
  // the menu, when the menu is still there.
  if (!fallite.empty()) {
    std::string testo;
    for (const auto& f : fallite) testo += (testo.empty() ? "" : "\r\n\r\n") + f;
    Comunica(argc, argv, *client, testo);
  }
  Congeda(*client);
  // The globals let go here, not at exit, where the order of teardown is
  // nobody's.
  G().goMenuClient.reset();
  G().goDbAzienda.reset();
  return errori != 0 ? 1 : 0;
}
