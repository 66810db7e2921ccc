// Stock figures of an article from the yearly progressives, and its minimum
// stock.
#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/DbDitta.h"

namespace AziendaUtil {

namespace {

// An empty string is not absent: as a level it becomes a condition of its own, where Null or a
// missing argument drops the condition.
bool Assente(const vb::Variant& v) { return v.IsNull() || v.IsMissing(); }

}  // namespace

// Sums the year's progressives of the article in one query and derives the stock, the availability
// and the quantity on order from them.
vb::Variant CalcGiacenza(const ParCalcGiacenza& a) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  std::string sql = std::string("Select sum(QtaIniziale) As SumQtaIniziale") + ", sum(QtaCarico) As SumQtaCarico" +
                    ", sum(QtaSCarico) As SumQtaSCarico" + ", sum(QtaOrdFor) As SumQtaOrdFor" +
                    ", sum(QtaImpCli) As SumQtaImpCli" + " from ArticoliProg" +
                    " Where Anno = " + fc.ValoreSql(a.piAnno, vb::vbInteger) +
                    " and Articolo = " + fc.ValoreSql(a.psArticolo, vb::vbString);
  // Unlike the levels, an empty warehouse also means no condition, and the sums then run over all
  // of them.
  if (!a.pvMagazzino.IsMissing() && !fc.Vuoto(a.pvMagazzino))
    sql += " and Magazzino = " + fc.ValoreSql(a.pvMagazzino, vb::vbString);
  if (!Assente(a.pvLiv1)) sql += " and Livello1 = " + fc.ValoreSql(a.pvLiv1, vb::vbString);
  if (!Assente(a.pvLiv2)) sql += " and Livello2 = " + fc.ValoreSql(a.pvLiv2, vb::vbString);

  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
  // Sums over no row read as 0.
  auto somma = [&](const char* alias) { return fc.ValDouble(rs.LeggiCampo(k, alias, vb::vbDouble)); };
  const double iniziale = somma("SumQtaIniziale"), carico = somma("SumQtaCarico"),
               scarico = somma("SumQtaScarico"), ordinato = somma("SumQtaOrdFor"),
               impegnato = somma("SumQtaImpCli");
  rs.ChiudiRecordset(k);

  const int dec = G().giNumDecQtaMag;
  // With 10 at the start, 5 in, 3 out, 4 on order and 2 committed, the availability is 14 and the
  // stock 12. Each figure is rounded once, from the unrounded sums, to the decimals set for
  // quantities.
  const double disp = fc.Arrotonda(((iniziale + carico) - scarico + ordinato) - impegnato, {.esponente = -dec});
  const double giac = fc.Arrotonda((iniziale + carico) - scarico, {.esponente = -dec});
  const double ord = fc.Arrotonda(ordinato, {.esponente = -dec});
  // Each output is optional and is filled whatever the mode; the mode only picks the value
  // returned.
  if (a.pvDisp) *a.pvDisp = disp;
  if (a.pvGiac) *a.pvGiac = giac;
  if (a.pvOrdFor) *a.pvOrdFor = ord;

  std::string modo = a.pvModo.IsMissing() || a.pvModo.IsNull() ? std::string() : a.pvModo.ToString();
  // A missing mode follows the outputs asked for: availability if pvDisp is given, else stock. A
  // Null mode stays empty and so returns the stock.
  if (a.pvModo.IsMissing()) modo = a.pvDisp ? "D" : "G";
  return vb::UgualeTesto(modo, "D") ? disp : giac;
}

// The warehouse's minimum wins when it is not 0: 12 there is returned without reading the article.
// With 0 there and 5 on the article, the result is 5.
vb::Variant LeggiScortaMin(const std::string& psArticolo, const vb::Variant& pvMagazzino) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  dati::GestRecordset rs;
  vb::Variant valore;
  std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                                   std::string("Select ArtScorte.ScortaMinima") + " from ArtScorte" +
                                       " Where Articolo = " + fc.ValoreSql(psArticolo, vb::vbString) +
                                       " and Magazzino = " + fc.ValoreSql(pvMagazzino, vb::vbString));
  if (!rs.NessunRecord(k)) valore = rs.LeggiCampo(k, "ScortaMinima");
  rs.ChiudiRecordset(k);
  // No row, or 0 for the warehouse: the article's own minimum.
  if (valore.IsEmpty() || fc.ValDouble(valore) == 0) {
    k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                         std::string("Select Articoli.ScortaMinima") + " from Articoli" +
                             " Where Articolo = " + fc.ValoreSql(psArticolo, vb::vbString));
    // If the article has no row either, the value found for the warehouse stands: 0, or Empty when
    // there was none.
    if (!rs.NessunRecord(k)) valore = rs.LeggiCampo(k, "ScortaMinima");
    rs.ChiudiRecordset(k);
  }
  // A minimum that was never recorded is no minimum of 0.
  if (valore.IsString() && valore.ToString().empty()) return vb::Variant();
  return valore;
}

}  // namespace AziendaUtil
