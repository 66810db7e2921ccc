// The header window in several programs at once on one company database,
// each a process of its own with its own connection, on a SQLite file and
// on the test server: new DDTs and copies of one year numbered together,
// never refused for a number another program took, and a save of a stored
// DDT cut off between the header write and the commit.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "ddt/header/TestataProva.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/dati/Schema.h"
#include "platform/dati/ServerDiProva.h"
#include "platform/dati/Transazioni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "services/CambiDdt.h"
#include "services/LatoMenu.h"
#include "support/CaricoCpu.h"
#include "support/CartellaTemp.h"
#include "support/DittaSuMotore.h"
#include "support/ProgrammiSuDitta.h"
#include "support/Letture.h"
#include "support/Processi.h"
#include "tools/stampaddt/StampaDdt.h"

namespace {

// The other desk, as the refusals name who changed a DDT: a program of
// the same user, on this computer.
std::string AltraScrivaniaNome() { return CambiDdt::Nome(CambiDdt::Qui("utente")); }

using prova::Motore;

bool Scrivi(int fd, const void* p, size_t n) { return write(fd, p, n) == static_cast<ssize_t>(n); }
bool Leggi(int fd, void* p, size_t n) { return read(fd, p, n) == static_cast<ssize_t>(n); }
// `n` bytes from `fd` within two minutes: false on time out or a closed pipe.
bool LeggiEntro(int fd, void* p, size_t n) {
  pollfd q{fd, POLLIN, 0};
  return poll(&q, 1, 120 * 1000) == 1 && Leggi(fd, p, n);
}

// The window of a process that dies inside the save of a stored DDT: after
// the bar wrote the header row, a line changed as the carrying of a change
// does, then it tells the test and waits to be killed, before any commit.
class FinestraInterrotta : public frmDdtTest {
 public:
  int segnale = -1;
  vb::Variant ChiamaPerNome(const std::string& nome, std::vector<vb::Variant>& a) override {
    if (vb::UgualeTesto(nome, "PersPagDop") && !a.empty() &&
        static_cast<barre::OperazioneBarra>(a[0].ToInt()) == barre::OperazioneBarra::Salva &&
        ogComPag().oiFlagOpe() == 1 && mbTransSalva) {
      G().goDbAzienda->EseguiSql(G().gsConnAzienda,
                                 "Update DdtDett Set Iva = '4' Where Anno = 2026 And NumRif = 3");
      const char x = 'w';
      if (!Scrivi(segnale, &x, 1)) _exit(7);
      for (;;) pause();
    }
    return frmDdtTest::ChiamaPerNome(nome, a);
  }
};

// The window of a program stopped inside the save of a new DDT: its row
// inserted in the open transaction, under the number it took, it writes
// that number to `fermo` and goes on (commits) only when `via` is written.
class FinestraFerma : public frmDdtTest {
 public:
  int fermo = -1, via = -1;
  vb::Variant ChiamaPerNome(const std::string& nome, std::vector<vb::Variant>& a) override {
    if (fermo >= 0 && vb::UgualeTesto(nome, "PersPagDop") && !a.empty() &&
        static_cast<barre::OperazioneBarra>(a[0].ToInt()) == barre::OperazioneBarra::Salva &&
        ogComPag().oiFlagOpe() == 2 && mbTransSalva) {
      const int32_t numero = static_cast<int32_t>(std::stol(txt(10).Text()));
      if (!Scrivi(fermo, &numero, sizeof numero) || !prova::Ricevi(via, 120)) _exit(7);
      fermo = -1;
    }
    return frmDdtTest::ChiamaPerNome(nome, a);
  }
};

// The window of a program whose save tells, as its insert's hook begins,
// the number the window proposed when the save began.
class FinestraProposta : public frmDdtTest {
 public:
  int proposta = -1;
  vb::Variant ChiamaPerNome(const std::string& nome, std::vector<vb::Variant>& a) override {
    if (proposta >= 0 && vb::UgualeTesto(nome, "PersPagPri") && !a.empty() &&
        static_cast<barre::OperazioneBarra>(a[0].ToInt()) == barre::OperazioneBarra::Scrittura) {
      const int32_t numero = static_cast<int32_t>(std::stol(txt(10).Text()));
      if (!Scrivi(proposta, &numero, sizeof numero)) _exit(7);
      proposta = -1;
    }
    return frmDdtTest::ChiamaPerNome(nome, a);
  }
};

class ConcorrenzaTestata : public prova::ProgrammiSuDitta {
 protected:
  ConcorrenzaTestata() : ProgrammiSuDitta("conctest") {}

  // A program of the suite with the header window loaded: its own
  // connection, messages collected in `messaggi`.
  void Programma(std::vector<std::string>& messaggi, int risposta = vb::vbNo) {
    AvviaProgramma("utente");
    G().gtDataLavoro = vb::Date::FromYmd(2026, 12, 10);
    G().gfLeggiParam = [](const std::string& nome, const vb::Variant& predefinito) {
      return vb::UgualeTesto(nome, "Fat.DocDdt") ? vb::Variant(dati::demo::kDocDdt) : predefinito;
    };
    // "Salvare le modifiche?" leaving a refused DDT: no, unless told.
    RaccogliMessaggi(messaggi, risposta);
  }

  // A program of many saving at once on the company file: its wait for
  // the file another holds stretched by what the machine gives its
  // processes (a machine loaded to several times its processors holds
  // each writer back as many times longer, the file held the while). The
  // tests of many programs are of numbers and copies never lost, doubled
  // or refused for each other; a busy file's wait running out is the
  // waits' own tests' case.
  static void AttesaFileSecondoCarico() {
    const double f = prova::CaricoCpu().Dilatazione();
    dati::ImpostaAttesaBloccoMs(static_cast<int>(dati::AttesaBloccoMs() * f));
  }

  // The look-up library on the program's connection, as the start-up sets
  // it up: the decoders of a DDT shown go through it.
  static void Aiuti() {
    auto aiuti = std::make_shared<aiuti::AiutiDecodifica>();
    std::shared_ptr<menu::ContestoProgramma> contesto;
    aiuti->Inizializza(nullptr, nullptr, contesto, G().goDbAzienda, G().gsConnAzienda, nullptr, G().glColoreSfondo,
                       G().glColoreErrore, "p", "dd/mm/yyyy");
    G().goZelAiuto = aiuti;
  }

  // The company made afresh for the next case of a test: a file, or a
  // database on the server, of its own; the programs of the case before
  // have ended.
  void DittaNuova(int n) {
    AzzeraGlobali();
    controllo_.reset();
    if (GetParam() == Motore::Server) {
      server_.reset();
      ASSERT_TRUE(prova::PreparaDitta(GetParam(), server_, true));
      connessione_ = server_->Connessione();
    } else {
      connessione_ = dir_.Percorso("ditta" + std::to_string(n) + ".db");
    }
    dati::GestDatabase db;
    prova::CreaDitta(db, server_.get(), connessione_, true);
  }

  // The header window of this program, loaded (oiLoadOk 1) and shown.
  static std::unique_ptr<frmDdtTest> Finestra() {
    auto f = std::make_unique<frmDdtTest>();
    f->SetosKeySec("w1");
    f->Load();
    if (f->oiLoadOk() == 1) f->Show();
    return f;
  }
  // DDT `numero` of 2026 looked for: the bar on it (mode 1) when found.
  static void Cerca(frmDdtTest& f, const std::string& numero) {
    f.txt(20).SetText("2026");
    f.txt(10).SetText(numero);
    f.ogComPag().EseguiTasto("Ricerca");
  }

  // The other desk: a program of its own, in a process of its own, with
  // its header window on DDT `ddt` of 2026. It writes to `fatto` once it
  // shows the DDT, deletes it ("Cancella") when `via` is written, and
  // writes to `fatto` again once it is deleted. Its exit status is 0 when
  // it deleted the DDT, else the step that failed. The ends of the pipes
  // the child uses are closed here.
  pid_t AltraScrivania(long ddt, int (&via)[2], int (&fatto)[2]) {
    const pid_t altro = prova::Figlio([&] {
      close(via[1]);
      close(fatto[0]);
      std::vector<std::string> messaggi;
      Programma(messaggi);
      Aiuti();
      auto f = Finestra();
      if (f->oiLoadOk() != 1) return 101;
      Cerca(*f, std::to_string(ddt));
      if (f->ogComPag().oiFlagOpe() != 1) return 102;
      prova::Manda(fatto[1]);
      if (!prova::Ricevi(via[0], 120)) return 103;
      f->ButtonComando("Cancella");
      if (f->ogComPag().oiFlagOpe() != 0) {
        for (const auto& m : messaggi) std::fprintf(stderr, "altra scrivania: %s\n", m.c_str());
        return 104;
      }
      f->Unload();
      prova::Manda(fatto[1]);
      return 0;
    });
    close(via[0]);
    close(fatto[1]);
    return altro;
  }

  // The other desk, in a process of its own, changes DDT `ddt` of 2026
  // once `via` is written: "stampa" numbers and marks it as the print
  // program does, "ripristino" restores it through its own header's
  // "Ripristino", confirmed. It writes to `fatto` when ready and again when
  // done; its exit status is 0 when the DDT went so, else the step that
  // failed. The ends of the pipes the child uses are closed here.
  pid_t AltraScrivaniaCambia(long ddt, const std::string& cosa, int (&via)[2], int (&fatto)[2]) {
    const pid_t altro = prova::Figlio([&] {
      close(via[1]);
      close(fatto[0]);
      std::vector<std::string> messaggi;
      Programma(messaggi, vb::vbYes);
      Aiuti();
      std::unique_ptr<frmDdtTest> f;
      if (cosa == "ripristino") {
        f = Finestra();
        if (f->oiLoadOk() != 1) return 101;
        Cerca(*f, std::to_string(ddt));
        if (f->ogComPag().oiFlagOpe() != 1) return 102;
      }
      prova::Manda(fatto[1]);
      if (!prova::Ricevi(via[0], 120)) return 103;
      if (cosa == "stampa") {
        if (stampaddt::NumeraDdt(*G().goDbAzienda, G().gsConnAzienda, 2026, ddt, G().gtDataLavoro, "utente") <= 0)
          return 104;
      } else {
        f->ButtonComando("Ripristino");
        if (!vb::Trim(f->txt(110).Text()).empty()) {
          for (const auto& m : messaggi) std::fprintf(stderr, "altra scrivania: %s\n", m.c_str());
          return 105;
        }
        f->Unload();
      }
      prova::Manda(fatto[1]);
      return 0;
    });
    close(via[0]);
    close(fatto[1]);
    return altro;
  }

  // A new DDT typed in window `f` ("0" as its number, a customer, a
  // warehouse, its mark in the customer's reference) and saved; true when
  // stored without a word, its number in `numero`.
  static bool SalvaNuovo(frmDdtTest& f, const std::string& segno, std::vector<std::string>& messaggi,
                         int32_t& numero) {
    auto& barra = f.ogComPag();
    if (barra.oiFlagOpe() != 0) barra.EseguiTasto("VarKey");
    f.txt(20).SetText("");
    f.txt(10).SetText("0");
    barra.EseguiTasto("Ricerca");
    if (barra.oiFlagOpe() != 2) return false;
    f.txt(80).SetText(std::string(dati::demo::kGruppoClienti) + "-" + dati::demo::kMastroClienti + "-" +
                      dati::demo::kCliente3);
    f.txt(410).SetText("1");
    f.txt(290).SetText(dati::demo::kMagCentrale);
    f.txt(90).SetText(segno);
    messaggi.clear();
    barra.EseguiTasto("Salva");
    if (barra.oiFlagOpe() != 1 || !messaggi.empty()) return false;
    numero = static_cast<int32_t>(std::stol(f.txt(10).Text()));
    return true;
  }

  // "Duplica" of DDT `origine` of 2026 in window `f`, confirmed, both its
  // steps, and the line window it opens closed (which commits the copy's
  // lines); true when the copy is stored without a word but the question,
  // its number in `numero`.
  static bool Duplica(frmDdtTest& f, long origine, std::vector<std::string>& messaggi, int32_t& numero) {
    auto& barra = f.ogComPag();
    if (barra.oiFlagOpe() != 0) barra.EseguiTasto("VarKey");
    Cerca(f, std::to_string(origine));
    if (barra.oiFlagOpe() != 1) return false;
    messaggi.clear();
    {
      ui::Evento azione;
      f.ButtonComando("Duplica");
    }
    if (f.C("TimDupl").Enabled()) {
      ui::Evento passo;
      f.TimDupl_Timer();
    }
    if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) {
      ui::Evento chiudi;
      frmDDTDett::Istanza().Unload();
    }
    std::erase(messaggi, std::string("Confermi duplicazione del DDT"));
    if (barra.oiFlagOpe() != 1 || !messaggi.empty()) return false;
    numero = static_cast<int32_t>(std::stol(f.txt(10).Text()));
    return true;
  }

  long Conta(const std::string& sql) {
    dati::GestRecordset rs;
    const std::string r = rs.ApriRecordset(Controllo(), ChiaveControllo(), "", sql);
    const long n = rs.NessunRecord(r) ? 0 : rs.LeggiCampo(r, "N").ToLong();
    rs.ChiudiRecordset(r);
    return n;
  }
  std::string Testo(const std::string& sql) { return prova::ColonnaT(Controllo(), ChiaveControllo(), sql); }
};

TEST_P(ConcorrenzaTestata, EightProgramsSavingNewDdtsOfOneYearLoseAndDoubleNothing) {
  constexpr int kProgrammi = 8;
  constexpr int kDdt = 25;
  int via[2], numeri[2];
  ASSERT_EQ(pipe(via), 0);
  ASSERT_EQ(pipe(numeri), 0);
  std::vector<pid_t> figli;
  for (int i = 0; i < kProgrammi; ++i) {
    figli.push_back(prova::Figlio([&, i] {
      close(via[1]);
      close(numeri[0]);
      std::vector<std::string> messaggi;
      AttesaFileSecondoCarico();
      Programma(messaggi);
      frmDdtTest f;
      f.SetosKeySec("w" + std::to_string(i));
      f.Load();
      if (f.oiLoadOk() != 1) return 101;
      f.Show();
      char x;
      if (!Leggi(via[0], &x, 1)) return 102;  // all start together
      for (int n = 0; n < kDdt; ++n) {
        // Stored at once, without a word: never refused for a number
        // another program took meanwhile.
        int32_t numero = 0;
        if (!SalvaNuovo(f, "p" + std::to_string(i) + "-" + std::to_string(n), messaggi, numero)) {
          for (const auto& m : messaggi) std::fprintf(stderr, "programma %d: %s\n", i, m.c_str());
          return 105;
        }
        // Stored: the number the window shows, with the save's mark.
        const int32_t v[3] = {numero, i, n};
        if (!Scrivi(numeri[1], v, sizeof v)) return 104;
      }
      f.Unload();
      return 0;
    }));
  }
  close(via[0]);
  close(numeri[1]);
  const std::string segnale(kProgrammi, 'x');
  ASSERT_TRUE(Scrivi(via[1], segnale.data(), segnale.size()));
  close(via[1]);
  std::vector<std::array<int32_t, 3>> salvati;
  std::array<int32_t, 3> v{};
  while (Leggi(numeri[0], v.data(), sizeof v)) salvati.push_back(v);
  close(numeri[0]);
  for (pid_t p : figli) EXPECT_EQ(prova::Attendi(p), 0) << "un programma si è fermato";
  const long totale = kProgrammi * kDdt;
  EXPECT_EQ(static_cast<long>(salvati.size()), totale);
  // Each save stored under the number its window shows, once.
  EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where Anno = 2026 And Left(RifCli, 1) = 'p'"), totale);
  for (const auto& s : salvati) {
    const std::string segno = "p" + std::to_string(s[1]) + "-" + std::to_string(s[2]);
    EXPECT_EQ(Testo("Select RifCli As T from DdtTest Where Anno = 2026 And NumRif = " + std::to_string(s[0])),
              segno + ";");
  }
  EXPECT_EQ(Conta("Select Count(*) As N from (Select Distinct RifCli from DdtTest Where Left(RifCli, 1) = 'p') As D"),
            totale);
  // The numbers after the demo's four, with no gap.
  EXPECT_EQ(Conta("Select Min(NumRif) As N from DdtTest Where Anno = 2026 And Left(RifCli, 1) = 'p'"),
            dati::demo::kNumeroDdt + 1);
  EXPECT_EQ(Conta("Select Max(NumRif) As N from DdtTest Where Anno = 2026"), dati::demo::kNumeroDdt + totale);
  // The four of the demo company are untouched.
  EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where Anno = 2026 And NumRif <= 4 And Left(RifCli, 1) = 'p'"), 0);
}

// Sixteen programs making new DDTs and copies ("Duplica") of one year at
// once: none is refused, nobody reads a word, every one is stored once
// under the number its window shows, the numbers follow the demo's with no
// gap, and each copy has its source's lines, level rows and expenses.
TEST_P(ConcorrenzaTestata, SixteenProgramsMakingNewDdtsAndCopiesAtOnceAreNeverRefused) {
  constexpr int kProgrammi = 16;
  constexpr int kAzioni = 20;  // of which every fourth a copy
  const long origine = dati::demo::kDdtStampato;
  controllo_.reset();
  int via[2], numeri[2];
  ASSERT_EQ(pipe(via), 0);
  ASSERT_EQ(pipe(numeri), 0);
  std::vector<pid_t> figli;
  for (int i = 0; i < kProgrammi; ++i) {
    figli.push_back(prova::Figlio([&, i] {
      close(via[1]);
      close(numeri[0]);
      std::vector<std::string> messaggi;
      AttesaFileSecondoCarico();
      Programma(messaggi);
      Aiuti();
      frmDdtTest f;
      f.SetosKeySec("w" + std::to_string(i));
      f.Load();
      if (f.oiLoadOk() != 1) return 101;
      f.Show();
      char x;
      if (!Leggi(via[0], &x, 1)) return 102;  // all start together
      for (int n = 0; n < kAzioni; ++n) {
        const bool copia = n % 4 == 3;
        int32_t numero = 0;
        const bool ok = copia ? Duplica(f, origine, messaggi, numero)
                              : SalvaNuovo(f, "p" + std::to_string(i) + "-" + std::to_string(n), messaggi, numero);
        if (!ok) {
          std::fprintf(stderr, "programma %d, %s %d:\n", i, copia ? "copia" : "nuovo", n);
          for (const auto& m : messaggi) std::fprintf(stderr, "  %s\n", m.c_str());
          return copia ? 106 : 105;
        }
        const int32_t v[4] = {numero, i, n, copia ? 1 : 0};
        if (!Scrivi(numeri[1], v, sizeof v)) return 104;
      }
      f.Unload();
      return 0;
    }));
  }
  close(via[0]);
  close(numeri[1]);
  const std::string segnale(kProgrammi, 'x');
  ASSERT_TRUE(Scrivi(via[1], segnale.data(), segnale.size()));
  close(via[1]);
  std::vector<std::array<int32_t, 4>> fatti;
  std::array<int32_t, 4> v{};
  while (Leggi(numeri[0], v.data(), sizeof v)) fatti.push_back(v);
  close(numeri[0]);
  for (pid_t p : figli) EXPECT_EQ(prova::Attendi(p), 0) << "un programma si è fermato";
  const long totale = kProgrammi * kAzioni;
  ASSERT_EQ(static_cast<long>(fatti.size()), totale);
  EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where Anno = 2026"), dati::demo::kNumeroDdt + totale);
  EXPECT_EQ(Conta("Select Count(*) As N from (Select Distinct NumRif from DdtTest Where Anno = 2026) As D"),
            dati::demo::kNumeroDdt + totale);
  EXPECT_EQ(Conta("Select Max(NumRif) As N from DdtTest Where Anno = 2026"), dati::demo::kNumeroDdt + totale);
  const std::string sorgente = " Where Anno = 2026 And NumRif = " + std::to_string(origine);
  const long righe = Conta("Select Count(*) As N from DdtDett" + sorgente);
  const long livelli = Conta("Select Count(*) As N from DdtLiv" + sorgente);
  const long spese = Conta("Select Count(*) As N from DdtSpese" + sorgente);
  ASSERT_GT(righe, 0);
  for (const auto& [numero, programma, n, copia] : fatti) {
    SCOPED_TRACE("programma " + std::to_string(programma) + ", azione " + std::to_string(n));
    const std::string dove = " Where Anno = 2026 And NumRif = " + std::to_string(numero);
    if (copia) {
      EXPECT_EQ(Conta("Select Count(*) As N from DdtDett" + dove), righe);
      EXPECT_EQ(Conta("Select Count(*) As N from DdtLiv" + dove), livelli);
      EXPECT_EQ(Conta("Select Count(*) As N from DdtSpese" + dove), spese);
    } else {
      EXPECT_EQ(Testo("Select RifCli As T from DdtTest" + dove),
                "p" + std::to_string(programma) + "-" + std::to_string(n) + ";");
    }
  }
  // Nothing held or left half-way.
  EXPECT_EQ(Conta("Select Count(*) As N from LockGest"), 0);
  EXPECT_EQ(Conta("Select Count(*) As N from DdtDettApp"), 0);
}

// A program stopped inside the save of a new DDT, its row inserted and its
// transaction open; another program saves a new DDT meanwhile. The second
// proposed the same number (the first's row is not committed), waits at
// its insert for the numbering, and once the first commits stores the
// number after it, at its first try, without a word.
TEST_P(ConcorrenzaTestata, ANewDdtSavedWhileAnotherSaveHoldsItsNumberTakesTheNextAtTheFirstTry) {
  controllo_.reset();
  int fermo[2], via[2], proposta[2], esito[2];
  for (int* p : {fermo, via, proposta, esito}) ASSERT_EQ(pipe(p), 0);
  const pid_t a = prova::Figlio([&] {
    std::vector<std::string> messaggi;
    Programma(messaggi);
    FinestraFerma f;
    f.fermo = fermo[1];
    f.via = via[0];
    f.SetosKeySec("wa");
    f.Load();
    if (f.oiLoadOk() != 1) return 101;
    f.Show();
    int32_t numero = 0;
    if (!SalvaNuovo(f, "primo", messaggi, numero)) {
      for (const auto& m : messaggi) std::fprintf(stderr, "primo: %s\n", m.c_str());
      return 102;
    }
    return 0;
  });
  int32_t numeroA = 0;
  ASSERT_TRUE(LeggiEntro(fermo[0], &numeroA, sizeof numeroA)) << "the first program did not reach its commit";
  EXPECT_EQ(numeroA, dati::demo::kNumeroDdt + 1);
  const pid_t b = prova::Figlio([&] {
    std::vector<std::string> messaggi;
    Programma(messaggi);
    FinestraProposta f;
    f.proposta = proposta[1];
    f.SetosKeySec("wb");
    f.Load();
    if (f.oiLoadOk() != 1) return 101;
    f.Show();
    int32_t numero = 0;
    if (!SalvaNuovo(f, "secondo", messaggi, numero)) {
      for (const auto& m : messaggi) std::fprintf(stderr, "secondo: %s\n", m.c_str());
      return 102;
    }
    const int32_t v[2] = {numero, f.miNumTentIns};
    return Scrivi(esito[1], v, sizeof v) ? 0 : 103;
  });
  int32_t propostaB = 0;
  ASSERT_TRUE(LeggiEntro(proposta[0], &propostaB, sizeof propostaB)) << "the second program did not reach its insert";
  // The proposal was read beside the first's uncommitted row.
  EXPECT_EQ(propostaB, numeroA);
  // On the server, the second seen waiting for the numbering.
  if (GetParam() == Motore::Server) {
    dati::Connessione& c = Controllo().Motore(ChiaveControllo());
    bool attende = false;
    for (const auto fine = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         !attende && std::chrono::steady_clock::now() < fine;
         std::this_thread::sleep_for(std::chrono::milliseconds(5)))
      attende = c.Interroga("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"
                            " AND objsubid = 2 AND objid = 2026 AND database = (SELECT oid FROM pg_database"
                            " WHERE datname = current_database())")
                    .righe.at(0)
                    .at(0)
                    .ToLong() > 0;
    EXPECT_TRUE(attende) << "the second program never waited for the numbering";
    controllo_.reset();
  }
  prova::Manda(via[1]);
  EXPECT_EQ(prova::Attendi(a), 0);
  int32_t v[2] = {0, 0};
  EXPECT_TRUE(LeggiEntro(esito[0], v, sizeof v)) << "the second save did not end";
  EXPECT_EQ(prova::Attendi(b), 0);
  EXPECT_EQ(v[0], numeroA + 1);
  EXPECT_EQ(v[1], 1) << "tries of the second save";
  for (int* p : {fermo, via, proposta, esito}) {
    close(p[0]);
    close(p[1]);
  }
  EXPECT_EQ(Testo("Select RifCli As T from DdtTest Where Anno = 2026 And NumRif = " + std::to_string(numeroA)),
            "primo;");
  EXPECT_EQ(Testo("Select RifCli As T from DdtTest Where Anno = 2026 And NumRif = " + std::to_string(numeroA + 1)),
            "secondo;");
}

TEST_P(ConcorrenzaTestata, AProgramKilledInsideTheSaveOfAStoredDdtLeavesHeaderAndLinesAsBefore) {
  const std::string testataPrima =
      Testo("Select Iva & '|' & RifCli & '|' & Peso As T from DdtTest Where Anno = 2026 And NumRif = 3");
  const std::string righePrima =
      Testo("Select RigDet & ':' & Iva As T from DdtDett Where Anno = 2026 And NumRif = 3 Order By RigDet");
  ASSERT_FALSE(righePrima.empty());
  controllo_.reset();
  int segnale[2];
  ASSERT_EQ(pipe(segnale), 0);
  const pid_t p = prova::Figlio([&] {
    close(segnale[0]);
    std::vector<std::string> messaggi;
    Programma(messaggi);
    FinestraInterrotta f;
    f.segnale = segnale[1];
    f.Load();
    if (f.oiLoadOk() != 1) return 101;
    f.Show();
    f.txt(20).SetText("2026");
    f.txt(10).SetText("3");
    f.ogComPag().EseguiTasto("Ricerca");
    if (f.ogComPag().oiFlagOpe() != 1) return 102;
    f.txt(270).SetText(dati::demo::kIva4);
    f.txt(90).SetText("interrotto");
    f.txt(1210).SetText("99");
    f.ogComPag().EseguiTasto("Salva");
    return 103;  // never here: killed inside the save
  });
  close(segnale[1]);
  ASSERT_TRUE(prova::UccisoAlSegnale(p, segnale[0]));
  close(segnale[0]);

  EXPECT_EQ(Testo("Select Iva & '|' & RifCli & '|' & Peso As T from DdtTest Where Anno = 2026 And NumRif = 3"),
            testataPrima);
  EXPECT_EQ(Testo("Select RigDet & ':' & Iva As T from DdtDett Where Anno = 2026 And NumRif = 3 Order By RigDet"),
            righePrima);
  // Nothing of it holds the database: another program saves at once.
  dati::GestDatabase db;
  const std::string k = Apri(db);
  db.EseguiSql(k, "Update DdtTest Set RifCli = 'dopo' Where Anno = 2026 And NumRif = 3");
  EXPECT_EQ(Testo("Select RifCli As T from DdtTest Where Anno = 2026 And NumRif = 3"), "dopo;");
}

// The window of this program, for the tests where another program works
// beside it.
TEST_P(ConcorrenzaTestata, AnUpdateAnsweredAndADdtPrintedMeanwhile) {
  std::vector<std::string> messaggi;
  std::deque<int> risposte;
  Programma(messaggi);
  backend_.rispondi = [&](const std::string& testo, int& risposta) {
    messaggi.push_back(testo);
    risposta = 1;
    if (!risposte.empty()) {
      risposta = risposte.front();
      risposte.pop_front();
    }
  };
  auto f = Finestra();
  ASSERT_EQ(f->oiLoadOk(), 1);
  auto& barra = f->ogComPag();
  Cerca(*f, "3");
  ASSERT_EQ(barra.oiFlagOpe(), 1);
  // The VAT code carried to the lines (yes), the contract not (no).
  f->txt(270).SetText(dati::demo::kIva10);
  f->txt(1400).SetText("C9");
  risposte = {1, 2};
  messaggi.clear();
  EXPECT_EQ(barra.EseguiTasto("Salva").ToString(), "");
  EXPECT_EQ(messaggi.size(), 2u);
  EXPECT_EQ(Testo("Select Iva & '|' & Contratto As T from DdtTest Where Anno = 2026 And NumRif = 3"),
            std::string(dati::demo::kIva10) + "|C9;");
  EXPECT_EQ(barra.TransPropria(), -1);
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);

  // Another program prints the DDT.
  const std::string conn = connessione_;
  const bool server = GetParam() == Motore::Server;
  const pid_t p = prova::Figlio([conn, server] {
    dati::GestDatabase db;
    const std::string k = server ? db.ApriDatabase("", {.connessione = conn}) : db.ApriDatabase(conn);
    db.EseguiSql(k, "Update DdtTest Set Stato = 'S', NumDoc = 3, DataDoc = #2026-12-10# Where Anno = 2026 And NumRif = 3");
    return 0;
  });
  ASSERT_EQ(prova::Attendi(p), 0);
  f->txt(90).SetText("dopo la stampa");
  messaggi.clear();
  EXPECT_NE(barra.EseguiTasto("Salva").ToString(), "");
  ASSERT_FALSE(messaggi.empty());
  EXPECT_EQ(messaggi[0],
            "Il DDT (anno: 2026 - Num.: 3) è stato stampato nel frattempo: le modifiche non sono "
            "state salvate. Ora è mostrato com'è memorizzato.");
  EXPECT_EQ(Testo("Select Stato & '|' & RifCli As T from DdtTest Where Anno = 2026 And NumRif = 3"), "S|;");
  EXPECT_EQ(f->txt(110).Text(), "S");
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  EXPECT_EQ(barra.TransPropria(), -1);
  f->Unload();
}

// A new DDT whose commit the server ends with the session: the row was
// never stored, and the user reads that the DDT is not saved (never that
// another user deleted it). The DDT stays new on the screen and is stored
// by the next "Salva".
TEST_P(ConcorrenzaTestata, ANewDdtWhoseCommitIsCutIsToldNotSavedAndStaysNew) {
  if (GetParam() != Motore::Server) GTEST_SKIP() << "the session ended at the commit is the server's";
  dati::Connessione& c = Controllo().Motore(ChiaveControllo());
  c.Esegui("CREATE FUNCTION ddt_prova_fine() RETURNS trigger LANGUAGE plpgsql AS "
           "$$ BEGIN IF NEW.rifcli = 'taglio' THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
           "RETURN NEW; END $$");
  c.Esegui("CREATE CONSTRAINT TRIGGER ddt_prova_fine AFTER INSERT ON ddttest DEFERRABLE INITIALLY DEFERRED "
           "FOR EACH ROW EXECUTE FUNCTION ddt_prova_fine()");
  std::vector<std::string> messaggi;
  Programma(messaggi);
  auto f = Finestra();
  ASSERT_EQ(f->oiLoadOk(), 1);
  auto& barra = f->ogComPag();
  const long prima = Conta("Select Count(*) As N from DdtTest");
  f->txt(20).SetText("");
  f->txt(10).SetText("0");
  barra.EseguiTasto("Ricerca");
  ASSERT_EQ(barra.oiFlagOpe(), 2);
  f->txt(80).SetText(std::string(dati::demo::kGruppoClienti) + "-" + dati::demo::kMastroClienti + "-" +
                     dati::demo::kCliente3);
  f->txt(410).SetText("1");
  f->txt(290).SetText(dati::demo::kMagCentrale);
  f->txt(90).SetText("taglio");
  messaggi.clear();
  EXPECT_NE(barra.EseguiTasto("Salva").ToString(), "");
  EXPECT_EQ(Conta("Select Count(*) As N from DdtTest"), prima);
  ASSERT_FALSE(messaggi.empty());
  for (const std::string& m : messaggi) EXPECT_EQ(m.find("non esiste più"), std::string::npos) << m;
  EXPECT_EQ(messaggi.back(), "I dati non sono stati salvati: le modifiche restano da salvare.");
  EXPECT_EQ(barra.oiFlagOpe(), 2);
  EXPECT_EQ(f->txt(90).Text(), "taglio");
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  // Saved at the next try.
  f->txt(90).SetText("dopo il taglio");
  messaggi.clear();
  EXPECT_EQ(barra.EseguiTasto("Salva").ToString(), "") << (messaggi.empty() ? "" : messaggi.back());
  EXPECT_EQ(barra.oiFlagOpe(), 1);
  EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where RifCli = 'dopo il taglio'"), 1);
  f->Unload();
}

// A deletion whose commit the server refuses: the error is shown, and the
// DDT stays stored with its lines, no transaction left open and its lock
// released.
TEST_P(ConcorrenzaTestata, ADeletionWhoseCommitIsRefusedLeavesTheDdtStored) {
  if (GetParam() != Motore::Server) GTEST_SKIP() << "a check deferred to the commit is the server's";
  dati::Connessione& c = Controllo().Motore(ChiaveControllo());
  c.Esegui("CREATE FUNCTION ddt_prova_rifiuto() RETURNS trigger LANGUAGE plpgsql AS "
           "$$ BEGIN RAISE EXCEPTION 'cancellazione rifiutata'; END $$");
  c.Esegui("CREATE CONSTRAINT TRIGGER ddt_prova_rifiuto AFTER DELETE ON ddttest DEFERRABLE INITIALLY DEFERRED "
           "FOR EACH ROW EXECUTE FUNCTION ddt_prova_rifiuto()");
  const std::string righe = "Select Count(*) As N from DdtDett Where Anno = 2026 And NumRif = 3";
  const long righePrima = Conta(righe);
  ASSERT_GT(righePrima, 0);
  std::vector<std::string> messaggi;
  Programma(messaggi);
  auto f = Finestra();
  ASSERT_EQ(f->oiLoadOk(), 1);
  auto& barra = f->ogComPag();
  Cerca(*f, "3");
  ASSERT_EQ(barra.oiFlagOpe(), 1);
  messaggi.clear();
  barra.EseguiTasto("Cancella");
  bool detto = false;
  for (const std::string& m : messaggi) detto = detto || m.find("cancellazione rifiutata") != std::string::npos;
  EXPECT_TRUE(detto) << vb::Join(messaggi, " / ");
  EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where Anno = 2026 And NumRif = 3"), 1);
  EXPECT_EQ(Conta(righe), righePrima);
  EXPECT_EQ(Conta("Select Count(*) As N from LockGest Where Anno = 2026 And NumReg = 3"), 0);
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  EXPECT_EQ(barra.TransPropria(), -1);
  // Still on the screen, as stored: not cleared as if it were gone.
  EXPECT_EQ(barra.oiFlagOpe(), 1);
  EXPECT_EQ(f->txt(10).Text(), "3");
  f->Unload();
}

// The DDT shown at one desk and deleted through the header window of
// another program (a process of its own): the next command of the first
// window tells that another user deleted it, in words, and leaves it as
// after its own delete (or moves on, for a move that finds another DDT);
// nothing of it is stored again, no transaction or lock stays behind, and
// the same window goes on working.
TEST_P(ConcorrenzaTestata, ADdtDeletedAtAnotherDeskIsToldAndLeftByTheNextCommand) {
  struct Caso {
    const char* comando;  // as the toolbar and the Alt keys give it
    long ddt;             // shown at both desks, deleted at the other
    const char* rifCli;   // typed before the command; "" nothing
    int risposta;         // to "Salvare le modifiche?" and "Annullare le modifiche?"
    bool nonSalvato;      // told with the save's words
    long poi;             // the DDT shown afterwards; 0 none, the window cleared
  };
  const Caso casi[] = {
      {"Salva", 3, "rif. altra scrivania", vb::vbNo, true, 0},
      {"Aggiorna", 3, "", vb::vbNo, false, 0},
      {"Annulla", 3, "rif. altra scrivania", vb::vbYes, false, 0},
      {"Dettaglio", 3, "", vb::vbNo, false, 0},
      {"Duplica", 3, "", vb::vbNo, false, 0},
      {"Cancella", 3, "", vb::vbNo, false, 0},
      {"Stampa", 3, "", vb::vbNo, false, 0},
      {"Successivo", 4, "", vb::vbNo, false, 0},
      {"Successivo", 3, "", vb::vbNo, false, 4},
      {"Precedente", 3, "rif. altra scrivania", vb::vbYes, true, 2},
  };
  int n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.comando) + " " + std::to_string(c.ddt) + (*c.rifCli ? " modificato" : ""));
    if (n++ > 0) DittaNuova(n);
    if (HasFatalFailure()) return;
    const std::string dove = " Where Anno = 2026 And NumRif = " + std::to_string(c.ddt);
    const long ddtPrima = Conta("Select Count(*) As N from DdtTest");
    ASSERT_EQ(Conta("Select Count(*) As N from DdtTest" + dove), 1);
    controllo_.reset();
    // The other desk: its window on the same DDT, deleting it when told.
    int via[2], fatto[2];
    ASSERT_EQ(pipe(via), 0);
    ASSERT_EQ(pipe(fatto), 0);
    const pid_t altro = AltraScrivania(c.ddt, via, fatto);
    ASSERT_TRUE(prova::Ricevi(fatto[0], 120));

    std::vector<std::string> messaggi;
    Programma(messaggi, c.risposta);
    Aiuti();
    auto f = Finestra();
    ASSERT_EQ(f->oiLoadOk(), 1);
    auto& barra = f->ogComPag();
    Cerca(*f, std::to_string(c.ddt));
    ASSERT_EQ(barra.oiFlagOpe(), 1);
    ASSERT_GT(f->GrigliaDett().NumRighe(), 0);
    const std::string cliente = f->txt(80).Text();
    ASSERT_FALSE(cliente.empty());
    if (*c.rifCli) f->txt(90).SetText(c.rifCli);

    prova::Manda(via[1]);
    close(via[1]);
    EXPECT_TRUE(prova::Ricevi(fatto[0], 120));
    close(fatto[0]);
    ASSERT_EQ(prova::Attendi(altro), 0);
    ASSERT_EQ(Conta("Select Count(*) As N from DdtTest" + dove), 0);
    controllo_.reset();

    messaggi.clear();
    f->ButtonComando(c.comando);
    const std::string detto = std::string("Il DDT (anno: 2026 - Num.: ") + std::to_string(c.ddt) +
                              ") è stato cancellato da " + AltraScrivaniaNome() +
                              (c.nonSalvato ? ": le modifiche non sono state salvate" : "");
    int volte = 0;
    for (const std::string& m : messaggi) {
      volte += m == detto;
      EXPECT_EQ(m.find("Errore"), std::string::npos) << m;
      EXPECT_EQ(m.find("record corrente"), std::string::npos) << m;
    }
    // A move that finds another DDT leaves the deleted one with no word,
    // unless it went through a save.
    EXPECT_EQ(volte, c.poi == 0 || c.nonSalvato ? 1 : 0) << vb::Join(messaggi, " / ");
    if (c.poi == 0) {
      EXPECT_EQ(barra.oiFlagOpe(), 0);
      EXPECT_EQ(f->txt(80).Text(), "");
      EXPECT_EQ(f->txt(90).Text(), "");
      EXPECT_EQ(f->GrigliaDett().NumRighe(), 0);
    } else {
      EXPECT_EQ(barra.oiFlagOpe(), 1);
      EXPECT_EQ(f->txt(10).Text(), std::to_string(c.poi));
      if (*c.rifCli) {
        EXPECT_NE(f->txt(90).Text(), c.rifCli);
      }
    }
    EXPECT_LE(f->oiInDett, 0);
    // Nothing stored again, nothing added, nothing held.
    EXPECT_EQ(Conta("Select Count(*) As N from DdtTest" + dove), 0);
    EXPECT_EQ(Conta("Select Count(*) As N from DdtDett" + dove), 0);
    EXPECT_EQ(Conta("Select Count(*) As N from DdtTest"), ddtPrima - 1);
    EXPECT_EQ(Conta("Select Count(*) As N from LockGest"), 0);
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    EXPECT_EQ(barra.TransPropria(), -1);

    // The same window goes on: the DDT left alone at both desks is saved.
    const long resta = c.ddt == 3 ? 4 : 3;
    if (barra.oiFlagOpe() != 0) barra.EseguiTasto("VarKey");
    Cerca(*f, std::to_string(resta));
    ASSERT_EQ(barra.oiFlagOpe(), 1);
    f->txt(90).SetText("dopo");
    messaggi.clear();
    f->ButtonComando("Salva");
    EXPECT_TRUE(messaggi.empty()) << vb::Join(messaggi, " / ");
    EXPECT_EQ(Testo("Select RifCli As T from DdtTest Where Anno = 2026 And NumRif = " + std::to_string(resta)),
              "dopo;");
    f->Unload();
    f.reset();
  }
}

// The other program deletes the DDT while this one asks "Confermi
// cancellazione di questo Ddt": confirmed, this deletion finds the DDT gone
// under its own work. Nothing of that work stays (the order's evaded
// quantity given back once, by the other program), no lock nor
// transaction is left, and the user reads that another user deleted it.
TEST_P(ConcorrenzaTestata, ADdtDeletedWhileItsDeletionIsConfirmedIsToldAndGivesNothingBackTwice) {
  const std::string evasa = "Select QtaEvasa As T from OrdVenDett Where Anno = 2026 And NumRif = " +
                            std::to_string(dati::demo::kOrdineCliente) + " And RigLiv = 1";
  ASSERT_NE(Testo(evasa), "0;");
  controllo_.reset();
  int via[2], fatto[2];
  ASSERT_EQ(pipe(via), 0);
  ASSERT_EQ(pipe(fatto), 0);
  const pid_t altro = AltraScrivania(3, via, fatto);
  ASSERT_TRUE(prova::Ricevi(fatto[0], 120));

  std::vector<std::string> messaggi;
  Programma(messaggi);
  Aiuti();
  backend_.rispondi = [&](const std::string& testo, int& risposta) {
    messaggi.push_back(testo);
    risposta = 1;
    if (testo.rfind("Confermi cancellazione", 0) == 0) {
      prova::Manda(via[1]);
      EXPECT_TRUE(prova::Ricevi(fatto[0], 120));
    }
  };
  auto f = Finestra();
  ASSERT_EQ(f->oiLoadOk(), 1);
  auto& barra = f->ogComPag();
  Cerca(*f, "3");
  ASSERT_EQ(barra.oiFlagOpe(), 1);
  messaggi.clear();
  f->ButtonComando("Cancella");
  close(via[1]);
  close(fatto[0]);
  ASSERT_EQ(prova::Attendi(altro), 0);
  ASSERT_FALSE(messaggi.empty());
  EXPECT_EQ(messaggi.back(), "Il DDT (anno: 2026 - Num.: 3) è stato cancellato da " + AltraScrivaniaNome())
      << vb::Join(messaggi, " / ");
  for (const std::string& m : messaggi) EXPECT_EQ(m.find("Errore"), std::string::npos) << m;
  EXPECT_EQ(barra.oiFlagOpe(), 0);
  EXPECT_EQ(f->GrigliaDett().NumRighe(), 0);
  EXPECT_EQ(Conta("Select Count(*) As N from DdtTest Where Anno = 2026 And NumRif = 3"), 0);
  EXPECT_EQ(Testo(evasa), "0;");
  EXPECT_EQ(Conta("Select Count(*) As N from LockGest"), 0);
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  EXPECT_EQ(barra.TransPropria(), -1);
  f->Unload();
}

// The other program deletes the DDT while this one asks "Confermi
// duplicazione del DDT": confirmed, the duplicate finds the DDT gone. The
// user reads once that another user deleted it, no raw error; no copy, no
// lock nor transaction is left.
TEST_P(ConcorrenzaTestata, ADdtDeletedWhileItsDuplicateIsConfirmedIsToldOnce) {
  controllo_.reset();
  int via[2], fatto[2];
  ASSERT_EQ(pipe(via), 0);
  ASSERT_EQ(pipe(fatto), 0);
  const pid_t altro = AltraScrivania(3, via, fatto);
  ASSERT_TRUE(prova::Ricevi(fatto[0], 120));

  std::vector<std::string> messaggi;
  Programma(messaggi);
  Aiuti();
  backend_.rispondi = [&](const std::string& testo, int& risposta) {
    messaggi.push_back(testo);
    risposta = 1;
    if (testo.rfind("Confermi duplicazione", 0) == 0) {
      prova::Manda(via[1]);
      EXPECT_TRUE(prova::Ricevi(fatto[0], 120));
    }
  };
  auto f = Finestra();
  ASSERT_EQ(f->oiLoadOk(), 1);
  auto& barra = f->ogComPag();
  Cerca(*f, "3");
  ASSERT_EQ(barra.oiFlagOpe(), 1);
  const long ddtPrima = Conta("Select Count(*) As N from DdtTest");
  messaggi.clear();
  {
    ui::Evento azione;
    f->ButtonComando("Duplica");
  }
  // The second step, had the first one made a copy.
  if (f->C("TimDupl").Enabled()) {
    ui::Evento passo;
    f->TimDupl_Timer();
  }
  close(via[1]);
  close(fatto[0]);
  ASSERT_EQ(prova::Attendi(altro), 0);
  const std::string detto = "Il DDT (anno: 2026 - Num.: 3) è stato cancellato da " + AltraScrivaniaNome();
  std::vector<std::string> dopo;
  for (const std::string& m : messaggi)
    if (m.rfind("Confermi duplicazione", 0) != 0) dopo.push_back(m);
  EXPECT_EQ(dopo, std::vector<std::string>{detto}) << vb::Join(messaggi, " / ");
  controllo_.reset();
  EXPECT_EQ(barra.oiFlagOpe(), 0);
  EXPECT_EQ(Conta("Select Count(*) As N from DdtTest"), ddtPrima - 1);
  EXPECT_EQ(Conta("Select Count(*) As N from LockGest"), 0);
  EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
  EXPECT_EQ(barra.TransPropria(), -1);
  f->Unload();
}

// A window left open at one desk while another desk prints or restores
// the DDT it shows (a program of its own: the print's numbering as the
// print program does it, the restore through its header's "Ripristino").
// Every action of the window on the DDT as it saw it, by the toolbar or by
// the first key typed into a box, is refused and told: what happened to
// the DDT and what of the action did not happen, in one message. Nothing
// is written (no print queued, no lock, the row as the other desk left
// it, the edits typed before not saved) and the DDT is shown as stored.
TEST_P(ConcorrenzaTestata, EveryActionOfAStaleWindowOnADdtAnotherDeskPrintedOrRestoredIsRefusedAndTold) {
  struct Caso {
    const char* altrove;  // "stampa" or "ripristino"
    long ddt;
    const char* azione;   // a command, or "" for a key typed into the payment box
    bool modifica;        // the reference typed before the other desk acts
    const char* coda;     // what of the action did not happen
  };
  const char* const stampato = "stampato";
  const char* const ripristinato = "ripristinato";
  const char* const nonSalvato = "le modifiche non sono state salvate. Ora è mostrato com'è memorizzato.";
  const char* const nonStampato =
      "la stampa non è partita. Ora è mostrato com'è memorizzato: per stamparlo com'è ora premere di nuovo "
      "\"Stampa\".";
  const char* const righe = "le righe non sono state aperte. Ora è mostrato com'è memorizzato.";
  const char* const copia =
      "non è stato copiato. Ora è mostrato com'è memorizzato: per copiarlo com'è ora premere di nuovo \"Duplica\".";
  const char* const tasto =
      "la modifica non è stata fatta. Ora è mostrato com'è memorizzato: ripetere la modifica dove è ancora "
      "possibile.";
  const Caso casi[] = {
      {"stampa", 3, "Salva", true, nonSalvato},
      {"stampa", 3, "Stampa", false, nonStampato},
      {"stampa", 3, "Cancella", false, "non è stato cancellato. Ora è mostrato com'è memorizzato."},
      {"stampa", 3, "Dettaglio", false, righe},
      {"stampa", 3, "Duplica", false, copia},
      {"stampa", 3, "Spese", false, "le spese non sono state aperte. Ora è mostrato com'è memorizzato."},
      {"stampa", 3, "", false, tasto},
      {"ripristino", 2, "Ripristino", false, "non è stato ripristinato. Ora è mostrato com'è memorizzato."},
      {"ripristino", 2, "Stampa", false, nonStampato},
      {"ripristino", 2, "Salva", true, nonSalvato},
      {"ripristino", 2, "Dettaglio", false, righe},
      {"ripristino", 2, "Duplica", false, copia},
      {"ripristino", 2, "", false, tasto},
  };
  int n = 0;
  for (const Caso& c : casi) {
    const bool stampa = std::string(c.altrove) == "stampa";
    SCOPED_TRACE(std::string(c.altrove) + " altrove, poi " + (*c.azione ? c.azione : "un tasto") +
                 (c.modifica ? " con una modifica" : ""));
    if (n++ > 0) DittaNuova(n);
    if (HasFatalFailure()) return;
    const std::string dove = " Where Anno = 2026 And NumRif = " + std::to_string(c.ddt);
    controllo_.reset();
    int via[2], fatto[2];
    ASSERT_EQ(pipe(via), 0);
    ASSERT_EQ(pipe(fatto), 0);
    const pid_t altro = AltraScrivaniaCambia(c.ddt, c.altrove, via, fatto);
    ASSERT_TRUE(prova::Ricevi(fatto[0], 120));

    std::vector<std::string> messaggi;
    Programma(messaggi);
    Aiuti();
    auto f = Finestra();
    ASSERT_EQ(f->oiLoadOk(), 1);
    auto& barra = f->ogComPag();
    Cerca(*f, std::to_string(c.ddt));
    ASSERT_EQ(barra.oiFlagOpe(), 1);
    ASSERT_EQ(vb::Trim(f->txt(110).Text()), stampa ? "" : "S");
    if (c.modifica) f->txt(90).SetText("rif. scrivania lasciata aperta");

    prova::Manda(via[1]);
    close(via[1]);
    EXPECT_TRUE(prova::Ricevi(fatto[0], 120));
    close(fatto[0]);
    ASSERT_EQ(prova::Attendi(altro), 0);
    const std::string riga = "Select Stato & '|' & RifCli & '|' & NumDoc & '|' & NumMovim As T from DdtTest" + dove;
    const std::string memorizzata = Testo(riga);
    const long dettagli = Conta("Select Count(*) As N from DdtDett" + dove);
    const long ddt = Conta("Select Count(*) As N from DdtTest");
    controllo_.reset();

    messaggi.clear();
    if (*c.azione) {
      f->ButtonComando(c.azione);
    } else {
      ASSERT_TRUE(ui::utente::Fuoco(f->txt(220)));
      ui::utente::Digita(f->txt(220), "X");
    }
    const std::string detto = "Il DDT (anno: 2026 - Num.: " + std::to_string(c.ddt) + ") è stato " +
                              (stampa ? stampato : ripristinato) + " da " + AltraScrivaniaNome() +
                              " nel frattempo: " + c.coda;
    EXPECT_EQ(messaggi, std::vector<std::string>{detto});
    // Shown as stored, nothing pending, nothing open.
    EXPECT_EQ(barra.oiFlagOpe(), 1);
    EXPECT_EQ(vb::Trim(f->txt(110).Text()), stampa ? "S" : "");
    EXPECT_EQ(f->lab(110).Caption(), stampa ? "Stampato" : "");
    EXPECT_NE(f->txt(90).Text(), "rif. scrivania lasciata aperta");
    EXPECT_FALSE(f->InVar()) << barra.VarDati(-1).ToString();
    EXPECT_LE(f->oiInDett, 0);
    // Nothing written.
    EXPECT_EQ(Testo(riga), memorizzata);
    EXPECT_EQ(Conta("Select Count(*) As N from DdtDett" + dove), dettagli);
    EXPECT_EQ(Conta("Select Count(*) As N from DdtTest"), ddt);
    EXPECT_EQ(Conta("Select Count(*) As N from DocDaElab"), 0);
    EXPECT_EQ(Conta("Select Count(*) As N from LockGest"), 0);
    EXPECT_EQ(dati::LivelloTransWorkspace(), 0);
    EXPECT_EQ(barra.TransPropria(), -1);
    controllo_.reset();
    f->Unload();
    f.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Motori, ConcorrenzaTestata, ::testing::Values(Motore::SQLite, Motore::Server),
                         prova::NomeMotore);

}  // namespace
