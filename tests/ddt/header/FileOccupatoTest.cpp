// The company file held by another program while the header saves a new
// DDT: the save is one action of the user, which waits for the file the
// limit once in all and then tells it busy, naming no user; nothing of the
// new DDT is stored, and the same save works once the file is let go.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "ddt/header/GanciProva.h"
#include "ddt/lines/frmDDTDett.h"
#include "common/Globali.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "support/CaricoCpu.h"
#include "support/FileTenuto.h"

namespace {

using Orologio = std::chrono::steady_clock;

class FileOccupato : public prova::GanciProva {
 protected:
  static constexpr int kLimiteMs = 1000;

  void SetUp() override {
    // Every connection of the test (the company's, the look-ups') waits so.
    attesaPrima_ = dati::AttesaBloccoMs();
    dati::ImpostaAttesaBloccoMs(kLimiteMs);
    GanciProva::SetUp();
  }
  void TearDown() override {
    GanciProva::TearDown();
    dati::ImpostaAttesaBloccoMs(attesaPrima_);
  }

  // "Salva" pressed, as the user's one action; how long the window took,
  // and how its statements waited for the file.
  double Salva(frmDdtTest& f, dati::AttesaFileNellAzione* attesa = nullptr) {
    const auto inizio = Orologio::now();
    {
      ui::Evento azione;
      f.ogComPag().EseguiTasto("Salva");
      if (attesa) *attesa = dati::AttesaFileFinora();
    }
    return std::chrono::duration<double, std::milli>(Orologio::now() - inizio).count();
  }

  std::string DdtDel2026() { return Valore("Select Count(*) As V from DdtTest Where Anno = 2026"); }

  int attesaPrima_ = 10000;
};

TEST_F(FileOccupato, ANewDdtsSaveOnAFileHeldPastTheLimitSaysTheFileIsBusy) {
  frmDdtTest& f = Finestra();
  Nuovo(f);
  const std::string prima = DdtDel2026();
  const prova::CaricoCpu carico;
  double ms = 0;
  dati::AttesaFileNellAzione attesa;
  {
    prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
    messaggi_.clear();
    ms = Salva(f, &attesa);
  }
  EXPECT_EQ(attesa.volte, 1);
  EXPECT_GE(attesa.totale.count(), kLimiteMs);
  ASSERT_EQ(messaggi_.size(), 1u) << vb::Join(messaggi_, " / ");
  EXPECT_NE(messaggi_[0].find("occupato da un altro programma"), std::string::npos) << messaggi_[0];
  EXPECT_EQ(messaggi_[0].find("Il record è bloccato da un altro utente"), std::string::npos) << messaggi_[0];
  EXPECT_EQ(messaggi_[0].find("in uso da"), std::string::npos) << messaggi_[0];
  // One wait of the limit for the whole save, then the message at once.
  EXPECT_GE(ms, kLimiteMs);
  EXPECT_LT(ms, kLimiteMs + 2000 * carico.Dilatazione());
  // Nothing stored, the window still on the new DDT.
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 2);
  EXPECT_EQ(DdtDel2026(), prima);
  EXPECT_EQ(Valore("Select Count(*) As V from LockGest"), "0");
  // The file let go, the same save stores it.
  messaggi_.clear();
  Salva(f);
  for (const auto& m : messaggi_) ADD_FAILURE() << m;
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
  EXPECT_EQ(DdtDel2026(), std::to_string(std::stoi(prima) + 1));
  EXPECT_EQ(Valore("Select ContoCli As V from DdtTest Where Anno = 2026 And NumRif = " + f.txt(10).Text()),
            dati::demo::kCliente3);
}

// The file held past the limit as other keys meet it (the header's
// "Cancella", a line's save): each is told by the file's one cause in the
// data layer's own words, whole, with no error number before it and no
// engine's name after it; nothing is stored.
TEST_F(FileOccupato, EveryKeyMeetingTheHeldFileIsToldByItsCauseAloneWithNoNumber) {
  struct Caso {
    const char* nome;
    std::function<void(frmDdtTest&)> prepara;  // before the file is held
    std::function<void(frmDdtTest&)> tasto;    // the user's action on it
    std::string sql;                           // what it must leave as it was
  };
  const Caso casi[] = {
      {"Cancella", [&](frmDdtTest& f) { Mostra(f, dati::demo::kDdtModificabile); },
       [](frmDdtTest& f) { f.ogComPag().EseguiTasto("Cancella"); },
       "Select Count(*) As V from DdtTest Where Anno = 2026 And NumRif = " +
           std::to_string(dati::demo::kDdtModificabile)},
      {"riga",
       [&](frmDdtTest& f) {
         Mostra(f, dati::demo::kDdtModificabile);
         f.ButtonComando("Dettaglio");
         ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata());
         frmDDTDett& d = frmDDTDett::Istanza();
         if (d.timLinPag().Enabled()) d.Timer(d.timLinPag());
         ASSERT_EQ(d.ogLinPag().Stato(), 1);
         d.txt(70).SetText(d.txt(70).Text() == "1,00" ? "2,00" : "1,00");
       },
       [](frmDdtTest&) { frmDDTDett::Istanza().ButtonComando("Salva"); },
       "Select Count(*) As V from " + G().gsTabDettApp + " Where Anno = 2026 And NumRif = " +
           std::to_string(dati::demo::kDdtModificabile)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    frmDdtTest& f = Finestra();
    c.prepara(f);
    const std::string prima = Valore(c.sql);
    risposteBox_.assign(4, vb::vbYes);
    {
      prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
      messaggi_.clear();
      ui::Evento azione;
      c.tasto(f);
    }
    risposteBox_.clear();
    bool occupato = false;
    for (const std::string& m : messaggi_) {
      occupato = occupato || dati::DettoFileOccupato(m);
      EXPECT_EQ(m.rfind("Errore(", 0), std::string::npos) << m;
      EXPECT_EQ(m.find("Errore(3260)"), std::string::npos) << m;
      EXPECT_EQ(m.find(" - SQLite"), std::string::npos) << m;
    }
    EXPECT_TRUE(occupato) << vb::Join(messaggi_, " / ");
    EXPECT_EQ(Valore(c.sql), prima);
    if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) {
      risposteBox_.assign(2, vb::vbNo);
      ui::Evento chiusura;
      frmDDTDett::Istanza().Unload();
    }
    risposteBox_.clear();
    frmDDTDett::Rilascia();
    Lascia(f);
  }
}

// The file let go while the save waits for it: the save goes through whole,
// nothing told.
TEST_F(FileOccupato, ANewDdtsSaveGoesThroughWhenTheFileIsLetGoWithinTheLimit) {
  // A limit no loaded machine reaches before the file is let go.
  dati::ImpostaAttesaBloccoMs(60000);
  dati::ImpostaAttesaBloccoMs(db_->Motore(conn_), 60000);
  frmDdtTest& f = Finestra();
  Nuovo(f);
  const std::string prima = DdtDel2026();
  prova::FileTenuto tenuto(dir_.Percorso("ditta.db"));
  std::thread rilascio([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kLimiteMs / 2));
    tenuto.Rilascia();
  });
  messaggi_.clear();
  Salva(f);
  rilascio.join();
  for (const auto& m : messaggi_) ADD_FAILURE() << m;
  EXPECT_EQ(f.ogComPag().oiFlagOpe(), 1);
  EXPECT_EQ(DdtDel2026(), std::to_string(std::stoi(prima) + 1));
  EXPECT_EQ(Valore("Select Count(*) As V from LockGest"), "0");
}

}  // namespace
