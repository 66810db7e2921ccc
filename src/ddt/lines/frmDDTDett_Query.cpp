// The grid's query over the working lines of the DDT, and what the page
// asks of its columns.
//
// The statement selects the lines of the DDT shown by the header panel,
// joined to the article master (a line keeps its place when its article is
// gone) and to the header, in display order: the personal columns first,
// in the user's order, then the standard ones the list did not name. The
// grid's columns follow the statement's fields, so the personal widths go
// by position.
//
// The lines are joined to the articles from their side: the engine then
// walks the DDT's lines by key, already in display order, and looks each
// article up, so the grid shows its first screen without reading either
// table whole.
#include <string>

#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;

using DettUtil::Calcolata;

}  // namespace

vb::Variant frmDDTDett::NomeColEspr(const std::string& psNomeCampo) {
  const Globali& g = G();
  const std::string& t = g.gsTabDettApp;
  auto lit = [&](const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); };
  if (vb::UgualeTesto(psNomeCampo, "_Descrizione"))
    return "iif(" + t + ".TipoRiga = " + lit("D") + "," + t + ".NotaSopra," + " iif(" + t + ".TipoRiga = " +
           lit("C") + "," + t + ".Comando & ' ' & " + t + ".NotaSopra," + " iif(not isnull(" + t + ".Descrizione)," +
           t + ".Descrizione, Articoli.Descrizione))) as " + "_Descrizione";
  if (vb::UgualeTesto(psNomeCampo, "ContoRicavo"))
    return "(" + t + ".GruppoVen & '-' & " + t + ".MastroVen & '-' & " + t + ".ContoVen) as " + "ContoRicavo";
  if (vb::UgualeTesto(psNomeCampo, "Val_Mon_Corr"))
    return "iif(" + lit(g.gsMonetaDitta) + " = " + lit(g.gsCodLira) + ", " + t + ".ValLire" + ", " + t +
           ".ValEuro) as " + "Val_Mon_Corr";
  return std::string();
}

vb::Variant frmDDTDett::AggCampoNonPers(const std::string& psNomeCampo, const std::string& psCampoAs) {
  if (mbColPers)
    for (const std::string& c : masColPers)
      if (vb::UgualeTesto(c, psNomeCampo)) return std::string();
  if (Calcolata(psNomeCampo)) return ", " + vb::TestoOVuoto(NomeColEspr(psNomeCampo));
  std::string s = ", " + psNomeCampo;
  if (!vb::Vuoto(psCampoAs)) s += " as " + psCampoAs;
  return s;
}

vb::Variant frmDDTDett::PrepSql() {
  const Globali& g = G();
  const std::string& t = g.gsTabDettApp;
  const std::string& h = g.gsTabTest;
  std::string l;
  if (mbColPers) {
    for (size_t i = 0; i < masColPers.size(); ++i) {
      if (Calcolata(masColPers[i]))
        l += ", " + vb::TestoOVuoto(NomeColEspr(masColPers[i]));
      else
        l += ", " + masColPers[i] + (i < masAliasColPers.size() ? masAliasColPers[i] : std::string());
    }
  }
  const bool margine = vb::UgualeTesto(osRegimeMargine, "S");
  for (const DettUtil::ColonnaStandard& c : DettUtil::kColonneStandard) {
    if (c.soloMargine && !margine) continue;
    l += vb::TestoOVuoto(AggCampoNonPers(c.calcolata ? std::string(c.colonna) : t + "." + c.colonna, ""));
  }
  const std::string sql = "Select " + l.substr(1) + " FROM (" + t + " LEFT JOIN Articoli ON Articoli.Articolo = " + t +
                          ".Articolo)" + " INNER JOIN " + h + " ON (" + t + ".Anno = " + h + ".Anno)" + " AND (" + t +
                          ".NumRif = " + h + ".NumRif)" + " where " + t + ".Anno = " +
                          FC().ValoreSql(vb::Variant(txt(kAnno).Text()), vb::vbInteger) + " AND " + t +
                          ".NumRif = " + FC().ValoreSql(vb::Variant(txt(kNumRif).Text()), vb::vbLong) + " Order BY " +
                          t + ".RigDet";
  CalcTotDocum();
  return sql;
}

vb::Variant frmDDTDett::ovField(int piColIndex, const std::string& psProprieta) {
  return barre::ProprietaCampo(dbgRiga(), datRiga().Recordset(), piColIndex, psProprieta, G().gsTabDettApp);
}

void frmDDTDett::SetovfrmBookmark(const std::string& psBookmark) {
  msBookmark = psBookmark;
  ui::Controllo& tb = tolLinPag();
  if (!tb.HaElem("VaiA")) return;
  tb.Elem("VaiA").Enabled = !psBookmark.empty();
  tb.ElementoCambiato();
}

void frmDDTDett::DatRefresh() {
  ogLinPag().FormatGriglia({.formatoData = "dd/mm/yyyy"});
  PersColonne();
  CalcTotDocum();
}
