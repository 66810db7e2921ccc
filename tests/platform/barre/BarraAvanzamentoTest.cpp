// The progress object on a busy window, and the command pictures the bars
// take from frmImgComPag.
#include <gtest/gtest.h>

#include "platform/barre/Avanzamento.h"
#include "platform/barre/BarraNavigazione.h"
#include "platform/barre/Comandi.h"
#include "platform/barre/frmImgComPag.h"
#include "platform/ui/Headless.h"

namespace {

// The controls of the busy window, by their names.
class Occupato : public ui::Form {
 public:
  Occupato() : ui::Form("frmOccupato") {
    auto& pic = Crea(ui::Tipo::PictureBox, "PicMsgElab");
    // Hidden at the start, so the later check finds it visible only if a call has turned it on.
    pic.SetVisible(false);
    for (const char* n : {"LabMsgElab", "LabFatti", "LabDi", "labDaFare"}) Crea(ui::Tipo::Label, n).SetContainer(&pic);
    Crea(ui::Tipo::ProgressBar, "proDaFare").SetContainer(&pic);
  }
};

// One window stays attached for the whole test and each step starts from what the one before left,
// so the order of the calls matters.
TEST(BarraAvanzamento, ShowsTheStepOfTheTotalAndGoesOnChiudi) {
  ui::HeadlessAttivo();
  Occupato f;
  barre::Avanzamento av;
  av.Form(f);
  av.Apri(5, "Calcolo cambio dettagli", {.messaggio = "Calcolo cambio dettagli"});
  f.Show();
  EXPECT_TRUE(f.C("PicMsgElab").Visible());
  EXPECT_EQ(f.C("LabMsgElab").Caption(), "Calcolo cambio dettagli");
  struct Passo {
    long passo;
    const char* fatti;
    int barra;
  };
  // With a total of 5, step 9 shows 5 and step -2 shows 0: a step outside the range is held at the
  // nearer end, in label and bar alike, and the total does not move.
  for (const Passo& p : {Passo{1, "1", 1}, Passo{3, "3", 3}, Passo{9, "5", 5}, Passo{-2, "0", 0}}) {
    av.Avanza(p.passo);
    EXPECT_EQ(f.C("LabFatti").Caption(), p.fatti);
    EXPECT_EQ(f.C("labDaFare").Caption(), "5");
    EXPECT_EQ(f.C("proDaFare").Value(), p.barra);
  }
  // The optional second argument replaces the message. Titolo writes to the same label, so the
  // later call wins.
  av.Avanza(2, vb::Variant("Riga 2"));
  EXPECT_EQ(f.C("LabMsgElab").Caption(), "Riga 2");
  av.Titolo("Dati bloccati tentativo n. 1");
  EXPECT_EQ(f.C("LabMsgElab").Caption(), "Dati bloccati tentativo n. 1");
  // A new total starts again from 0; no total hides the counters.
  av.Messaggio(12);
  EXPECT_EQ(f.C("labDaFare").Caption(), "12");
  EXPECT_EQ(f.C("LabFatti").Caption(), "0");
  av.Messaggio(0);
  EXPECT_FALSE(f.C("LabFatti").Visible());
  av.Chiudi();
  // Closing unloads the window, it does not just hide it. The object lives on the test's stack and
  // can still be asked.
  EXPECT_FALSE(f.Caricata());
  EXPECT_FALSE(f.Visible());
}

TEST(BarraAvanzamento, AWindowWithoutItsControlsOrNoWindowAtAllIsNoFailure) {
  ui::HeadlessAttivo();
  barre::Avanzamento senza;
  // No form was given, so these three calls have nothing to write to. The test passes if none of
  // them throws.
  senza.Apri(3, "x");
  senza.Avanza(1);
  senza.Chiudi();
  ui::Form vuota("frmVuota");
  barre::Avanzamento av;
  ui::Form& f = av.ApriConForm(vuota, 4, "Disaggiornamento", {.titolo = " Disaggiornamento Movimenti"});
  EXPECT_EQ(&f, &vuota);
  EXPECT_EQ(vuota.Caption(), " Disaggiornamento Movimenti");
  EXPECT_TRUE(vuota.Visible());
  av.Avanza(2);
  // The step is kept in the progress object itself, so it reads 2 though this window has no label
  // or bar to show it.
  EXPECT_EQ(av.Passo(), 2);
  av.Chiudi();
  EXPECT_FALSE(vuota.Caricata());
}

TEST(BarraImmagini, ToolbarButtonsTakeTheirPicturesFromTheList) {
  ui::HeadlessAttivo();
  ui::Form f("frmBottoni");
  auto& tb = f.Crea(ui::Tipo::Toolbar, "tolComPag");
  const barre::Comando bottoni[] = {
      barre::comandi::kSalva,
      barre::Separatore("sep"),
      {.key = "Propria", .tasti = {"X"}, .testo = "Comando della finestra"},
  };
  barre::MettiBottoni(tb, bottoni, barre::Didascalie::kNo);
  // The pictures come from the list alone: a command it lacks has none.
  for (int i = 1; i <= tb.NumElementi(); ++i) tb.Elem(i).Image.clear();
  barre::BarraRecord b;
  // This bar gets no Collega: the key lookup further down works from the toolbar handed over here.
  b.ImpImmagini("", tb, &barre::frmImgComPag::Istanza().C("ImagePiccole"));
  EXPECT_EQ(tb.Elem("Salva").Image, "document-save");
  EXPECT_EQ(tb.Elem("sep").Image, "");
  EXPECT_EQ(tb.Elem("Propria").Image, "");
  EXPECT_EQ(b.TastoPremuto('X'), "Propria");
  // Without a picture a button shows its first key, else its key's first letter.
  EXPECT_EQ(ui::LetteraBottone(tb.Elem("Propria")), 'X');
  ui::Elemento lista;
  lista.Key = "lista";
  // The key is in lower case and the letter comes back as a capital.
  EXPECT_EQ(ui::LetteraBottone(lista), 'L');
  ui::Elemento dettaglio;
  dettaglio.Key = "Dettaglio";
  dettaglio.Tasti = {"F10", "E"};
  // F10 comes first but is passed over for the one-letter E, so the answer is neither 'F' nor the
  // 'D' of the key.
  EXPECT_EQ(ui::LetteraBottone(dettaglio), 'E');
  EXPECT_EQ(barre::frmImgComPag::Immagine("successivo"), "go-next");
}

}  // namespace
