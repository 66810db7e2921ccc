/*
 * Stands in for a real line window, so that a PaginaRighe can be driven from a test and its calls
 * back observed. The constructor only builds controls; Form_Load binds them to the page, declares
 * the fields and opens the rows, so the table must exist and the form be loaded before a command
 * is run. Commands enter through ButtonComando, and the page calls back into PersLPaPri and
 * PersLPaDop. These append to `log`, run the action a test stored for that code and return its
 * stored answer.
 */
#pragma once
// A line window over table RigheProva, built as the program's line windows
// are: bound text boxes declared to the line page, a grid over its data
// control, a toolbar; every hook the page calls is written down ("B" before,
// "A" after, then the code's number).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/barre/PaginaRighe.h"
#include "platform/dati/GestDatabase.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"

namespace prova {

inline void CreaRigheProva(dati::GestDatabase& db, const std::string& conn) {
  db.Motore(conn).Esegui(
      "CREATE TABLE RigheProva (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, RigDet SMALLINT NOT NULL, "
      "Articolo VARCHAR(20) COLLATE NOCASE, Qta DOUBLE, Prezzo CURRENCY, DataCons DATETIME, "
      "GruppoVen VARCHAR(2), MastroVen VARCHAR(2), ContoVen VARCHAR(4), Nota VARCHAR(200), "
      "PRIMARY KEY (Anno, NumRif, RigDet))");
  db.Motore(conn).AzzeraCatalogo();
}

class FormRigheProva : public ui::Form, public barre::ProtFormLinPag {
 public:
  using Op = barre::OperazioneRighe;

  // `db` is kept by reference and must outlive the form. Nothing is read from the table until
  // Form_Load.
  FormRigheProva(dati::GestDatabase& db, std::string conn, int anno, long numRif)
      : ui::Form("frmRigheProva"), db_(db), conn_(std::move(conn)), anno_(anno), numRif_(numRif) {
    SetCaption("Righe di prova");
    Move(0, 0, 9600, 6600);
    Crea(ui::Tipo::Toolbar, "tolLinPag").Move(0, 0, 9600, 420);
    struct Def {
      int n;
      const char* etichetta;
    };
    // `n` is the control index the field is reached by: Form_Load and the tests use the same
    // numbers, as in C("txt", 30) for the quantity.
    const Def campi[] = {{600, "Anno"},  {610, "Numero"}, {10, "Riga"},    {20, "Articolo"}, {30, "Quantità"},
                         {40, "Prezzo"}, {50, "Consegna"}, {60, "Conto"}, {70, "Nota"}};
    int i = 0;
    for (const Def& d : campi) {
      // Three fields to a row. The fifth one, 30, has i = 4: x = 120 + 1 * 3100 = 3220 and y = 540
      // + 1 * 420 = 960. Nine fields end at 1710, above the grid at 1900.
      const long x = 120 + (i % 3) * 3100, y = 540 + (i / 3) * 420;
      auto& l = Crea(ui::Tipo::Label, "label1", d.n);
      l.SetCaption(d.etichetta);
      l.Move(x, y + 40, 1200, 300);
      auto& t = Crea(ui::Tipo::TextBox, "txt", d.n);
      t.Move(x + 1250, y, 1600, 330);
      t.SetTabIndex(i + 1);
      ++i;
    }
    auto& dat = Crea<ui::DatiControllo>(ui::Tipo::Data, "datRiga");
    dat.SetVisible(false);
    Crea<ui::Griglia>(ui::Tipo::DataGrid, "dbgRiga").Move(0, 1900, 9480, 3800);
    Crea(ui::Tipo::TextBox, "txtRiga").Move(0, 5760, 1500, 330);
  }

  void Form_Load() override {
    // The two fixed key parts come from the constructor, not from a row: a document without rows
    // still shows its year and number on the new row.
    C("txt", 600).SetText(std::to_string(anno_));
    C("txt", 610).SetText(std::to_string(numRif_));
    ogLinPag.Form(*this);
    ogLinPag.BarraStrumenti(C("tolLinPag"));
    ogLinPag.Database(db_);
    ogLinPag.ChiaveDb(conn_);
    ogLinPag.TestoContaRighe(C("txtRiga"));
    ogLinPag.Griglia(static_cast<ui::Griglia&>(C("dbgRiga")));
    ogLinPag.ControlloDati(static_cast<ui::DatiControllo&>(C("datRiga")));
    ogLinPag.NomeTabella("RigheProva");
    ogLinPag.FormatoData("dd/mm/yyyy");
    using barre::gridlib::kNumDoppio;
    using barre::gridlib::kNumIntero;
    using barre::gridlib::kNumLungo;
    using vb::Currency;
    ogLinPag.DefinisciCampo(C("txt", 600), {.colonna = "Anno", .chiave = 1, .tipo = kNumIntero, .fisso = 2,
                                            .dimensione = Currency::FromText("4"), .obbligatorio = true});
    ogLinPag.DefinisciCampo(C("txt", 610), {.colonna = "NumRif", .chiave = 1, .tipo = kNumLungo, .fisso = 2,
                                            .dimensione = Currency::FromText("9"), .obbligatorio = true});
    ogLinPag.DefinisciCampo(C("txt", 10), {.colonna = "RigDet", .titolo = "Nr", .chiave = 1, .tipo = kNumIntero,
                                           .dimensione = Currency::FromText("4"), .obbligatorio = true});
    ogLinPag.DefinisciCampo(C("txt", 20), {.colonna = "Articolo", .dimensione = Currency::FromText("-1")});
    // The size reads as digits, comma, decimals, and a leading minus admits negative values:
    // -1.234,5 is taken here and 1,2345 refused, while the price below, without the minus, refuses
    // -3.
    ogLinPag.DefinisciCampo(C("txt", 30), {.colonna = "Qta", .titolo = "Quantità", .tipo = kNumDoppio,
                                           .predefinito = "1", .dimensione = Currency::FromText("-10,3")});
    ogLinPag.DefinisciCampo(C("txt", 40),
                            {.colonna = "Prezzo", .tipo = kNumDoppio, .dimensione = Currency::FromText("10,4")});
    // No kind is given, so the box reads as its column: a date while DataCons is in the open
    // query, plain text when it is not.
    ogLinPag.DefinisciCampo(C("txt", 50), {.colonna = "DataCons", .titolo = "Consegna"});
    // One box over three columns, its parts joined by the sign between the bars: 01-02-0003 is
    // stored as 01, 02 and 0003, and 01-02 is refused as incomplete.
    ogLinPag.DefinisciCampo(C("txt", 60), {.colonna = "|-|GruppoVen|MastroVen|ContoVen",
                                           .titolo = "ContoRicavo",
                                           .descrizione = "Conto Ricavo"});
    ogLinPag.DefinisciCampo(C("txt", 70), {.colonna = "Nota", .dimensione = Currency::FromText("200")});
    ogLinPag.CtrlPrimoCampo(C("txt", 10));
    ogLinPag.CtrlSecondoCampo(C("txt", 20));
    ogLinPag.ColoreErrore(ui::vbRed);
    ogLinPag.ColoreSfondo(ui::vbWindowBackground);
    for (Op c : {Op::RigaMostrata, Op::Annulla, Op::Salva, Op::ScritturaRiga, Op::StatoCambiato, Op::Cancella, Op::Nuovo,
                 Op::NonUsata6, Op::CancellaRiga, Op::VerificaCampi, Op::NonUsata20, Op::Modifiche})
      ogLinPag.AbilHook(c, true);
    ogLinPag.OpzioneAvvio(0);
    // Comes after all the definitions, because opening already shows a row or starts a new one and
    // calls hooks. The log is therefore not empty after Load: "A16" with rows, "B8", "A8", "A7(2)"
    // without.
    ogLinPag.ApriRighe(PrepSql());
  }

  // The tests count on the order by RigDet when they turn positions into row numbers.
  std::string PrepSql() const {
    return "Select * From RigheProva Where Anno = " + std::to_string(anno_) + " And NumRif = " + std::to_string(numRif_) +
           " Order by RigDet";
  }

  void ButtonClick(ui::Controllo&, const std::string& key) override { ButtonComando(key); }
  // The grid's events go to the page, as the line windows hand them on;
  // `annullaSel` refuses a change of the selection.
  void RowColChange(ui::Controllo&, const vb::Variant& ultima, int col) override {
    // Off by default, so a move in the grid reaches the page only in a test that sets
    // `seguiGriglia`.
    if (seguiGriglia) ogLinPag.RigaColCambiata(ultima, col);
  }
  void SelChange(ui::Controllo&, int& annulla) override {
    // Logged before the answer, so a refused change leaves its trace too; the page is told only of
    // accepted ones.
    log.push_back("SelChange");
    annulla = annullaSel;
    if (!annulla) ogLinPag.SelCambiata(annulla);
  }
  bool seguiGriglia = false;
  int annullaSel = 0;
  std::string ButtonComando(const std::string& key) { return ogLinPag.EseguiTasto(key); }

  // ---- the hooks: written down, answered from `risposte` (code -> answer,
  // and what goes on in pvRit), with an optional action run inside
  barre::Risposta PersLPaPri(Op op, vb::Variant& rit, std::vector<vb::Variant>& arr) override {
    (void)arr;
    // Logged before the action runs: what a command started inside the hook logs comes after this
    // entry, and an action that raises still leaves it.
    log.push_back("B" + std::to_string(static_cast<int>(op)));
    if (auto a = azioni.find(op); a != azioni.end()) a->second();
    // Looked up after the action, which may thus still set the answer. `rit` is filled even when
    // the answer is to go on, as code 0 needs to leave columns out.
    if (auto r = risposte.find(op); r != risposte.end()) {
      rit = r->second.second;
      return r->second.first;
    }
    return barre::Risposta::Prosegui();
  }
  barre::Risposta PersLPaDop(Op op, vb::Variant& rit, std::vector<vb::Variant>& arr) override {
    std::string s = "A" + std::to_string(static_cast<int>(op));
    // Gives entries such as "A7(2)", the new state in brackets; the next line adds the outcome of
    // a failed save, as in "A10:Riga non valida".
    if (op == Op::StatoCambiato && !arr.empty()) s += "(" + arr[0].ToString() + ")";
    if ((op == Op::Salva || op == Op::Cancella) && !rit.ToString().empty()) s += ":" + rit.ToString();
    log.push_back(s);
    if (auto a = azioniDopo.find(op); a != azioniDopo.end()) a->second();
    if (auto r = risposteDopo.find(op); r != risposteDopo.end()) return r->second;
    return barre::Risposta::Prosegui();
  }
  std::string ovfrmBookmark() const override { return segnalibro_; }
  void SetovfrmBookmark(const std::string& b) override { segnalibro_ = b; }
  void ChiudiFrm() override { log.push_back("ChiudiFrm"); }

  ui::Oggetto* OggettoPerNome(const std::string& nome) override {
    if (vb::StrComp(nome, "ogLinPag", vb::vbTextCompare) == 0) return &ogLinPag;
    return ui::Form::OggettoPerNome(nome);
  }

  barre::gridlib::PaginaRighe ogLinPag;
  std::vector<std::string> log;
  // Entries stay in force for every later call of that hook until the test clears them.
  std::map<Op, std::pair<barre::Risposta, vb::Variant>> risposte;
  std::map<Op, std::function<void()>> azioni;
  // The same for the after-hooks.
  std::map<Op, barre::Risposta> risposteDopo;
  std::map<Op, std::function<void()>> azioniDopo;

 private:
  dati::GestDatabase& db_;
  std::string conn_;
  int anno_;
  long numRif_;
  std::string segnalibro_;
};

}  // namespace prova
