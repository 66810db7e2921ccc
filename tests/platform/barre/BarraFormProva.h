/*
 * Builds a small window with its own record bar and lets a test steer its answers. The constructor
 * makes the controls and Prepara makes the bar and binds it; commands go in through ButtonComando,
 * and the bar calls back by name into ChiamaPerNome, which hands hooks to Pri or Dop. Both write
 * to the log before they act, so a hook that raises is still seen. They share TransPropria with
 * the bar: Pri sets it to 0 on opening the window's transaction, and Dop, after Salva, ends it and
 * restores -1.
 */
#pragma once
// The record test form of the navigation bar: a two-part key (Anno,
// Numero), a date, a masked amount, a text and an account triple, over a
// small table; its hooks log what the bar calls ("P" before, "D" after, then
// the code's number) and answer as the tests set. Scrittura answers as the
// header window does: the next number, ten numbers in all, then give up.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/barre/BarraNavigazione.h"
#include "platform/barre/Comandi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"

namespace prova {

inline const char* kDdlSQLite =
    "CREATE TABLE Registrazioni (Anno SMALLINT NOT NULL, Numero INTEGER NOT NULL, Data DATETIME, "
    "Importo CURRENCY, Nota VARCHAR(50), Gruppo SMALLINT, Mastro SMALLINT, Conto INTEGER, "
    "PRIMARY KEY (Anno, Numero))";
// The same tests run on both engines, so a column added to one text has to be added to the other.
inline const char* kDdlServer =
    "CREATE TABLE Registrazioni (Anno smallint NOT NULL, Numero integer NOT NULL, Data timestamp(0), "
    "Importo numeric(19,4), Nota varchar(50), Gruppo smallint, Mastro smallint, Conto integer, "
    "PRIMARY KEY (Anno, Numero))";

class FormRecordProva : public ui::Form {
 public:
  using Op = barre::OperazioneBarra;

  FormRecordProva() : ui::Form("frmRecordProva") {
    SetCaption("Registrazioni di prova");
    Move(0, 0, 9000, 5200);
    auto& tb = Crea(ui::Tipo::Toolbar, "tolComPag");
    tb.Move(0, 0, 9000, 420);
    using namespace barre::comandi;
    // Captioned with their keys, so that a picture's absence still shows which is which.
    const barre::Comando bottoni[] = {
        kRicerca.ConCaption("Ricerca"),
        kSalva.ConCaption("Salva"),
        kAnnulla.ConCaption("Annulla"),
        kCancella.ConCaption("Cancella"),
        kDuplica.ConCaption("Duplica"),
        kVarKey.ConCaption("VarKey").ConTasti("K").ConTesto("Cambia chiave"),
        kLista.ConCaption("Lista"),
        kInizio.ConCaption("Inizio").ConTesto("Inizio"),
        kPrecedente.ConCaption("Precedente"),
        kSuccessivo.ConCaption("Successivo"),
        kFine.ConCaption("Fine").ConTesto("Fine"),
        kAggiorna.ConCaption("Aggiorna"),
    };
    barre::MettiBottoni(tb, bottoni);
    auto& st = Crea(ui::Tipo::StatusBar, "staMessaggi");
    st.Move(0, 4700, 9000, 300);
    st.AggiungiElemento("Messaggio");
    auto& pt = Crea(ui::Tipo::PictureBox, "picTest");
    pt.Move(120, 500, 8700, 500);
    auto& pd = Crea(ui::Tipo::PictureBox, "PicDett");
    pd.Move(120, 1100, 8700, 3400);
    struct Def {
      int n;
      const char* caption;
      ui::Controllo* dentro;
      long top, left;
    };
    // The number is the index of both the label and its box. Fields 1 and 2, the key, go in
    // picTest and the others in PicDett, because the bar enables the two boxes separately: in key
    // mode only picTest is open.
    const std::vector<Def> campi = {{1, "Anno", &pt, 60, 0},        {2, "Numero", &pt, 60, 3000},
                                    {3, "Data", &pd, 100, 0},       {4, "Importo", &pd, 600, 0},
                                    {5, "Nota", &pd, 1100, 0},      {6, "Conto", &pd, 1600, 0}};
    int tab = 0;
    for (const Def& d : campi) {
      auto& l = Crea(ui::Tipo::Label, "label1", d.n);
      l.SetContainer(d.dentro);
      l.Move(d.left, d.top + 40, 1200, 300);
      l.SetCaption(d.caption);
      auto& t = Crea(ui::Tipo::TextBox, "txt", d.n);
      t.SetContainer(d.dentro);
      // The box starts 1300 after its label: Anno ends at 2900, just short of Numero's label at
      // 3000.
      t.Move(d.left + 1300, d.top, d.n == 5 ? 5000 : 1600, 330);
      t.SetTabIndex(tab++);
    }
  }

  // Sets the bar up on `db`, as a window's load does.
  void Prepara(dati::GestDatabase& db, const std::string& conn, ui::Form* lista = nullptr) {
    // A second call replaces the bar with a new one, as the list test does to bind its list.
    ogComPag = std::make_unique<barre::BarraRecord>();
    auto& b = *ogComPag;
    b.NomeTabella("Registrazioni");
    b.MsgChiave("\r\nImpostare a 0 il numero per inserire");
    // The two loops together switch on every code the tests expect in the log.
    for (Op op : {Op::Cancella, Op::RecordMostrato, Op::VerificaScrittura, Op::Lista, Op::VerificaRecord, Op::Scrittura})
      b.AbilHook(op, true);
    // With a duplicate key (3022) in this list a failed insert reaches the after-hook of
    // Scrittura. With a list that lacks it the save ends at the first failure and no D25 is
    // logged.
    b.ErroriRiprova(std::to_string(dati::ErrChiaveDuplicata) + "," + std::to_string(dati::ErrOdbc) + ",");
    for (Op op : {Op::Salva, Op::RecordSvuotato, Op::ModoCambiato, Op::Aggiornamento, Op::Duplica, Op::Ricerca})
      b.AbilHook(op, true);
    b.DefinisciCampo({.psColonna = "Anno", .pCtl = C("txt", 1), .pDescrizione = "Anno", .pvParteChiave = 1,
                      .pvPredefinito = vb::Variant(2026), .pvDimensione = vb::Variant(4)});
    b.DefinisciCampo({.psColonna = "Numero", .pCtl = C("txt", 2), .pDescrizione = "Numero", .pvParteChiave = 1,
                      .pvDimensione = vb::Variant(6), .pvObbligatorio = vb::Variant(1),
                      .pvMaschera = vb::Variant("0")});
    // Messages name the field by its description, "Data registrazione", while the bar's own calls
    // use the column, "Data". Dates read day first, so the default is 10 December.
    b.DefinisciCampo({.psColonna = "Data", .pCtl = C("txt", 3), .pDescrizione = "Data registrazione",
                      .pvPredefinito = vb::Variant("10/12/2026"), .pvObbligatorio = vb::Variant(true)});
    // The description is the label itself, and messages name its caption. The mask shows 1234,5 as
    // 1.234,5.
    b.DefinisciCampo({.psColonna = "Importo", .pCtl = C("txt", 4), .pDescrizione = C("label1", 4),
                      .pvDimensione = vb::Variant(-14.2), .pvMaschera = vb::Variant("#,###.^^")});
    b.DefinisciCampo({.psColonna = "Nota", .pCtl = C("txt", 5), .pDescrizione = "Nota"});
    // One box for three columns: "4-5-600" is split at the dashes into Gruppo 4, Mastro 5 and
    // Conto 600. A text with fewer parts, such as "12", is refused.
    b.DefinisciCampo({.psColonna = "|-|Gruppo|Mastro|Conto", .pCtl = C("txt", 6), .pDescrizione = "Conto"});
    b.CtrlChiave(C("txt", 2));
    b.CtrlPrimoDato(C("txt", 3));
    b.PicTestata(C("picTest"));
    b.PicDettaglio(C("PicDett"));
    b.ColoreErrore(255);
    b.ScriviVarBarra("InMuovi", 12, vb::Variant("S"));
    b.ImpImmagini("", C("tolComPag"));
    // Comes last because binding already runs the mode hook: the log holds "D1:0" when Prepara
    // returns.
    b.Collega(*this, db, conn, lista);
  }

  // ---- what the tests set and read
  std::vector<std::string> log;
  // A code without an entry answers 0, which lets the command go on; 1 refuses it.
  std::map<Op, vb::Variant> rispostaPri;   // before-hook results by code
  bool transazioneFinestra = false;        // Aggiornamento opens the window's transaction
  bool transazioneNuovo = false;           // so does Scrittura, for a new record
  bool confermaFinestra = true;            // after Salva commits it (else rolls back)
  bool nuovoConZero = true;                // Ricerca: Numero "0" starts a new record
  int tentativi = 0;                       // Scrittura's counter, as the header keeps it
  bool sempreRiprova = false;              // Scrittura answers 4 for ever, key unchanged
  std::optional<Op> erroreIn;              // the before-hook of this code raises
  std::optional<Op> erroreDopo;            // the after-hook of this code raises
  int annidaSalva = 0;                     // after Salva saves again, this many times
  std::string inMuoviSvuotato;                  // "InMuovi" as the clear hook read it
  std::function<void()> primaDelCommit;
  std::function<void()> inAggiornamento;  // run by the before-hook of Aggiornamento, first

  // Owned by the form. Tests reset it before Unload, and then Form_QueryUnload has no bar to ask
  // and lets the window close.
  std::unique_ptr<barre::BarraRecord> ogComPag;

  vb::Variant ButtonComando(const std::string& k) { return ogComPag->EseguiTasto(k); }
  void ButtonClick(ui::Controllo&, const std::string& key) override { ButtonComando(key); }

  // The arguments come by reference, so a hook can hand a value back through them, as Dop does
  // with a[1].
  vb::Variant ChiamaPerNome(const std::string& nome, std::vector<vb::Variant>& a) override {
    if (nome == "PersPagPri") return Pri(static_cast<Op>(a[0].ToInt()), a);
    if (nome == "PersPagDop") return Dop(static_cast<Op>(a[0].ToInt()), a);
    if (nome == "ButtonComando") return ButtonComando(a.at(0).ToString());
    if (nome == "ChiudiFrm") {
      log.push_back("ChiudiFrm");
      return vb::Variant();
    }
    return ui::Form::ChiamaPerNome(nome, a);
  }
  ui::Oggetto* OggettoPerNome(const std::string& nome) override {
    if (nome == "ogComPag") return ogComPag.get();
    return ui::Form::OggettoPerNome(nome);
  }
  void Form_QueryUnload(int& Cancel, int) override {
    if (ogComPag) Cancel = ogComPag->PuoChiudere() ? 0 : 1;
  }

 private:
  // Empty and Null are told apart before any conversion: an empty a[1] leaves "rit=" out of the
  // log, a Null would show.
  static std::string T(const vb::Variant& v) {
    if (v.IsEmpty()) return "";
    if (v.IsNull()) return "Null";
    if (v.VarType() == vb::vbBoolean) return v.ToBool() ? "True" : "False";
    return v.ToString();
  }

  vb::Variant Pri(Op op, std::vector<vb::Variant>& a) {
    log.push_back("P" + std::to_string(static_cast<int>(op)) + (op == Op::VerificaRecord ? ":" + T(a[2]) : ""));
    // Acts only in key mode (0) and on a Numero of exactly "0" once trimmed. The command then ends
    // in mode 2, a new record.
    if (op == Op::Ricerca && nuovoConZero && ogComPag->oiFlagOpe() == 0 && vb::Trim(C("txt", 2).Text()) == "0")
      ogComPag->ImpModo(1);
    if (op == Op::Scrittura) tentativi = 1;
    // Runs before the window's transaction opens, so that a test can let another process delete
    // the row at this point.
    if (op == Op::Aggiornamento && inAggiornamento) inAggiornamento();
    if (op == erroreIn) vb::Solleva(5, "guasto nella finestra");
    // Aggiornamento opens one only for a stored record (mode 1); Scrittura only while TransPropria
    // is not yet 0, so it never opens a second one over its own.
    if ((op == Op::Aggiornamento && transazioneFinestra && ogComPag->oiFlagOpe() == 1) ||
        (op == Op::Scrittura && transazioneNuovo && ogComPag->TransPropria() != 0)) {
      vb::FunzioniComuni::Istanza().IniziaTrans();
      ogComPag->SetTransPropria(0);
    }
    auto it = rispostaPri.find(op);
    if (it != rispostaPri.end()) return it->second;
    return vb::Variant(static_cast<int16_t>(0));
  }

  vb::Variant Dop(Op op, std::vector<vb::Variant>& a) {
    std::string e = "D" + std::to_string(static_cast<int>(op));
    if (op == Op::ModoCambiato) e += ":" + T(a[2]);
    if (op == Op::RecordSvuotato || op == Op::Duplica) e += ":" + T(a[3]);
    if (op == Op::Salva) e += ":" + T(a[2]) + (T(a[1]).empty() ? "" : " rit=" + T(a[1]));
    if (op == Op::Scrittura) e += ":" + T(a[4]);
    log.push_back(e);
    // Raised before the commit or rollback below, so a transaction opened by Pri is still open
    // when the error reaches the bar.
    if (op == erroreDopo) vb::Solleva(5, "guasto dopo il salvataggio");
    if (op == Op::RecordSvuotato) inMuoviSvuotato = ogComPag->LeggiVarBarra("InMuovi", 12).ToString();
    if (op == Op::Salva && annidaSalva > 0) {
      // Counted down before the nested save, whose own after-hook comes through here again;
      // otherwise it would never stop.
      --annidaSalva;
      ButtonComando("Salva");
    }
    barre::Risposta risposta;
    // The key stays as it was, so each try meets the same duplicate and only the bar's own
    // kMaxTentativi ends the loop.
    if (op == Op::Scrittura && sempreRiprova) {
      risposta = barre::Risposta::Riprova();
    } else if (op == Op::Scrittura && a[4].ToDouble() != 0 && ogComPag->oiFlagOpe() == 2) {
      // Pri sets the counter to 1, so the number first typed counts as a try. From 10 with 10 to
      // 13 taken, four failures lead to 14. With 10 to 19 taken, the ninth failure puts 19 in the
      // box and the tenth stops there.
      if (tentativi == 10) {
        risposta = barre::Risposta::Ferma();
      } else {
        ++tentativi;
        C("txt", 2).SetText(std::to_string(std::stol(C("txt", 2).Text()) + 1));
        risposta = barre::Risposta::Riprova();
      }
    }
    if (op == Op::Salva && ogComPag->TransPropria() == 0) {
      // A save that went through but carries a return value is rolled back too.
      const bool ok = a[2].ToBool() && T(a[1]).empty();
      // The transaction is still open here: a process killed inside this call leaves neither the
      // record nor what the call wrote.
      if (primaDelCommit) primaDelCommit();
      if (ok && confermaFinestra) vb::FunzioniComuni::Istanza().ConfermaTrans();
      else vb::FunzioniComuni::Istanza().AnnullaTrans();
      // Read once the transaction has ended, so it tells what was really kept. A negative state
      // goes to MostraRecord, whose answer is put in a[1] for the caller.
      long stato = ogComPag->StatoRecord(0);
      ogComPag->SetTransPropria(-1);
      if (stato < 0) a[1] = ogComPag->MostraRecord(stato, 0);
    }
    return risposta.Valore();
  }
};

}  // namespace prova
