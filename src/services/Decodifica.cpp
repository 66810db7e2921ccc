// Code decoding for every form: the generic decoder with its look-up, the
// entry of grids and lists, the account variants, account splitting and the
// thin wrappers of the look-up library.
#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"
#include "services/Avvisi.h"
#include "services/Impostazioni.h"

namespace AziendaUtil {

namespace {

// The blanks at both ends let the clause be glued straight after " And " or stand alone as a whole
// filter. The ucase makes a small "s" count as inactive too.
constexpr const char* kClausolaInattivi = " (ucase(Inattivo)<>'S') ";

// The way to the look-up library in this code: while the global object is not set it raises an
// error with its own text, so callers need no null test. The reference belongs to the global
// object and is not to be kept beyond the call.
aiuti::AiutiDecodifica& Libreria() {
  if (!G().goZelAiuto) vb::Solleva(vb::ErrOggettoNonImpostato, messaggi::Testo(MsgComuni::AiutiNonInizializzati));
  return *G().goZelAiuto;
}

// The comparison ignores case. "ArticoloCod" counts as an article only where the caller passes
// anchCod.
bool Articolo(const std::string& psTipo, bool anchCod) {
  return vb::UgualeTesto(psTipo, "Articolo") || (anchCod && vb::UgualeTesto(psTipo, "ArticoloCod"));
}

// The article rule: inactive articles are left out when the user asks so.
std::string RegolaArticolo(const std::string& psFiltro) {
  Globali& g = G();
  // The personal parameter is read once and kept in the global: while that is empty it is filled
  // here, with "N" as default, and later calls use the kept value. Emptying the global forces a
  // new read.
  if (vb::FunzioniComuni::Istanza().Vuoto(vb::Variant(g.gsNoDecInattivi)))
    g.gsNoDecInattivi = vb::TestoOVuoto(servizi::ParPers("Articoli", "NoDecInattivi", vb::Variant("N")));
  // An exact comparison, unlike the type tests: only a capital "S" leaves the inactive articles
  // out.
  if (g.gsNoDecInattivi != "S") return psFiltro;
  // An empty filter gives the clause alone; "Gruppo = 1" gives "Gruppo = 1 And " followed by the
  // clause, so no filter ever begins with a dangling And.
  return psFiltro + (psFiltro.empty() ? "" : " And ") + kClausolaInattivi;
}

// The filter of other types passes through unchanged. DecodCodice passes anchCod as true, while
// DecodCodiceOpz and LeggiCampoDecod pass false.
std::string Filtro(const std::string& psTipo, const std::string& psFiltro, bool anchCod) {
  return Articolo(psTipo, anchCod) ? RegolaArticolo(psFiltro) : psFiltro;
}

// The key of a look-up opened by the decoder (step 6 of the decoder).
int16_t TastoAiuto(const std::string& tipoAiuto, int16_t piTasto) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  int tasto = piTasto;
  // The user's own key, looked up by type (for "Conto" the parameter is "ContoHlp"), wins even
  // over a key the caller asked for. A stored 2 gives 2 + 111 = 113; 0 means no preference and
  // leaves the caller's key.
  if (G().gbDecodHelpPersKey) {
    const int n = fc.ValInt(servizi::ParPers("Tutti", tipoAiuto + "Hlp", vb::Variant("0")));
    if (n != 0) tasto = n + 111;
  }
  // Still -1 means that neither the user nor the caller chose a key, so the program's look-up
  // setting decides.
  if (tasto == -1) {
    const std::string& abil = G().gsDecodHelpAbil;
    if (vb::UgualeTesto(abil, "C")) {
      tasto = 113;
    } else if (vb::UgualeTesto(abil, "D")) {
      tasto = 114;
    } else {
      const int n = fc.ValInt(vb::Variant(abil));
      // A numeric setting becomes a negative key, shifted by one so that it can't be confused with
      // the plain -1: 4 gives -5, while 0 or a negative number gives -1.
      tasto = n > 0 ? -(n + 1) : -1;
    }
  }
  return static_cast<int16_t>(tasto);
}

}  // namespace

// The account comes by value, so the caller may pass the same string as input and as one of the
// outputs. Both "12-34-567" and "1234567" give "12", "34" and "567": a dash anywhere only shifts
// the positions read.
void DividiConto(std::string psConto, std::string& psGruppo, std::string& psMastro,
                 std::string& psConto3) {
  psGruppo = vb::Left(psConto, 2);
  if (vb::InStr(psConto, "-", vb::vbTextCompare) > 0) {
    psMastro = vb::Mid(psConto, 4, 2);
    psConto3 = vb::Mid(psConto, 7);
  } else {
    psMastro = vb::Mid(psConto, 3, 2);
    psConto3 = vb::Mid(psConto, 5);
  }
}

// Decodes the code in the box and, if it does not exist, opens the look-up and decodes the chosen
// code in turn. The result is the library's, -1 for a code found, or false when the user leaves
// the look-up without choosing. The fields in o.campi go in as names and come back as values.
vb::Variant DecodCodice(const std::string& psTipo, ui::Controllo& pgCodice, ui::Controllo* pgDescr, const OpzDecod& o) {
  const aiuti::ChiaveAgg& pvParAgg = o.chiave;
  const int16_t piOpz1 = o.senzaColore ? -1 : 0;
  std::vector<vb::Variant>* pvCampi = o.campi;
  const std::string& psFiltro = o.filtro;
  const std::string& psColonneAgg = o.colonneAiuto;
  const int16_t piOpzAiuto = o.opzAiuto;
  const vb::Variant& pvFiltroAiuto = o.filtroAiuto;
  const int16_t piTasto = o.tasto;
  const std::string& psTxtHelp = o.testoAiuto;
  int16_t* pbAiutoAperto = o.aiutoAperto;
  ui::Griglia* pgGriglia = o.griglia;
  const auto& fc = vb::FunzioniComuni::Istanza();
  aiuti::AiutiDecodifica& lib = Libreria();
  Globali& g = G();
  // Cleared before anything can return, so the caller never reads a value left by an earlier call.
  if (pbAiutoAperto) *pbAiutoAperto = 0;
  std::vector<vb::Variant> nessuno{vb::Variant("")};
  std::vector<vb::Variant>& campi = pvCampi ? *pvCampi : nessuno;
  const std::string filtro = Filtro(psTipo, psFiltro, true);
  // The library is shared by the whole program, so its setting is remembered here and put back
  // after the look-up, whether that ends normally or with an exception.
  const int16_t retZeroRec = fc.ValInt(lib.Risultato().ovLeggiPar("RetZeroRec"));

  // At most two passes: the code as typed, then the one chosen in the look-up. On the second pass
  // the result is returned whatever it is, so a look-up can't lead to another.
  for (bool secondo = false;; secondo = true) {
    // The library works on a copy. If the first pass fails, the second must start again from the
    // field names the caller gave, not from what the failed decode left in their place.
    std::vector<vb::Variant> copia = campi;
    const int16_t r = lib.DecodCodice(psTipo, pgCodice, pgDescr, pvParAgg, piOpz1, "", 0, copia, filtro);
    // The look-up is skipped when the code was found, the box is empty, this is the second pass,
    // the setting is "N", the caller did not ask for it, or a message is already open.
    if (r == -1 || fc.Vuoto(vb::Variant(pgCodice.Text())) || secondo || vb::UgualeTesto(g.gsDecodHelpAbil, "N") ||
        !o.aiuto || Avvisi::MsgComAperta()) {
      campi = std::move(copia);
      return r;
    }

    // The code does not exist: the look-up, then the code chosen there.
    if (!o.senzaAttesa) ui::DoEvents();
    // Without a filter of its own the look-up takes the caller's psFiltro, not the local filtro
    // that may carry the clause on inactive articles.
    const std::string filtroAiuto = pvFiltroAiuto.IsMissing() ? psFiltro : vb::TestoOVuoto(pvFiltroAiuto);
    // There is no separate look-up for "ArticoloCod": it shares that of the articles, and so the
    // same personal key parameter.
    const std::string tipoAiuto = vb::UgualeTesto(psTipo, "ArticoloCod") ? std::string("Articolo") : psTipo;
    int16_t tasto = TastoAiuto(tipoAiuto, piTasto);
    std::string testoPrima;
    const bool seme = !psTxtHelp.empty();
    // The look-up reads its starting text from the box, so the seed takes the place of the code
    // for a while; the former text is kept in case nothing is chosen.
    if (seme) {
      testoPrima = pgCodice.Text();
      pgCodice.SetText(psTxtHelp);
    }
    if (pbAiutoAperto) *pbAiutoAperto = -1;
    // Marks a look-up in progress for the rest of the program. It is tested for 2 further down, so
    // it must be back to 0 on every way out, the exception included.
    g.giDecodInCorso = 1;
    if (o.ripristinaRiga) ui::DoEvents();
    lib.Risultato().ovLeggiPar("RetZeroRec", 1);
    int16_t scelto = 0;
    try {
      vb::Variant ris = ApriAiuto({.psTipo = tipoAiuto, .pgCodice = pgCodice, .pgDescr = pgDescr, .piTasto = tasto,
                                   .pvParAgg = pvParAgg, .piScelto = scelto, .psColonneAgg = psColonneAgg,
                                   .piOpzAiuto = piOpzAiuto, .psFiltro = filtroAiuto});
      // Nothing fitted the key: once more with the other one, never a third time.
      if (fc.ValInt(ris) == 1 && pgDescr && vb::UgualeTesto(pgDescr->Text(), aiuti::kInesistente)) {
        // 113 turns into 114, and any other key, the negative ones included, into 113.
        tasto = tasto == 113 ? 114 : 113;
        ApriAiuto({.psTipo = tipoAiuto, .pgCodice = pgCodice, .pgDescr = pgDescr, .piTasto = tasto,
                   .pvParAgg = pvParAgg, .piScelto = scelto, .psColonneAgg = psColonneAgg, .piOpzAiuto = piOpzAiuto,
                   .psFiltro = filtroAiuto});
      }
    } catch (...) {
      lib.Risultato().ovLeggiPar("RetZeroRec", retZeroRec);
      g.giDecodInCorso = 0;
      throw;
    }
    lib.Risultato().ovLeggiPar("RetZeroRec", retZeroRec);

    // Nothing was chosen: the box gets back the text it had before the seed, and the caller gets
    // the fields as the failed decode left them.
    if (scelto == 0) {
      if (seme) pgCodice.SetText(testoPrima);
      campi = std::move(copia);
      g.giDecodInCorso = 0;
      return false;
    }
    // With a seed the box may hold the account in the form the look-up uses, so it is brought to
    // the display form before the second pass decodes it.
    if (vb::UgualeTesto(psTipo, "Conto") && seme) {
      const std::string formattato = fc.Formatta(pgCodice.Text(), "conto");
      pgCodice.SetText(formattato);
    }
    if (o.ripristinaRiga && g.giDecodInCorso == 2) {
      // A row change of the grid happened meanwhile: back to the row the
      // look-up was opened from.
      g.giDecodInCorso = 0;
      if (pgGriglia) pgGriglia->SetBookmark(vb::TestoOVuoto(g.gvBookmarkDecod));
    }
    // The loop now goes round once more, so that the description and the fields are those of the
    // chosen code.
    g.giDecodInCorso = 0;
  }
}

// The options come by value, so pointing campi at a local vector does not touch the caller's copy;
// any fields the caller had asked for are not filled.
vb::Variant DecodLivello(ui::Controllo& pgCodice, ui::Controllo* pgDescr, OpzDecod o) {
  std::vector<vb::Variant> campi{vb::Variant("Livello")};
  o.campi = &campi;
  const vb::Variant r = DecodCodice("Livello", pgCodice, pgDescr, o);
  if (!r.IsNumeric() || r.ToInt() != -1) return r;
  const std::string codice = vb::TestoOVuoto(campi.front());
  // The box takes the code as the library returned it, for instance where only the case differs.
  // An identical text is not written again.
  if (!codice.empty() && codice != pgCodice.Text()) pgCodice.SetText(codice);
  return r;
}

// Splits the calls in two: those that can't need a look-up go straight to the library, the others
// through DecodCodice. Only the direct way passes on piOpz2 and psOpz3.
vb::Variant DecodCodiceOpz(const ParDecodCodiceOpz& a) {
  const auto& [psTipo, pgCodice, pgDescr, pvParAgg, piOpz1, piOpz2, psOpz3, pvCampi, psFiltro, pbNoAiuto, pbNoAttesa] =
      a;
  const auto& fc = vb::FunzioniComuni::Istanza();
  std::vector<vb::Variant> nessuno{vb::Variant("")};
  std::vector<vb::Variant>& campi = pvCampi ? *pvCampi : nessuno;
  const std::string filtro = Filtro(psTipo, psFiltro, false);
  if (pbNoAiuto != 0 || piOpz1 == -1 || fc.Vuoto(vb::Variant(pgCodice.Text())))
    return Libreria().DecodCodice(psTipo, pgCodice, pgDescr, pvParAgg, piOpz1, psOpz3, piOpz2, campi, filtro);
  // An account is put in its own format to seed the look-up. For other types the seed is empty,
  // which leaves the box as it is.
  const std::string seme = vb::UgualeTesto(psTipo, "Conto") ? fc.FormatTipo(pgCodice.Text(), "Conto") : "";
  return DecodCodice(psTipo, pgCodice, pgDescr,
                     {.chiave = pvParAgg,
                      .senzaColore = piOpz1 != 0,
                      .campi = &campi,
                      .filtro = filtro,
                      .aiuto = true,
                      .testoAiuto = seme,
                      .senzaAttesa = pbNoAttesa != 0});
}

namespace {

// The box is rewritten before decoding, so if the user leaves the look-up without choosing,
// DecodCodice puts back the display form, not the text as typed.
vb::Variant Conto(ui::Controllo& pgCodice, ui::Controllo* pgDescr, int16_t piTipoConto, int16_t piOpz1,
                  int16_t piOpz2, std::vector<vb::Variant>* pvCampi, int16_t pbFaiHelp) {
  // The look-up shows the account as typed; the box gets the display form.
  const std::string comeScritto = pgCodice.Text();
  const std::string formattato = vb::FunzioniComuni::Istanza().Formatta(pgCodice.Text(), "conto");
  pgCodice.SetText(formattato);
  (void)piOpz2;  // an option of the legacy call the decoder never read
  return DecodCodice("Conto", pgCodice, pgDescr,
                     {.chiave = aiuti::ChiaveAgg(vb::Variant(piTipoConto)),
                      .senzaColore = piOpz1 != 0,
                      .campi = pvCampi,
                      .aiuto = pbFaiHelp != 0,
                      .testoAiuto = comeScritto});
}

}  // namespace

vb::Variant DecodConto(ui::Controllo& pgCodice, ui::Controllo* pgDescr, int16_t piOpz1, int16_t piTipoConto,
                       std::vector<vb::Variant>* pvCampi, int16_t pbFaiHelp) {
  return Conto(pgCodice, pgDescr, piTipoConto, piOpz1, 0, pvCampi, pbFaiHelp);
}

void MostraDescConto(ui::Controllo& pgCodice, ui::Controllo* pgDescr, int16_t piTipoConto, int16_t piOpz1,
                     int16_t piOpz2, std::vector<vb::Variant>* pvCampi, int16_t pbFaiHelp) {
  // A text with a dash is not decoded at all: the description is emptied, and the box takes the
  // error colour unless piOpz1 asks for no colour.
  if (vb::InStr(pgCodice.Text(), "-") > 0) {
    if (piOpz1 == 0) pgCodice.SetBackColor(G().glColoreErrore);
    if (pgDescr) pgDescr->SetText("");
    return;
  }
  Conto(pgCodice, pgDescr, piTipoConto, piOpz1, piOpz2, pvCampi, pbFaiHelp);
}

vb::Variant LeggiCampoDecod(const ParLeggiCampoDecod& a) {
  std::vector<vb::Variant> nessuno{vb::Variant("")};
  // The library gets a pointer to a one-element list when the caller wants no fields, so it is
  // never handed a null one.
  return Libreria().LeggiCampoDecod(a.psTipo, a.pvCodice, a.pvValore, a.pvParAgg, 0, a.piOpz1, a.piTipoDato, a.psCampo,
                                    a.piOpz2, a.pvCampi ? a.pvCampi : &nessuno, Filtro(a.psTipo, a.psFiltro, false));
}

vb::Variant DecodTabella(const std::string& psTabella, const std::string& psCampoChiave, ui::Controllo& pgCodice,
                         ui::Controllo* pgDescr, int16_t piOpz1, int16_t piOpz2, const vb::Variant& pvOpz,
                         const std::string& psCampoDescr, const vb::Variant& pvOpz2, const vb::Variant& pvOpz3,
                         const std::string& psFiltro) {
  // Here the table is free, so the key column, not a decoding type, tells whether the rule on
  // inactive articles applies.
  const std::string filtro =
      vb::UgualeTesto(psCampoChiave, "Articolo") ? RegolaArticolo(psFiltro) : psFiltro;
  return Libreria().DecodTabella(psTabella, psCampoChiave, pgCodice, pgDescr, piOpz1, piOpz2, pvOpz, psCampoDescr,
                                 pvOpz2, pvOpz3, filtro);
}

vb::Variant LeggiCambio(const std::string& psMoneta, const vb::Variant& pvData, ui::Controllo& pgCambio,
                        vb::Variant& pvOut, const std::string& psMaschera, bool pbOpz1, bool pbOpz2) {
  aiuti::AiutiDecodifica& lib = Libreria();
  // The euro and the lira rate are the company's.
  lib.ImpMonete(G().gsCodEuro, G().gsCodLira,
                vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(G().gsCambioLiraEuro)));
  // The library holds the currencies as state, so they are set again before each reading; a change
  // of the company's values then counts from the next call.
  return lib.LeggiCambio(psMoneta, pvData, pgCambio, pvOut, psMaschera, pbOpz1, pbOpz2);
}

}  // namespace AziendaUtil
