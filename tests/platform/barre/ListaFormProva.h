/*
 * Fills a known table and shows it in a window whose traces a test can read. A key given to
 * ButtonComando goes first to ogComlin, then to ogLisPag. A "Ricerca" comes back through the
 * callbacks: VerSelez checks the boxes, PrepSql turns the built condition into the query, and
 * SettaRecordset opens it on ogComlin and writes position and count into txtRiga. The callbacks
 * leave their traces in log and osSql. Form_Load does the wiring, so the window must be loaded
 * before a button is pressed, and the database must outlive the window, which keeps a reference to
 * it.
 */
#pragma once
// A list window over table ListaProva, built as the program's list windows
// are: criteria text boxes, the list page over the list commands, a grid
// over its data control; every callback it answers is written down.
#include <string>
#include <vector>

#include "platform/barre/Barre.h"
#include "platform/barre/ComandiLista.h"
#include "platform/barre/PaginaLista.h"
#include "platform/dati/GestDatabase.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"

namespace prova {

// The table of the list, `n` rows: Anno 2023/2024 alternating, NumRif 1..n,
// DataRif from 01/01/2024 one day a row, Cliente "C" + (i % 7), RifCli
// "Rif " + i, Stato "S" every third row, else Null.
inline void CreaListaProva(dati::GestDatabase& db, const std::string& conn, int n) {
  // Keys and column order matter to the tests: the grid and the sort calls address columns by
  // their place here and in PrepSql. NOCASE lets 'c3' find 'C3'.
  db.Motore(conn).Esegui(
      "CREATE TABLE ListaProva (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, DataRif DATETIME, "
      "Cliente VARCHAR(10) COLLATE NOCASE, RifCli VARCHAR(30) COLLATE NOCASE, Stato VARCHAR(1) COLLATE NOCASE, "
      "Importo CURRENCY, PRIMARY KEY (Anno, NumRif))");
  db.Motore(conn).AzzeraCatalogo();
  // One transaction around the inserts, so the engine does not commit row by row.
  db.Motore(conn).Esegui("BEGIN");
  const auto& fc = vb::FunzioniComuni::Istanza();
  for (int i = 1; i <= n; ++i) {
    // Days past the end of January run on into the next month: row 60 gets 29/02/2024.
    const vb::Date d = vb::Date::FromYmd(2024, 1, i);
    // Odd rows get 2024 and even rows 2023, so ordering by Anno, NumRif puts 2, 4, 6... before 1,
    // 3, 5... Row 3 becomes 2024, 3, 03/01/2024, 'C3', 'Rif 3', 'S', 3.5.
    db.EseguiSql(conn, "Insert into ListaProva Values (" + std::to_string(2023 + i % 2) + ", " + std::to_string(i) + ", " +
                           fc.ValoreSql(d, vb::vbDate) + ", 'C" + std::to_string(i % 7) + "', 'Rif " + std::to_string(i) +
                           "', " + (i % 3 == 0 ? "'S'" : "Null") + ", " + std::to_string(i) + ".5)");
  }
  db.Motore(conn).Esegui("COMMIT");
}

// The record bar the list serves, reduced to what the list hands it.
class BarraFinta : public barre::BarraNavigazione {
 public:
  vb::Variant ovLeggiPar(const std::string&) const override { return {}; }
  void SetovLeggiPar(const std::string&, const vb::Variant&) override {}
  int oiAbilRW() const override { return 1; }
  void SetoiAbilRW(int) override {}
  std::string TastoPremuto(int) override { return {}; }
  int oiFlagOpe() const override { return 0; }
  vb::Variant VarDati(int) override { return ""; }
  // Writes the key down as "Anno=2023,NumRif=8", in the order the list passes the columns, and
  // always reports success.
  bool MostraDaLista(const std::vector<std::pair<std::string, vb::Variant>>& chiave) override {
    std::string s;
    for (const auto& [c, v] : chiave) s += (s.empty() ? "" : ",") + c + "=" + v.ToString();
    mostrati.push_back(s);
    return true;
  }
  std::vector<std::string> mostrati;
};

class FormListaProva : public ui::Form, public barre::ProtFormLisPag, public barre::ProtFormComlin {
 public:
  FormListaProva(dati::GestDatabase& db, std::string conn) : ui::Form("frmListaProva"), db_(db), conn_(std::move(conn)) {
    SetCaption("Lista di prova");
    Move(0, 0, 9600, 6600);
    auto& tol = Crea(ui::Tipo::Toolbar, "tolComlin");
    tol.Move(0, 0, 9600, 420);
    const char* etichette[] = {"Anno da:", "a:", "Numero da:", "a:", "Data da:", "a:", "Cliente:", "Rif. cliente:", "Stato:"};
    for (int i = 1; i <= 9; ++i) {
      // Three boxes to a row: i = 5 lands in column 1 of row 1, so x = 120 + 3100 = 3220 and y =
      // 540 + 420 = 960.
      const long x = 120 + ((i - 1) % 3) * 3100, y = 540 + ((i - 1) / 3) * 420;
      auto& l = Crea(ui::Tipo::Label, "label1", i * 10);
      l.SetCaption(etichette[i - 1]);
      l.Move(x, y + 40, 1300, 300);
      // Label and box share the index i * 10, so the criteria are txt(10) to txt(90); Form_Load
      // and the tests reach them by these numbers.
      auto& t = Crea(ui::Tipo::TextBox, "txt", i * 10);
      t.Move(x + 1350, y, 1500, 330);
      t.SetTabIndex(i);
    }
    auto& fra = Crea(ui::Tipo::Frame, "FraCerca");
    fra.SetVisible(false);
    // The search box sits inside the hidden frame and shows up only with it, once "Trova" makes
    // the frame visible.
    Crea(ui::Tipo::TextBox, "txtCerca").SetContainer(&fra);
    auto& dat = Crea<ui::DatiControllo>(ui::Tipo::Data, "datRiga");
    dat.SetVisible(false);
    auto& dbg = Crea<ui::Griglia>(ui::Tipo::DataGrid, "dbgRiga");
    dbg.Move(0, 1900, 9480, 3800);
    auto& riga = Crea(ui::Tipo::TextBox, "txtRiga");
    riga.Move(0, 5760, 1500, 330);
  }

  void Form_Load() override {
    ogLisPag.BarraStrumenti(C("tolComlin"));
    ogLisPag.OggettoBase(ogComlin);
    // The constructor puts no buttons on the toolbar; this one is reached after the list page has
    // received the toolbar.
    C("tolComlin").Elem("Stampa").Visible = true;
    ogLisPag.Form(*this);
    // Conditions are joined in the order of these definitions. Two filters may share a column: the
    // suffix "A" only tells the upper bound apart by name, so "AnnoA" is txt(20) while its
    // condition still reads Anno <= 2024.
    ogLisPag.DefinisciFiltro({.psNome = "Anno", .pCtrl = C("txt", 10), .psOperatore = ">=", .piTipo = 3});
    ogLisPag.DefinisciFiltro({.psNome = "Anno", .pCtrl = C("txt", 20), .psOperatore = "<=", .piTipo = 3,
                              .psSuffisso = "A"});
    ogLisPag.DefinisciFiltro({.psNome = "NumRif", .pCtrl = C("txt", 30), .psOperatore = ">=", .piTipo = 4});
    ogLisPag.DefinisciFiltro({.psNome = "NumRif", .pCtrl = C("txt", 40), .psOperatore = "<=", .piTipo = 4,
                              .psSuffisso = "A"});
    ogLisPag.DefinisciFiltro({.psNome = "DataRif", .pCtrl = C("txt", 50), .psOperatore = ">=", .piTipo = 8});
    ogLisPag.DefinisciFiltro({.psNome = "DataRif", .pCtrl = C("txt", 60), .psOperatore = "<=", .piTipo = 8,
                              .psSuffisso = "A"});
    ogLisPag.DefinisciFiltro({.psNome = "Cliente", .pCtrl = C("txt", 70), .psOperatore = "="});
    ogLisPag.DefinisciFiltro({.psNome = "RifCli", .pCtrl = C("txt", 80), .psOperatore = "like*"});
    // StatoSel is no column of the table: with the operator "pers" the condition comes from
    // PersListaVarie.
    ogLisPag.DefinisciFiltro({.psNome = "StatoSel", .pCtrl = C("txt", 90), .psOperatore = "pers"});
    ogComlin.Form(*this);
    ogComlin.BarraStrumenti(C("tolComlin"));
    ogComlin.TestoContaRighe(C("txtRiga"));
    ogComlin.Griglia(static_cast<ui::Griglia&>(C("dbgRiga")));
    ogComlin.ControlloDati(static_cast<ui::DatiControllo&>(C("datRiga")));
    ogComlin.DatabaseDao(db_, conn_);
    ogLisPag.ColoreErrore(ui::vbRed);
    ogLisPag.ColoreSfondo(ui::vbWindowBackground);
    ogComlin.LeggiImpostazioneA(0);
    ogComlin.LeggiImpostazioneA(1);
    ogComlin.LeggiImpostazioneB(false);
    ogLisPag.ImpImmagini("");
    ogLisPag.Prepara();
  }

  void ButtonClick(ui::Controllo&, const std::string& key) override { ButtonComando(key); }
  void RowColChange(ui::Controllo&, const vb::Variant& ult, int col) override {
    std::string a, b;
    ogComlin.RigaColCambiata(ult, col, 0, a, b);
    C("txtRiga").SetText(a + " / " + b);
  }

  void ButtonComando(const std::string& key) {
    log.push_back("ButtonComando " + key);
    // Without a recordset, or with no rows in it, printing stops here and neither object hears of
    // the key.
    if (key == "Stampa" && (!ogComlin.Recordset() || ogComlin.Recordset()->RecordCount() == 0)) return;
    vb::Variant ris;
    // Both objects get every other key, the row commands before the page; neither result is looked
    // at.
    ogComlin.EseguiTasto(key, -1, false, ris);
    ogLisPag.EseguiTasto(key);
  }

  // ---- ProtFormLisPag
  bool VerSelez() override {
    log.push_back("VerSelez");
    // The answer of VerifFiltri is turned round for the caller, so a change of sense on either
    // side must be made on both.
    return !ogLisPag.VerifFiltri();
  }
  std::string PrepSql(const std::string& where) override {
    log.push_back("PrepSql " + where);
    // The column order fixes the grid's indexes: 0 Anno, 1 NumRif, 2 DataRif, 3 Cliente, 4 RifCli,
    // 5 Stato, 6 Importo.
    osSql = "Select Anno, NumRif, DataRif, Cliente, RifCli, Stato, Importo From ListaProva";
    if (!where.empty()) osSql += " where " + where;
    // The order covers the whole primary key, so row positions are the same at each run.
    osSql += " Order by Anno, NumRif";
    return osSql;
  }
  vb::Variant PersListaVarie(int tipo, barre::navlib::CampoLista& campo, std::vector<vb::Variant>& param) override {
    // param needs at least two elements, since both are read before the kind is checked: [0] is
    // the text that joins the condition to those before it, [1] what was typed.
    log.push_back("PersListaVarie " + campo.Nome() + " [" + param[0].ToString() + "] " + param[1].ToString());
    if (tipo != 1 || vb::StrComp(campo.Nome(), "StatoSel", vb::vbTextCompare) != 0) return {};
    // Only the first letter counts, in either case, and it merely picks one of three fixed
    // conditions; the typed text never enters the SQL. "Normale" after another criterion gives "
    // And IsNull(Stato)", "Tutti" gives "true".
    const std::string v = vb::UCase(param[1].ToString().substr(0, 1));
    if (v == "N") return param[0].ToString() + "IsNull(Stato)";
    if (v == "S") return param[0].ToString() + "Stato = " + vb::FunzioniComuni::Istanza().ValoreSql("S", vb::vbString);
    return param[0].ToString() + "true";
  }
  void SettaRecordset(const std::string& sql, bool faiSql) override {
    log.push_back("SettaRecordset");
    osSql = sql;
    ogComlin.ImpSql(sql, {.faiSql = faiSql});
    std::string a, b;
    // Riapri fills a with the current position and b with the row count, which carries a "+" while
    // more rows may follow: "1 / 60" or "1 / 256+".
    ogComlin.Riapri(a, b);
    C("txtRiga").SetText(a + " / " + b);
  }

  // ---- ProtFormComlin
  std::string ColToSourceField(int col) override {
    auto& g = static_cast<ui::Griglia&>(C("dbgRiga"));
    // The empty name makes OrdinaColonna answer 1 and leave the query alone.
    if (g.Colonna(col).DataField == "Importo") return {};  // not sortable here, on purpose
    return g.Colonna(col).DataField;
  }
  std::string ovfrmBookmark() const override { return segnalibro_; }
  void SetovfrmBookmark(const std::string& b) override {
    segnalibro_ = b;
    // "VaiA" can be pressed only while a row is kept.
    C("tolComlin").Elem("VaiA").Enabled = !b.empty();
  }
  void DatRefresh() override {
    log.push_back("DatRefresh");
    PersColonne();
  }
  void PersColonne() override {
    ogComlin.LargColonna("Anno", 700);
    ogComlin.LargColonna("NumRif", 900);
    // Index 2 is DataRif in the query of PrepSql; moving that column there means changing the
    // index here too.
    ogComlin.TitoloColonna(2, "Data");
    ogComlin.LargColonna(2, 1150);
    ogComlin.LargColonna("RifCli", 2200);
  }
  void ChiudiFrm() override { log.push_back("ChiudiFrm"); }
  void MenuFrm() override { log.push_back("MenuFrm"); }
  int oiStaAtt() const override { return staAtt_; }
  void SetoiStaAtt(int v) override { staAtt_ = v; }

  ui::Oggetto* OggettoPerNome(const std::string& nome) override {
    // Names are compared without regard to case, and anything but the two list objects is left to
    // the form.
    if (vb::StrComp(nome, "ogLisPag", vb::vbTextCompare) == 0) return &ogLisPag;
    if (vb::StrComp(nome, "ogComlin", vb::vbTextCompare) == 0) return &ogComlin;
    return ui::Form::OggettoPerNome(nome);
  }

  ui::Griglia& Griglia() { return static_cast<ui::Griglia&>(C("dbgRiga")); }

  barre::navlib::PaginaLista ogLisPag;
  barre::rowlib::ComandiLista ogComlin;
  std::string osSql;
  std::vector<std::string> log;

 private:
  dati::GestDatabase& db_;
  std::string conn_;
  std::string segnalibro_;
  int staAtt_ = 0;
};

}  // namespace prova
