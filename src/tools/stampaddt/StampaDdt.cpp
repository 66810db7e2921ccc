// The print program of StampaDdt.h: the numerator's series of a printed
// number (see below), the DDT's lock and state, the numbering of a first
// print, then each request of the queue printed, turned into a PDF, mailed,
// and its outcome told. The page layout is DocumentoDdt.cpp; the movement,
// MovimentoDdt.cpp.
#include "tools/stampaddt/StampaDdt.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include "common/utilprg.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/Percorsi.h"
#include "platform/stampa/Stampanti.h"
#include "services/CambiDdt.h"
#include "services/ComLock.h"
#include "tools/stampaddt/DocumentoDdt.h"
#include "tools/stampaddt/MovimentoDdt.h"
#include "tools/stampaddt/StampaDdt_Messaggi.h"

namespace stampaddt {

namespace {

using vb::FC;

std::string Sql(const vb::Variant& v, int tipo) { return FC().ValoreSql(v, tipo); }

std::string ChiaveDdt(int anno, long numRif) {
  return " Where Anno = " + Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) +
         " AND NumRif = " + Sql(vb::Variant(static_cast<int32_t>(numRif)), vb::vbLong);
}

// A number claimed by a lock row ("N", year, number) of an earlier print
// program, which numbered under such claims: a number it holds and has
// not yet written is not given here. A claim whose program is gone
// (signed by a process of this host that is no longer there, or an
// unsigned one older than any number's writing could take) is taken off.
// Claims of anyone else are respected.
const char* kTipoNumero = "N";
const char* kUtenteNumero = "ddt-stampa";
const char* kGestioneNumero = "StaDDT";

std::string Host() {
  char h[256] = {};
  if (::gethostname(h, sizeof h - 1) != 0) return "?";
  return h;
}

std::string Firma() { return std::string(kUtenteNumero) + " " + std::to_string(::getpid()) + "@" + Host(); }

std::string ChiaveNumero(int anno, long numero) {
  return " Where Tipo = " + Sql(vb::Variant(kTipoNumero), vb::vbString) +
         " AND Anno = " + Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) +
         " AND NumReg = " + Sql(vb::Variant(static_cast<int32_t>(numero)), vb::vbLong);
}

bool Abbandonata(const std::string& utente, const std::string& gestione, const std::string& varie,
                 const vb::Variant& ora) {
  if (!vb::UgualeTesto(utente, kUtenteNumero) || !vb::UgualeTesto(gestione, kGestioneNumero)) return false;
  const std::string prefisso = std::string(kUtenteNumero) + " ";
  const size_t chiocciola = varie.find('@');
  if (varie.rfind(prefisso, 0) == 0 && chiocciola != std::string::npos) {
    if (varie.substr(chiocciola + 1) != Host()) return false;
    const long pid = std::atol(varie.substr(prefisso.size(), chiocciola - prefisso.size()).c_str());
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
  }
  if (ora.IsNull() || ora.IsEmpty()) return true;
  try {
    return (vb::Date::Now().Serial() - ora.ToDate().Serial()) * 86400.0 > 60;
  } catch (const vb::Errore&) {
    return true;
  }
}

// False when somebody else holds the number by a claim.
bool NonRivendicato(dati::GestDatabase& db, const std::string& conn, int anno, long numero) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(db, conn, "", "Select * from LockGest" + ChiaveNumero(anno, numero));
  bool libero = rs.NessunRecord(k);
  bool abbandonata = false;
  if (!libero)
    abbandonata =
        Abbandonata(vb::TestoNullVuoto(rs.LeggiCampo(k, "Utente")), vb::TestoNullVuoto(rs.LeggiCampo(k, "Gestione")),
                    vb::TestoNullVuoto(rs.LeggiCampo(k, "Varie")), rs.LeggiCampo(k, "Ora"));
  rs.ChiudiRecordset(k);
  if (abbandonata) {
    db.EseguiSql(conn, "Delete from LockGest" + ChiaveNumero(anno, numero));
    libero = true;
  }
  return libero;
}

// A series of printed numbers: the year of the documents' date and their
// prefix, one row of the numerator (NumerDdt) each. The law counts a
// transport document's number within the year of its date, and a prefix
// is a series of its own.
struct Serie {
  int anno = 0;
  std::string prefisso;  // "" without one
};

// An empty prefix is stored as Null or as "", and both are the same
// no-prefix.
std::string CondPrefisso(const std::string& colonna, const std::string& prefisso) {
  if (prefisso.empty())
    return "(" + colonna + " Is Null Or " + colonna + " = " + Sql(vb::Variant(std::string()), vb::vbString) + ")";
  return colonna + " = " + Sql(vb::Variant(prefisso), vb::vbString);
}

std::string DoveNumeratore(const Serie& s) {
  return " Where Anno = " + Sql(vb::Variant(static_cast<int16_t>(s.anno)), vb::vbInteger) + " AND " +
         CondPrefisso("Prefisso", s.prefisso);
}

// The DDTs numbered in a series: by the year of their date, and those
// numbered without a date by their own year. A DDT is printed within a
// year of its own year (one of last year in the first days of this one,
// one of next year typed ahead), which lets the index on (Anno, NumDoc)
// find them: three years of it, not the whole table.
std::string DoveSerie(const Serie& s) {
  auto anno = [](int a) { return Sql(vb::Variant(static_cast<int16_t>(a)), vb::vbInteger); };
  return " Where Anno In (" + anno(s.anno - 1) + ", " + anno(s.anno) + ", " + anno(s.anno + 1) + ") AND " +
         CondPrefisso("PreDoc", s.prefisso) + " AND NumDoc > 0 AND (year(DataDoc) = " + anno(s.anno) +
         " OR (DataDoc Is Null AND Anno = " + anno(s.anno) + "))";
}

long LeggiLong(dati::GestDatabase& db, const std::string& conn, const std::string& sql, const char* campo) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(db, conn, "", sql);
  const long n = rs.NessunRecord(k) ? 0 : FC().ValLong(rs.LeggiCampo(k, campo));
  rs.ChiudiRecordset(k);
  return n;
}

// Whether another DDT holds the number in the series.
bool Usato(dati::GestDatabase& db, const std::string& conn, const Serie& s, long numero, int anno, long numRif) {
  return LeggiLong(db, conn,
                   "Select Count(*) as N from DdtTest" + DoveSerie(s) + " AND NumDoc = " +
                       Sql(vb::Variant(static_cast<int32_t>(numero)), vb::vbLong) + " AND (Anno <> " +
                       Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) + " OR NumRif <> " +
                       Sql(vb::Variant(static_cast<int32_t>(numRif)), vb::vbLong) + ")",
                   "N") > 0;
}

long MassimoSerie(dati::GestDatabase& db, const std::string& conn, const Serie& s) {
  return LeggiLong(db, conn, "Select Max(NumDoc) as M from DdtTest" + DoveSerie(s), "M");
}

std::optional<vb::Date> LeggiData(dati::GestDatabase& db, const std::string& conn, const std::string& sql,
                                  const char* campo) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(db, conn, "", sql);
  std::optional<vb::Date> d;
  if (!rs.NessunRecord(k)) {
    const vb::Variant v = rs.LeggiCampo(k, campo);
    if (!FC().Vuoto(v, vb::vbDate)) d = v.ToDate().DateOnly();
  }
  rs.ChiudiRecordset(k);
  return d;
}

// The date of the DDT that holds a number of the series (none: no DDT
// holds it, or it holds it without a date).
std::optional<vb::Date> DataDelNumero(dati::GestDatabase& db, const std::string& conn, const Serie& s, long numero) {
  return LeggiData(db, conn,
                   "Select DataDoc from DdtTest" + DoveSerie(s) + " AND NumDoc = " +
                       Sql(vb::Variant(static_cast<int32_t>(numero)), vb::vbLong) +
                       " AND DataDoc Is Not Null Order By DataDoc Desc",
                   "DataDoc");
}

// The last number given in a series and its date (none when not known).
struct Ultimo {
  long numero = 0;
  std::optional<vb::Date> data;
};

// The series' numerator row, held by this transaction until it ends (a
// print program numbering in the same series waits for it, and then reads
// the number this one gave): the last number given and its date. A series
// without its row gets it now, from the highest number its DDTs hold and
// that DDT's date (none: 0 and `data`, the first print of the year gives
// 1); two print programs creating it at once are parted by its key, the
// second then waiting on the first's row.
Ultimo BloccaNumeratore(dati::GestDatabase& db, const std::string& conn, const Serie& s, const vb::Date& data) {
  const std::string dove = DoveNumeratore(s);
  for (int prova = 0; prova < 2; ++prova) {
    if (db.EseguiSql(conn, "Update NumerDdt Set Numero = Numero" + dove) > 0)
      return {LeggiLong(db, conn, "Select Numero from NumerDdt" + dove, "Numero"),
              LeggiData(db, conn, "Select Data from NumerDdt" + dove, "Data")};
    if (prova > 0) break;
    try {
      const long massimo = MassimoSerie(db, conn, s);
      const std::optional<vb::Date> suaData = massimo > 0 ? DataDelNumero(db, conn, s, massimo) : std::nullopt;
      db.EseguiSql(conn, "Insert INTO NumerDdt (Anno, Prefisso, Numero, Data) Values (" +
                             Sql(vb::Variant(static_cast<int16_t>(s.anno)), vb::vbInteger) + ", " +
                             Sql(vb::Variant(s.prefisso), vb::vbString) + ", " +
                             Sql(vb::Variant(static_cast<int32_t>(massimo)), vb::vbLong) + ", " +
                             Sql(vb::Variant(suaData.value_or(data)), vb::vbDate) + ")");
    } catch (const vb::Errore& e) {
      const long n = FC().CodiceErrore(e.Number());
      if (n != dati::ErrChiaveDuplicata && n != dati::ErrOdbc) throw;
    }
  }
  vb::Solleva(dati::ErrNessunRecordCorrente,
              messaggi::Testo(MsgStampaDdt::NumeroStampaEsaurito, {std::to_string(s.anno)}));
  return {};
}

void ScriviNumeratore(dati::GestDatabase& db, const std::string& conn, const Serie& s, long numero,
                      const vb::Date& data, const std::string& condizione = "") {
  db.EseguiSql(conn, "Update NumerDdt Set Numero = " + Sql(vb::Variant(static_cast<int32_t>(numero)), vb::vbLong) +
                         ", Data = " + Sql(vb::Variant(data), vb::vbDate) + DoveNumeratore(s) + condizione);
}

}  // namespace

namespace {

struct StatoDdt {
  std::string stato;
  long numDoc = 0;
  bool conData = false;  // DataDoc filled
  std::string preDoc;    // trimmed, "" without one
  vb::Date dataDoc;      // when conData
  std::optional<vb::Date> dataRif;  // the DDT's own date (DataRif), when it has one
};

StatoDdt LeggiStato(dati::GestDatabase& db, const std::string& conn, int anno, long numRif) {
  dati::GestRecordset rs;
  const std::string k =
      rs.ApriRecordset(db, conn, "",
                       "Select Stato, NumDoc, DataDoc, PreDoc, DataRif from DdtTest" + ChiaveDdt(anno, numRif));
  if (rs.NessunRecord(k)) {
    rs.ChiudiRecordset(k);
    vb::Solleva(dati::ErrNessunRecordCorrente,
                messaggi::Testo(MsgStampaDdt::DdtNonTrovato, {std::to_string(anno), std::to_string(numRif)}));
  }
  StatoDdt s{vb::UCase(vb::Trim(vb::TestoNullVuoto(rs.LeggiCampo(k, "Stato")))),
             FC().ValLong(rs.LeggiCampo(k, "NumDoc")), !FC().Vuoto(rs.LeggiCampo(k, "DataDoc"), vb::vbDate),
             vb::Trim(vb::TestoNullVuoto(rs.LeggiCampo(k, "PreDoc"))), vb::Date(), std::nullopt};
  if (s.conData) s.dataDoc = rs.LeggiCampo(k, "DataDoc").ToDate();
  if (const vb::Variant rif = rs.LeggiCampo(k, "DataRif"); !FC().Vuoto(rif, vb::vbDate))
    s.dataRif = rif.ToDate().DateOnly();
  rs.ChiudiRecordset(k);
  return s;
}

bool Stampato(const StatoDdt& s) { return (s.stato == "S" || s.stato == "E") && s.numDoc > 0; }

// The condition under which a DDT may still take its number.
std::string NonStampato() {
  return " AND (Stato Is Null OR Stato = " + Sql(vb::Variant(""), vb::vbString) + " OR Stato = " +
         Sql(vb::Variant(" "), vb::vbString) + ")";
}

// The DDT's lock (type "D", as the DDT program's lines, expenses and
// restore take it) for the time of its numbering and posting, inside their
// transaction: a DDT another user has open is refused with the lock's own
// message (3260, `inUso` set), and a print program that dies leaves no
// lock. Only a duplicate key whose row is there is a lock held: any other
// refusal of the insert (a disk full, rights missing, a statement the
// server cancelled) is raised as it is, for nobody holds the DDT.
void BloccaDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif, const std::string& utente,
               bool* inUso = nullptr) {
  const std::string tipo = Sql(vb::Variant("D"), vb::vbString);
  // A lock let go between the insert and the read of its row: the insert
  // once more takes it.
  for (int prova = 1;; ++prova) {
    try {
      db.EseguiSql(conn, "Insert INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, Gestione, Varie) Values (" +
                             tipo + ", " + Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) + ", " +
                             Sql(vb::Variant(static_cast<int32_t>(numRif)), vb::vbLong) + ", " +
                             Sql(vb::Variant(utente), vb::vbString) + ", " + Sql(vb::Variant("S"), vb::vbString) +
                             ", " + Sql(vb::Variant(vb::Date::Now()), vb::vbDate) + ", " + tipo + ", " +
                             Sql(vb::Variant(Firma()), vb::vbString) + ")");
      return;
    } catch (const vb::Errore& e) {
      if (FC().CodiceErrore(e.Number()) != dati::ErrChiaveDuplicata) throw;
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(
          db, conn, "",
          "Select * from LockGest Where Tipo = " + tipo + " AND Anno = " +
              Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) +
              " AND NumReg = " + Sql(vb::Variant(static_cast<int32_t>(numRif)), vb::vbLong));
      const bool tenuto = !rs.NessunRecord(k);
      std::string chi, gestione, varie;
      if (tenuto) {
        // A table of the suite without the column reads it empty: the user alone.
        chi = ComLock::Detentore(vb::TestoNullVuoto(rs.LeggiCampo(k, "Utente")),
                                 vb::TestoNullVuoto(rs.LeggiCampo(k, "Macchina")),
                                 vb::TestoNullVuoto(rs.LeggiCampo(k, "Presenza")));
        gestione = vb::TestoNullVuoto(rs.LeggiCampo(k, "Gestione"));
        varie = vb::TestoNullVuoto(rs.LeggiCampo(k, "Varie"));
      }
      rs.ChiudiRecordset(k);
      // This print program's own row (left by a print of the same run that
      // did not end it): the lock is held already, by this session.
      if (tenuto && varie == Firma()) return;
      if (!tenuto) {
        if (prova < 2) continue;
        throw;
      }
      if (inUso) *inUso = true;
      vb::Solleva(dati::ErrBloccato, ComLock::TestoInUso(messaggi::Testo(MsgStampaDdt::IlDdt),
                                                         static_cast<int16_t>(anno), static_cast<int32_t>(numRif),
                                                         chi, gestione));
    }
  }
}

void SbloccaDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif) {
  db.EseguiSql(conn, "Delete from LockGest Where Tipo = " + Sql(vb::Variant("D"), vb::vbString) + " AND Anno = " +
                         Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) + " AND NumReg = " +
                         Sql(vb::Variant(static_cast<int32_t>(numRif)), vb::vbLong) + " AND Varie = " +
                         Sql(vb::Variant(Firma()), vb::vbString));
}

// A print date refused: nothing of the print is stored, and the request
// waits for the date to be put right.
[[noreturn]] void FuoriData(const std::string& testo, bool* dataRifiutata) {
  if (dataRifiutata) *dataRifiutata = true;
  vb::Solleva(vb::ErrChiamataNonValida, testo);
}

// Inside the transaction, under the DDT's lock: the number written where
// the DDT is still as it was read before (`prima`), unprinted. 0 when
// another print program printed it since (it then prints nothing here).
// The number is the next of the numerator's series of the DDT's prefix and
// of the year of the date it is printed with, whatever the DDT's own year:
// a DDT of last year printed on a day of this one is numbered in this
// year's series. The numerator row is held to the end of the transaction
// and moves in it, so that a print that fails gives its number back. A DDT
// restored to the editable state keeps the number it was printed with, and
// its date; the numerator, behind it, is brought up to it. `serie` is
// where the number belongs. A date the series or the DDT is already past
// is refused (FuoriData, `dataRifiutata` set).
long Numera(dati::GestDatabase& db, const std::string& conn, int anno, long numRif, const vb::Date& dataLavoro,
            const StatoDdt& prima, const std::string& utente, Serie* serie = nullptr, bool* dataRifiutata = nullptr) {
  const auto annoDdt = static_cast<int16_t>(anno);
  const auto numDdt = static_cast<int32_t>(numRif);
  // A DDT another user deleted since the request was read is refused, and
  // the transaction with it: no number and no movement for no DDT. Who
  // deleted it is named where it was recorded.
  auto cancellato = [&] {
    if (LeggiLong(db, conn, "Select Count(*) as N from DdtTest" + ChiaveDdt(anno, numRif), "N") > 0) return;
    const std::string chi =
        CambiDdt::Chi(db, conn, CambiDdt::Cancellazione(annoDdt, numDdt, prima.stato));
    vb::Solleva(dati::ErrNessunRecordCorrente,
                chi.empty() ? messaggi::Testo(MsgStampaDdt::DdtCancellatoSenzaAutore,
                                              {std::to_string(anno), std::to_string(numRif)})
                            : messaggi::Testo(MsgStampaDdt::DdtCancellatoNelFrattempo,
                                              {std::to_string(anno), std::to_string(numRif), chi}));
  };
  cancellato();
  const StatoDdt s = LeggiStato(db, conn, anno, numRif);
  if (s.stato != prima.stato || s.numDoc != prima.numDoc) return 0;
  // Unprinted, as a rule; a DDT marked printed without a number (written
  // so by hand) takes one as it stands.
  const std::string ancora =
      s.stato.empty() ? NonStampato()
                      : " AND Stato = " + Sql(vb::Variant(s.stato), vb::vbString) + " AND (NumDoc Is Null OR NumDoc = 0)";
  const std::string stato = s.stato.empty() ? "S" : s.stato;
  // The state written, and who printed it for a window that shows the DDT
  // unprinted: the request's user, on this computer.
  auto scrivi = [&](long numero, bool data) {
    if (db.EseguiSql(conn, "Update DdtTest Set Stato = " + Sql(vb::Variant(stato), vb::vbString) +
                               ", NumDoc = " + Sql(vb::Variant(static_cast<int32_t>(numero)), vb::vbLong) +
                               (data ? ", DataDoc = " + Sql(vb::Variant(dataLavoro), vb::vbDate) : std::string()) +
                               ChiaveDdt(anno, numRif) + ancora) == 0)
      return false;
    if (stato != s.stato)
      CambiDdt::Registra(db, conn, CambiDdt::DiStato(annoDdt, numDdt, s.stato, stato),
                         CambiDdt::Qui(utente));
    return true;
  };
  const vb::Date data = s.numDoc > 0 && s.conData ? s.dataDoc : dataLavoro;
  const Serie sua{data.Year(), s.preDoc};
  if (serie) *serie = sua;
  // A DDT dated by its print is not dated before its own date.
  auto nonPrimaDelDdt = [&] {
    if (s.dataRif && dataLavoro.DateOnly() < *s.dataRif)
      FuoriData(messaggi::Testo(MsgStampaDdt::DataPrimaDelDdt, {dataLavoro.ToDateText(), s.dataRif->ToDateText()}),
                dataRifiutata);
  };
  if (s.numDoc > 0) {
    if (!s.conData) nonPrimaDelDdt();
    if (!scrivi(s.numDoc, !s.conData)) {
      cancellato();
      return 0;
    }
    const std::string n = Sql(vb::Variant(static_cast<int32_t>(s.numDoc)), vb::vbLong);
    if (LeggiLong(db, conn, "Select Count(*) as N from NumerDdt" + DoveNumeratore(sua) + " AND Numero < " + n, "N") > 0)
      ScriviNumeratore(db, conn, sua, s.numDoc, data, " AND Numero < " + n);
    return s.numDoc;
  }
  Ultimo ultimo = BloccaNumeratore(db, conn, sua, dataLavoro);
  long candidato = ultimo.numero;
  for (int prova = 0; prova < 1000; ++prova) {
    ++candidato;
    // A number an earlier print program claimed is passed over; one another
    // DDT of the series holds (typed by hand, or given by an earlier print
    // program without the numerator) takes the series past its highest.
    if (!NonRivendicato(db, conn, sua.anno, candidato)) continue;
    if (Usato(db, conn, sua, candidato, anno, numRif)) {
      const long massimo = MassimoSerie(db, conn, sua);
      if (massimo >= candidato) {
        const std::optional<vb::Date> suaData = DataDelNumero(db, conn, sua, massimo);
        if (suaData && (!ultimo.data || *suaData >= *ultimo.data)) ultimo = {massimo, suaData};
      }
      candidato = std::max(candidato, massimo);
      continue;
    }
    // Numbers follow the dates: a working date behind the last DDT printed
    // in the series (a computer's clock set back) would number this one
    // after it with an earlier date.
    if (ultimo.numero > 0 && ultimo.data && dataLavoro.DateOnly() < *ultimo.data)
      FuoriData(messaggi::Testo(MsgStampaDdt::DataPrimaDellUltimo,
                                {dataLavoro.ToDateText(),
                                 NumeroStampato(sua.prefisso, ultimo.numero, LeggiDatiDitta().sepPrefisso),
                                 ultimo.data->ToDateText()}),
                dataRifiutata);
    nonPrimaDelDdt();
    // Nothing written: on the server the write waited for a deletion or
    // another print of the DDT under way and then found the row gone or
    // numbered.
    if (!scrivi(candidato, true)) {
      cancellato();
      return 0;
    }
    ScriviNumeratore(db, conn, sua, candidato, dataLavoro);
    return candidato;
  }
  vb::Solleva(dati::ErrChiaveDuplicata, messaggi::Testo(MsgStampaDdt::NumeroStampaEsaurito, {std::to_string(sua.anno)}));
  return 0;
}

// How a first print's transaction ended (PrimaStampa).
enum class Prima {
  Fatta,          // numbered, posted, its PDF written, committed
  Altrove,        // printed meanwhile by another print program: nothing done here
  PdfNonScritto,  // the PDF could not be written: nothing stored
};

// The arguments of PrimaStampa, named at the call.
struct ParPrimaStampa {
  dati::GestDatabase& db;
  const std::string& conn;
  const Richiesta& r;
  const vb::Date& dataLavoro;
  const StatoDdt& prima;
  const std::string& utente;
  const std::string& programma;
  const stampa::OpzioniStampa& o;
  const std::string& cartella;
  bool diversi;
  Esito& e;
  bool& inUso;
  bool& commitIncerto;
  bool& dataRifiutata;
};

// The first print of a DDT read as `prima`, unprinted: the number, the
// warehouse movement and the document are one piece (the number shows on
// the page, and a page that cannot be written leaves the DDT as it was).
// `inUso` is set when the DDT's own lock was refused: another user has it
// open, which no second try mends; `dataRifiutata`, when the working date
// is behind the series or the DDT (Numera). The request's queue row goes in
// the same transaction: a print stored never stays queued (a printer job or
// mail that then fails queues it again). `commitIncerto` when the
// connection was lost at the commit itself (`e.numero` and the PDF then
// kept, for the caller to read the DDT again).
Prima PrimaStampa(const ParPrimaStampa& a) {
  a.e.numero = 0;
  a.e.errore.clear();
  utilprg::Transazione t;
  BloccaDdt(a.db, a.conn, a.r.anno, a.r.numRif, a.utente, &a.inUso);
  Serie serie;
  a.e.numero = Numera(a.db, a.conn, a.r.anno, a.r.numRif, a.dataLavoro, a.prima, a.utente, &serie, &a.dataRifiutata);
  if (a.e.numero == 0) {
    a.e.altrove = true;
    SbloccaDdt(a.db, a.conn, a.r.anno, a.r.numRif);
    t.Conferma();
    return Prima::Altrove;
  }
  RegistraMovimentoDdt(a.db, a.conn, a.r.anno, a.r.numRif);
  a.e.filePdf = FilePdf(a.o, a.cartella, a.r, a.e.numero, a.diversi, serie.anno, serie.prefisso);
  const stampa::Documento d = ComponiDdt(a.db, a.conn, a.r.anno, a.r.numRif);
  if (!stampa::ScriviPdf(d, 0, d.NumPagine() - 1, a.e.filePdf, a.e.errore)) {
    a.e.numero = 0;
    a.e.motivo = Motivo::Pdf;
    return Prima::PdfNonScritto;
  }
  // From the PDF written on, a failure undoes the print: the PDF goes too,
  // so that no page keeps a number the DDT does not hold.
  bool confermando = false;
  try {
    CancellaRichiesta(a.db, a.conn, a.utente, a.programma, a.r);
    SbloccaDdt(a.db, a.conn, a.r.anno, a.r.numRif);
    confermando = true;
    t.Conferma();
  } catch (const vb::Errore& err) {
    // The answer to the commit lost with the connection: the caller reads
    // the DDT again to learn whether it went through, the PDF kept till then.
    if (confermando && err.Number() == dati::ErrConnessioneServer) {
      a.commitIncerto = true;
      throw;
    }
    std::remove(a.e.filePdf.c_str());
    a.e.numero = 0;
    throw;
  } catch (...) {
    std::remove(a.e.filePdf.c_str());
    a.e.numero = 0;
    throw;
  }
  return Prima::Fatta;
}

// After a commit whose answer went with the connection: the DDT read again
// on the connection taken up again. True when it holds the number the
// print gave it (the commit went through), false when it does not (rolled
// back), nothing when it cannot be read (the server still out of reach).
std::optional<bool> NumeroRegistrato(dati::GestDatabase& db, const std::string& conn, const Richiesta& r,
                                     long numero) {
  try {
    const StatoDdt s = LeggiStato(db, conn, r.anno, r.numRif);
    return Stampato(s) && s.numDoc == numero;
  } catch (const vb::Errore& err) {
    dati::RegistraGuasto("Stampa DDT",
                         messaggi::Testo(MsgStampaDdt::NonRiletto, {std::to_string(r.anno), std::to_string(r.numRif)}),
                         err.Description());
    return std::nullopt;
  }
}

// The request deleted once its DDT is done. A connection lost at that
// moment (the delete may or may not have reached the server) is taken up
// again by the next call, and deleting again is harmless: one more try
// before the user is told.
void ChiudiRichiesta(dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                     const std::string& programma, const Richiesta& r) {
  try {
    CancellaRichiesta(db, conn, utente, programma, r);
  } catch (const vb::Errore& err) {
    if (err.Number() != dati::ErrConnessioneServer) throw;
    CancellaRichiesta(db, conn, utente, programma, r);
  }
}

// A failure of a first print's transaction that another print program's
// transaction caused, and that the same work read again resolves: a stock
// row changed between its reading and its writing (3197), or the server
// ended one of two transactions waiting on each other's rows, or ended a
// wait for a row (on a SQLite file: for the file) held too long. The
// transaction is then rolled back whole and run again, a bounded number of
// times: fewer after a wait too long, which has made the user wait
// already.
constexpr int kTentativiConflitto = 20;
constexpr int kTentativiBlocco = 3;

// How many tries a failure allows in all (1: none again).
int Tentativi(const vb::Errore& e) {
  const long n = FC().CodiceErrore(e.Number());
  if (n == dati::ErrRigaCambiata || n == dati::ErrConflittoServer) return kTentativiConflitto;
  if (n == dati::ErrBloccato) return kTentativiBlocco;
  return 1;
}

// Before the next try: longer at each, and not the same for two print
// programs, so that they do not meet again at the same moment.
void Pausa(int prova) {
  static std::minstd_rand caso(static_cast<unsigned>(::getpid()));
  const int ms = 10 * prova + static_cast<int>(caso() % static_cast<unsigned>(20 * prova));
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

long NumeraDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif, const vb::Date& dataLavoro,
               const std::string& utente) {
  const StatoDdt s = LeggiStato(db, conn, anno, numRif);
  if (Stampato(s)) return s.numDoc;
  utilprg::Transazione t;
  BloccaDdt(db, conn, anno, numRif, utente);
  const long numero = Numera(db, conn, anno, numRif, dataLavoro, s, utente);
  if (numero > 0) RegistraMovimentoDdt(db, conn, anno, numRif);
  SbloccaDdt(db, conn, anno, numRif);
  t.Conferma();
  return numero;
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

// The words that tell a DDT printed and numbered by this very print from
// one that was not: the request stays queued and prints again with the
// same number.
std::string Stampato(const Esito& e, bool numerato, MsgStampaDdt seguito) {
  if (!numerato) return {};
  return messaggi::Testo(seguito, {std::to_string(e.numero)});
}

}  // namespace

std::string EmailClienteDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif, int predef) {
  dati::GestRecordset rs;
  const std::string t = rs.ApriRecordset(
      db, conn, "", "Select GruppoCli, MastroCli, ContoCli from DdtTest" + ChiaveDdt(anno, numRif));
  if (rs.NessunRecord(t)) {
    rs.ChiudiRecordset(t);
    vb::Solleva(dati::ErrNessunRecordCorrente,
                messaggi::Testo(MsgStampaDdt::DdtNonTrovato, {std::to_string(anno), std::to_string(numRif)}));
  }
  const std::string gruppo = vb::TestoNullVuoto(rs.LeggiCampo(t, "GruppoCli")),
                    mastro = vb::TestoNullVuoto(rs.LeggiCampo(t, "MastroCli")),
                    conto = vb::TestoNullVuoto(rs.LeggiCampo(t, "ContoCli"));
  rs.ChiudiRecordset(t);
  const std::string k = rs.ApriRecordset(
      db, conn, "",
      "Select Email, Email2, Email3, Email4 from PianoConti Where Gruppo = " + Sql(vb::Variant(gruppo), vb::vbString) +
          " AND Mastro = " + Sql(vb::Variant(mastro), vb::vbString) + " AND Conto = " +
          Sql(vb::Variant(conto), vb::vbString));
  std::string indirizzo;
  if (!rs.NessunRecord(k)) {
    if (predef > 1 && predef <= 4)
      indirizzo = vb::Trim(vb::TestoNullVuoto(rs.LeggiCampo(k, "Email" + std::to_string(predef))));
    if (indirizzo.empty()) indirizzo = vb::Trim(vb::TestoNullVuoto(rs.LeggiCampo(k, "Email")));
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
                                             " Order By DataOraEvas, Anno, NumReg");
  while (!rs.NessunRecord(k) && !rs.FineRec(k)) {
    out.push_back({FC().ValInt(rs.LeggiCampo(k, "Anno")), FC().ValLong(rs.LeggiCampo(k, "NumReg"))});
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

std::string FilePdf(const stampa::OpzioniStampa& o, const std::string& cartella, const Richiesta& r, long numero,
                    bool diversi, int annoDoc, const std::string& prefisso) {
  // The customer reads the printed number on the paper and in the mail's
  // subject: the file goes by it too. Printed numbers are unique within the
  // year of their date and their prefix; a DDT without one yet keeps its
  // internal number, marked so that it never takes the name of another
  // DDT's printed number.
  std::string serie;
  for (const char c : vb::Trim(prefisso)) serie += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  const std::string suffisso =
      numero > 0 ? std::to_string(annoDoc > 0 ? annoDoc : r.anno) + "_" + (serie.empty() ? "" : serie + "_") +
                       std::to_string(numero)
                 : std::to_string(r.anno) + "_Rif" + std::to_string(r.numRif);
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

namespace {

// A request's row as it was queued (`trovata` false: not queued).
struct Accodata {
  bool trovata = false;
  vb::Variant dataOra, comando;
};

Accodata LeggiRichiesta(dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                        const std::string& programma, const Richiesta& r) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      db, conn, "",
      "Select DataOraEvas, Comando from DocDaElab Where Utente = " + Sql(vb::Variant(utente), vb::vbString) +
          " AND Programma = " + Sql(vb::Variant(programma), vb::vbString) + " AND Anno = " +
          Sql(vb::Variant(static_cast<int16_t>(r.anno)), vb::vbInteger) + " AND NumReg = " +
          Sql(vb::Variant(static_cast<int32_t>(r.numRif)), vb::vbLong));
  Accodata a;
  if (!rs.NessunRecord(k)) a = {true, rs.LeggiCampo(k, "DataOraEvas"), rs.LeggiCampo(k, "Comando")};
  rs.ChiudiRecordset(k);
  return a;
}

// A first print stored whose paper or mail failed: its request back in the
// queue as it was, to print again with the same number. When even that
// fails the user is told the request is no longer queued.
void Riaccoda(dati::GestDatabase& db, const std::string& conn, const std::string& utente,
              const std::string& programma, const Richiesta& r, const Accodata& a, Esito& e) {
  if (!a.trovata) return;
  try {
    db.EseguiSql(conn, "Insert Into DocDaElab (Utente, Programma, Anno, NumReg, DataOraEvas, Comando) Values (" +
                           Sql(vb::Variant(utente), vb::vbString) + ", " + Sql(vb::Variant(programma), vb::vbString) +
                           ", " + Sql(vb::Variant(static_cast<int16_t>(r.anno)), vb::vbInteger) + ", " +
                           Sql(vb::Variant(static_cast<int32_t>(r.numRif)), vb::vbLong) + ", " +
                           Sql(a.dataOra, vb::vbDate) + ", " + Sql(a.comando, vb::vbString) + ")");
  } catch (const vb::Errore& err) {
    e.inCoda = false;
    dati::RegistraGuasto("Stampa DDT",
                         messaggi::Testo(MsgStampaDdt::NonRimessaInCoda,
                                         {std::to_string(r.anno), std::to_string(r.numRif)}),
                         err.Description());
  }
}

}  // namespace

Esito StampaRichiesta(dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                      const std::string& programma, int tipoStampa, const vb::Date& dataLavoro,
                      stampa::OpzioniStampa& o, const std::string& cartella, const Richiesta& r, bool diversi,
                      const InvioEmail& email) {
  Esito e;
  // Set once the DDT holds its number for good: what fails after that
  // fails on a printed DDT.
  bool numerato = false;
  // As queued, to queue it again should the first print leave the queue
  // with its commit and what follows it then fail.
  Accodata accodata;
  // A print date refused: told in its own words, with what to do.
  bool dataRifiutata = false;
  // Printed meanwhile by another print program: nothing is printed here.
  bool altrove = false;
  try {
    accodata = LeggiRichiesta(db, conn, utente, programma, r);
    StatoDdt prima = LeggiStato(db, conn, r.anno, r.numRif);
    // A first print whose transaction met another print program's (both
    // posting on the same stock rows) is run again from a fresh reading:
    // that conflict is the program's to resolve, not the user's.
    for (int prova = 1; tipoStampa == 1 && !Stampato(prima); ++prova) {
      bool inUso = false, commitIncerto = false;
      try {
        switch (PrimaStampa({.db = db, .conn = conn, .r = r, .dataLavoro = dataLavoro, .prima = prima,
                             .utente = utente, .programma = programma, .o = o, .cartella = cartella,
                             .diversi = diversi, .e = e, .inUso = inUso, .commitIncerto = commitIncerto,
                             .dataRifiutata = dataRifiutata})) {
          case Prima::Fatta:
            numerato = true;
            break;
          case Prima::Altrove:
            altrove = true;
            break;
          case Prima::PdfNonScritto:
            return e;
        }
        break;
      } catch (const vb::Errore& err) {
        if (commitIncerto) {
          const std::optional<bool> registrato = NumeroRegistrato(db, conn, r, e.numero);
          if (registrato == true) {
            numerato = true;
            break;
          }
          // Not readable: the DDT may hold the number and its queue row may
          // have gone with the commit, so its page stays and nothing is said
          // either way.
          if (!registrato.has_value()) {
            e.incerto = true;
            throw;
          }
          std::remove(e.filePdf.c_str());
          e.numero = 0;
          // Read again and not there: the server undid it, nothing is stored.
          if (registrato == false)
            vb::Solleva(dati::ErrConnessioneServer, messaggi::Testo(MsgStampaDdt::NonNumerato));
          throw;
        }
        // Rolled back: the number taken inside went with it.
        e.numero = 0;
        if (inUso || dataRifiutata || prova >= Tentativi(err)) throw;
        dati::RegistraGuasto("Stampa DDT",
                             messaggi::Testo(MsgStampaDdt::ConflittoRipetuta,
                                             {std::to_string(r.anno), std::to_string(r.numRif),
                                              std::to_string(prova + 1)}),
                             err.Description());
      }
      Pausa(prova);
      prima = LeggiStato(db, conn, r.anno, r.numRif);
    }
    // Its request goes, outside the tries above: a failure of that delete
    // (the file held, say) is told as itself, and never read as a print to
    // do again, which would print a DDT another print program numbered.
    if (altrove) {
      CancellaRichiesta(db, conn, utente, programma, r);
      return e;
    }
    if (!numerato) {
      // A reprint names the DDT by the number it already holds, as the
      // paper and the PDF do.
      if (tipoStampa == 1) {
        e.numero = prima.numDoc;
      } else if (prima.numDoc > 0) {
        e.numero = prima.numDoc;
        e.ristampa = true;
      }
      e.filePdf = FilePdf(o, cartella, r, prima.numDoc, diversi, prima.conData ? prima.dataDoc.Year() : 0,
                          prima.preDoc);
      const stampa::Documento d = ComponiDdt(db, conn, r.anno, r.numRif);
      if (!stampa::ScriviPdf(d, 0, d.NumPagine() - 1, e.filePdf, e.errore)) {
        e.motivo = Motivo::Pdf;
        return e;
      }
    }
    std::string errore;
    if (o.oiStaVid == stampa::StaStampante && !stampa::StampantePdf(o.osNomeStampante)) {
      stampa::LavoroStampa l;
      l.coda = o.osNomeStampante;
      l.file = e.filePdf;
      l.titolo = messaggi::Testo(MsgStampaDdt::TitoloLavoro, {std::to_string(r.anno), std::to_string(r.numRif)});
      l.cassetto = FC().ValInt(o.LeggiOpzione("NumCassetto"));
      l.carta = FC().ValInt(o.LeggiOpzione("NumTipoCarta"));
      if (!stampa::InviaLavoro(l, errore, {.avviso = &e.avviso, .causa = &e.causaStampa})) {
        e.errore = Stampato(e, numerato, MsgStampaDdt::StampatoMaNonAllaStampante) + errore;
        e.motivo = Motivo::Stampante;
        if (numerato) Riaccoda(db, conn, utente, programma, r, accodata, e);
        return e;
      }
    }
    if (email && EmailRichiesta(o.LeggiOpzione("EmailInvia")) && !email(o, e.filePdf, r.anno, r.numRif, errore, e.causaEmail)) {
      // A mail the server took whole but never confirmed may yet arrive.
      e.errore = Stampato(e, numerato,
                          e.causaEmail == stampa::CausaEmail::Incerta ? MsgStampaDdt::StampatoMaForseInviato
                                                                       : MsgStampaDdt::StampatoMaNonInviato) +
                 errore;
      e.motivo = Motivo::Email;
      if (numerato) Riaccoda(db, conn, utente, programma, r, accodata, e);
      return e;
    }
    // A first print left the queue with its commit; a reprint leaves it now.
    if (!numerato) {
      try {
        ChiudiRichiesta(db, conn, utente, programma, r);
      } catch (const vb::Errore& err) {
        if (err.Number() == dati::ErrBloccato && dati::DettoFileOccupato(err.Description())) {
          // The DDT is printed and its page written; its request is still
          // queued, for the file was held past the wait: the DDT program
          // asks about it at its next print.
          dati::RegistraGuasto("Stampa DDT",
                               messaggi::Testo(MsgStampaDdt::RimastaInCoda,
                                               {std::to_string(r.anno), std::to_string(r.numRif)}),
                               err.Description());
          const std::string rimasta =
              e.numero > 0
                  ? messaggi::Testo(MsgStampaDdt::RimastaInCodaOccupatoNumero, {std::to_string(e.numero)})
                  : messaggi::Testo(MsgStampaDdt::RimastaInCodaOccupato);
          e.avviso = e.avviso.empty() ? rimasta : e.avviso + " " + rimasta;
          return e;
        }
        if (err.Number() != dati::ErrConnessioneServer) throw;
        // The DDT is printed and its page written: only whether its request
        // left the queue is in doubt, and the DDT program asks about a
        // request left there at its next print.
        dati::RegistraGuasto("Stampa DDT",
                             messaggi::Testo(MsgStampaDdt::ForseRimastaInCoda,
                                             {std::to_string(r.anno), std::to_string(r.numRif)}),
                             err.Description());
        const std::string inDubbio =
            e.numero > 0 ? messaggi::Testo(MsgStampaDdt::ForseInCodaNumero, {std::to_string(e.numero)})
                         : messaggi::Testo(MsgStampaDdt::ForseInCoda);
        e.avviso = e.avviso.empty() ? inDubbio : e.avviso + " " + inDubbio;
      }
    }
  } catch (const vb::Errore& err) {
    // A DDT in use is refused with the lock's own words, a date behind the
    // series with the print's. A company file another program held past the
    // wait raises the same number as a DDT in use, but nobody holds the
    // DDT: it is told as any other failure, with what to do about it.
    const bool occupato = err.Number() == dati::ErrBloccato && dati::DettoFileOccupato(err.Description());
    const bool inUso = err.Number() == dati::ErrBloccato && !occupato;
    e.motivo = dataRifiutata ? Motivo::Data : inUso ? Motivo::InUso : occupato ? Motivo::Occupato : Motivo::Altro;
    e.errore = dataRifiutata || inUso
                   ? err.Description()
                   : messaggi::Testo(MsgStampaDdt::Errore, {std::to_string(err.Number()), err.Description()});
    if (numerato) {
      e.errore = Stampato(e, true, MsgStampaDdt::StampatoMa) + e.errore;
      Riaccoda(db, conn, utente, programma, r, accodata, e);
    }
  }
  return e;
}

AzioniStampa::AzioniStampa() { dati::InizioAzioneUtente(); }

AzioniStampa::~AzioniStampa() { Fine(); }

void AzioniStampa::Prossima() {
  Fine();
  dati::InizioAzioneUtente();
  aperta_ = true;
}

void AzioniStampa::Fine() {
  if (aperta_) dati::FineAzioneUtente();
  aperta_ = false;
}

void StampaCoda(AzioniStampa& azioni, dati::GestDatabase& db, const std::string& conn, const std::string& utente,
                const std::string& programma, int tipoStampa, const vb::Date& dataLavoro, stampa::OpzioniStampa& o,
                const std::string& cartella, const std::vector<Richiesta>& coda, const InvioEmail& email,
                const std::function<void(const Richiesta&, const Esito&)>& fatto) {
  for (const Richiesta& r : coda) {
    // A server the DDT before gave up is tried again: back meanwhile, this
    // DDT prints.
    azioni.Prossima();
    const Esito e = StampaRichiesta(db, conn, utente, programma, tipoStampa, dataLavoro, o, cartella, r,
                                    coda.size() > 1, email);
    if (fatto) fatto(r, e);
  }
}

namespace {

// The advice that fits what stopped the mail: the customer's address only
// where an address was at fault, or where the sender did not say what.
MsgStampaDdt FareEmail(stampa::CausaEmail causa) {
  switch (causa) {
    case stampa::CausaEmail::Nessuna:
    case stampa::CausaEmail::Indirizzo: return MsgStampaDdt::FareEmail;
    case stampa::CausaEmail::Server: return MsgStampaDdt::FareEmailServer;
    case stampa::CausaEmail::Login: return MsgStampaDdt::FareEmailLogin;
    case stampa::CausaEmail::Cifratura: return MsgStampaDdt::FareEmailCifratura;
    case stampa::CausaEmail::Rifiuto: return MsgStampaDdt::FareEmailRifiuto;
    case stampa::CausaEmail::Incerta: return MsgStampaDdt::FareEmailIncerto;
    default: return MsgStampaDdt::FareEmailParametri;
  }
}

// The advice that fits what stopped the printer job: where the message
// already says what to do (choose another printer, start the print
// service), only to print again once it is done.
MsgStampaDdt FareStampante(stampa::CausaStampa causa) {
  switch (causa) {
    case stampa::CausaStampa::NonInstallata: return MsgStampaDdt::FareStampanteScelta;
    case stampa::CausaStampa::Servizio: return MsgStampaDdt::FareAltro;
    case stampa::CausaStampa::Chiusa: return MsgStampaDdt::FareStampanteChiusa;
    default: return MsgStampaDdt::FareStampante;
  }
}

// The print as every message to the user names it. A DDT that holds its
// number is the one the paper, the PDF and the customer know by it: named
// so, its reference after; one that holds none, by its reference.
std::string StampaDelDdt(const Richiesta& r, long numero) {
  const std::string anno = std::to_string(r.anno), numRif = std::to_string(r.numRif);
  if (numero > 0) return messaggi::Testo(MsgStampaDdt::StampaDelDdtNumero, {std::to_string(numero), anno, numRif});
  return messaggi::Testo(MsgStampaDdt::StampaDelDdt, {anno, numRif});
}

}  // namespace

std::string MessaggioStampaFallita(const Richiesta& r, const Esito& e) {
  MsgStampaDdt cosaFare = MsgStampaDdt::FareAltro;
  switch (e.motivo) {
    case Motivo::InUso: cosaFare = MsgStampaDdt::FareInUso; break;
    case Motivo::Occupato: cosaFare = MsgStampaDdt::FareOccupato; break;
    case Motivo::Pdf: cosaFare = MsgStampaDdt::FarePdf; break;
    case Motivo::Data: cosaFare = MsgStampaDdt::FareData; break;
    case Motivo::Stampante: cosaFare = FareStampante(e.causaStampa); break;
    case Motivo::Email: cosaFare = FareEmail(e.causaEmail); break;
    default: break;
  }
  const std::string errore = vb::Trim(e.errore);
  // The number an uncertain print may hold is not the DDT's yet.
  if (e.incerto)
    return messaggi::Testo(MsgStampaDdt::StampaIncerta,
                           {StampaDelDdt(r, 0), errore, std::to_string(e.numero), e.filePdf});
  const std::string fare = messaggi::Testo(cosaFare);
  const std::string coda = e.inCoda ? RestaInCoda(r.anno) : messaggi::Testo(MsgStampaDdt::NonPiuInCoda);
  // A print that numbered the DDT is left unfinished; a reprint, which
  // stores nothing, failed.
  const bool nonConclusa = e.numero > 0 && !e.ristampa;
  return messaggi::Testo(nonConclusa ? MsgStampaDdt::StampaNonConclusa : MsgStampaDdt::StampaFallita,
                         {StampaDelDdt(r, e.numero), errore, fare, coda});
}

std::string MessaggioAvvisoStampa(const Richiesta& r, const Esito& e) {
  return messaggi::Testo(MsgStampaDdt::AvvisoDdt, {StampaDelDdt(r, e.numero), e.avviso});
}

std::string RestaInCoda(int anno) {
  return anno > 0 ? messaggi::Testo(MsgStampaDdt::RestaInCodaAnno, {std::to_string(anno)})
                  : messaggi::Testo(MsgStampaDdt::RestaInCodaStessoAnno);
}

}  // namespace stampaddt
