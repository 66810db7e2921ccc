// A busy office on the company of either engine: the PostgreSQL server of
// DDT_PG_CONNECT (the default) or the company file (SQLite, the program's
// own engine; --motore file). The demo company grown to some 2,000 DDTs,
// N users at once for M minutes, each user a process of its own driving
// the header window headless, as the tests drive it (the toolbar's keys,
// the boxes typed, every message answered and written down). Each user
// does a random mix on a small set of DDTs that the others work on too: a
// new DDT with 3 to 10 lines of stock articles (in a third of them the
// last of the lot article, its lot rows as "Dati tracciabilità" proposes
// them), lines changed, the header saved, a print (numbering and posting,
// in a process of its own as the print program), "Duplica" (of the demo's
// DDTs with levels and lots, or of a DDT of the set), "Cancella",
// "Ripristino". With faults (on the server from 12 users unless told:
// users killed (SIGKILL and SIGTERM) and started again, two fast server
// restarts, sessions ended by the server (pg_terminate_backend); on the
// file from 8 users: the same kills, one user stopped (SIGSTOP) for 40 s
// while it holds the file's write lock, inside one of its writes, and a
// read of 60 s held open on the file by the sqlite3 command-line tool).
//
// At the end the company is checked by SQL: no stock movement of a deleted
// or unprinted DDT, the lot rows of the movements equal to those of their
// printed DDTs (per article), each warehouse's stock of an article moved
// as its movements say, no number given by the numerator held by no DDT
// (a movement left of a deleted DDT, or a number no DDT has), no lock or
// working row left, every printed number once per series and year, and
// on the file SQLite's integrity check; and by the users' logs: every "in
// uso" naming who holds the DDT, every message of data held naming why (the
// file busy, who holds the lock), no English, no save refused for its
// number ("Impossibile inserire i dati": a new DDT's and a copy's number
// is taken where no other user can take it), and no key nor action of a
// user going on past the file's wait (dati::AttesaBloccoMs) and 2 s
// without a message. Then the table of actions: count, median and 95th
// percentile (ms).
//
//   bench_ufficio [--motore server|file] [--utenti 1,4,12,24]
//                 [--minuti 3 | --secondi S] [--guasti | --senza-guasti]
//                 [--riavvio "command"] [--scala 0.02] [--pensa 300]
//                 [--seme 1] [--cartella DIR] [--tieni]
//
// A round of --utenti may say its own faults and length: "4s:180" 4 users
// without faults for 180 s, "2g:40" 2 users with faults for 40 s (the
// file's rounds are 1, 4, 8, 16 unless told).
// `--riavvio` is the command that restarts the test server (bench/ufficio.sh
// gives the private cluster's pg_ctl restart); without it the rounds with
// faults skip the restarts. Every round has a database (a file) of its own,
// dropped at its end unless --tieni. Fails when an invariant does not
// hold.
//
// A user is this program started again with --utente (its log, the time it
// ends, the company's connect text or file); a print, with --stampa.
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/Schema.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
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

// The company is a file (SQLite) rather than the server's database: the
// connect text is then the file's path.
bool gFile = false;

std::string ApriDitta(dati::GestDatabase& db, const std::string& conn) {
  return gFile ? db.ApriDatabase(conn) : db.ApriDatabase("", {.connessione = conn});
}

// ======================================================================
// A user: one process, one connection, one header window.

FILE* gLog = nullptr;
std::string gAzione = "avvio";
int gMessaggiAzione = 0;
volatile sig_atomic_t gTermina = 0;

// A key of the user's, from its start to its end (wall clock, ms), beside
// the actions of the table: the check of the waits without a message looks
// at every key, the going back to the key between actions too.
void Tasto(const std::string& tasto, long long inizio) {
  if (!gLog) return;
  std::fprintf(gLog, "K\t%s\t%lld\t%lld\n", tasto.c_str(), inizio, OraMs());
  std::fflush(gLog);
}

// The texts of the action under way, for what they ask the user to do.
std::string gTestiAzione;

void Registra(const std::string& testo) {
  ++gMessaggiAzione;
  gTestiAzione += testo + "\n";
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
  std::string nome, conn, log;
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
  void Bottone(const char* key) {
    const long long t0 = OraMs();
    utente::BottoneBarra(Barra(), key);
    Tasto(key, t0);
  }

  void Apri() {
    db = std::make_shared<dati::GestDatabase>();
    k = ApriDitta(*db, conn);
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
      // Each close the user's action, as the window system delivers it:
      // its statements wait for the file once in all.
      if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) {
        const long long t0 = OraMs();
        try {
          ui::Evento chiusura;
          frmDDTDett::Istanza().Unload();
        } catch (...) {
          // Still refused: tried again at the next turn.
        }
        Tasto("chiusura righe", t0);
        if (frmDDTDett::Istanza().Caricata()) return;
      }
      const long long t0 = OraMs();
      try {
        ui::Evento chiusura;
        if (f->Caricata()) f->Unload();
      } catch (...) {
        // The window given up is let go whatever it holds.
      }
      Tasto("chiusura testata", t0);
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
      const long long t0 = OraMs();
      utente::Chiudi(d);
      Tempo(200);
      Tasto("chiusura righe", t0);
      if (d.Caricata()) {
        Registra("[finestra delle righe rimasta aperta]");
        const long long t1 = OraMs();
        {
          ui::Evento chiusura;
          d.Unload();
        }
        Tasto("chiusura righe", t1);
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
      // Each call a user's action, as the click and the timer are (the
      // file's wait counted per action).
      {
        ui::Evento clic;
        d.ButtonComando("Tracc");
      }
      frmMovTracc* t = d.FormTracc();
      if (t && t->Caricata()) {
        if (t->C("timLinPag").Enabled()) {
          ui::Evento passo;
          t->Timer(t->C("timLinPag"));
        }
        {
          ui::Evento chiusura;
          t->Unload();
        }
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
  // reads the DDT again after it, as after a print it asked for. The
  // process is this program started afresh (--stampa), not a fork of this
  // one: a SQLite file's handles and locks are not to cross a fork.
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
      dup2(via[1], 1);
      close(via[1]);
      const std::string a[] = {"bench_ufficio", "--stampa", std::to_string(numRif), "--conn", conn, "--log", log,
                               "--nome", nome, "--motore", gFile ? "file" : "server"};
      std::vector<char*> argv;
      for (const auto& x : a) argv.push_back(const_cast<char*>(x.c_str()));
      argv.push_back(nullptr);
      execv("/proc/self/exe", argv.data());
      _exit(127);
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
    // The copy's second step is the window's timer, right after the key:
    // fired by the clock as the program's loop fires it (the step goes on
    // with the wait its key spent), by hand only when it did not run.
    Tempo(1);
    if (Modo() == 3) {
      ui::Evento passo;
      f->TimDupl_Timer();
    }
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

  // A restore the program told to repeat ("ripetere il ripristino": it
  // goes on from what is left), repeated at the user's next action, as
  // the message asks; three times at most.
  long ripetere = 0;
  int ripetuto = 0;

  void Ripristino(long scelto = 0) {
    const long numRif = scelto ? scelto : Caldo(true);
    // Tried again once whatever happens: told again, it comes back.
    ripetere = 0;
    if (!numRif || !Vai(numRif)) return;
    Pensa();
    gAzione = "ripristino";
    gMessaggiAzione = 0;
    gTestiAzione.clear();
    const auto t0 = Orologio::now();
    Bottone("Ripristino");
    const std::string stato = f->txt(frmDdtTest::kStato).Text();
    Tempo("ripristino", t0, numRif, stato == "S" ? "non ripristinato" : "ok stato=" + stato);
    if (gTestiAzione.find("ripetere il ripristino") != std::string::npos) {
      ripetuto = scelto == numRif ? ripetuto + 1 : 0;
      ripetere = ripetuto < 3 ? numRif : 0;
    }
  }

  void Gira() {
    const int pesi[] = {20, 20, 10, 20, 10, 10, 10};
    long azioni = 0;
    while (OraMs() < fine && !gTermina && azioni < 100000) {
      ++azioni;
      gTestiAzione.clear();
      int r = Caso(100), a = 0;
      while (r >= pesi[a]) r -= pesi[a++];
      try {
        if (ripetere) a = -1;
        switch (a) {
          case -1: Ripristino(ripetere); break;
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

// What a user's program and its print program know alike: the plain
// message box answered and written down, the user's name, the working
// date, the parameters.
void Impostazioni(const std::string& nome) {
  vb::ImpostaGestoreMsgBox([](const std::string& testo, int pulsanti, const std::string&) {
    // The user's time, as the program's message window is (a modal form):
    // after the answer the action may wait for the file or the server
    // again, rather than give up at once on a wait it had spent.
    ui::AttesaUtente attesa;
    Registra(testo);
    switch (pulsanti & 7) {
      case vb::vbYesNo:
      case vb::vbYesNoCancel: return static_cast<int>(vb::vbYes);
      case vb::vbAbortRetryIgnore: return static_cast<int>(vb::vbAbort);
      case 5: return static_cast<int>(vb::vbCancel);
      default: return static_cast<int>(vb::vbOK);
    }
  });
  servizi::ImpostaLatoMenu({[nome] { return nome; }, {}, {}});
  G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
  G().gsGesTaglie = "S";
  // Levels managed by the window (gsGesTaglie) and by the posting alike:
  // the print reads the company's parameter, and without it would leave
  // the level rows' stock unmoved.
  G().gfLeggiParam = [](const std::string& n, const vb::Variant& predefinito) {
    if (vb::UgualeTesto(n, "Mag.GesTaglie")) return vb::Variant("S");
    return vb::UgualeTesto(n, "Fat.DocDdt") ? vb::Variant(demo::kDocDdt) : predefinito;
  };
  G().gfLeggiParPers = [](const std::string&, const std::string&, const vb::Variant& predefinito) {
    return predefinito;
  };
}

// The print program on one DDT for the user `nome`: its start (the
// connect) one action, the DDT's numbering and posting another, as the
// print program runs them (stampaddt::AzioniStampa). The outcome goes to
// the standard output: "ok N", "già stampato", or the error ("E3260 ...").
int ProgrammaStampa(const std::string& conn, const std::string& log, const std::string& nome, long numRif) {
  gLog = std::fopen(log.c_str(), "a");
  gAzione = "print";
  Impostazioni(nome);
  std::string esito;
  try {
    stampaddt::AzioniStampa azioni;
    auto ds = std::make_shared<dati::GestDatabase>();
    const std::string ks = ApriDitta(*ds, conn);
    G().goDbAzienda = ds;
    G().gsConnAzienda = ks;
    azioni.Prossima();
    const long numero = stampaddt::NumeraDdt(*ds, ks, kAnno, numRif, G().gtDataLavoro, nome);
    esito = numero > 0 ? "ok " + std::to_string(numero) : "già stampato";
    azioni.Fine();
    G().goDbAzienda.reset();
    ds->ChiudiDatabase(ks);
  } catch (const vb::Errore& e) {
    esito = "E" + std::to_string(e.Number()) + " " + e.Description();
  } catch (const std::exception& e) {
    esito = std::string("X ") + e.what();
  }
  // Written here too: a user killed while its print runs never writes
  // the print's action, and the number it gave would have no history.
  if (gLog) {
    std::fprintf(gLog, "S\t%lld\t%ld\t%s\n", OraMs(), numRif, Piatto(esito).c_str());
    std::fclose(gLog);
  }
  const ssize_t scritti = write(1, esito.data(), esito.size());
  std::fflush(nullptr);
  _exit(scritti < 0 ? 3 : 0);
}

int ProgrammaUtente(int id, const std::string& conn, long long fine, const std::string& log, unsigned seme,
                    long base, int pensa) {
  gLog = std::fopen(log.c_str(), "a");
  if (!gLog) return 2;
  std::signal(SIGTERM, Termina);
  Utente u;
  u.id = id;
  u.nome = "u" + std::to_string(id);
  u.conn = conn;
  u.log = log;
  u.fine = fine;
  u.pensa = pensa;
  u.base = base;
  u.caso.seed(seme * 7919u + static_cast<unsigned>(id) * 104729u + static_cast<unsigned>(getpid()));
  ui::ImpostaBackend(&u.backend);
  Impostazioni(u.nome);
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
  std::vector<Round> giri;  // empty: the engine's own (server 1, 4, 12, 24; file 1, 4, 8, 16)
  double secondi = 180;
  int guasti = -1;  // -1: from 12 users on (the file: from 8)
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

// The year of a date column in the engine's SQL: the file keeps a date as
// "yyyy-mm-dd".
std::string AnnoDi(const std::string& colonna) {
  return gFile ? "CAST(substr(" + colonna + ", 1, 4) AS INTEGER)" : "EXTRACT(YEAR FROM " + colonna + ")";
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

// Per year, warehouse and article: the stock of the progressive rows
// (initial + loaded - unloaded) less what the movements moved, as the
// posting adds them (stock/UtilMovim_Righe.cpp, UtilMovim_Progressivi.cpp):
// the detail rows of an article without levels, the level rows of one
// with them; the cause's load or unload, its sign, the warehouse it comes
// from and, inverted when it comes from one, the one it goes to; neither
// causes that move nothing nor initial stocks, which set rather than add.
// The grown company's progressive rows are no sum of its movements: what
// counts is that a round leaves each difference as it found it.
std::map<std::string, double> DifferenzaGiacenze(dati::Connessione& m) {
  std::map<std::string, double> d;
  for (const auto& r : m.Interroga(
           "SELECT Anno, Magazzino, Articolo, SUM(COALESCE(QtaIniziale, 0) + COALESCE(QtaCarico, 0) - "
           "COALESCE(QtaScarico, 0)) FROM ArticoliProg GROUP BY Anno, Magazzino, Articolo").righe)
    d[r[0].ToString() + "/" + vb::Trim(r[1].ToString()) + "/" + vb::Trim(r[2].ToString())] += r[3].ToDouble();
  const std::string campi =
      "SELECT t.Anno, t.MagazzinoProv, t.MagazzinoDest, c.CarScar, c.Segno, c.Prov, c.Dest, c.TipoMov, d.Articolo, "
      "a.ArtMag, a.LivGruppo1, ";
  const std::string legami =
      " JOIN MagCausali c ON c.MagCausale = t.MagCausale JOIN Articoli a ON a.Articolo = d.Articolo";
  const std::string dettaglio = campi + "d.QtaAggMag FROM MovMagTes t JOIN MovMagDett d ON d.Anno = t.Anno AND "
                                        "d.NumReg = t.NumReg" + legami;
  const std::string livelli = campi + "l.QtaAggMag FROM MovMagTes t JOIN MovMagLiv l ON l.Anno = t.Anno AND "
                                      "l.NumReg = t.NumReg JOIN MovMagDett d ON d.Anno = l.Anno AND d.NumReg = "
                                      "l.NumReg AND d.RigLiv = l.RigLiv" + legami;
  auto testo = [](const vb::Variant& v) { return v.IsNull() ? std::string() : vb::UCase(vb::Trim(v.ToString())); };
  for (const bool conLivelli : {false, true}) {
    for (const auto& r : m.Interroga(conLivelli ? livelli : dettaglio).righe) {
      if (testo(r[9]) != "S" || testo(r[10]).empty() != !conLivelli) continue;
      const std::string tipo = testo(r[7]);
      if (tipo == "O" || tipo == "D" || tipo == "V") continue;
      const std::string carScar = testo(r[3]), prov = testo(r[5]), dest = testo(r[6]);
      const double q = (testo(r[4]) == "-" ? -1 : 1) * (r[11].IsNull() ? 0 : r[11].ToDouble());
      auto muovi = [&](const vb::Variant& magazzino, const std::string& k) {
        const double segno = k == "C" ? 1 : k == "S" ? -1 : 0;
        d[r[0].ToString() + "/" + vb::Trim(magazzino.IsNull() ? std::string() : magazzino.ToString()) + "/" +
          vb::Trim(r[8].ToString())] -= segno * q;
      };
      if (prov == "M") muovi(r[1], carScar);
      if (dest == "M") muovi(r[2], prov == "M" ? (carScar == "C" ? "S" : carScar == "S" ? "C" : carScar) : carScar);
    }
  }
  return d;
}

void Comando(const std::string& c) {
  std::fflush(nullptr);
  const int r = std::system(c.c_str());
  std::printf("  [%s: %d]\n", c.c_str(), r);
}

// ---- the company file held: who holds SQLite's locks, read from the
// system (the unix VFS locks bytes of the -shm file: 120 the write lock,
// 123 to 127 the readers' marks).

constexpr off_t kByteScrittura = 120;

// The process that holds the byte of the -shm file `fd` (0: nobody).
pid_t TitolareByte(int fd, off_t byte) {
  struct flock l{};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = byte;
  l.l_len = 1;
  if (fcntl(fd, F_GETLK, &l) != 0 || l.l_type == F_UNLCK) return 0;
  return l.l_pid;
}

// A process's state letter ('T' stopped), from /proc.
char StatoProcesso(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string riga;
  std::getline(in, riga);
  const size_t p = riga.rfind(')');
  return p == std::string::npos || p + 2 >= riga.size() ? '?' : riga[p + 2];
}

// The locks a process holds on a file, as /proc/locks lists them.
std::vector<std::string> BlocchiDi(pid_t pid, const std::string& file) {
  std::vector<std::string> v;
  struct stat st{};
  if (stat(file.c_str(), &st) != 0) return v;
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  std::ifstream in("/proc/locks");
  for (std::string l; std::getline(in, l);) {
    std::stringstream ss(l);
    std::vector<std::string> c;
    for (std::string x; ss >> x;) c.push_back(x);
    // "1: POSIX  ADVISORY  READ 1234 08:01:5678 123 123"
    if (c.size() >= 8 && c[4] == std::to_string(pid) && (c[5] + " ").find(inode) != std::string::npos)
      v.push_back(c[3] + " " + c[6] + "-" + c[7]);
  }
  return v;
}

std::string Ora(long long ms) {
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  char b[32];
  std::strftime(b, sizeof b, "%H:%M:%S", std::localtime(&t));
  return b;
}

// A message the user saw: the bench's own notes in brackets are not, save
// a window that showed up and an error that left the handler.
bool Mostrato(const std::string& t) {
  if (t.empty() || t[0] != '[') return true;
  return t.rfind("[errore ", 0) == 0 || t.rfind("[eccezione]", 0) == 0 ||
         (t.rfind("[finestra ", 0) == 0 && t.rfind("[finestra del", 0) != 0);
}

// The faults of a file company besides the kills: one user stopped while
// it holds the file's write lock, and a read held open by another program.
struct FaultiFile {
  std::string file;
  // The user stopped: which, when caught and let go (0: not yet).
  pid_t fermo = 0;
  std::string logFermo;
  long long fermoDa = 0, fermoA = 0;
  long mancati = 0;  // users stopped that had let the lock go meanwhile, let go at once
  std::vector<std::string> blocchiFermo;
  // The reader: the sqlite3 tool, fed its statements through a pipe.
  pid_t lettore = 0;
  int verso = -1;
  long long letturaDa = 0, letturaA = 0;
  std::vector<std::string> blocchiLettore;
  // The -wal file's largest size before the read, during it, after it.
  long long walPrima = 0, walLettura = 0, walDopo = 0, walUltimo = 0;
};

constexpr long long kFermoMs = 40000, kLetturaMs = 60000;

Esito Giro(const Opzioni& oGiro, const Round& g, const std::string& server, const char* programma) {
  Opzioni o = oGiro;
  const int n = g.utenti;
  if (g.secondi > 0) o.secondi = std::clamp(g.secondi, 5.0, 3600.0);
  Esito es;
  es.n = n;
  const int richiesti = g.guasti >= 0 ? g.guasti : o.guasti;
  const bool guasti = richiesti < 0 ? n >= (gFile ? 8 : 12) : richiesti == 1;
  es.guasti = guasti;
  const std::string nome = "ddt_ufficio_" + std::to_string(getpid()) + "_" + std::to_string(n);
  const std::string file = o.cartella + "/" + nome + ".db";
  const std::string conn = gFile ? file : ConnessioneDatabase(server, nome);
  const int limite = dati::AttesaBloccoMs();
  std::printf("\n== %s, %d users, %.0f s%s, company %s\n", gFile ? "file" : "server", n, o.secondi,
              !guasti  ? ", no faults"
              : gFile ? ", with faults (kills, a user stopped holding the file's write lock, a read held open)"
                      : ", with faults (kills, server restarts, sessions ended)",
              gFile ? file.c_str() : nome.c_str());
  auto togliFile = [&] {
    for (const char* coda : {"", "-wal", "-shm", "-journal", "-presenze"}) std::filesystem::remove(file + coda);
  };
  if (gFile) {
    std::filesystem::create_directories(o.cartella);
    togliFile();
  } else {
    dati::GestDatabase d0;
    const std::string k0 = d0.ApriDatabase("", {.connessione = server});
    d0.Motore(k0).Esegui("DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)");
    d0.Motore(k0).Esegui("CREATE DATABASE " + nome);
  }
  long base = 0;
  std::string fuori;  // the movements of no DDT before the round
  std::map<std::string, double> lottiPrima, giacenzePrima;
  long numeroBase = 0, movBase = 0;
  {
    dati::GestDatabase db;
    const std::string k = gFile ? db.CreaDatabase(file) : ApriDitta(db, conn);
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
    giacenzePrima = DifferenzaGiacenze(m);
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
  auto logDi = [&](int i, int gen) { return cartella + "/u" + std::to_string(i) + "." + std::to_string(gen) + ".log"; };
  auto avvia = [&](int i) {
    Proc& p = procs[static_cast<size_t>(i)];
    const std::string log = logDi(i, p.gen++);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      signal(SIGPIPE, SIG_DFL);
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
                               std::to_string(o.pensa), "--motore", gFile ? "file" : "server"};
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
  // The file's faults: the stop tried from a fifth of the round (given up
  // at three fifths), the read from half of it.
  FaultiFile ff;
  ff.file = file;
  const bool faultiFile = gFile && guasti;
  const long long fermoProva = inizio + durata / 5, fermoFinoA = inizio + durata * 3 / 5,
                  letturaInizio = inizio + durata / 2;
  // The timed ends of the file's faults, looked at also while the bench
  // waits for a user it ended.
  auto sorveglia = [&](bool finisci = false) {
    const long long ora = OraMs();
    if (ff.fermo > 0 && ff.fermoA == 0 && ora >= ff.fermoDa + kFermoMs) {
      kill(ff.fermo, SIGCONT);
      ff.fermoA = OraMs();
    }
    if (ff.lettore > 0 && ff.letturaA == 0 && (ora >= ff.letturaDa + kLetturaMs || finisci)) {
      const std::string chiudi = "COMMIT;\n.quit\n";
      if (write(ff.verso, chiudi.data(), chiudi.size()) < 0) std::printf("  [lettura: COMMIT non inviato]\n");
      close(ff.verso);
      int st = 0;
      waitpid(ff.lettore, &st, 0);
      ff.letturaA = OraMs();
    }
    if (gFile) {
      std::error_code e;
      const auto w = std::filesystem::file_size(file + "-wal", e);
      long long& massimo = ff.lettore == 0 ? ff.walPrima : ff.letturaA == 0 ? ff.walLettura : ff.walDopo;
      if (!e) massimo = std::max(massimo, static_cast<long long>(w));
      ff.walUltimo = e ? 0 : static_cast<long long>(w);
    }
  };
  // A user caught holding the file's write lock, stopped: tried for at
  // most `ms`. The process holding the lock's byte is stopped, and kept so
  // only when, stopped, it holds it still (its write under way); one that
  // let it go meanwhile is let go at once.
  auto ferma = [&](int ms) {
    const int fd = open((file + "-shm").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    const long long entro = OraMs() + ms;
    while (OraMs() < entro && ff.fermo == 0) {
      const pid_t h = TitolareByte(fd, kByteScrittura);
      int u = -1;
      for (int i = 0; i < n && h > 0; ++i)
        if (procs[static_cast<size_t>(i)].pid == h) u = i;
      if (u < 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        continue;
      }
      kill(h, SIGSTOP);
      for (int t = 0; t < 200 && StatoProcesso(h) != 'T'; ++t)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (StatoProcesso(h) == 'T' && TitolareByte(fd, kByteScrittura) == h) {
        ff.fermo = h;
        ff.fermoDa = OraMs();
        ff.logFermo = logDi(u, procs[static_cast<size_t>(u)].gen - 1);
        ff.blocchiFermo = BlocchiDi(h, file + "-shm");
        std::printf("  [u%d (pid %d) stopped at %s holding the file's write lock; its locks on the -shm: ", u, h,
                    Ora(ff.fermoDa).c_str());
        for (const auto& b : ff.blocchiFermo) std::printf("%s; ", b.c_str());
        std::printf("]\n");
      } else {
        kill(h, SIGCONT);
        ++ff.mancati;
      }
    }
    close(fd);
  };
  // The sqlite3 tool reading the file in a transaction left open.
  auto leggi = [&] {
    int via[2];
    if (pipe(via) != 0) return;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      signal(SIGPIPE, SIG_DFL);
      dup2(via[0], 0);
      close(via[0]);
      close(via[1]);
      const int out = open((o.cartella + "/" + nome + ".lettura.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
        close(out);
      }
      execlp("sqlite3", "sqlite3", "-batch", file.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(via[0]);
    ff.lettore = pid;
    ff.verso = via[1];
    ff.letturaDa = OraMs();
    const std::string apri = "BEGIN;\nSELECT COUNT(*), SUM(NumRif) FROM DdtTest;\nSELECT COUNT(*) FROM DdtDett;\n";
    if (write(ff.verso, apri.data(), apri.size()) < 0) std::printf("  [lettura: BEGIN non inviato]\n");
    // What it holds once its reads ran: its locks, as the system lists them.
    for (int t = 0; t < 50 && ff.blocchiLettore.empty(); ++t) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ff.blocchiLettore = BlocchiDi(pid, file + "-shm");
    }
    std::printf("  [sqlite3 (pid %d) reading from %s, its locks on the -shm: ", pid, Ora(ff.letturaDa).c_str());
    for (const auto& b : ff.blocchiLettore) std::printf("%s; ", b.c_str());
    std::printf("]\n");
  };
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
    sorveglia();
    const long long ora = OraMs();
    if (faultiFile && ff.fermo == 0 && ora >= fermoProva && ora < fermoFinoA) ferma(150);
    if (faultiFile && ff.lettore == 0 && ora >= letturaInizio) leggi();
    if (guasti && ora < inizio + durata * 8 / 10) {
      if (ora >= prossimaUccisione) {
        // A user killed, SIGKILL and SIGTERM in turn, and started again;
        // never the one stopped.
        const int i = std::uniform_int_distribution<int>(0, n - 1)(caso);
        Proc& p = procs[static_cast<size_t>(i)];
        if (p.pid > 0 && !(p.pid == ff.fermo && ff.fermoA == 0)) {
          const int segnale = uccisi % 2 ? SIGTERM : SIGKILL;
          kill(p.pid, segnale);
          int st = 0;
          for (int t = 0; t < 300 && waitpid(p.pid, &st, WNOHANG) == 0; ++t) {
            sorveglia();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
          if (waitpid(p.pid, &st, WNOHANG) == 0) {
            kill(p.pid, SIGKILL);
            waitpid(p.pid, &st, 0);
          }
          ++uccisi;
          avvia(i);
        }
        prossimaUccisione = ora + std::max(3000LL, durata / (4 + n / 2));
      }
      if (!gFile && prossimoRiavvio < 2 && ora >= riavvioA[prossimoRiavvio]) {
        ++prossimoRiavvio;
        if (!o.riavvio.empty()) {
          Comando(o.riavvio);
          ++riavvii;
        }
      }
      if (!gFile && ora >= prossimaTerminazione) {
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
    std::this_thread::sleep_for(std::chrono::milliseconds(ff.fermo == 0 && faultiFile ? 20 : 200));
  }
  // A fault still under way at the end (a round shorter than it) ends now.
  if (ff.fermo > 0 && ff.fermoA == 0) {
    kill(ff.fermo, SIGCONT);
    ff.fermoA = OraMs();
  }
  if (ff.lettore > 0 && ff.letturaA == 0) sorveglia(true);
  long rimasti = 0;
  for (auto& p : procs)
    if (p.pid > 0) {
      kill(p.pid, SIGKILL);
      waitpid(p.pid, nullptr, 0);
      ++rimasti;
    }
  if (guasti && !gFile)
    std::printf("faults: %ld users killed and started again, %ld server restarts%s, %ld sessions ended\n", uccisi,
                riavvii, o.riavvio.empty() ? " (no --riavvio given)" : "", terminate);
  if (guasti && gFile) {
    std::printf("faults: %ld users killed and started again; ", uccisi);
    if (ff.fermo > 0)
      std::printf("a user stopped holding the write lock from %s to %s (%.1f s; %ld others caught after letting it "
                  "go, let go at once); ",
                  Ora(ff.fermoDa).c_str(), Ora(ff.fermoA).c_str(), (ff.fermoA - ff.fermoDa) / 1000.0, ff.mancati);
    else
      std::printf("no user caught holding the write lock (%ld caught after letting it go); ", ff.mancati);
    if (ff.lettore > 0)
      std::printf("sqlite3 reading from %s to %s; ", Ora(ff.letturaDa).c_str(), Ora(ff.letturaA).c_str());
    std::printf("-wal file at most %.1f MB before the read, %.1f MB during it, %.1f MB after it, %.1f MB at the "
                "round's end\n",
                ff.walPrima / 1048576.0, ff.walLettura / 1048576.0, ff.walDopo / 1048576.0, ff.walUltimo / 1048576.0);
    if (ff.fermo == 0) es.violazioni.push_back("no user caught holding the file's write lock: the stop did not run");
  } else if (gFile) {
    std::printf("-wal file at most %.1f MB\n", ff.walPrima / 1048576.0);
  }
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
  // Restores the program told to repeat (the time told), and restores
  // that went through (the time): a DDT told and not restored since keeps
  // its restore's mark by design, for the repeat.
  std::map<long, long long> ripetereDa, ripristinoOk;
  const std::regex parole(
      R"(\b(the|error|failed|could not|cannot|connection|closed|terminated|unexpected|invalid|timeout|deadlock|detected|aborted|transaction|unknown|no such|not found|denied)\b)",
      std::regex::icase);
  // The waits: every key and action of a user longer than the file's wait
  // and 2 s, and the longest stretch of it without a message shown.
  const long long soglia = limite + 2000;
  long lunghi = 0, lunghiDetti = 0, lunghiFermo = 0, occupati = 0, occupatiNelFermo = 0, occupatiNellaLettura = 0;
  long bloccoSenza = 0;
  std::vector<std::string> lunghiMuti;
  std::map<std::string, long> testiBloccoSenza, testiOccupati;
  auto durante = [](long long t, long long da, long long a) { return da > 0 && t >= da && t <= a; };
  for (const auto& voce : std::filesystem::directory_iterator(cartella)) {
    std::ifstream in(voce.path());
    struct Tratto {
      std::string cosa;
      long long da, a;
    };
    std::vector<Tratto> tratti;
    std::vector<long long> mostrati;
    for (std::string l; std::getline(in, l);) {
      std::vector<std::string> c;
      std::stringstream ss(l);
      for (std::string x; std::getline(ss, x, '\t');) c.push_back(x);
      if (c.size() >= 7 && c[0] == "A") {
        const long long a = std::atoll(c[6].c_str());
        tratti.push_back({"action " + c[1], a - static_cast<long long>(std::atof(c[2].c_str())), a});
      } else if (c.size() >= 4 && c[0] == "K") {
        tratti.push_back({"key " + c[1], std::atoll(c[2].c_str()), std::atoll(c[3].c_str())});
      } else if (c.size() >= 4 && c[0] == "M" && Mostrato(c[3])) {
        mostrati.push_back(std::atoll(c[1].c_str()));
      }
      if (c.size() >= 4 && c[0] == "M") {
        // Data held by somebody: the message says by whom, or that the
        // file is busy, or that the numbering is another program's now.
        const std::string& t = c[3];
        const long long ora = std::atoll(c[1].c_str());
        if (dati::DettoFileOccupato(t)) {
          ++occupati;
          if (durante(ora, ff.fermoDa, ff.fermoA + soglia)) ++occupatiNelFermo;
          if (durante(ora, ff.letturaDa, ff.letturaA)) ++occupatiNellaLettura;
          ++testiOccupati[c[2] + ": " + t];
        }
        // Each line of the message on its own: one naming the file busy
        // does not excuse another naming "un altro utente" nobody is. The
        // file busy has one cause: a line of it that also names a user
        // ("Dati bloccati da un altro utente: il database ... occupato da
        // un altro programma") names it twice. A line saying no more than
        // that the others find it in use ("lo trovano in uso") goes with
        // the line before it that named who holds it or the file busy.
        bool senza = false, nominato = false;
        for (size_t da = 0; da <= t.size();) {
          size_t a = t.find(" | ", da);
          if (a == std::string::npos) a = t.size();
          const std::string parte = t.substr(da, a - da), bassa = vb::LCase(parte);
          da = a + 3;
          const bool nessuno = bassa.find("altro utente") != std::string::npos ||
                               (gFile && bassa.find("da altri") != std::string::npos);
          if (dati::DettoFileOccupato(parte)) {
            senza = senza || nessuno;
            nominato = true;
            continue;
          }
          // "sbloccato" says how it is freed, not that it is held.
          std::string tenuta = bassa;
          for (size_t p = tenuta.find("sblocc"); p != std::string::npos; p = tenuta.find("sblocc", p))
            tenuta.erase(p, 6);
          const bool tenuti = tenuta.find("bloccat") != std::string::npos ||
                              tenuta.find("occupat") != std::string::npos || tenuta.find("riservat") != std::string::npos;
          if (!tenuti && bassa.find("in uso") == std::string::npos) continue;
          // A killed user's DDT names who held it ("è rimasto bloccato da
          // u2 sul computer ...") as one in use does.
          if (!nessuno && (bassa.find("in uso da") != std::string::npos ||
                           bassa.find("rimasto bloccato da ") != std::string::npos ||
                           bassa.find("riservati da un altro programma") != std::string::npos)) {
            nominato = true;
            continue;
          }
          if (!nessuno && !tenuti && nominato) continue;
          senza = true;
        }
        if (senza) {
          ++bloccoSenza;
          ++testiBloccoSenza[c[2] + ": " + t];
        }
      }
    }
    std::sort(mostrati.begin(), mostrati.end());
    const std::string chi = voce.path().stem().string();
    for (const Tratto& t : tratti) {
      if (t.a - t.da <= soglia) continue;
      ++lunghi;
      // The user stopped: its own wait is the stop's.
      if (voce.path().string() == ff.logFermo && t.da < ff.fermoA && t.a > ff.fermoDa) {
        ++lunghiFermo;
        std::printf("      the stopped user %s: %s of %.1f s from %s (not counted)\n", chi.c_str(), t.cosa.c_str(),
                    (t.a - t.da) / 1000.0, Ora(t.da).c_str());
        continue;
      }
      long long prima = t.da, tratto = 0;
      std::string quando;
      for (const long long m : mostrati)
        if (m >= t.da - 5 && m <= t.a + 5) {
          tratto = std::max(tratto, m - prima);
          prima = m;
          char b[32];
          std::snprintf(b, sizeof b, " +%.1f", (m - t.da) / 1000.0);
          quando += b;
        }
      tratto = std::max(tratto, t.a - prima);
      if (tratto <= soglia) {
        ++lunghiDetti;
        continue;
      }
      char b[320];
      std::snprintf(b, sizeof b, "%s: %s of %.1f s from %s, %.1f s without a message (messages at%s s)%s%s",
                    chi.c_str(), t.cosa.c_str(), (t.a - t.da) / 1000.0, Ora(t.da).c_str(), tratto / 1000.0,
                    quando.empty() ? " none," : quando.c_str(),
                    t.da < ff.fermoA && t.a > ff.fermoDa ? "; a user stopped meanwhile" : "",
                    t.da < ff.letturaA && t.a > ff.letturaDa ? "; sqlite3 reading meanwhile" : "");
      lunghiMuti.push_back(b);
    }
    in.clear();
    in.seekg(0);
    bool ripetereDetto = false;
    for (std::string l; std::getline(in, l);) {
      std::vector<std::string> c;
      std::stringstream ss(l);
      for (std::string x; std::getline(ss, x, '\t');) c.push_back(x);
      if (c.size() >= 4 && c[0] == "M" && c[3].find("ripetere il ripristino") != std::string::npos)
        ripetereDetto = true;
      if (c.size() >= 7 && c[0] == "A") {
        const long numRif = std::atol(c[3].c_str());
        if (c[1] == "ripristino" && ripetereDetto) ripetereDa[numRif] = std::max(ripetereDa[numRif], std::atoll(c[6].c_str()));
        if (c[1] == "ripristino" && c[4].rfind("ok", 0) == 0)
          ripristinoOk[numRif] = std::max(ripristinoOk[numRif], std::atoll(c[6].c_str()));
        ripetereDetto = false;
      }
      if (c.size() >= 5 && c[0] == "A") {
        const long numRif = std::atol(c[3].c_str());
        if (c.size() >= 7)
          storia[numRif].push_back({std::atoll(c[6].c_str()), voce.path().stem().string(), c[1], c[4],
                                    std::atof(c[2].c_str())});
        if (c[1] == "print" && c[4].rfind("ok ", 0) == 0) ddtDelNumero[std::atol(c[4].c_str() + 3)] = numRif;
        Stat& s = es.azioni[c[1]];
        s.ms.push_back(std::atof(c[2].c_str()));
        if (c[4] != "ok" && c[4].rfind("ok ", 0) != 0) ++s.avvisi;
      } else if (c.size() >= 4 && c[0] == "S") {
        // The print program's own line: the number it gave, its user
        // alive or not.
        const long numRif = std::atol(c[2].c_str());
        storia[numRif].push_back({std::atoll(c[1].c_str()), voce.path().stem().string(), "print program", c[3], 0});
        if (c[3].rfind("ok ", 0) == 0) ddtDelNumero[std::atol(c[3].c_str() + 3)] = numRif;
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
  std::printf("  the file busy (\"occupato da un altro programma\"): %ld messages (%ld while a user was stopped holding the file or "
              "within %.0f s of its going on, %ld while sqlite3 read)\n",
              occupati, occupatiNelFermo, soglia / 1000.0, occupatiNellaLettura);
  elenca(testiOccupati);
  if (bloccoSenza) {
    es.violazioni.push_back(std::to_string(bloccoSenza) +
                            " messages of data held that name neither the file busy nor who holds them");
    std::printf("  messages of data held that name neither the file busy nor who holds them: %ld\n", bloccoSenza);
    elenca(testiBloccoSenza);
  }
  std::printf("  keys and actions over the wait (%.0f s) and 2 s: %ld; with a message within every %.0f s: %ld; "
              "of the user stopped: %ld; without: %zu\n",
              limite / 1000.0, lunghi, soglia / 1000.0, lunghiDetti, lunghiFermo, lunghiMuti.size());
  for (size_t i = 0; i < lunghiMuti.size() && i < 12; ++i) std::printf("      %s\n", lunghiMuti[i].c_str());
  if (!lunghiMuti.empty())
    es.violazioni.push_back(std::to_string(lunghiMuti.size()) + " keys or actions going on over " +
                            std::to_string(soglia / 1000) + " s without a message");

  // The company.
  {
    dati::GestDatabase db;
    const std::string k = ApriDitta(db, conn);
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
    if (gFile) {
      std::vector<std::string> integrita = Righe(m, "PRAGMA integrity_check");
      if (integrita.size() == 1 && integrita[0] == "ok") integrita.clear();
      regola("faults SQLite's integrity check found in the file", integrita);
    }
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
      // Stock: each warehouse's progressive row moved as its movements.
      const std::map<std::string, double> giacenze = DifferenzaGiacenze(m);
      std::vector<std::string> scostate;
      std::set<std::string> chiavi;
      for (const auto& [c, v] : giacenze) chiavi.insert(c);
      for (const auto& [c, v] : giacenzePrima) chiavi.insert(c);
      for (const std::string& c : chiavi) {
        const double prima = giacenzePrima.count(c) ? giacenzePrima.at(c) : 0, ora = giacenze.count(c) ? giacenze.at(c) : 0;
        if (std::abs(ora - prima) > 1e-6) {
          char b[200];
          std::snprintf(b, sizeof b, "%s: stock less its movements %.3f, before the round %.3f", c.c_str(), ora, prima);
          scostate.push_back(b);
        }
      }
      regola("stocks (year/warehouse/article) unlike their movements", scostate);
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
                                       " AND " + AnnoDi("DataDoc") + " = " + anno).righe)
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
        // The print's end as the print program wrote it, after its commit:
        // the user's own line comes later, once it has read the outcome,
        // and a restore may end in between.
        long long stampa = 0, stampaUtente = 0;
        for (const Evento& e : ev) {
          if (e.esito != "ok " + std::to_string(numero)) continue;
          if (e.azione == "print program") stampa = e.ora;
          if (e.azione == "print") stampaUtente = e.ora;
        }
        if (!stampa) stampa = stampaUtente;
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
           Righe(m, "SELECT PreDoc, " + AnnoDi("DataDoc") + ", NumDoc, COUNT(*) FROM DdtTest WHERE Stato IN ('S', "
                    "'E') AND NumDoc > 0 GROUP BY PreDoc, " + AnnoDi("DataDoc") + ", NumDoc HAVING COUNT(*) > 1"));
    {
      // A restore's mark of a DDT whose restore the user was told to
      // repeat, and no restore went through after: the program's way to
      // go on from what is left, told apart and listed; any other row left
      // breaks the invariant.
      std::vector<std::string> rimaste, daRipetere;
      for (const auto& r : m.Interroga("SELECT Tipo, Anno, NumReg, Utente, Stato, Gestione, Macchina, Processo FROM "
                                       "LockGest").righe) {
        std::string riga;
        for (const auto& x : r) riga += (riga.empty() ? "" : "/") + (x.IsNull() ? std::string("-") : x.ToString());
        const long numRif = r[2].ToLong();
        const std::string gestione = vb::Trim(r[5].IsNull() ? std::string() : r[5].ToString());
        const bool segno = (gestione == "1" || gestione == "6") && vb::Trim(r[0].ToString()) == "D";
        if (segno && ripetereDa.count(numRif) &&
            (!ripristinoOk.count(numRif) || ripristinoOk.at(numRif) < ripetereDa.at(numRif)))
          daRipetere.push_back(riga);
        else
          rimaste.push_back(riga);
      }
      regola("lock rows left (type/year/number/user/state/management/machine/process)", rimaste);
      std::printf("  restores told to be repeated and not repeated by the end, their mark left: %zu\n",
                  daRipetere.size());
      for (const std::string& r : daRipetere) std::printf("      %s\n", r.c_str());
    }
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
  if (!o.tieni && gFile) {
    togliFile();
  } else if (!o.tieni) {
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
    std::printf(" | %-30s",
                ((gFile ? "file " : "server ") + std::to_string(e.n) + " users" + (e.guasti ? ", faults" : "")).c_str());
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
  for (size_t i = 0; i + 1 < a.size(); ++i)
    if (a[i] == "--motore") gFile = a[i + 1] == "file";
  if (!a.empty() && a[0] == "--stampa") {
    std::string conn, log, nome;
    for (size_t i = 1; i < a.size(); ++i) {
      if (a[i] == "--conn") conn = valore(i);
      else if (a[i] == "--log") log = valore(i);
      else if (a[i] == "--nome") nome = valore(i);
    }
    return ProgrammaStampa(conn, log, nome, std::atol(a.size() > 1 ? a[1].c_str() : "0"));
  }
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
      else if (a[i] == "--motore") valore(i);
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
    } else if (a[i] == "--motore") {
      const std::string m = valore(i);
      if (m != "file" && m != "server") {
        std::fprintf(stderr, "motore sconosciuto: %s (file o server)\n", m.c_str());
        return 2;
      }
    } else {
      std::fprintf(stderr, "opzione sconosciuta: %s\n", a[i].c_str());
      return 2;
    }
  }
  // Bounded: at most an hour a round.
  o.secondi = std::clamp(o.secondi, 5.0, 3600.0);
  if (o.giri.empty()) {
    if (gFile) o.giri = {{1}, {4}, {8}, {16}};
    else o.giri = {{1}, {4}, {12}, {24}};
  }
  const char* server = std::getenv("DDT_PG_CONNECT");
  if (!gFile && (!server || !*server)) {
    std::printf("DDT_PG_CONNECT not set: the busy office on the server needs the test server (--motore file runs "
                "it on the company file)\n");
    return 0;
  }
  if (!server) server = "";
  // A pipe whose reader is gone (the sqlite3 tool that could not start)
  // is an error of the write, not the bench's end.
  std::signal(SIGPIPE, SIG_IGN);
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
