// Who changed a DDT while another window showed it: the print program's
// print, a restore, an evasion undone, a deletion, each by a program of
// its own (a process, on a computer named T02 where the test may give it
// one), by another user or by the same user at another desk; and the
// suite's invoicing, which evades a DDT and records nothing. The window's
// next action is refused naming who (user and computer, as a lock's holder
// is named), or naming nobody where nobody recorded it, never "un altro
// utente"; nothing of the action is written. On a SQLite file and on the
// test server.
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/sistema/ProcessoLocale.h"
#include "platform/ui/Headless.h"
#include "support/Processi.h"
#include "tools/stampaddt/FinestraSuDitta.h"
#include "tools/stampaddt/MovimentoDdt.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

using prova::Motore;
namespace demo = dati::demo;

// What another program does to a DDT.
enum class Azione : char {
  Stampa = 'p',       // the print program's first print
  Ripristino = 'r',   // the header's "Ripristino"
  RipEvasione = 'v',  // the header's "RipEvasione"
  Cancella = 'c',     // the header's "Cancella", confirmed
};

// A program of the suite in a process of its own, started before this
// program opens anything: each DDT number written to it, after the
// action's letter, is acted on; it answers one byte, 'o' done, 'e' not.
struct Altro {
  pid_t pid = -1;
  int chiedi = -1, esiti = -1;
  std::string computer;  // where it runs, as the record names it
};

class ChiHaCambiato : public prova::FinestraSuDitta {
 protected:
  ChiHaCambiato() : FinestraSuDitta("chihacambiato") {}

  void TearDown() override {
    ChiudiFinestra();
    // Each other program ends at the end of its requests.
    for (auto& [nome, a] : altri_) close(a.chiedi);
    for (auto& [nome, a] : altri_) {
      prova::Attendi(a.pid);
      close(a.esiti);
    }
    FinestraSuDitta::TearDown();
  }

  // The other program of `utente`, on a computer of its own named T02
  // where this machine lets a process rename its own (a namespace of its
  // own: root), else on this one.
  void AvviaAltro(const std::string& utente) {
    int chiedi[2], esiti[2], nome[2];
    ASSERT_EQ(pipe(chiedi), 0);
    ASSERT_EQ(pipe(esiti), 0);
    ASSERT_EQ(pipe(nome), 0);
    controllo_.reset();
    Altro a;
    a.pid = prova::Figlio([&] {
      close(chiedi[1]);
      close(esiti[0]);
      close(nome[0]);
      // The other programs' pipes are theirs: held here, they would never
      // see the end of their requests.
      for (auto& [altro, suo] : altri_) {
        close(suo.chiedi);
        close(suo.esiti);
      }
      if (unshare(CLONE_NEWUTS) == 0) sethostname("T02", 3);
      const std::string computer = vb::processi::NomeMacchina();
      if (write(nome[1], computer.data(), computer.size()) != static_cast<ssize_t>(computer.size())) return 20;
      close(nome[1]);
      frmDdtTest& f = Finestra(utente);
      stampaddt::LeggiImpostazioniMagazzino();
      char azione = 0;
      int32_t numero = 0;
      while (read(chiedi[0], &azione, 1) == 1 &&
             read(chiedi[0], &numero, sizeof numero) == static_cast<ssize_t>(sizeof numero)) {
        char esito = 'o';
        try {
          switch (static_cast<Azione>(azione)) {
            case Azione::Stampa:
              if (stampaddt::NumeraDdt(*G().goDbAzienda, G().gsConnAzienda, 2026, numero, Oggi(), utente) <= 0)
                esito = 'e';
              break;
            case Azione::Ripristino:
              Cerca(f, numero);
              f.ButtonComando("Ripristino");
              break;
            case Azione::RipEvasione:
              Cerca(f, numero);
              f.ButtonComando("RipEvasione");
              break;
            case Azione::Cancella:
              Cerca(f, numero);
              f.ButtonComando("Cancella");
              if (f.ogComPag().oiFlagOpe() != 0) esito = 'e';
              break;
          }
        } catch (const vb::Errore& e) {
          std::fprintf(stderr, "%c %d: %ld %s\n", azione, numero, e.Number(), e.Description().c_str());
          esito = 'e';
        }
        if (esito == 'e')
          for (const auto& m : messaggi_) std::fprintf(stderr, "%c %d: [%s]\n", azione, numero, m.c_str());
        messaggi_.clear();
        if (write(esiti[1], &esito, 1) != 1) return 20;
      }
      return 0;
    });
    close(chiedi[0]);
    close(esiti[1]);
    close(nome[1]);
    char buf[256] = {};
    pollfd p{nome[0], POLLIN, 0};
    if (poll(&p, 1, 60 * 1000) == 1) {
      const ssize_t n = read(nome[0], buf, sizeof buf - 1);
      if (n > 0) a.computer.assign(buf, static_cast<size_t>(n));
    }
    close(nome[0]);
    a.chiedi = chiedi[1];
    a.esiti = esiti[0];
    ASSERT_FALSE(a.computer.empty());
    altri_[utente] = a;
  }

  // What `utente`'s other program does to DDT `numero`: 'o' done.
  char Fa(const std::string& utente, Azione azione, int32_t numero) {
    const Altro& a = altri_.at(utente);
    const char c = static_cast<char>(azione);
    if (write(a.chiedi, &c, 1) != 1 || write(a.chiedi, &numero, sizeof numero) != static_cast<ssize_t>(sizeof numero))
      return '?';
    pollfd p{a.esiti, POLLIN, 0};
    if (poll(&p, 1, 120 * 1000) != 1) return '?';
    char esito = '?';
    return read(a.esiti, &esito, 1) == 1 ? esito : '?';
  }

  void Sql(const std::string& sql) { Controllo().EseguiSql(ChiaveControllo(), sql); }

  std::map<std::string, Altro> altri_;
};

// Who changes the DDT meanwhile: a program of `utente` (its computer named
// in the refusal), or the suite's invoicing ("" : a statement of its own,
// recorded nowhere).
struct Caso {
  const char* nome;
  const char* stato;      // the DDT's state as the window shows it
  const char* utente;     // "" the invoicing
  Azione azione;          // the other program's, with a user
  const char* comando;    // the window's
  const char* fatto;      // what the refusal says happened ("è stato ... ")
  const char* coda;       // what of the window's action did not happen
};

constexpr int32_t kPrimo = 301;
const Caso kCasi[] = {
    {"stampato da un altro utente", "", "anna", Azione::Stampa, "Salva", "è stato stampato",
     "nel frattempo: le modifiche non sono state salvate"},
    {"stampato dallo stesso utente a un'altra scrivania", "", "mario", Azione::Stampa, "Dettaglio",
     "è stato stampato", "nel frattempo: le righe non sono state aperte"},
    {"ripristinato da un altro utente", "S", "anna", Azione::Ripristino, "Ripristino", "è stato ripristinato",
     "nel frattempo: non è stato ripristinato"},
    {"evasione annullata dallo stesso utente altrove", "E", "mario", Azione::RipEvasione, "RipEvasione",
     "è stato cambiato di stato", "nel frattempo: l'evasione non è stata annullata"},
    {"cancellato da un altro utente", "", "anna", Azione::Cancella, "Salva", "è stato cancellato",
     ": le modifiche non sono state salvate"},
    {"cancellato dallo stesso utente altrove", "", "mario", Azione::Cancella, "Dettaglio", "è stato cancellato",
     ""},
    {"evaso dalla fatturazione", "S", "", Azione::Stampa, "Ripristino", "è stato evaso",
     "nel frattempo: non è stato ripristinato"},
    {"stampato e poi evaso dalla fatturazione", "", "", Azione::Stampa, "Salva", "è stato evaso",
     "nel frattempo: le modifiche non sono state salvate"},
};

TEST_P(ChiHaCambiato, ARefusalNamesWhoChangedTheDdtOrNobody) {
  constexpr int n = static_cast<int>(std::size(kCasi));
  Copie(kPrimo, n);
  ASSERT_FALSE(HasFatalFailure());
  const long righe = Numero("Select Count(*) As V from DdtDett Where Anno = 2026 And NumRif = " +
                            std::to_string(demo::kDdtModificabile));
  ASSERT_GT(righe, 0);
  AvviaAltro("anna");
  AvviaAltro("mario");
  ASSERT_FALSE(HasFatalFailure());
  // The states the window shows, set as a program of the suite leaves them.
  for (int i = 0; i < n; ++i) {
    const std::string stato = kCasi[i].stato;
    if (stato.empty()) continue;
    Sql("Update DdtTest Set Stato = '" + stato + "', NumDoc = " + std::to_string(900 + i) +
        " Where Anno = 2026 And NumRif = " + std::to_string(kPrimo + i));
  }
  frmDdtTest& f = Finestra("mario");
  for (int i = 0; i < n; ++i) {
    const Caso& c = kCasi[i];
    SCOPED_TRACE(c.nome);
    const int32_t numero = kPrimo + i;
    const std::string dove = " Where Anno = 2026 And NumRif = " + std::to_string(numero);
    Cerca(f, numero);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
    ASSERT_EQ(f.txt(110).Text(), c.stato);
    const bool salva = std::string(c.comando) == "Salva";
    if (salva) {
      ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
      ui::utente::Digita(f.txt(90), "ORD-77");
      ASSERT_TRUE(f.InVar());
    }
    // The other program's change, and what the window then finds stored.
    std::string chi;
    if (*c.utente) {
      ASSERT_EQ(Fa(c.utente, c.azione, numero), 'o');
      chi = std::string(c.utente) + " sul computer " + altri_.at(c.utente).computer;
    } else {
      // The invoicing evades the DDT with a statement of its own; the one
      // printed in this window's sight by the print program first.
      if (std::string(c.stato).empty()) {
        ASSERT_EQ(Fa("anna", Azione::Stampa, numero), 'o');
      }
      Sql("Update DdtTest Set Stato = 'E'" + dove);
    }
    const bool cancellato = c.azione == Azione::Cancella && *c.utente;
    const std::string statoDopo = Valore("Select Stato As V from DdtTest" + dove);
    const long righeDopo = Numero("Select Count(*) As V from DdtDett" + dove);
    messaggi_.clear();
    f.ButtonComando(c.comando);
    // Named as a lock's holder is (a container, where there is one, after
    // the computer), or by nobody.
    const std::string ddt = "Il DDT (anno: 2026 - Num.: " + std::to_string(numero) + ") " + c.fatto;
    if (chi.empty()) {
      EXPECT_TRUE(Detto(ddt + " " + c.coda)) << ddt << " " << c.coda << "\n" << Detti();
    } else {
      EXPECT_TRUE(Detto(ddt + " da " + chi)) << ddt << " da " << chi << "\n" << Detti();
      EXPECT_TRUE(Detto(c.coda)) << Detti();
    }
    EXPECT_FALSE(Detto("un altro utente")) << Detti();
    // Nothing of the window's action written: the DDT as the other left
    // it, no edit, no lock, no working row.
    EXPECT_TRUE(f.Caricata());
    EXPECT_EQ(Valore("Select Stato As V from DdtTest" + dove), statoDopo);
    EXPECT_EQ(Numero("Select Count(*) As V from DdtDett" + dove), righeDopo);
    EXPECT_EQ(Numero("Select Count(*) As V from DdtTest" + dove), cancellato ? 0 : 1);
    if (!cancellato) {
      EXPECT_NE(Valore("Select RifCli As V from DdtTest" + dove), "ORD-77");
    }
    EXPECT_EQ(Numero("Select Count(*) As V from LockGest"), 0);
    EXPECT_EQ(Numero("Select Count(*) As V from DdtDettApp" + dove), 0);
    EXPECT_LE(f.oiInDett, 0);
  }
}

// A DDT deleted, its number then taken again by a new DDT (a copy): the
// new one deleted by a program that records nothing is told deleted by
// nobody, never by the one who deleted the first.
TEST_P(ChiHaCambiato, ANumberUsedAgainDoesNotNameWhoDeletedTheDdtBefore) {
  constexpr int32_t kNumero = 401;
  Copie(kNumero - 1, 2);
  ASSERT_FALSE(HasFatalFailure());
  AvviaAltro("anna");
  ASSERT_FALSE(HasFatalFailure());
  const std::string dove = " Where Anno = 2026 And NumRif = " + std::to_string(kNumero);
  ASSERT_EQ(Fa("anna", Azione::Cancella, kNumero), 'o');
  ASSERT_EQ(Numero("Select Count(*) As V from DdtTest" + dove), 0);
  frmDdtTest& f = Finestra("mario");
  // The copy takes the year's next number: the one deleted, the highest.
  Cerca(f, demo::kDdtModificabile);
  ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
  f.ButtonComando("Duplica");
  if (f.ogComPag().oiFlagOpe() == 3) f.TimDupl_Timer();
  ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) << Detti();
  frmDDTDett::Istanza().Unload();
  ASSERT_EQ(f.txt(10).Text(), std::to_string(kNumero));
  ASSERT_EQ(Numero("Select Count(*) As V from DdtTest" + dove), 1);
  // Another program of the suite deletes the copy.
  Sql("Delete from DdtDett" + dove);
  Sql("Delete from DdtTest" + dove);
  // The first key typed into the copy meets its deletion.
  messaggi_.clear();
  ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
  ui::utente::Digita(f.txt(90), "O");
  EXPECT_EQ(messaggi_, std::vector<std::string>{"Il DDT (anno: 2026 - Num.: " + std::to_string(kNumero) +
                                                ") è stato cancellato nel frattempo"});
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 0);
  EXPECT_EQ(Numero("Select Count(*) As V from DdtTest" + dove), 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, ChiHaCambiato, ::testing::Values(Motore::SQLite, Motore::Server),
                         [](const auto& i) { return i.param == Motore::SQLite ? "SQLite" : "Server"; });

}  // namespace
