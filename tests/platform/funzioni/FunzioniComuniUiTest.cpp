/*
 * Drives the FunzioniComuniUi helpers on a headless form, so entering and leaving fields, choosing
 * in combos, moving the focus and showing forms run without a window system. A test puts text or
 * colours on controls, calls a helper and reads the controls back. The background colour links the
 * field helpers: EsceCampo marks a refused box with 255, and VerifCampiTesto searches a form for
 * that colour. Message handler, scripted answers, screen size and backend are shared by the whole
 * process, so the fixture or the test that changes them sets them back or clears them.
 */
#include <gtest/gtest.h>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Formati.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/Headless.h"
#include "support/CartellaTemp.h"

using namespace ui;
namespace fcu = vb::FunzioniComuniUi;
using vb::Variant;

namespace {

class Maschera : public Form {
 public:
  Maschera() : Form("frmMaschera") {
    // The tab index equals the control index, so the tab order can be read off the numbers in the
    // tests.
    for (int i : {10, 20, 30}) Crea(Tipo::TextBox, "txt", i).SetTabIndex(i);
    Crea(Tipo::ComboBox, "cob", 80).SetTabIndex(80);
    Crea(Tipo::Frame, "fraPagina").SetTabIndex(90);
    Crea(Tipo::TextBox, "txtPagina").SetTabIndex(91);
    // Puts the box inside the frame, so that disabling the frame alone is enough to keep the focus
    // out of it.
    C("txtPagina").SetContainer(&C("fraPagina"));
  }
  std::vector<std::string> clic;
  void Click(Controllo& c) override { clic.push_back(c.Name()); }
};

class UtilitaCampi : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessAttivo().AzzeraScript();
    // Message boxes are collected and answered with OK at once, so a test can count them. The
    // setter hands back the handler it replaces, kept for TearDown.
    prima_ = vb::ImpostaGestoreMsgBox([this](const std::string& t, int, const std::string&) {
      messaggi_.push_back(t);
      return vb::vbOK;
    });
  }
  // The handler captures this, so it must go before the fixture does; a later message box would
  // otherwise write into a destroyed object.
  void TearDown() override { vb::ImpostaGestoreMsgBox(prima_); }
  std::vector<std::string> messaggi_;
  vb::GestoreMsgBox prima_;
};

}  // namespace

// A stored number passed through its box untouched: what the box shows on
// entry its exit reads, the box stays out of the error colour, and the
// value read is the one stored, for the masks of prices, quantities,
// rates, discounts and amounts, negatives, tiny and large values.
TEST_F(UtilitaCampi, AStoredNumberPassedThroughItsBoxIsAcceptedUnchanged) {
  struct Caso {
    double valore;
    int tipo;
    const char* maschera;
    const char* mostrato;    // by the mask, before the entry
    const char* inModifica;  // on entry
  };
  // On entry the thousands separators go and the decimals stay: "1.234,567" becomes "1234,567".
  // Tiny and huge values must appear in plain digits, not with an exponent, in both texts.
  const Caso casi[] = {
      {0.00005, vb::vbDouble, "#,###.^^^^^", "0,00005", "0,00005"},        // a price of five decimals
      {-0.00002, vb::vbDouble, "#,###.^^^^^", "-0,00002", "-0,00002"},
      {0.000035, vb::vbDouble, "#,###.^^^^^^", "0,000035", "0,000035"},    // the header's rate
      {1e-7, vb::vbDouble, "#,###.^^^^^^^", "0,0000001", "0,0000001"},
      {1234.567, vb::vbDouble, "#,###.^^^", "1.234,567", "1234,567"},      // a quantity
      {-0.001, vb::vbDouble, "#,##0.000", "-0,001", "-0,001"},
      {12.5, vb::vbDouble, "#,###.^^", "12,5", "12,5"},                    // a discount
      {0.0001, vb::vbCurrency, "#,###.^^^^", "0,0001", "0,0001"},          // an amount, four decimals
      {-922337203685.4775, vb::vbCurrency, "#,##0.0000", "-922.337.203.685,4775", "-922337203685,4775"},
      {1e15, vb::vbDouble, "#,###", "1.000.000.000.000.000", "1000000000000000"},
      {-1e15, vb::vbDouble, "", "-1000000000000000", "-1000000000000000"},
      {0.00005, vb::vbDouble, "", "0,00005", "0,00005"},
  };
  Maschera f;
  f.Show();
  auto& t = f.C("txt", 10);
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.maschera) + " " + c.mostrato);
    // Amounts go in as Currency, not as double, so the comparison at the end is made on the stored
    // type.
    const Variant valore =
        c.tipo == vb::vbCurrency ? Variant(vb::Currency::FromDouble(c.valore)) : Variant(c.valore);
    // An empty mask means no Formatta: the box then holds the plain text of TestoCampo.
    t.SetText(*c.maschera ? vb::FC().Formatta(valore, c.maschera) : vb::TestoCampo(valore));
    // The same box serves every case, so its colour is reset here; a red left by one case would
    // otherwise carry over into the next.
    t.SetBackColor(vbWindowBackground);
    EXPECT_EQ(t.Text(), c.mostrato);
    fcu::EntraCampo(t, c.tipo, c.maschera, Variant(), vbWindowBackground);
    EXPECT_EQ(t.Text(), c.inModifica);
    EXPECT_TRUE(fcu::EsceCampo(t, c.tipo, c.maschera));
    EXPECT_EQ(t.BackColor(), vbWindowBackground);
    EXPECT_EQ(t.Text(), c.mostrato);
    // The comparison is exact, with no tolerance: a last digit lost between display, editing and
    // exit makes the case fail.
    const Variant letto = fcu::ValoreControllo(t, c.tipo);
    if (c.tipo == vb::vbCurrency) EXPECT_EQ(letto.ToCurrency(), valore.ToCurrency());
    else EXPECT_EQ(letto.ToDouble(), c.valore);
  }
}

TEST_F(UtilitaCampi, NumberFieldsAreEditedPlainAndLeftFormatted) {
  Maschera f;
  f.Show();
  auto& t = f.C("txt", 10);
  t.SetText("1.234,50");
  fcu::EntraCampo(t, 7, "#,###.^^", Variant(), vbWindowBackground);
  EXPECT_EQ(t.Text(), "1234,5");
  // All six characters of "1234,5" are selected, so typing replaces the whole value.
  EXPECT_EQ(t.SelLength(), 6);
  // Leaving the field applies the mask, which also rounds: three decimals typed under a
  // two-decimal mask come out as "1.234,57".
  t.SetText("1234,567");
  EXPECT_TRUE(fcu::EsceCampo(t, 7, "#,###.^^"));
  EXPECT_EQ(t.Text(), "1.234,57");
  // A text that is no number keeps its text and shows the error colour ...
  t.SetText("12a");
  EXPECT_FALSE(fcu::EsceCampo(t, 5, "#,###.^^"));
  EXPECT_EQ(t.Text(), "12a");
  EXPECT_EQ(t.BackColor(), 255);
  // ... which goes away once the text is accepted.
  t.SetText("3");
  EXPECT_TRUE(fcu::EsceCampo(t, 5, "#"));
  EXPECT_EQ(t.Text(), "3");
  EXPECT_EQ(t.BackColor(), vbWindowBackground);
  // Whole numbers only for the integer kinds; an empty field is accepted.
  t.SetText("2,5");
  EXPECT_FALSE(fcu::EsceCampo(t, 3, "0"));
  t.SetText("");
  // The box is still red from the refused "2,5"; accepting the empty text clears it.
  EXPECT_TRUE(fcu::EsceCampo(t, 3, "0"));
  EXPECT_EQ(t.BackColor(), vbWindowBackground);
  // A focus colour is not the checks' business.
  t.SetBackColor(0xFFFF80);
  t.SetText("7");
  EXPECT_TRUE(fcu::EsceCampo(t, 5));
  // Only the error colour is taken away on success; a background set by someone else stays.
  EXPECT_EQ(t.BackColor(), 0xFFFF80);
}

TEST_F(UtilitaCampi, TheFirstFieldInErrorIsFoundInTabOrder) {
  Maschera f;
  std::string nome;
  int indice = 0;
  // Starts at true, the opposite of what is expected, so the check fails if the helper leaves the
  // flag untouched.
  bool trovato = true;
  EXPECT_FALSE(fcu::VerifCampiTesto(f, 255, nome, indice, trovato));
  EXPECT_FALSE(trovato);
  EXPECT_EQ(indice, -1);
  // The later field is coloured first: the answer must still be 20, which shows that tab order
  // decides and not the order of marking.
  f.C("txt", 30).SetBackColor(255);
  f.C("txt", 20).SetBackColor(255);
  EXPECT_TRUE(fcu::VerifCampiTesto(f, 255, nome, indice, trovato));
  EXPECT_EQ(nome, "txt");
  EXPECT_EQ(indice, 20);
  EXPECT_TRUE(trovato);
}

TEST_F(UtilitaCampi, RangesCompareByKindAndTellAReversedOne) {
  Maschera f;
  auto &da = f.C("txt", 10), &a = f.C("txt", 20);
  int ris = -5;
  da.SetText("20");
  a.SetText("3");
  // Kind 2 compares numbers, so 20 to 3 is a reversed range: false, with 1 in risultato and one
  // message because msg is set. Kind 8 compares the same boxes as text and accepts them.
  EXPECT_FALSE(fcu::VerifIntervallo(da, a, 2, {.msg = true, .risultato = &ris}));
  EXPECT_EQ(ris, 1);
  ASSERT_EQ(messaggi_.size(), 1u);
  // As texts "20" comes before "3".
  EXPECT_TRUE(fcu::VerifIntervallo(da, a, 8, {.risultato = &ris}));
  EXPECT_EQ(ris, 0);
  da.SetText("31/12/2026");
  a.SetText("01/01/2027");
  // Compared as dates. As texts "31/12/2026" would come after "01/01/2027" and the range would
  // look reversed.
  EXPECT_TRUE(fcu::VerifIntervallo(da, a, 7));
  EXPECT_FALSE(fcu::VerifIntervallo(a, da, 7));
  EXPECT_EQ(messaggi_.size(), 1u);  // no message unless asked
  a.SetText("");
  // A missing bound leaves the range open and passes, unless obbligatori asks for both.
  EXPECT_TRUE(fcu::VerifIntervallo(da, a, 7));
  EXPECT_FALSE(fcu::VerifIntervallo(da, a, 7, {.obbligatori = true}));
}

TEST_F(UtilitaCampi, CombosReadAndChooseByCodeAndByValue) {
  Maschera f;
  auto& cob = f.C("cob", 80);
  EXPECT_TRUE(fcu::ValoreCombo(cob).IsEmpty());
  EXPECT_EQ(fcu::CodiceCombo(cob), "");
  for (const char* v : {"N-No", "S-Omaggio", "I-Add.solo Iva"}) cob.AddItem(v);
  // The value of an item is its ItemData and not its position: "S-Omaggio" stands at index 1 and
  // has value 3.
  cob.SetItemData(0, 1);
  cob.SetItemData(1, 3);
  cob.SetItemData(2, 2);
  // The code is the part before the dash, matched in either case. A code that is not in the list
  // clears the choice and returns false.
  EXPECT_TRUE(fcu::SelezCombo(cob, "s"));
  EXPECT_EQ(cob.ListIndex(), 1);
  EXPECT_EQ(fcu::CodiceCombo(cob), "S");
  EXPECT_EQ(fcu::ValoreCombo(cob).ToLong(), 3);
  EXPECT_FALSE(fcu::SelezCombo(cob, "X"));
  EXPECT_EQ(cob.ListIndex(), -1);

  auto& txt = f.C("txt", 10);
  txt.SetText("2");
  // The text is tried as a value first: "2" finds the item whose ItemData is 2.
  EXPECT_TRUE(fcu::SelezComboCtrl(cob, txt));
  EXPECT_EQ(cob.Text(), "I-Add.solo Iva");
  txt.SetText("N");  // no value, but the code of an item
  EXPECT_TRUE(fcu::SelezComboCtrl(cob, txt));
  EXPECT_EQ(cob.ListIndex(), 0);
  txt.SetText("9");
  // With false as third argument a failed search keeps the current choice; by default it drops it
  // to -1.
  EXPECT_FALSE(fcu::SelezComboCtrl(cob, txt, false));
  EXPECT_EQ(cob.ListIndex(), 0);
  EXPECT_FALSE(fcu::SelezComboCtrl(cob, txt));
  EXPECT_EQ(cob.ListIndex(), -1);

  // The state combo of the list goes back to "Normale" for "N".
  auto& stato = f.Crea(Tipo::ComboBox, "cob", 150);
  for (const char* v : {"Normale", "Stampata", "Evasa", "Tutti"}) stato.AddItem(v);
  stato.SetListIndex(2);
  stato.SetBackColor(255);
  // On a combo the text picks an item, here "Normale" by its initial, and the error colour is
  // cleared. On a text box the text is simply written.
  EXPECT_TRUE(fcu::AzzeraTesto(stato, "N"));
  EXPECT_EQ(stato.Text(), "Normale");
  EXPECT_EQ(stato.BackColor(), vbWindowBackground);
  EXPECT_TRUE(fcu::AzzeraTesto(txt, "abc"));
  EXPECT_EQ(txt.Text(), "abc");
}

TEST_F(UtilitaCampi, FocusAndContainers) {
  Maschera f;
  f.Show();
  auto& pagina = f.C("txtPagina");
  f.C("fraPagina").SetEnabled(false);
  // A box in a disabled frame cannot take the focus. By default the failure is a return value;
  // with false as second argument it is thrown.
  EXPECT_FALSE(fcu::ImpostaFuoco(pagina));
  EXPECT_THROW(fcu::ImpostaFuoco(pagina, false), vb::Errore);
  // Enables the frame around the box and then moves the focus into the box, both in one call.
  EXPECT_TRUE(fcu::AbilContenitore(pagina));
  EXPECT_TRUE(f.C("fraPagina").Enabled());
  EXPECT_EQ(f.ActiveControl(), &pagina);
  EXPECT_TRUE(fcu::ImpostaFuoco(f.C("txt", 20)));
  EXPECT_EQ(f.ActiveControl(), &f.C("txt", 20));
}

TEST_F(UtilitaCampi, FormsArePlacedAndShownAndTheirFailureComesAsANumber) {
  Screen().Width = 15360;
  Screen().Height = 11520;
  Maschera f;
  f.Move(0, 0, 6000, 4000);
  EXPECT_FALSE(fcu::FormAperte());
  EXPECT_EQ(fcu::PosizForm(f, {.centra = true}), 0);
  EXPECT_TRUE(f.Visible());
  // Centred across the screen: (15360 - 6000) / 2 = 4680.
  EXPECT_EQ(f.Left(), (15360 - 6000) / 2);
  EXPECT_TRUE(fcu::FormAperte());
  f.Hide();
  EXPECT_FALSE(fcu::FormAperte());  // loaded but hidden: not open

  Maschera dialogo;
  // Queued now, run when the modal form further down comes up. The answer has to hide the form, as
  // that is what ends the modal call.
  HeadlessAttivo().Rispondi([](Form& d) {
    // While the modal is up, a modeless form cannot be shown: 401.
    Maschera altro;
    const long r = fcu::PosizForm(altro);
    EXPECT_EQ(r, -501);
    // PosizForm returns a failure as minus the error number plus 100: error 401 arrives as -501.
    // Adding 100 to what CodiceErrore gives and changing the sign brings 401 back.
    EXPECT_EQ(-(vb::FunzioniComuni::Istanza().CodiceErrore(r) + 100), 401);
    d.Hide();
  });
  EXPECT_EQ(fcu::PosizForm(dialogo, {.stato = 2, .modale = 1}), 0);
  EXPECT_EQ(dialogo.WindowState(), vbMaximized);
  // Proves that the queued answer ran; without it the expectations inside the lambda could be
  // skipped unnoticed.
  EXPECT_TRUE(HeadlessAttivo().ScriptFinito());
  // The screen is global, so its default size is put back for the tests that follow.
  Screen() = Schermo{};
}

TEST_F(UtilitaCampi, ValuesOfControlsAndDateAndTimeChecks) {
  Maschera f;
  auto& t = f.C("txt", 10);
  // An empty box reads as Null when no kind is asked for.
  EXPECT_TRUE(fcu::ValoreControllo(t).IsNull());
  t.SetText("311226");
  Variant v;
  // Six bare digits are day, month and two-digit year when a date is asked for; the last argument
  // receives the same value. Without a kind they stay the text typed.
  EXPECT_EQ(fcu::ValoreControllo(t, vb::vbDate, &v).ToDate().ToDateText(), "31/12/2026");
  EXPECT_EQ(v.ToDate().ToDateText(), "31/12/2026");
  EXPECT_EQ(fcu::ValoreControllo(t).ToString(), "311226");

  std::string msg;
  // Returns the serial of the date and rewrites the box in full form, so "311226" becomes
  // "31/12/2026".
  EXPECT_EQ(fcu::ControllaData(t, -2, false, &msg), static_cast<long>(vb::Date::FromYmd(2026, 12, 31).Serial()));
  EXPECT_EQ(t.Text(), "31/12/2026");
  t.SetText("31/02/2026");
  EXPECT_EQ(fcu::ControllaData(t, -2, true, &msg), -657434);
  EXPECT_EQ(msg, "Data non valida");
  EXPECT_EQ(messaggi_.size(), 1u);
  t.SetText("");
  // An empty box gives 0 when the second argument is -2, but with 1 the date is mandatory and the
  // result is -657434, the same as for an invalid date; the message tells the two apart.
  EXPECT_EQ(fcu::ControllaData(t, -2, false), 0);
  EXPECT_EQ(fcu::ControllaData(t, 1, false, &msg), -657434);
  EXPECT_EQ(msg, "Data obbligatoria");

  // With bare digits the last two are the minutes: "830" is 08:30. After a separator comes a count
  // of minutes and not a fraction of an hour, so "8,5" is 08:05.
  for (auto [scritto, atteso] : std::vector<std::pair<std::string, std::string>>{
           {"8", "08:00"}, {"830", "08:30"}, {"8.30", "08:30"}, {"8,5", "08:05"}, {"23:59", "23:59"}}) {
    t.SetText(scritto);
    EXPECT_EQ(fcu::ControllaOra(t, "hh:mm", 0, 2).ToString(), atteso) << scritto;
  }
  t.SetText("24:00");
  // Text that is no time of day gives -2, and 24:00 is one of these. An empty box gives -1, or -3
  // when the third argument is true.
  EXPECT_EQ(fcu::ControllaOra(t, "hh:mm", 0, 2).ToInt(), -2);
  t.SetText("8h");
  EXPECT_EQ(fcu::ControllaOra(t, "hh:mm", 0, 2).ToInt(), -2);
  t.SetText("");
  EXPECT_EQ(fcu::ControllaOra(t, "hh:mm", 0, 2).ToInt(), -1);
  EXPECT_EQ(fcu::ControllaOra(t, "hh:mm", true).ToInt(), -3);
}

namespace {
// A headless backend that answers the font dialog itself: it counts the openings and either fills
// in a fixed font or reports a cancel.
class ConDialogoCaratteri : public Headless {
 public:
  bool ScegliCarattere(Carattere& f, const std::string&) override {
    ++aperto;
    if (annulla) return false;
    f.Name = "Arial";
    f.Size = 12;
    return true;
  }
  int aperto = 0;
  bool annulla = false;
};
}  // namespace

TEST_F(UtilitaCampi, TheFontDialogOfTheWindowSystemChoosesAFont) {
  ConDialogoCaratteri b;
  ImpostaBackend(&b);
  Carattere codFont;
  EXPECT_EQ(fcu::ScegliCarattere(codFont).Name, "Arial");
  EXPECT_EQ(codFont.Size, 12);
  b.annulla = true;
  codFont.Size = 9;
  // After a cancel the font comes back as it was passed in, size 9 included.
  EXPECT_EQ(fcu::ScegliCarattere(codFont).Size, 9);
  EXPECT_EQ(b.aperto, 2);
  // The backend is a local object installed by address, so it is taken out before the test ends.
  ImpostaBackend(nullptr);
  Carattere senza;
  EXPECT_EQ(fcu::ScegliCarattere(senza), Carattere{});  // headless: as if cancelled
}

TEST_F(UtilitaCampi, GridColumnsTakeTheirDefaultDisplayAndCellsAreWrittenByName) {
  prova::CartellaTemp dir("fcugriglia");
  dati::GestDatabase db;
  const std::string conn = db.CreaDatabase(dir.Percorso("ditta.db"));
  dati::Connessione& m = db.Motore(conn);
  m.Esegui("CREATE TABLE Spese (Codice VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY, "
           "Descrizione VARCHAR(50) COLLATE NOCASE, Importo CURRENCY, Perc DOUBLE, Riga INTEGER, DataIns DATETIME)");
  m.AzzeraCatalogo();
  db.EseguiSql(conn, "Insert into Spese Values ('T', 'Trasporto', 1234.5, 22, 1, #2026-12-10#)");
  db.EseguiSql(conn, "Insert into Spese Values ('I', Null, 0, 0, 2, Null)");
  dati::GestRecordset rs;
  // Opened as updatable because the row edited in the grid is saved through it at the end.
  const std::string k = rs.ApriRecordset(db, conn, "", "Select * from Spese order by Riga", dati::kAggiornabile);

  Maschera f;
  auto& dat = f.Crea<DatiControllo>(Tipo::Data, "datRiga");
  auto& grd = f.Crea<Griglia>(Tipo::DataGrid, "dbgRiga");
  grd.SetDataSource(&dat);
  dat.SetRecordset(&rs.RecordsetDao(k));
  grd.ColonneDaCampi();
  // The caption is emptied to show that FormatColonneDati fills a missing one with the field's
  // name.
  grd.Colonna(0).Caption.clear();
  fcu::FormatColonneDati(f, grd, rs, k);
  EXPECT_EQ(grd.Colonna(0).Caption, "Codice");
  // Mask and alignment come from the type of the field: the CURRENCY column gets two decimals and
  // the DATETIME column a date mask, with no setting made by the form.
  EXPECT_EQ(grd.Colonna(2).NumberFormat, "#,##0.00");
  EXPECT_EQ(grd.Colonna(2).Alignment, 1);
  EXPECT_EQ(grd.Colonna(4).Alignment, 1);
  EXPECT_EQ(grd.Colonna(5).NumberFormat, "dd/mm/yyyy");
  EXPECT_EQ(grd.TestoCella(2), "1.234,50");
  EXPECT_EQ(grd.TestoCella(5), "10/12/2026");

  // "fieldsize": the characters of the value in the current row.
  const dati::Recordset& r = rs.RecordsetDao(k);
  // Gives the length of the current value, 9 for "Trasporto"; for the amount, which is no text, it
  // gives 0.
  EXPECT_EQ(fcu::ValCampo(r, "Descrizione").ToInt(), 9);
  EXPECT_EQ(fcu::ValCampo(r, "Importo").ToInt(), 0);
  EXPECT_THROW(fcu::ValCampo(r, "Manca"), vb::Errore);

  // Writes the value into the named column of the current row, matching the name in either case;
  // the recordset is read again only after SalvaRiga. An unknown column throws.
  EXPECT_TRUE(fcu::ContaRigheGriglia(grd, "descrizione", Variant("Trasporto merci")));
  EXPECT_TRUE(grd.SalvaRiga());
  EXPECT_EQ(rs.LeggiCampo(k, "Descrizione").ToString(), "Trasporto merci");
  EXPECT_THROW(fcu::ContaRigheGriglia(grd, "Manca", Variant(1)), vb::Errore);
}
