// The warehouse movement of a first print (MovimentoDdt.h): the movement's
// header and rows written from the DDT's lines with their values net of VAT
// and their unit costs, then the rows applied to progressives and costs by
// the warehouse engine of stock/UtilMovim.h, levels first, as the restore of
// stock/RipriDdt.h expects to find them.
#include "tools/stampaddt/MovimentoDdt.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"
#include "stock/UtilMovim.h"
#include "tools/stampaddt/StampaDdt_Messaggi.h"

namespace stampaddt {

namespace {

using vb::FC;

std::string Lit(const vb::Variant& v, int tipo) { return FC().ValoreSql(v, tipo); }
std::string Tx(const std::string& s) { return Lit(vb::Variant(s), vb::vbString); }
std::string In(int v) { return Lit(vb::Variant(static_cast<int16_t>(v)), vb::vbInteger); }
std::string Lg(long v) { return Lit(vb::Variant(static_cast<int32_t>(v)), vb::vbLong); }
std::string Db(double v) { return Lit(vb::Variant(v), vb::vbDouble); }

double Num(const vb::Variant& v) { return v.IsEmpty() || v.IsNull() ? 0.0 : FC().ValDouble(v); }
bool Ug(const std::string& a, const char* b) { return vb::UgualeTesto(vb::Trim(a), b); }

constexpr const char* kNessunLivello = "~ç~";

// A recordset read through and closed, whatever happens.
class Lettura {
 public:
  Lettura(dati::GestDatabase& db, const std::string& conn, const std::string& sql)
      : k_(rs_.ApriRecordset(db, conn, "", sql)) {}
  ~Lettura() {
    vb::ChiudiComunque([&] { rs_.ChiudiRecordset(k_); });
  }
  Lettura(const Lettura&) = delete;
  Lettura& operator=(const Lettura&) = delete;
  bool Fine() { return rs_.NessunRecord(k_) || rs_.FineRec(k_); }
  void Avanti() { rs_.ProssimoRec(k_); }
  vb::Variant operator[](const char* campo) { return rs_.LeggiCampo(k_, campo); }

 private:
  dati::GestRecordset rs_;
  std::string k_;
};

// New rows of one table of the movement, through one updatable recordset
// on the movement's rows (none yet): one insert statement for them all.
class Nuove {
 public:
  Nuove(dati::GestDatabase& db, const std::string& conn, const std::string& tabella, int anno, long numero)
      : k_(rs_.ApriRecordset(db, conn, "",
                             "Select * from " + tabella + " Where Anno = " + In(anno) + " AND NumReg = " + Lg(numero),
                             dati::kAggiornabile)) {}
  ~Nuove() {
    vb::ChiudiComunque([&] { rs_.ChiudiRecordset(k_); });
  }
  Nuove(const Nuove&) = delete;
  Nuove& operator=(const Nuove&) = delete;
  void Riga(const std::vector<std::pair<const char*, vb::Variant>>& campi) {
    rs_.NuovoRecord(k_);
    for (const auto& [nome, valore] : campi) rs_.ScriviCampo(k_, nome, valore);
    rs_.SalvaRecord(k_);
  }

 private:
  dati::GestRecordset rs_;
  std::string k_;
};

struct Testata {
  std::string causale, magProv, magDest, listino, moneta, gruppo, mastro, conto, preDoc;
  vb::Variant cambio, numDoc, dataDoc;
  bool prezziIvati = false;
  int16_t decMoneta = 2, decPrezzi = 2;
};

// The values a movement row carries: the warehouse keeps them net of VAT.
// A DDT whose prices include VAT has the VAT taken out of each of them,
// as the footer takes it out of the taxable amounts: the document's amount
// and unit price in its currency's decimals, the euro and lira twins in
// theirs.
struct Valori {
  vb::Variant unitario, totale, lire, euro;
};
Valori ValoriNetti(const Testata& t, double aliquota, const vb::Variant& unitario, const vb::Variant& totale,
                   const vb::Variant& lire, const vb::Variant& euro) {
  auto zero = [](const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? vb::Variant(0.0) : v; };
  if (!t.prezziIvati || aliquota == 0) return {zero(unitario), zero(totale), zero(lire), zero(euro)};
  auto netto = [&](const vb::Variant& v, int16_t dec) {
    return vb::Variant(vb::Currency::FromDouble(AziendaUtil::ScorporaIva(zero(v), vb::Variant(aliquota), dec)));
  };
  const Globali& g = G();
  return {netto(unitario, t.decPrezzi), netto(totale, t.decMoneta), netto(lire, g.giNumDecLire),
          netto(euro, g.giNumDecEuro)};
}

struct Causale {
  std::string carScar, prov, dest;
};

struct Riga {
  long rigLiv = 0;
  std::string articolo, um;
  int16_t flagLivLis = 0;
  double aliquota = 0;  // the line's VAT rate, for the values of a DDT whose prices include VAT
  vb::Variant qta, fatCon, valUnitario, valTotale, valLire, valEuro;
  std::vector<vb::Variant> descPers;
};

// The quantity in the stock unit: the line's quantity by its conversion
// factor (none given: the same unit).
double QtaMagazzino(const vb::Variant& qta, const vb::Variant& fatCon) {
  const double f = Num(fatCon);
  return f == 0 ? Num(qta) : Num(qta) * f;
}

// The unit cost an unload carries, of the year's cost row of the article
// (and level pair, as far as the article keeps costs by level): the
// weighted average when there is one, else the last cost. The cost rows of
// all the DDT's articles are read at once.
class Costi {
 public:
  Costi(dati::GestDatabase& db, const std::string& conn, int anno, long numRif) {
    // By the DDT's articles, as the progressives are read: joined, a file
    // without statistics walked the year's cost rows and the DDT's lines
    // for each of them (seconds at 50,000 articles).
    Lettura r(db, conn,
              "Select ArticoliCosti.Articolo, ArticoliCosti.Livello1, ArticoliCosti.Livello2,"
              " ArticoliCosti.MedioPonderale, ArticoliCosti.MedioPonderaleLire, ArticoliCosti.CostoUltimo,"
              " ArticoliCosti.CostoUltimoLire from ArticoliCosti Where ArticoliCosti.Anno = " + In(anno) +
                  " AND ArticoliCosti.Articolo In (Select Articolo from DdtDett Where Anno = " + In(anno) +
                  " AND NumRif = " + Lg(numRif) + ")");
    for (; !r.Fine(); r.Avanti()) {
      const bool medio = Num(r["MedioPonderale"]) > 0;
      costi_[std::make_tuple(vb::TestoOVuoto(r["Articolo"]), vb::TestoOVuoto(r["Livello1"]),
                             vb::TestoOVuoto(r["Livello2"]))] =
          medio ? std::make_pair(r["MedioPonderale"], r["MedioPonderaleLire"])
                : std::make_pair(r["CostoUltimo"], r["CostoUltimoLire"]);
    }
  }
  std::pair<vb::Variant, vb::Variant> Di(const std::string& articolo, int16_t flagLivLis, const std::string& l1,
                                         const std::string& l2) const {
    const auto it = costi_.find(std::make_tuple(articolo, flagLivLis >= 1 ? l1 : std::string(kNessunLivello),
                                                flagLivLis >= 2 ? l2 : std::string(kNessunLivello)));
    if (it == costi_.end()) return {vb::Variant(0.0), vb::Variant(0.0)};
    return it->second;
  }

 private:
  std::map<std::tuple<std::string, std::string, std::string>, std::pair<vb::Variant, vb::Variant>> costi_;
};

// The next movement number of the year, inserted with the header: another
// print program may take the same number at the same moment, and the key
// decides (the statement fails alone, the transaction goes on).
long InserisciTestata(dati::GestDatabase& db, const std::string& conn, int anno, const Testata& t,
                      const vb::Variant& dataReg) {
  for (int prova = 0; prova < 100; ++prova) {
    long numero = 1;
    {
      Lettura r(db, conn, "Select Max(NumReg) as M from MovMagTes Where Anno = " + In(anno));
      if (!r.Fine()) numero = FC().ValLong(r["M"]) + 1;
    }
    numero += prova;
    try {
      db.EseguiSql(conn,
                   "Insert Into MovMagTes (Anno, NumReg, DataReg, MagCausale, MagazzinoProv, MagazzinoDest, Listino,"
                   " Moneta, Cambio, GruppoCliFor, MastroCliFor, ContoCliFor, PreDoc, NumDoc, DataDoc, ImportoSpese)"
                   " Values (" +
                       In(anno) + ", " + Lg(numero) + ", " + Lit(dataReg, vb::vbDate) + ", " + Tx(t.causale) + ", " +
                       (t.magProv.empty() ? std::string("Null") : Tx(t.magProv)) + ", " +
                       (t.magDest.empty() ? std::string("Null") : Tx(t.magDest)) + ", " +
                       (t.listino.empty() ? std::string("Null") : Tx(t.listino)) + ", " + Tx(t.moneta) + ", " +
                       (Num(t.cambio) == 0 ? Db(1) : Lit(t.cambio, vb::vbDouble)) + ", " + Tx(t.gruppo) + ", " +
                       Tx(t.mastro) + ", " + Tx(t.conto) + ", " +
                       (t.preDoc.empty() ? std::string("Null") : Tx(t.preDoc)) + ", " +
                       Lit(t.numDoc, vb::vbLong) + ", " + Lit(t.dataDoc, vb::vbDate) + ", " +
                       Lit(vb::Variant(0.0), vb::vbCurrency) + ")");
      return numero;
    } catch (const vb::Errore& e) {
      const long n = FC().CodiceErrore(e.Number());
      if (n != dati::ErrChiaveDuplicata && n != dati::ErrOdbc) throw;
    }
  }
  vb::Solleva(dati::ErrChiaveDuplicata, messaggi::Testo(MsgStampaDdt::NumeroMovimentoEsaurito, {std::to_string(anno)}));
  return 0;
}

// Every row of one kind through the engine, as the restore walks them; the
// progressive and cost rows of the movement's articles, and its currency,
// read once for both kinds (all in the caller's one transaction).
void Applica(dati::GestRecordset& rs, const std::string& kt, UtilMovim::ArchiviMovimento& archivi, int16_t anno,
             int32_t numero, const std::string& righe) {
  dati::GestDatabase& db = *G().goDbAzienda;
  const std::string& conn = G().gsConnAzienda;
  std::string kr;
  try {
    kr = rs.ApriRecordset(db, conn, "", UtilMovim::SqlRigheMovim(anno, numero, righe, "MovMagDett", "MovMagLiv"),
                          dati::kAggiornabile);
    while (!rs.NessunRecord(kr) && !rs.FineRec(kr)) {
      double valScaLire = 0, valSca = 0, baseRipart = -1;
      std::string tipoRipart;
      UtilMovim::AggRigaMovim({.psDirezione = "A", .pbTabArchivio = false, .pgRecordset = rs, .psChiaveTesta = kt,
                               .psChiaveRighe = kr, .psRighe = righe, .pbAggFornAbit = true, .piSoloCalcVal = 0,
                               .pdValScaLire = valScaLire, .pdValSca = valSca, .pbAggProgr = true, .pbAggCosti = true,
                               .pdBaseRipart = baseRipart, .psTipoRipart = tipoRipart, .pArchivi = &archivi});
      rs.ProssimoRec(kr);
    }
  } catch (...) {
    vb::ChiudiComunque([&] { if (!kr.empty()) rs.ChiudiRecordset(kr); });
    throw;
  }
  rs.ChiudiRecordset(kr);
}

// The movement's stock: level rows first when sizes are kept, then the
// detail rows, in the order the restore takes them off.
void ApplicaMovimento(int16_t anno, int32_t numero) {
  dati::GestRecordset rs;
  const std::string kt = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "",
                                          std::string("Select MovMagTes.*,MagCausali.* from ") +
                                              " MovMagTes INNER JOIN MagCausali" +
                                              " ON MovMagTes.MagCausale = MagCausali.MagCausale" +
                                              " Where MovMagTes.anno = " + In(anno) +
                                              " And MovMagTes.numreg = " + Lg(numero),
                                          dati::kAggiornabile);
  try {
    UtilMovim::ArchiviMovimento archivi(rs, kt);
    if (Ug(vb::TestoOVuoto(servizi::ParamDitta("Mag.GesTaglie")), "S")) Applica(rs, kt, archivi, anno, numero, "L");
    Applica(rs, kt, archivi, anno, numero, "D");
  } catch (...) {
    vb::ChiudiComunque([&] { rs.ChiudiRecordset(kt); });
    throw;
  }
  rs.ChiudiRecordset(kt);
}

}  // namespace

void LeggiImpostazioniMagazzino() {
  Globali& g = G();
  auto testo = [](const char* nome, const char* def) {
    const std::string v = vb::TestoOVuoto(servizi::ParamDitta(nome, vb::Variant(def)));
    return v.empty() ? std::string(def) : v;
  };
  g.gsCodLira = testo("Ditta.CodLira", "L.");
  g.gsCodEuro = testo("Ditta.CodEuro", "Euro");
  g.gsMonetaDitta = testo("Ditta.Moneta", "Euro");
  g.gsOperCambio = testo("Ditta.OperCambio", "/");
  g.gsCambioLiraEuro = testo("Ditta.CambioLiraEuro", "1936,27");
  std::string oper, cee;
  int16_t gest = 2, dec = 2;
  AziendaUtil::LeggiMoneta(g.gsCodLira, &gest, &dec, oper, cee);
  g.giNumDecLire = dec;
  g.giNumDecGestLire = gest;
  gest = 2, dec = 2;
  AziendaUtil::LeggiMoneta(g.gsCodEuro, &gest, &dec, oper, cee);
  g.giNumDecEuro = dec;
  g.giNumDecGestEuro = gest;
  g.giNumDecQtaMag = FC().ValInt(servizi::ParamDitta("Mag.NumDecQta", vb::Variant(0)));
  g.gsGesArtFor = vb::TestoOVuoto(servizi::ParamDitta("Mag.GesArtFor"));
  g.gsGesTaglie = vb::TestoOVuoto(servizi::ParamDitta("Mag.GesTaglie"));
}

namespace {

// The warehouse engine opens its recordsets on the program's company
// database (G()): for the length of a posting that is the database handed
// in, whatever the program-wide handle holds (or does not hold); the
// handle is given back as it was.
class DatabaseDelMovimento {
 public:
  DatabaseDelMovimento(dati::GestDatabase& db, const std::string& conn)
      : db_(G().goDbAzienda), conn_(G().gsConnAzienda) {
    G().goDbAzienda = std::shared_ptr<dati::GestDatabase>(std::shared_ptr<void>(), &db);
    G().gsConnAzienda = conn;
  }
  ~DatabaseDelMovimento() {
    G().goDbAzienda = db_;
    G().gsConnAzienda = conn_;
  }
  DatabaseDelMovimento(const DatabaseDelMovimento&) = delete;
  DatabaseDelMovimento& operator=(const DatabaseDelMovimento&) = delete;

 private:
  std::shared_ptr<dati::GestDatabase> db_;
  std::string conn_;
};

}  // namespace

long RegistraMovimentoDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif) {
  const DatabaseDelMovimento usa(db, conn);
  const std::string dove = " Where Anno = " + In(anno) + " AND NumRif = " + Lg(numRif);
  Testata t;
  {
    Lettura d(db, conn,
              "Select NumMovim, FattDocumento, MagazzProv, MagazzDest, Listino, Moneta, Cambio, GruppoCli, MastroCli,"
              " ContoCli, PreDoc, NumDoc, DataDoc, PrezziIvati from DdtTest" + dove);
    if (d.Fine())
      vb::Solleva(dati::ErrNessunRecordCorrente,
                  messaggi::Testo(MsgStampaDdt::DdtNonTrovato, {std::to_string(anno), std::to_string(numRif)}));
    if (FC().ValLong(d["NumMovim"]) > 0) return 0;
    const std::string tipoDoc = vb::Trim(vb::TestoOVuoto(d["FattDocumento"]));
    if (tipoDoc.empty()) return 0;
    t.magProv = vb::Trim(vb::TestoOVuoto(d["MagazzProv"]));
    t.magDest = vb::Trim(vb::TestoOVuoto(d["MagazzDest"]));
    t.listino = vb::Trim(vb::TestoOVuoto(d["Listino"]));
    t.moneta = vb::TestoOVuoto(d["Moneta"]);
    t.cambio = d["Cambio"];
    t.gruppo = vb::TestoOVuoto(d["GruppoCli"]);
    t.mastro = vb::TestoOVuoto(d["MastroCli"]);
    t.conto = vb::TestoOVuoto(d["ContoCli"]);
    t.preDoc = vb::Trim(vb::TestoOVuoto(d["PreDoc"]));
    t.numDoc = d["NumDoc"];
    t.dataDoc = d["DataDoc"];
    t.prezziIvati = Ug(vb::TestoOVuoto(d["PrezziIvati"]), "S");
    Lettura f(db, conn, "Select MagCausale, MagProposto from FattDocumenti Where FattDocumento = " + Tx(tipoDoc));
    if (f.Fine()) return 0;
    t.causale = vb::Trim(vb::TestoOVuoto(f["MagCausale"]));
    if (t.causale.empty()) return 0;
    const std::string proposto = vb::Trim(vb::TestoOVuoto(f["MagProposto"]));
    if (t.magProv.empty()) t.magProv = proposto;
    if (t.magDest.empty()) t.magDest = proposto;
  }
  if (t.prezziIvati) {
    Lettura m(db, conn, "Select NumDec, NumDecGest from Monete Where Moneta = " + Tx(t.moneta));
    if (!m.Fine()) {
      t.decMoneta = FC().ValInt(m["NumDec"]);
      t.decPrezzi = std::max(t.decMoneta, FC().ValInt(m["NumDecGest"]));
    }
  }
  Causale c;
  {
    Lettura k(db, conn, "Select CarScar, Prov, Dest from MagCausali Where MagCausale = " + Tx(t.causale));
    if (k.Fine()) return 0;
    c.carScar = vb::UCase(vb::Trim(vb::TestoOVuoto(k["CarScar"])));
    c.prov = vb::TestoOVuoto(k["Prov"]);
    c.dest = vb::TestoOVuoto(k["Dest"]);
  }
  // Only the warehouse sides of the cause name a warehouse.
  if (!Ug(c.prov, "M")) t.magProv.clear();
  if (!Ug(c.dest, "M")) t.magDest.clear();
  const std::string tipOpe = c.carScar == "C" ? "C" : "S";
  const bool scarico = c.carScar == "S";

  // The article lines, with the article master the engine reads too: a line
  // whose article is not there would outlive the restore of its movement.
  std::vector<Riga> righe;
  {
    Lettura r(db, conn,
              "Select DdtDett.RigLiv, DdtDett.Articolo, DdtDett.UM, DdtDett.Qta, DdtDett.FatCon,"
              " DdtDett.ValUnitario, DdtDett.ValTotale, DdtDett.ValLire, DdtDett.ValEuro, DdtDett.DescPers1,"
              " DdtDett.DescPers2, DdtDett.DescPers3, DdtDett.DescPers4, Articoli.FlagLivLis, TabIva.Aliquota"
              " from (DdtDett Inner Join Articoli ON DdtDett.Articolo = Articoli.Articolo)"
              " Left Join TabIva ON DdtDett.Iva = TabIva.Iva"
              " Where DdtDett.Anno = " + In(anno) + " AND DdtDett.NumRif = " + Lg(numRif) +
                  " AND DdtDett.TipoRiga = " + Tx("A") + " Order By DdtDett.RigDet");
    for (; !r.Fine(); r.Avanti()) {
      Riga x;
      x.rigLiv = FC().ValLong(r["RigLiv"]);
      x.articolo = vb::TestoOVuoto(r["Articolo"]);
      x.um = vb::TestoOVuoto(r["UM"]);
      x.flagLivLis = FC().ValInt(r["FlagLivLis"]);
      x.aliquota = Num(r["Aliquota"]);
      x.qta = r["Qta"];
      x.fatCon = r["FatCon"];
      x.valUnitario = r["ValUnitario"];
      x.valTotale = r["ValTotale"];
      x.valLire = r["ValLire"];
      x.valEuro = r["ValEuro"];
      for (const char* n : {"DescPers1", "DescPers2", "DescPers3", "DescPers4"}) x.descPers.push_back(r[n]);
      righe.push_back(std::move(x));
    }
  }
  const vb::Variant dataReg = t.dataDoc.IsNull() || t.dataDoc.IsEmpty() ? vb::Variant(vb::Date::Today()) : t.dataDoc;
  const long numero = InserisciTestata(db, conn, anno, t, dataReg);
  // From here on the movement is one piece: its rows and stock writes go to
  // the server gathered, and any failure undoes the print's transaction.
  const dati::RaccoltaScritture raccolte(db.Motore(conn), true);
  const Costi costi(db, conn, anno, numRif);
  const vb::Variant vAnno(static_cast<int16_t>(anno)), vNumero(static_cast<int32_t>(numero));
  auto zero = [](const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? vb::Variant(0.0) : v; };
  auto oNull = [](const std::string& s) { return s.empty() ? vb::Variant(vb::Null) : vb::Variant(s); };
  const std::pair<vb::Variant, vb::Variant> senzaCosto{vb::Variant(0.0), vb::Variant(0.0)};

  std::map<long, const Riga*> perRigLiv;
  {
    Nuove dett(db, conn, "MovMagDett", anno, numero);
    int32_t rigReg = 0;
    for (const Riga& x : righe) {
      perRigLiv[x.rigLiv] = &x;
      const auto [costo, costoLire] = scarico ? costi.Di(x.articolo, 0, kNessunLivello, kNessunLivello) : senzaCosto;
      const Valori v = ValoriNetti(t, x.aliquota, x.valUnitario, x.valTotale, x.valLire, x.valEuro);
      dett.Riga({{"Anno", vAnno},
                 {"NumReg", vNumero},
                 {"RigReg", vb::Variant(++rigReg)},
                 {"RigLiv", vb::Variant(static_cast<int32_t>(x.rigLiv))},
                 {"Articolo", vb::Variant(x.articolo)},
                 {"DescPers1", x.descPers[0]},
                 {"DescPers2", x.descPers[1]},
                 {"DescPers3", x.descPers[2]},
                 {"DescPers4", x.descPers[3]},
                 {"Qta", zero(x.qta)},
                 {"QtaAggMag", vb::Variant(QtaMagazzino(x.qta, x.fatCon))},
                 {"UM", oNull(x.um)},
                 {"FatCon", Num(x.fatCon) == 0 ? vb::Variant(1.0) : x.fatCon},
                 {"ValUnitario", v.unitario},
                 {"ValTotale", v.totale},
                 {"ValLire", v.lire},
                 {"ValEuro", v.euro},
                 {"ValScarico", zero(costo)},
                 {"ValScaricoLire", zero(costoLire)}});
    }
  }

  // Level rows, serial numbers and lots of the lines posted.
  {
    Nuove liv(db, conn, "MovMagLiv", anno, numero);
    Lettura l(db, conn, "Select * from DdtLiv" + dove + " Order By RigLiv, Livello1, Livello2");
    for (; !l.Fine(); l.Avanti()) {
      const auto it = perRigLiv.find(FC().ValLong(l["RigLiv"]));
      if (it == perRigLiv.end()) continue;
      const Riga& x = *it->second;
      const std::string l1 = vb::TestoOVuoto(l["Livello1"]), l2 = vb::TestoOVuoto(l["Livello2"]);
      const auto [costo, costoLire] = scarico ? costi.Di(x.articolo, x.flagLivLis, l1, l2) : senzaCosto;
      const std::string um = vb::TestoOVuoto(l["UM"]).empty() ? x.um : vb::TestoOVuoto(l["UM"]);
      const vb::Variant fatCon = Num(l["FatCon"]) == 0 ? x.fatCon : l["FatCon"];
      const Valori v = ValoriNetti(t, x.aliquota, l["ValUnitario"], l["ValTotale"], l["ValLire"], l["ValEuro"]);
      liv.Riga({{"Anno", vAnno},
                {"NumReg", vNumero},
                {"RigLiv", vb::Variant(static_cast<int32_t>(x.rigLiv))},
                {"Livello1", vb::Variant(l1)},
                {"Livello2", vb::Variant(l2)},
                {"UM", oNull(um)},
                {"FatCon", Num(fatCon) == 0 ? vb::Variant(1.0) : fatCon},
                {"Qta", zero(l["Qta"])},
                {"QtaAggMag", vb::Variant(QtaMagazzino(l["Qta"], fatCon))},
                {"ValUnitario", v.unitario},
                {"ValTotale", v.totale},
                {"ValLire", v.lire},
                {"ValEuro", v.euro},
                {"ValScarico", zero(costo)},
                {"ValScaricoLire", zero(costoLire)}});
    }
  }
  {
    Nuove matr(db, conn, "MovMagMatr", anno, numero);
    Lettura m(db, conn, "Select RigLiv, Matricola from DdtMatr" + dove);
    for (; !m.Fine(); m.Avanti()) {
      const long rigLiv = FC().ValLong(m["RigLiv"]);
      if (!perRigLiv.count(rigLiv)) continue;
      matr.Riga({{"Anno", vAnno},
                 {"NumReg", vNumero},
                 {"RigLiv", vb::Variant(static_cast<int32_t>(rigLiv))},
                 {"Matricola", m["Matricola"]},
                 {"TipOpe", vb::Variant(tipOpe)}});
    }
  }
  {
    Nuove lotti(db, conn, "MovMagRintraccia", anno, numero);
    Lettura r(db, conn, "Select * from DdtRintraccia Where Anno = " + In(anno) + " AND NumReg = " + Lg(numRif));
    for (; !r.Fine(); r.Avanti()) {
      const long rigLiv = FC().ValLong(r["RigLiv"]);
      if (!perRigLiv.count(rigLiv)) continue;
      std::vector<std::pair<const char*, vb::Variant>> campi = {
          {"Anno", vAnno}, {"NumReg", vNumero}, {"TipOpe", vb::Variant(tipOpe)}, {"DataReg", dataReg}};
      for (const char* c : {"RigLiv", "Articolo", "GruppoCliFor", "MastroCliFor", "ContoCliFor", "Lotto",
                            "NrProgLotto", "Qta", "ArticoloProd", "GruppoProd", "MastroProd", "ContoProd",
                            "LottoProd", "NrProgLottoProd"})
        campi.emplace_back(c, r[c]);
      lotti.Riga(campi);
    }
  }

  // The stock, in the order the restore takes it off.
  ApplicaMovimento(static_cast<int16_t>(anno), static_cast<int32_t>(numero));

  db.EseguiSql(conn, "Update DdtTest Set NumMovim = " + Lg(numero) + ", AnnoMovim = " + In(anno) + dove);
  return numero;
}

}  // namespace stampaddt
