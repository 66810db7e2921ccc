// Every write of an action failing in turn, on the company's SQLite file:
// the action runs once clean to count its writes, syncs and truncates,
// then from a fresh demo company with the Nth of them failing, once as an
// I/O error (EIO) and once as a disk that is full from there on (ENOSPC).
// At each point the file stays whole, the stored tables are as before or
// as after the action (a restore may stop between rows, its stock in step),
// the user is told the truth in Italian, no lock of the user's own stays
// behind once the action is over, and the same action again in the same
// window, the fault gone, leaves exactly the clean run's tables. The
// points swept: SpazzaGuasti.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/lines/RigheProva.h"
#include "platform/dati/Motore.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "support/SpazzaGuasti.h"
#include "support/VfsGuasto.h"

namespace prova {
namespace {
using namespace dati::demo;
using guasti::Differenza;
using guasti::Punti;
using guasti::Stato;

struct Azione {
  const char* nome;
  // Brings the window to the moment before the action (not counted).
  std::function<void()> prepara;
  // The action, as the user starts it.
  std::function<void()> esegui;
  // The same action again in the same window, once the fault is gone.
  std::function<void()> riprova;
  // An action of several units of work (the restore's rows, the
  // duplicate's copy then its lines) may stop between two of them: its
  // tables then are neither before nor after, and the same action again
  // must still give the clean run's.
  bool aPassi = false;
};

// The message window answered as the bench does, and the restore's window
// for a row it could not reverse answered "Prosegui", its texts kept with
// the other messages the user read.
class BackendGuasti : public BackendMessaggi {
 public:
  void AttendiModale(ui::Form& f) override {
    if (f.Name() != "frmErrAggMov") return BackendMessaggi::AttendiModale(f);
    if (testi) testi->push_back(f.C("labErrore").Caption() + ": " + f.C("LabMsgErr").Caption());
    ui::utente::Clicca(f.C("comPresegui"));
    if (f.Visible()) f.Hide();
  }
  std::vector<std::string>* testi = nullptr;
};

class GuastiDisco : public RigheProva {
 protected:
  // Before any connection: every one then opens through the faulty disk.
  static void SetUpTestSuite() { VfsGuasto::Istanza(); }

  void SetUp() override {
    RigheProva::SetUp();
    backendGuasti_.RispondiCon(messaggi_, risposte_);
    backendGuasti_.testi = &messaggi_;
    ui::ImpostaBackend(&backendGuasti_);
    VfsGuasto::Istanza().Sorveglia(dir_.Percorso("ditta.db"));
  }
  void TearDown() override {
    VfsGuasto::Istanza().Disarma();
    RigheProva::TearDown();
  }

  void Riparti() {
    TearDown();
    db_.reset();
    guasti::CancellaDitta(dir_.Percorso("ditta.db"));
    messaggi_.clear();
    risposte_.clear();
    risposteBox_.clear();
    SetUp();
  }

  dati::Connessione& Motore() { return db_->Motore(conn_); }
  BackendGuasti backendGuasti_;

  // Every stored table but the working copies and the locks, row by row.
  std::string Tabelle() {
    return guasti::Tabelle(Motore(), [](const std::string& t) {
      return t == "lockgest" || (t.size() > 3 && t.substr(t.size() - 3) == "app");
    });
  }
  long Conta(const std::string& sql) { return Motore().Interroga(sql).righe.at(0).at(0).ToLong(); }
  long Blocchi() { return Conta("SELECT count(*) FROM LockGest"); }
  long Lavoro() {
    return Conta("SELECT count(*) FROM DdtDettApp") + Conta("SELECT count(*) FROM DdtLivApp") +
           Conta("SELECT count(*) FROM DdtMatrApp") + Conta("SELECT count(*) FROM DdtRintracciaApp");
  }
  std::string Integrita() { return guasti::Integrita(Motore()); }
  std::string Messaggi() const { return vb::Join(messaggi_, " / "); }


  // The user's messages hold no false word: nothing told saved when the
  // tables are as before, nothing told lost when they are as after, and
  // "cannot know" never on a file whose outcome the program can read.
  void Veritiero(Stato stato) {
    const std::string tutti = Messaggi();
    EXPECT_EQ(tutti.find("non è possibile sapere"), std::string::npos) << tutti;
    EXPECT_EQ(tutti.find("Non è possibile sapere"), std::string::npos) << tutti;
    for (const char* inglese : {"disk", "I/O", "locked", "error", "SQLITE"})
      EXPECT_EQ(tutti.find(inglese), std::string::npos) << tutti;
    if (stato == Stato::Dopo) {
      for (const char* falso : {"non salvat", "Nulla è stato salvato", "non è stata eseguita", "non eseguit",
                                "Ripristino non", "Errore"})
        EXPECT_EQ(tutti.find(falso), std::string::npos) << falso << " in: " << tutti;
      // A lock the disk kept once the work stood is told in the same
      // message as the work stored, never alone.
      for (const std::string& m : messaggi_) {
        if (m.find("risulta ancora in uso") == std::string::npos) continue;
        const bool fatto = m.find("sono state salvate") != std::string::npos ||
                           m.find("è stato salvato") != std::string::npos ||
                           m.find("è stato ripristinato") != std::string::npos ||
                           m.find("è stato cancellato") != std::string::npos;
        EXPECT_TRUE(fatto) << "the lock told alone: " << m;
      }
    }
    if (stato == Stato::Prima) {
      for (const char* falso : {"Righe del DDT salvate", "salvato.", "ripristinati 1"})
        EXPECT_EQ(tutti.find(falso), std::string::npos) << falso << " in: " << tutti;
    }
  }

  // The sweep of one action in one mode.
  void Spazza(const Azione& a, ModoGuasto modo) {
    VfsGuasto& vfs = VfsGuasto::Istanza();
    // Clean.
    Riparti();
    a.prepara();
    const std::string prima = Tabelle();
    messaggi_.clear();
    vfs.Disarma();
    a.esegui();
    const long n = vfs.Contate();
    vfs.Disarma();
    const std::string dopo = Tabelle();
    ASSERT_GT(n, 0) << a.nome << ": " << Messaggi();
    ASSERT_NE(prima, dopo) << a.nome;
    ASSERT_EQ(Blocchi(), 0) << a.nome << ": " << Messaggi();
    for (const long punto : Punti(n)) {
      SCOPED_TRACE(std::string(a.nome) + guasti::NomeModo(modo) + " at " +
                   std::to_string(punto) + " of " + std::to_string(n));
      Riparti();
      a.prepara();
      messaggi_.clear();
      vfs.Arma(modo, punto);
      a.esegui();
      const long guasti = vfs.Guasti();
      vfs.Disarma();
      if (guasti == 0) continue;  // a full disk met no write from there on
      EXPECT_EQ(Integrita(), "ok");
      const std::string ora = Tabelle();
      const Stato stato = ora == prima ? Stato::Prima : ora == dopo ? Stato::Dopo : Stato::Altro;
      if (!a.aPassi) {
        EXPECT_NE(stato, Stato::Altro) << Differenza(prima, ora);
      }
      Veritiero(stato);
      if (std::getenv("DDT_GUASTI_TRACCIA"))
        std::fprintf(stderr, "PUNTO %s %ld/%ld stato=%d aperta=%d testata=%d blocchi=%ld lavoro=%ld msg=%s\n", a.nome,
                     punto, n, static_cast<int>(stato), frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata(),
                     f_ ? f_->ogComPag().oiFlagOpe() : -1, Blocchi(), Lavoro(), Messaggi().c_str());
      // Once the action is over, no lock of the user's own stays (the
      // window still open on a failed commit keeps its own, rightly). A
      // disk still full cannot lose a row either: the program then keeps
      // it as its own, to delete at its next release.
      if (!(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata())) {
        if (modo == ModoGuasto::UnaVolta) {
          EXPECT_EQ(Blocchi(), 0) << Messaggi();
        } else {
          EXPECT_EQ(Blocchi(), static_cast<long>(G().gvLockNonRilasciati.size())) << Messaggi();
          // The user hears of a lock that stays, and that the program
          // itself deletes it later.
          if (Blocchi() > 0) {
            EXPECT_NE(Messaggi().find("risulta ancora in uso da mario: il blocco non è stato tolto perché lo spazio "
                                      "su disco è esaurito"),
                      std::string::npos)
                << Messaggi();
          }
        }
      }
      // The same again, the fault gone: the clean run's tables exactly.
      messaggi_.clear();
      a.riprova();
      EXPECT_EQ(Integrita(), "ok");
      const std::string finale = Tabelle();
      EXPECT_EQ(finale, dopo) << Differenza(dopo, finale) << Messaggi();
      EXPECT_EQ(Blocchi(), 0) << Messaggi();
      EXPECT_EQ(Lavoro(), 0) << Messaggi();
    }
  }

  // ---- the actions

  // The oil line's total changed by 100 in the open line window.
  void CambiaRiga() {
    frmDDTDett& d = Righe(kDdtModificabile);
    ASSERT_EQ(d.ogLinPag().Stato(), 1);
    const auto& fc = vb::FunzioniComuni::Istanza();
    const double prima = fc.ValDouble(vb::Variant(d.txt(70).Text()), true);
    d.txt(70).SetText(fc.MascheraNum(prima + 100, 2, {.segnaposto = "0", .schemaIntero = "0.00"}));
    ASSERT_EQ(d.ButtonComando("Salva").ToString(), "");
    ASSERT_EQ(d.ogLinPag().Cambiato(), 1);
  }
  // The line window closed with saving; when it is no longer open (its
  // commit went through), the lines opened again and closed, as the user
  // sees again what was stored.
  void ChiudiRighe() {
    if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) {
      frmDDTDett::Istanza().Unload();
      return;
    }
    Righe(kDdtModificabile).Unload();
  }
  Azione Commit() {
    return {"lines commit", [this] { CambiaRiga(); }, [] { frmDDTDett::Istanza().Unload(); },
            [this] {
              const bool aperta = frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata();
              ChiudiRighe();
              EXPECT_FALSE(frmDDTDett::Istanza().Caricata()) << Messaggi();
              if (aperta) {
                EXPECT_EQ(Messaggi(), "");
              }
            }};
  }

  // The first step of "Duplica" on the DDT shown: the copy on the window,
  // not stored yet.
  void CopiaDa(frmDdtTest& f) {
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 1);
    risposte_ = {1};
    ASSERT_TRUE(f.ConfermaDupl());
    f.ogComPag().EseguiTasto("Duplica");
    ASSERT_EQ(f.ogComPag().oiFlagOpe(), 3);
    if (f.RicUltNum(0) == 0) f.txt(10).SetText("5");
  }
  // "Duplica" of the editable DDT: the copy stored by the timer's step,
  // its lines opened on the working copies and closed, which commits them.
  // Two units of work: a copy stored whose lines did not commit stays,
  // with the window open on them.
  Azione Duplica() {
    auto chiudiRighe = [] {
      if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) frmDDTDett::Istanza().Unload();
    };
    return {"duplicate",
            [this] { CopiaDa(Mostra(kDdtModificabile)); },
            [this, chiudiRighe] {
              f_->TimDupl_Timer();
              chiudiRighe();
            },
            [this, chiudiRighe] {
              chiudiRighe();
              if (f_->ogComPag().oiFlagOpe() == 3) {
                // The copy shown, not stored yet: its second step again.
                f_->ButtonComando("Duplica");
                chiudiRighe();
              } else if (f_->ogComPag().oiFlagOpe() == 0 ||
                         f_->txt(10).Text() == std::to_string(kDdtModificabile)) {
                // The copy undone, the window back on the source (or at
                // its key, when it could not be read again): the same
                // duplicate again from the source.
                if (f_->ogComPag().oiFlagOpe() == 0) {
                  f_->txt(20).SetText("2026");
                  f_->txt(10).SetText(std::to_string(kDdtModificabile));
                  f_->ogComPag().EseguiTasto("Ricerca");
                }
                CopiaDa(*f_);
                f_->TimDupl_Timer();
                chiudiRighe();
              } else {
                // The copy stored with its lines: its lines opened again
                // and closed, as the user sees what was stored.
                f_->ButtonComando("Dettaglio");
                EXPECT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) << Messaggi();
                chiudiRighe();
              }
            },
            true};
  }

  // "Salva" of the editable DDT's header with a transport time changed.
  Azione SalvaTestata() {
    return {"header save",
            [this] {
              frmDdtTest& f = Mostra(kDdtModificabile);
              f.txt(1230).SetText("8.05");
              f.ogComPag().CampoModificato(1);
            },
            [this] { f_->ButtonComando("Salva"); },
            [this] {
              // Still to be stored: "Salva" again.
              if (f_->InVar()) f_->ButtonComando("Salva");
              EXPECT_FALSE(f_->InVar()) << Messaggi();
            }};
  }

  // A new DDT of the demo's customer stored by "Salva", its lines (which
  // the save opens) closed.
  Azione NuovoDdt() {
    auto chiudiRighe = [] {
      if (frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata()) frmDDTDett::Istanza().Unload();
    };
    return {"new DDT",
            [this] {
              Param("Fat.DocDdt", kDocDdt);
              frmDdtTest& f = Testata();
              ASSERT_EQ(f.oiLoadOk(), 1);
              f.txt(20).SetText("");
              f.txt(10).SetText("0");
              f.ogComPag().EseguiTasto("Ricerca");
              ASSERT_EQ(f.ogComPag().oiFlagOpe(), 2);
              f.txt(80).SetText(std::string(kGruppoClienti) + "-" + kMastroClienti + "-" + kCliente3);
              if (f.txt(410).Text().empty()) f.txt(410).SetText("1");
              if (f.txt(290).Text().empty()) f.txt(290).SetText(kMagCentrale);
            },
            [this, chiudiRighe] {
              f_->ogComPag().EseguiTasto("Salva");
              chiudiRighe();
            },
            [this, chiudiRighe] {
              chiudiRighe();
              if (f_->ogComPag().oiFlagOpe() == 2) {
                f_->ogComPag().EseguiTasto("Salva");
                chiudiRighe();
              }
              EXPECT_EQ(f_->ogComPag().oiFlagOpe(), 1) << Messaggi();
            }};
  }

  Azione Ripristino() {
    return {"restore",
            [this] {
              Param("Mag.GesTaglie", "S");
              Mostra(kDdtStampato);
              ASSERT_EQ(f_->txt(110).Text(), "S");
            },
            [this] {
              risposte_ = {1};
              f_->Ripristino();
            },
            [this] {
              // Done already: nothing left to restore, the DDT editable.
              if (f_->txt(110).Text() != "S") return;
              risposte_ = {1};
              f_->Ripristino();
              EXPECT_EQ(f_->txt(110).Text(), "") << Messaggi();
            },
            true};
  }
};

TEST_F(GuastiDisco, HeaderSaveEio) { Spazza(SalvaTestata(), ModoGuasto::UnaVolta); }
TEST_F(GuastiDisco, HeaderSaveDiskFull) { Spazza(SalvaTestata(), ModoGuasto::DiscoPieno); }
// A new DDT and its standard expense are one unit of work: a write failing
// between them leaves neither.
TEST_F(GuastiDisco, NewDdtEio) { Spazza(NuovoDdt(), ModoGuasto::UnaVolta); }
TEST_F(GuastiDisco, NewDdtDiskFull) { Spazza(NuovoDdt(), ModoGuasto::DiscoPieno); }
TEST_F(GuastiDisco, DuplicateEio) { Spazza(Duplica(), ModoGuasto::UnaVolta); }
TEST_F(GuastiDisco, DuplicateDiskFull) { Spazza(Duplica(), ModoGuasto::DiscoPieno); }
TEST_F(GuastiDisco, LinesCommitEio) { Spazza(Commit(), ModoGuasto::UnaVolta); }
TEST_F(GuastiDisco, LinesCommitDiskFull) { Spazza(Commit(), ModoGuasto::DiscoPieno); }
TEST_F(GuastiDisco, RestoreEio) { Spazza(Ripristino(), ModoGuasto::UnaVolta); }
TEST_F(GuastiDisco, RestoreDiskFull) { Spazza(Ripristino(), ModoGuasto::DiscoPieno); }

}  // namespace
}  // namespace prova
