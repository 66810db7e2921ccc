// The oil line of the editable DDT with its lot rows written by "Dati
// tracciabilità", which opens only on a stored line with nothing pending:
// the rows are the line's once the window closes. Left unchanged, the line
// is left without a question by every way out; its quantity then retyped
// and dropped ("No"), the line is back as stored and its lot rows stay as
// the window stored them, their total the line's quantity. On the company
// file and on the server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ddt/lines/RigheProva.h"
#include "lots/frmMovTracc.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"

namespace prova {
namespace {
using namespace dati::demo;

constexpr const char* kDomandaRiga = "La riga è stata modificata. Salvare le modifiche?";

class UscitaLotti : public RigheProva {
 protected:
  // The line's lots proposed by the window (none stored before) and the
  // window closed.
  void Lotti(frmDDTDett& d) {
    Sql("Delete From DdtRintracciaApp Where Anno = 2026 And NumReg = 3");
    d.osModVisLotti = "A";
    d.osVisLottiOrd = "D";
    d.ButtonComando("Tracc");
    frmMovTracc* f = d.FormTracc();
    ASSERT_TRUE(f && f->Caricata()) << (messaggi_.empty() ? std::string() : messaggi_.back());
    if (f->C("timLinPag").Enabled()) f->Timer(f->C("timLinPag"));
    EXPECT_TRUE(f->Unload());
    Tick(d);
  }
  // The lot rows of the oil line, "Lotto:Qta", and the line's quantity.
  std::string RigheLotti(const std::string& tabella) {
    return Valore("Select Count(*) as N from " + tabella + " Where Anno = 2026 And NumReg = 3 And RigLiv = " + rigLiv_,
                  "N") +
           "/" + Valore("Select Sum(Qta) as Q from " + tabella + " Where Anno = 2026 And NumReg = 3 And RigLiv = " + rigLiv_,
                        "Q");
  }
  std::string Qta(const std::string& tabella) {
    return Valore("Select Qta from " + tabella + " Where Anno = 2026 And NumRif = 3 And RigLiv = " + rigLiv_, "Qta");
  }
  void Prova(bool server);
  std::string rigLiv_;
};

void UscitaLotti::Prova(bool server) {
  struct Uscita {
    const char* nome;
    std::function<void(frmDDTDett&)> esci;
    bool chiude;
  };
  const Uscita uscite[] = {
      {"clic su una cella", [](frmDDTDett& d) { ui::utente::ClicCella(d.dbgRiga(), 1, d.dbgRiga().Col()); }, false},
      {"clic sul selettore", [](frmDDTDett& d) { ui::utente::ClicSelettore(d.dbgRiga(), 1); }, false},
      {"Successiva", [](frmDDTDett& d) { d.ButtonComando("Successiva"); }, false},
      {"Chiudi", [](frmDDTDett& d) { d.ButtonComando("Chiudi"); }, true},
      {"chiusura della finestra", [](frmDDTDett& d) { ui::utente::Chiudi(d); }, true},
  };
  for (const Uscita& u : uscite)
    for (const bool cambiata : {false, true}) {
      SCOPED_TRACE(std::string(u.nome) + (cambiata ? ", quantità cambiata, No" : ", senza cambi"));
      std::unique_ptr<DatabaseServer> srv;
      if (!DittaNuova(server, srv)) GTEST_SKIP() << "DDT_PG_CONNECT non impostata: nessun server di prova";
      frmDDTDett& d = Righe(kDdtModificabile);
      ASSERT_EQ(d.txt(20).Text(), kArticoloLotti);
      rigLiv_ = d.lab(frmDDTDett::kRigLiv).Caption();
      const std::string qta = Qta("DdtDettApp");
      Lotti(d);
      if (HasFailure()) return;
      const std::string lotti = RigheLotti("DdtRintracciaApp");
      ASSERT_NE(lotti.substr(0, 2), "0/");
      ASSERT_EQ(lotti.substr(lotti.find('/') + 1), qta);
      if (cambiata) {
        d.txt_GotFocus(30);
        d.txt(30).SetText("9");
        d.txt_LostFocus(30);
        risposteBox_.push_back(vb::vbNo);
      }
      messaggi_.clear();
      u.esci(d);
      Tick(d);
      EXPECT_EQ(MessaggioCon(kDomandaRiga), cambiata);
      if (!u.chiude) {
        ASSERT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata());
        EXPECT_EQ(RigheLotti("DdtRintracciaApp"), lotti);
        EXPECT_EQ(Qta("DdtDettApp"), qta);
        d.ButtonComando("Chiudi");
      }
      EXPECT_FALSE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata());
      EXPECT_TRUE(risposteBox_.empty());
      EXPECT_EQ(Qta("DdtDett"), qta);
      EXPECT_EQ(RigheLotti("DdtRintraccia"), lotti);
      risposteBox_.clear();
    }
}

TEST_F(UscitaLotti, TheLotRowsOfALineAreItsOnEveryWayOut) { Prova(false); }
TEST_F(UscitaLotti, OnTheServerTheLotRowsOfALineAreItsOnEveryWayOut) { Prova(true); }

}  // namespace
}  // namespace prova
