// Lot operation kinds, lot stock, the deletion check and the lot states.
#include "lots/UtilLotto.h"

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "lots/UtilLotto_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/Avvisi.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"

namespace UtilLotto {

namespace {

using vb::FC;
bool Eq(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }
std::string Tx(const std::string& v) { return FC().ValoreSql(v, vb::vbString); }

// A Sum over no rows gives Null in SQL, which must count as zero stock.
double Num(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0.0 : v.ToDouble(); }

// The six lot conditions on table T.
std::string CondLotto(const std::string& t, const ChiaveLotto& l) {
  // All six fields are needed to name one lot: the same code and progressive may exist under
  // another article or another supplier. The table name goes into the text as it stands, the
  // values through ValoreSql.
  return t + ".Lotto = " + Tx(l.lotto) + " And " + t + ".NrProgLotto = " + FC().ValoreSql(l.nrProg, vb::vbInteger) +
         " And " + t + ".Articolo = " + Tx(l.articolo) + " And " + t + ".GruppoCliFor = " + Tx(l.gruppo) + " And " +
         t + ".MastroCliFor = " + Tx(l.mastro) + " And " + t + ".ContoCliFor = " + Tx(l.conto);
}

// One source of the stock query.
struct Fonte {
  // Comes back as a column of the result, where Giacenza uses it to choose the total. It also
  // keeps the sources apart in the Union, which drops equal rows: two sources with the same sums
  // would otherwise count once.
  int tipoFile;
  const char* codice;     // table code
  const char* famiglia;   // document family
  const char* tabella;    // lot-row table
  const char* testata;    // header
  const char* numTest;    // number column of the header
  const char* magProv;    // warehouse columns of the header
  const char* magDest;
  // Empty also marks the source as a working copy, and SqlGiacenza relies on that when it decides
  // what to leave out.
  const char* dettApp;    // working lines of an open document ("" for a working copy)
  const char* numApp;     // their number column
  bool fattura;
};

// Stored rows and working copies alternate for movements, DDTs and invoices. A source added here
// also needs its tipoFile handled in Giacenza, which ignores numbers it does not know.
constexpr Fonte kFonti[] = {
    {1, "m", "m", "MovMagRintraccia", "MovMagTes", "NumReg", "MagazzinoProv", "MagazzinoDest", "MovMagDettApp",
     "NumReg", false},
    {2, "ma", "m", "MovMagRintracciaApp", "MovMagTes", "NumReg", "MagazzinoProv", "MagazzinoDest", "", "", false},
    {3, "d", "d", "DdtRintraccia", "DdtTest", "NumRif", "MagazzProv", "MagazzDest", "DdtDettApp", "NumRif", false},
    {4, "da", "d", "DdtRintracciaApp", "DdtTest", "NumRif", "MagazzProv", "MagazzDest", "", "", false},
    {5, "f", "f", "FattRintraccia", "FatTest", "NumRif", "MagazzProv", "", "FatDettApp", "NumRif", true},
    {6, "fa", "f", "FattRintracciaApp", "FatTest", "NumRif", "MagazzProv", "", "", "", true},
};

// pbPerArticolo: every lot of the article l.articolo at once, one row per
// source and lot, the lot key in LGruppo, LMastro, LConto, LLotto, LNr.
std::string SqlGiacenza(const std::string& psMagazzino, const ChiaveLotto& l, const std::string& psTipoFileEscl,
                        int16_t piAnno, int32_t plNumReg, int32_t plRigLiv, const std::string& psTipoFileDoc,
                        bool pbPerArticolo = false) {
  const std::string w = Tx(psMagazzino);
  const std::string y = FC().ValoreSql(piAnno, vb::vbInteger);
  const std::string r = FC().ValoreSql(plNumReg, vb::vbLong);
  const std::string v = FC().ValoreSql(plRigLiv, vb::vbLong);
  // Nothing is left out for a document unless both its year and its number are given.
  const bool documento = piAnno > 0 && plNumReg > 0;
  std::string sql;
  for (const Fonte& f : kFonti) {
    const std::string t = f.tabella, h = f.testata;
    sql += sql.empty() ? "SELECT " : " Union SELECT ";
    sql += std::to_string(f.tipoFile) + " as tipoFile";
    const std::string chiave = t + ".GruppoCliFor, " + t + ".MastroCliFor, " + t + ".ContoCliFor, " + t + ".Lotto, " +
                               t + ".NrProgLotto";
    // The lot key is selected as well as grouped on, since two lots of one source with equal sums
    // would otherwise merge in the Union.
    if (pbPerArticolo)
      sql += ", " + t + ".GruppoCliFor as LGruppo, " + t + ".MastroCliFor as LMastro, " + t +
             ".ContoCliFor as LConto, " + t + ".Lotto as LLotto, " + t + ".NrProgLotto as LNr";
    // Invoices only take goods out, so their load is a constant zero that keeps the columns of the
    // Union aligned.
    if (f.fattura) {
      sql += ", Sum(Qta) AS QtaScarico, 0 AS QtaCarico";
    } else {
      // An "I" row counts on the side whose store is the one asked about: a transfer of 10 from W1
      // to W2 is an unload of 10 for W1 and a load of 10 for W2. "S" and "C" rows need no such
      // test here, because the Where below already requires the store on one side of the header.
      sql += ", Sum(iif(TipOpe='S' or (TipOpe='I' and " + h + "." + f.magProv + " = " + w +
             "),Qta,0)) AS QtaScarico" + ", Sum(iif(TipOpe='C' or (TipOpe='I' and " + h + "." + f.magDest + " = " +
             w + "),Qta,0)) AS QtaCarico";
    }
    sql += " FROM " + t + " Inner Join " + h + " ON " + h + ".Anno = " + t + ".Anno AND " + h + "." + f.numTest +
           " = " + t + ".NumReg" + " Where " +
           (pbPerArticolo ? t + ".Articolo = " + Tx(l.articolo) : CondLotto(t, l));
    if (f.fattura) {
      sql += " And " + t + ".TipOpe = " + Tx("S") + " And " + h + ".MagazzProv = " + w + " And isNull(" + h +
             ".Stato)" + " And Riepilogativa = 'N'";
    } else {
      sql += " And (" + h + "." + f.magProv + " = " + w + " OR " + h + "." + f.magDest + " = " + w + ")";
      // Compared as text through string_view; a plain == would compare the two pointers.
      if (std::string_view(f.testata) == "DdtTest") sql += " And isNull(DdtTest.Stato)";
    }
    // Two reasons to leave the document out of a source: the source is the one named in
    // psTipoFileEscl, or it is the working copy of the family named in psTipoFileDoc. With "d" for
    // both, the document's rows are dropped from DdtRintraccia and from DdtRintracciaApp.
    const bool escludi =
        documento && (vb::UgualeTesto(psTipoFileEscl, f.codice) ||
                      (*f.dettApp == '\0' && vb::UgualeTesto(psTipoFileDoc, f.famiglia)));
    if (escludi) {
      sql += " AND (" + t + ".anno <> " + y + " Or " + t + ".NumReg <> " + r;
      if (plRigLiv > 0) sql += " Or " + t + ".RigLiv <> " + v;
      sql += ")";
    }
    // While a document is open its lot rows exist twice, stored and as a working copy. The stored
    // ones are skipped as long as working lines exist, so that the quantity is not counted from
    // both.
    if (*f.dettApp != '\0') {
      const std::string a = f.dettApp;
      sql += " and not exists(select Anno from " + a + " Where " + t + ".Anno = " + a + ".Anno AND " + t +
             ".NumReg = " + a + "." + f.numApp;
      // The document named by the caller is exempt from that skip. With family "m", its working
      // rows have been dropped from source 2 above, so its stored rows must stay in source 1,
      // unless psTipoFileEscl "m" takes them out too.
      if (documento && vb::UgualeTesto(psTipoFileDoc, f.famiglia))
        sql += " AND (" + a + ".anno <> " + y + " Or " + a + "." + f.numApp + " <> " + r + ")";
      sql += ")";
    }
    if (pbPerArticolo) sql += " Group By " + chiave;
  }
  return sql;
}

// The stock, errors raised to the caller.
double Giacenza(const std::string& psMagazzino, const ChiaveLotto& l, GiacenzaLotto& q,
                const std::string& psTipoFileEscl, int16_t piAnno, int32_t plNumReg, int32_t plRigLiv,
                const std::string& psTipoFileDoc) {
  // The totals are cleared before the query, so nothing from an earlier call survives, even when
  // the query raises.
  q = GiacenzaLotto{};
  dati::GestRecordset rs;
  const std::string k =
      rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                       SqlGiacenza(psMagazzino, l, psTipoFileEscl, piAnno, plNumReg, plRigLiv, psTipoFileDoc));
  // Each source gives its own row, and stored and working rows of one document kind add up in the
  // same pair of totals. Invoices have an unload total only.
  while (!rs.FineRec(k)) {
    const long tipo = rs.LeggiCampo(k, "tipoFile").ToLong();
    const double scar = Num(rs.LeggiCampoNull(k, "QtaScarico"));
    const double car = Num(rs.LeggiCampoNull(k, "QtaCarico"));
    if (tipo == 1 || tipo == 2) {
      q.scarMov += scar;
      q.carMov += car;
    } else if (tipo == 3 || tipo == 4) {
      q.scarDdt += scar;
      q.carDdt += car;
    } else if (tipo == 5 || tipo == 6) {
      q.scarFatt += scar;
    }
    rs.ProssimoRec(k);
  }
  rs.ChiudiRecordset(k);
  // For example, loads of 100 by movement and 20 by DDT against unloads of 30, 10 and 5 by invoice
  // give 120 - 45 = 75.
  q.scarTot = q.scarMov + q.scarFatt + q.scarDdt;
  q.carTot = q.carMov + q.carDdt;
  q.giacenza = q.carTot - q.scarTot;
  return q.giacenza;
}

bool HaGiacenza(double s) { return FunVarie::ArrotConfronta(s, 0.0, -8) == 1; }

// The stores the lot has lot rows in (movements by their causal's side,
// DDTs by their stores, the destination for transfers), in the order read.
std::vector<std::string> Magazzini(const ChiaveLotto& l) {
  // The store column of a movement counts only when the causal marks that side with "M"; on any
  // other side the unit is not taken for a store.
  const auto ramoMov = [&](const char* col, const std::string& t, const char* lato) {
    return std::string(" Select MovMagTes.") + col + " as Magazzino FROM (MovMagTes INNER JOIN " + t +
           " ON MovMagTes.NumReg = " + t + ".NumReg AND MovMagTes.Anno = " + t + ".Anno) INNER JOIN MagCausali" +
           " ON MovMagTes.MagCausale = MagCausali.MagCausale WHERE MagCausali." + lato + " = " + Tx("M") + " And " +
           CondLotto(t, l);
  };
  const auto ramoDdt = [&](const char* col, const std::string& t, bool interno) {
    std::string s = std::string(" Select DdtTest.") + col + " as Magazzino FROM (DdtTest INNER JOIN " + t +
                    " ON DdtTest.NumRif = " + t + ".NumReg AND DdtTest.Anno = " + t + ".Anno) WHERE " +
                    CondLotto(t, l);
    // The destination of a DDT counts only for rows of kind "I"; for the others it is left out of
    // the list.
    if (interno) s += " And " + t + ".TipOpe = " + Tx("I");
    return s;
  };
  // Plain UNION rather than UNION ALL, so that a store named by many rows comes back once and
  // StatoLotto does not query its stock again and again.
  const std::string sql = ramoMov("MagazzinoProv", "MovMagRintraccia", "Prov") + " UNION" +
                          ramoMov("MagazzinoDest", "MovMagRintraccia", "Dest") + " UNION" +
                          ramoMov("MagazzinoProv", "MovMagRintracciaApp", "Prov") + " UNION" +
                          ramoMov("MagazzinoDest", "MovMagRintracciaApp", "Dest") + " UNION" +
                          ramoDdt("MagazzProv", "DdtRintraccia", false) + " UNION" +
                          ramoDdt("MagazzDest", "DdtRintraccia", true) + " UNION" +
                          ramoDdt("MagazzProv", "DdtRintracciaApp", false) + " UNION" +
                          ramoDdt("MagazzDest", "DdtRintracciaApp", true);
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
  std::vector<std::string> magazzini;
  while (!rs.FineRec(k)) {
    magazzini.push_back(vb::TestoOVuoto(rs.LeggiCampoNull(k, "Magazzino")));
    rs.ProssimoRec(k);
  }
  rs.ChiudiRecordset(k);
  return magazzini;
}

// The state of a lot; a failing stock query raises: a lot must not be
// closed (or opened) from a stock that was never read. The stores are those
// given, or those its lot rows name now.
std::string StatoLotto(const std::string& psTipOpe, const std::string& psMagaScar, const std::string& psMagaCar,
                       const ChiaveLotto& l, int16_t piAnno, int32_t plNumReg, int32_t plRigLiv,
                       const std::string& psTipoFileEscl, double pdQta, const std::string& psTipoFileDoc,
                       const std::vector<std::string>* pMagazzini = nullptr) {
  // Uses Giacenza and not CalcGiacLotto, whose -1 after an error would look like a lot without
  // stock and close it.
  auto stock = [&](const std::string& mag) {
    GiacenzaLotto q;
    return Giacenza(mag, l, q, psTipoFileEscl, piAnno, plNumReg, plRigLiv, psTipoFileDoc);
  };
  const bool carica = Eq(psTipOpe, "C") || Eq(psTipOpe, "I");
  const bool scarica = Eq(psTipOpe, "S") || Eq(psTipOpe, "I");
  // The stores the operation touches, still to be dealt with. Each is cleared when met in the
  // loop; what is left is handled after it.
  std::string caricoPend = psMagaCar, scaricoPend = psMagaScar;

  std::vector<std::string> letti;
  if (!pMagazzini) letti = Magazzini(l);
  const std::vector<std::string>& magazzini = pMagazzini ? *pMagazzini : letti;
  // A lot without any store to examine stays open, whatever pdQta is.
  if (magazzini.empty()) return "A";
  bool aperto = false;
  for (const std::string& w : magazzini) {
    double s = stock(w);
    // pdQta is the quantity not yet in the rows read by the query: it is added to the loaded store
    // and taken from the unloaded one. An unload of 10 from a store holding 10 leaves 0, and with
    // no stock elsewhere the state becomes "C".
    if (carica && vb::UgualeTesto(w, psMagaCar)) {
      s += pdQta;
      caricoPend.clear();
    }
    if (scarica && vb::UgualeTesto(w, psMagaScar)) {
      s -= pdQta;
      scaricoPend.clear();
    }
    // Stores are judged one by one, never as a sum: 5 in one store keeps the lot open even when
    // another stands at -5.
    if (HaGiacenza(s)) aperto = true;
  }
  // Covers a store the lot has no rows in yet, such as the first load into it: the loop never met
  // it, so its stock is read here and the quantity applied.
  if (carica && !FC().Vuoto(caricoPend) && HaGiacenza(stock(caricoPend) + pdQta)) aperto = true;
  if (scarica && !FC().Vuoto(scaricoPend) && HaGiacenza(stock(scaricoPend) - pdQta)) aperto = true;
  return aperto ? "A" : "C";
}

}  // namespace

std::string CalcLottoTipOpe(const std::string& psTipoMov, const std::string& psCarScar, const std::string& psSegno,
                            const std::string& psCausale, const std::string& psCausaliNoMovCar) {
  // The kind of movement comes first: "I" and "V" decide alone, whatever the sign and the causal
  // are.
  if (Eq(psTipoMov, "I")) return "I";
  if (Eq(psTipoMov, "V")) return "";
  if (Eq(psCarScar, "S") && Eq(psSegno, "+")) return "S";
  // A minus sign turns the operation round: a load of negative quantity is an unload, and two
  // lines down a negative unload is a load.
  if (Eq(psCarScar, "C") && Eq(psSegno, "-")) return "S";
  if (Eq(psCarScar, "C") && Eq(psSegno, "+")) return "C";
  if (Eq(psCarScar, "S") && Eq(psSegno, "-")) return "C";
  // A causal that moves no stock ("N") still counts as a load for the lots when it is listed in
  // psCausaliNoMovCar; any other combination gives no lot operation.
  if (Eq(psCarScar, "N") && AziendaUtil::CodiceInElenco(psCausale, psCausaliNoMovCar)) return "C";
  return "";
}

void CalcMagaScarCar(const std::string& psTipOpe, const std::string& psProv, const std::string& psDest,
                     const std::string& psUnitaDa, const std::string& psUnitaA, std::string& psMagaScar,
                     std::string& psMagaCar, std::string& psGruppo, std::string& pvMastro, std::string& pvConto) {
  // Cleared first, so that what the chosen branch does not set comes back empty. For the same
  // reason a caller must not pass one variable both as input and as output.
  psMagaScar.clear();
  psMagaCar.clear();
  psGruppo.clear();
  pvMastro.clear();
  pvConto.clear();
  // For goods that come from no outside account, the lot's account is the one set in the company
  // parameters.
  auto produzione = [&] {
    psGruppo = vb::TestoOVuoto(servizi::ParamDitta("Mag.GruppoProd"));
    pvMastro = vb::TestoOVuoto(servizi::ParamDitta("Mag.MastroProd"));
    pvConto = vb::TestoOVuoto(servizi::ParamDitta("Mag.ContoProd"));
  };
  if (Eq(psTipOpe, "S")) {
    // An unload has a single store, the side marked "M", with the origin tried first. The account
    // stays empty, as only a load gives the lot its supplier.
    psMagaScar = Eq(psProv, "M") ? psUnitaDa : psUnitaA;
  } else if (Eq(psTipOpe, "C")) {
    // In a load the store is the side marked "M" and the account comes from the opposite side:
    // split from its unit when that side is "F", taken from the parameters when it is "N".
    if (Eq(psDest, "M")) {
      psMagaCar = psUnitaA;
      if (Eq(psProv, "F")) AziendaUtil::DividiConto(psUnitaDa, psGruppo, pvMastro, pvConto);
      else if (Eq(psProv, "N")) produzione();
    } else {
      // The mirror case, with the store at the origin: the destination side now supplies the
      // account.
      psMagaCar = psUnitaDa;
      if (Eq(psDest, "F")) AziendaUtil::DividiConto(psUnitaA, psGruppo, pvMastro, pvConto);
      else if (Eq(psDest, "N")) produzione();
    }
  } else {
    // Reached by "I" and by any other value, an empty one included: both units are taken as
    // stores.
    psMagaScar = psUnitaDa;
    psMagaCar = psUnitaA;
  }
}

vb::Variant CalcGiacLotto(const std::string& psMagazzino, const ChiaveLotto& pLotto, GiacenzaLotto& pgQta,
                          const std::string& psTipoFileEscl, int16_t piAnno, int32_t plNumReg, int32_t plRigLiv,
                          const std::string& psTipoFileDoc) {
  try {
    return vb::Variant(
        Giacenza(psMagazzino, pLotto, pgQta, psTipoFileEscl, piAnno, plNumReg, plRigLiv, psTipoFileDoc));
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e);
    // After the message, all eight totals and the result become -1, so a failed reading cannot
    // pass for empty stock. VerifCancLotto sees it as a shortage and so refuses the deletion.
    pgQta = GiacenzaLotto{-1, -1, -1, -1, -1, -1, -1, -1};
    return vb::Variant(int16_t(-1));
  }
}

// Reads the stock with the document, or its one line, left out, as it would be after the deletion.
// A negative result means that the goods it loaded have already been used elsewhere.
int16_t VerifCancLotto(const std::string& psTipOpe, const std::string& psMagaScar, const std::string& psMagaCar,
                       const ChiaveLotto& pLotto, int16_t piAnno, int32_t plNumReg, int32_t plRigLiv,
                       const std::string& psTipoFileEscl, std::string& psTesto) {
  psTesto.clear();
  const int16_t decQta = G().giNumDecQta;
  double qta = 0;
  bool scarso = false;
  auto esamina = [&](const std::string& mag) {
    GiacenzaLotto q;
    const double g = CalcGiacLotto(mag, pLotto, q, psTipoFileEscl, piAnno, plNumReg, plRigLiv, "").ToDouble();
    // The test uses eight decimals, while the rounding to giNumDecQta serves only the message.
    // With two decimals a shortage of 0.004 still blocks, although the text shows it rounded to
    // zero.
    scarso = FunVarie::ArrotConfronta(g, 0.0, -8) == -1;
    qta = FC().Arrotonda(g, {.esponente = -decQta});
  };
  std::string etichetta = messaggi::Testo(MsgUtilLotto::DisponibileDopoCancellazione);
  if (Eq(psTipOpe, "C") || Eq(psTipOpe, "S")) {
    esamina(Eq(psTipOpe, "C") ? psMagaCar : psMagaScar);
  } else {
    // A transfer touches two stores. The destination is examined only if the origin is sufficient,
    // because esamina overwrites both the verdict and the quantity, and the label must name the
    // store that failed.
    esamina(psMagaScar);
    etichetta = messaggi::Testo(MsgUtilLotto::DisponibilePerMagazzino, {psMagaScar});
    if (!scarso) {
      esamina(psMagaCar);
      etichetta = messaggi::Testo(MsgUtilLotto::DisponibilePerMagazzino, {psMagaCar});
    }
  }
  if (!scarso) return 0;
  psTesto = messaggi::Testo(
      MsgUtilLotto::CaricoInsufficiente,
      {pLotto.articolo, pLotto.lotto, etichetta, FC().MascheraNum(qta, decQta, {.schemaIntero = "#,##0"})});
  return 1;
}

bool CercaLottoRiga(const std::string& psArticolo1, const std::string& psArticolo2, const std::string& psTabTracc,
                    int16_t piAnno, int32_t plNumReg, std::string& psGruppo, std::string& psMastro,
                    std::string& psConto, std::string& psLotto, int16_t& piNrProgLotto, int32_t plRigLiv) {
  // With the same article on both sides there is nothing to look up: the answer is False and the
  // outputs stay as the caller left them.
  if (vb::UgualeTesto(vb::Trim(psArticolo1), vb::Trim(psArticolo2))) return false;
  std::string sql = "Select GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, NrProgLotto from " + psTabTracc +
                    " Where Anno = " + FC().ValoreSql(piAnno, vb::vbInteger) +
                    " And NumReg = " + FC().ValoreSql(plNumReg, vb::vbLong);
  if (plRigLiv > 0) sql += " And RigLiv = " + FC().ValoreSql(plRigLiv, vb::vbLong);
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
  const bool trovato = !rs.NessunRecord(k);
  // Only the first row is taken and the query sets no order, so for a document with several lots
  // plRigLiv is needed to say which line is meant. Without a row the outputs are not touched.
  if (trovato) {
    psGruppo = vb::TestoOVuoto(rs.LeggiCampo(k, "GruppoCliFor"));
    psMastro = vb::TestoOVuoto(rs.LeggiCampo(k, "MastroCliFor"));
    psConto = vb::TestoOVuoto(rs.LeggiCampo(k, "ContoCliFor"));
    psLotto = vb::TestoOVuoto(rs.LeggiCampo(k, "Lotto"));
    piNrProgLotto = FC().ValInt(rs.LeggiCampo(k, "NrProgLotto"));
  }
  rs.ChiudiRecordset(k);
  return trovato;
}

namespace {
// The lots of the lot rows of a document (line plRigLiv when above 0), one
// per row, in the order read.
std::vector<ChiaveLotto> RigheLotti(const std::string& psTabTracc, int16_t piAnno, int32_t plNumReg,
                                    int32_t plRigLiv) {
  std::string sql = "Select Articolo, GruppoCliFor, MastroCliFor, ContoCliFor ,Lotto, NrProgLotto from " +
                    psTabTracc + " Where Anno = " + FC().ValoreSql(piAnno, vb::vbInteger) +
                    " And NumReg = " + FC().ValoreSql(plNumReg, vb::vbLong);
  if (plRigLiv > 0) sql += " And RigLiv = " + FC().ValoreSql(plRigLiv, vb::vbLong);
  // The rows are gathered and the recordset closed before returning, so that callers can query and
  // update the same tables while going through the list. A lot present on two rows appears twice.
  std::vector<ChiaveLotto> v;
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
  while (!rs.FineRec(k)) {
    ChiaveLotto l;
    l.articolo = vb::TestoOVuoto(rs.LeggiCampo(k, "Articolo"));
    l.gruppo = vb::TestoOVuoto(rs.LeggiCampo(k, "GruppoCliFor"));
    l.mastro = vb::TestoOVuoto(rs.LeggiCampo(k, "MastroCliFor"));
    l.conto = vb::TestoOVuoto(rs.LeggiCampo(k, "ContoCliFor"));
    l.lotto = vb::TestoOVuoto(rs.LeggiCampo(k, "Lotto"));
    l.nrProg = static_cast<int16_t>(rs.LeggiCampo(k, "NrProgLotto").ToLong());
    v.push_back(std::move(l));
    rs.ProssimoRec(k);
  }
  rs.ChiudiRecordset(k);
  return v;
}
}  // namespace

// To be called while the lot rows still exist: it records for each lot the stores its rows name
// now, for AggStatoLotti to use later.
std::vector<LottoRighe> LottiRighe(const std::string& psTabTracc, int16_t piAnno, int32_t plNumReg,
                                   int32_t plRigLiv) {
  std::vector<LottoRighe> v;
  for (ChiaveLotto& l : RigheLotti(psTabTracc, piAnno, plNumReg, plRigLiv)) {
    // Read in a statement of its own, before the lot is moved into the result; after the move its
    // strings could no longer be relied on for the query.
    std::vector<std::string> magazzini = Magazzini(l);
    v.push_back({std::move(l), std::move(magazzini)});
  }
  return v;
}

int16_t VerifCancLotti(const std::string& psTipOpe, const std::string& psTabTracc, int16_t piAnno, int32_t plNumReg,
                       const std::string& psMagaScar, const std::string& psMagaCar,
                       const std::string& psTipoFileEscl, std::string& psTesto, int32_t plRigLiv,
                       ChiaveLotto* pLotto) {
  // Stops at the first lot that would fall short and hands back its message and, if asked, its
  // key. When all the lots pass, psTesto and pLotto are left unchanged.
  for (const ChiaveLotto& l : RigheLotti(psTabTracc, piAnno, plNumReg, plRigLiv)) {
    std::string testo;
    if (VerifCancLotto(psTipOpe, psMagaScar, psMagaCar, l, piAnno, plNumReg, plRigLiv, psTipoFileEscl, testo) > 0) {
      psTesto = testo;
      if (pLotto) *pLotto = l;
      return 1;
    }
  }
  return 0;
}

// The last condition protects lots in state "F": neither "A" nor "C" ever replaces it here.
void ScriviStatoLotto(const ChiaveLotto& l, const std::string& psStato) {
  servizi::DbDitta().EseguiSql(
      G().gsConnAzienda,
      "Update Lotti Set Chiuso = " + Tx(psStato) + " Where Articolo = " + Tx(l.articolo) +
          " And GruppoCliFor = " + Tx(l.gruppo) + " And MastroCliFor = " + Tx(l.mastro) +
          " And ContoCliFor = " + Tx(l.conto) + " And Lotto = " + Tx(l.lotto) +
          " And NrProgLotto = " + FC().ValoreSql(l.nrProg, vb::vbInteger) + " And Chiuso <> " + Tx("F"));
}

void BloccaLotto(const ChiaveLotto& l) {
  // An update that changes nothing: the server holds the row until the
  // transaction ends, the file database its write lock.
  servizi::DbDitta().EseguiSql(
      G().gsConnAzienda,
      "Update Lotti Set Chiuso = Chiuso Where Articolo = " + Tx(l.articolo) + " And GruppoCliFor = " +
          Tx(l.gruppo) + " And MastroCliFor = " + Tx(l.mastro) + " And ContoCliFor = " + Tx(l.conto) +
          " And Lotto = " + Tx(l.lotto) + " And NrProgLotto = " + FC().ValoreSql(l.nrProg, vb::vbInteger));
}

bool AggStatoLotto(const std::string& psTipOpe, const std::string& psMagaScar, const std::string& psMagaCar,
                   const ChiaveLotto& pLotto, int16_t piAnno, int32_t plNumReg, int32_t plRigLiv,
                   const std::string& psTipoFileEscl, double pdQta, const std::string& psTipoFileDoc) {
  // The lock comes before the stock is read, so that two sessions recalculating the same lot take
  // turns instead of each writing a state drawn from figures the other is changing. It needs the
  // caller's transaction to last until the write.
  BloccaLotto(pLotto);
  // The state is worked out before the update is sent; if the stock query raises, the old state
  // remains. Errors reach the caller as exceptions, so the return value is always True.
  ScriviStatoLotto(pLotto, StatoLotto(psTipOpe, psMagaScar, psMagaCar, pLotto, piAnno, plNumReg, plRigLiv,
                                      psTipoFileEscl, pdQta, psTipoFileDoc));
  return true;
}

void AggStatoLotti(const std::vector<LottoRighe>& pLotti, const std::string& psTipOpe,
                   const std::string& psMagaScar, const std::string& psMagaCar, int16_t piAnno, int32_t plNumReg,
                   int32_t plRigLiv, const std::string& psTipoFileEscl) {
  // Uses the stores recorded by LottiRighe instead of reading them again. If the lot's only row
  // has been deleted meanwhile, a fresh reading would find no store and answer "A"; the recorded
  // store shows zero stock and gives "C".
  for (const LottoRighe& r : pLotti) {
    BloccaLotto(r.lotto);
    ScriviStatoLotto(r.lotto, StatoLotto(psTipOpe, psMagaScar, psMagaCar, r.lotto, piAnno, plNumReg, plRigLiv,
                                         psTipoFileEscl, 0, "", &r.magazzini));
  }
}

bool AggStatoLottiRighe(const std::string& psTipOpe, const std::string& psTabTracc, int16_t piAnno,
                        int32_t plNumReg, const std::string& psMagaScar, const std::string& psMagaCar,
                        const std::string& psTipoFileEscl, int32_t plRigLiv) {
  try {
    // The quantity passed is 0, because the rows themselves are what the stock query counts. An
    // error stops the loop with a message and False, after the lots before it have already been
    // written.
    for (const ChiaveLotto& l : RigheLotti(psTabTracc, piAnno, plNumReg, plRigLiv))
      AggStatoLotto(psTipOpe, psMagaScar, psMagaCar, l, piAnno, plNumReg, plRigLiv, psTipoFileEscl, 0, "");
    return true;
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e);
    return false;
  }
}

// Gives the stock of all the article's lots in one store with a single query, instead of one per
// lot. A lot without rows there has no entry, so a key that is not found means no stock.
std::map<std::string, double> GiacenzeArticolo(const std::string& psMagazzino, const std::string& psArticolo,
                                               const std::string& psTipoFileEscl, int16_t piAnno, int32_t plNumReg,
                                               int32_t plRigLiv) {
  ChiaveLotto a;
  a.articolo = psArticolo;
  std::map<std::string, double> giac;
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      servizi::DbDitta(), G().gsConnAzienda, "",
      SqlGiacenza(psMagazzino, a, psTipoFileEscl, piAnno, plNumReg, plRigLiv, "", true));
  while (!rs.FineRec(k)) {
    ChiaveLotto l{psArticolo,
                  vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "LGruppo"))),
                  vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "LMastro"))),
                  vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "LConto"))),
                  vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "LLotto"))),
                  FC().ValInt(rs.LeggiCampo(k, "LNr"))};
    // Added up, not assigned, as a lot may come back once from each source: 50 loaded and 10
    // unloaded by movements, then 15 unloaded by DDTs, make 40 - 15 = 25.
    giac[ChiaveGiacenza(l)] += Num(rs.LeggiCampoNull(k, "QtaCarico")) - Num(rs.LeggiCampoNull(k, "QtaScarico"));
    rs.ProssimoRec(k);
  }
  rs.ChiudiRecordset(k);
  return giac;
}

// Without regard to case, as every lot condition compares: "l1" and "L1"
// are one lot, and the rows the engine groups apart add up here.
std::string ChiaveGiacenza(const ChiaveLotto& l) {
  // The separator keeps the parts distinct: without it "1" and "23" would give the same key as
  // "12" and "3". The article is not part of the key, so keys compare only within the map of one
  // article.
  return vb::Piega(vb::Trim(l.gruppo) + '\x1f' + vb::Trim(l.mastro) + '\x1f' + vb::Trim(l.conto) + '\x1f' +
                   vb::Trim(l.lotto)) +
         '\x1f' + std::to_string(l.nrProg);
}

std::string SqlGiacLotto(const std::string& psMagazzino, const ChiaveLotto& pLotto, const std::string& psTipoFileEscl,
                         int16_t piAnno, int32_t plNumReg, int32_t plRigLiv, const std::string& psTipoFileDoc) {
  return SqlGiacenza(psMagazzino, pLotto, psTipoFileEscl, piAnno, plNumReg, plRigLiv, psTipoFileDoc);
}

// Unlike CalcGiacLotto it shows no message and lets errors through, for callers that must stop
// when the stock cannot be read.
double GiacLotto(const std::string& psMagazzino, const ChiaveLotto& pLotto, GiacenzaLotto& pgQta,
                 const std::string& psTipoFileEscl, int16_t piAnno, int32_t plNumReg, int32_t plRigLiv,
                 const std::string& psTipoFileDoc) {
  return Giacenza(psMagazzino, pLotto, pgQta, psTipoFileEscl, piAnno, plNumReg, plRigLiv, psTipoFileDoc);
}

}  // namespace UtilLotto
