// The rules of the expense rows in the grid: a cell against the expense
// master, the look-ups, the whole row before it is stored, the number of a
// new row, the customer's own expense.
#include <exception>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "expenses/AggSpeBan.h"
#include "expenses/frmSpeseDoc.h"
#include "expenses/frmSpeseDoc_Messaggi.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"

namespace {

using vb::FC;

using vb::Uguale;

// The master's values of one expense code, by position as they are asked.
enum PosSpesa {
  kTipo0,
  kMoneta,
  kTipo,
  kIva,
  kPercentuale,
  kImporto,
  kImportoMax,
  kImportoMin,
  kImportoLire,
  kImportoMaxLire,
  kImportoMinLire,
  kSoggRitAcc,
  kCassaPrev,
  kNumPos
};
// The order must follow PosSpesa, since values are read back by position: campi[kIva] is slot 3,
// and slot 3 here is "Iva". A name inserted without its enumerator would shift every value after
// it.
const char* const kCampiSpesa[kNumPos] = {"TipoAddebito", "Moneta",         "TipoAddebito",   "Iva",        "Percentuale",
                                          "Importo",      "ImportoMax",     "ImportoMin",     "ImportoLire", "ImportoMaxLire",
                                          "ImportoMinLire", "SoggRitAcc",   "CassaPrev"};

vb::Variant NullSeVuoto(const vb::Variant& v) {
  return FC().Vuoto(v) ? vb::Variant(vb::Null) : v;
}

}  // namespace

// ---------------------------------------------------------------- cells

vb::Variant frmSpeseDoc::ValCella(int piCol) const {
  // The order of the sources matters. A value the grid is just writing wins over the text in the
  // editor, and that over the stored cell, so a check judges what is about to be stored and not
  // what it replaces. A column not found (-1) ends as Null.
  ui::Griglia& g = dbgRiga();
  if (const vb::Variant* v = g.ValoreInScrittura(piCol)) return *v;
  if (mbInModifica && piCol == g.Col()) return vb::Variant(msTestoModifica);
  if (piCol < 0 || piCol >= g.NumColonne()) return vb::Variant(vb::Null);
  return g.ValoreCella(piCol);
}

// Typed text counts only when it differs from the cell, so opening the editor and leaving it
// untouched is no change. Columns already written stay in mCambiate until DimenticaRiga, which
// lets the later check of the whole row still see them as changed.
bool frmSpeseDoc::DatoCambiato(int piCol) const {
  ui::Griglia& g = dbgRiga();
  if (g.ValoreInScrittura(piCol)) return true;
  if (mbInModifica && piCol == g.Col() && msTestoModifica != g.TestoCella(piCol)) return true;
  return mCambiate.count(piCol) > 0;
}

vb::Variant frmSpeseDoc::ValoreVisto(const std::string& psCampo) const {
  if (mbVistaRiga && Uguale(psCampo, "Descrizione")) return mvDescrRiga;
  if (mbVistaRiga && Uguale(psCampo, "TipoAddebito")) return mvTipoRiga;
  const int c = Colonna(psCampo);
  return c < 0 ? vb::Variant(vb::Null) : ValCella(c);
}

void frmSpeseDoc::ScriviCellaProg(int piCol, const vb::Variant& pvValore) {
  ui::Griglia& g = dbgRiga();
  if (piCol < 0 || piCol >= g.NumColonne()) vb::Solleva(6147, messaggi::Testo(MsgSpeseDoc::ColonnaNonTrovata));
  ui::ColonnaGriglia& c = g.Colonna(piCol);
  const bool bloccata = c.Locked;
  const bool aiuto = mbInAiuto;
  // The lock is lifted for this one write, and mbInAiuto makes BeforeColUpdate return at once, so
  // no cell check runs. Both get their earlier values back on success and on failure: DecodHelp's
  // callers have mbInAiuto set already and must find it still set.
  c.Locked = false;
  mbInAiuto = true;
  bool fatto = false;
  try {
    fatto = g.ScriviCella(piCol, pvValore);
  } catch (...) {
    g.Colonna(piCol).Locked = bloccata;
    mbInAiuto = aiuto;
    throw;
  }
  g.Colonna(piCol).Locked = bloccata;
  mbInAiuto = aiuto;
  if (!fatto) vb::Solleva(dati::ErrCampoNonAggiornabile, messaggi::Testo(MsgSpeseDoc::CampoNonAggiornabile, {c.DataField}));
}

void frmSpeseDoc::ScriviCellaProg(const std::string& psCampo, const vb::Variant& pvValore) {
  ScriviCellaProg(Colonna(psCampo), pvValore);
}

void frmSpeseDoc::DimenticaRiga() {
  mCambiate.clear();
  mbVistaRiga = false;
  mvDescrRiga = vb::Variant(vb::Null);
  mvTipoRiga = vb::Variant(vb::Null);
}

// ---------------------------------------------------------------- DatiValidi

bool frmSpeseDoc::DatiValidi(int piColIndex, bool pbSoloDecod, bool pbAggDati) {
  // A check entered while another is running answers true without looking at anything. The fill
  // from the master writes several cells, and events raised by that must not start a second check
  // inside the first.
  if (miInVerifica == 1) return true;
  miInVerifica = 1;
  bool rifiuto = false;
  try {
    const Globali& g = G();
    const std::string col = NomeColonna(piColIndex);
    const bool cambiato = DatoCambiato(piColIndex);
    auto rifiuta = [&](const std::string& m) {
      Messaggio(m);
      rifiuto = true;
    };
    if (Uguale(col, "Spesa")) {
      // An unchanged code is looked up too when the caller wants no fill and mbCassaPrevNoImpon is
      // on. That is how RowColChange refreshes msCassaPrevSpesa for the row just reached, which
      // the VAT rules below depend on.
      if (cambiato || (!pbAggDati && mbCassaPrevNoImpon)) {
        const vb::Variant codice = ValCella(piColIndex);
        // The vector goes in holding the field names and is read afterwards as the values found,
        // at the same positions.
        std::vector<vb::Variant> campi(kCampiSpesa, kCampiSpesa + kNumPos);
        vb::Variant descr;
        // Without the look-up object the code counts as not found, so a changed code is refused,
        // not let through unchecked.
        const long trovato =
            g.goZelAiuto ? g.goZelAiuto->CercaValore("Spese", "Spesa", codice, descr, 0, 8, "", 0, &campi, "").ToLong()
                         : -1;
        if (trovato == -1) {
          // An empty row's code looked up on a mere row change is no refusal.
          if (cambiato) rifiuta(messaggi::Testo(MsgSpeseDoc::SpesaNonValida));
          else msCassaPrevSpesa.clear();
        } else {
          const vb::Variant& moneta = campi[kMoneta];
          bool monetaOk = true;
          // The grid is kinder than the automatic rows: an expense without a
          // currency fits a document in lire or euro as well.
          if (!moneta.IsNull()) {
            // A Null currency passes for any document. A blank one passes through the second test
            // only when the document's own currency is a national one.
            const std::string m = vb::TestoOVuoto(moneta);
            monetaOk = AggSpeBan::MonetaAdatta(m, osMoneta) ||
                       (AggSpeBan::MonetaNazionale(osMoneta) && vb::Trim(m).empty());
          }
          if (!monetaOk) {
            rifiuta(messaggi::Testo(MsgSpeseDoc::SpesaMonetaNonValida));
          } else {
            msCassaPrevSpesa = vb::TestoOVuoto(campi[kCassaPrev]);
            if (cambiato) {
              // Shown for the row, never written: they are the master's.
              mbVistaRiga = true;
              mvDescrRiga = NullSeVuoto(descr);
              mvTipoRiga = NullSeVuoto(campi[kTipo]);
              // Only a cell check or a look-up fills the row. VerifUpdate passes false here, so
              // amounts the user has corrected since are not overwritten with the master's just
              // before the store.
              if (pbAggDati) {
                const bool cassaSenzaIva = Uguale(msCassaPrevSpesa, "S") && mbCassaPrevNoImpon;
                // The header's VAT code, when there is one, goes before the master's. For an
                // expense with CassaPrev "S" under the mbCassaPrevNoImpon setting the VAT cell is
                // left as it is, since such a row may go without a code.
                if (!cassaSenzaIva)
                  ScriviCellaProg("Iva", FC().Vuoto(vb::Variant(osIvaTest)) ? campi[kIva] : vb::Variant(osIvaTest));
                if (!Uguale(vb::TestoOVuoto(campi[kTipo]), "I"))
                  ScriviCellaProg("Percentuale", vb::Variant(FC().ValDouble(campi[kPercentuale])));
                const bool lire = AggSpeBan::ColonneLire(osMoneta);
                // An empty amount in the master becomes zero, not Null, so the amount cells get a
                // number in each case.
                auto importo = [&](int pos) {
                  const vb::Variant& v = campi[static_cast<size_t>(pos)];
                  return FC().Vuoto(v) ? vb::Variant(vb::Currency()) : vb::Variant(v.ToCurrency());
                };
                ScriviCellaProg("Importo", importo(lire ? kImportoLire : kImporto));
                ScriviCellaProg("ImportoMax", importo(lire ? kImportoMaxLire : kImportoMax));
                ScriviCellaProg("ImportoMin", importo(lire ? kImportoMinLire : kImportoMin));
                ScriviCellaProg("SoggRitAcc",
                                vb::Variant(Uguale(vb::TestoOVuoto(campi[kSoggRitAcc]), "S") ? "S" : "N"));
              }
            }
          }
        }
      }
    } else if (Uguale(col, "Iva")) {
      if (cambiato) {
        const vb::Variant codice = ValCella(piColIndex);
        // msCassaPrevSpesa comes from the last expense code decoded, so the expense must have been
        // checked before its VAT code for an empty one to be accepted.
        const bool vuotoAmmesso =
            FC().Vuoto(codice) && Uguale(msCassaPrevSpesa, "S") && mbCassaPrevNoImpon;
        if (!vuotoAmmesso) {
          vb::Variant descr;
          const long trovato =
              g.goZelAiuto ? g.goZelAiuto->CercaValore("Tabiva", "Iva", codice, descr, 0, 8, "", 0, nullptr, "").ToLong()
                           : -1;
          if (trovato == -1) rifiuta(messaggi::Testo(MsgSpeseDoc::IvaNonValida));
        }
      }
    } else if (Uguale(col, "Importo")) {
      const std::string tipo = vb::TestoOVuoto(ValoreVisto("TipoAddebito"));
      // Kinds "P" and "T" are charged by percentage: an amount of 10 is refused, while 0 or an
      // empty cell passes.
      if ((Uguale(tipo, "P") || Uguale(tipo, "T")) && FC().ValDouble(ValCella(piColIndex)) > 0)
        rifiuta(messaggi::Testo(MsgSpeseDoc::ImportoInPercentuale));
    } else if (Uguale(col, "Percentuale")) {
      const std::string tipo = vb::TestoOVuoto(ValoreVisto("TipoAddebito"));
      const vb::Variant v = ValCella(piColIndex);
      // The reverse rule: 5 per cent on kind "I" is refused, 0 is not. An empty cell is turned
      // into 0, but not while the grid is writing that same cell, since the write would then start
      // again from inside itself.
      if (!Uguale(tipo, "P") && !Uguale(tipo, "T") && FC().ValDouble(v) > 0)
        rifiuta(messaggi::Testo(MsgSpeseDoc::PercentualeSenzaTipo));
      else if (FC().Vuoto(v) && !dbgRiga().ValoreInScrittura(piColIndex))
        ScriviCellaProg(piColIndex, vb::Variant(0.0));
    } else if (Uguale(col, "SoggRitAcc")) {
      const std::string v = vb::UCase(vb::TestoOVuoto(ValCella(piColIndex)));
      // A small "s" is accepted and rewritten as "S". During the grid's own write of the cell the
      // rewrite is skipped, and a later pass over the row, such as VerifUpdate's, can make it.
      if (v != "S" && v != "N") rifiuta(messaggi::Testo(MsgSpeseDoc::RitenutaNonValida));
      else if (v != vb::TestoOVuoto(ValCella(piColIndex)) && !dbgRiga().ValoreInScrittura(piColIndex))
        ScriviCellaProg(piColIndex, vb::Variant(v));
    }
  } catch (const vb::Errore& e) {
    // The guard has to be released on the error paths too: left at 1, it would make each later
    // check answer true.
    miInVerifica = 0;
    frmMsgCom::MsgErrfrm(e);
    return false;
  } catch (const std::exception& e) {
    miInVerifica = 0;
    frmMsgCom::MsgErrfrm(vb::Variant(std::string(e.what())), vb::Variant(5));
    return false;
  }
  miInVerifica = 0;
  // With pbSoloDecod a refusal still shows its message but the answer is true. An exception
  // answers false in either case.
  return !rifiuto || pbSoloDecod;
}

// ---------------------------------------------------------------- look-ups

void frmSpeseDoc::DecodHelp(int piColIndex, int piKeyCode) {
  const Globali& g = G();
  if (!g.goZelAiuto) return;
  const auto& fc = FC();
  const std::string col = NomeColonna(piColIndex);
  auto scrivi = [&](const vb::Variant& v) {
    // The editor is closed before the write; otherwise ValCella would go on returning the typed
    // text in place of the code chosen.
    if (mbInModifica && piColIndex == dbgRiga().Col()) {
      msTestoModifica = vb::TestoOVuoto(v);
      msSelezModifica = msTestoModifica;
      mbInModifica = false;
    }
    ScriviCellaProg(piColIndex, v);
    mCambiate.insert(piColIndex);
  };
  if (Uguale(col, "Spesa")) {
    // Lire and euro expenses are offered together for a document in either of the two. For another
    // currency the list holds only expenses in that same currency.
    std::string filtro = " (Spese.moneta = " + fc.ValoreSql(vb::Variant(osMoneta), vb::vbString);
    if (vb::UgualeTesto(osMoneta, g.gsCodLira))
      filtro += " or Spese.moneta = " + fc.ValoreSql(vb::Variant(g.gsCodEuro), vb::vbString);
    else if (vb::UgualeTesto(osMoneta, g.gsCodEuro))
      filtro += " or Spese.moneta = " + fc.ValoreSql(vb::Variant(g.gsCodLira), vb::vbString);
    filtro += ")";
    vb::Variant valore = ValCella(piColIndex);
    std::string testo;
    const long esito = g.goZelAiuto
                           ->DecodGriglia({.psTipo = "Spesa", .psColonna = "Spesa", .pvValore = valore,
                                           .psTesto = testo, .piTasto = static_cast<int16_t>(piKeyCode), .psOpz1 = "",
                                           .piOpz2 = 0, .piOpz3 = 0, .psColonneAgg = "", .pvParAgg = {},
                                           .pvOpz4 = vb::Missing, .psFiltro = filtro})
                           .ToLong();
    if (vb::TestoOVuoto(valore) != vb::TestoOVuoto(ValCella(piColIndex))) scrivi(valore);
    // The write above skipped the cell check, so it is run here, with the fill from the master.
    // The column was marked as changed first, or an unchanged code would not be filled in.
    if (esito == 0) DatiValidi(piColIndex, false, true);
  } else if (Uguale(col, "Iva")) {
    vb::Variant valore = ValCella(piColIndex);
    std::string testo;
    g.goZelAiuto->DecodGriglia({.psTipo = "Iva", .psColonna = "Iva", .pvValore = valore, .psTesto = testo,
                                .piTasto = static_cast<int16_t>(piKeyCode), .psOpz1 = "", .piOpz2 = 0, .piOpz3 = 0,
                                .psColonneAgg = "", .pvParAgg = {}, .pvOpz4 = vb::Missing, .psFiltro = ""});
    // No check follows for VAT: the column is only marked as changed, and VerifUpdate looks the
    // code up before the store if the column is not locked.
    if (vb::TestoOVuoto(valore) != vb::TestoOVuoto(ValCella(piColIndex))) scrivi(valore);
  }
}

// ---------------------------------------------------------------- the row

bool frmSpeseDoc::VerifUpdate() {
  ui::Griglia& g = dbgRiga();
  auto ferma = [&](MsgSpeseDoc m, const char* campo) {
    Messaggio(messaggi::Testo(m));
    const int c = Colonna(campo);
    if (c >= 0) g.SetCol(c);
    return false;
  };
  const bool cassaSenzaIva = Uguale(msCassaPrevSpesa, "S") && mbCassaPrevNoImpon;
  if (FC().Vuoto(ValoreVisto("Spesa"))) return ferma(MsgSpeseDoc::SpesaObbligatoria, "Spesa");
  if (FC().Vuoto(ValoreVisto("Iva")) && !cassaSenzaIva) return ferma(MsgSpeseDoc::IvaObbligatoria, "Iva");
  for (int i = 0; i < g.NumColonne(); ++i) {
    // Locked columns are the ones the user cannot type into, so a refusal there could not be
    // mended in the cell.
    if (g.Colonna(i).Locked) continue;
    if (!DatiValidi(i, false, false)) {
      g.SetCol(i);
      return false;
    }
  }
  // Read after the loop, because checking a changed expense code there decodes its kind again.
  const std::string tipo = vb::TestoOVuoto(ValoreVisto("TipoAddebito"));
  const auto& fc = FC();
  // Percentage kinds need a percentage and the others an amount. Only zero or empty is stopped
  // here.
  if (Uguale(tipo, "P") || Uguale(tipo, "T")) {
    if (fc.ValDouble(ValoreVisto("Percentuale")) == 0)
      return ferma(MsgSpeseDoc::PercentualeObbligatoria, "Percentuale");
  } else if (fc.ValDouble(ValoreVisto("Importo")) == 0) {
    return ferma(MsgSpeseDoc::ImportoObbligatorio, "Importo");
  }
  if (Uguale(tipo, "P") || Uguale(tipo, "T") || Uguale(tipo, "S")) {
    // A maximum of 0 means no upper limit: minimum 50 with maximum 0 passes, 50 with 40 is
    // refused, and 40 with 40 passes.
    const double massimo = fc.ValDouble(ValoreVisto("ImportoMax"));
    if (massimo > 0 && fc.ValDouble(ValoreVisto("ImportoMin")) > massimo)
      return ferma(MsgSpeseDoc::MinimoOltreMassimo, "ImportoMin");
  }
  return true;
}

int32_t frmSpeseDoc::MettiRiga(bool pbRigaSuGrid) {
  if (!FC().Vuoto(ValoreVisto("Riga"))) return 0;
  const Globali& g = G();
  const auto& fc = FC();
  dati::GestRecordset rs;
  // The descending order puts the highest number first, so one record is enough. Rows 1, 2 and 5
  // give 6: gaps are not filled again. A document without rows starts at 1.
  const std::string k = rs.ApriRecordset(
      *g.goDbAzienda, g.gsConnAzienda, "",
      "Select top 1 * from " + g.gsTabSpese + " where Anno = " +
          fc.ValoreSql(vb::Variant(fc.ValInt(vb::Variant(osAnnoRif), true, true)), vb::vbInteger) +
          " and NumRif = " +
          fc.ValoreSql(vb::Variant(static_cast<int>(fc.ValDouble(vb::Variant(osNumRif), true))), vb::vbLong) +
          " order by Riga DESC");
  int32_t n = 1;
  try {
    if (!rs.NessunRecord(k)) n = rs.LeggiCampo(k, "Riga").ToLong() + 1;
  } catch (...) {
    rs.ChiudiRecordset(k);
    throw;
  }
  rs.ChiudiRecordset(k);
  if (pbRigaSuGrid) {
    // Written into the record being stored: the column is hidden and the
    // store follows at once.
    if (dati::Recordset* r = ogComlin().Recordset(); r && r->InModifica()) r->Scrivi("Riga", vb::Variant(static_cast<int>(n)));
  }
  return n;
}

void frmSpeseDoc::AggSpesaClie() {
  if (FC().Vuoto(vb::Variant(osSpesa))) {
    Messaggio(messaggi::Testo(MsgSpeseDoc::NessunaSpesaCliente));
    return;
  }
  try {
    ButtonComando("Nuovo");
    // Pending events are let through first, so that the new row is in place before its code is
    // written.
    ui::DoEvents();
    const int c = Colonna("Spesa");
    ScriviCellaProg(c, vb::Variant(osSpesa));
    mCambiate.insert(c);
    // The code was written without a check, so it is marked as changed and checked here, which
    // also fills the row. After a refusal the save is not asked for and the new row is left as it
    // stands.
    if (DatiValidi(c, false, true)) ButtonComando("Salva");
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
  }
}
