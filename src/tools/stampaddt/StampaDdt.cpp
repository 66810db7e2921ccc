#include "tools/stampaddt/StampaDdt.h"

#include <algorithm>
#include <cstdio>

#include "platform/Currency.h"
#include "platform/Errore.h"
#include "platform/FunzioniComuni.h"
#include "platform/Percorsi.h"
#include "platform/Testo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/stampa/Stampanti.h"

namespace stampaddt {

namespace {

const vb::FunzioniComuni& Fc() { return vb::FunzioniComuni::Istanza(); }

std::string Sql(const vb::Variant& v, int tipo) { return Fc().ValoreSql(v, tipo); }

std::string Testo(const vb::Variant& v) { return v.IsEmpty() || v.IsNull() ? std::string() : v.ToString(); }

std::string ChiaveDdt(int anno, long numRif) {
  return " Where Anno = " + Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) +
         " AND NumRif = " + Sql(vb::Variant(static_cast<int32_t>(numRif)), vb::vbLong);
}

// The claim of a printed number: a lock row nobody else uses ("N", year,
// number), inserted as a whole so that the key decides who got it.
const char* kTipoNumero = "N";

bool Rivendica(dati::GestDatabase& db, const std::string& conn, int anno, long numero) {
  try {
    db.EseguiSql(conn, "Insert INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, Gestione) Values (" +
                           Sql(vb::Variant(kTipoNumero), vb::vbString) + ", " +
                           Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) + ", " +
                           Sql(vb::Variant(static_cast<int32_t>(numero)), vb::vbLong) + ", " +
                           Sql(vb::Variant("ddt-stampa"), vb::vbString) + ", " + Sql(vb::Variant("S"), vb::vbString) +
                           ", " + Sql(vb::Variant(vb::Date::Now()), vb::vbDate) + ", " +
                           Sql(vb::Variant("StaDDT"), vb::vbString) + ")");
    return true;
  } catch (const vb::Errore& e) {
    const long n = Fc().CodiceErrore(e.Number());
    if (n == 3022 || n == 3146) return false;
    throw;
  }
}

void Rilascia(dati::GestDatabase& db, const std::string& conn, int anno, long numero) {
  db.EseguiSql(conn, "Delete from LockGest Where Tipo = " + Sql(vb::Variant(kTipoNumero), vb::vbString) +
                         " AND Anno = " + Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) +
                         " AND NumReg = " + Sql(vb::Variant(static_cast<int32_t>(numero)), vb::vbLong));
}

bool Usato(dati::GestDatabase& db, const std::string& conn, int anno, long numero) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      db, conn, "",
      "Select Count(*) as N from DdtTest Where Anno = " + Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) +
          " AND NumDoc = " + Sql(vb::Variant(static_cast<int32_t>(numero)), vb::vbLong),
      false, 4);
  const long n = rs.NessunRecord(k) ? 0 : Fc().ValLong(rs.LeggiCampo(k, "N"));
  rs.ChiudiRecordset(k);
  return n > 0;
}

long MassimoStampato(dati::GestDatabase& db, const std::string& conn, int anno) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      db, conn, "",
      "Select Max(NumDoc) as M from DdtTest Where Anno = " + Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger),
      false, 4);
  long m = 0;
  if (!rs.NessunRecord(k)) m = Fc().ValLong(rs.LeggiCampo(k, "M"));
  rs.ChiudiRecordset(k);
  return m;
}

}  // namespace

long NumeraDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif, const vb::Date& dataLavoro) {
  {
    dati::GestRecordset rs;
    const std::string k =
        rs.ApriRecordset(db, conn, "", "Select Stato, NumDoc from DdtTest" + ChiaveDdt(anno, numRif), false, 4);
    if (rs.NessunRecord(k)) {
      rs.ChiudiRecordset(k);
      vb::Solleva(3021, "DDT " + std::to_string(anno) + "/" + std::to_string(numRif) + " non trovato");
    }
    const std::string stato = vb::UCase(Testo(rs.LeggiCampo(k, "Stato")));
    const long numero = Fc().ValLong(rs.LeggiCampo(k, "NumDoc"));
    rs.ChiudiRecordset(k);
    if ((stato == "S" || stato == "E") && numero > 0) return numero;
  }
  long candidato = 0;
  for (int prova = 0; prova < 1000; ++prova) {
    // The highest number printed may have grown meanwhile; a number another
    // print program holds is skipped.
    candidato = std::max(MassimoStampato(db, conn, anno) + 1, candidato + 1);
    if (!Rivendica(db, conn, anno, candidato)) continue;
    // A claim is given back only once its DDT holds the number: a program
    // that read the highest number before that write and claims it after
    // the release finds it taken here.
    if (Usato(db, conn, anno, candidato)) {
      Rilascia(db, conn, anno, candidato);
      continue;
    }
    try {
      db.EseguiSql(conn, "Update DdtTest Set Stato = " + Sql(vb::Variant("S"), vb::vbString) +
                             ", NumDoc = " + Sql(vb::Variant(static_cast<int32_t>(candidato)), vb::vbLong) +
                             ", DataDoc = " + Sql(vb::Variant(dataLavoro), vb::vbDate) + ChiaveDdt(anno, numRif));
    } catch (...) {
      Rilascia(db, conn, anno, candidato);
      throw;
    }
    // Once the DDT holds the number the claim has done its work.
    Rilascia(db, conn, anno, candidato);
    return candidato;
  }
  vb::Solleva(3022, "Nessun numero di stampa libero per l'anno " + std::to_string(anno));
  return 0;
}

namespace {

// The saved options hold "EmailInvia" as a truth value; a value typed by
// hand may be "S".
bool EmailRichiesta(const vb::Variant& v) {
  if (v.IsEmpty() || v.IsNull()) return false;
  if (vb::UgualeTesto(vb::Trim(v.ToString()), "S")) return true;
  try {
    return v.ToBool();
  } catch (const vb::Errore&) {
    return false;
  }
}

}  // namespace

std::string EmailClienteDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif, int predef) {
  dati::GestRecordset rs;
  const std::string t = rs.ApriRecordset(
      db, conn, "", "Select GruppoCli, MastroCli, ContoCli from DdtTest" + ChiaveDdt(anno, numRif), false, 4);
  if (rs.NessunRecord(t)) {
    rs.ChiudiRecordset(t);
    vb::Solleva(3021, "DDT " + std::to_string(anno) + "/" + std::to_string(numRif) + " non trovato");
  }
  const std::string gruppo = Testo(rs.LeggiCampo(t, "GruppoCli")), mastro = Testo(rs.LeggiCampo(t, "MastroCli")),
                    conto = Testo(rs.LeggiCampo(t, "ContoCli"));
  rs.ChiudiRecordset(t);
  const std::string k = rs.ApriRecordset(
      db, conn, "",
      "Select Email, Email2, Email3, Email4 from PianoConti Where Gruppo = " + Sql(vb::Variant(gruppo), vb::vbString) +
          " AND Mastro = " + Sql(vb::Variant(mastro), vb::vbString) + " AND Conto = " +
          Sql(vb::Variant(conto), vb::vbString),
      false, 4);
  std::string indirizzo;
  if (!rs.NessunRecord(k)) {
    if (predef > 1 && predef <= 4) indirizzo = vb::Trim(Testo(rs.LeggiCampo(k, "Email" + std::to_string(predef))));
    if (indirizzo.empty()) indirizzo = vb::Trim(Testo(rs.LeggiCampo(k, "Email")));
  }
  rs.ChiudiRecordset(k);
  return indirizzo;
}

std::vector<Richiesta> LeggiCoda(dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                                 const std::string& programma) {
  std::vector<Richiesta> out;
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(db, conn, "",
                                         "Select Anno, NumReg from DocDaElab Where Utente = " +
                                             Sql(vb::Variant(utente), vb::vbString) + " AND Programma = " +
                                             Sql(vb::Variant(programma), vb::vbString) +
                                             " Order By DataOraEvas, Anno, NumReg",
                                         false, 4);
  while (!rs.NessunRecord(k) && !rs.FineRec(k)) {
    out.push_back({Fc().ValInt(rs.LeggiCampo(k, "Anno")), Fc().ValLong(rs.LeggiCampo(k, "NumReg"))});
    rs.ProssimoRec(k);
  }
  rs.ChiudiRecordset(k);
  return out;
}

void CancellaRichiesta(dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                       const std::string& programma, const Richiesta& r) {
  db.EseguiSql(conn, "Delete from DocDaElab Where Utente = " + Sql(vb::Variant(utente), vb::vbString) +
                         " AND Programma = " + Sql(vb::Variant(programma), vb::vbString) + " AND Anno = " +
                         Sql(vb::Variant(static_cast<int16_t>(r.anno)), vb::vbInteger) + " AND NumReg = " +
                         Sql(vb::Variant(static_cast<int32_t>(r.numRif)), vb::vbLong));
}

std::string FilePdf(const stampa::OpzioniStampa& o, const std::string& cartella, const Richiesta& r, bool diversi) {
  const std::string suffisso = std::to_string(r.anno) + "_" + std::to_string(r.numRif);
  if (o.oiStaVid == stampa::StaFile && !o.FileName.empty()) {
    std::string f = vb::PercorsoLocale(o.FileName);
    if (!diversi) return f;
    const size_t barra = f.find_last_of('/');
    const size_t punto = f.find_last_of('.');
    if (punto != std::string::npos && (barra == std::string::npos || punto > barra))
      return f.substr(0, punto) + "_" + suffisso + f.substr(punto);
    return f + "_" + suffisso;
  }
  return cartella + "/DDT_" + suffisso + ".pdf";
}

Esito StampaRichiesta(dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                      const std::string& programma, int tipoStampa, const vb::Date& dataLavoro,
                      stampa::OpzioniStampa& o, const std::string& cartella, const Richiesta& r, bool diversi,
                      const std::function<bool(stampa::OpzioniStampa&, const std::string& pdf, int anno, long numRif,
                                               std::string& errore)>& email) {
  Esito e;
  try {
    // The number first: the page shows it.
    if (tipoStampa == 1) e.numero = NumeraDdt(db, conn, r.anno, r.numRif, dataLavoro);
    const stampa::Documento d = ComponiDdt(db, conn, r.anno, r.numRif);
    e.filePdf = FilePdf(o, cartella, r, diversi);
    const std::string provv = stampa::NomeProvvisorio(e.filePdf);
    if (!stampa::ScriviPdf(d, 0, d.NumPagine() - 1, provv, e.errore) ||
        !stampa::Completa(provv, e.filePdf, e.errore))
      return e;
    if (o.oiStaVid == stampa::StaStampante && !stampa::StampantePdf(o.osNomeStampante)) {
      stampa::LavoroStampa l;
      l.coda = o.osNomeStampante;
      l.file = e.filePdf;
      l.titolo = "DDT " + std::to_string(r.anno) + "/" + std::to_string(r.numRif);
      l.cassetto = Fc().ValInt(o.LeggiOpzione("NumCassetto"));
      l.carta = Fc().ValInt(o.LeggiOpzione("NumTipoCarta"));
      if (!stampa::InviaLavoro(l, e.errore)) return e;
    }
    if (email && EmailRichiesta(o.LeggiOpzione("EmailInvia")) &&
        !email(o, e.filePdf, r.anno, r.numRif, e.errore))
      return e;
    CancellaRichiesta(db, conn, utente, programma, r);
  } catch (const vb::Errore& err) {
    e.errore = "Errore " + std::to_string(err.Number()) + ": " + err.Description();
  }
  return e;
}

}  // namespace stampaddt
