// The company file taken by another program the moment an action's commit
// lets it go: what the action does after its commit (its tidy-ups: working
// rows emptied, the lock's state and its release, the rows of a restore
// still to do) meets the file held. The action waits for it once in all,
// the limit, whatever number of its statements meet it; the user reads
// within the limit and a margin of the key what was stored and that the
// file is busy, its one cause, never "un altro utente". What was left is
// done later: the file let go, nothing stays held.
#include <chrono>
#include <functional>
#include <string>

#include "ddt/header/GanciProva.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/MotoreSQLite.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Headless.h"
#include "support/CaricoCpu.h"
#include "support/TenutoDopoConferma.h"

namespace {

using Orologio = std::chrono::steady_clock;
namespace demo = dati::demo;
namespace utente = ui::utente;

class DopoLaConferma : public prova::GanciProva {
 protected:
  static constexpr int kLimiteMs = 1000;

  void SetUp() override {
    attesaPrima_ = dati::AttesaBloccoMs();
    dati::ImpostaAttesaBloccoMs(kLimiteMs);
    // Watching every connection of the company, from its opening on; the
    // company's own writes while it is made take no hold.
    tenuto_.Arma(dir_.Percorso("ditta.db"), "-");
    GanciProva::SetUp();
  }
  void TearDown() override {
    tenuto_.Rilascia();
    frmDDTDett::Rilascia();
    GanciProva::TearDown();
    dati::ImpostaAttesaBloccoMs(attesaPrima_);
  }

  // One action of the user: how long from its key to its end, how its
  // statements waited for the file, what it told.
  struct Esito {
    double ms = 0;
    dati::AttesaFileNellAzione attesa;
    std::vector<std::string> messaggi;
  };
  Esito Azione(const std::function<void()>& tasto) {
    messaggi_.clear();
    Esito e;
    const auto inizio = Orologio::now();
    {
      ui::Evento azione;
      tasto();
      e.attesa = dati::AttesaFileFinora();
    }
    e.ms = std::chrono::duration<double, std::milli>(Orologio::now() - inizio).count();
    e.messaggi = messaggi_;
    return e;
  }

  // What an action told of the file held: each message naming the file
  // busy, none naming a user who holds nothing.
  static void DettoOccupato(const Esito& e) {
    ASSERT_FALSE(e.messaggi.empty());
    bool occupato = false;
    for (const std::string& m : e.messaggi) {
      occupato = occupato || dati::DettoFileOccupato(m);
      EXPECT_EQ(m.find("altro utente"), std::string::npos) << m;
      EXPECT_EQ(m.find("da altri"), std::string::npos) << m;
    }
    EXPECT_TRUE(occupato) << vb::Join(e.messaggi, " / ");
  }

  // The action waited the limit once in all, and answered within the
  // limit and a margin for the machine's load.
  static void UnaSolaAttesa(const Esito& e, const prova::CaricoCpu& carico) {
    EXPECT_EQ(e.attesa.volte, 1);
    EXPECT_GE(e.attesa.totale.count(), kLimiteMs);
    EXPECT_LT(e.ms, kLimiteMs + 2000 * carico.Dilatazione()) << vb::Join(e.messaggi, " / ");
  }

  std::string Conta(const std::string& tabella, long numRif) {
    return Valore("Select Count(*) As V from " + tabella + " Where Anno = 2026 And NumRif = " +
                  std::to_string(numRif));
  }

  prova::TenutoDopoConferma tenuto_;
  int attesaPrima_ = 10000;
};

// The lines' close: their commit goes through, and the file is taken at
// once. Emptying the working rows, the lock's state and its release meet
// it: the close waits the limit once, the lines stay stored and the user
// reads that, with the file busy as the reason the lock stays.
TEST_F(DopoLaConferma, TheLinesCloseWaitsOnceForTheFileHeldFromItsCommitOn) {
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtModificabile);
  f.ButtonComando("Dettaglio");
  ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata());
  frmDDTDett& d = frmDDTDett::Istanza();
  if (d.timLinPag().Enabled()) d.Timer(d.timLinPag());
  auto& p = d.ogLinPag();
  ASSERT_EQ(p.Stato(), 1);
  const std::string totale = d.txt(70).Text();
  const double nuovo = vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(totale), true) + 100;
  d.txt(70).SetText(
      vb::FunzioniComuni::Istanza().MascheraNum(nuovo, 2, {.segnaposto = "0", .schemaIntero = "0.00"}));
  ASSERT_EQ(d.ButtonComando("Salva").ToString(), "");
  const std::string prima = Valore("Select Sum(ValTotale) As V from DdtDett Where Anno = 2026 And NumRif = 3");

  tenuto_.Arma(dir_.Percorso("ditta.db"), "DdtDett");
  const prova::CaricoCpu carico;
  const Esito e = Azione([&] { utente::Chiudi(d); });
  ASSERT_TRUE(tenuto_.Preso());
  EXPECT_FALSE(d.Caricata());
  UnaSolaAttesa(e, carico);
  DettoOccupato(e);
  tenuto_.Rilascia();
  // The lines stored.
  EXPECT_NE(Valore("Select Sum(ValTotale) As V from DdtDett Where Anno = 2026 And NumRif = 3"), prima);
  // What was left is done later: the lines open again, nobody named.
  messaggi_.clear();
  f.ButtonComando("Dettaglio");
  EXPECT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) << vb::Join(messaggi_, " / ");
  for (const std::string& m : messaggi_) EXPECT_EQ(m.find("in uso"), std::string::npos) << m;
}

// "Duplica": the copy is committed in its second step, and the file taken
// at once. The step's tidy-ups (the lock's state for the copy's lines) and
// the line window it opens meet it: the step, with its key, waits once;
// then the close of the copy's lines is an action of its own.
TEST_F(DopoLaConferma, ADuplicateWaitsOnceForTheFileHeldFromItsCommitOn) {
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtModificabile);
  tenuto_.Arma(dir_.Percorso("ditta.db"), "DdtTest");
  const prova::CaricoCpu carico;
  unsigned long armataDa = 0;
  const Esito tasto = Azione([&] {
    armataDa = dati::AzioneInCorso();
    f.ButtonComando("Duplica");
  });
  ASSERT_TRUE(f.C("TimDupl").Enabled());
  // The second step is the window's timer, an event of its own right
  // after the key's, as the loop runs it: the key's step.
  const Esito e = Azione([&] {
    dati::SeguitoAzione(armataDa);
    f.Timer(f.C("TimDupl"));
  });
  ASSERT_TRUE(tenuto_.Preso()) << vb::Join(e.messaggi, " / ");
  EXPECT_EQ(e.attesa.volte, 1);
  EXPECT_LT(tasto.ms + e.ms, kLimiteMs + 2000 * carico.Dilatazione()) << vb::Join(e.messaggi, " / ");
  // Told within the limit of the key, before the lines open: the copy
  // stored, the file busy, what that means for the lines. Never silent
  // until the lines' close waits for the file again.
  DettoOccupato(e);
  EXPECT_NE(vb::Join(e.messaggi, " / ").find("è stato salvato con le sue righe"), std::string::npos)
      << vb::Join(e.messaggi, " / ");
  const std::string copia = f.txt(10).Text();
  EXPECT_NE(copia, std::to_string(demo::kDdtModificabile));
  if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) {
    frmDDTDett& d = frmDDTDett::Istanza();
    const prova::CaricoCpu caricoChiusura;
    const Esito c = Azione([&] { utente::Chiudi(d); });
    UnaSolaAttesa(c, caricoChiusura);
    DettoOccupato(c);
  }
  tenuto_.Rilascia();
  EXPECT_EQ(Conta("DdtTest", std::stol(copia)), "1");
}

// "Ripristino": its first row is undone and committed, and the file taken
// at once. The rows still to do, the header's state and the lock meet it:
// the restore, once the user has confirmed it, waits once and tells the
// file busy, what it left and that it is to be repeated; repeated with the
// file let go, it completes.
TEST_F(DopoLaConferma, ARestoreWaitsOnceForTheFileHeldFromItsFirstRowOn) {
  frmDdtTest& f = Finestra();
  Mostra(f, demo::kDdtStampato);
  tenuto_.Arma(dir_.Percorso("ditta.db"), "MovMagDett");
  const prova::CaricoCpu carico;
  Orologio::time_point risposta{};
  backend_.rispondi = [&](const std::string& testo, int&) {
    messaggi_.push_back(testo);
    if (testo.rfind("Confermi ripristino", 0) == 0) risposta = Orologio::now();
  };
  Esito e = Azione([&] { f.ButtonComando("Ripristino"); });
  ASSERT_TRUE(tenuto_.Preso()) << vb::Join(e.messaggi, " / ");
  const double dopo = std::chrono::duration<double, std::milli>(Orologio::now() - risposta).count();
  EXPECT_EQ(e.attesa.volte, 1) << vb::Join(e.messaggi, " / ");
  EXPECT_LT(dopo, kLimiteMs + 2000 * carico.Dilatazione()) << vb::Join(e.messaggi, " / ");
  DettoOccupato(e);
  EXPECT_NE(vb::Join(e.messaggi, " / ").find("ripetere il ripristino"), std::string::npos)
      << vb::Join(e.messaggi, " / ");
  tenuto_.Rilascia();
  backend_.RispondiCon(messaggi_, risposte_);
  messaggi_.clear();
  Mostra(f, demo::kDdtStampato);
  Azione([&] { f.ButtonComando("Ripristino"); });
  EXPECT_EQ(Valore("Select Stato As V from DdtTest Where Anno = 2026 And NumRif = 2"), "")
      << vb::Join(messaggi_, " / ");
  EXPECT_EQ(Valore("Select Count(*) As V from LockGest"), "0");
}

}  // namespace
