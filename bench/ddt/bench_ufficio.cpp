// A busy office on the PostgreSQL server of DDT_PG_CONNECT: the demo
// company grown to some 2,000 DDTs, N users at once for M minutes, each
// user a process of its own driving the header window headless, as the
// tests drive it (the toolbar's keys, the boxes typed, every message
// answered and written down). Each user does a random mix on a small set
// of DDTs that the others work on too: a new DDT with 3 to 10 lines of
// stock articles (in a third of them the last of the lot article, its lot
// rows as "Dati tracciabilità" proposes them), lines changed, the header
// saved, a print (numbering and posting, in a process
// of its own as the print program), "Duplica" (of the demo's DDTs with
// levels and lots, or of a DDT of the set), "Cancella", "Ripristino". With
// faults (on from 12 users unless told): users killed (SIGKILL and
// SIGTERM) and started again, two fast server restarts, sessions ended by
// the server (pg_terminate_backend).
//
// At the end the company is checked by SQL: no stock movement of a deleted
// or unprinted DDT, the lot rows of the movements equal to those of their
// printed DDTs (per article), no number given by the numerator held by no
// DDT (a movement left of a deleted DDT, or a number no DDT has), no lock
// or working row left, every printed number once per series and year; and
// by the users' logs: every "in uso" naming who holds the DDT, no English,
// no save refused for its number ("Impossibile inserire i dati": a new
// DDT's and a copy's number is taken where no other user can take it).
// Then the table of actions: count, median and 95th percentile (ms).
//
//   bench_ufficio [--utenti 1,4,12,24] [--minuti 3 | --secondi S]
//                 [--guasti | --senza-guasti] [--riavvio "command"]
//                 [--scala 0.02] [--pensa 300] [--seme 1] [--cartella DIR]
//                 [--tieni]
//
// A round of --utenti may say its own faults and length: "4s:180" 4 users
// without faults for 180 s, "2g:40" 2 users with faults for 40 s.
// `--riavvio` is the command that restarts the test server (bench/ufficio.sh
// gives the private cluster's pg_ctl restart); without it the rounds with
// faults skip the restarts. Every round has a database of its own, dropped
// at its end unless --tieni. Fails when an invariant does not hold.
//
// A user is this program started again with --utente (its log, the time it
// ends, the company's connect text).
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../BenchComune.h"
#include "../BenchCrescita.h"
#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "lots/frmMovTracc.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Headless.h"
#include "services/ComLock.h"
#include "services/LatoMenu.h"
#include "support/BackendMessaggi.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

using namespace bench;
namespace demo = dati::demo;
namespace utente = ui::utente;

constexpr int kAnno = 2026;

long long OraMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One line of a log: tabs and line ends of a message made spaces and " | ".
std::string Piatto(const std::string& s) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') continue;
    if (s[i] == '\n') {
      o += " | ";
    } else if (s[i] == '\t') {
      o += ' ';
    } else {
      o += s[i];
    }
  }
  return o;
}

// ======================================================================
// A user: one process, one connection, one header window.

FILE* gLog = nullptr;
std::string gAzione = "avvio";
int gMessaggiAzione = 0;
volatile sig_atomic_t gTermina = 0;

void Registra(const std::string& testo) {
  ++gMessaggiAzione;
  if (gLog) {
    std::fprintf(gLog, "M\t%lld\t%s\t%s\n", OraMs(), gAzione.c_str(), Piatto(testo).c_str());
    std::fflush(gLog);
  }
}

// The common message window answered with its first button (a confirmation
// goes on), every text written down; a window that comes back again and
// again within one action is closed without an answer. Any other modal
// window is written down and closed, as a user closes what they did not
// expect.
class BackendUfficio : public prova::BackendMessaggi {
 public:
  BackendUfficio() {
    rispondi = [](const std::string& testo, int& risposta) {
      Registra(testo);
      if (gMessaggiAzione > 40) risposta = 0;
    };
  }
  void AttendiModale(ui::Form& f) override {
    if (f.Name() == "frmMsgCom") {
      messaggi.clear();
      return prova::BackendMessaggi::AttendiModale(f);
    }
    Registra("[finestra " + f.Name() + ": " + f.Caption() + "]");
    if (f.Visible()) f.Hide();
  }
};

struct Utente {
  int id = 0;
  std::string nome, conn;
  long long fine = 0;
  int pensa = 300;
  std::mt19937 caso;
  long base = 0;  // the highest NumRif of the year before the round
  BackendUfficio backend;
  std::shared_ptr<dati::GestDatabase> db;
  std::string k;
  std::shared_ptr<aiuti::AiutiDecodifica> aiuti;
  std::unique_ptr<frmDdtTest> f;

  int Caso(int n) { return std::uniform_int_distribution<int>(0, n - 1)(caso); }

  void Tempo(int ms) { backend.AvanzaTempo(ms); }
  ui::Controllo& Barra() { return f->C("tolComPag"); }
  int Modo() { return f->ogComPag().oiFlagOpe(); }
  void Bottone(const char* key) { utente::BottoneBarra(Barra(), key); }

  void Apri() {
    db = std::make_shared<dati::GestDatabase>();
    k = db->ApriDatabase("", {.connessione = conn});
    G().goDbAzienda = db;
    G().gsConnAzienda = k;
    aiuti = bench::Aiuti(db, k);
    NuovaFinestra();
  }
  void NuovaFinestra() {
    if (f) {
      // A line window its close could not commit keeps its header, as the
      // user's does: the header is not given up under it (it calls its
      // header back, which a header destroyed under it left calling freed
      // memory once the server came back; the program's header lives to the
      // end). The next turn closes it again, once the server is back.
      if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) {
        try {
          frmDDTDett::Istanza().Unload();
        } catch (...) {
          // Still refused: tried again at the next turn.
        }
        if (frmDDTDett::Istanza().Caricata()) return;
      }
      try {
        if (f->Caricata()) f->Unload();
      } catch (...) {
        // The window given up is let go whatever it holds.
      }
    }
    f = std::make_unique<frmDdtTest>();
    f->SetosKeySec("u" + std::to_string(id));
    f->Load();
    if (f->oiLoadOk() == 1) f->Show();
  }

  // The line window closed when open (its lines committed), the header
  // back to the key.
  void Riordina() {
    if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) {
      frmDDTDett& d = frmDDTDett::Istanza();
      if (d.ogLinPag().Stato() == 2) utente::Premi(d, ui::vbKeyEscape);
      utente::Chiudi(d);
      Tempo(200);
      if (d.Caricata()) {
        Registra("[finestra delle righe rimasta aperta]");
        d.Unload();
      }
    }
    if (f->Caricata() && Modo() != 0) {
      Bottone("VarKey");
      if (Modo() != 0) {
        Bottone("Annulla");
        Bottone("VarKey");
      }
    }
    if (!f->Caricata() || f->oiLoadOk() != 1 || Modo() != 0) {
      Registra("[finestra della testata riaperta]");
      NuovaFinestra();
    }
  }

  // To a DDT by its key.
  bool Vai(long numRif) {
    Riordina();
    f->txt(20).SetText(std::to_string(kAnno));
    f->txt(10).SetText(std::to_string(numRif));
    Bottone("Ricerca");
    return Modo() == 1;
  }

  // The DDTs the users share: the last ones made in the round, and the
  // demo's editable DDT while it stands.
  // `stampati`: of them, the printed ones (a restore's).
  std::vector<long> Caldi(bool stampati) {
    std::vector<long> v;
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(*db, k, "",
        "Select NumRif from DdtTest Where Anno = " + std::to_string(kAnno) + " And (NumRif > " +
            std::to_string(base) + " Or NumRif = " + std::to_string(demo::kDdtModificabile) + ")" +
            (stampati ? " And Stato = 'S'" : "") + " Order By NumRif Desc");
    for (; !rs.NessunRecord(r) && !rs.FineRec(r) && v.size() < 8; rs.ProssimoRec(r))
      v.push_back(rs.LeggiCampo(r, "NumRif").ToLong());
    rs.ChiudiRecordset(r);
    return v;
  }
  long Caldo(bool stampati = false) {
    const std::vector<long> v = Caldi(stampati);
    if (v.empty()) return 0;
    // The newest most often: two users meet on one DDT.
    const int i = std::min(Caso(static_cast<int>(v.size())), Caso(static_cast<int>(v.size())));
    return v[static_cast<size_t>(i)];
  }
  bool Esiste(long numRif) {
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(*db, k, "",
        "Select NumRif from DdtTest Where Anno = " + std::to_string(kAnno) + " And NumRif = " + std::to_string(numRif));
    const bool c = !rs.NessunRecord(r);
    rs.ChiudiRecordset(r);
    return c;
  }
  void Pensa() {
    if (pensa > 0) std::this_thread::sleep_for(std::chrono::milliseconds(Caso(pensa)));
  }

  // ---- the actions; each writes its time

  void Tempo(const std::string& azione, Orologio::time_point t0, long numRif, const std::string& esito) {
    std::fprintf(gLog, "A\t%s\t%.2f\t%ld\t%s\t%d\t%lld\n", azione.c_str(), Ms(Orologio::now() - t0), numRif,
                 esito.c_str(), gMessaggiAzione, OraMs());
    std::fflush(gLog);
  }

  const char* Articolo() {
    static const char* fissi[] = {demo::kArticoloViti, demo::kArticoloPromo};
    static std::string grown;
    if (Caso(3) == 0) return fissi[Caso(2)];
    grown = "CR" + Num(1 + Caso(40), 6);
    return grown.c_str();
  }

  // The line window of the DDT shown, opened; null when it did not open.
  frmDDTDett* ApriRighe(long numRif) {
    gAzione = "righe";
    const auto t0 = Orologio::now();
    Bottone("Dettaglio");
    if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) Tempo(100);
    if (!(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata())) {
      Tempo("apri righe", t0, numRif, "non aperte");
      return nullptr;
    }
    Tempo("apri righe", t0, numRif, "ok");
    return &frmDDTDett::Istanza();
  }
  void ChiudiRighe(frmDDTDett& d, long numRif) {
    gAzione = "righe";
    if (d.ogLinPag().Stato() == 2) utente::Premi(d, ui::vbKeyEscape);
    const auto t0 = Orologio::now();
    utente::Chiudi(d);
    Tempo(100);
    Tempo("chiudi righe", t0, numRif, d.Caricata() ? "rimaste aperte" : "ok");
  }
  // A line typed and saved in the working copy.
  void Riga(frmDDTDett& d, long numRif, bool nuova) {
    gAzione = "riga";
    gMessaggiAzione = 0;
    auto& p = d.ogLinPag();
    const auto t0 = Orologio::now();
    if (nuova) {
      if (p.Stato() != 2) utente::BottoneBarra(d.tolLinPag(), "Nuovo");
      utente::Digita(d.txt(20), Articolo());
      utente::Digita(d.txt(30), std::to_string(1 + Caso(9)));
      utente::Digita(d.txt(60), std::to_string(1 + Caso(20)) + ",5");
      utente::Fuoco(d.txt(70));
    } else {
      if (p.Stato() == 2) utente::Premi(d, ui::vbKeyEscape);
      p.EseguiTasto("Inizio");
      for (int i = Caso(3); i > 0; --i) p.EseguiTasto("Successiva");
      utente::Digita(d.txt(30), std::to_string(1 + Caso(9)));
      utente::Fuoco(d.txt(70));
    }
    utente::BottoneBarra(d.tolLinPag(), "Salva");
    Tempo("line", t0, numRif, gMessaggiAzione ? "avviso" : "ok");
  }

  // A line of the lot article, saved, then its lot rows as "Dati
  // tracciabilità" proposes them from the lots in stock, stored with the
  // line's working copy.
  void RigaLotto(frmDDTDett& d, long numRif) {
    gAzione = "lotto";
    gMessaggiAzione = 0;
    auto& p = d.ogLinPag();
    const auto t0 = Orologio::now();
    if (p.Stato() != 2) utente::BottoneBarra(d.tolLinPag(), "Nuovo");
    utente::Digita(d.txt(20), demo::kArticoloLotti);
    utente::Digita(d.txt(30), "1");
    utente::Digita(d.txt(60), "7,5");
    utente::Fuoco(d.txt(70));
    utente::BottoneBarra(d.tolLinPag(), "Salva");
    if (p.Stato() == 2) utente::Premi(d, ui::vbKeyEscape);
    std::string esito = "senza lotti";
    if (p.Stato() == 1 && d.txt(20).Text() == demo::kArticoloLotti) {
      d.osModVisLotti = "A";
      d.osVisLottiOrd = "D";
      d.ButtonComando("Tracc");
      frmMovTracc* t = d.FormTracc();
      if (t && t->Caricata()) {
        if (t->C("timLinPag").Enabled()) t->Timer(t->C("timLinPag"));
        t->Unload();
        Tempo(1);
        esito = "ok";
      }
    }
    Tempo("lotto", t0, numRif, gMessaggiAzione && esito == "ok" ? "avviso" : esito);
  }

  void Nuovo() {
    Riordina();
    gAzione = "new";
    gMessaggiAzione = 0;
    f->txt(20).SetText("");
    f->txt(10).SetText("0");
    Bottone("Ricerca");
    if (Modo() != 2) {
      Registra("[nuovo DDT non aperto]");
      return;
    }
    static const char* clienti[] = {demo::kCliente1, demo::kCliente2, demo::kCliente3};
    f->txt(80).SetText(std::string(demo::kGruppoClienti) + "-" + demo::kMastroClienti + "-" + clienti[Caso(3)]);
    f->txt(410).SetText("1");
    f->txt(290).SetText(demo::kMagCentrale);
    f->txt(90).SetText("ufficio u" + std::to_string(id));
    const auto t0 = Orologio::now();
    Bottone("Salva");
    const bool salvato = Modo() == 1;
    const long numRif = salvato ? std::atol(f->txt(10).Text().c_str()) : 0;
    Tempo("new", t0, numRif, salvato ? "ok" : "non salvato");
    if (!salvato) return;
    frmDDTDett* d = ApriRighe(numRif);
    if (!d) return;
    for (int n = 3 + Caso(8); n > 0 && !gTermina; --n) {
      if (n == 1 && Caso(3) == 0) {
        RigaLotto(*d, numRif);
      } else {
        Riga(*d, numRif, true);
      }
    }
    ChiudiRighe(*d, numRif);
  }

  void Righe() {
    const long numRif = Caldo();
    if (!numRif || !Vai(numRif)) return;
    Pensa();
    frmDDTDett* d = ApriRighe(numRif);
    if (!d) return;
    for (int n = 1 + Caso(2); n > 0; --n) Riga(*d, numRif, Caso(2) == 0);
    ChiudiRighe(*d, numRif);
  }

  void Salva() {
    const long numRif = Caldo();
    if (!numRif || !Vai(numRif)) return;
    Pensa();
    gAzione = "save";
    gMessaggiAzione = 0;
    f->txt(90).SetText("rif. u" + std::to_string(id) + " " + std::to_string(Caso(1000)));
    const auto t0 = Orologio::now();
    Bottone("Salva");
    Tempo("save", t0, numRif, Modo() == 1 && !f->InVar() ? "ok" : "non salvato");
  }

  // The print program's numbering and posting, in a process of its own
  // with its own connection, while this window shows the DDT; the window
  // reads the DDT again after it, as after a print it asked for.
  void Stampa() {
    const long numRif = Caldo();
    if (!numRif || !Vai(numRif)) return;
    Pensa();
    gAzione = "print";
    gMessaggiAzione = 0;
    const auto t0 = Orologio::now();
    int via[2];
    if (pipe(via) != 0) return;
    std::fflush(nullptr);
    const pid_t p = fork();
    if (p == 0) {
      close(via[0]);
      // The window's connection is the parent's: never closed from here.
      new std::shared_ptr<dati::GestDatabase>(G().goDbAzienda);
      new std::shared_ptr<aiuti::AiutiDecodifica>(aiuti);
      std::string esito;
      long numero = 0;
      try {
        auto ds = std::make_shared<dati::GestDatabase>();
        const std::string ks = ds->ApriDatabase("", {.connessione = conn});
        G().goDbAzienda = ds;
        G().gsConnAzienda = ks;
        numero = stampaddt::NumeraDdt(*ds, ks, kAnno, numRif, G().gtDataLavoro, nome);
        esito = numero > 0 ? "ok " + std::to_string(numero) : "già stampato";
        ds->ChiudiDatabase(ks);
      } catch (const vb::Errore& e) {
        esito = "E" + std::to_string(e.Number()) + " " + e.Description();
      } catch (const std::exception& e) {
        esito = std::string("X ") + e.what();
      }
      const ssize_t scritti = write(via[1], esito.data(), esito.size());
      _exit(scritti < 0 ? 3 : 0);
    }
    close(via[1]);
    std::string esito;
    char b[512];
    for (ssize_t n; (n = read(via[0], b, sizeof b)) > 0;) esito.append(b, static_cast<size_t>(n));
    close(via[0]);
    int st = 0;
    waitpid(p, &st, 0);
    if (esito.empty()) esito = "X fine " + std::to_string(st);
    // The print program shows why it did not print.
    if (esito[0] == 'E' || esito[0] == 'X') Registra(esito.substr(esito.find(' ') + 1));
    Tempo("print", t0, numRif, esito[0] == 'E' || esito[0] == 'X' ? esito.substr(0, esito.find(' ')) : esito);
    if (f->Caricata() && Modo() == 1) Bottone("Ricerca");
  }

  void Duplica() {
    // The demo's printed DDT (level articles) or editable one (a lot, an
    // order's line) now and then, else a DDT of the set.
    long numRif = Caso(4) == 0 ? (Caso(2) ? demo::kDdtStampato : demo::kDdtModificabile) : Caldo();
    if (!numRif || !Vai(numRif)) return;
    Pensa();
    gAzione = "duplica";
    gMessaggiAzione = 0;
    const auto t0 = Orologio::now();
    Bottone("Duplica");
    if (Modo() == 3) f->TimDupl_Timer();
    Tempo(100);
    if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) {
      frmDDTDett& d = frmDDTDett::Istanza();
      utente::Chiudi(d);
      Tempo(100);
    }
    const bool ok = Modo() == 1 && std::atol(f->txt(10).Text().c_str()) != numRif;
    Tempo("duplica", t0, numRif, ok ? "ok" : "non duplicato");
  }

  void Cancella() {
    const long numRif = Caldo();
    if (!numRif || !Vai(numRif)) return;
    Pensa();
    gAzione = "cancella";
    gMessaggiAzione = 0;
    const std::string stato = f->txt(frmDdtTest::kStato).Text();
    const auto t0 = Orologio::now();
    Bottone("Cancella");
    Tempo("cancella", t0, numRif, (Esiste(numRif) ? "non cancellato" : "ok") + std::string(" stato=") + stato);
  }

  void Ripristino() {
    const long numRif = Caldo(true);
    if (!numRif || !Vai(numRif)) return;
    Pensa();
    gAzione = "ripristino";
    gMessaggiAzione = 0;
    const auto t0 = Orologio::now();
    Bottone("Ripristino");
    const std::string stato = f->txt(frmDdtTest::kStato).Text();
    Tempo("ripristino", t0, numRif, stato == "S" ? "non ripristinato" : "ok stato=" + stato);
  }

  void Gira() {
    const int pesi[] = {20, 20, 10, 20, 10, 10, 10};
    long azioni = 0;
    while (OraMs() < fine && !gTermina && azioni < 100000) {
      ++azioni;
      int r = Caso(100), a = 0;
      while (r >= pesi[a]) r -= pesi[a++];
      try {
        switch (a) {
          case 0: Nuovo(); break;
          case 1: Righe(); break;
          case 2: Salva(); break;
          case 3: Stampa(); break;
          case 4: Duplica(); break;
          case 5: Cancella(); break;
          default: Ripristino(); break;
        }
      } catch (const vb::Errore& e) {
        Registra("[errore " + std::to_string(e.Number()) + "] " + e.Description());
      } catch (const std::exception& e) {
        Registra(std::string("[eccezione] ") + e.what());
      }
      gAzione = "tra";
      try {
        Riordina();
      } catch (const std::exception& e) {
        Registra(std::string("[eccezione] ") + e.what());
        NuovaFinestra();
      }
    }
  }

  // The orderly end: the window closed, every lock of the program let go.
  void Fine() {
    gAzione = "fine";
    try {
      Riordina();
      if (f && f->Caricata()) f->Unload();
      f.reset();
      frmDDTDett::Rilascia();
      ComLock::RilasciaTutti();
      ComLock::TogliBlocchiRimasti();
      aiuti->ChiudiFinestre();
      G().goZelAiuto.reset();
      db->ChiudiDatabase(k);
    } catch (const std::exception& e) {
      Registra(std::string("[fine] ") + e.what());
    }
  }
};

void Termina(int) { gTermina = 1; }

int ProgrammaUtente(int id, const std::string& conn, long long fine, const std::string& log, unsigned seme,
                    long base, int pensa) {
  gLog = std::fopen(log.c_str(), "a");
  if (!gLog) return 2;
  std::signal(SIGTERM, Termina);
  Utente u;
  u.id = id;
  u.nome = "u" + std::to_string(id);
  u.conn = conn;
  u.fine = fine;
  u.pensa = pensa;
  u.base = base;
  u.caso.seed(seme * 7919u + static_cast<unsigned>(id) * 104729u + static_cast<unsigned>(getpid()));
  ui::ImpostaBackend(&u.backend);
  vb::ImpostaGestoreMsgBox([](const std::string& testo, int pulsanti, const std::string&) {
    Registra(testo);
    switch (pulsanti & 7) {
      case vb::vbYesNo:
      case vb::vbYesNoCancel: return static_cast<int>(vb::vbYes);
      case vb::vbAbortRetryIgnore: return static_cast<int>(vb::vbAbort);
      case 5: return static_cast<int>(vb::vbCancel);
      default: return static_cast<int>(vb::vbOK);
    }
  });
  const std::string nome = u.nome;
  servizi::ImpostaLatoMenu({[nome] { return nome; }, {}, {}});
  G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
  G().gsGesTaglie = "S";
  G().gfLeggiParam = [](const std::string& n, const vb::Variant& predefinito) {
    return vb::UgualeTesto(n, "Fat.DocDdt") ? vb::Variant(demo::kDocDdt) : predefinito;
  };
  G().gfLeggiParPers = [](const std::string&, const std::string&, const vb::Variant& predefinito) {
    return predefinito;
  };
  try {
    u.Apri();
    // As the program's start: this user's locks whose program is gone.
    ComLock::TogliBlocchiInterrotti();
    if (u.f->oiLoadOk() != 1) {
      Registra("[la finestra non si è caricata]");
      return 3;
    }
    u.Gira();
  } catch (const std::exception& e) {
    Registra(std::string("[eccezione] ") + e.what());
  }
  u.Fine();
  std::fprintf(gLog, "F\t%lld\t%s\n", OraMs(), gTermina ? "segnale" : "fine");
  std::fclose(gLog);
  std::fflush(nullptr);
  _exit(0);
}

// ======================================================================
// The round: the company, the users, the faults, the checks.

// A round: its users, its length (0: the options'), its faults (-1: the
// options').
struct Round {
  int utenti = 0;
  double secondi = 0;
  int guasti = -1;
};

struct Opzioni {
  std::vector<Round> giri = {{1}, {4}, {12}, {24}};
  double secondi = 180;
  int guasti = -1;  // -1: from 12 users on
  std::string riavvio;
  double scala = 0.02;
  int pensa = 300;
  unsigned seme = 1;
  std::string cartella;
  bool tieni = false;
};

struct Stat {
  std::vector<double> ms;
  long avvisi = 0;
};

struct Esito {
  int n = 0;
  bool guasti = false;
  std::map<std::string, Stat> azioni;
  std::vector<std::string> violazioni;  // one line each
  bool ok = true;
};

std::string Testo(dati::Connessione& m, const std::string& sql) {
  const auto r = m.Interroga(sql);
  return r.righe.empty() || r.righe[0].empty() || r.righe[0][0].IsNull() ? std::string() : r.righe[0][0].ToString();
}

// The rows of a query, fields joined by "/", at most `quante`.
std::vector<std::string> Righe(dati::Connessione& m, const std::string& sql, size_t quante = 1000000) {
  std::vector<std::string> v;
  for (const auto& r : m.Interroga(sql).righe) {
    if (v.size() >= quante) break;
    std::string s;
    for (const auto& c : r) s += (s.empty() ? "" : "/") + (c.IsNull() ? std::string("-") : c.ToString());
    v.push_back(s);
  }
  return v;
}

// Per article: the movements' lot quantity less the printed DDTs' (the
// movements other than the ones of no DDT before the round).
std::map<std::string, double> DifferenzaLotti(dati::Connessione& m, const std::string& fuori) {
  std::map<std::string, double> d;
  for (const auto& r : m.Interroga("SELECT Articolo, SUM(Qta) FROM MovMagRintraccia x WHERE NOT (" + fuori +
                                   ") GROUP BY Articolo").righe)
    d[r[0].ToString()] += r[1].ToDouble();
  for (const auto& r : m.Interroga(
           "SELECT r.Articolo, SUM(r.Qta) FROM DdtRintraccia r, DdtTest t WHERE t.Anno = r.Anno AND t.NumRif = "
           "r.NumReg AND t.Stato IN ('S', 'E') AND t.NumMovim > 0 GROUP BY r.Articolo").righe)
    d[r[0].ToString()] -= r[1].ToDouble();
  return d;
}

void Comando(const std::string& c) {
  std::fflush(nullptr);
  const int r = std::system(c.c_str());
  std::printf("  [%s: %d]\n", c.c_str(), r);
}

Esito Giro(const Opzioni& oGiro, const Round& g, const std::string& server, const char* programma) {
  Opzioni o = oGiro;
  const int n = g.utenti;
  if (g.secondi > 0) o.secondi = std::clamp(g.secondi, 5.0, 3600.0);
  Esito es;
  es.n = n;
  const int richiesti = g.guasti >= 0 ? g.guasti : o.guasti;
  const bool guasti = richiesti < 0 ? n >= 12 : richiesti == 1;
  es.guasti = guasti;
  const std::string nome = "ddt_ufficio_" + std::to_string(getpid()) + "_" + std::to_string(n);
  const std::string conn = ConnessioneDatabase(server, nome);
  std::printf("\n== %d users, %.0f s%s, company %s\n", n, o.secondi,
              guasti ? ", with faults (kills, server restarts, sessions ended)" : ", no faults", nome.c_str());
  {
    dati::GestDatabase d0;
    const std::string k0 = d0.ApriDatabase("", {.connessione = server});
    d0.Motore(k0).Esegui("DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)");
    d0.Motore(k0).Esegui("CREATE DATABASE " + nome);
  }
  long base = 0;
  std::string fuori;  // the movements of no DDT before the round
  std::map<std::string, double> lottiPrima;
  long numeroBase = 0, movBase = 0;
  {
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase("", {.connessione = conn});
    auto& m = db.Motore(k);
    const auto t0 = Orologio::now();
    dati::CreaSchema(m, dati::SchemaDitta());
    dati::CreaDittaDemo(db, k);
    m.AzzeraCatalogo();
    CresciDitta(m, Crescita::Scala(o.scala));
    std::printf("company: %s DDTs, %s lines, %s movements, written in %.1f s\n",
                Testo(m, "SELECT COUNT(*) FROM DdtTest").c_str(), Testo(m, "SELECT COUNT(*) FROM DdtDett").c_str(),
                Testo(m, "SELECT COUNT(*) FROM MovMagTes").c_str(), Ms(Orologio::now() - t0) / 1000);
    base = std::atol(Testo(m, "SELECT MAX(NumRif) FROM DdtTest WHERE Anno = " + std::to_string(kAnno)).c_str());
    std::string elenco;
    for (const auto& r : m.Interroga("SELECT Anno, NumReg FROM MovMagTes x WHERE NOT EXISTS (SELECT 1 FROM DdtTest d "
                                     "WHERE d.AnnoMovim = x.Anno AND d.NumMovim = x.NumReg)").righe)
      elenco += (elenco.empty() ? "" : " OR ") + std::string("(x.Anno = ") + r[0].ToString() +
                " AND x.NumReg = " + r[1].ToString() + ")";
    fuori = elenco.empty() ? "1 = 0" : elenco;
    lottiPrima = DifferenzaLotti(m, fuori);
    numeroBase = std::atol(
        Testo(m, "SELECT MAX(Numero) FROM NumerDdt WHERE Anno = " + std::to_string(kAnno)).c_str());
    movBase = std::atol(Testo(m, "SELECT MAX(NumReg) FROM MovMagTes WHERE Anno = " + std::to_string(kAnno)).c_str());
    db.ChiudiDatabase(k);
  }

  // The users.
  const std::string cartella = o.cartella + "/n" + std::to_string(n);
  std::filesystem::create_directories(cartella);
  const long long fine = OraMs() + static_cast<long long>(o.secondi * 1000);
  struct Proc {
    pid_t pid = -1;
    int gen = 0;
  };
  std::vector<Proc> procs(static_cast<size_t>(n));
  auto avvia = [&](int i) {
    Proc& p = procs[static_cast<size_t>(i)];
    const std::string log = cartella + "/u" + std::to_string(i) + "." + std::to_string(p.gen++) + ".log";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      // What the program writes on its own (its log of the connection's
      // faults) goes beside the user's log.
      const int err = open((log.substr(0, log.size() - 4) + ".err").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (err >= 0) {
        dup2(err, 1);
        dup2(err, 2);
        close(err);
      }
      const std::string a[] = {programma,        "--utente",   std::to_string(i), "--conn", conn,
                               "--fine",         std::to_string(fine), "--log", log, "--seme",
                               std::to_string(o.seme), "--base", std::to_string(base), "--pensa",
                               std::to_string(o.pensa)};
      std::vector<char*> argv;
      for (const auto& s : a) argv.push_back(const_cast<char*>(s.c_str()));
      argv.push_back(nullptr);
      execv("/proc/self/exe", argv.data());
      _exit(127);
    }
    p.pid = pid;
  };
  for (int i = 0; i < n; ++i) avvia(i);
  long uccisi = 0, riavvii = 0, terminate = 0;
  std::mt19937 caso(o.seme + static_cast<unsigned>(n));
  const long long inizio = OraMs();
  const long long durata = fine - inizio;
  long long prossimaUccisione = inizio + durata / 8, prossimaTerminazione = inizio + durata / 10;
  int prossimoRiavvio = 0;
  const long long riavvioA[] = {inizio + durata / 3, inizio + 2 * durata / 3};
  auto vivi = [&] {
    int v = 0;
    for (auto& p : procs)
      if (p.pid > 0) {
        int st = 0;
        if (waitpid(p.pid, &st, WNOHANG) == p.pid) {
          p.pid = -1;
        } else {
          ++v;
        }
      }
    return v;
  };
  while (vivi() > 0 && OraMs() < fine + 120000) {
    const long long ora = OraMs();
    if (guasti && ora < inizio + durata * 8 / 10) {
      if (ora >= prossimaUccisione) {
        // A user killed, SIGKILL and SIGTERM in turn, and started again.
        const int i = std::uniform_int_distribution<int>(0, n - 1)(caso);
        Proc& p = procs[static_cast<size_t>(i)];
        if (p.pid > 0) {
          const int segnale = uccisi % 2 ? SIGTERM : SIGKILL;
          kill(p.pid, segnale);
          int st = 0;
          for (int t = 0; t < 300 && waitpid(p.pid, &st, WNOHANG) == 0; ++t)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          if (waitpid(p.pid, &st, WNOHANG) == 0) {
            kill(p.pid, SIGKILL);
            waitpid(p.pid, &st, 0);
          }
          ++uccisi;
          avvia(i);
        }
        prossimaUccisione = ora + std::max(3000LL, durata / (4 + n / 2));
      }
      if (prossimoRiavvio < 2 && ora >= riavvioA[prossimoRiavvio]) {
        ++prossimoRiavvio;
        if (!o.riavvio.empty()) {
          Comando(o.riavvio);
          ++riavvii;
        }
      }
      if (ora >= prossimaTerminazione) {
        try {
          dati::GestDatabase d0;
          const std::string k0 = d0.ApriDatabase("", {.connessione = server});
          terminate += static_cast<long>(Righe(d0.Motore(k0),
              "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + nome +
                  "' AND pid <> pg_backend_pid() ORDER BY random() LIMIT 1").size());
          d0.ChiudiDatabase(k0);
        } catch (const vb::Errore& e) {
          std::printf("  [pg_terminate_backend: %s]\n", e.Description().c_str());
        }
        prossimaTerminazione = ora + 10000;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  long rimasti = 0;
  for (auto& p : procs)
    if (p.pid > 0) {
      kill(p.pid, SIGKILL);
      waitpid(p.pid, nullptr, 0);
      ++rimasti;
    }
  if (guasti)
    std::printf("faults: %ld users killed and started again, %ld server restarts%s, %ld sessions ended\n", uccisi,
                riavvii, o.riavvio.empty() ? " (no --riavvio given)" : "", terminate);
  if (rimasti) {
    es.violazioni.push_back(std::to_string(rimasti) + " users did not end by themselves within 120 s: killed");
  }

  // The users' logs.
  long inUsoSenza = 0, inUso = 0, inglese = 0, messaggi = 0, fineNormale = 0, citazioniServer = 0, inserimenti = 0;
  std::map<std::string, long> testiSenza, testiInglesi, testiInserimento;
  // What the users did to each DDT, and which DDT each print numbered.
  struct Evento {
    long long ora;
    std::string chi, azione, esito;
    double ms;
  };
  std::map<long, std::vector<Evento>> storia;
  std::map<long, long> ddtDelNumero;
  const std::regex parole(
      R"(\b(the|error|failed|could not|cannot|connection|closed|terminated|unexpected|invalid|timeout|deadlock|detected|aborted|transaction|unknown|no such|not found|denied)\b)",
      std::regex::icase);
  for (const auto& voce : std::filesystem::directory_iterator(cartella)) {
    std::ifstream in(voce.path());
    for (std::string l; std::getline(in, l);) {
      std::vector<std::string> c;
      std::stringstream ss(l);
      for (std::string x; std::getline(ss, x, '\t');) c.push_back(x);
      if (c.size() >= 5 && c[0] == "A") {
        const long numRif = std::atol(c[3].c_str());
        if (c.size() >= 7)
          storia[numRif].push_back({std::atoll(c[6].c_str()), voce.path().stem().string(), c[1], c[4],
                                    std::atof(c[2].c_str())});
        if (c[1] == "print" && c[4].rfind("ok ", 0) == 0) ddtDelNumero[std::atol(c[4].c_str() + 3)] = numRif;
        Stat& s = es.azioni[c[1]];
        s.ms.push_back(std::atof(c[2].c_str()));
        if (c[4] != "ok" && c[4].rfind("ok ", 0) != 0) ++s.avvisi;
      } else if (c.size() >= 4 && c[0] == "M") {
        ++messaggi;
        const std::string& t = c[3];
        // Refused for its number: the ten numbers tried all taken (a fault
        // of the server met at the insert is told with the same opening,
        // and its own cause).
        if (t.find("Impossibile inserire i dati") != std::string::npos &&
            (vb::Trim(t) == "Impossibile inserire i dati" || t.find("già usati") != std::string::npos)) {
          ++inserimenti;
          ++testiInserimento[c[2] + ": " + t];
        }
        if (t.find("in uso") != std::string::npos) {
          ++inUso;
          if (t.find("in uso da") == std::string::npos) {
            ++inUsoSenza;
            ++testiSenza[c[2] + ": " + t];
          }
        }
        // The server's own words, quoted as such after the Italian text
        // ("messaggio del server: \"...\")"), are not the program's.
        std::string proprio = t;
        for (size_t p; (p = proprio.find("messaggio del server: \"")) != std::string::npos;) {
          const size_t q = proprio.find("\")", p);
          proprio.erase(p, q == std::string::npos ? std::string::npos : q + 2 - p);
          ++citazioniServer;
        }
        if (std::regex_search(proprio, parole)) {
          ++inglese;
          ++testiInglesi[t];
        }
      } else if (c.size() >= 3 && c[0] == "F" && c[2] == "fine") {
        ++fineNormale;
      }
    }
  }
  std::printf("users' logs (%s): %ld messages; %ld \"in uso\", %ld without the holder; %ld with English words "
              "(beside %ld server's messages quoted as such); %ld users ended at their time\n",
              cartella.c_str(), messaggi, inUso, inUsoSenza, inglese, citazioniServer, fineNormale);
  auto elenca = [](const std::map<std::string, long>& testi) {
    int i = 0;
    for (const auto& [t, volte] : testi)
      if (i++ < 6) std::printf("      %ld x %s\n", volte, t.substr(0, 220).c_str());
  };
  if (inUsoSenza) {
    es.violazioni.push_back(std::to_string(inUsoSenza) + " \"in uso\" messages naming no holder");
    elenca(testiSenza);
  }
  if (inglese) {
    es.violazioni.push_back(std::to_string(inglese) + " messages with English words");
    elenca(testiInglesi);
  }
  if (inserimenti) {
    es.violazioni.push_back(std::to_string(inserimenti) + " saves refused for their number (\"Impossibile inserire i dati\")");
    elenca(testiInserimento);
  }

  // The company.
  {
    dati::GestDatabase db;
    const std::string k = db.ApriDatabase("", {.connessione = conn});
    auto& m = db.Motore(k);
    const std::string anno = std::to_string(kAnno);
    // The grown DDTs are numbered from their NumRif on: no number of the round.
    const std::string cresciuti = std::to_string(Crescita().primoNumero);
    auto regola = [&](const std::string& cosa, const std::vector<std::string>& righe) {
      std::printf("  %-70s %zu\n", cosa.c_str(), righe.size());
      for (size_t i = 0; i < righe.size() && i < 8; ++i) std::printf("      %s\n", righe[i].substr(0, 600).c_str());
      if (!righe.empty()) es.violazioni.push_back(std::to_string(righe.size()) + " x " + cosa);
    };
    std::printf("invariants:\n");
    // A movement no printed DDT points to: its DDT deleted, or not printed.
    regola("movements of a deleted DDT (year/movement/prefix/number)",
           Righe(m, "SELECT x.Anno, x.NumReg, x.PreDoc, x.NumDoc FROM MovMagTes x WHERE NOT (" + fuori +
                        ") AND NOT EXISTS (SELECT 1 FROM DdtTest d WHERE d.AnnoMovim = x.Anno AND d.NumMovim = "
                        "x.NumReg) ORDER BY x.Anno, x.NumReg"));
    regola("movements of an unprinted DDT (year/movement/DDT/state)",
           Righe(m, "SELECT x.Anno, x.NumReg, d.NumRif, d.Stato FROM MovMagTes x, DdtTest d WHERE NOT (" + fuori +
                        ") AND d.AnnoMovim = x.Anno AND d.NumMovim = x.NumReg AND (d.Stato IS NULL OR d.Stato NOT IN "
                        "('S', 'E')) ORDER BY x.Anno, x.NumReg"));
    regola("printed DDTs of the round whose movement is missing (DDT/number/movement)",
           Righe(m, "SELECT d.NumRif, d.NumDoc, d.NumMovim FROM DdtTest d WHERE d.Anno = " + anno +
                        " AND d.Stato = 'S' AND d.NumDoc > " + std::to_string(numeroBase) +
                        " AND d.NumDoc < " + cresciuti + " AND NOT EXISTS (SELECT 1 FROM MovMagTes x WHERE x.Anno = d.AnnoMovim AND x.NumReg = "
                        "d.NumMovim)"));
    // Lots: what the movements unloaded against the printed DDTs' lot rows.
    {
      const std::map<std::string, double> dopo = DifferenzaLotti(m, fuori);
      std::vector<std::string> diversi;
      std::set<std::string> articoli;
      for (const auto& [a, v] : dopo) articoli.insert(a);
      for (const auto& [a, v] : lottiPrima) articoli.insert(a);
      for (const std::string& a : articoli) {
        const double prima = lottiPrima.count(a) ? lottiPrima.at(a) : 0, ora = dopo.count(a) ? dopo.at(a) : 0;
        if (std::abs(ora - prima) > 1e-6) {
          char b[160];
          std::snprintf(b, sizeof b, "%s: movements' lots exceed the printed DDTs' by %.3f (before the round %.3f)",
                        a.c_str(), ora, prima);
          diversi.push_back(b);
        }
      }
      regola("articles whose lot movements differ from the printed DDTs' lot rows", diversi);
      std::printf("      (lot rows on printed DDTs of the round: %s; on their movements: %s)\n",
                  Testo(m, "SELECT COUNT(*) FROM DdtRintraccia r, DdtTest t WHERE t.Anno = r.Anno AND t.NumRif = "
                           "r.NumReg AND t.Stato = 'S' AND t.NumDoc > " + std::to_string(numeroBase) +
                           " AND t.NumDoc < " + cresciuti).c_str(),
                  Testo(m, "SELECT COUNT(*) FROM MovMagRintraccia x WHERE x.Anno = " + anno + " AND x.NumReg > " +
                               std::to_string(movBase)).c_str());
    }
    // The numbers the numerator gave in the round, each held by a DDT (a
    // restored DDT keeps its number).
    const long ultimo = std::atol(Testo(m, "SELECT MAX(Numero) FROM NumerDdt WHERE Anno = " + anno).c_str());
    std::vector<std::string> liberi;
    {
      std::set<long> tenuti;
      for (const auto& r : m.Interroga("SELECT NumDoc FROM DdtTest WHERE NumDoc > " + std::to_string(numeroBase) +
                                       " AND NumDoc <= " + std::to_string(ultimo) +
                                       " AND EXTRACT(YEAR FROM DataDoc) = " + anno).righe)
        tenuti.insert(r[0].ToLong());
      for (long x = numeroBase + 1; x <= ultimo; ++x)
        if (!tenuti.count(x)) liberi.push_back(std::to_string(x));
    }
    const std::vector<std::string> segni = Righe(
        m, "SELECT Tipo, Anno, NumReg, Utente, Gestione FROM LockGest WHERE Gestione = '1' OR Gestione = '6'");
    std::printf("  numbers given in the round: %ld to %ld (%ld); a restore's marks left: %zu\n", numeroBase + 1,
                ultimo, ultimo - numeroBase, segni.size());
    // How each came to be: what the users did to the DDT it was given to.
    // A DDT restored after that print (its movement reversed), then
    // deleted as the editable DDT it had become, is told apart.
    std::vector<std::string> senzaDdt, ripristinatiCancellati;
    for (const std::string& l : liberi) {
      const long numero = std::atol(l.c_str());
      std::string riga = l;
      bool ripristinato = false;
      if (ddtDelNumero.count(numero)) {
        const long numRif = ddtDelNumero.at(numero);
        std::vector<Evento> ev = storia[numRif];
        std::sort(ev.begin(), ev.end(), [](const Evento& x, const Evento& y) { return x.ora < y.ora; });
        long long stampa = 0;
        for (const Evento& e : ev)
          if (e.azione == "print" && e.esito == "ok " + std::to_string(numero)) stampa = e.ora;
        riga += ", DDT " + std::to_string(numRif) + ":";
        for (const Evento& e : ev) {
          if (e.azione == "line" || e.azione == "apri righe" || e.azione == "chiudi righe") continue;
          if (e.azione == "ripristino" && e.ora > stampa && e.esito.rfind("ok", 0) == 0) ripristinato = true;
          char b[48];
          std::snprintf(b, sizeof b, " [%+lld ms ", e.ora - stampa);
          riga += b + e.chi + " " + e.azione + ": " + e.esito + "]";
        }
      }
      (ripristinato ? ripristinatiCancellati : senzaDdt).push_back(riga);
    }
    regola("numbers given in the round that no DDT holds (times: each action's end from the print's end)", senzaDdt);
    std::printf("  numbers of DDTs restored and then deleted (no movement left; not counted above): %zu\n",
                ripristinatiCancellati.size());
    for (size_t i = 0; i < ripristinatiCancellati.size() && i < 4; ++i)
      std::printf("      %s\n", ripristinatiCancellati[i].c_str());
    regola("printed numbers twice in a series and year (prefix/year/number/DDTs)",
           Righe(m, "SELECT PreDoc, EXTRACT(YEAR FROM DataDoc), NumDoc, COUNT(*) FROM DdtTest WHERE Stato IN ('S', "
                    "'E') AND NumDoc > 0 GROUP BY PreDoc, EXTRACT(YEAR FROM DataDoc), NumDoc HAVING COUNT(*) > 1"));
    regola("lock rows left (type/year/number/user/state/management/machine/process)",
           Righe(m, "SELECT Tipo, Anno, NumReg, Utente, Stato, Gestione, Macchina, Processo FROM LockGest"));
    std::vector<std::string> lavoro;
    for (const char* t : {"DdtDettApp", "DdtLivApp", "DdtMatrApp", "DdtRintracciaApp", "MovMagDettApp",
                          "MovMagLivApp", "MovMagRintracciaApp"}) {
      const long c = std::atol(Testo(m, std::string("SELECT COUNT(*) FROM ") + t).c_str());
      if (c) lavoro.push_back(std::string(t) + ": " + std::to_string(c) + " rows");
    }
    regola("working tables with rows left", lavoro);
    std::printf("  DDTs of the round at the end: %s (printed %s)\n",
                Testo(m, "SELECT COUNT(*) FROM DdtTest WHERE Anno = " + anno + " AND NumRif > " +
                             std::to_string(base)).c_str(),
                Testo(m, "SELECT COUNT(*) FROM DdtTest WHERE Anno = " + anno + " AND NumRif > " +
                             std::to_string(base) + " AND Stato = 'S'").c_str());
    db.ChiudiDatabase(k);
  }
  if (!o.tieni) {
    dati::GestDatabase d0;
    const std::string k0 = d0.ApriDatabase("", {.connessione = server});
    d0.Motore(k0).Esegui("DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)");
  }
  es.ok = es.violazioni.empty();
  return es;
}

const char* const kOrdine[] = {"new", "line", "lotto", "save", "print", "duplica", "cancella", "ripristino", "apri righe",
                               "chiudi righe"};

void Tabella(const std::vector<Esito>& esiti) {
  std::printf("\nactions: count, median / 95th percentile (ms), and how many met a message or did not go through\n");
  std::printf("%-13s", "action");
  for (const Esito& e : esiti)
    std::printf(" | %-30s", (std::to_string(e.n) + " users" + (e.guasti ? ", faults" : "")).c_str());
  std::printf("\n");
  std::vector<double> tutti;
  for (const char* a : kOrdine) {
    std::printf("%-13s", a);
    for (const Esito& e : esiti) {
      char b[64] = "-";
      if (e.azioni.count(a)) {
        const Stat& s = e.azioni.at(a);
        std::snprintf(b, sizeof b, "%5zu  %6.0f / %6.0f  (%ld)", s.ms.size(), Mediana(s.ms), Percentile(s.ms, 0.95),
                      s.avvisi);
      }
      std::printf(" | %-30s", b);
    }
    std::printf("\n");
  }
  std::printf("%-13s", "all actions");
  for (const Esito& e : esiti) {
    std::vector<double> v;
    for (const char* a : kOrdine)
      if (e.azioni.count(a) && std::string(a).find("righe") == std::string::npos)
        v.insert(v.end(), e.azioni.at(a).ms.begin(), e.azioni.at(a).ms.end());
    char b[64];
    std::snprintf(b, sizeof b, "%5zu  %6.0f / %6.0f", v.size(), Mediana(v), Percentile(v, 0.95));
    std::printf(" | %-30s", b);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  auto valore = [&](size_t& i) { return i + 1 < a.size() ? a[++i] : std::string(); };
  ui::HeadlessAttivo();
  if (!a.empty() && a[0] == "--utente") {
    int id = 0, pensa = 300;
    std::string conn, log;
    long long fine = 0;
    unsigned seme = 1;
    long base = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] == "--utente") id = std::atoi(valore(i).c_str());
      else if (a[i] == "--conn") conn = valore(i);
      else if (a[i] == "--fine") fine = std::atoll(valore(i).c_str());
      else if (a[i] == "--log") log = valore(i);
      else if (a[i] == "--seme") seme = static_cast<unsigned>(std::atol(valore(i).c_str()));
      else if (a[i] == "--base") base = std::atol(valore(i).c_str());
      else if (a[i] == "--pensa") pensa = std::atoi(valore(i).c_str());
    }
    return ProgrammaUtente(id, conn, fine, log, seme, base, pensa);
  }
  Opzioni o;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == "--utenti") {
      // N, N:seconds, Ng / Ns (with or without faults), Ng:seconds.
      o.giri.clear();
      std::stringstream ss(valore(i));
      for (std::string x; std::getline(ss, x, ',');) {
        Round g;
        g.utenti = std::min(64, std::atoi(x.c_str()));
        const size_t due = x.find(':');
        if (due != std::string::npos) g.secondi = std::atof(x.c_str() + due + 1);
        const std::string testa = x.substr(0, due);
        if (!testa.empty() && testa.back() == 'g') g.guasti = 1;
        if (!testa.empty() && testa.back() == 's') g.guasti = 0;
        if (g.utenti > 0) o.giri.push_back(g);
      }
    } else if (a[i] == "--minuti") {
      o.secondi = 60 * std::atof(valore(i).c_str());
    } else if (a[i] == "--secondi") {
      o.secondi = std::atof(valore(i).c_str());
    } else if (a[i] == "--guasti") {
      o.guasti = 1;
    } else if (a[i] == "--senza-guasti") {
      o.guasti = 0;
    } else if (a[i] == "--riavvio") {
      o.riavvio = valore(i);
    } else if (a[i] == "--scala") {
      o.scala = std::atof(valore(i).c_str());
    } else if (a[i] == "--pensa") {
      o.pensa = std::atoi(valore(i).c_str());
    } else if (a[i] == "--seme") {
      o.seme = static_cast<unsigned>(std::atol(valore(i).c_str()));
    } else if (a[i] == "--cartella") {
      o.cartella = valore(i);
    } else if (a[i] == "--tieni") {
      o.tieni = true;
    } else {
      std::fprintf(stderr, "opzione sconosciuta: %s\n", a[i].c_str());
      return 2;
    }
  }
  // Bounded: at most an hour a round.
  o.secondi = std::clamp(o.secondi, 5.0, 3600.0);
  const char* server = std::getenv("DDT_PG_CONNECT");
  if (!server || !*server) {
    std::printf("DDT_PG_CONNECT not set: the busy office runs on the test server only\n");
    return 0;
  }
  if (o.cartella.empty())
    o.cartella = (std::filesystem::temp_directory_path() / ("bench_ufficio_" + std::to_string(getpid()))).string();
  SenzaUtente();
  G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
  std::vector<Esito> esiti;
  bool ok = true;
  try {
    for (const Round& g : o.giri) {
      esiti.push_back(Giro(o, g, server, argv[0]));
      ok = esiti.back().ok && ok;
    }
  } catch (const vb::Errore& e) {
    std::printf("FAIL: %ld %s\n", e.Number(), e.Description().c_str());
    return 1;
  }
  Tabella(esiti);
  std::printf("\ninvariants broken:\n");
  for (const Esito& e : esiti) {
    std::printf("  %d users%s: %s\n", e.n, e.guasti ? " with faults" : "", e.violazioni.empty() ? "none" : "");
    for (const std::string& v : e.violazioni) std::printf("    %s\n", v.c_str());
  }
  std::printf("%s\n", ok ? "OK" : "FAILED");
  return ok ? 0 : 1;
}
