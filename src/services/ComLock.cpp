// Document locks in the shared table LockGest, and the next number of a
// document within its year.
#include "services/ComLock.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "platform/dati/AttesaAzione.h"
#include "platform/dati/BlocchiInterrotti.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Registro.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Presenza.h"
#include "platform/dati/Recordset.h"
#include "platform/dati/Transazioni.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/ProcessoLocale.h"
#include "services/Avvisi.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"
#include "services/LatoMenu.h"
#include "services/Servizi_Messaggi.h"

namespace ComLock {

namespace {

constexpr const char* kChiaveStandard = "Standard";
// The tries of a lock whose insert another program won by a moment, its
// row gone again before it could be read.
constexpr int kTentativiConteso = 3;

dati::GestRecordset& RecLock() {
  Globali& g = G();
  if (!g.goRecLock) g.goRecLock = std::make_shared<dati::GestRecordset>();
  return *g.goRecLock;
}

void Recinta();

// The lock `t` held under the key no more: the transaction that wrote its
// row did not commit. Rolled back, the row was never stored (or is again
// as before the takeover, another program's or this one's left behind);
// a commit whose answer was lost may have stored it: still this program's
// then, to be deleted by its next release or taken over by its next lock.
void NonConfermato(const Globali::LockTenuto& t, bool incerta) {
  Globali& g = G();
  auto stesso = [&](const Globali::LockTenuto& r) {
    return vb::UgualeTesto(r.tipo, t.tipo) && r.anno == t.anno && r.numReg == t.numReg &&
           vb::UgualeTesto(r.utente, t.utente);
  };
  // Under whatever key holds it now (the key's recordset may have moved on).
  bool tenuto = false;
  for (auto& [k, righe] : g.gmLockTenuti)
    if (std::erase_if(righe, stesso) > 0) tenuto = true;
  if (!tenuto) return;
  if (incerta && std::none_of(g.gvLockNonRilasciati.begin(), g.gvLockNonRilasciati.end(), stesso))
    g.gvLockNonRilasciati.push_back(t);
  dati::RecintoCambiato();
}

// Remembers a lock row this program inserted under the key.
void Tieni(const std::string& chiave, Globali::LockTenuto riga) {
  // Written inside a transaction, it is the program's only once that
  // transaction commits: undone, the program never believes it holds a
  // lock whose row the database does not have.
  dati::SeNonConfermata([riga](bool incerta) { NonConfermato(riga, incerta); });
  // Locked again: whatever became of the lock lost before is over.
  DimenticaPerso(riga.tipo, riga.anno, riga.numReg);
  Recinta();
  auto& righe = G().gmLockTenuti[chiave];
  for (const auto& r : righe)
    if (vb::UgualeTesto(r.tipo, riga.tipo) && r.anno == riga.anno && r.numReg == riga.numReg) return;
  righe.push_back(std::move(riga));
}

Globali::LockTenuto Tenuto(const std::string& tipo, int16_t anno, int32_t numReg, const std::string& utente) {
  Globali::LockTenuto t;
  t.tipo = tipo;
  t.anno = anno;
  t.numReg = numReg;
  t.utente = utente;
  return t;
}

bool StessoDoc(dati::GestRecordset& rs, const std::string& k, const Globali::LockTenuto& t) {
  return vb::UgualeTesto(vb::TestoOVuoto(rs.LeggiCampo(k, "Tipo")), t.tipo) &&
         rs.LeggiCampo(k, "Anno").ToLong() == t.anno && rs.LeggiCampo(k, "NumReg").ToLong() == t.numReg;
}

void CancellaCercata(const Globali::LockTenuto& t);

// This program's identity as its lock rows record it: where it runs, for
// the people who read who holds a document, and its presence, by which
// every program tells whether it still runs and which finds its own rows.
// The machine's name is read once: a machine renamed while the program runs
// must not make the program's own rows look like another program's.
std::string MacchinaPropria() {
  std::string& nome = G().gsMacchinaPropria;
  if (nome.empty()) nome = vb::Left(vb::processi::NomeMacchina(), 64);
  return nome;
}
std::string AvvioProprio() { return vb::processi::AvvioProcesso(vb::processi::IdProcesso()); }
dati::Connessione& Ditta() { return servizi::DbDitta().Motore(G().gsConnAzienda); }
// Taken at the first lock ("" when it could not be). On the server, each
// time the company's session is taken up again is counted: the locks held
// may have been cleared meanwhile (BloccoPerso).
std::string PresenzaPropria() {
  dati::Connessione& c = Ditta();
  const std::string presenza = dati::presenza::Propria(c);
  if (!presenza.empty() && c.Tipo() == dati::TipoMotore::Server)
    c.AllaRipresa("ComLock", [](dati::Connessione&) { ++G().glRipreseSessione; });
  return presenza;
}
bool ConPresenza(dati::GestRecordset& rs, const std::string& k) { return rs.RecordsetDao(k).Indice("Presenza") >= 0; }

// The current row of the key was written by this very program: by its
// presence or, on a row written without one (the presence not taken then,
// a table without the column), by its machine, process and start. A table
// of the suite without them tells the user only.
// Every presence the program ever held stays its own, held at this moment
// or not (a server restarted, its presence not yet taken again): whether a
// row is the program's must never change with the moment it is asked.
bool PresenzaNostra(const std::string& presenza) {
  const std::vector<std::string> nostre = dati::presenza::Proprie(Ditta());
  return std::find(nostre.begin(), nostre.end(), presenza) != nostre.end();
}

bool DiQuestoProgramma(dati::GestRecordset& rs, const std::string& k) {
  if (ConPresenza(rs, k)) {
    const std::string presenza = vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "Presenza")));
    if (!presenza.empty()) return PresenzaNostra(presenza);
  }
  if (rs.RecordsetDao(k).Indice("AvvioProcesso") < 0) return true;
  return vb::UgualeTesto(vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "Macchina"))), MacchinaPropria()) &&
         rs.LeggiCampo(k, "Processo", vb::vbLong).ToLong() == vb::processi::IdProcesso() &&
         vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "AvvioProcesso"))) == AvvioProprio();
}

// The same as a condition, written " AND ...", for a table with or
// without the presence's column: "" without the program's columns.
std::string CondizioneDelProgramma(bool colonneProgramma, bool colonnaPresenza) {
  if (!colonneProgramma) return {};
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string processo =
      "Macchina = " + fc.ValoreSql(vb::Variant(MacchinaPropria()), vb::vbString) +
      " AND Processo = " + fc.ValoreSql(vb::Variant(static_cast<int32_t>(vb::processi::IdProcesso())), vb::vbLong) +
      " AND AvvioProcesso = " + fc.ValoreSql(vb::Variant(AvvioProprio()), vb::vbString);
  if (!colonnaPresenza) return " AND " + processo;
  // Every presence the program ever held, whether it holds one now or not.
  std::string elenco;
  for (const std::string& p : dati::presenza::Proprie(Ditta()))
    elenco += (elenco.empty() ? "" : ", ") + fc.ValoreSql(vb::Variant(p), vb::vbString);
  if (elenco.empty()) return " AND " + processo;
  return " AND (Presenza In (" + elenco + ") OR (Presenza Is Null AND " + processo + "))";
}

// The same, as the key's recordset holds the columns.
std::string CondizioneProgramma(dati::GestRecordset& rs, const std::string& k) {
  return CondizioneDelProgramma(rs.RecordsetDao(k).Indice("AvvioProcesso") >= 0, ConPresenza(rs, k));
}

// The same, as the table holds the columns.
std::string CondizioneNostra() {
  const dati::TabellaCat* t = Ditta().LeggiCatalogo().Tabella("LockGest");
  return CondizioneDelProgramma(t && t->Colonna("AvvioProcesso") >= 0, t && t->Colonna("Presenza") >= 0);
}

// The document's row of LockGest, written " Where ...".
std::string DoveDoc(const std::string& tipo, int16_t anno, int32_t numReg) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  return " Where Tipo = " + fc.ValoreSql(tipo, vb::vbString) + " AND Anno = " + fc.ValoreSql(anno, vb::vbInteger) +
         " AND NumReg = " + fc.ValoreSql(numReg, vb::vbLong);
}

// Deletes a held lock row, as it stands now in the table: a row that
// meanwhile passed to another user or to another program of the same user
// (cleared by a recovery utility, then taken) stays. When the key's
// recordset is on the document, its row is read again and deleted there;
// else the row is looked up on its own.
void Cancella(dati::GestRecordset& rs, const std::string& chiave, const Globali::LockTenuto& t) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string suo = "Utente = " + fc.ValoreSql(t.utente, vb::vbString);
  bool qui = false;
  try {
    qui = rs.Esiste(chiave) && !rs.NessunRecord(chiave) && !rs.FineRec(chiave) && !rs.InizioRec(chiave) &&
          StessoDoc(rs, chiave, t);
  } catch (const vb::Errore&) {
    // The current row is gone already (deleted before): look it up.
  }
  if (qui) {
    rs.Riapri(chiave, suo + CondizioneProgramma(rs, chiave));
    if (!rs.NessunRecord(chiave)) rs.CancellaRecord(chiave);
    return;
  }
  CancellaCercata(t);
}

// The held lock row looked up on its own and deleted, when still this
// program's.
void CancellaCercata(const Globali::LockTenuto& t) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string suo = "Utente = " + fc.ValoreSql(t.utente, vb::vbString);
  const std::string sql = std::string("Select * from LockGest") +
                          " Where Tipo = " + fc.ValoreSql(t.tipo, vb::vbString) +
                          " AND Anno = " + fc.ValoreSql(t.anno, vb::vbInteger) +
                          " AND NumReg = " + fc.ValoreSql(t.numReg, vb::vbLong) + " AND " + suo;
  dati::GestRecordset altro;
  const std::string k = altro.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql, dati::kAggiornabile);
  try {
    if (!altro.NessunRecord(k) && DiQuestoProgramma(altro, k)) altro.CancellaRecord(k);
  } catch (...) {
    vb::ChiudiComunque([&] { altro.ChiudiRecordset(k); });
    throw;
  }
  altro.ChiudiRecordset(k);
}

// Where the holder runs (the machine and the process, for the people who
// read it) and its presence, with the server's stamp of it: the recovery
// utility clears a lock only when its presence shows its program gone. A
// table of the suite without the columns keeps the lock as the suite
// writes it.
void ScriviProvenienza(dati::GestRecordset& rs, const std::string& k) {
  if (rs.RecordsetDao(k).Indice("Macchina") < 0) return;
  rs.ScriviCampo(k, "Macchina", MacchinaPropria());
  rs.ScriviCampo(k, "Processo", vb::Variant(vb::processi::IdProcesso()));
  rs.ScriviCampo(k, "AvvioProcesso", AvvioProprio());
  if (!ConPresenza(rs, k)) return;
  const std::string presenza = PresenzaPropria();
  rs.ScriviCampo(k, "Presenza", presenza.empty() ? vb::Variant(vb::Null) : vb::Variant(presenza));
  const std::optional<double> ora = presenza.empty() ? std::nullopt : dati::presenza::OraServer(Ditta());
  rs.ScriviCampo(k, "Rinnovo", ora ? vb::Variant(*ora) : vb::Variant(vb::Null));
}

// The row the key stands on is a lock this program released but could not
// delete: the same document and user and, where the table tells it, this
// very process (its machine, id and start). Its index in gvLockNonRilasciati, -1 none.
int NonRilasciato(dati::GestRecordset& rs, const std::string& k) {
  auto& lista = G().gvLockNonRilasciati;
  for (size_t i = 0; i < lista.size(); ++i) {
    const Globali::LockTenuto& t = lista[i];
    if (!StessoDoc(rs, k, t) || !vb::UgualeTesto(vb::TestoOVuoto(rs.LeggiCampo(k, "Utente")), t.utente)) continue;
    if (!DiQuestoProgramma(rs, k)) continue;
    return static_cast<int>(i);
  }
  return -1;
}

// The row the key stands on was written by this very program (this user,
// its presence, or this machine and process) and no key of it holds it:
// a lock whose release or insert the database left unanswered (the server
// stopped under it), which the program lost track of. Still its own: taken
// over by its next lock of the document, never refused as another's.
bool ProprioPerso(dati::GestRecordset& rs, const std::string& k) {
  if (rs.RecordsetDao(k).Indice("AvvioProcesso") < 0) return false;
  if (!DiQuestoProgramma(rs, k) ||
      !vb::UgualeTesto(vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "Utente"))), servizi::UtenteMenu()))
    return false;
  for (const auto& [chiave, righe] : G().gmLockTenuti)
    for (const auto& t : righe)
      if (StessoDoc(rs, k, t)) return false;
  return true;
}

// The row the key stands on is a restore's lock ("Gestione" 1) whose
// program is gone for certain, by the one rule of the recovery utility.
bool RipristinoDiProgrammaFinito(dati::GestRecordset& rs, const std::string& k) {
  if (rs.RecordsetDao(k).Indice("AvvioProcesso") < 0) return false;
  if (vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "Gestione"))) != "1") return false;
  const dati::interrotti::Blocco b = dati::interrotti::DallaRiga(rs, k, vb::TestoOVuoto(rs.LeggiCampo(k, "Tipo")));
  return dati::interrotti::Esamina(b, Ditta()).finito;
}

// A lock taken with no presence (the file beside the company's not
// writable, the server refusing the lock): whoever asks will not tell
// this program from a gone one, and the administrator may clear its locks
// with --forza while it works. The user is told once, with the cause.
void AvvisaSenzaPresenza(dati::GestRecordset& rs, const std::string& k) {
  Globali& g = G();
  if (g.gbSenzaPresenzaDetto || !ConPresenza(rs, k) || !PresenzaPropria().empty()) return;
  // A server lost or refusing the connection at that moment is the
  // action's own news, and the presence is taken at the next lock.
  const std::string causa = dati::presenza::NonTenuta(Ditta());
  if (causa.empty() || dati::DettoServerPerso(causa) || dati::DettoRifiuto(causa)) return;
  g.gbSenzaPresenzaDetto = true;
  Avvisi::MsgOk(messaggi::Testo(MsgServizi::SenzaPresenza, {causa}));
}

// The presence held by the program's own connection alone, the server
// having refused its session apart (its connections, or the role's, all
// taken): the program works, but left idle on a DDT whose connection the
// server ends it lapses, and others may clear what it holds. The user is
// told once, when it first holds a document so.
void AvvisaSenzaSessione(dati::GestRecordset& rs, const std::string& k) {
  Globali& g = G();
  if (g.gbSenzaSessioneDetto || !ConPresenza(rs, k) || PresenzaPropria().empty()) return;
  const std::string causa = dati::presenza::SessioneNegata(Ditta());
  if (causa.empty() || (dati::DettoServerPerso(causa) && !dati::DettoRifiuto(causa))) return;
  g.gbSenzaSessioneDetto = true;
  Avvisi::MsgOk(messaggi::Testo(MsgServizi::SenzaSessionePresenza,
                                {messaggi::Testo(dati::DettoConnessioniEsaurite(causa)
                                                     ? MsgServizi::PercheSessioneTroppe
                                                     : MsgServizi::PercheSessioneRifiutata)}));
}

// A local time `secondi` from now (negative: ago), as a notice writes it.
std::string OraTra(double secondi) {
  const std::time_t t = std::time(nullptr) + static_cast<std::time_t>(secondi + (secondi < 0 ? -0.999 : 0.999));
  std::tm tm{};
  localtime_r(&t, &tm);
  char ora[16] = {};
  std::strftime(ora, sizeof ora, "%H:%M:%S", &tm);
  return ora;
}

// What the refusal of the lock the key stands on says, when the recovery
// utility's one rule tells more of its program than "in use": gone for
// certain; silent on the server long enough to be cleared; or silent and
// still within the time it has to come back, with since when and from when
// it can be cleared. "" when it runs, or cannot be judged here (a table of
// the suite, a failure reading the presence): the plain notice then.
std::string TestoInterrotto(dati::GestRecordset& rs, const std::string& k, const ParBloccaDoc& a,
                            const std::string& chi) {
  namespace bi = dati::interrotti;
  try {
    if (rs.RecordsetDao(k).Indice("AvvioProcesso") < 0) return {};
    const bi::Blocco b = bi::DallaRiga(rs, k, a.psTipo);
    const bi::Esame e = bi::Esamina(b, Ditta());
    const std::string anno = std::to_string(a.piAnno), numero = std::to_string(a.plNumReg);
    const std::string gestione = TestoGestione(a.psGestione), comando = anno + "/" + numero;
    if (e.verdetto == bi::Verdetto::Interrotto) {
      if (e.motivo == bi::Motivo::PresenzaScaduta)
        return messaggi::Testo(MsgServizi::InUsoScaduto,
                               {a.psNomeDoc, anno, numero, chi, gestione, comando, OraTra(-e.eta)});
      return messaggi::Testo(MsgServizi::InUsoInterrotto, {a.psNomeDoc, anno, numero, chi, gestione, comando});
    }
    if (e.eta >= 0 && (e.motivo == bi::Motivo::PresenzaInAttesa ||
                       (e.motivo == bi::Motivo::PresenzaMuta && e.attesa > 0)))
      return messaggi::Testo(MsgServizi::InUsoIrraggiungibile, {a.psNomeDoc, anno, numero, chi, gestione, comando,
                                                                OraTra(-e.eta), OraTra(e.attesa)});
    return {};
  } catch (const vb::Errore&) {
    return {};
  }
}

// Who holds the lock the key stands on, as a refusal names them.
std::string DetentoreRiga(dati::GestRecordset& rs, const std::string& k) {
  const std::string presenza = ConPresenza(rs, k) ? vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "Presenza"))) : "";
  return Detentore(vb::TestoOVuoto(rs.LeggiCampo(k, "Utente")), vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "Macchina"))),
                   presenza);
}

// The noun a lock's kind takes at the start of a sentence ("Il DDT").
std::string NomeTipo(const std::string& tipo) {
  if (vb::UgualeTesto(tipo, "D")) return messaggi::Testo(MsgComuni::NomeDdt);
  return messaggi::Testo(MsgServizi::NomeDocumento);
}

// What the user reads of a lock found no longer this program's.
std::string TestoPerso(const std::string& nomeDoc, int16_t anno, int32_t numReg, const std::string& detentore) {
  return detentore.empty()
             ? messaggi::Testo(MsgServizi::BloccoPersoLibero, {nomeDoc, std::to_string(anno), std::to_string(numReg)})
             : messaggi::Testo(MsgServizi::BloccoPerso,
                               {nomeDoc, std::to_string(anno), std::to_string(numReg), detentore});
}

std::map<std::string, std::function<void()>>& AlPerso();

// A write refused for the lock `t` lost: the windows that hold documents
// are told (AllaPerdita), and the write gets what happened.
// The lost lock of the held `t` (nothing when it is not lost).
const Globali::LockPerso* Perso(const Globali::LockTenuto& t) {
  for (const Globali::LockPerso& p : G().gvLockPersi)
    if (vb::UgualeTesto(p.tipo, t.tipo) && p.anno == t.anno && p.numReg == t.numReg) return &p;
  return nullptr;
}

[[noreturn]] void RifiutaPerso(const Globali::LockTenuto& t) {
  const Globali::LockPerso* p = Perso(t);
  vb::Errore e(dati::ErrBloccoPerso,
               TestoPerso(NomeTipo(t.tipo), t.anno, t.numReg, p ? p->detentore : std::string()));
  const auto lavori = AlPerso();
  for (const auto& [chiave, lavoro] : lavori) {
    try {
      lavoro();
    } catch (...) {
      // What a window arms cannot stop the refusal on its way.
    }
  }
  throw e;
}

// The work to run when a write finds a lock lost (AllaPerdita).
std::map<std::string, std::function<void()>>& AlPerso() {
  // Never destroyed: a window held by a static may forget its work after
  // the statics of this file are gone.
  static auto* lavori = new std::map<std::string, std::function<void()>>();
  return *lavori;
}

// The held lock `t` found no longer this program's: its row read where it
// stands now, for who holds it, and marked lost, still held under its
// key (every write of the program is refused while it is), and told by
// BloccoPerso until the document is locked again.
void SegnaPerso(Globali::LockTenuto& t) {
  std::string chi;
  try {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                                           "Select * from LockGest" + DoveDoc(t.tipo, t.anno, t.numReg));
    if (!rs.NessunRecord(k)) chi = DetentoreRiga(rs, k);
    vb::ChiudiComunque([&] { rs.ChiudiRecordset(k); });
  } catch (const vb::Errore&) {
    // Who has it cannot be read now: the user reads that it is lost all
    // the same.
  }
  auto& persi = G().gvLockPersi;
  const bool noto = std::any_of(persi.begin(), persi.end(), [&](const Globali::LockPerso& p) {
    return vb::UgualeTesto(p.tipo, t.tipo) && p.anno == t.anno && p.numReg == t.numReg;
  });
  if (!noto) persi.push_back({t.tipo, t.anno, t.numReg, chi});
}

// The check every write of the program passes inside its own transaction
// while the program holds documents (dati::ImpostaRecinto): each lock it
// holds is still its own row, held by the write's transaction to its end
// (the statement touches it), so that a clearing or another program's
// lock waits for the write, or the write sees it. A lock that is no longer
// so refuses the write, and every write after it until it is let go: the
// document may be another user's now, and what the program would write of
// it (its lines, its working rows) would land in that user's document.
// A lock is held by its key while the key's recordset is open: one a
// flow left behind on purpose, its key closed (a give-back stopped
// half-way, its row telling where), is no longer worked under.
bool Aperta(const std::string& chiave) {
  const Globali& g = G();
  return g.goRecLock && g.goRecLock->Esiste(chiave);
}

bool RecintoServe(dati::Connessione& c) {
  const Globali& g = G();
  bool tiene = false;
  for (const auto& [chiave, righe] : g.gmLockTenuti)
    if (!righe.empty() && Aperta(chiave)) tiene = true;
  if (!tiene || !g.goDbAzienda) return false;
  try {
    return &c == &Ditta();
  } catch (const vb::Errore&) {
    return false;
  }
}

void RecintoVerifica(dati::Connessione& c) {
  Globali& g = G();
  const auto& fc = vb::FunzioniComuni::Istanza();
  std::vector<Globali::LockTenuto*> tenuti;
  for (auto& [chiave, righe] : g.gmLockTenuti) {
    if (!Aperta(chiave)) continue;
    for (auto& t : righe) {
      if (Perso(t)) RifiutaPerso(t);
      const bool doppio = std::any_of(tenuti.begin(), tenuti.end(), [&](const Globali::LockTenuto* x) {
        return vb::UgualeTesto(x->tipo, t.tipo) && x->anno == t.anno && x->numReg == t.numReg;
      });
      if (!doppio) tenuti.push_back(&t);
    }
  }
  if (tenuti.empty()) return;
  std::string quali;
  for (const Globali::LockTenuto* t : tenuti)
    quali += std::string(quali.empty() ? "" : " OR ") + "(Tipo = " + fc.ValoreSql(t->tipo, vb::vbString) +
             " AND Anno = " + fc.ValoreSql(t->anno, vb::vbInteger) + " AND NumReg = " +
             fc.ValoreSql(t->numReg, vb::vbLong) + " AND Utente = " + fc.ValoreSql(t->utente, vb::vbString) + ")";
  const long n = servizi::DbDitta().EseguiSql(g.gsConnAzienda,
                                              "Update LockGest Set Stato = Stato Where (" + quali + ")" +
                                                  CondizioneNostra());
  if (n >= static_cast<long>(tenuti.size())) {
    // A program at work stamps its rows itself when its presence's session
    // cannot (the server refusing it): it is not taken for one gone.
    dati::presenza::Timbra(c);
    return;
  }
  Globali::LockTenuto* primo = nullptr;
  for (Globali::LockTenuto* t : tenuti) {
    const long suo = servizi::DbDitta().EseguiSql(
        g.gsConnAzienda, "Update LockGest Set Stato = Stato" + DoveDoc(t->tipo, t->anno, t->numReg) +
                             " AND Utente = " + fc.ValoreSql(t->utente, vb::vbString) + CondizioneNostra());
    if (suo > 0) continue;
    SegnaPerso(*t);
    if (!primo) primo = t;
  }
  if (primo) RifiutaPerso(*primo);
}

void Recinta() {
  static bool fatto = false;
  if (!fatto) {
    dati::ImpostaRecinto({.serve = RecintoServe, .verifica = RecintoVerifica});
    fatto = true;
  }
  dati::RecintoCambiato();
}

// The state of a lock this program holds under the key, written on its row
// where it stands, with a statement that touches it only while it is still
// this program's (the key's recordset may be on the row as read long ago,
// stamped since by the presence). False when the key holds no such lock;
// 3186, told as what happened, when the row is gone or no longer this
// program's (cleared meanwhile, and maybe taken by another program, of
// this user too).
bool RiscriviStato(dati::GestRecordset& rs, const std::string& chiave, const std::string& psTipo, int16_t piAnno,
                   int32_t plNumReg, const std::string& psStato) {
  const auto it = G().gmLockTenuti.find(chiave);
  if (it == G().gmLockTenuti.end() || it->second.empty()) return false;
  // The document the key stands for: the one named, else the row the
  // key's recordset is on, else the key's only lock.
  Globali::LockTenuto* tenuto = nullptr;
  for (auto& t : it->second)
    if (vb::UgualeTesto(t.tipo, psTipo) && t.anno == piAnno && t.numReg == plNumReg) tenuto = &t;
  if (!tenuto) {
    try {
      if (rs.Esiste(chiave) && !rs.NessunRecord(chiave) && !rs.FineRec(chiave) && !rs.InizioRec(chiave))
        for (auto& t : it->second)
          if (StessoDoc(rs, chiave, t)) tenuto = &t;
    } catch (const vb::Errore&) {
      // The key's recordset lost (with its connection): its only lock below.
    }
  }
  if (!tenuto && it->second.size() == 1) tenuto = &it->second.front();
  if (!tenuto) return false;
  if (Perso(*tenuto)) RifiutaPerso(*tenuto);
  const auto& fc = vb::FunzioniComuni::Istanza();
  const long n = servizi::DbDitta().EseguiSql(
      G().gsConnAzienda, "Update LockGest Set Stato = " + fc.ValoreSql(psStato, vb::vbString) +
                             DoveDoc(tenuto->tipo, tenuto->anno, tenuto->numReg) +
                             " AND Utente = " + fc.ValoreSql(tenuto->utente, vb::vbString) + CondizioneNostra());
  if (n == 0) {
    SegnaPerso(*tenuto);
    RifiutaPerso(*tenuto);
  }
  return true;
}

// What a lock row says of its holder and its moment, as literals of the
// columns the table has, for a row written with a statement.
std::vector<std::pair<std::string, std::string>> ValoriRiga(const ParBloccaDoc& a, const std::string& utente,
                                                            bool conStato) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const dati::TabellaCat* tab = Ditta().LeggiCatalogo().Tabella("LockGest");
  std::vector<std::pair<std::string, std::string>> v{
      {"Utente", fc.ValoreSql(utente, vb::vbString)},
      {"Ora", fc.ValoreSql(vb::Variant(vb::Date::Now()), vb::vbDate)},
  };
  if (conStato) {
    v.push_back({"Stato", fc.ValoreSql(a.psStato, vb::vbString)});
    v.push_back({"Gestione", fc.ValoreSql(a.psGestione, vb::vbString)});
    v.push_back({"Varie", fc.ValoreSql(a.psVarie, vb::vbString)});
    v.push_back({"PadreTipo", fc.ValoreSql(a.psPadreTipo, vb::vbString)});
    v.push_back({"PadreAnno", fc.ValoreSql(a.piPadreAnno, vb::vbInteger)});
    v.push_back({"PadreNumReg", fc.ValoreSql(a.plPadreNumReg, vb::vbLong)});
  }
  if (tab && tab->Colonna("Macchina") >= 0) {
    v.push_back({"Macchina", fc.ValoreSql(MacchinaPropria(), vb::vbString)});
    v.push_back({"Processo", fc.ValoreSql(vb::Variant(static_cast<int32_t>(vb::processi::IdProcesso())), vb::vbLong)});
    v.push_back({"AvvioProcesso", fc.ValoreSql(AvvioProprio(), vb::vbString)});
    if (tab->Colonna("Presenza") >= 0) {
      const std::string presenza = PresenzaPropria();
      v.push_back({"Presenza", presenza.empty() ? std::string("Null") : fc.ValoreSql(presenza, vb::vbString)});
      const std::optional<double> ora = presenza.empty() ? std::nullopt : dati::presenza::OraServer(Ditta());
      v.push_back({"Rinnovo", ora ? fc.ValoreSql(vb::Variant(*ora), vb::vbDouble) : std::string("Null")});
    }
  }
  return v;
}

// A lock row taken over (this program's own, left behind; a restore's whose
// program is gone), written where it still stands as judged (`dove`, after
// its key): with a statement, not through the key's recordset, whose row
// as read the presence's stamp may have changed meanwhile. The key's
// recordset is read again on it. False, nothing written, when the row is
// no longer as judged.
bool Riprendi(dati::GestRecordset& rs, const std::string& chiave, const ParBloccaDoc& a, const std::string& utente,
              const std::string& dove, bool conStato) {
  std::string set;
  for (const auto& [colonna, valore] : ValoriRiga(a, utente, conStato))
    set += (set.empty() ? "" : ", ") + colonna + " = " + valore;
  const long n = servizi::DbDitta().EseguiSql(
      G().gsConnAzienda, "Update LockGest Set " + set + DoveDoc(a.psTipo, a.piAnno, a.plNumReg) + dove);
  if (n == 0) return false;
  rs.Riapri(chiave);
  return true;
}

}  // namespace

std::string TestoGestione(const std::string& psGestione) {
  static constexpr std::pair<const char*, MsgServizi> kTesti[] = {
      {"M", MsgServizi::InterrottiMovimenti},
      {"D", MsgServizi::InterrottiDdt},
      {"F", MsgServizi::InterrotteFatture},
      {"O", MsgServizi::InterrottiOrdiniVendita},
      {"A", MsgServizi::InterrottiOrdiniAcquisto},
      {"P", MsgServizi::InterrottiPreventivi},
      {"E", MsgServizi::InterrottaEvasione},
      {"0", MsgServizi::InterrottaEvasione},
      {"1", MsgServizi::InterrottoRipristino},
      {"C", MsgServizi::InterrottaPrimaNota},
  };
  for (const auto& [codice, testo] : kTesti)
    if (vb::UgualeTesto(psGestione, codice)) return messaggi::Testo(testo);
  return {};
}

std::string Detentore(const std::string& psUtente, const std::string& psMacchina, const std::string& psPresenza) {
  const std::string utente = vb::Trim(psUtente), macchina = vb::Trim(psMacchina);
  if (utente.empty()) return messaggi::Testo(MsgServizi::DetentoreIgnoto);
  if (macchina.empty()) return utente;
  const auto forma = dati::presenza::Leggi(vb::Trim(psPresenza));
  if (!forma || forma->contenitore.empty())
    return messaggi::Testo(MsgServizi::DetentoreSulComputer, {utente, macchina});
  if (forma->contenitore == "?") return messaggi::Testo(MsgServizi::DetentoreInUnContenitore, {utente, macchina});
  return messaggi::Testo(MsgServizi::DetentoreNelContenitore, {utente, macchina, forma->contenitore});
}

std::string TestoInUso(const std::string& psNomeDoc, int16_t piAnno, int32_t plNumReg, const std::string& psUtente,
                       const std::string& psGestione) {
  return messaggi::Testo(MsgServizi::InUsoDa, {psNomeDoc, std::to_string(piAnno), std::to_string(plNumReg), psUtente,
                                               TestoGestione(psGestione)});
}

int16_t BloccaDoc(const ParBloccaDoc& a) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  Globali& g = G();
  const bool soloVerifica = a.piSoloVerifica != 0;
  if (soloVerifica) a.piNuovo = -1;
  a.psUtente.clear();
  a.psVarie.clear();
  if (a.psStatoTrovato) a.psStatoTrovato->clear();
  const bool standard = vb::UgualeTesto(a.psKey, kChiaveStandard);
  std::string chiave = standard ? g.gsKeyRecLock : a.psKey;
  int16_t esito = kBloccoInUso;
  dati::GestRecordset& rs = RecLock();
  // What a lock row says of its holder and its moment, alike for a new row
  // and for one of this program's own taken over.
  auto scriviStato = [&] {
    rs.ScriviCampo(chiave, "Stato", a.psStato);
    rs.ScriviCampo(chiave, "Ora", vb::Date::Now());
    rs.ScriviCampo(chiave, "Gestione", a.psGestione);
    rs.ScriviCampo(chiave, "Varie", a.psVarie);
    rs.ScriviCampo(chiave, "PadreTipo", a.psPadreTipo);
    rs.ScriviCampo(chiave, "PadreAnno", a.piPadreAnno);
    rs.ScriviCampo(chiave, "PadreNumReg", a.plPadreNumReg);
    ScriviProvenienza(rs, chiave);
  };
  try {
    if (a.piNuovo != -1) {
      // The lock is held already under the key: only its state changes,
      // where its row still is this program's.
      if (!RiscriviStato(rs, chiave, a.psTipo, a.piAnno, a.plNumReg, a.psStato)) {
        rs.ModificaRecord(chiave);
        rs.ScriviCampo(chiave, "Stato", a.psStato);
        rs.SalvaRecord(chiave);
      }
      esito = kBloccoPreso;
    } else {
      const std::string sql = std::string("Select * from LockGest") +
                              " Where Tipo = " + fc.ValoreSql(a.psTipo, vb::vbString) +
                              " AND Anno = " + fc.ValoreSql(a.piAnno, vb::vbInteger) +
                              " AND NumReg = " + fc.ValoreSql(a.plNumReg, vb::vbLong);
      // Another program's insert that won by a moment: its row is read
      // again, to name its holder; a row gone again meanwhile (released at
      // once) leaves the document free, to be taken on the next try.
      bool conteso = false;
      for (int tentativo = 1;; ++tentativo) {
        // The rows this program took under the key stay its own when the key
        // moves on to this document: they are released with the key.
        const std::string chiavePrima = chiave;
        chiave = rs.ApriRecordset(servizi::DbDitta(), g.gsConnAzienda, chiave, sql, dati::kAggiornabile);
        if (chiave != chiavePrima && !chiavePrima.empty()) {
          auto it = g.gmLockTenuti.find(chiavePrima);
          if (it != g.gmLockTenuti.end()) {
            auto righe = std::move(it->second);
            g.gmLockTenuti.erase(it);
            auto& nuove = g.gmLockTenuti[chiave];
            nuove.insert(nuove.end(), righe.begin(), righe.end());
          }
        }
        if (rs.NessunRecord(chiave)) {
          if (soloVerifica) {
            esito = kBloccoAssente;
          } else {
            rs.NuovoRecord(chiave);
            rs.ScriviCampo(chiave, "Tipo", a.psTipo);
            rs.ScriviCampo(chiave, "Anno", a.piAnno);
            rs.ScriviCampo(chiave, "NumReg", a.plNumReg);
            const std::string utente = servizi::UtenteMenu();
            rs.ScriviCampo(chiave, "Utente", utente);
            scriviStato();
            try {
              rs.SalvaRecord(chiave);
            } catch (const vb::Errore& e) {
              const long n = fc.CodiceErrore(e.Number());
              // The connection lost with the insert on its way: the server may
              // have stored the row, which names this process. It stays this
              // program's, as a lock let go while the database was failing:
              // the next release deletes it, the next lock of the document
              // takes it over, instead of the user's next try being refused
              // by the user's own lock.
              if (n == dati::ErrConnessioneServer) {
                auto& lista = g.gvLockNonRilasciati;
                const bool noto = std::any_of(lista.begin(), lista.end(), [&](const Globali::LockTenuto& r) {
                  return vb::UgualeTesto(r.tipo, a.psTipo) && r.anno == a.piAnno && r.numReg == a.plNumReg &&
                         vb::UgualeTesto(r.utente, utente);
                });
                if (!noto) lista.push_back(Tenuto(a.psTipo, a.piAnno, a.plNumReg, utente));
              }
              if (n == dati::ErrChiaveDuplicata && tentativo < kTentativiConteso) {
                conteso = true;
                continue;
              }
              throw;
            }
            // The row is ours from the moment it is stored, so that unlocking
            // removes it whatever happens next.
            Tieni(chiave, Tenuto(a.psTipo, a.piAnno, a.plNumReg, utente));
            rs.VaiUltimoMod(chiave);
            AvvisaSenzaPresenza(rs, chiave);
            AvvisaSenzaSessione(rs, chiave);
            esito = kBloccoPreso;
          }
        } else if (const int mio = NonRilasciato(rs, chiave); mio >= 0) {
          // This program's own lock, let go while the database was failing:
          // a check finds the document free, a new lock takes the row over.
          if (soloVerifica) {
            esito = kBloccoAssente;
          } else {
            Globali::LockTenuto riga = g.gvLockNonRilasciati[static_cast<size_t>(mio)];
            if (!Riprendi(rs, chiave, a, riga.utente,
                          " AND Utente = " + fc.ValoreSql(riga.utente, vb::vbString) + CondizioneNostra(), true)) {
              if (tentativo < kTentativiConteso) continue;
              dati::SollevaRigaCambiata();
            }
            g.gvLockNonRilasciati.erase(g.gvLockNonRilasciati.begin() + mio);
            Tieni(chiave, std::move(riga));
            esito = kBloccoPreso;
          }
        } else if (ProprioPerso(rs, chiave)) {
          if (soloVerifica) {
            esito = kBloccoAssente;
          } else {
            Globali::LockTenuto riga = Tenuto(a.psTipo, a.piAnno, a.plNumReg, servizi::UtenteMenu());
            if (!Riprendi(rs, chiave, a, riga.utente,
                          " AND Utente = " + fc.ValoreSql(riga.utente, vb::vbString) + CondizioneNostra(), true)) {
              if (tentativo < kTentativiConteso) continue;
              dati::SollevaRigaCambiata();
            }
            Tieni(chiave, std::move(riga));
            esito = kBloccoPreso;
          }
        } else if (!soloVerifica && a.riprendiRipristino && RipristinoDiProgrammaFinito(rs, chiave)) {
          // A restore's lock whose program is gone for certain: the restore
          // run again takes it over with the state it reached, which stays
          // its mark until the restore writes the next one.
          const std::string statoTrovato = vb::TestoOVuoto(rs.LeggiCampo(chiave, "Stato"));
          const dati::interrotti::Blocco letto = dati::interrotti::DallaRiga(rs, chiave, a.psTipo);
          const std::string utente = servizi::UtenteMenu();
          if (!Riprendi(rs, chiave, a, utente,
                        " AND Gestione = " + fc.ValoreSql(letto.gestione, vb::vbString) + " AND Stato = " +
                            fc.ValoreSql(statoTrovato, vb::vbString) + dati::interrotti::DelProgramma(letto),
                        false)) {
            if (tentativo < kTentativiConteso) continue;
            dati::SollevaRigaCambiata();
          }
          if (a.psStatoTrovato) *a.psStatoTrovato = statoTrovato;
          Tieni(chiave, Tenuto(a.psTipo, a.piAnno, a.plNumReg, utente));
          esito = kBloccoPreso;
        } else {
          a.psUtente = vb::TestoOVuoto(rs.LeggiCampo(chiave, "Utente"));
          a.psVarie = vb::TestoOVuoto(rs.LeggiCampo(chiave, "Varie"));
          if (a.psStatoTrovato) *a.psStatoTrovato = vb::TestoOVuoto(rs.LeggiCampo(chiave, "Stato"));
          a.psGestione = vb::TestoOVuoto(rs.LeggiCampo(chiave, "Gestione"));
          const std::string chi = DetentoreRiga(rs, chiave);
          if (a.psDetentore) *a.psDetentore = chi;
          if (conteso) esito = kBloccoConteso;
          if (soloVerifica) {
            esito = kBloccoPreso;
          } else if (a.piAccettaPropri > 0 && vb::UgualeTesto(a.psUtente, servizi::UtenteMenu())) {
            esito = kBloccoProprio;
          } else if (a.piMsg != 0) {
            // A lock whose program is gone for certain (the recovery
            // utility's own verdict) is told as interrupted, with the way to
            // free it: nobody is using the document. One whose program no
            // longer reaches the database is told since when, and from when
            // and how it can be freed.
            if (const std::string interrotto = TestoInterrotto(rs, chiave, a, chi); !interrotto.empty())
              Avvisi::MsgOk(interrotto);
            else
              Avvisi::MsgOk(messaggi::Testo(MsgServizi::InUsoDa, {a.psNomeDoc, std::to_string(a.piAnno),
                                                                 std::to_string(a.plNumReg), chi,
                                                                 TestoGestione(a.psGestione)}));
          }
        }
        break;
      }
    }
  } catch (const vb::Errore& e) {
    esito = kBloccoErrore;
    const long n = fc.CodiceErrore(e.Number());
    if (a.plErrore) *a.plErrore = n;
    if (a.psDescErrore) *a.psDescErrore = e.Description();
    // Only a duplicate key is someone else's lock, inserted first: the
    // engines report it as such on both the file and the server. Any other
    // failure (the server gone, the disk full, the file held or read-only)
    // is told as what it is, never as a document in use.
    if (n == dati::ErrChiaveDuplicata) {
      // Taken by another program at each try, and released before its row
      // could be read: who holds it cannot be told. The user reads the
      // notice with its advice all the same.
      esito = kBloccoConteso;
      const std::string chi = messaggi::Testo(MsgServizi::DetentoreIgnoto);
      if (a.psDetentore) *a.psDetentore = chi;
      if (a.piMsg != 0)
        vb::MsgBox(messaggi::Testo(MsgServizi::InUsoDa, {a.psNomeDoc, std::to_string(a.piAnno),
                                                         std::to_string(a.plNumReg), chi, TestoGestione(a.psGestione)}),
                   vb::vbCritical);
    } else if (a.piMsg != 0 && !a.erroreAlChiamante) {
      Avvisi::MsgErr(e);
    }
  }
  if (standard) g.gsKeyRecLock = chiave;
  else
    a.psKey = chiave;
  return esito;
}

namespace {

// The current row of the key is a restore's mark.
bool SegnoRiga(dati::GestRecordset& rs, const std::string& k) {
  dati::interrotti::Blocco b;
  b.gestione = vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "Gestione")));
  b.stato = vb::Trim(vb::TestoOVuoto(rs.LeggiCampo(k, "Stato")));
  return dati::interrotti::SegnoRipristino(b);
}

std::vector<std::string> SvuotaLavoro(int anno, long numero);

// This process's own row of a lock let go while the database was failing,
// deleted now: true when it is gone (or no longer there, or another's).
// Where the table tells the holder's machine, process and start, a row of
// another program of the same user stays. A DDT's goes with the DDT's
// working rows, as at the program's end: left by the same failure, they
// would otherwise stay for good once nobody opens the DDT again.
bool CancellaNonRilasciato(const Globali::LockTenuto& t) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string sql = std::string("Select * from LockGest") +
                          " Where Tipo = " + fc.ValoreSql(t.tipo, vb::vbString) +
                          " AND Anno = " + fc.ValoreSql(t.anno, vb::vbInteger) +
                          " AND NumReg = " + fc.ValoreSql(t.numReg, vb::vbLong) +
                          " AND Utente = " + fc.ValoreSql(t.utente, vb::vbString);
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql, dati::kAggiornabile);
  try {
    if (!rs.NessunRecord(k) && DiQuestoProgramma(rs, k)) {
      if (vb::UgualeTesto(t.tipo, "D")) {
        // Left by the same failure, the DDT's working rows are still this
        // program's while its lock row stands (nobody else may have opened
        // the DDT); they go with it, in one transaction, or stay with it.
        // The row first, where it still is this program's: a clearing, or
        // another program's lock, that came since keeps the working rows.
        dati::IniziaTransWorkspace();
        try {
          const long tolte = servizi::DbDitta().EseguiSql(
              G().gsConnAzienda, "Delete from LockGest" + DoveDoc(t.tipo, t.anno, t.numReg) +
                                     " AND Utente = " + fc.ValoreSql(t.utente, vb::vbString) + CondizioneNostra());
          if (tolte > 0)
            for (const std::string& svuota : SvuotaLavoro(t.anno, t.numReg))
              servizi::DbDitta().EseguiSql(G().gsConnAzienda, svuota);
          dati::ConfermaTransWorkspace();
        } catch (...) {
          dati::AnnullaRegistrando("DDT", [] { dati::AnnullaTransWorkspace(); });
          throw;
        }
      } else {
        rs.CancellaRecord(k);
      }
    }
  } catch (...) {
    vb::ChiudiComunque([&] { rs.ChiudiRecordset(k); });
    throw;
  }
  vb::ChiudiComunque([&] { rs.ChiudiRecordset(k); });
  return true;
}

// The rows of locks this program let go while the database was failing
// are deleted as soon as it takes a write again: another program must not
// find a document held by a lock nobody holds, nor its user be told to
// clear it with the utility. A fault of a moment (one write failing) is
// over by the next try; a lasting one (a full disk) leaves the rows this
// program's, for a later release or its next lock of the document.
void CancellaNonRilasciati() {
  auto& lista = G().gvLockNonRilasciati;
  for (size_t i = 0; i < lista.size();) {
    bool fatto = false;
    try {
      fatto = CancellaNonRilasciato(lista[i]);
    } catch (const vb::Errore&) {
      // Still failing: the row stays remembered as this program's.
    }
    if (fatto)
      lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

}  // namespace

namespace {

// Why a release could not delete a lock row: the data layer's number of
// the cause (0 unknown) and its text.
struct CausaNonTolto {
  long numero = 0;
  std::string testo;
};

// Lock rows releases could not delete, with the cause, not yet told to
// the user.
std::vector<std::pair<Globali::LockTenuto, CausaNonTolto>>& DaAvvisare() {
  static std::vector<std::pair<Globali::LockTenuto, CausaNonTolto>> righe;
  return righe;
}

// What the user reads of a lock row of `t` the release could not delete.
// A server that answered and refused the connection is not one that does
// not answer: the user who reads "non risponde" waits for a server that
// is there.
std::string TestoNonTolto(const Globali::LockTenuto& t, const CausaNonTolto& c) {
  MsgServizi perche = MsgServizi::PercheRifiutato;
  switch (c.numero) {
    case dati::ErrDiscoPieno: perche = MsgServizi::PercheDiscoPieno; break;
    case dati::ErrNonAggiornabile: perche = MsgServizi::PercheSolaLettura; break;
    case dati::ErrConnessioneServer:
      perche = dati::DettoRifiuto(c.testo)          ? MsgServizi::PercheConnessioneRifiutata
               : dati::DettoSessioneChiusa(c.testo) ? MsgServizi::PercheSessioneChiusa
                                                    : MsgServizi::PercheServer;
      break;
    case dati::ErrAnnullataServer: perche = MsgServizi::PercheAnnullata; break;
    case dati::ErrPermessi: perche = MsgServizi::PerchePermessi; break;
    case dati::ErrBloccato: {
      // A company file another program held past the wait: nobody holds
      // the row, the file was busy.
      if (dati::DettoFileOccupato(c.testo))
        return messaggi::Testo(MsgServizi::NonTolto, {std::to_string(t.anno), std::to_string(t.numReg), t.utente,
                                                      messaggi::Testo(MsgServizi::PercheFileOccupato)});
      // Another session holds the lock's row: who, as the engine named them.
      const std::string segno = ": sono in uso da ";
      const size_t da = c.testo.find(segno);
      std::string chi;
      if (da != std::string::npos) {
        const size_t a = c.testo.find(". ", da + segno.size());
        chi = c.testo.substr(da + segno.size(), a == std::string::npos ? std::string::npos : a - da - segno.size());
      }
      return messaggi::Testo(MsgServizi::NonTolto,
                             {std::to_string(t.anno), std::to_string(t.numReg), t.utente,
                              chi.empty() ? messaggi::Testo(MsgServizi::PercheTenutoIgnoto)
                                          : messaggi::Testo(MsgServizi::PercheTenuto, {chi})});
    }
    default: break;
  }
  return messaggi::Testo(MsgServizi::NonTolto, {std::to_string(t.anno), std::to_string(t.numReg), t.utente,
                                                messaggi::Testo(perche)});
}

}  // namespace

void AvvisaBlocchiRimasti() {
  if (const std::string testo = BlocchiRimasti(); !testo.empty()) Avvisi::MsgOk(testo);
}

std::string BlocchiRimasti() {
  auto& righe = DaAvvisare();
  // Rows deleted meanwhile (the next release) are no longer news.
  const auto& lista = G().gvLockNonRilasciati;
  std::erase_if(righe, [&](const auto& r) {
    return std::none_of(lista.begin(), lista.end(), [&](const Globali::LockTenuto& l) {
      return vb::UgualeTesto(l.tipo, r.first.tipo) && l.anno == r.first.anno && l.numReg == r.first.numReg &&
             vb::UgualeTesto(l.utente, r.first.utente);
    });
  });
  if (righe.empty()) return {};
  const std::string testo = TestoNonTolto(righe.front().first, righe.front().second);
  righe.clear();
  return testo;
}

namespace {

// The row of `t` this program holds is a restore's mark (its lock past the
// state it is taken with: see RilasciaTutti). A row that cannot be read is
// taken for one: an end that cannot tell leaves it to the next start.
bool SegnoProprio(const Globali::LockTenuto& t) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  dati::GestRecordset rs;
  try {
    const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                                           std::string("Select * from LockGest") +
                                               " Where Tipo = " + fc.ValoreSql(t.tipo, vb::vbString) +
                                               " AND Anno = " + fc.ValoreSql(t.anno, vb::vbInteger) +
                                               " AND NumReg = " + fc.ValoreSql(t.numReg, vb::vbLong) +
                                               " AND Utente = " + fc.ValoreSql(t.utente, vb::vbString));
    const bool segno = !rs.NessunRecord(k) && DiQuestoProgramma(rs, k) && SegnoRiga(rs, k);
    rs.ChiudiRecordset(k);
    return segno;
  } catch (const vb::Errore&) {
    return true;
  }
}

void Rilascia(std::string* psKey, int16_t piChiudi, bool tranneSegni);

}  // namespace

void SbloccaDoc(std::string* psKey, int16_t piChiudi) { Rilascia(psKey, piChiudi, false); }

namespace {

void Rilascia(std::string* psKey, int16_t piChiudi, bool tranneSegni) {
  Globali& g = G();
  std::string& variabile = psKey && !vb::UgualeTesto(*psKey, kChiaveStandard) ? *psKey : g.gsKeyRecLock;
  const std::string chiave = variabile;
  dati::GestRecordset& rs = RecLock();
  // Only the rows this program inserted under the key: after a refusal or a
  // check the recordset stands on the holder's lock, which may be another
  // user's, and a key asked again for a document it already held stands on
  // this program's own row.
  std::vector<Globali::LockTenuto> tenuti;
  if (auto it = g.gmLockTenuti.find(chiave); it != g.gmLockTenuti.end()) {
    tenuti = std::move(it->second);
    g.gmLockTenuti.erase(it);
  }
  std::vector<Globali::LockTenuto> nonTolti;
  std::optional<vb::Errore> causa;
  for (const auto& t : tenuti) {
    // Left where it stands, no longer held: the restore run again takes it over.
    if (tranneSegni && SegnoProprio(t)) continue;
    bool rilasciato = false;
    try {
      Cancella(rs, chiave, t);
      rilasciato = true;
    } catch (const vb::Errore& e) {
      causa = e;
      // The connection to the server lost on the way (told once by the
      // data layer): the next call connects again, and the row, whatever
      // the lost session did to it, is looked up afresh on the new one.
      if (e.Number() == dati::ErrConnessioneServer) try {
          CancellaCercata(t);
          rilasciato = true;
        } catch (const vb::Errore& ancora) {
          // Still unreachable, or refused now: kept below as not
          // released, told by what kept it.
          causa = ancora;
        }
    } catch (...) {
      // Not an error of the data layer: kept below as not released.
    }
    // The row could not be deleted now (the database failing): it stays this program's, to be
    // taken over by its next lock of the document rather than refused as another user's. The
    // others are still released.
    if (!rilasciato) {
      G().gvLockNonRilasciati.push_back(t);
      nonTolti.push_back(t);
    }
  }
  CancellaNonRilasciati();
  // A row still there after the second try (the disk still full, the
  // server still away) keeps the document in use for everyone else: the
  // action that released it tells the user (AvvisaBlocchiRimasti).
  for (const auto& t : nonTolti) {
    const auto& lista = G().gvLockNonRilasciati;
    const bool ancora = std::any_of(lista.begin(), lista.end(), [&](const Globali::LockTenuto& r) {
      return vb::UgualeTesto(r.tipo, t.tipo) && r.anno == t.anno && r.numReg == t.numReg &&
             vb::UgualeTesto(r.utente, t.utente);
    });
    if (ancora)
      DaAvvisare().push_back(
          {t, causa ? CausaNonTolto{vb::FunzioniComuni::Istanza().CodiceErrore(causa->Number()), causa->Description()}
                    : CausaNonTolto{}});
  }
  if (piChiudi == -1) {
    vb::ChiudiComunque([&] { if (rs.Esiste(chiave)) rs.ChiudiRecordset(chiave); });
    variabile.clear();
  }
}

}  // namespace

namespace {

// The statements that empty a DDT's working rows (those the line window
// fills), for the tables this program names.
std::vector<std::string> SvuotaLavoro(int anno, long numero) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const Globali& g = G();
  std::vector<std::string> sql;
  const std::pair<const std::string*, const char*> tabelle[] = {
      {&g.gsTabLivApp, "NumRif"}, {&g.gsTabDettApp, "NumRif"}, {&g.gsTabMatrApp, "NumRif"},
      {&g.gsTabRintracciaApp, "NumReg"}};
  for (const auto& [tabella, colonna] : tabelle) {
    if (vb::Trim(*tabella).empty()) continue;
    sql.push_back("Delete from " + *tabella + " Where Anno = " +
                  fc.ValoreSql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) + " AND " + colonna + " = " +
                  fc.ValoreSql(vb::Variant(static_cast<int32_t>(numero)), vb::vbLong));
  }
  return sql;
}

}  // namespace

void TogliBlocchiInterrotti() {
  namespace bi = dati::interrotti;
  const auto& fc = vb::FunzioniComuni::Istanza();
  try {
    dati::GestDatabase& db = servizi::DbDitta();
    const std::string& k = G().gsConnAzienda;
    // A table of the suite that does not record where its locks were taken
    // has none to verify.
    const dati::TabellaCat* tabella = db.Motore(k).LeggiCatalogo().Tabella("LockGest");
    if (!tabella || tabella->Colonna("Macchina") < 0 || tabella->Colonna("AvvioProcesso") < 0) return;
    // Wherever they were taken, under whatever name the machine had then:
    // the presence tells.
    const std::string dove = " AND Utente = " + fc.ValoreSql(vb::Variant(servizi::UtenteMenu()), vb::vbString);
    for (const bi::Blocco& b : bi::Leggi(db, k, dove)) {
      if (bi::Esamina(b, db.Motore(k)).verdetto != bi::Verdetto::Interrotto) continue;
      try {
        bi::TogliDdt(db, k, b, SvuotaLavoro(b.anno, b.numero));
      } catch (const vb::Errore& e) {
        dati::RegistraGuasto("DDT", "Blocco rimasto di un programma terminato non tolto", e.Description());
      }
    }
  } catch (const vb::Errore& e) {
    dati::RegistraGuasto("DDT", "Blocchi rimasti di un programma terminato non letti", e.Description());
  }
}

void PrendiPresenza() {
  try {
    dati::Connessione& c = Ditta();
    const dati::TabellaCat* tabella = c.LeggiCatalogo().Tabella("LockGest");
    if (tabella && tabella->Colonna("Presenza") >= 0) PresenzaPropria();
  } catch (const vb::Errore& e) {
    // Taken again at the first lock, where it fails as that lock's own.
    dati::RegistraGuasto("DDT", "Presenza del programma non presa all'avvio", e.Description());
  }
}

namespace {

// The lock held read again where it stands: a row gone, or another
// program's now, is a lock lost, marked (every write refused until its
// window lets it go; its row is never deleted: another's). A read that
// fails raises, the lock as it was.
void RileggiTenuto(const Globali::LockTenuto& t) {
  Globali& g = G();
  if (Perso(t)) return;
  dati::GestRecordset rs;
  const std::string k =
      rs.ApriRecordset(servizi::DbDitta(), g.gsConnAzienda, "", "Select * from LockGest" + DoveDoc(t.tipo, t.anno, t.numReg));
  // A table of the suite without presences tells nothing by them.
  const bool conPresenza = ConPresenza(rs, k);
  const bool nessuna = rs.NessunRecord(k);
  const bool propria = !conPresenza || (!nessuna && DiQuestoProgramma(rs, k));
  // Who holds it now; "" when nobody does.
  const std::string chi = propria || nessuna ? std::string() : DetentoreRiga(rs, k);
  vb::ChiudiComunque([&] { rs.ChiudiRecordset(k); });
  if (propria) return;
  const bool noto = std::any_of(g.gvLockPersi.begin(), g.gvLockPersi.end(), [&](const Globali::LockPerso& x) {
    return vb::UgualeTesto(x.tipo, t.tipo) && x.anno == t.anno && x.numReg == t.numReg;
  });
  if (!noto) g.gvLockPersi.push_back({t.tipo, t.anno, t.numReg, chi});
}

}  // namespace

bool BloccoPerso(const std::string& psTipo, int16_t piAnno, int32_t plNumReg, const std::string& psNomeDoc,
                 std::string& psTesto) {
  Globali& g = G();
  // A session ended while the program was idle is taken up now, before the
  // action writes: that is when the locks held are to be looked at.
  if (!g.gmLockTenuti.empty()) Ditta().RiprendiSeCaduta();
  const long riprese = g.glRipreseSessione;
  if (riprese != g.glRipreseVerificate) {
    // Every lock held read first, then marked: a read that fails leaves
    // the question for the next action, the locks as they were.
    std::vector<Globali::LockTenuto> tenuti;
    for (const auto& [chiave, righe] : g.gmLockTenuti) tenuti.insert(tenuti.end(), righe.begin(), righe.end());
    const std::vector<Globali::LockPerso> prima = g.gvLockPersi;
    try {
      for (const Globali::LockTenuto& t : tenuti) RileggiTenuto(t);
    } catch (...) {
      g.gvLockPersi = prima;
      throw;
    }
    g.glRipreseVerificate = riprese;
  }
  for (const Globali::LockPerso& p : g.gvLockPersi) {
    if (!vb::UgualeTesto(p.tipo, psTipo) || p.anno != piAnno || p.numReg != plNumReg) continue;
    // The document's noun as it begins a sentence ("Il DDT").
    const std::string nomeDoc = vb::UCase(vb::Left(psNomeDoc, 1)) + vb::Mid(psNomeDoc, 2);
    psTesto = TestoPerso(nomeDoc, piAnno, plNumReg, p.detentore);
    return true;
  }
  return false;
}

bool BloccoPersoOra(const std::string& psTipo, int16_t piAnno, int32_t plNumReg, const std::string& psNomeDoc,
                    std::string& psTesto) {
  // Picked first: the read may take the session up again, and its
  // takeover's work bring the locks held up to date.
  std::vector<Globali::LockTenuto> suoi;
  for (const auto& [chiave, righe] : G().gmLockTenuti)
    for (const Globali::LockTenuto& t : righe)
      if (vb::UgualeTesto(t.tipo, psTipo) && t.anno == piAnno && t.numReg == plNumReg) suoi.push_back(t);
  for (const Globali::LockTenuto& t : suoi) RileggiTenuto(t);
  return BloccoPerso(psTipo, piAnno, plNumReg, psNomeDoc, psTesto);
}

bool PresenzaRipresa(long& visto) {
  long ora = 0;
  try {
    if (!G().goDbAzienda) return false;
    ora = dati::presenza::Riprese(Ditta());
  } catch (const vb::Errore&) {
    return false;
  }
  if (ora == visto) return false;
  visto = ora;
  // The locks held are read again at the next BloccoPerso, as after a
  // takeover of the program's own session: the server may have ended that
  // one too, unseen while the program stood idle.
  ++G().glRipreseSessione;
  return true;
}

bool BlocchiDaRileggere() {
  const Globali& g = G();
  return !g.gmLockTenuti.empty() && g.glRipreseSessione != g.glRipreseVerificate;
}

void DimenticaPerso(const std::string& psTipo, int16_t piAnno, int32_t plNumReg) {
  const size_t prima = G().gvLockPersi.size();
  std::erase_if(G().gvLockPersi, [&](const Globali::LockPerso& p) {
    return vb::UgualeTesto(p.tipo, psTipo) && p.anno == piAnno && p.numReg == plNumReg;
  });
  // Lost, it is held no more under any key.
  if (G().gvLockPersi.size() == prima) return;
  for (auto& [chiave, righe] : G().gmLockTenuti)
    std::erase_if(righe, [&](const Globali::LockTenuto& t) {
      return vb::UgualeTesto(t.tipo, psTipo) && t.anno == piAnno && t.numReg == plNumReg;
    });
}

EsitoAltrui NessunAltro(const std::string& psTipo, int16_t piAnno, int32_t plNumReg, const std::string& psNomeDoc,
                        bool stampa) {
  Globali& g = G();
  EsitoAltrui r;
  const std::string nomeDoc = vb::UCase(vb::Left(psNomeDoc, 1)) + vb::Mid(psNomeDoc, 2);
  for (const Globali::LockPerso& p : g.gvLockPersi)
    if (vb::UgualeTesto(p.tipo, psTipo) && p.anno == piAnno && p.numReg == plNumReg) {
      r.libero = false;
      r.perso = true;
      r.testo = TestoPerso(nomeDoc, piAnno, plNumReg, p.detentore);
      return r;
    }
  for (const auto& [chiave, righe] : g.gmLockTenuti)
    for (const Globali::LockTenuto& t : righe)
      if (vb::UgualeTesto(t.tipo, psTipo) && t.anno == piAnno && t.numReg == plNumReg) return r;
  const long n = servizi::DbDitta().EseguiSql(g.gsConnAzienda,
                                              "Update LockGest Set Stato = Stato" + DoveDoc(psTipo, piAnno, plNumReg));
  if (n == 0) return r;
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), g.gsConnAzienda, "",
                                         "Select * from LockGest" + DoveDoc(psTipo, piAnno, plNumReg));
  try {
    // This program's own row it lost track of (a release the database
    // refused) holds nothing against it.
    if (!rs.NessunRecord(k) && !DiQuestoProgramma(rs, k)) {
      r.libero = false;
      r.testo = messaggi::Testo(stampa ? MsgServizi::InUsoNonStampato : MsgServizi::InUsoNonSalvato,
                                {nomeDoc, std::to_string(piAnno), std::to_string(plNumReg), DetentoreRiga(rs, k)});
    }
  } catch (...) {
    vb::ChiudiComunque([&] { rs.ChiudiRecordset(k); });
    throw;
  }
  rs.ChiudiRecordset(k);
  return r;
}

void GiaTolti(const std::string& psKey) {
  const std::string chiave = vb::UgualeTesto(psKey, kChiaveStandard) ? G().gsKeyRecLock : psKey;
  if (const auto it = G().gmLockTenuti.find(chiave); it != G().gmLockTenuti.end()) it->second.clear();
  dati::RecintoCambiato();
}

void AllaPerdita(const std::string& chiave, std::function<void()> lavoro) {
  auto& tutti = AlPerso();
  if (lavoro)
    tutti[chiave] = std::move(lavoro);
  else
    tutti.erase(chiave);
}

void TogliBlocchiRimasti() {
  namespace pr = vb::processi;
  auto& lista = G().gvLockNonRilasciati;
  const long pid = pr::IdProcesso();
  for (size_t i = 0; i < lista.size();) {
    const Globali::LockTenuto& t = lista[i];
    // Cleared now: held under a key no more (its writes, the working rows
    // that go with it, are no longer checked against it).
    for (auto& [chiave, righe] : G().gmLockTenuti)
      std::erase_if(righe, [&](const Globali::LockTenuto& r) {
        return vb::UgualeTesto(r.tipo, t.tipo) && r.anno == t.anno && r.numReg == t.numReg;
      });
    bool fatto = false;
    try {
      if (vb::UgualeTesto(t.tipo, "D")) {
        dati::interrotti::Blocco b;
        b.tipo = t.tipo;
        b.anno = t.anno;
        b.numero = t.numReg;
        b.utente = t.utente;
        b.processo = pid;
        b.avvio = pr::AvvioProcesso(pid);
        // Found by this program's presence; a row written without one (the
        // presence not taken then) by its process.
        b.presenza = PresenzaPropria();
        if (!dati::interrotti::TogliDdt(servizi::DbDitta(), G().gsConnAzienda, b, SvuotaLavoro(t.anno, t.numReg)) &&
            !b.presenza.empty()) {
          b.presenza.clear();
          dati::interrotti::TogliDdt(servizi::DbDitta(), G().gsConnAzienda, b, SvuotaLavoro(t.anno, t.numReg));
        }
        fatto = true;
      } else {
        fatto = CancellaNonRilasciato(t);
      }
    } catch (const vb::Errore& e) {
      // Still refused: the program's next start clears it.
      dati::RegistraGuasto("DDT", "Blocco non tolto all'uscita", e.Description());
    }
    if (fatto)
      lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void RilasciaTutti() {
  std::vector<std::string> chiavi;
  for (const auto& [chiave, righe] : G().gmLockTenuti)
    if (!righe.empty()) chiavi.push_back(chiave);
  for (std::string chiave : chiavi) {
    try {
      Rilascia(&chiave, -1, true);
    } catch (...) {
      // What cannot be released now is left to the last try and the next start.
    }
  }
  TogliBlocchiRimasti();
}

int32_t CalcProssNum(int16_t piAnno, const std::string& psTabella, const std::string& psColonna, int16_t piModo,
                     int16_t piForma) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string dove = piModo == 0 ? " where anno = " + fc.ValoreSql(piAnno, vb::vbInteger) : std::string();
  const std::string sql = piForma == -1
                              ? "Select max(" + psColonna + ") as MaxNum from " + psTabella + dove
                              : "Select Top 1 " + psColonna + " as MaxNum from " + psTabella + dove +
                                    " order by " + psColonna + " desc";
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
  vb::Variant massimo = rs.NessunRecord(k) ? vb::Variant(vb::Null) : rs.LeggiCampoNull(k, "MaxNum");
  rs.ChiudiRecordset(k);
  return massimo.IsNull() || massimo.IsEmpty() ? 1 : massimo.ToLong() + 1;
}

}  // namespace ComLock
