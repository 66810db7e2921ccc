// The printed DDT read back from its PDF (pdftotext): what an Italian
// delivery note must carry, on the demo company's DDTs, with the sender
// from the company parameters; several pages repeat the header; a document
// type that asks for it prints in the customer's language. On a SQLite file
// and on the test server.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Globali.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Schema.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/linguaggio/Testo.h"
#include "support/DittaSuMotore.h"
#include "tools/stampaddt/DocumentoDdt.h"
#include "tools/stampaddt/StampaDdt.h"

using namespace dati::demo;

namespace {

using prova::Motore;

class DocumentoDdt : public prova::DittaSuMotore {
 protected:
  DocumentoDdt() : DittaSuMotore("docddt") {}

  void SetUp() override {
    AzzeraGlobali();
    DittaSuMotore::SetUp();
    if (IsSkipped()) return;
    chiave_ = Apri(db_);
    parametri_ = {{"Ditta.RagSoc", "Velnor Demo Srl"},     {"Ditta.Indirizzo", "Via dell'Artigianato 21"},
                  {"Ditta.CAP", "37135"},                  {"Ditta.Localita", "Verona"},
                  {"Ditta.Pr", "VR"},                      {"Ditta.PartIva", "04567890231"},
                  {"Ditta.CodFisc", "04567890231"},        {"Mag.NumDecQta", "2"}};
    G().gfLeggiParam = [this](const std::string& nome, const vb::Variant& def) {
      auto it = parametri_.find(nome);
      return it == parametri_.end() ? def : vb::Variant(it->second);
    };
  }
  void TearDown() override {
    if (!chiave_.empty()) db_.ChiudiDatabase(chiave_);
    server_.reset();
    AzzeraGlobali();
  }

  void Sql(const std::string& s) { db_.EseguiSql(chiave_, s); }

  // The DDT printed as ddt-stampa prints it, as text page by page.
  std::vector<std::string> Pagine(long numRif) {
    const stampa::Documento d = stampaddt::ComponiDdt(db_, chiave_, kAnno, numRif);
    const std::string pdf = dir_.Percorso("ddt" + std::to_string(numRif) + "_" + std::to_string(++stampe_) + ".pdf");
    std::string errore;
    EXPECT_TRUE(stampa::ScriviPdf(d, 0, d.NumPagine() - 1, pdf, errore)) << errore;
    const std::string txt = pdf + ".txt";
    EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream f(txt);
    std::stringstream s;
    s << f.rdbuf();
    std::vector<std::string> pagine = vb::Split(s.str(), "\f");
    if (!pagine.empty() && vb::Trim(pagine.back()).empty()) pagine.pop_back();
    EXPECT_EQ(static_cast<int>(pagine.size()), d.NumPagine());
    return pagine;
  }
  std::string Testo(long numRif) { return vb::Join(Pagine(numRif), "\f"); }

  // A line of the editable DDT.
  void Riga(int rigDet, const std::string& articolo, const std::string& descrizione, double qta,
            const std::string& altro = "", const std::string& valori = "") {
    Sql("Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, UM, ValUnitario, "
        "ValTotale, Iva" + altro + ") Values (2026, 3, " + std::to_string(rigDet) + ", " + std::to_string(rigDet + 100) +
        ", 'A', '" + articolo + "', '" + descrizione + "', " + std::to_string(qta) + ", 'PZ', 10, " +
        std::to_string(qta * 10) + ", '22'" + valori + ")");
  }

  dati::GestDatabase db_;
  std::string chiave_;
  std::map<std::string, std::string> parametri_;
  int stampe_ = 0;
};

struct Atteso {
  long numRif;
  std::vector<const char*> presenti, assenti;
};

void Verifica(const std::string& testo, const Atteso& a) {
  for (const char* p : a.presenti) EXPECT_NE(testo.find(p), std::string::npos) << a.numRif << ": " << p << "\n" << testo;
  for (const char* p : a.assenti) EXPECT_EQ(testo.find(p), std::string::npos) << a.numRif << ": " << p << "\n" << testo;
}

}  // namespace

TEST_P(DocumentoDdt, EachDemoDdtCarriesWhatTheLawAsks) {
  // The editable DDT printed with a prefix.
  Sql("Update DdtTest Set PreDoc = 'A', NumDoc = 3, DataDoc = " +
      vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(vb::Date::FromYmd(2026, 12, 10)), vb::vbDate) +
      " Where Anno = 2026 AND NumRif = 3");
  const Atteso casi[] = {
      {kDdtModificabile,
       {"Documento di trasporto", "Numero A/3 del 10/12/2026", "Velnor Demo Srl", "Via dell'Artigianato 21",
        "37135 Verona (VR)", "P.IVA 04567890231", "Destinatario", "Alimentari Bianchi Snc", "Via Garibaldi 7",
        "46100 Mantova (MN)", "P.IVA 03456780204", "Luogo di destinazione", "Punto vendita di Suzzara",
        "Piazza Castello 3", "46029 Suzzara (MN)", "Causale del trasporto", "Vendita", "Trasporto a cura del",
        "Vettore", "Trasporti Veloci Srl", "Via dell'Industria 12", "Targa FR123XY", "Inizio trasporto",
        "05/12/2026 ore 08:30", "OLIO5L", "Olio extravergine di oliva del Garda DOP", "Lotto L2026-045",
        "scad. 31/10/2027", "Corso HACCP per alimentaristi", "Prezzo", "Importo", "42,00", "Colli",
        "Aspetto dei beni", "Scatole", "Peso lordo kg", "42,5", "Porto", "Franco destino", "Totale documento",
        "520,34", "Dichiarazione d'intento n. 1 del 12/01/2026", "Firma del conducente", "Firma del destinatario",
        "Pagina 1 di 1"},
       {}},
      {kDdtEvaso,
       {"Numero 1 del 05/11/2026", "Ferramenta Rossi Srl", "Via Roma 15", "Matricole: TR18-000101, TR18-000102",
        "Merce consegnata al piano terra", "Vs. ordine n. 118", "Magazzino", "671,61"},
       {"Dichiarazione d'intento"}},
      {kDdtStampato,
       {"Numero 2 del 20/11/2026", "Boutique Eleganza", "Medium / Blu notte", "Large / Nero", "Small", "Mittente",
        "14:30", "Corriere Espresso Nord Spa", "332,45"},
       {"Luogo di destinazione"}},
      // A transfer: no prices (the document type keeps them off), the store
      // the goods go to as the place of delivery.
      {kDdtInterno,
       {"Trasferimento tra magazzini", "Negozio di Verona centro", "Medium / Rosso", "Quantità", "Pagina 1 di 1"},
       {"Prezzo", "Importo", "Totale documento", "18,50"}},
  };
  for (const Atteso& a : casi) Verifica(Testo(a.numRif), a);
}

TEST_P(DocumentoDdt, NotesPrintAsTheirModeSaysAndALineWithoutDescriptionTakesTheArticles) {
  Sql("Delete from DdtDett Where Anno = 2026 AND NumRif = 3");
  Sql("Delete from DdtRintraccia Where Anno = 2026 AND NumReg = 3");
  const struct {
    const char* modo;
    bool stampata;
  } modi[] = {{"A", true}, {"S", true}, {"N", false}, {"E", false}, {"", true}};
  int riga = 0;
  for (const auto& m : modi) {
    ++riga;
    Riga(riga, kArticoloViti, "", 1, ", NotaSopra, NotaSopraStamp, NotaSotto, NotaSottoStamp",
         ", 'Sopra " + std::to_string(riga) + "', '" + m.modo + "', 'Sotto " + std::to_string(riga) + "', '" + m.modo +
             "'");
  }
  const std::string t = Testo(3);
  riga = 0;
  for (const auto& m : modi) {
    ++riga;
    for (const std::string& nota : {"Sopra " + std::to_string(riga), "Sotto " + std::to_string(riga)})
      EXPECT_EQ(t.find(nota) != std::string::npos, m.stampata) << m.modo << " " << nota << "\n" << t;
  }
  EXPECT_NE(t.find("Viti inox"), std::string::npos) << t;
}

TEST_P(DocumentoDdt, ManyLinesMakeSeveralPagesEachWithTheHeader) {
  for (int i = 1; i <= 140; ++i)
    Riga(100 + i, kArticoloViti,
         "Riga numero " + std::to_string(i) + " con una descrizione lunga che va a capo almeno una volta "
                                              "nella colonna",
         i);
  const std::vector<std::string> pagine = Pagine(3);
  ASSERT_GE(pagine.size(), 3u);
  const std::string di = " di " + std::to_string(pagine.size());
  for (size_t i = 0; i < pagine.size(); ++i) {
    const std::string& p = pagine[i];
    EXPECT_NE(p.find("Documento di trasporto"), std::string::npos) << i;
    EXPECT_NE(p.find("Velnor Demo Srl"), std::string::npos) << i;
    EXPECT_NE(p.find("Alimentari Bianchi Snc"), std::string::npos) << i;
    EXPECT_NE(p.find("Descrizione"), std::string::npos) << i;
    EXPECT_NE(p.find("Pagina " + std::to_string(i + 1) + di), std::string::npos) << i << "\n" << p;
  }
  // Every line is there once, the last ones and the totals on the last page.
  const std::string tutto = vb::Join(pagine, "\f");
  for (int i : {1, 57, 140}) {
    const std::string r = "Riga numero " + std::to_string(i) + " ";
    EXPECT_NE(tutto.find(r), std::string::npos) << r;
    EXPECT_EQ(tutto.find(r), tutto.rfind(r)) << r;
  }
  EXPECT_NE(pagine.back().find("Riga numero 140 "), std::string::npos);
  EXPECT_NE(pagine.back().find("Totale documento"), std::string::npos);
  EXPECT_NE(pagine.back().find("Firma del destinatario"), std::string::npos);
  EXPECT_EQ(pagine.front().find("Firma del destinatario"), std::string::npos);
}

// The lines' columns where their table puts them, with the prices and
// without: the headings side by side at the table's widths, filling the
// width between the margins, and each cell of a line under its heading,
// showing its column of the line.
TEST_P(DocumentoDdt, TheLinesColumnsStandWhereTheirTableSays) {
  Sql("Delete from DdtDett Where Anno = 2026 AND NumRif = 3");
  Sql("Delete from DdtRintraccia Where Anno = 2026 AND NumReg = 3");
  const dati::TabellaCat* tabella = nullptr;
  for (const dati::TabellaCat& t : dati::SchemaDitta())
    if (vb::UgualeTesto(t.nome, "DdtDett")) tabella = &t;
  ASSERT_NE(tabella, nullptr);
  // One line with something in every printed column: a text column holds
  // its own name in small letters (as much of it as fits; never a
  // heading), a number 2.
  std::vector<std::string> testi;
  std::string campi, valori;
  for (const stampaddt::ColonnaStampata& c : stampaddt::kColonneStampate) {
    ASSERT_GE(tabella->Colonna(c.campo), 0) << c.campo;
    const dati::ColonnaCat& campo = tabella->colonne[static_cast<size_t>(tabella->Colonna(c.campo))];
    const bool testo = campo.tipo == dati::TipoCampo::Testo;
    std::string v = vb::LCase(c.campo);
    if (campo.lunghezza > 0) v = v.substr(0, static_cast<size_t>(campo.lunghezza));
    testi.push_back(testo ? v : std::string());
    campi += ", " + std::string(c.campo);
    valori += ", " + (testo ? vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(v), vb::vbString) : std::string("2"));
  }
  ASSERT_FALSE(testi[0].empty()) << "the line is found on the page by its first column's text";
  Sql("Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga" + campi + ") Values (2026, 3, 1, 101, 'A'" +
      valori + ")");

  for (const bool prezzi : {true, false}) {
    SCOPED_TRACE(prezzi ? "con i prezzi" : "senza prezzi");
    Sql(std::string("Update DdtTest Set PrezzoDDT = '") + (prezzi ? "S" : "0") + "' Where Anno = 2026 AND NumRif = 3");
    const stampa::Documento d = stampaddt::ComponiDdt(db_, chiave_, kAnno, 3);
    ASSERT_GE(d.NumPagine(), 1);
    const std::vector<stampa::ElementoPagina>& pagina = d.pagine[0].elementi;
    auto scritti = [&](const std::string& t) {
      std::vector<const stampa::ElementoPagina*> out;
      for (const auto& e : pagina)
        if (e.tipo == stampa::TipoElemento::Testo && e.testo == t) out.push_back(&e);
      return out;
    };
    const auto prima = scritti(testi[0]);
    ASSERT_EQ(prima.size(), 1u);
    const double yRiga = prima[0]->y;
    std::vector<const stampa::ElementoPagina*> titoli;
    for (const stampaddt::ColonnaStampata& c : stampaddt::kColonneStampate) {
      const double larghezza = prezzi ? c.conPrezzi : c.senzaPrezzi;
      const std::string titolo = stampaddt::Didascalia(c.titolo, "");
      const auto t = scritti(titolo);
      ASSERT_EQ(t.size(), larghezza > 0 ? 1u : 0u) << titolo;
      titoli.push_back(t.empty() ? nullptr : t[0]);
    }
    ASSERT_NE(titoli[0], nullptr);
    const double sinistra = titoli[0]->x - 2;
    double x = sinistra;
    for (size_t i = 0; i < std::size(stampaddt::kColonneStampate); ++i) {
      const stampaddt::ColonnaStampata& c = stampaddt::kColonneStampate[i];
      const std::string titolo = stampaddt::Didascalia(c.titolo, "");
      if (!titoli[i]) continue;
      const double larghezza = prezzi ? c.conPrezzi : c.senzaPrezzi;
      EXPECT_DOUBLE_EQ(titoli[i]->x, x + 2) << titolo;
      EXPECT_DOUBLE_EQ(titoli[i]->w, larghezza - 4) << titolo;
      EXPECT_DOUBLE_EQ(titoli[i]->y, titoli[0]->y) << titolo;
      EXPECT_EQ(titoli[i]->allinea, c.allinea) << titolo;
      // The line's cell under the heading: a text as the line stores it
      // (a discount with its sign after; a narrow column wraps it, its
      // first row the text's beginning), a number in some form.
      const stampa::ElementoPagina* cella = nullptr;
      for (const auto& e : pagina)
        if (e.tipo == stampa::TipoElemento::Testo && e.y == yRiga && e.x == titoli[i]->x) cella = &e;
      ASSERT_NE(cella, nullptr) << titolo;
      EXPECT_DOUBLE_EQ(cella->w, titoli[i]->w) << titolo;
      EXPECT_EQ(cella->allinea, c.allinea) << titolo;
      if (!testi[i].empty())
        EXPECT_TRUE(cella->testo.rfind(testi[i], 0) == 0 || testi[i].rfind(cella->testo, 0) == 0)
            << titolo << ": " << cella->testo;
      else
        EXPECT_FALSE(vb::Trim(cella->testo).empty()) << titolo;
      x += larghezza;
    }
    // The same margin on the right.
    EXPECT_NEAR(x, d.larghezza - sinistra, 1);
  }
}

// The command lines print what they ask: subtotals, a new page, rows
// skipped, no final totals; the batch/lot pair a line carries (a line
// split with F12) prints under it where the user works with pairs.
TEST_P(DocumentoDdt, CommandLinesAndBatchLotPairsPrintWhatTheyAsk) {
  Sql("Delete from DdtDett Where Anno = 2026 AND NumRif = 3");
  Sql("Delete from DdtRintraccia Where Anno = 2026 AND NumReg = 3");
  G().gfLeggiParPers = [](const std::string& sezione, const std::string& nome, const vb::Variant& def) {
    return vb::UgualeTesto(sezione, "DDT") && vb::UgualeTesto(nome, "RicPartLotti") ? vb::Variant("S") : def;
  };
  auto comando = [&](int rigDet, const std::string& c, const std::string& parametro = "") {
    Sql("Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Comando, NotaSopra) Values (2026, 3, " +
        std::to_string(rigDet) + ", " + std::to_string(rigDet + 100) + ", 'C', '" + c + "', " +
        (parametro.empty() ? std::string("Null") : "'" + parametro + "'") + ")");
  };
  Riga(1, kArticoloViti, "Prima riga", 1);
  comando(2, "TT");
  Riga(3, kArticoloViti, "Seconda riga", 2);
  comando(4, "TZ");
  Riga(5, kArticoloViti, "Terza riga", 4, ", DescPers1, DescPers3", ", 'P-7', 'L-9'");
  comando(6, "TT");
  comando(7, "PA");
  Riga(8, kArticoloViti, "Dopo il salto", 1);
  comando(9, "SR", "200");
  Riga(10, kArticoloViti, "Dopo le righe saltate", 1);
  comando(11, "NS");
  const std::vector<std::string> p = Pagine(3);
  ASSERT_EQ(p.size(), 3u) << vb::Join(p, "\f");
  const std::string& uno = p[0];
  const size_t t1 = uno.find("Totale parziale"), t2 = uno.find("Totale parziale", t1 + 1),
               t3 = uno.find("Totale parziale", t2 + 1);
  ASSERT_NE(t3, std::string::npos) << uno;
  EXPECT_NE(uno.substr(t1, 60).find("10,00"), std::string::npos) << uno;
  EXPECT_NE(uno.substr(t2, 60).find("30,00"), std::string::npos) << uno;
  EXPECT_NE(uno.substr(t3, 60).find("40,00"), std::string::npos) << uno;
  EXPECT_NE(uno.find("Partita P-7 Lotto L-9"), std::string::npos) << uno;
  EXPECT_EQ(uno.find("Dopo il salto"), std::string::npos) << uno;
  EXPECT_NE(p[1].find("Dopo il salto"), std::string::npos) << p[1];
  EXPECT_NE(p[2].find("Dopo le righe saltate"), std::string::npos) << p[2];
  EXPECT_EQ(vb::Join(p, "\f").find("Totale documento"), std::string::npos);
  EXPECT_NE(p[2].find("Firma del destinatario"), std::string::npos);

  // A few rows skipped stay on the page.
  Sql("Update DdtDett Set NotaSopra = '3' Where Anno = 2026 AND NumRif = 3 AND Comando = 'SR'");
  Sql("Delete from DdtDett Where Anno = 2026 AND NumRif = 3 AND Comando = 'PA'");
  EXPECT_EQ(Pagine(3).size(), 1u);
}

// The print's numbering (the year's highest printed number, whether a
// number is taken, in a series of a prefix and of a year of the date)
// reaches its rows through the index on (Anno, NumDoc): its cost stays the
// same however many DDTs the year holds.
TEST_P(DocumentoDdt, TheNumberingReadsByTheIndexOnYearAndNumber) {
  dati::Connessione& m = db_.Motore(chiave_);
  for (const std::string sql :
       {"Select Max(NumDoc) as M from DdtTest Where Anno = 2026",
        "Select Count(*) as N from DdtTest Where Anno = 2026 AND NumDoc = 7",
        "Select Count(*) as N from DdtTest Where Anno In (2026, 2027, 2028) AND (PreDoc Is Null Or PreDoc = '') AND "
        "NumDoc > 0 AND (year(DataDoc) = 2027 OR (DataDoc Is Null AND Anno = 2027)) AND NumDoc = 7 AND "
        "(Anno <> 2026 OR NumRif <> 3)"}) {
    const std::string tradotta = db_.Traduci(chiave_, sql)->sql;
    std::string piano;
    if (m.Tipo() == dati::TipoMotore::Server) {
      // A test company is small: told not to read the table whole, the
      // server shows which index can serve.
      m.Esegui("SET enable_seqscan = off");
      for (const auto& r : m.Interroga("EXPLAIN " + tradotta).righe) piano += r.at(0).ToString() + "\n";
      m.Esegui("RESET enable_seqscan");
    } else {
      for (const auto& r : m.Interroga("EXPLAIN QUERY PLAN " + tradotta).righe) piano += r.back().ToString() + "\n";
    }
    EXPECT_NE(vb::LCase(piano).find("ix_ddttest_numdoc"), std::string::npos) << sql << "\n" << piano;
  }
}

TEST_P(DocumentoDdt, TheExportTypePrintsInTheCustomersLanguage) {
  // The editable DDT moved to the German customer on the export type.
  Sql("Update DdtTest Set FattDocumento = '" + std::string(kDocDdtExport) + "', GruppoCli = '" + kGruppoClienti +
      "', MastroCli = '" + kMastroClienti + "', ContoCli = '" + kCliente5 +
      "', Lingua = 'DE', PdcDicIntenti = 0, IndSped = Null, RagSoc = Null, RagSoc2 = Null, IndirizzoSped = Null, "
      "CAPSped = Null, LocalitaSped = Null, PrSped = Null Where Anno = 2026 AND NumRif = 3");
  Riga(9, kArticoloMatricole, "Trapano avvitatore a batteria 18V", 1);
  const Atteso tedesco{kDdtModificabile,
                       {"Lieferschein", "Empfänger", "Alpen Handel GmbH", "München", "USt-IdNr. DE123456789",
                        "Akku-Bohrschrauber 18 V", "Menge", "Charge L2026-045", "Unterschrift des Fahrers",
                        "Seite 1 von 1"},
                       {"Documento di trasporto", "Trapano avvitatore", "Pagina 1 di 1"}};
  Verifica(Testo(3), tedesco);
  // The same DDT on the ordinary type stays Italian.
  Sql("Update DdtTest Set FattDocumento = '" + std::string(kDocDdt) + "' Where Anno = 2026 AND NumRif = 3");
  const Atteso italiano{kDdtModificabile,
                        {"Documento di trasporto", "Trapano avvitatore", "Pagina 1 di 1"},
                        {"Lieferschein", "Akku-Bohrschrauber"}};
  Verifica(Testo(3), italiano);
}

// The PDF's title as pdfinfo reads it: the DDT by its printed number and
// date, or by its reference while it has no number.
TEST_P(DocumentoDdt, ThePdfIsTitledByTheDdtsNumberAndDate) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  auto titolo = [&](long numRif) {
    const stampa::Documento d = stampaddt::ComponiDdt(db_, chiave_, kAnno, numRif);
    const std::string pdf = dir_.Percorso("titolo" + std::to_string(++stampe_) + ".pdf");
    std::string errore;
    EXPECT_TRUE(stampa::ScriviPdf(d, 0, d.NumPagine() - 1, pdf, errore)) << errore;
    const std::string info = pdf + ".info";
    EXPECT_EQ(std::system(("pdfinfo -enc UTF-8 '" + pdf + "' > '" + info + "'").c_str()), 0);
    std::ifstream f(info);
    for (std::string riga; std::getline(f, riga);)
      if (riga.rfind("Title:", 0) == 0) return vb::Trim(riga.substr(6));
    return std::string("<nessun titolo>");
  };
  Sql("Update DdtTest Set PreDoc = 'A', NumDoc = 3, DataDoc = " +
      fc.ValoreSql(vb::Variant(vb::Date::FromYmd(2026, 12, 10)), vb::vbDate) + " Where Anno = 2026 AND NumRif = 3");
  EXPECT_EQ(titolo(kDdtModificabile), "DDT A/3 del 10/12/2026");
  Sql("Update DdtTest Set PreDoc = Null Where Anno = 2026 AND NumRif = 3");
  EXPECT_EQ(titolo(kDdtModificabile), "DDT 3 del 10/12/2026");
  // Not printed yet: its reference and the reference's date.
  Sql("Update DdtTest Set NumDoc = 0, DataDoc = Null, DataRif = " +
      fc.ValoreSql(vb::Variant(vb::Date::FromYmd(2026, 12, 4)), vb::vbDate) + " Where Anno = 2026 AND NumRif = 3");
  EXPECT_EQ(titolo(kDdtModificabile), "DDT rif. 2026/3 del 04/12/2026");
}

// The header's note, printed when the DDT says so, whole however long it
// is: its rows go on over the pages, and the foot (goods, totals,
// signatures) follows it on the last page. A short note, one of 10,000
// characters, one of many short lines; read back from the PDF.
TEST_P(DocumentoDdt, ThePrintedNoteIsWholeAndTheFootFollowsItOnTheLastPage) {
  // Numbered words, found on the pages in their order and once each.
  auto parole = [](const char* lettera, int n, const char* sep) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) {
      char b[16];
      std::snprintf(b, sizeof b, "%s%04d", lettera, i);
      v.push_back(b);
    }
    return std::make_pair(v, vb::Join(v, sep));
  };
  const auto lunga = parole("w", 1700, " ");
  const auto aCapo = parole("r", 300, "\r\n");
  ASSERT_GE(lunga.second.size(), 10000u);
  const struct {
    const char* nome;
    std::vector<std::string> parole;
    std::string nota;
    size_t pagine;  // at least
  } casi[] = {
      {"breve", {"Consegnare", "entro", "mezzogiorno"}, "Consegnare entro mezzogiorno", 1},
      {"10.000 caratteri", lunga.first, lunga.second, 3},
      {"molte righe", aCapo.first, aCapo.second, 3},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Sql("Update DdtTest Set StampoNota = 'S', Nota = " +
        vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(c.nota), vb::vbString) + " Where Anno = 2026 AND NumRif = 3");
    const std::vector<std::string> pagine = Pagine(3);
    ASSERT_GE(pagine.size(), c.pagine);
    const std::string tutto = vb::Join(pagine, "\f");
    size_t da = 0;
    for (const std::string& p : c.parole) {
      const size_t dove = tutto.find(p, da);
      ASSERT_NE(dove, std::string::npos) << p << " after " << da;
      EXPECT_EQ(tutto.rfind(p), dove) << p;
      da = dove + p.size();
    }
    const std::string& ultima = pagine.back();
    // The note's end on the last page, the foot after it.
    const size_t fine = ultima.find(c.parole.back());
    ASSERT_NE(fine, std::string::npos) << ultima;
    for (const char* piede : {"Colli", "Aspetto dei beni", "Porto", "Totale documento", "Firma del conducente",
                              "Firma del destinatario"}) {
      EXPECT_GT(ultima.find(piede, fine), fine) << piede << "\n" << ultima;
      EXPECT_NE(ultima.find(piede, fine), std::string::npos) << piede << "\n" << ultima;
    }
    for (size_t i = 0; i + 1 < pagine.size(); ++i) {
      EXPECT_EQ(pagine[i].find("Firma del destinatario"), std::string::npos) << i;
      EXPECT_NE(pagine[i].find("Segue"), std::string::npos) << i;
    }
    EXPECT_NE(ultima.find("Pagina " + std::to_string(pagine.size()) + " di " + std::to_string(pagine.size())),
              std::string::npos);
  }
}

// A note of n short lines for every n that takes it from the first page's
// room to past its end: wherever it ends (at a page's end too), every row
// is printed once, nothing is drawn below the page's margin, and the foot
// is on the last page, whole.
TEST_P(DocumentoDdt, ANoteEndingAnywhereOnThePageKeepsTheFootOnTheLastPage) {
  bool divisa = false;
  for (int n = 20; n <= 80; ++n) {
    SCOPED_TRACE(n);
    std::vector<std::string> righe;
    for (int i = 1; i <= n; ++i) righe.push_back("Riga di nota " + std::to_string(i));
    Sql("Update DdtTest Set StampoNota = 'S', Nota = " +
        vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(vb::Join(righe, "\r\n")), vb::vbString) +
        " Where Anno = 2026 AND NumRif = 3");
    const stampa::Documento d = stampaddt::ComponiDdt(db_, chiave_, kAnno, 3);
    std::map<std::string, std::vector<int>> dove;
    int pagineNota = 0;
    for (int p = 0; p < d.NumPagine(); ++p) {
      bool nota = false;
      for (const stampa::ElementoPagina& e : d.pagine[static_cast<size_t>(p)].elementi) {
        EXPECT_LE(e.y + e.h, d.altezza - 36 + 1e-6) << p << " " << e.testo;
        if (e.tipo != stampa::TipoElemento::Testo) continue;
        dove[e.testo].push_back(p);
        nota = nota || e.testo.rfind("Riga di nota ", 0) == 0;
      }
      pagineNota += nota ? 1 : 0;
    }
    for (const std::string& r : righe) EXPECT_EQ(dove[r].size(), 1u) << r;
    const int ultima = d.NumPagine() - 1;
    EXPECT_EQ(dove[righe.back()], std::vector<int>{ultima});
    for (const char* piede : {"Colli", "Porto", "Totale documento", "Firma del conducente", "Firma del destinatario"})
      EXPECT_EQ(dove[piede], std::vector<int>{ultima}) << piede;
    divisa = divisa || pagineNota > 1;
  }
  // Some of the notes went on over the page's end.
  EXPECT_TRUE(divisa);
}

// A line whose note under it is longer than a page: the note goes on over
// the next pages, every word once and in its order, nothing drawn below
// the page's margin, the foot on the last page.
TEST_P(DocumentoDdt, ALinesNoteLongerThanAPageGoesOnOverTheNext) {
  Sql("Delete from DdtDett Where Anno = 2026 AND NumRif = 3");
  Sql("Delete from DdtRintraccia Where Anno = 2026 AND NumReg = 3");
  std::vector<std::string> parole;
  for (int i = 1; i <= 1500; ++i) parole.push_back("s" + std::to_string(10000 + i));
  Riga(1, kArticoloViti, "Viti con nota", 1, ", NotaSotto, NotaSottoStamp",
       ", " + vb::FunzioniComuni::Istanza().ValoreSql(vb::Variant(vb::Join(parole)), vb::vbString) + ", 'S'");
  const stampa::Documento d = stampaddt::ComponiDdt(db_, chiave_, kAnno, 3);
  ASSERT_GE(d.NumPagine(), 2);
  for (int p = 0; p < d.NumPagine(); ++p)
    for (const stampa::ElementoPagina& e : d.pagine[static_cast<size_t>(p)].elementi)
      EXPECT_LE(e.y + e.h, d.altezza - 36 + 1e-6) << p << " " << e.testo;
  const std::vector<std::string> pagine = Pagine(3);
  const std::string tutto = vb::Join(pagine, "\f");
  size_t da = 0;
  for (const std::string& p : parole) {
    const size_t dove = tutto.find(p, da);
    ASSERT_NE(dove, std::string::npos) << p;
    da = dove + p.size();
  }
  EXPECT_NE(pagine.back().find("Firma del destinatario"), std::string::npos);
}

// A discount chain stays on its row in the discounts' column, smaller when
// the column is too narrow for it: never wrapped onto a second row.
TEST_P(DocumentoDdt, ADiscountChainStaysOnOneRowInItsColumn) {
  Sql("Delete from DdtDett Where Anno = 2026 AND NumRif = 3");
  Sql("Delete from DdtRintraccia Where Anno = 2026 AND NumReg = 3");
  const char* catene[] = {"10+5+2", "50+10+5+2.5", "10,5+20,25+30,75+4,5"};
  int rigDet = 0;
  for (const char* c : catene) Riga(++rigDet, kArticoloViti, "Viti con sconto", 2, ", ScontoTot", ", '" + std::string(c) + "'");
  const stampa::Documento d = stampaddt::ComponiDdt(db_, chiave_, kAnno, 3);
  ASSERT_EQ(d.NumPagine(), 1);
  const std::vector<stampa::ElementoPagina>& pagina = d.pagine[0].elementi;
  const stampa::ElementoPagina* titolo = nullptr;
  for (const auto& e : pagina)
    if (e.tipo == stampa::TipoElemento::Testo && e.testo == "Sconti") titolo = &e;
  ASSERT_NE(titolo, nullptr);
  for (const char* c : catene) {
    const std::string atteso = std::string(c) + "%";
    std::vector<const stampa::ElementoPagina*> celle;
    for (const auto& e : pagina)
      if (e.tipo == stampa::TipoElemento::Testo && e.x == titolo->x && e.y > titolo->y) celle.push_back(&e);
    const stampa::ElementoPagina* cella = nullptr;
    for (const auto* e : celle)
      if (e->testo == atteso) cella = e;
    ASSERT_NE(cella, nullptr) << atteso;
    EXPECT_DOUBLE_EQ(cella->w, titolo->w);
    EXPECT_LE(stampa::LarghezzaTesto(d.fonts[static_cast<size_t>(cella->font)], atteso), cella->w) << atteso;
    // The usual chains at the lines' own size; only a chain longer than
    // the column prints smaller.
    if (atteso.size() <= 12) {
      EXPECT_GE(d.fonts[static_cast<size_t>(cella->font)].punti, 7) << atteso;
    }
  }
  // Only the three chains in the column: no piece of one on a row of its own.
  size_t sotto = 0;
  for (const auto& e : pagina)
    if (e.tipo == stampa::TipoElemento::Testo && e.x == titolo->x && e.y > titolo->y) ++sotto;
  EXPECT_EQ(sotto, std::size(catene));
  const std::string t = Testo(3);
  for (const char* c : catene) EXPECT_NE(t.find(std::string(c) + "%"), std::string::npos) << c << "\n" << t;
}

INSTANTIATE_TEST_SUITE_P(Motori, DocumentoDdt, ::testing::Values(Motore::SQLite, Motore::Server), prova::NomeMotore);

TEST(NumeroStampato, ThePrefixAndItsSeparator) {
  EXPECT_EQ(stampaddt::NumeroStampato("A", 3, "/"), "A/3");
  EXPECT_EQ(stampaddt::NumeroStampato(" B ", 12, "-"), "B-12");
  EXPECT_EQ(stampaddt::NumeroStampato("", 7, "/"), "7");
}

TEST(TitoloDocumento, NumberedOrByItsReference) {
  EXPECT_EQ(stampaddt::TitoloDocumento("A", 3, "10/12/2026", 2026, 7, "09/12/2026", "/"), "DDT A/3 del 10/12/2026");
  EXPECT_EQ(stampaddt::TitoloDocumento("", 3, "10/12/2026", 2026, 7, "", "/"), "DDT 3 del 10/12/2026");
  EXPECT_EQ(stampaddt::TitoloDocumento("B", 12, "", 2026, 7, "09/12/2026", "-"), "DDT B-12");
  EXPECT_EQ(stampaddt::TitoloDocumento("A", 0, "", 2026, 7, "09/12/2026", "/"), "DDT rif. 2026/7 del 09/12/2026");
  EXPECT_EQ(stampaddt::TitoloDocumento("A", 0, "", 2026, 7, "", "/"), "DDT rif. 2026/7");
}

// A heading and the values it introduces read as one sentence in each of
// the customer's languages, the values where that language puts them.
TEST(Didascalie, AHeadingWithItsValuesReadsWholeInEachLanguage) {
  struct Caso {
    DidascalieDdt nome;
    std::vector<std::string> parti;
    const char *it, *en, *de;
  };
  const Caso casi[] = {
      {DidascalieDdt::NumeroDel, {"A/3", "10/12/2026"}, "Numero A/3 del 10/12/2026", "Number A/3 of 10/12/2026",
       "Nummer A/3 vom 10/12/2026"},
      {DidascalieDdt::RifDel, {"2026", "7", ""}, "Rif. 2026/7 del ", "Ref. 2026/7 of ", "Ref. 2026/7 vom "},
      {DidascalieDdt::DataOra, {"10/12/2026", "08:30"}, "10/12/2026 ore 08:30", "10/12/2026 at 08:30",
       "10/12/2026 um 08:30"},
      {DidascalieDdt::LottoScadenza, {"L1", "31/12/2027"}, "Lotto L1 scad. 31/12/2027", "Lot L1 exp. 31/12/2027",
       "Charge L1 MHD 31/12/2027"},
      {DidascalieDdt::PartitaLotto, {"P1", "L1"}, "Partita P1 Lotto L1", "Batch P1 Lot L1", "Partie P1 Charge L1"},
      {DidascalieDdt::DichiarazioneIntentoProtocollo, {"5", "02/01/2026", "123"},
       "Dichiarazione d'intento n. 5 del 02/01/2026, protocollo 123",
       "Declaration of intent no. 5 of 02/01/2026, receipt 123", "Absichtserklärung Nr. 5 vom 02/01/2026, Protokoll 123"},
      {DidascalieDdt::Pagina, {"1", "2"}, "Pagina 1 di 2", "Page 1 of 2", "Seite 1 von 2"},
      {DidascalieDdt::TotaleParziale, {"EUR", "1.234,50"}, "Totale parziale EUR 1.234,50", "Subtotal EUR 1.234,50",
       "Zwischensumme EUR 1.234,50"},
      {DidascalieDdt::Segue, {}, "Segue ...", "Continued ...", "Fortsetzung ..."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.it);
    std::vector<std::string_view> v(c.parti.begin(), c.parti.end());
    auto in = [&](const char* lingua) {
      switch (v.size()) {
        case 0: return messaggi::TestoIn(c.nome, lingua);
        case 2: return messaggi::TestoIn(c.nome, lingua, {v[0], v[1]});
        default: return messaggi::TestoIn(c.nome, lingua, {v[0], v[1], v[2]});
      }
    };
    EXPECT_EQ(in("it"), c.it);
    EXPECT_EQ(in("en"), c.en);
    EXPECT_EQ(in("de"), c.de);
  }
  // A language the document speaks by its code in table Lingue.
  EXPECT_EQ(stampaddt::Didascalia(DidascalieDdt::Segue, "TEDESCO"), "Fortsetzung ...");
  EXPECT_EQ(stampaddt::Didascalia(DidascalieDdt::Segue, "FR"), "Segue ...");
}

TEST(Spezza, LongTextsBreakAtBlanksAndLongWordsAreCut) {
  const stampa::FontStampa f{"Arial", 9};
  for (const auto& r : stampaddt::Spezza("uno due tre quattro cinque sei sette otto nove dieci", f, 60))
    EXPECT_LE(stampa::LarghezzaTesto(f, r), 60) << r;
  const auto parti = stampaddt::Spezza(std::string(200, 'x') + "\r\nfine", f, 80);
  ASSERT_GE(parti.size(), 3u);
  EXPECT_EQ(parti.back(), "fine");
  std::string unito;
  for (size_t i = 0; i + 1 < parti.size(); ++i) unito += parti[i];
  EXPECT_EQ(unito, std::string(200, 'x'));
}
