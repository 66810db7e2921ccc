// The exemption text of a customer's declarations of intent.
#include <cmath>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "fiscal/Ambiente.h"
#include "fiscal/DichIntenti.h"
#include "fiscal/Piede_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Avvisi.h"

namespace DichIntenti {

namespace {

using vb::FC;

const std::string kIniRiga = "§RigIni§";
const std::string kFinRiga = "§RigFin§";
const std::string kAcapo = "\r\n";

// The account keys Gruppo, Mastro and Conto pass through here on their way into a Where clause, so
// they are written as text literals by ValoreSql.
std::string Lit(const std::string& s) { return FC().ValoreSql(vb::Variant(s), vb::vbString); }

using vb::Vuoto;

// "####": the digits of a whole number, nothing for 0 or an empty value.
std::string Cifre(const vb::Variant& v) {
  // Null and Empty are answered before any conversion. The rest is rounded with halves away from
  // zero: 12.5 gives "13", while 0.4 rounds to 0 and so gives nothing.
  if (v.IsNull() || v.IsEmpty()) return {};
  const double d = FC().ValDouble(v);
  const long long n = std::llround(d);
  return n == 0 ? std::string() : std::to_string(n);
}

// "dd/mm/yyyy", nothing for an empty date.
std::string Data(const vb::Variant& v) {
  // The converted value is tested, not the field itself: whatever ValData does not turn into a
  // date becomes "" and its placeholder disappears from the text.
  vb::Variant d = FC().ValData(v);
  return d.IsDate() ? d.ToDate().ToDateText() : std::string();
}

std::string Anno(const vb::Variant& v) {
  vb::Variant d = FC().ValData(v);
  return d.IsDate() ? std::to_string(d.ToDate().Year()) : std::string();
}

std::string TestoDi(const vb::Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return {};
  // A value that already holds a string is copied as it is; only the other types are converted.
  if (const std::string* s = v.StringPtr()) return *s;
  return v.ToString();
}

std::string Sostituisci(const std::string& psTesto, const std::string& psCerca, const std::string& psCon) {
  return FC().Sostituisci(1, psTesto, psCerca, psCon, 1);
}

// A customer text of the form marker + text + marker.
bool Racchiuso(const std::string& psTesto, const std::string& psSegno) {
  // The minimum length of 2 keeps a lone marker from counting as both its start and its end. Two
  // markers with nothing between them do pass, and Interno then gives "".
  return vb::Len(psTesto) >= 2 && vb::Left(psTesto, 1) == psSegno && vb::Right(psTesto, 1) == psSegno;
}

// Call it only after Racchiuso has said yes: a text shorter than 2 would ask Mid for a negative
// length.
std::string Interno(const std::string& psTesto) { return vb::Mid(psTesto, 2, vb::Len(psTesto) - 2); }

std::string TemplatePredefinito(const std::string& psProtRicezione) {
  const std::string esenzione = messaggi::Testo(MsgPiede::Esenzione);
  // With a reception protocol the template has no "§RigIni§", so the whole text, exemption
  // sentence included, is repeated for each declaration. Without one the sentence stands once and
  // only the reference line repeats, with a line break after each row but the last through
  // "§M-UL§". The placeholders passed to the messages are filled later by CompilaTestoDich.
  if (!FC().Vuoto(vb::Variant(psProtRicezione)))
    return esenzione + kAcapo + messaggi::Testo(MsgPiede::ProtocolloRicezione, {"§ProtRicez§"});
  return esenzione + kAcapo + kIniRiga +
         messaggi::Testo(MsgPiede::RiferimentiDichiarazione, {"§NrDich§", "§DtDich§", "§NrRic§", "§DtRic§"}) + "§M-UL§" +
         kAcapo + "§/M-UL§" + kFinRiga;
}

}  // namespace

std::string GestBloccoCond(const std::string& psTesto, const std::string& psTag, bool pbTieni) {
  const std::string apre = "§" + psTag + "§";
  const std::string chiude = "§/" + psTag + "§";
  const long lApre = vb::Len(apre), lChiude = vb::Len(chiude);
  std::string t = psTesto;
  // Each pass settles the first block and searches again from the start; the text loses at least
  // two markers each time, so the loop ends. "A§M1§x§/M1§B" becomes "AxB" when kept and "AB" when
  // dropped.
  for (;;) {
    const long a = vb::InStr(1, t, apre, vb::vbTextCompare);
    if (a == 0) break;
    // A closing marker counts only after its opening marker.
    const long c = vb::InStr(a + lApre, t, chiude, vb::vbTextCompare);
    // With no closing marker after the first opening one, no later opening can have one either, so
    // the rest stays as written.
    if (c == 0) break;
    t = vb::Left(t, a - 1) + (pbTieni ? vb::Mid(t, a + lApre, c - a - lApre) : std::string()) +
        vb::Mid(t, c + lChiude);
  }
  return t;
}

std::string CompilaTestoDich(const std::string& psTesto, dati::GestRecordset& poRs, const std::string& psKeyRs,
                             bool pbSomma, double& pdImporto, double pdImpIniziale) {
  const long n = poRs.NumRecord(psKeyRs);
  // False for a single declaration, which drops all four position blocks. With three rows, row 1
  // keeps M1 and M-UL, row 2 keeps M2 and M-UL, row 3 keeps M2 and MUL.
  const bool diversi = n != 1;
  std::string risultato;
  // Set before the empty check, so a recordset without rows still returns the initial amount.
  // Without pbSomma the caller's amount is not touched.
  if (pbSomma) pdImporto = pdImpIniziale;
  if (n <= 0) return risultato;
  // The caller may pass the same recordset once per repeated block, and the loop leaves it at its
  // end, so each call must go back to the first row.
  poRs.PrimoRec(psKeyRs);
  for (; !poRs.FineRec(psKeyRs); poRs.ProssimoRec(psKeyRs)) {
    const long p = poRs.PosRecord(psKeyRs) + 1;
    std::string t = psTesto;
    // Blocks are settled before any field value goes in, so a marker contained in a description is
    // not taken for a block of the template.
    t = GestBloccoCond(t, "M1", p == 1 && diversi);
    t = GestBloccoCond(t, "MUL", p == n && diversi);
    t = GestBloccoCond(t, "M2", p > 1 && diversi);
    t = GestBloccoCond(t, "M-UL", p < n && diversi);
    const int16_t rif = FC().ValInt(poRs.LeggiCampo(psKeyRs, "RifComunicIntenti", vb::vbInteger));
    // A reference kind other than 1, 2 or 3 drops all three blocks.
    t = GestBloccoCond(t, "Rif1", rif == 1);
    t = GestBloccoCond(t, "Rif2", rif == 2);
    t = GestBloccoCond(t, "Rif3", rif == 3);
    auto campo = [&](const char* nome) { return poRs.LeggiCampoNull(psKeyRs, nome); };
    t = Sostituisci(t, "§Codice§", Cifre(campo("PdcDicIntenti")));
    t = Sostituisci(t, "§Descr§", TestoDi(campo("Descrizione")));
    t = Sostituisci(t, "§ProtRicez§", TestoDi(campo("ProtRicezione")));
    t = Sostituisci(t, "§AnnoRicAgEn§", Anno(campo("DataRicAE")));
    t = Sostituisci(t, "§DtRicAgEn§", Data(campo("DataRicAE")));
    t = Sostituisci(t, "§NrRic§", Cifre(campo("NrPrgIntenti")));
    t = Sostituisci(t, "§DtRic§", Data(campo("DataRicComIntenti")));
    t = Sostituisci(t, "§NrDich§", Cifre(campo("NrDichIntenti")));
    t = Sostituisci(t, "§DtDich§", Data(campo("DataDichIntenti")));
    t = Sostituisci(t, "§Importo§",
                    FC().MascheraNum(poRs.LeggiCampo(psKeyRs, "ImportoDichIntenti", vb::vbDouble),
                                     G().giNumDecEuro, {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
    t = Sostituisci(t, "§DataDa§", Data(campo("DataDAIntenti")));
    t = Sostituisci(t, "§DataA§", Data(campo("DataAIntenti")));
    risultato += t;
    // The sum does not depend on the template: the amount is added even when "§Importo§" does not
    // appear in it.
    if (pbSomma) pdImporto += FC().ValDouble(poRs.LeggiCampo(psKeyRs, "ImportoDichIntenti", vb::vbDouble));
  }
  return risultato;
}

vb::Variant TestoDichIntenti(const std::string& psGruppo, const std::string& psMastro, const std::string& psConto,
                             const std::string& psDicIntenti, const std::string& psNomeParTesto,
                             const std::string& psTestoDefault, double& pdImporto, const vb::Variant& pvCodice) {
  // Cleared first, so the paths that write no amount, such as "NO" or the customer's free text,
  // return 0.
  pdImporto = 0;
  dati::GestRecordset rs;
  try {
    std::string condizione =
        " Where Gruppo = " + Lit(psGruppo) + " And Mastro = " + Lit(psMastro) + " And Conto = " + Lit(psConto);
    const bool tutte = FC().ValInt(pvCodice) == 0;
    if (!tutte) condizione += " And PdcDicIntenti = " + FC().ValoreSql(pvCodice, vb::vbInteger);
    dati::GestDatabase& db = fiscal::DbAzienda();
    const std::string& conn = G().gsConnAzienda;

    bool tabella = false;
    // This first reading ignores Attivo on purpose of the choice below: a customer whose
    // declarations are all inactive gets "NO", not the PianoConti answer. When a code is given it
    // is part of the condition, so a code not found here falls through to PianoConti.
    if (AziendaUtil::EsisteTabella(vb::Variant("PdcDicIntenti"))) {
      const std::string k = rs.ApriRecordset(db, conn, "", "Select * from PdcDicIntenti" + condizione);
      tabella = !rs.NessunRecord(k);
      rs.ChiudiRecordset(k);
    }

    if (tabella) {
      // The order by code decides which declaration is first and last, and so which position
      // blocks each one keeps.
      const std::string k =
          rs.ApriRecordset(db, conn, "",
                           "Select * from PdcDicIntenti" + condizione + (tutte ? " And Attivo = 'S'" : "") +
                               " order by PdcDicIntenti");
      if (rs.NessunRecord(k)) {
        rs.ChiudiRecordset(k);
        return vb::Variant("NO");
      }
      std::string modello;
      // A customer text between "§" replaces the whole template, and no setting is read. Otherwise
      // the personal setting, the caller's fallback and the built-in template are tried in turn,
      // each only if the one before is empty.
      if (Racchiuso(psDicIntenti, "§")) {
        modello = Interno(psDicIntenti);
      } else {
        modello = fiscal::LeggiParPers("Fatture", psNomeParTesto, "");
        if (Vuoto(vb::Variant(modello))) modello = psTestoDefault;
        if (Vuoto(vb::Variant(modello))) modello = TemplatePredefinito(TestoDi(rs.LeggiCampoNull(k, "ProtRicezione")));
        const std::string interno = Racchiuso(psDicIntenti, "£") ? Interno(psDicIntenti) : std::string();
        const long p1 = vb::InStr(1, modello, "£");
        const long p2 = p1 > 0 ? vb::InStr(p1 + 1, modello, "£") : 0;
        // The part between two "£" is the template's default for the customer's own words. "A £x£
        // B" becomes "A y B" for a customer text "£y£", and "A x B" when there is none.
        if (p1 > 0 && p2 > 0) {
          if (interno.empty())
            modello = FC().Sostituisci(modello, "£", "");
          else
            modello = vb::Left(modello, p1 - 1) + interno + vb::Mid(modello, p2 + 1);
        }
      }
      const long righe = rs.NumRecord(k);
      // At least one row exists here. These two blocks are settled on the whole template, after
      // the customer's text is in, so they also work outside the repeated part, where
      // CompilaTestoDich does not reach.
      modello = GestBloccoCond(modello, "M0", righe == 1);
      modello = GestBloccoCond(modello, "Mn", righe > 1);

      std::string testo;
      if (vb::InStr(1, modello, kIniRiga, vb::vbTextCompare) == 0) {
        testo = CompilaTestoDich(modello, rs, k, true, pdImporto, 0);
      } else {
        const long lIni = vb::Len(kIniRiga), lFin = vb::Len(kFinRiga);
        std::string resto = modello;
        // Passed as pbSomma: with declarations of 1000 and 500 and two repeated blocks, the first
        // sets the amount to 1500 and the second leaves it there.
        bool primo = true;
        for (long p = vb::InStr(1, resto, kIniRiga, vb::vbTextCompare); p > 0;
             p = vb::InStr(1, resto, kIniRiga, vb::vbTextCompare)) {
          // The end of a repeated block is looked for after its start.
          const long q = vb::InStr(p + lIni, resto, kFinRiga, vb::vbTextCompare);
          // Without an end marker all the remaining text is written once per declaration; resto is
          // then emptied so that the append after the loop adds nothing.
          if (q == 0) {
            testo += CompilaTestoDich(resto, rs, k, primo, pdImporto, 0);
            resto.clear();
            break;
          }
          // Text outside the repeated blocks is copied once, with its placeholders unfilled.
          testo += vb::Left(resto, p - 1);
          // The amount is summed over the declarations once, by the first block.
          testo += CompilaTestoDich(vb::Mid(resto, p + lIni, q - p - lIni), rs, k, primo, pdImporto, 0);
          primo = false;
          resto = vb::Mid(resto, q + lFin);
        }
        testo += resto;
      }
      rs.ChiudiRecordset(k);
      return vb::Variant(testo);
    }

    // The single declaration kept on the customer's own row.
    const std::string k = rs.ApriRecordset(
        db, conn, "",
        "Select PianoConti.DicIntenti, PianoConti.NrPrgIntenti,PianoConti.DataRicComIntenti,"
        "PianoConti.NrDichIntenti,PianoConti.DataDichIntenti,PianoConti.ImportoDichIntenti from PianoConti"
        " Where Gruppo = " + Lit(psGruppo) + " And Mastro = " + Lit(psMastro) + " And Conto = " + Lit(psConto));
    std::string testo = "NO";
    if (!rs.NessunRecord(k)) {
      const std::string dic = TestoDi(rs.LeggiCampoNull(k, "PianoConti.DicIntenti"));
      if (!Vuoto(vb::Variant(dic))) {
        // The free text wins over the numbered declaration and leaves the amount at 0.
        testo = fiscal::LeggiParam("Fat.MessDichIntenti") + " " + dic + " " +
                fiscal::LeggiParPers("Fatture", "DichIntentiDopo", "");
      } else if (FC().ValLong(rs.LeggiCampo(k, "PianoConti.NrPrgIntenti", vb::vbLong)) > 0) {
        // If the setting is absent the text is "", not "NO", and the amount is still read from the
        // row.
        testo = fiscal::LeggiParPers("Fatture", "DichIntentiTesto", "");
        testo = Sostituisci(testo, "§NrRic§", Cifre(rs.LeggiCampoNull(k, "PianoConti.NrPrgIntenti")));
        testo = Sostituisci(testo, "§DtRic§", Data(rs.LeggiCampoNull(k, "PianoConti.DataRicComIntenti")));
        testo = Sostituisci(testo, "§NrDich§", Cifre(rs.LeggiCampoNull(k, "PianoConti.NrDichIntenti")));
        testo = Sostituisci(testo, "§DtDich§", Data(rs.LeggiCampoNull(k, "PianoConti.DataDichIntenti")));
        pdImporto = FC().ValDouble(rs.LeggiCampo(k, "PianoConti.ImportoDichIntenti", vb::vbDouble));
      }
    }
    rs.ChiudiRecordset(k);
    return vb::Variant(testo);
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e);
    return vb::Variant("");
  }
}

vb::Variant TestoDichIntenti(const ParTestoDichIntenti& a) {
  // The members are references, so the caller's variables change although the struct is const.
  // They are set before the call and hold -999 whatever its result.
  a.pdOut1 = a.pdOut2 = a.pdOut3 = -999;
  return TestoDichIntenti(a.psGruppo, a.psMastro, a.psConto, a.psDicIntenti, a.psNomeParTesto, a.psTestoDefault,
                          a.pdImporto, a.pvCodice);
}

}  // namespace DichIntenti
