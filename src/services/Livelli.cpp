// Variant levels: the level condition of the price, cost and stock queries,
// the level groups and captions of an article; and the title of a window.
#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Controllo.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"
#include "services/Servizi_Messaggi.h"

namespace AziendaUtil {

namespace {

constexpr const char* kNessunLivello = "~ç~";

// Levels are managed when the company says so; asked at every call, as the
// other programs of the suite may switch it.
bool LivelliGestiti() {
  const vb::Variant v = servizi::ParamDitta("Mag.GesTaglie");
  // Blanks around the value and its case do not count; a Null means that levels are not managed.
  return !v.IsNull() && vb::UgualeTesto(vb::Trim(vb::TestoOVuoto(v)), "S");
}

}  // namespace

// Both conditions are always there: a level that does not apply is compared with the marker
// instead of being left out. The text begins with And, so it must follow an existing condition.
std::string PrepSqlLivelli(const ParPrepSqlLivelli& a) {
  const auto& [piNumLiv, pvLiv1, pvLiv2, pbNoLivelli, pbForza] = a;
  const auto& fc = vb::FunzioniComuni::Istanza();
  const bool livelli = LivelliGestiti() && !pbNoLivelli;
  // A named variable because l1 and l2 are references that may point to it until the text is
  // built.
  const vb::Variant marcatore(kNessunLivello);
  // With piNumLiv at 1 the first level is the caller's and the second the marker. pbForza
  // overrides the count only, not a missing level, pbNoLivelli or the company's setting.
  const vb::Variant& l1 = livelli && !pvLiv1.IsMissing() && (piNumLiv >= 1 || pbForza) ? pvLiv1 : marcatore;
  const vb::Variant& l2 = livelli && !pvLiv2.IsMissing() && (piNumLiv >= 2 || pbForza) ? pvLiv2 : marcatore;
  return " And Livello1 = " + fc.ValoreSql(l1, vb::vbString) + " And Livello2 = " +
         fc.ValoreSql(l2, vb::vbString);
}

void LeggiGruppiLiv(std::string& psArticolo, ui::Controllo& pgLab1, ui::Controllo& pgLab2, int16_t& piNumGruppi) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  // The standard captions are set first, so they stand on every early return and for a group
  // without a description.
  pgLab1.SetCaption(messaggi::Testo(MsgServizi::EtichLivello1));
  pgLab2.SetCaption(messaggi::Testo(MsgServizi::EtichLivello2));
  if (!LivelliGestiti()) return;
  psArticolo = vb::RTrim(psArticolo);
  // Here, as when levels are not managed or the article has no row, piNumGruppi is left as the
  // caller passed it.
  if (psArticolo.empty()) return;
  dati::GestRecordset rs;
  // The left joins keep the article's row even when a group is empty or has no row of its own.
  const std::string k = rs.ApriRecordset(
      servizi::DbDitta(), G().gsConnAzienda, "",
      std::string("SELECT Articoli.Articolo, Articoli.LivGruppo1, Articoli.LivGruppo2, LivGruppi_1.*, LivGruppi_2.*") +
          " FROM (Articoli" + " LEFT JOIN LivGruppi AS LivGruppi_1" +
          " ON Articoli.LivGruppo1 = LivGruppi_1.LivGruppo)" + " LEFT JOIN LivGruppi AS LivGruppi_2" +
          " ON Articoli.LivGruppo2 = LivGruppi_2.LivGruppo" + " WHERE" +
          " Articoli.Articolo = " + fc.ValoreSql(psArticolo, vb::vbString));
  if (!rs.NessunRecord(k)) {
    auto pieno = [&](const char* campo) { return !fc.Vuoto(rs.LeggiCampo(k, campo)); };
    // The second group decides first: filled, it gives 2 even if the first is empty.
    piNumGruppi = pieno("Articoli.Livgruppo2") ? 2 : pieno("Articoli.Livgruppo1") ? 1 : 0;
    const std::string d1 = vb::TestoOVuoto(rs.LeggiCampo(k, "LivGruppi_1.Descrizione"));
    const std::string d2 = vb::TestoOVuoto(rs.LeggiCampo(k, "LivGruppi_2.Descrizione"));
    if (!fc.Vuoto(vb::Variant(d1))) pgLab1.SetCaption(d1 + ":");
    if (!fc.Vuoto(vb::Variant(d2))) pgLab2.SetCaption(d2 + ":");
  }
  rs.ChiudiRecordset(k);
}

// Only a missing suffix brings in the company's name; an empty one leaves the title ending in the
// dash.
vb::Variant PrepTitolo(const std::string& psTitolo, const vb::Variant& pvSuffisso) {
  return psTitolo + " - " + (pvSuffisso.IsMissing() ? G().gsDescAzie : vb::TestoOVuoto(pvSuffisso));
}

}  // namespace AziendaUtil
