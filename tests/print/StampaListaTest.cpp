// The list print windows: the dialog "Stampa dati della lista" over a list
// window, the preview with its page arrows and page files, the progress
// window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "common/Globali.h"
#include "platform/barre/ListaFormProva.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "print/FrmComlinStampa.h"
#include "print/FrmVStampa.h"
#include "print/frmStampaInCorso.h"
#include "support/CartellaTemp.h"
#include "support/Processi.h"

namespace {

class StampaLista : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::HeadlessAttivo().AzzeraScript();
    conn_ = db_.CreaDatabase(dir_.Percorso("ditta.db"));
    prova::CreaListaProva(db_, conn_, righe_);
    vecchio_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int, const std::string&) {
      messaggi_.push_back(t);
      return static_cast<int>(vb::vbOK);
    });
    f_ = std::make_unique<prova::FormListaProva>(db_, conn_);
    f_->Load();
    f_->ogLisPag.BarraBase(&barra_);
    f_->ogLisPag.OggStampa().ofrmComlinSTampa = &FrmComlinStampaGlob();
    f_->ogLisPag.OggStampa().ofrmStampaInCorso = &FrmStampaInCorsoGlob();
    f_->ogLisPag.Prepara();
    f_->ButtonComando("Ricerca");
    G().giStaAtt = 0;
  }
  void TearDown() override {
    G().giStaAtt = 0;
    if (FrmVStampaGlob().Caricata()) FrmVStampaGlob().Unload();
    if (FrmComlinStampaGlob().Caricata()) FrmComlinStampaGlob().Unload();
    f_.reset();
    vb::ImpostaGestoreMsgBox(vecchio_);
    ui::HeadlessAttivo().AzzeraScript();
  }
  FrmComlinStampa& Dialogo() {
    f_->ButtonComando("Stampa");
    return FrmComlinStampaGlob();
  }
  // The list to a text file with ";" between the fields.
  void AFile(FrmComlinStampa& d) {
    auto o = d.OpzSta();
    o->oiStaVid = stampa::StaFile;
    o->FileForm = stampa::FormTesto;
    o->SepCampi = ";";
    o->DelimStr = "";
    o->FileName = dir_.Percorso("lista.txt");
  }
  int Campi() {
    const std::string t = dir_.Leggi("lista.txt");
    const std::string prima = t.substr(0, t.find('\r'));
    return static_cast<int>(std::count(prima.begin(), prima.end(), ';')) + 1;
  }

  int righe_ = 200;
  prova::CartellaTemp dir_{"stampa"};
  dati::GestDatabase db_;
  std::string conn_;
  std::unique_ptr<prova::FormListaProva> f_;
  prova::BarraFinta barra_;
  std::vector<std::string> messaggi_;
  vb::GestoreMsgBox vecchio_;
};

TEST_F(StampaLista, AllColumnsOrOnlyTheVisibleOnesAndTheListObjectReleasedAfterThePrint) {
  FrmComlinStampa& d = Dialogo();
  ASSERT_TRUE(d.Visible());
  ui::Griglia& g = *f_->ogComlin.GrigliaLista();
  const int tutte = g.NumColonne();
  g.Colonna(1).Visible = false;
  AFile(d);
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_EQ(Campi(), tutte);
  EXPECT_EQ(d.ogComlin, nullptr);
  // pressed again after the print was handed over: the same list again
  std::filesystem::remove(dir_.Percorso("lista.txt"));
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_TRUE(dir_.Esiste("lista.txt"));
  EXPECT_EQ(d.ogComlin, nullptr);
  EXPECT_TRUE(messaggi_.empty());
  // shown again from the list, only the visible columns
  Dialogo();
  ui::utente::Clicca(d.OptTipsta(0));
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_EQ(Campi(), tutte - 1);
  EXPECT_EQ(G().giStaAtt, 0);
}

TEST_F(StampaLista, AfterAPrintToAFileTheSameShowingPreviewsTheListOnTheScreen) {
  FrmComlinStampa& d = Dialogo();
  AFile(d);
  ui::utente::Clicca(d.C("CmdStampa"));
  ASSERT_TRUE(dir_.Esiste("lista.txt"));
  ASSERT_TRUE(d.Visible());
  // the destination changed to the screen, the dialog still up
  d.OpzSta()->oiStaVid = stampa::StaVideo;
  FrmVStampa& v = FrmVStampaGlob();
  std::string pagina;
  ui::HeadlessAttivo().Rispondi([&](ui::Form& f) {
    ASSERT_EQ(&f, &v);
    pagina = v.C("labPage").Caption();
    ui::utente::Clicca(v.C("ComEsci"));
  });
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_TRUE(ui::HeadlessAttivo().ScriptFinito());
  EXPECT_EQ(pagina, "Pag.001");
  EXPECT_TRUE(messaggi_.empty());
}

TEST_F(StampaLista, AListClosedUnderTheDialogIsNeverPrintedAndTheUserIsTold) {
  FrmComlinStampa& d = Dialogo();
  AFile(d);
  ui::utente::Clicca(d.C("CmdStampa"));
  ASSERT_TRUE(dir_.Esiste("lista.txt"));
  std::filesystem::remove(dir_.Percorso("lista.txt"));
  f_.reset();
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_FALSE(dir_.Esiste("lista.txt"));
  EXPECT_EQ(messaggi_, std::vector<std::string>{"La lista da stampare è stata chiusa: avviare la stampa dalla lista"});
}

TEST_F(StampaLista, EscClosesTheDialogAndLeavesThePreview) {
  FrmComlinStampa& d = Dialogo();
  d.OpzSta()->oiStaVid = stampa::StaVideo;
  FrmVStampa& v = FrmVStampaGlob();
  bool chiusa = false;
  ui::HeadlessAttivo().Rispondi([&](ui::Form&) {
    ui::utente::Premi(v, ui::vbKeyEscape);
    chiusa = !v.Caricata();
  });
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_TRUE(chiusa);
  EXPECT_TRUE(d.Caricata());
  ui::utente::Premi(d, ui::vbKeyEscape);
  EXPECT_FALSE(d.Caricata());
  EXPECT_TRUE(messaggi_.empty());
}

namespace {
// The font dialog of the window system: its title kept, then cancelled.
class DialogoCaratteri : public ui::Headless {
 public:
  bool ScegliCarattere(ui::Carattere& f, const std::string& t) override {
    titolo = t;
    nome = f.Name;
    return false;
  }
  std::string titolo, nome;
};
}  // namespace

TEST_F(StampaLista, TheFontDialogCarriesItsOwnTitle) {
  FrmComlinStampa& d = Dialogo();
  DialogoCaratteri b;
  ui::ImpostaBackend(&b);
  ui::utente::Clicca(d.C("CmdSceFont"));
  ui::ImpostaBackend(nullptr);
  EXPECT_EQ(b.titolo, "Scegliere il font per la stampa");
  EXPECT_EQ(b.nome, "Arial");
}

TEST_F(StampaLista, OnePrintAtATimeAndNoChoiceNoPrint) {
  FrmComlinStampa& d = Dialogo();
  AFile(d);
  G().giStaAtt = 1;
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_EQ(messaggi_, std::vector<std::string>{"Si può lanciare solo una stampa alla volta"});
  EXPECT_FALSE(dir_.Esiste("lista.txt"));
  G().giStaAtt = 0;
  messaggi_.clear();
  d.OptOrientamento(1).SetValue(0);
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_EQ(messaggi_, std::vector<std::string>{"Scegliere un' orientamento"});
  // a disabled frame is not asked for
  messaggi_.clear();
  d.C("fraOrientamento").SetEnabled(false);
  d.OptTipsta(1).SetValue(0);
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_EQ(messaggi_, std::vector<std::string>{"Scegliere un tipo di stampa"});
  d.C("FraTipSta").SetEnabled(false);
  messaggi_.clear();
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_TRUE(messaggi_.empty());
  EXPECT_TRUE(dir_.Esiste("lista.txt"));
  // a new loading starts from the defaults, the options object stays
  auto opz = d.OpzSta();
  d.Unload();
  d.Load();
  EXPECT_NE(d.OptOrientamento(1).Value(), 0);
  EXPECT_NE(d.OptTipsta(1).Value(), 0);
  EXPECT_EQ(d.OpzSta(), opz);
  // a cancelled font dialog keeps the font
  ui::utente::Clicca(d.C("CmdSceFont"));
  EXPECT_EQ(d.Font().Name, "Arial");
  EXPECT_EQ(d.Font().Size, 10);
}

TEST_F(StampaLista, PreviewGoesForwardAndBackThroughItsStoredPagesAndDeletesThemOnClosing) {
  FrmComlinStampa& d = Dialogo();
  d.OpzSta()->oiStaVid = stampa::StaVideo;
  d.OpzSta()->MemVid = 1;
  FrmVStampa& v = FrmVStampaGlob();
  std::vector<std::string> visti;
  int durante = -1;
  auto& h = ui::HeadlessAttivo();
  h.Rispondi([&](ui::Form& f) {
    ASSERT_EQ(&f, &v);
    visti.push_back(v.C("labPage").Caption());
    ui::utente::Clicca(v.C("imaMuovi", 3));  // next: the library draws page 2
  });
  h.Rispondi([&](ui::Form&) {
    visti.push_back(v.C("labPage").Caption());
    ui::utente::Clicca(v.C("imaMuovi", 2));  // previous: page 1 from its file
    visti.push_back(v.C("labPage").Caption() + " " + std::filesystem::path(v.C("PicSec").Picture()).extension().string());
  });
  h.Rispondi([&](ui::Form&) {
    ui::utente::Clicca(v.C("imaMuovi", 4));  // last produced: page 2 from its file
    visti.push_back(v.C("labPage").Caption() + " " + std::filesystem::path(v.C("PicSec").Picture()).extension().string());
    // the DDT list shows the list's print state as the program's
    durante = f_->oiStaAtt();
    G().giStaAtt = static_cast<int16_t>(durante);
    ui::utente::Clicca(v.C("ComEsci"));
    G().giStaAtt = 0;  // leaves: the window stays while the print runs
  });
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_TRUE(h.ScriptFinito());
  EXPECT_EQ(visti, (std::vector<std::string>{"Pag.001", "Pag.002", "Pag.001 .001", "Pag.002 .002"}));
  EXPECT_EQ(durante, 1);
  EXPECT_EQ(f_->oiStaAtt(), 0);
  ASSERT_TRUE(v.Caricata());
  const std::string pre = v.FilePagine();
  EXPECT_TRUE(std::filesystem::exists(pre + ".001"));
  EXPECT_TRUE(std::filesystem::exists(pre + ".002"));
  // closing while a print runs is refused
  G().giStaAtt = 1;
  EXPECT_FALSE(v.Unload());
  EXPECT_EQ(messaggi_.back(), "Non si puo' uscire\r\nStampa ancora attiva");
  G().giStaAtt = 0;
  EXPECT_TRUE(v.Unload());
  EXPECT_FALSE(std::filesystem::exists(pre + ".001"));
  EXPECT_FALSE(std::filesystem::exists(pre + ".002"));
}

// Page files that cannot be deleted: the closing says so with the error
// and goes no further (the print object keeps its pages and its preview);
// the window closes all the same, and the files stay for the user to
// remove. The administrator deletes anything, so as root the closing runs
// in a child process that has become nobody.
TEST_F(StampaLista, PageFilesThatCannotBeDeletedAreToldOnClosingAndTheRestOfTheClosingIsSkipped) {
  FrmComlinStampa& d = Dialogo();
  d.OpzSta()->oiStaVid = stampa::StaVideo;
  d.OpzSta()->MemVid = 1;
  FrmVStampa& v = FrmVStampaGlob();
  auto& h = ui::HeadlessAttivo();
  h.Rispondi([&](ui::Form&) { ui::utente::Clicca(v.C("imaMuovi", 3)); });  // page 1 stored, page 2 drawn
  h.Rispondi([&](ui::Form&) {
    ui::utente::Clicca(v.C("imaMuovi", 2));  // page 2 stored too
    G().giStaAtt = 1;
    ui::utente::Clicca(v.C("ComEsci"));
    G().giStaAtt = 0;
  });
  ui::utente::Clicca(d.C("CmdStampa"));
  ASSERT_TRUE(h.ScriptFinito());
  ASSERT_TRUE(v.Caricata());
  const std::string pre = v.FilePagine();
  ASSERT_TRUE(std::filesystem::exists(pre + ".001"));
  stampa::OggettoStampa* ogg = v.ogStampa();
  ASSERT_NE(ogg, nullptr);
  const std::filesystem::path cartella = std::filesystem::path(pre).parent_path();
  // Checked where the closing ran: 0 when all is as expected.
  auto chiudi = [&]() -> int {
    messaggi_.clear();
    if (!v.Unload()) return 1;
    if (v.Caricata()) return 2;
    if (messaggi_.size() != 1) return 3;
    const std::string& m = messaggi_[0];
    if (m.rfind("Errore Autorizzazione negata (" + pre + ".00", 0) != 0 ||
        m.find(") in chiusura stampa a video ( 70)") == std::string::npos) {
      std::fprintf(stderr, "messaggio: %s\n", m.c_str());
      return 4;
    }
    // The rest of the closing skipped: the print object as it was.
    if (ogg->PaginaMax() != 2 || ogg->ofrmVStampa() != &v) return 5;
    return 0;
  };
  int esito;
  if (::geteuid() == 0) {
    // Readable and searchable by all, writable by its owner only.
    std::filesystem::permissions(cartella, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
    esito = prova::Attendi(prova::Figlio([&] {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 100;
      return chiudi();
    }));
  } else {
    std::filesystem::permissions(cartella, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    esito = chiudi();
  }
  std::filesystem::permissions(cartella, std::filesystem::perms::owner_all);
  EXPECT_EQ(esito, 0);
  EXPECT_TRUE(std::filesystem::exists(pre + ".001"));
  EXPECT_TRUE(std::filesystem::exists(pre + ".002"));
  // The cause gone, the next closing deletes them (here the window is
  // still open when the closing ran in the child).
  if (v.Caricata()) {
    EXPECT_TRUE(v.Unload());
    EXPECT_FALSE(std::filesystem::exists(pre + ".001"));
  }
}

TEST_F(StampaLista, LandscapeGivesAWidePreviewPage) {
  FrmComlinStampa& d = Dialogo();
  d.OpzSta()->oiStaVid = stampa::StaVideo;
  ui::utente::Clicca(d.OptOrientamento(0));
  FrmVStampa& v = FrmVStampaGlob();
  ui::HeadlessAttivo().Rispondi([&](ui::Form&) { ui::utente::Clicca(v.C("ComEsci")); });
  ui::utente::Clicca(d.C("CmdStampa"));
  EXPECT_GT(v.C("PicSec").Width(), v.C("PicSec").Height());
}

TEST_F(StampaLista, InterruptBeforeThePrintDoesNothing) {
  frmStampaInCorso& p = FrmStampaInCorsoGlob();
  p.Load();
  p.ogStampa = nullptr;
  ui::utente::Clicca(p.C("ComSTampa"));
  EXPECT_TRUE(messaggi_.empty());
  EXPECT_FALSE(p.ChiediEmailLogPwd());
  p.Unload();
}

}  // namespace
