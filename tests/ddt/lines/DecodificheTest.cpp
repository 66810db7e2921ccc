// The decoders of a line's codes on the demo DDT: the VAT code with its
// margin-scheme check, the unit of a manual line, the cost centre a goods
// account asks for, the used goods and the source document type; and codes
// holding quotes or wildcards, which decode to nothing without an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddt/lines/RigheProva.h"
#include "platform/funzioni/FunzioniComuni.h"

namespace prova {
namespace {
using namespace dati::demo;

// The caption a decoder leaves in the description label when the code is not in its table.
constexpr const char* kInesistente = "** INESISTENTE **";

// Tests that need special rows write them before calling Finestra, so the window opens on data
// already in place.
class Decodifiche : public RigheProva {
 protected:
  frmDDTDett& Finestra() { return Righe(kDdtModificabile); }
  // Enters a code as a user does: the focus events surround the change, and leaving the control
  // starts the decoding. Tests that use SetText alone call the decoder themselves.
  static void Digita(frmDDTDett& d, int n, const std::string& codice) {
    d.txt_GotFocus(n);
    d.txt(n).SetText(codice);
    d.txt_LostFocus(n);
  }
  // The page knows its fields by name, so the control's index is first turned into a name through
  // masNomeCampo. The cases below expect -1 for a required field and 0 for an optional one.
  static int Obblig(frmDDTDett& d, int n) { return d.ogLinPag().Campi(d.masNomeCampo[static_cast<size_t>(n)]).oiObblig; }
  // The "No" is queued in case the release asks about unsaved changes. Clearing the queue
  // afterwards keeps an unused answer from reaching the next window.
  void Chiudi() {
    risposteBox_.push_back(vb::vbNo);
    frmDDTDett::Rilascia();
    risposteBox_.clear();
  }
};

TEST_F(Decodifiche, AMarginSchemeDocumentWantsAVatCodeWithItsMarginRate) {
  Sql("Insert into TabIva (Iva, Descrizione, Aliquota, IvaMargine) Values ('22M', 'Regime del margine', 22, 22)");
  // A code with no margin rate at all (0 is a rate).
  Sql("Update TabIva Set IvaMargine = Null Where Iva = '4'");
  struct Caso {
    const char* regime;
    const char* iva;
    bool errore;
    double aliquota;
  };
  // Code 4 is refused under regime "S" because its margin rate is Null, yet its ordinary rate of 4
  // is still loaded. With no regime the same code passes. An empty code is no error and gives rate
  // 0.
  const std::vector<Caso> casi = {
      {"S", "4", true, 4}, {"S", "22M", false, 22}, {"S", "22", false, 22}, {"S", "", false, 0}, {"", "4", false, 4},
  };
  frmDDTDett& d = Finestra();
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.regime) + "/" + c.iva);
    NuovaRiga(d);
    messaggi_.clear();
    d.osRegimeMargine = c.regime;
    d.txt(130).SetText(c.iva);
    d.MostraIva(true);
    const std::string testo = "Codice iva senza percentuale Iva margine";
    // Compared with the expected flag, so an accepted code must also be free of the error colour.
    EXPECT_EQ(d.txt(130).BackColor() == G().glColoreErrore, c.errore);
    ASSERT_EQ(messaggi_.size(), c.errore ? 1u : 0u);
    if (c.errore) {
      EXPECT_EQ(messaggi_[0], testo);
      EXPECT_EQ(d.C("staMessaggi").Elem("Messaggio").Caption, testo);
    }
    // The code stays; the rate follows it.
    EXPECT_EQ(d.txt(130).Text(), c.iva);
    EXPECT_EQ(d.osIva, c.iva);
    EXPECT_DOUBLE_EQ(d.odPercIva, c.aliquota);
  }
}

TEST_F(Decodifiche, AnAccountAskingForACostCentreBringsItsOwn) {
  // Three accounts: 60/01/0002 requires a centre and has CC1, 60/02/0001 requires one but has
  // none, 60/01/0001 requires none.
  Sql("Insert into CentriDiCosto (CentroDiCosto, Descrizione) Values ('CC1', 'Reparto vendite')");
  Sql("Update PianoConti Set CdcObblig = 'S', CDC = 'CC1', CompGiornMens = 'M' "
      "Where Gruppo = '60' And Mastro = '01' And Conto = '0002'");
  Sql("Update PianoConti Set CdcObblig = 'S', CDC = Null Where Gruppo = '60' And Mastro = '02' And Conto = '0001'");
  Sql("Update PianoConti Set CdcObblig = 'N' Where Gruppo = '60' And Mastro = '01' And Conto = '0001'");
  struct Caso {
    const char* conto;
    bool scelto;  // typed now, or a stored line shown
    const char* cdc;
    int obblig;
    const char* tipoComp;
  };
  // Each case starts with centre XX. Typing 60010002 replaces it with CC1 and typing 60020001
  // empties it, while showing a stored 60010002 keeps XX. The required flag and the "M" follow the
  // account in both ways.
  const std::vector<Caso> casi = {
      {"60010002", true, "CC1", -1, "M"}, {"60010002", false, "XX", -1, "M"}, {"60020001", true, "", -1, ""},
      {"60010001", true, "XX", 0, ""},    {"60010001", false, "XX", 0, ""},
  };
  frmDDTDett& d = Finestra();
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.conto) + (c.scelto ? " scelto" : " mostrato"));
    NuovaRiga(d);
    d.txt(165).SetText("XX");
    d.lab(165).SetCaption("");
    if (c.scelto) {
      Digita(d, 160, c.conto);
    } else {
      // A stored line is imitated by setting the formatted account without focus events, then
      // calling the decoder directly.
      d.txt(160).SetText(vb::FunzioniComuni::Istanza().Formatta(vb::Variant(c.conto), "Conto"));
      d.MostraCRicavi(false, false, "");
    }
    EXPECT_EQ(d.txt(165).Text(), c.cdc);
    EXPECT_EQ(Obblig(d, 165), c.obblig);
    EXPECT_EQ(d.msCompGiornMens, c.tipoComp);
    EXPECT_EQ(d.msCdcObblig, c.obblig ? "S" : "N");
    if (std::string(c.cdc) == "CC1") {
      EXPECT_EQ(d.lab(165).Caption(), "Reparto vendite");
    }
    EXPECT_NE(d.lab(160).Caption(), kInesistente);
  }
}

TEST_F(Decodifiche, AManualLineTakesItsUnitForEveryUnitOfTheArticle) {
  Sql("Insert into UnitaMisura (UM, Descrizione) Values ('SC', 'Scatola')");
  frmDDTDett& d = Finestra();
  NuovaRiga(d);
  Digita(d, 20, kArticoloViti);
  ASSERT_EQ(d.msArtUMVen, "CF");
  Digita(d, 140, "SC");
  // On an article's line the typed SC leaves the three units at the article's own CF.
  for (const std::string* um : {&d.msArtUM, &d.msArtUMAcq, &d.msArtUMVen}) EXPECT_EQ(*um, "CF");
  NuovaRiga(d);
  // Leaving the article empty makes the line a manual one, so the typed unit has no article units
  // to respect and fills all three.
  Digita(d, 20, "");
  Digita(d, 140, "SC");
  EXPECT_EQ(d.lab(140).Caption(), "Scatola");
  for (const std::string* um : {&d.msArtUM, &d.msArtUMAcq, &d.msArtUMVen}) EXPECT_EQ(*um, "SC");
}

TEST_F(Decodifiche, TheSourceDocumentTypeAndTheUsedGoodsAreDescribed) {
  Sql("Insert into BeniUsati (BeneUsato, Descrizione) Values ('BU1', 'Autovettura usata')");
  frmDDTDett& d = Finestra();
  NuovaRiga(d);
  // The type's code is in lab(540) and its description in a separate control. With an empty code
  // the decoder returns without touching the description, hence "prima" survives.
  ui::Controllo& descr = d.C("labdec", 540);
  descr.SetCaption("prima");
  d.lab(540).SetCaption("");
  d.MostraTipoDocProv(false);
  EXPECT_EQ(descr.Caption(), "prima");
  d.lab(540).SetCaption(kDocDdt);
  // An arbitrary colour, so that the return to the colour of lab(670) can be seen.
  d.lab(540).SetBackColor(0x123456);
  d.MostraTipoDocProv(false);
  EXPECT_EQ(descr.Caption(), "Documento di trasporto");
  EXPECT_EQ(d.lab(540).BackColor(), d.lab(670).BackColor());
  EXPECT_EQ(d.lab(540).Caption(), kDocDdt);

  d.txt(195).SetText("BU1");
  d.MostraBeneUsato();
  EXPECT_EQ(d.lab(195).Caption(), "Autovettura usata");
  d.txt(195).SetText("BU9");
  d.MostraBeneUsato();
  EXPECT_EQ(d.lab(195).Caption(), kInesistente);
}

TEST_F(Decodifiche, CodesWithQuotesOrWildcardsDecodeToNothingWithoutAnError) {
  // Quotes could break a query's text, and wildcards could match real rows: read as a pattern,
  // VITE04?0 would find VITE0410.
  const std::vector<std::string> codici = {"A'B", "'", "''", "*", "?", "V*", "VITE04?0", "%", "_", "';--",
                                           "\"x\"", "[x]", "60'01", "*-*-*"};
  G().gsGesTaglie = "S";
  for (int16_t modo : {0, 1}) {
    G().giKeyRicDdt = modo;
    frmDDTDett& d = Finestra();
    d.oiCodBarLunArt = kCodBarLunArt;
    for (const auto& codice : codici) {
      SCOPED_TRACE(codice + " modo " + std::to_string(modo));
      // Cleared before the new line is started, so a message raised by that step would fail the
      // final check too.
      messaggi_.clear();
      NuovaRiga(d);
      Digita(d, 20, codice);
      EXPECT_EQ(d.txt(26).Text(), kInesistente);
      EXPECT_EQ(d.txt(20).BackColor(), G().glColoreErrore);
      // These three decoders share one signature and write to the label with the field's own
      // number. The account, used goods and document type differ in one or the other, so they are
      // called separately below.
      struct Campo {
        int n;
        void (frmDDTDett::*mostra)(bool);
      };
      for (const Campo& f : {Campo{130, &frmDDTDett::MostraIva}, Campo{140, &frmDDTDett::MostraUM},
                             Campo{165, &frmDDTDett::MostraCentroDiCosto}}) {
        d.txt(f.n).SetText(codice);
        (d.*f.mostra)(false);
        EXPECT_EQ(d.lab(f.n).Caption(), kInesistente) << f.n;
      }
      d.txt(160).SetText(codice);
      d.MostraCRicavi(false, false, "");
      EXPECT_EQ(d.lab(160).Caption(), kInesistente);
      d.txt(195).SetText(codice);
      d.MostraBeneUsato();
      EXPECT_EQ(d.lab(195).Caption(), kInesistente);
      d.lab(540).SetCaption(codice);
      d.MostraTipoDocProv(false);
      EXPECT_EQ(d.C("labdec", 540).Caption(), kInesistente);
      EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
    }
    // The window is released so that the next pass opens a new one with the other search mode
    // already set.
    Chiudi();
  }
}

TEST_F(Decodifiche, AStoredLineWithOddCodesShowsThemAsUnknown) {
  // A line whose codes were written by another program.
  Sql("Update DdtDett Set Contratto = 'C''1*', Iva = '2''2', UM = '?', CentroDiCosto = '%' "
      "Where Anno = 2026 And NumRif = 3 And RigDet = 2");
  frmDDTDett& d = Finestra();
  Vai(d, 2);
  EXPECT_EQ(d.txt(830).Text(), "C'1*");
  // Each label reports an unknown code, while the texts checked here keep what was stored, with
  // the doubled SQL quotes read back as single ones.
  for (int n : {830, 130, 140, 165}) EXPECT_EQ(d.lab(n).Caption(), kInesistente) << n;
  EXPECT_EQ(d.txt(130).Text(), "2'2");
  EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
}

// The counterpart of the refused codes: the same characters must match when an article really has
// them.
TEST_F(Decodifiche, AnArticleCodeWithQuotesAndWildcardsIsFoundAsItIs) {
  const std::string codice = "O'NE*?";
  Sql("Insert into Articoli (Articolo, Descrizione, ArtUMVen, FatConVen, IvaVendite, DesLunga) Values ('O''NE*?', "
      "'Dado a ''farfalla''', 'PZ', 1, '22', 'Dado')");
  Sql("Insert into ArtLingue (Articolo, Lingua, DesLunga) Values ('O''NE*?', 'EN', 'Wing nut')");
  frmDDTDett& d = Finestra();
  d.osLingua = kLinguaInglese;
  d.osDoveStampoDesLung = "4";
  NuovaRiga(d);
  Digita(d, 20, codice);
  EXPECT_EQ(d.txt(20).Text(), codice);
  EXPECT_EQ(d.txt(26).Text(), "Dado a 'farfalla'");
  // The English text from ArtLingue wins over the article's own "Dado", because the document's
  // language is set to English.
  EXPECT_EQ(d.txt(440).Text(), "Wing nut");
  EXPECT_EQ(d.txt(130).Text(), "22");
  EXPECT_TRUE(messaggi_.empty()) << messaggi_[0];
}

}  // namespace
}  // namespace prova
