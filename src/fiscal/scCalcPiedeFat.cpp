// The footer engine: the run, its reset and error log, the queries, the
// reading of the header and of the stamp-duty parameters.
#include "fiscal/scCalcPiedeFat.h"

#include <algorithm>
#include <exception>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "fiscal/Ambiente.h"
#include "fiscal/Piede_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Calcolo.h"

namespace {

using vb::FC;

// The most error lines a run writes; AggRigaLog goes on counting past it.
constexpr int kMaxRigheLog = 30;

}  // namespace

scCalcPiedeFat::scCalcPiedeFat() = default;
scCalcPiedeFat::~scCalcPiedeFat() = default;

// ------------------------------------------------------------------ run

void scCalcPiedeFat::CalcPiedeFat(const ParCalcPiedeFat& a) {
  // The names are bound by position, so they must follow the order of the members of
  // ParCalcPiedeFat.
  const auto& [piAnno, plNumRif, pbCalcRitAcc, pdPercRitAcc, pvAddBolli] = a;
  // One object can run document after document: the results are cleared here, and the working
  // values of the previous run just below.
  AzzeraVarPiede();
  miAnno = piAnno;
  mlNumRif = plNumRif;
  mbCalcRitAcc = pbCalcRitAcc;
  mbRitAccFatta = false;
  mbBolli = mbBolliScad = false;
  msIvaBolli.clear();
  msContoBolli.clear();
  mcPercBolli = mcArrotBolli = mcMaxNoBollo = mcBolloEsente = vb::Currency();
  msModoArrBolli.clear();
  mdMinBolli = mdMaxBolli = 0;
  std::fill(std::begin(mcScaglione), std::end(mcScaglione), vb::Currency());
  std::fill(std::begin(mcBolloScag), std::end(mcBolloScag), vb::Currency());
  mcMerceNetta = vb::Currency();
  // These keys refer to recordsets of the previous run, which let go of them at its end. An entry
  // left in mmRileggibili would make Apri hand back a key that is no longer open.
  mkTesta.clear();
  mkBolli.clear();
  mkDett.clear();
  mmRileggibili.clear();
  msSqlEseguite.clear();
  mmPercSconto.clear();

  try {
    // The order matters: the header supplies the currency, the decimals and the flags that the
    // later phases use. Without a header, or when LeggiDettagli returns false, the remaining
    // phases are skipped.
    if (LeggiTestata()) {
      LeggiBolli();
      if (LeggiDettagli()) {
        LeggiSpese();
        RipartizioneIvaSpese();
        // A run with pbCalcRitAcc set leaves out both the withholding and the stamp duty, which
        // keeps the nested run of the withholding phase from starting another.
        if (!pbCalcRitAcc) CalcolaRitenuta(pdPercRitAcc);
        CalcolaTotali();
        // mbBolli is true just when LeggiBolli found its parameters, so a currency other than lira
        // or euro has no stamp duty.
        if (!pbCalcRitAcc && mbBolli) CalcolaBolli(pvAddBolli);
        ParteFinale();
      }
    }
  } catch (const vb::Errore& e) {
    // An error that cuts the run short is kept apart from the log as well. Errors noted through
    // AggErrore alone, such as a missing header, leave these two fields cleared.
    olErroreFermo = e.Number();
    osErroreFermo = e.Description();
    AggErrore(e.Number(), e.Description());
  } catch (const std::exception& e) {
    olErroreFermo = vb::ErrChiamataNonValida;
    osErroreFermo = e.what();
    AggErrore(vb::ErrChiamataNonValida, e.what());
  }
  msFase.clear();
  // Gives up this run's hold on the shared recordsets; an outer run holding the same object keeps
  // them open.
  moRs.reset();
}

// Clears the results and the error log but not the table names or osTipoGest, which the caller
// sets once and may rely on over several runs.
void scCalcPiedeFat::AzzeraVarPiede() {
  ogIve.Clear();
  odTotMerce = odTotEsente = odTotEsenteAppBol = odTotSpese = odTotFattura = odTotIva =
      odTotBolli = odAbbuono = odAcconto = odTotOmaggi = odTotOmaggiNoIva = odTotPagare =
          odTotImponibile = odTotImpOmaggi = odTotImpRitAcc = odTotImpRitAccEff = odRitAcc =
              odScontoPag = vb::Currency();
  obFattEsente = obApplScontoPag = obOmaSIvaPres = obOmaTotPres = false;
  osErrori.clear();
  olErroreFermo = 0;
  osErroreFermo.clear();
  osGruppoBol.clear();
  osMastroBol.clear();
  osContoBol.clear();
  osScontoPag.clear();
  oiNumErrori = 0;
  oiNumSconti = 0;
  // Back to a single zero element, matching the count of 0 above.
  mdTotMerceSco.assign(1, 0.0);
  ogSpese.Azzera();
  ogSpesePerc.Azzera();
}

// ------------------------------------------------------------ error log

void scCalcPiedeFat::AggRigaLog(const std::string& psRiga) {
  // At most 30 lines; the dots say that more were counted than written.
  if (oiNumErrori < kMaxRigheLog) {
    // The text is added as it comes: a caller that wants a line end must include it, as AggErrore
    // does.
    osErrori += psRiga;
  } else if (oiNumErrori == kMaxRigheLog) {
    osErrori += "..............";
  }
  // Capped, because one more than the largest int16_t would overflow.
  if (oiNumErrori < INT16_MAX) ++oiNumErrori;
}

// Adds the phase held in msFase at that moment, so a phase must set its name before doing anything
// that can fail.
void scCalcPiedeFat::AggErrore(long plNumErr, const std::string& psDescr) {
  AggRigaLog(messaggi::Testo(MsgPiede::ErroreDelCalcolo, {std::to_string(FC().CodiceErrore(plNumErr)), psDescr, msFase}) +
             "\r\n");
}

// -------------------------------------------------------------- queries

std::string scCalcPiedeFat::PrepSqlTesta() const {
  // Builds the header query with the lookups the footer needs. The columns depend on the header
  // table, since not all tables hold the same ones; Campo returns an empty value for a column left
  // out here.
  const std::string& T = osTabTesta;
  const bool fattura = vb::UgualeTesto(T, "FatTest");
  const bool acquisto = vb::UgualeTesto(T, "OrdAcqTes");
  // The selected account columns follow the table name, while the join to PianoConti follows
  // osTipoGest.
  const bool fornitore = vb::UgualeTesto(osTipoGest, "A");
  std::string s = "SELECT " + T + ".Acconto";
  // Selected just where the catalogue knows the column, otherwise the query would fail. When it is
  // left out, LeggiTestata reads the flag as not set.
  if (AziendaUtil::EsisteCampo(vb::Variant(T), vb::Variant("ScoPagSuDett"))) s += ", " + T + ".ScoPagSuDett";
  if (fattura) s += ", " + T + ".Abbuono" + ", " + T + ".Bolli";
  s += ", " + T + ".DataRif";
  if (!acquisto)
    s += ", " + T + ".GruppoCli" + ", " + T + ".MastroCli" + ", " + T + ".ContoCli" + ", " + T +
         ".PercRitAcc";
  else
    s += ", " + T + ".GruppoFor" + ", " + T + ".MastroFor" + ", " + T + ".ContoFor";
  if (fattura || vb::UgualeTesto(T, "DdtTest")) s += ", " + T + ".Peso";
  s += ", " + T + ".Moneta" + ", " + T + ".Pagamento" + ", " + T + ".PrezziIvati" + ", " + T +
       ".ScontoPag";
  s += ", FattDocumenti.RegimeMargine, FattDocumenti.Segno, FattDocumenti.FattDocumento";
  s += ", Monete.NumDec";
  s += ", PagTipi.TipoEffetto, PagTipi.AddBolli, Pagamenti.NumScad";
  s += ", TabIva.TipoIva";
  s += ", Stati.Cee,Stati.Iso";
  s += " FROM";
  // The database wants chained joins nested in parentheses: six are opened here and one is closed
  // after each of the first six joins. A further join needs one more of each.
  s += " ((((((" + T + " ";
  // Left joins throughout: a missing currency, payment or customer row leaves its columns Null but
  // keeps the header. An empty result therefore means that the header itself does not exist.
  s += " LEFT JOIN Monete ON " + T + ".Moneta = Monete.Moneta)";
  s += " LEFT JOIN FattDocumenti ON " + T + ".FattDocumento = FattDocumenti.FattDocumento)";
  s += " LEFT JOIN Pagamenti ON " + T + ".Pagamento = Pagamenti.Pagamento)";
  s += " LEFT JOIN PagTipi ON Pagamenti.PagTipo = PagTipi.PagTipo)";
  s += " LEFT JOIN TabIva ON " + T + ".Iva = TabIva.Iva)";
  s += " LEFT JOIN PianoConti";
  if (fornitore)
    s += " ON " + T + ".GruppoFor = PianoConti.Gruppo" + " AND " + T + ".MastroFor = PianoConti.Mastro" +
         " AND " + T + ".ContoFor = PianoConti.Conto)";
  else
    s += " ON " + T + ".GruppoCli = PianoConti.Gruppo" + " AND " + T + ".MastroCli = PianoConti.Mastro" +
         " AND " + T + ".ContoCli = PianoConti.Conto)";
  s += " LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato";
  s += " Where";
  s += " " + T + ".NumRif = " + FC().ValoreSql(vb::Variant(mlNumRif), vb::vbLong);
  s += " And " + T + ".Anno = " + FC().ValoreSql(vb::Variant(miAnno), vb::vbInteger);
  return s;
}

// The columns of `psTabella` the line walk reads (a null name: one it does
// not read this time), or all of them for a table the catalogue does not
// know. A document of thousands of lines is read
// whole: the other columns of its lines would be fetched, converted and
// dropped, most of the footer's reading cost on a server.
std::string scCalcPiedeFat::ColonneLette(const std::string& psTabella, std::initializer_list<const char*> pNomi) {
  // Without a catalogue entry the columns cannot be checked one by one, so the whole table is
  // selected.
  if (!AziendaUtil::EsisteTabella(vb::Variant(psTabella))) return psTabella + ".*";
  std::string s;
  for (const char* nome : pNomi) {
    if (!nome) continue;
    // A column the table lacks is passed over, since naming it would make the whole query fail.
    if (!AziendaUtil::EsisteCampo(vb::Variant(psTabella), vb::Variant(nome))) continue;
    if (!s.empty()) s += ",";
    s += psTabella + "." + nome;
  }
  // A table with none of them still gives its rows.
  return s.empty() ? psTabella + ".*" : s;
}

// Builds the line query from the flags LeggiTestata has set: mbGesTaglie, msRegimeMargine and the
// document keys must be ready by then.
std::string scCalcPiedeFat::PrepSqlDett(bool pbGestVuotiCauz) const {
  const std::string& D = osTabDett;
  const std::string& L = osTabLiv;
  // The deposit flag and the used-goods code count only where deposits are
  // managed and in the margin scheme: elsewhere they are not read.
  const std::string cauzione = pbGestVuotiCauz ? ",Articoli.Cauzione as ArtCauzione" : "";
  const bool margine = vb::UgualeTesto(msRegimeMargine, "S");
  // Group, master and account joined into one text, used both as the column Conto and for the
  // order. The & operator takes a Null part as empty text, where + would make the whole result
  // Null.
  const std::string conto = D + ".gruppoven & " + D + ".MastroVen & " + D + ".contoVen";
  const std::string numero = FC().ValoreSql(vb::Variant(mlNumRif), vb::vbLong);
  const std::string anno = FC().ValoreSql(vb::Variant(miAnno), vb::vbInteger);
  const std::string riga =
      ColonneLette(D, {"TipoRiga", "SoggRitAcc", "Omaggio", "CentroDiCosto", "CompGiornMens", "DataCompDa",
                       "DataCompA", "Iva", margine ? "BeneUsato" : nullptr, "FlScontoPag", "ValTotale",
                       "ValUnitario", "Qta", "ScontoTot"});
  // The VAT row's code alone: its descriptions are read once a code after
  // the walk (PrepSqlIvaCodici).
  const std::string iva = "TabIva.Iva AS IvaTab";
  std::string s;
  // With sizes managed, each line is joined to its levels: a line with three levels comes back as
  // three rows repeating the line's own columns. A line without levels still gives one row.
  if (!FC().Vuoto(vb::Variant(L)) && mbGesTaglie) {
    const std::string livello = ColonneLette(L, {"Livello1", "ValTotale", "ValUnitario", "Qta", "ScontoTot"});
    s = "SELECT " + riga + " ," + conto + " AS Conto" + "," + livello + " ," + iva + cauzione;
    s += " FROM ";
    // The extra join to Articoli needs its own pair of parentheses, opened here and closed just
    // before that join.
    if (pbGestVuotiCauz) s += "(";
    s += "(" + D + "  " + " LEFT JOIN TabIva ON " + D + ".Iva = TabIva.Iva)";
    s += " LEFT JOIN " + L + " ON " + D + ".RigLiv = " + L + ".RigLiv" + " AND " + D + ".NumRif = " + L +
         ".NumRif" + " AND " + D + ".Anno = " + L + ".Anno";
    if (pbGestVuotiCauz) s += ") LEFT JOIN Articoli ON " + D + ".Articolo = Articoli.Articolo";
    s += " Where " + D + ".NumRif = " + numero + " And " + D + ".Anno = " + anno;
    // This form of the query takes lines of type "M" and "A"; the other one returns all the lines
    // of the document.
    s += " and (" + D + ".TipoRiga = " + FC().ValoreSql(vb::Variant("M"), vb::vbString) + " or " + D +
         ".TipoRiga = " + FC().ValoreSql(vb::Variant("A"), vb::vbString) + ")";
  } else {
    s = "SELECT " + riga + "," + conto + " AS Conto," + iva + cauzione;
    s += " FROM ";
    if (pbGestVuotiCauz) s += "(";
    s += D + " LEFT JOIN TabIva ON " + D + ".Iva = TabIva.Iva";
    if (pbGestVuotiCauz) s += ") LEFT JOIN Articoli ON " + D + ".Articolo = Articoli.Articolo";
    s += " Where " + D + ".NumRif = " + numero + " And " + D + ".Anno = " + anno;
  }
  // Rows with the same VAT code and account come out next to each other, and within them in line
  // order.
  s += " order by " + D + ".Iva," + conto + "," + D + ".RigDet";
  return s;
}

// The VAT rows of the given codes.
std::string scCalcPiedeFat::PrepSqlIvaCodici(const std::vector<std::string>& pCodici) {
  // Needs at least one code: an empty vector leaves nothing between the parentheses of In. Each
  // code passes through ValoreSql as text, so quoting is handled there.
  std::string elenco;
  for (const std::string& c : pCodici) {
    if (!elenco.empty()) elenco += ",";
    elenco += FC().ValoreSql(vb::Variant(c), vb::vbString);
  }
  return "SELECT " +
         ColonneLette("TabIva", {"Iva", "DescrizioneBreve", "Descrizione", "DescrMemo", "TipoIva", "Aliquota",
                                 "ApplBolloEse"}) +
         " FROM TabIva Where TabIva.Iva In (" + elenco + ")";
}

// Takes all the columns of three tables, some with the same name, such as Iva and Spesa. Those
// must be read with their table in front.
std::string scCalcPiedeFat::PrepSqlSpese() const {
  const std::string& E = osTabSpese;
  std::string s = "SELECT " + E + ".*" + ",TabIva.*" + ",Spese.*";
  s += " FROM (" + E + " LEFT JOIN TabIva ON " + E + ".Iva = TabIva.Iva)";
  s += " LEFT JOIN Spese ON " + E + ".Spesa = Spese.Spesa";
  s += " Where " + E + ".Anno = " + FC().ValoreSql(vb::Variant(miAnno), vb::vbInteger);
  s += " And " + E + ".NumRif = " + FC().ValoreSql(vb::Variant(mlNumRif), vb::vbLong);
  // The same grouping as the lines: by VAT code, then by the account of the expense.
  s += " Order BY " + E + ".Iva" + " ,spese.gruppo & spese.Mastro & spese.conto";
  return s;
}

// ---------------------------------------------------- reading the rows

std::string scCalcPiedeFat::Apri(const std::string& psSql) {
  // The withholding phase and its nested run ask for the very rows of the
  // run's header, stamps, lines and expenses, which stay open: they walk
  // them again from the first row instead of reading them from the database
  // again.
  const scCalcPiedeFat* primo = mpEsterno && moRs && moRs == mpEsterno->moRs ? mpEsterno : this;
  // The outer run's list is used when both runs share the same recordset object, as its keys mean
  // nothing in a different one. Otherwise the run looks in its own list.
  if (moRs) {
    const auto it = primo->mmRileggibili.find(psSql);
    // The match is on the exact SQL text, so the two runs must build the query in the same way to
    // share its rows.
    if (it != primo->mmRileggibili.end()) {
      // Empty, it is at both ends and stays so.
      if (!(moRs->InizioRec(it->second) && moRs->FineRec(it->second))) moRs->PrimoRec(it->second);
      return it->second;
    }
  }
  if (!moRs) moRs = std::make_shared<dati::GestRecordset>();
  // Records the statements actually sent to the database; a query walked again does not get here.
  msSqlEseguite.push_back(psSql);
  return moRs->ApriRecordset(fiscal::DbAzienda(), G().gsConnAzienda, "", psSql);
}

// Opens a query and remembers its key under the SQL text. The recordset must then stay open until
// the run ends, because later calls to Apri with that text receive the same key.
std::string scCalcPiedeFat::ApriRileggibile(const std::string& psSql) {
  const std::string k = Apri(psSql);
  mmRileggibili[psSql] = k;
  return k;
}

// A column the query does not hold reads as empty: the header query, for
// one, selects Abbuono and Bolli only for invoices.
vb::Variant scCalcPiedeFat::Campo(const std::string& k, const std::string& psNome) const {
  dati::Recordset& rs = moRs->RecordsetDao(k);
  const int i = rs.Indice(psNome);
  if (i < 0) return vb::Variant();
  return rs.Valore(i);
}

std::string scCalcPiedeFat::Testo(const std::string& k, const std::string& psNome) const {
  return TestoDi(Campo(k, psNome));
}

double scCalcPiedeFat::Numero(const std::string& k, const std::string& psNome) const {
  return NumeroDi(Campo(k, psNome));
}

vb::Currency scCalcPiedeFat::Importo(const std::string& k, const std::string& psNome) const {
  return ImportoDi(Campo(k, psNome));
}

// Null and empty give an empty text. A value that already is a string is copied directly, without
// going through a conversion.
std::string scCalcPiedeFat::TestoDi(const vb::Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return {};
  if (const std::string* s = v.StringPtr()) return *s;
  return v.ToString();
}

double scCalcPiedeFat::NumeroDi(const vb::Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return 0;
  return FC().ValDouble(v, true);
}

vb::Currency scCalcPiedeFat::ImportoDi(const vb::Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return vb::Currency();
  // Text goes through a double, but a numeric value is converted straight to an amount and so
  // keeps its exact decimals.
  if (v.IsString()) return vb::Currency::FromDouble(FC().ValDouble(v, true));
  return v.ToCurrency();
}

// Rounding to the document decimals, mode "A": on an amount it is exact
// integer work on the ten-thousandths.
vb::Currency scCalcPiedeFat::Arr(vb::Currency c) const {
  // An amount holds four decimals at most, so there is nothing to round from 4 upwards.
  if (miNumDec >= 4) return c;
  // Negative decimals round to tens or hundreds, which the integer steps below do not cover; the
  // general rounding does it.
  if (miNumDec < 0) return ArrDouble(c.ToDouble());
  // The rounding step in ten-thousandths: with 2 decimals the loop runs twice and gives 100.
  int64_t unita = 1;
  for (int i = miNumDec; i < 4; ++i) unita *= 10;
  const int64_t r = c.Raw();
  int64_t q = r / unita;
  const int64_t resto = r % unita;
  // Halves go away from zero. At 2 decimals 12.345 is 123450: quotient 1234, remainder 50, and 50
  // * 2 reaches 100, so it becomes 1235, or 12.35. Division truncates towards zero, so -12.345
  // gives -1234 and -50, and the step of -1 makes it -12.35.
  if ((resto < 0 ? -resto : resto) * 2 >= unita) q += r < 0 ? -1 : 1;
  return vb::Currency::FromRaw(q * unita);
}

vb::Currency scCalcPiedeFat::ArrDouble(double d) const {
  return vb::Currency::FromDouble(calcolo::Arr(d, "A", miNumDec));
}

// --------------------------------------------------- phase 1: the header

bool scCalcPiedeFat::LeggiTestata() {
  // Reads the settings and the header row into the fields the later phases use. Returns false when
  // the header is missing, after logging it; a failure in reading is raised to CalcPiedeFat.
  msFase = messaggi::Testo(MsgPiede::FaseLetturaTestata);
  const std::string& T = osTabTesta;
  mbGesTaglie = vb::UgualeTesto(fiscal::LeggiParam("Mag.GesTaglie"), "S");
  // Joined in the same order as the column Conto of the line query, so both have the same form.
  msContoVenDef = fiscal::LeggiParam("CauCon.GruppoVen") + fiscal::LeggiParam("CauCon.MastroVen") +
                  fiscal::LeggiParam("CauCon.ContoVen");
  mbGestVuotiCauz = vb::UCase(fiscal::LeggiParPers("Fatture", "GestVuotiCauz", "")) == "S";
  obCassaPrevNoImpon = vb::UCase(fiscal::LeggiParPers("Tutti", "CassaPrevNoImpon", "")) == "S";

  mkTesta = ApriRileggibile(PrepSqlTesta());
  if (moRs->NessunRecord(mkTesta)) {
    AggErrore(0, messaggi::Testo(MsgPiede::TestataNonTrovata, {std::to_string(mlNumRif), std::to_string(miAnno)}));
    return false;
  }
  mbScoPagSuDett = vb::UgualeTesto(Testo(mkTesta, T + ".ScoPagSuDett"), "S");
  msRegimeMargine = Testo(mkTesta, "FattDocumenti.RegimeMargine");
  // Reduced to "S" or "N", so a Null or unexpected flag counts as prices without VAT.
  msPrezziIvati = vb::UgualeTesto(Testo(mkTesta, "PrezziIvati"), "S") ? "S" : "N";
  // A currency without its row in Monete has no decimals: that ends the run.
  miNumDec = moRs->LeggiCampoNull(mkTesta, "Monete.NumDec").ToInt();
  msMoneta = Testo(mkTesta, T + ".Moneta");
  msTipoEffetto = vb::Trim(Testo(mkTesta, "PagTipi.TipoEffetto"));
  odAbbuono = Importo(mkTesta, T + ".Abbuono");
  odAcconto = Importo(mkTesta, T + ".Acconto");
  osScontoPag = vb::Trim(Testo(mkTesta, T + ".ScontoPag"));
  if (osScontoPag.empty()) {
    odScontoPag = vb::Currency();
  } else {
    bool errore = false;
    const double perc = AziendaUtil::CalcPercSconto({.psSconto = osScontoPag, .pbErrore = errore, .piNumDec = 6});
    // A discount text that cannot be worked out counts as no discount. The percentage is computed
    // to 6 decimals, but an amount keeps four of them.
    odScontoPag = errore ? vb::Currency() : vb::Currency::FromDouble(perc);
  }
  mbBolli = false;
  return true;
}

// ------------------------------------------ phase 2: stamp-duty parameters

void scCalcPiedeFat::LeggiBolli() {
  // Needs msMoneta from LeggiTestata. Every early return leaves mbBolli false, which makes the run
  // skip CalcolaBolli.
  msFase = messaggi::Testo(MsgPiede::FaseLetturaBolli);
  const bool lira = vb::UgualeTesto(msMoneta, G().gsCodLira);
  if (!lira && !vb::UgualeTesto(msMoneta, G().gsCodEuro)) return;
  mkBolli = ApriRileggibile(
      "Select TaBolli.* , Tabiva.* FROM TaBolli left join Tabiva on TaBolli.CodEseBollo = TabIva.Iva");
  // An empty table means that no stamp duty is managed, not an error.
  if (moRs->NessunRecord(mkBolli)) return;
  mbBolli = true;
  msIvaBolli = Testo(mkBolli, "TaBolli.CodEseBollo");
  osGruppoBol = Testo(mkBolli, "TaBolli.GruppoBol");
  osMastroBol = Testo(mkBolli, "TaBolli.MastroBol");
  osContoBol = Testo(mkBolli, "TaBolli.ContoBol");
  msContoBolli = osGruppoBol + osMastroBol + osContoBol;
  mcPercBolli = vb::Currency::FromDouble(Numero(mkBolli, "TaBolli.PercBolloTratte"));
  // Each amount has a second column for the lira, with the suffix in its name: MaxNoBollo becomes
  // MaxNoBolloLire. The percentage above is the same for both currencies and takes no suffix.
  const std::string suff = lira ? "Lire" : "";
  mcMaxNoBollo = Importo(mkBolli, "TaBolli.MaxNoBollo" + suff);
  mcBolloEsente = Importo(mkBolli, "TaBolli.BolloEsente" + suff);
  mcArrotBolli = Importo(mkBolli, "TaBolli.Arrotond" + suff);
  // A bracket limit above this figure is read as this figure.
  const vb::Currency tetto = vb::Currency::FromLong(99999999999999LL);
  // Brackets run from 1 to 5 like the column names, and position 0 stays at zero. For bracket 2 in
  // lire the columns are Sca2BolRBLire and Bollo2RBLire.
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    mcScaglione[i] = std::min(Importo(mkBolli, "TaBolli.Sca" + n + "BolRB" + suff), tetto);
    mcBolloScag[i] = Importo(mkBolli, "TaBolli.Bollo" + n + "RB" + suff);
  }
}
