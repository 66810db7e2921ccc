// Two users on one DDT: one has it shown in the header window, for as long
// as the user looks at it, while another prints it (the print program's
// numbering and posting, in a process of its own); then the first acts on
// it. Every action that goes by the DDT's state reads that state where it
// writes: refused and told what happened, the window still open and on the
// DDT as stored, nothing written. On a SQLite file and on the test server;
// on the server also a print and a deletion of one DDT run together, DDT
// after DDT, after which no movement, lot row or printed number stands for
// a DDT that is gone.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/ui/Headless.h"
#include "services/CambiDdt.h"
#include "support/Processi.h"
#include "tools/stampaddt/FinestraSuDitta.h"
#include "tools/stampaddt/MovimentoDdt.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

using prova::Motore;
namespace demo = dati::demo;

class DueUtenti : public prova::FinestraSuDitta {
 protected:
  DueUtenti() : FinestraSuDitta("dueutenti") {}

  void TearDown() override {
    ChiudiFinestra();
    if (stampante_ > 0) {
      close(chiedi_);
      prova::Attendi(stampante_);
    }
    if (esiti_ >= 0) close(esiti_);
    FinestraSuDitta::TearDown();
  }

  // The other user: the print program's first print of a DDT (its number,
  // its movement with the lot rows), in a process started before this
  // program opens anything. Each number written to it is printed; it
  // answers one byte: 'o' printed, 'u' refused as in use, 'c' refused as
  // deleted, 'e' another failure.
  void AvviaStampante() {
    int chiedi[2], esiti[2];
    ASSERT_EQ(pipe(chiedi), 0);
    ASSERT_EQ(pipe(esiti), 0);
    controllo_.reset();
    stampante_ = prova::Figlio([&] {
      close(chiedi[1]);
      close(esiti[0]);
      Programma("anna");
      stampaddt::LeggiImpostazioniMagazzino();
      int32_t numero = 0;
      while (read(chiedi[0], &numero, sizeof numero) == static_cast<ssize_t>(sizeof numero)) {
        char esito = 'o';
        try {
          if (stampaddt::NumeraDdt(*G().goDbAzienda, G().gsConnAzienda, 2026, numero, Oggi(), "anna") <= 0)
            esito = 'e';
        } catch (const vb::Errore& e) {
          esito = e.Number() == dati::ErrBloccato               ? 'u'
                  : e.Number() == dati::ErrNessunRecordCorrente ? 'c'
                                                                : 'e';
          if (esito == 'e') std::fprintf(stderr, "stampa %d: %ld %s\n", numero, e.Number(), e.Description().c_str());
        }
        if (write(esiti[1], &esito, 1) != 1) return 20;
      }
      return 0;
    });
    close(chiedi[0]);
    close(esiti[1]);
    chiedi_ = chiedi[1];
    esiti_ = esiti[0];
  }
  void ChiediStampa(int32_t numero) {
    ASSERT_EQ(write(chiedi_, &numero, sizeof numero), static_cast<ssize_t>(sizeof numero));
  }
  char EsitoStampa() {
    pollfd p{esiti_, POLLIN, 0};
    if (poll(&p, 1, 120 * 1000) != 1) return '?';
    char c = '?';
    return read(esiti_, &c, 1) == 1 ? c : '?';
  }
  char Stampa(int32_t numero) {
    ChiediStampa(numero);
    return EsitoStampa();
  }

  pid_t stampante_ = -1;
  int chiedi_ = -1, esiti_ = -1;
};

// When the other user's print comes: before the command (the window left
// showing the DDT for as long as the user looked at it), or while the
// command's own question is open.
enum class Quando { Prima, AllaDomanda };

struct Caso {
  const char* nome;
  const char* comando;   // the window's command; "" for the lines opened by the program's own call
  Quando quando;
  const char* domanda;   // with AllaDomanda: the question during which the print comes
  const char* atteso;    // what the user is told
  bool modifica;         // an edit typed before the print (the save)
};

constexpr int32_t kPrimo = 101;
const Caso kCasi[] = {
    {"Cancella", "Cancella", Quando::Prima, "", "nel frattempo: non è stato cancellato", false},
    {"Cancella alla domanda", "Cancella", Quando::AllaDomanda, "Confermi cancellazione",
     "nel frattempo: non è stato cancellato", false},
    {"Duplica", "Duplica", Quando::Prima, "", "nel frattempo: non è stato copiato", false},
    {"Duplica alla domanda", "Duplica", Quando::AllaDomanda, "Confermi duplicazione",
     "nel frattempo: non è stato copiato", false},
    {"Dettaglio", "Dettaglio", Quando::Prima, "", "nel frattempo: le righe non sono state aperte", false},
    {"righe aperte dal programma", "", Quando::Prima, "", "nel frattempo: le righe non sono state aperte", false},
    {"Ripristino", "Ripristino", Quando::Prima, "", "nel frattempo: non è stato ripristinato", false},
    {"Salva", "Salva", Quando::Prima, "", "nel frattempo: le modifiche non sono state salvate", true},
};

TEST_P(DueUtenti, AnActionOnADdtPrintedMeanwhileIsRefusedAndTold) {
  constexpr int n = static_cast<int>(std::size(kCasi));
  Copie(kPrimo, n, true);
  ASSERT_FALSE(HasFatalFailure());
  const long righe = Numero("Select Count(*) As V from DdtDett Where Anno = 2026 And NumRif = " +
                            std::to_string(demo::kDdtModificabile));
  const long testate = Numero("Select Count(*) As V from DdtTest");
  ASSERT_GT(righe, 0);
  AvviaStampante();
  frmDdtTest& f = Finestra("mario");
  for (int i = 0; i < n; ++i) {
    const Caso& c = kCasi[i];
    SCOPED_TRACE(c.nome);
    const int32_t numero = kPrimo + i;
    const std::string dove = " Where Anno = 2026 And NumRif = " + std::to_string(numero);
    Cerca(f, numero);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
    ASSERT_EQ(f.txt(110).Text(), "");
    if (c.modifica) {
      ASSERT_TRUE(ui::utente::Fuoco(f.txt(90)));
      ui::utente::Digita(f.txt(90), "ORD-77");
      ASSERT_TRUE(f.InVar());
    }
    bool stampato = false;
    if (c.quando == Quando::Prima) {
      ASSERT_EQ(Stampa(numero), 'o');
      stampato = true;
    }
    messaggi_.clear();
    rispondi_ = [&](const std::string& testo, int&) {
      if (!stampato && testo.find(c.domanda) != std::string::npos) {
        stampato = true;
        EXPECT_EQ(Stampa(numero), 'o');
      }
    };
    if (*c.comando) {
      f.ButtonComando(c.comando);
    } else {
      int16_t dupl = 0;
      f.GestDettaglio(false, dupl);
    }
    // The copy's second step, which the window's timer gives.
    if (f.ogComPag().oiFlagOpe() == 3) f.TimDupl_Timer();
    rispondi_ = nullptr;
    EXPECT_TRUE(stampato);
    // Named as the print program's user on its computer (this one).
    EXPECT_TRUE(Detto(") è stato stampato da " + CambiDdt::Nome(CambiDdt::Qui("anna")) + " " + c.atteso)) << Detti();
    EXPECT_FALSE(Detto("un altro utente")) << Detti();
    // The window stayed, on the DDT as stored, its lines not opened.
    EXPECT_TRUE(f.Caricata());
    EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
    EXPECT_EQ(f.txt(10).Text(), std::to_string(numero));
    EXPECT_EQ(f.txt(110).Text(), "S");
    EXPECT_LE(f.oiInDett, 0);
    // Nothing of the action written: the DDT printed with its lines and
    // its movement, no copy, no edit, no lock, no working row.
    EXPECT_EQ(Valore("Select Stato As V from DdtTest" + dove), "S");
    EXPECT_EQ(Numero("Select Count(*) As V from DdtDett" + dove), righe);
    EXPECT_GT(Numero("Select NumMovim As V from DdtTest" + dove), 0);
    EXPECT_EQ(Numero("Select Count(*) As V from DdtTest"), testate);
    EXPECT_NE(Valore("Select RifCli As V from DdtTest" + dove), "ORD-77");
    EXPECT_EQ(Numero("Select Count(*) As V from LockGest"), 0);
    EXPECT_EQ(Numero("Select Count(*) As V from DdtDettApp" + dove), 0);
    controllo_.reset();
  }
}

// The print and the deletion of one DDT at the same moment, DDT after DDT:
// each DDT ends either printed, with its number and its movement, or
// deleted with nothing of a print; never a movement, a lot row of one, or
// a printed number for a DDT that is gone.
TEST_P(DueUtenti, APrintAndADeletionTogetherNeverLeaveAMovementForNoDdt) {
  if (GetParam() != Motore::Server) GTEST_SKIP() << "on the server's read committed isolation";
  constexpr int kGiri = 24;
  constexpr int32_t kDa = 201;
  Copie(kDa, kGiri, true);
  ASSERT_FALSE(HasFatalFailure());
  const long movimentiPrima = Numero("Select Max(NumReg) As V from MovMagTes");
  const long numeriPrima = Numero("Select Sum(Numero) As V from NumerDdt");
  AvviaStampante();
  frmDdtTest& f = Finestra("mario");
  int stampati = 0, cancellati = 0;
  for (int i = 0; i < kGiri; ++i) {
    const int32_t numero = kDa + i;
    SCOPED_TRACE(numero);
    Cerca(f, numero);
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
    // The print set off as the user confirms the deletion: both go on at
    // once.
    bool chiesta = false;
    rispondi_ = [&](const std::string& testo, int&) {
      if (!chiesta && testo.find("Confermi cancellazione") != std::string::npos) {
        chiesta = true;
        ChiediStampa(numero);
      }
    };
    f.ButtonComando("Cancella");
    rispondi_ = nullptr;
    ASSERT_TRUE(chiesta) << Detti();
    const char esito = EsitoStampa();
    ASSERT_NE(esito, '?');
    ASSERT_NE(esito, 'e');
    const bool c = f.ogComPag().oiFlagOpe() == 0;
    (c ? cancellati : stampati) += 1;
    // The window refused the deletion only of a DDT the print kept.
    EXPECT_EQ(c, esito != 'o') << Detti();
    messaggi_.clear();
    controllo_.reset();
  }
  RecordProperty("stampati", stampati);
  RecordProperty("cancellati", cancellati);
  const std::string nuovi = " Where NumReg > " + std::to_string(movimentiPrima);
  const std::string copie = " Anno = 2026 And NumRif >= " + std::to_string(kDa);
  // Every movement posted here belongs to a DDT that stands and holds it.
  EXPECT_EQ(Numero("Select Count(*) As V from MovMagTes" + nuovi +
                   " And Not Exists (Select * from DdtTest Where DdtTest.AnnoMovim = MovMagTes.Anno"
                   " And DdtTest.NumMovim = MovMagTes.NumReg)"),
            0);
  EXPECT_EQ(Numero("Select Count(*) As V from MovMagTes" + nuovi), stampati);
  // Its lot rows are those of the printed DDTs, no more.
  EXPECT_EQ(Numero("Select Count(*) As V from MovMagRintraccia" + nuovi),
            Numero("Select Count(*) As V from DdtRintraccia Where Anno = 2026 And NumReg >= " + std::to_string(kDa)));
  EXPECT_EQ(Numero("Select Count(*) As V from MovMagDett" + nuovi +
                   " And Not Exists (Select * from MovMagTes T Where T.Anno = MovMagDett.Anno"
                   " And T.NumReg = MovMagDett.NumReg)"),
            0);
  // Every number given is held: as many numbers as printed DDTs, each
  // printed DDT with its own.
  EXPECT_EQ(Numero("Select Sum(Numero) As V from NumerDdt") - numeriPrima, stampati);
  EXPECT_EQ(Numero("Select Count(*) As V from DdtTest Where" + copie + " And Stato = 'S' And NumDoc > 0"), stampati);
  EXPECT_EQ(Numero("Select Count(Distinct NumDoc) As V from DdtTest Where" + copie + " And NumDoc > 0"), stampati);
  EXPECT_EQ(Numero("Select Count(*) As V from DdtTest Where" + copie), stampati);
  // A deleted DDT left no rows, and nothing is held.
  EXPECT_EQ(Numero("Select Count(*) As V from DdtDett Where" + copie +
                   " And Not Exists (Select * from DdtTest T Where T.Anno = DdtDett.Anno"
                   " And T.NumRif = DdtDett.NumRif)"),
            0);
  EXPECT_EQ(Numero("Select Count(*) As V from LockGest"), 0);
}

INSTANTIATE_TEST_SUITE_P(Motori, DueUtenti, ::testing::Values(Motore::SQLite, Motore::Server),
                         [](const auto& i) { return i.param == Motore::SQLite ? "SQLite" : "Server"; });

}  // namespace
