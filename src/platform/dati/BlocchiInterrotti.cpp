// Locks whose program is gone: read, judged and cleared (BlocchiInterrotti.h).
#include "platform/dati/BlocchiInterrotti.h"

#include <algorithm>
#include <optional>

#include "platform/dati/GestRecordset.h"
#include "platform/dati/LetteraleSql.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Presenza.h"
#include "platform/dati/SessioneServer.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/ProcessoLocale.h"

namespace dati::interrotti {

namespace {

std::string Campo(GestRecordset& rs, const std::string& k, const char* nome) {
  return vb::Trim(rs.LeggiCampo(k, nome).ToString());
}

std::string Testo(const std::string& s) { return LetteraleSql(vb::Variant(s), vb::vbString); }
std::string Intero(int v) { return LetteraleSql(vb::Variant(static_cast<int16_t>(v)), vb::vbInteger); }
std::string Lungo(long v) { return LetteraleSql(vb::Variant(static_cast<int32_t>(v)), vb::vbLong); }

}  // namespace

Blocco DallaRiga(GestRecordset& rs, const std::string& r, const std::string& tipo) {
  Blocco b;
  b.tipo = tipo;
  b.anno = rs.LeggiCampo(r, "Anno").ToInt();
  b.numero = rs.LeggiCampo(r, "NumReg").ToLong();
  b.utente = Campo(rs, r, "Utente");
  b.stato = Campo(rs, r, "Stato");
  const vb::Variant ora = rs.LeggiCampoNull(r, "Ora");
  b.ora = ora.IsNull() || ora.IsEmpty() ? std::string() : ora.ToString();
  b.gestione = Campo(rs, r, "Gestione");
  b.padreAnno = rs.LeggiCampo(r, "PadreAnno", vb::vbInteger).ToInt();
  b.padreNumero = rs.LeggiCampo(r, "PadreNumReg", vb::vbLong).ToLong();
  // A LockGest of the suite without the program's own columns reads them
  // empty: its locks cannot be verified.
  b.colonneProgramma = rs.RecordsetDao(r).Indice("AvvioProcesso") >= 0;
  b.macchina = Campo(rs, r, "Macchina");
  b.processo = rs.LeggiCampo(r, "Processo", vb::vbLong).ToLong();
  b.avvio = Campo(rs, r, "AvvioProcesso");
  b.sessione = Campo(rs, r, "Sessione");
  if (rs.RecordsetDao(r).Indice("Presenza") >= 0) {
    b.presenza = Campo(rs, r, "Presenza");
    const vb::Variant rinnovo = rs.LeggiCampoNull(r, "Rinnovo");
    b.rinnovo = rinnovo.IsNull() || rinnovo.IsEmpty() ? 0 : rinnovo.ToDouble();
  }
  return b;
}

std::vector<Blocco> Leggi(GestDatabase& db, const std::string& k, const std::string& dove, const std::string& tipo) {
  GestRecordset rs;
  const std::string r = rs.ApriRecordset(
      db, k, "", "Select * from LockGest Where Tipo = " + Testo(tipo) + dove + " Order by Anno, NumReg");
  std::vector<Blocco> blocchi;
  for (; !rs.NessunRecord(r) && !rs.FineRec(r); rs.ProssimoRec(r)) blocchi.push_back(DallaRiga(rs, r, tipo));
  rs.ChiudiRecordset(r);
  return blocchi;
}

bool SegnoRipristino(const Blocco& b) { return b.gestione == "1" && b.stato != "0"; }

std::string NonSegno() {
  return " AND (Gestione Is Null OR Gestione <> " + Testo("1") + " OR Stato = " + Testo("0") + ")";
}

namespace {

// The longest a live program leaves between two stamps of its rows: a
// round every RinnovoMs(), put off while the user's action runs up to a
// minute after the last round that held (the presence's thread,
// Presenza_Server.cpp), and the round's own time, its session taken up
// again and its statement, each within the server's silence limit.
double SilenzioMassimoS() {
  constexpr int kRinvioMassimoMs = 60000;
  return (std::max(presenza::RinnovoMs(), kRinvioMassimoMs) + 2 * SilenzioServerMs()) / 1000.0;
}

// A presence held on the server, asked from another machine: how old its
// program's last stamp is. Older than a live program leaves it, the
// program does not answer: the server no longer reaches it (a cable
// pulled, a machine switched off or asleep), or it ended without a word.
// The server ends such a program's sessions by itself within
// PerditaRilevataMs() of the last traffic from it, which came before its
// next stamp was due; its presence free, the stamp must still age past
// ScadenzaMs(). Held and answering, or held on this machine, nothing more
// is said.
void Battito(const Blocco& b, Connessione& c, Esame& e) {
  const auto f = presenza::Leggi(b.presenza);
  if (!f || f->motore != 'S' || b.rinnovo <= 0 || c.Tipo() != TipoMotore::Server) return;
  double ora = 0;
  bool suaSessione = true;
  try {
    // Whether the presence's own session is among those holding it: when
    // only the program's connection does (its presence session refused, the
    // server past its connections), the program works on and reaches the
    // server; its stamps stopped tell nothing of a network lost.
    const Risultato r = c.Interroga(
        "SELECT extract(epoch FROM statement_timestamp())::float8, (SELECT count(*) FROM pg_locks l"
        " JOIN pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = 'advisory' AND l.granted"
        " AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())"
        " AND l.classid::text = ? AND l.objid::text = ? AND l.objsubid = 2"
        " AND a.application_name LIKE 'ddt-presenza%')::int",
        {vb::Variant(std::to_string((f->gettone >> 31) & 0x7fffffff)),
         vb::Variant(std::to_string(f->gettone & 0x7fffffff))});
    if (r.righe.empty() || r.righe[0].size() < 2 || r.righe[0][0].IsNull()) return;
    ora = r.righe[0][0].ToDouble();
    suaSessione = !r.righe[0][1].IsNull() && r.righe[0][1].ToLong() > 0;
  } catch (const vb::Errore&) {
    return;
  }
  e.eta = std::max(0.0, ora - b.rinnovo);
  const double silenzio = SilenzioMassimoS();
  if (e.eta <= silenzio || !suaSessione) return;
  e.motivo = Motivo::PresenzaMuta;
  e.attesa = PerditaRilevataMs() / 1000.0 + std::max(silenzio, presenza::ScadenzaMs() / 1000.0) - e.eta;
}

// A row with its presence: asked of it alone.
Esame EsaminaPresenza(const Blocco& b, Connessione& c) {
  const presenza::Verifica v = presenza::Chiedi(c, b.presenza, b.rinnovo);
  Esame e;
  e.attesa = v.attesa;
  e.eta = v.eta;
  switch (v.esito) {
    case presenza::Esito::Vivo: {
      Esame vivo{Verdetto::InUso, Motivo::PresenzaTenuta};
      if (!v.qui) Battito(b, c, vivo);
      return vivo;
    }
    case presenza::Esito::Finito:
      // Known ended only on a file, or by this machine's own file; on the
      // server, only known silent since its last stamp.
      e.motivo = !v.qui && v.eta >= 0 ? Motivo::PresenzaScaduta : Motivo::PresenzaLibera;
      e.finito = true;
      e.verdetto = Verdetto::Interrotto;
      break;
    case presenza::Esito::InAttesa:
      e.motivo = Motivo::PresenzaInAttesa;
      e.verdetto = Verdetto::NonVerificabile;
      break;
    case presenza::Esito::Ignoto:
      e.motivo = v.fileSostituito ? Motivo::FileSostituito : Motivo::PresenzaIgnota;
      e.verdetto = Verdetto::NonVerificabile;
      break;
  }
  // A restore stopped half-way: only the restore, run again, completes it.
  if (SegnoRipristino(b)) e.verdetto = Verdetto::RipristinoInterrotto;
  return e;
}

}  // namespace

std::string Contenitore(const Blocco& b) {
  const auto f = presenza::Leggi(b.presenza);
  return f ? f->contenitore : std::string();
}

Esame Esamina(const Blocco& b, Connessione& c) {
  if (presenza::Leggi(b.presenza)) return EsaminaPresenza(b, c);
  namespace pr = vb::processi;
  pr::Dubbio dubbio = pr::Dubbio::Nessuno;
  const pr::StatoProcesso processo = pr::Verifica(b.macchina, b.processo, b.avvio, &dubbio);
  std::optional<bool> sessione;
  if (!b.sessione.empty()) {
    try {
      sessione = SessioneConnessa(c, b.sessione);
    } catch (const vb::Errore&) {
      sessione.reset();
    }
  }
  if (processo == pr::StatoProcesso::Vivo) return {Verdetto::InUso, Motivo::ProcessoVivo};
  if (sessione == true) return {Verdetto::InUso, Motivo::SessioneViva};
  Motivo motivo = Motivo::ProcessoFinito;
  if (processo != pr::StatoProcesso::Finito) {
    switch (dubbio) {
      case pr::Dubbio::StessoNome: motivo = Motivo::StessoNome; break;
      case pr::Dubbio::AltriProcessi: motivo = Motivo::AltriProcessi; break;
      case pr::Dubbio::FormaPrecedente: motivo = Motivo::FormaPrecedente; break;
      case pr::Dubbio::AltraMacchina: motivo = Motivo::AltraMacchina; break;
      case pr::Dubbio::SenzaDati:
      case pr::Dubbio::Nessuno: motivo = Motivo::SenzaOrigine; break;
    }
    // A session the server ended proves nothing: the program, still at
    // work, takes a session up again at its next call.
    if (sessione == false && motivo != Motivo::SenzaOrigine) motivo = Motivo::SessioneFinita;
  }
  // A restore stopped half-way: only the restore, run again, completes it.
  if (SegnoRipristino(b))
    return {Verdetto::RipristinoInterrotto, motivo, processo == pr::StatoProcesso::Finito};
  if (processo == pr::StatoProcesso::Finito) return {Verdetto::Interrotto, Motivo::ProcessoFinito, true};
  return {Verdetto::NonVerificabile, motivo};
}

std::string SottoDdt(int anno, long numero) {
  return "PadreTipo = " + Testo("D") + " AND PadreAnno = " + Intero(anno) + " AND PadreNumReg = " + Lungo(numero);
}

std::string DelProgramma(const Blocco& b) {
  if (!b.colonneProgramma) return " AND Utente = " + Testo(b.utente);
  if (!b.presenza.empty()) return " AND Utente = " + Testo(b.utente) + " AND Presenza = " + Testo(b.presenza);
  if (b.processo == 0 && b.avvio.empty())
    return " AND Utente = " + Testo(b.utente) + " AND (Processo Is Null OR Processo = 0)" +
           " AND (AvvioProcesso Is Null OR AvvioProcesso = " + Testo("") + ")";
  return " AND Utente = " + Testo(b.utente) + " AND Processo = " + Lungo(b.processo) +
         " AND AvvioProcesso = " + Testo(b.avvio);
}

bool InUnaTransazione(GestDatabase& db, const std::string& k, const std::vector<std::string>& sql) {
  Connessione& c = db.Motore(k);
  const int livello = c.LivelloTransazione();
  c.IniziaTransazione();
  try {
    for (size_t i = 0; i < sql.size(); ++i) {
      if (db.EseguiSql(k, sql[i]) != 1 && i == 0) {
        AnnullaDopoErrore(c, livello);
        return false;
      }
    }
    c.ConfermaTransazione();
  } catch (...) {
    AnnullaDopoErrore(c, livello);
    throw;
  }
  return true;
}

bool TogliDdt(GestDatabase& db, const std::string& k, const Blocco& b, const std::vector<std::string>& insieme) {
  const std::string doc = " AND Anno = " + Intero(b.anno) + " AND NumReg = " + Lungo(b.numero);
  // The DDT's lock first: found no more as it was read, nothing else goes.
  // The DDT's lock and the movements' go together: a DDT cleared alone
  // would hide its movements' locks from the next clearing.
  // A restore's marks stay, whatever goes around them: the restore run
  // again takes them over.
  std::vector<std::string> sql{"Delete from LockGest Where Tipo = " + Testo("D") + doc + DelProgramma(b) + NonSegno(),
                               "Delete from LockGest Where " + SottoDdt(b.anno, b.numero) + DelProgramma(b) +
                                   NonSegno()};
  sql.insert(sql.end(), insieme.begin(), insieme.end());
  return InUnaTransazione(db, k, sql);
}

}  // namespace dati::interrotti
