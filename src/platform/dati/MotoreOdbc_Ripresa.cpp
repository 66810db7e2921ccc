// A connection the server dropped (stopped or restarted, the session ended
// by an administrator, the network down): the loss told once, saying what
// it cost, what was under way dropped, and the connection taken up again
// at the next call outside the lost transaction, with the work the program
// registered for that moment (AllaRipresa).
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dati/AttesaAzione.h"
#include "platform/dati/MotoreOdbc_Interno.h"
#include "platform/dati/Registro.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/linguaggio/Testo.h"

namespace dati {
namespace {
// What a loss cost, as told with it: the operation that met it, or what
// was under way then.
constexpr MsgErroriDati kCosti[] = {MsgErroriDati::NullaPerso, MsgErroriDati::InCorsoAnnullate,
                                    MsgErroriDati::NonEseguita};

// The loss's cost phrases left out (kCosti).
std::string SenzaCosto(const std::string& descrizione) {
  std::string out = descrizione;
  for (const MsgErroriDati costo : kCosti) {
    const std::string frase = messaggi::Testo(costo);
    const size_t i = out.find(frase);
    if (i == std::string::npos) continue;
    size_t n = frase.size();
    if (i + n < out.size() && out[i + n] == ' ') ++n;
    out.erase(i, n);
  }
  // A phrase that ended the text leaves the space before it.
  if (out != descrizione)
    while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The other failures that say the operation was not made, each with its
// words for after a save that stood.
struct Ridetto {
  std::string prima, dopo;
};
const std::vector<Ridetto>& Ridetti() {
  static const std::vector<Ridetto> r = [] {
    auto t = [](MsgErroriDati m) { return messaggi::Testo(m); };
    const std::string rifiuto = t(MsgErroriDati::ConnessioneRifiutata);
    return std::vector<Ridetto>{
        {messaggi::Testo(MsgErroriDati::RipresaNonConcessa, {rifiuto}),
         messaggi::Testo(MsgErroriDati::RipresaNonConcessaDopo, {rifiuto})},
        {t(MsgErroriDati::SessioneChiusaAllaRipresa), t(MsgErroriDati::SessioneChiusaAllaRipresaDopo)},
        {t(MsgErroriDati::AnnullataServer), t(MsgErroriDati::AnnullataServerDopo)},
        {t(MsgErroriDati::DiscoPienoServer), t(MsgErroriDati::DiscoPienoServerDopo)},
        {t(MsgErroriDati::RisorseServer), t(MsgErroriDati::RisorseServerDopo)},
        {t(MsgErroriDati::PermessiServer), t(MsgErroriDati::PermessiServerDopo)},
        {t(MsgErroriDati::SolaLetturaServer), t(MsgErroriDati::SolaLetturaServerDopo)},
        {t(MsgErroriDati::ConflittoServer), t(MsgErroriDati::ConflittoServerDopo)},
        {t(MsgErroriDati::DiscoPieno), t(MsgErroriDati::DiscoPienoDopo)},
        {t(MsgErroriDati::DiscoORete), t(MsgErroriDati::DiscoOReteDopo)},
        // Data another session holds: what was stored stands, nothing to do again.
        {t(MsgErroriDati::RiprovaRilasciati), t(MsgErroriDati::RilasciatiDopo)},
        // A later transaction's own undoing: what the save stored stands.
        {messaggi::Testo(MsgErroriDati::GuastoAnnullata, {""}), ""},
    };
  }();
  return r;
}
}  // namespace

std::string DopoSalvataggio(const std::string& descrizione) {
  std::string out = SenzaCosto(descrizione);
  for (const Ridetto& r : Ridetti())
    for (size_t i = out.find(r.prima); i != std::string::npos; i = out.find(r.prima, i + r.dopo.size()))
      out.replace(i, r.prima.size(), r.dopo);
  return out;
}

bool DettoSessioneChiusa(const std::string& testo) {
  for (const MsgErroriDati t : {MsgErroriDati::SessioneChiusa, MsgErroriDati::SessioneChiusaAllaRipresa,
                                MsgErroriDati::SessioneChiusaAllaRipresaDopo, MsgErroriDati::GiaRipresa,
                                MsgErroriDati::FineInattiva, MsgErroriDati::FineTransazioneInattiva,
                                MsgErroriDati::FineGuastoServer, MsgErroriDati::FineNonAccetta})
    if (testo.find(messaggi::Testo(t)) != std::string::npos) return true;
  return false;
}

bool DettoServerPerso(const std::string& testo) {
  if (DettoSessioneChiusa(testo)) return true;
  // The refusal without what it cost, as told after a save that stood.
  if (testo.find(SenzaCosto(messaggi::Testo(MsgErroriDati::NonRisponde))) != std::string::npos) return true;
  for (const MsgErroriDati t : {MsgErroriDati::ConnessionePersa, MsgErroriDati::RipresaRifiutata,
                                MsgErroriDati::ScritturaIncerta, MsgErroriDati::ConfermaIncerta})
    if (testo.find(messaggi::Testo(t)) != std::string::npos) return true;
  return SenzaCosto(testo) != testo;
}

bool DettoRifiuto(const std::string& testo) {
  return testo.find(messaggi::Testo(MsgErroriDati::ConnessioneRifiutata)) != std::string::npos;
}

bool DettoConnessioniEsaurite(const std::string& testo) {
  if (!DettoRifiuto(testo)) return false;
  const std::string t = vb::LCase(testo);
  for (const char* parole : {"too many connections", "too many clients", "connection slots are reserved"})
    if (t.find(parole) != std::string::npos) return true;
  return false;
}

bool CausaPerUtente(const vb::Errore& e) {
  switch (e.Number()) {
    case ErrBloccoPerso: return true;
    case ErrBloccato: return DettoFileOccupato(e.Description());
    case ErrConnessioneServer: return DettoServerPerso(e.Description()) || DettoRifiuto(e.Description());
    default: return false;
  }
}

bool DettoServerMuto(const std::string& testo) {
  // A connection the server or the network closed (a restart, a cut) is
  // no silence: the server is not to be waited for, whatever the rest of
  // the text says it cost.
  if (testo.find(messaggi::Testo(MsgErroriDati::ConnessionePersa)) != std::string::npos) return false;
  return DettoServerPerso(testo) && !DettoRifiuto(testo) && !DettoSessioneChiusa(testo);
}

std::string SenzaOrigine(const std::string& testo) {
  const std::string origine = std::string(" - ") + odbc::kOrigine;
  if (testo.size() >= origine.size() && testo.compare(testo.size() - origine.size(), origine.size(), origine) == 0)
    return testo.substr(0, testo.size() - origine.size());
  return testo;
}

bool ConfermaMaiInviata(const vb::Errore& e) {
  return e.Number() == ErrConnessioneServer &&
         e.Description().find(messaggi::Testo(MsgErroriDati::InCorsoAnnullate)) != std::string::npos;
}

namespace odbc {

bool ConnessioneOdbc::PerditaDi(const vb::Errore& e) const {
  // A socket shut down for the server's silence: whatever the driver made of it.
  return e.Number() == ErrConnessioneServer || vigilanza_.Scaduta() || (e.Number() == ErrOdbc && Persa());
}

void ConnessioneOdbc::Tralasciato(MsgErroriDati causa, const vb::Errore& e) const {
  if (PerditaDi(e)) return;
  RegistraGuasto(kOrigine, messaggi::Testo(causa), e.Description());
}

void ConnessioneOdbc::Perdita(Momento m) {
  const bool silenzio = vigilanza_.Scaduta();
  std::string accaduto;
  if (silenzio) {
    // The rest of the action waits on the server no more than its quarter.
    SilenzioQui();
    const int secondi = (LimiteSilenzioMs() + 999) / 1000;
    accaduto = messaggi::Testo(MsgErroriDati::SilenzioChiusa, {std::to_string(secondi)});
    RegistraGuasto(kOrigine, messaggi::Testo(MsgErroriDati::NessunaRisposta, {std::to_string(secondi)}), "");
  }
  fineSessione_ = silenzio ? FineSessione::Nessuna : PrendiFineSessione();
  const std::optional<MsgErroriDati> causa = PrendiCausaFine();
  if (!silenzio)
    accaduto = fineSessione_ == FineSessione::Nessuna ? messaggi::Testo(MsgErroriDati::ConnessionePersa)
                                                      : TestoSessioneChiusa(causa);
  cursoriPersi_ = std::any_of(cursori_.begin(), cursori_.end(), [](const CursoreOdbc* c) { return !c->SuLettore(); });
  // A session an administrator ended answered the call with its end: the
  // commit or the write it carried was never done.
  const bool nonFatta = fineSessione_ == FineSessione::Amministratore;
  const MsgErroriDati costo = m == Momento::Conferma    ? (nonFatta ? MsgErroriDati::InCorsoAnnullate
                                                                    : MsgErroriDati::ConfermaIncerta)
                              : livello_ > 0            ? MsgErroriDati::InCorsoAnnullate
                              : m == Momento::Scrittura ? (nonFatta ? MsgErroriDati::InCorsoAnnullate
                                                                    : MsgErroriDati::ScritturaIncerta)
                                                        : MsgErroriDati::NullaPerso;
  perdita_ = vb::Errore(ErrConnessioneServer, messaggi::Testo(MsgErroriDati::Perdita, {accaduto, messaggi::Testo(costo)}),
                        kOrigine);
  ripresaPronta_ = false;
  // What was under way went with the session: writes waiting to be sent,
  // the statement savepoint, the cursors and their reading sessions (the
  // idle ones too: a restart ended them all).
  raccolte_ = Raccolte{};
  guasto_.reset();
  savepointAperto_ = false;
  transazioneVuota_ = false;
  const std::vector<CursoreOdbc*> aperti = std::move(cursori_);
  cursori_.clear();
  // A server silent here is silent on the reading sessions too: their
  // sockets go before they are closed, or their goodbyes would wait.
  if (silenzio)
    for (CursoreOdbc* c : aperti) c->TagliaLettore();
  for (CursoreOdbc* c : aperti) c->Perso(*perdita_);
  if (silenzio)
    for (auto& l : lettori_) l->vigilanza_.Taglia();
  lettori_.clear();
  // A server that takes the new session at once is told as one that ended
  // the session, not as one to wait for.
  if (!silenzio && RiprendiSubito())
    perdita_ = vb::Errore(ErrConnessioneServer,
                          messaggi::Testo(MsgErroriDati::PerditaRipresa, {accaduto, messaggi::Testo(costo)}), kOrigine);
}

bool ConnessioneOdbc::RiprendiSubito() {
  // Not on a server this action found silent: the next call tries it, within the action's one wait.
  // Nor for a look-up, which its caller gives up at its first failure.
  if (inRipresa_ || consulta_ || ScadenzaSilenzio(connessione_)) return false;
  // The new session's own statements run as any call outside the lost
  // transaction would; the caller's level and depth come back after them.
  std::optional<vb::Errore> persa = std::move(perdita_);
  perdita_.reset();
  const int profondita = std::exchange(profondita_, 0);
  const int livello = livello_;
  Scollega();
  bool fatto = false;
  inRipresa_ = true;
  try {
    Collega();
    fatto = true;
  } catch (const vb::Errore&) {
    // Tried again, and told, by the next call (Riprendi).
    Scollega();
  }
  inRipresa_ = false;
  profondita_ = profondita;
  livello_ = livello;
  perdita_ = std::move(persa);
  ripresaPronta_ = fatto;
  return fatto;
}

int ConnessioneOdbc::AttesaRipresaMs() { return CodaSilenzioMs(); }

bool ConnessioneOdbc::SolaLetturaAncora() {
  // A standby stays one (and once promoted lets this session write too); a
  // login's or a database's setting is read by each new session as the
  // catalog holds it now, the most specific first; the server's own file
  // this session follows already.
  try {
    const Risultato r = InterrogaDentro(
        "SELECT CASE WHEN pg_is_in_recovery() OR coalesce(("
        "SELECT lower(split_part(c.v, '=', 2)) IN ('on', 'true', 'yes', '1', 't', 'y') "
        "FROM pg_db_role_setting s CROSS JOIN LATERAL unnest(s.setconfig) AS c(v) "
        "WHERE s.setdatabase IN (0, (SELECT oid FROM pg_database WHERE datname = current_database())) "
        "AND s.setrole IN (0, (SELECT oid FROM pg_roles WHERE rolname = session_user)) "
        "AND lower(split_part(c.v, '=', 1)) = 'default_transaction_read_only' "
        "ORDER BY s.setrole <> 0 DESC, s.setdatabase <> 0 DESC LIMIT 1), "
        "(SELECT setting = 'on' AND source = 'configuration file' FROM pg_settings "
        "WHERE name = 'default_transaction_read_only')) THEN 1 ELSE 0 END",
        {}, nullptr);
    return r.righe.size() == 1 && !r.righe[0].empty() && r.righe[0][0].ToLong() == 1;
  } catch (const vb::Errore&) {
    // Not known (the session lost meanwhile, say): a new session tells.
    return false;
  }
}

bool ConnessioneOdbc::DaRifare(Momento m, bool senzaRaccolte) const {
  // A server that ended the session and goes on answering takes the call
  // again on a new one: a read outside a transaction always, a write only
  // when the end was its answer (an administrator's). Inside a transaction
  // the caller's work went with the session, and is the caller's to redo.
  if (!perdita_ || !ripresaPronta_ || livello_ > 0 || inRipresa_) return false;
  return (m == Momento::Lettura && !cursoriPersi_) ||
         (m == Momento::Scrittura && senzaRaccolte && fineSessione_ == FineSessione::Amministratore);
}

void ConnessioneOdbc::Riprendi() {
  if (!perdita_) {
    // A session that may only read is given up for a new one, which may
    // write once the server lets it; not while a cursor stands on it.
    const bool cursoriQui = std::any_of(cursori_.begin(), cursori_.end(), [](const CursoreOdbc* c) {
      return !c->SuLettore();
    });
    if (!solaLettura_ || livello_ > 0 || inRipresa_ || cursoriQui) return;
    // Not while the cause stands: a new session would be as read-only as
    // this one (each call of a window's work would otherwise log in again).
    if (SolaLetturaAncora()) return;
    solaLettura_ = false;
    perdita_ = vb::Errore(ErrNonAggiornabile, messaggi::Testo(MsgErroriDati::SolaLetturaServer), kOrigine);
  }
  // The transaction the loss undid is still the caller's: nothing may run
  // as if it went on.
  if (livello_ > 0) throw *perdita_;
  if (ripresaPronta_) {
    // Taken up at the loss already (RiprendiSubito).
    perdita_.reset();
    ripresaPronta_ = false;
    return Ripresa();
  }
  const std::string nonRisponde = messaggi::Testo(MsgErroriDati::NonRisponde);
  // Within the action that gave the server up, once its wait is over: at
  // once, without a login that would wait on it again. Any other time the
  // login is tried (a server back answers it at once).
  const auto scadenza = ScadenzaSilenzio(connessione_);
  if (scadenza && std::chrono::steady_clock::now() >= *scadenza) vb::Solleva(ErrConnessioneServer, nonRisponde, kOrigine);
  // Not lost while it connects: its own statements run as any other.
  std::optional<vb::Errore> prima = std::move(perdita_);
  perdita_.reset();
  Scollega();
  try {
    // A login that waits less than a first one: the server was there a moment ago.
    inRipresa_ = true;
    Collega();
    inRipresa_ = false;
  } catch (const vb::Errore& e) {
    inRipresa_ = false;
    Scollega();
    perdita_ = std::move(prima);
    if (e.Number() == ErrLoginServer)
      vb::Solleva(ErrConnessioneServer, messaggi::Testo(MsgErroriDati::RipresaRifiutata), kOrigine);
    // The server took the new session and ended it too: it answers, and
    // is no server to wait for.
    if (DettoSessioneChiusa(e.Description()))
      vb::Solleva(ErrConnessioneServer, messaggi::Testo(MsgErroriDati::SessioneChiusaAllaRipresa), kOrigine);
    // A server that answers and says no is not one that does not answer:
    // the user is told what it said, and that the operation was not done.
    if (rifiuto_)
      vb::Solleva(ErrConnessioneServer,
                  messaggi::Testo(MsgErroriDati::RipresaNonConcessa,
                                  {messaggi::Testo(MsgErroriDati::ConnessioneRifiutata)}) +
                      TestoDelServer(*rifiuto_),
                  kOrigine);
    vb::Solleva(ErrConnessioneServer, nonRisponde, kOrigine);
  }
  Ripresa();
}

void ConnessioneOdbc::Ripresa() {
  // Reading sessions may be opened again: the server that refused them is back.
  senzaLettori_ = false;
  RegistraGuasto(kOrigine, messaggi::Testo(MsgErroriDati::ConnessioneRipresa), "");
  for (auto& [chiave, lavoro] : allaRipresa_) {
    try {
      if (lavoro) lavoro(*this);
    } catch (const vb::Errore& e) {
      RegistraGuasto(kOrigine, messaggi::Testo(MsgErroriDati::DopoRipresaNonRiuscito, {chiave}), e.Description());
    }
  }
}

void ConnessioneOdbc::RiprendiSeCaduta() {
  if (livello_ > 0 || !vigilanza_.Caduta()) return;
  // The one statement that takes the session up again, as any other would.
  Interroga("SELECT 1", {}, nullptr);
}

}  // namespace odbc
}  // namespace dati
