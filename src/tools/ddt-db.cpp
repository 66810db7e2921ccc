// ddt-db: the company database from the command line.
//   ddt-db schema [--menu] <database>   creates the company tables (--menu:
//                                      also the menu table Appoggio)
//   ddt-db demo   [--menu] <database>   the same, then the demo company
//   ddt-db sql    <database> "<SQL>"    runs one statement of the program's
//                                      SQL and prints its rows
//   ddt-db interrotti <database> [--sblocca <anno>/<numero> [--forza]]
//                                      the DDTs left locked (LockGest), with
//                                      who holds them and whether the holder
//                                      still runs; --sblocca clears one
//                                      lock, only when its program is
//                                      verifiably gone, with the locks it
//                                      took under it; never a restore's
//                                      mark (the restore run again does);
//                                      --forza also one that cannot be
//                                      verified, at the administrator's
//                                      word, never one of a program seen
//                                      running
// <database> is a file path or a connect text ("ODBC;..."); "-" reads it
// from the first line of standard input, and it may be left out when the
// environment variable DDT_DB holds it: a connect text with its password
// written on the command line is visible to every user of the machine.
// A file path may be written the Windows way ("C:\Ditte\demo.db"); it is
// mapped like every path of the program. Exit code 0 on success, 1 with a
// message on stderr otherwise.
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/dati/BlocchiInterrotti.h"
#include "platform/dati/DittaDemo.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/dati/MotoreOdbc.h"
#include "platform/dati/Schema.h"
#include "platform/dati/SessioneServer.h"
#include "platform/dati/Traduttore.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Variant.h"
#include "platform/sistema/Percorsi.h"
#include "platform/sistema/ProcessoLocale.h"
#include "tools/DdtDb_Messaggi.h"
#include "platform/linguaggio/TestiMessaggi.h"

namespace {

// The usage, on its own lines.
std::string Uso() { return messaggi::Testo(MsgDdtDb::Uso) + "\n"; }

// A mistake in the command line: usage on stderr, exit code 1.
struct ErroreUso {
  std::string messaggio;
};

// The database named by "-": the first line of standard input, typed
// without echo when it comes from a terminal (it may hold a password).
std::string LeggiDatabase() {
  const bool terminale = isatty(STDIN_FILENO) != 0;
  termios prima{};
  if (terminale) {
    std::cerr << messaggi::Testo(MsgDdtDb::ChiediDatabase) << " " << std::flush;
    tcgetattr(STDIN_FILENO, &prima);
    termios senzaEco = prima;
    senzaEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &senzaEco);
  }
  std::string riga;
  const bool letta = static_cast<bool>(std::getline(std::cin, riga));
  if (terminale) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &prima);
    std::cerr << "\n";
  }
  while (!riga.empty() && (riga.back() == '\r' || riga.back() == '\n')) riga.pop_back();
  if (!letta || riga.empty()) throw ErroreUso{messaggi::Testo(MsgDdtDb::NessunDatabaseInIngresso)};
  return riga;
}

// The database of the command: the argument given, "-" for standard input,
// or DDT_DB when the argument is left out.
std::string Database(const std::vector<std::string>& posizionali, size_t attesi) {
  if (posizionali.size() == attesi) {
    return posizionali[0] == "-" ? LeggiDatabase() : posizionali[0];
  }
  if (posizionali.size() + 1 == attesi) {
    const char* env = std::getenv("DDT_DB");
    if (env && *env) return env;
    throw ErroreUso{messaggi::Testo(MsgDdtDb::MancaDatabase)};
  }
  throw ErroreUso{messaggi::Testo(posizionali.size() > attesi ? MsgDdtDb::TroppiArgomenti : MsgDdtDb::MancanoArgomenti)};
}

// Server when the text says so (connect text, data-source name); a file
// otherwise, created when `crea` and missing.
std::string Apri(dati::GestDatabase& db, const std::string& nome, bool crea) {
  if (dati::NomeServer(nome)) return db.ApriDatabase(nome, {.connessione = nome});
  if (crea) return db.CreaDatabase(nome);
  if (!vb::EsisteFileLocale(nome))
    vb::Solleva(dati::ErrFileDbNonTrovato, messaggi::Testo(MsgDdtDb::DatabaseNonTrovato, {vb::PercorsoLocale(nome)}));
  return db.ApriDatabase(nome);
}

// The columns with which the program records where a lock's holder runs
// are added to a LockGest of the suite that lacks them.
void CompletaLockGest(dati::Connessione& c) {
  const dati::TabellaCat* schema = nullptr;
  for (const auto& t : dati::SchemaDitta())
    if (vb::UgualeTesto(t.nome, "LockGest")) schema = &t;
  c.AzzeraCatalogo();
  const dati::TabellaCat* esistente = c.LeggiCatalogo().Tabella("LockGest");
  if (!schema || !esistente) return;
  const auto istruzioni = dati::IstruzioniColonneMancanti(*schema, *esistente, c.Tipo());
  for (const auto& sql : istruzioni) c.Esegui(sql);
  if (!istruzioni.empty()) c.AzzeraCatalogo();
}

void CreaTabelle(dati::GestDatabase& db, const std::string& k, bool menu) {
  dati::CreaSchema(db.Motore(k), dati::SchemaDitta());
  CompletaLockGest(db.Motore(k));
  if (menu) dati::CreaSchema(db.Motore(k), dati::SchemaMenu());
}

// A cell of the printed table: Null written out, so that it is told from an
// empty text.
std::string TestoConNull(const vb::Variant& v) { return v.IsNull() ? "Null" : vb::TestoNullVuoto(v); }

// The rows as a plain text table, one column per field, widths by the
// widest value (counted in characters, not bytes).
void Stampa(const dati::Risultato& r) {
  const size_t n = r.colonne.size();
  std::vector<std::vector<std::string>> celle;
  std::vector<long> larghezza(n, 0);
  std::vector<std::string> intestazione;
  for (size_t i = 0; i < n; ++i) {
    intestazione.push_back(r.colonne[i].nome);
    larghezza[i] = vb::Len(r.colonne[i].nome);
  }
  for (const auto& riga : r.righe) {
    std::vector<std::string> c;
    for (size_t i = 0; i < n && i < riga.size(); ++i) {
      c.push_back(TestoConNull(riga[i]));
      larghezza[i] = std::max(larghezza[i], vb::Len(c.back()));
    }
    celle.push_back(std::move(c));
  }
  auto scrivi = [&](const std::vector<std::string>& c) {
    std::string linea;
    for (size_t i = 0; i < c.size(); ++i) {
      if (i) linea += " | ";
      linea += c[i];
      if (i + 1 < c.size()) linea.append(static_cast<size_t>(larghezza[i] - vb::Len(c[i])), ' ');
    }
    std::cout << linea << '\n';
  };
  scrivi(intestazione);
  std::string sotto;
  for (size_t i = 0; i < n; ++i) {
    if (i) sotto += "-+-";
    sotto.append(static_cast<size_t>(larghezza[i]), '-');
  }
  std::cout << sotto << '\n';
  for (const auto& c : celle) scrivi(c);
  std::cout << messaggi::Testo(r.righe.size() == 1 ? MsgDdtDb::Riga : MsgDdtDb::Righe, {std::to_string(r.righe.size())})
            << '\n';
}

// ---- interrupted DDTs

namespace bi = dati::interrotti;
using bi::Blocco;
using bi::Verdetto;

// The verdict on a lock and why, as the command writes it; `muto`: its
// program does not answer, since `dalle` (its last stamp).
struct Esame {
  Verdetto verdetto = Verdetto::NonVerificabile;
  std::string motivo;
  bool muto = false;
  std::string dalle;
  // Free on the server since less than the time its program has to take
  // its sessions up again: the time it can be told ("" otherwise). A wait
  // with an end, which --forza does not cut short: a live program may be
  // taking its sessions up again right then.
  std::string attesaFino;
};

// The local time `secondi` from now, as the command writes it: the hour,
// and the day too when it is not today's.
std::string OraTra(double secondi) {
  const std::time_t adesso = std::time(nullptr);
  const std::time_t t = adesso + static_cast<std::time_t>(secondi + (secondi < 0 ? -0.999 : 0.999));
  std::tm tm{}, oggi{};
  localtime_r(&t, &tm);
  localtime_r(&adesso, &oggi);
  const bool altroGiorno = tm.tm_yday != oggi.tm_yday || tm.tm_year != oggi.tm_year;
  char ora[16] = {}, giorno[16] = {};
  std::strftime(ora, sizeof ora, "%H:%M:%S", &tm);
  if (!altroGiorno) return ora;
  std::strftime(giorno, sizeof giorno, "%d/%m/%Y", &tm);
  return messaggi::Testo(MsgDdtDb::OraDiAltroGiorno, {ora, giorno});
}

// The local time of a stamp `eta` seconds old (the server's clock counted
// as this machine's: only its age is read).
std::string OraFa(double eta) { return OraTra(-eta); }

// Why, as the command writes it.
std::string TestoMotivo(const Blocco& b, const bi::Esame& e) {
  switch (e.motivo) {
    case bi::Motivo::PresenzaTenuta:
      if (e.eta >= 0) return messaggi::Testo(MsgDdtDb::ProcessoVivoAlSegnale, {OraFa(e.eta)});
      return messaggi::Testo(MsgDdtDb::ProcessoVivo);
    case bi::Motivo::PresenzaMuta:
      if (e.attesa <= 0) return messaggi::Testo(MsgDdtDb::PresenzaMutaOltre, {OraFa(e.eta)});
      return messaggi::Testo(MsgDdtDb::PresenzaMuta,
                             {OraFa(e.eta), std::to_string((dati::PerditaRilevataMs() + 59999) / 60000),
                              OraTra(e.attesa)});
    case bi::Motivo::PresenzaLibera: return messaggi::Testo(MsgDdtDb::ProcessoFinito);
    case bi::Motivo::PresenzaInAttesa:
      return messaggi::Testo(MsgDdtDb::PresenzaInAttesa, {OraTra(e.attesa), e.eta >= 0 ? OraFa(e.eta) : "?"});
    case bi::Motivo::PresenzaScaduta: return messaggi::Testo(MsgDdtDb::PresenzaScaduta, {OraFa(e.eta)});
    case bi::Motivo::PresenzaIgnota: return messaggi::Testo(MsgDdtDb::PresenzaIgnota);
    case bi::Motivo::FileSostituito: return messaggi::Testo(MsgDdtDb::FileSostituito);
    case bi::Motivo::ProcessoVivo: return messaggi::Testo(MsgDdtDb::ProcessoVivo);
    case bi::Motivo::SessioneViva: return messaggi::Testo(MsgDdtDb::SessioneViva);
    case bi::Motivo::ProcessoFinito: return messaggi::Testo(MsgDdtDb::ProcessoFinito);
    case bi::Motivo::SessioneFinita: return messaggi::Testo(MsgDdtDb::SessioneFinita, {b.macchina});
    case bi::Motivo::SenzaOrigine: return messaggi::Testo(MsgDdtDb::BloccoSenzaOrigine);
    case bi::Motivo::StessoNome: return messaggi::Testo(MsgDdtDb::StessoNome, {b.macchina});
    case bi::Motivo::AltriProcessi: return messaggi::Testo(MsgDdtDb::AltriProcessi);
    case bi::Motivo::FormaPrecedente: return messaggi::Testo(MsgDdtDb::FormaPrecedente);
    case bi::Motivo::AltraMacchina: break;
  }
  return messaggi::Testo(MsgDdtDb::AltraMacchina, {b.macchina});
}

Esame Giudica(const Blocco& b, dati::Connessione& c) {
  const bi::Esame e = bi::Esamina(b, c);
  Esame g;
  g.verdetto = e.verdetto;
  g.motivo = TestoMotivo(b, e);
  if (e.motivo == bi::Motivo::PresenzaMuta) {
    g.muto = true;
    g.dalle = OraFa(e.eta);
  }
  if (e.motivo == bi::Motivo::PresenzaInAttesa) g.attesaFino = OraTra(e.attesa);
  return g;
}

std::string NomeDdt(int anno, long numero) { return std::to_string(anno) + "/" + std::to_string(numero); }

// Who holds a lock: the user, where the lock records it the machine, and
// the container its program ran in.
std::string Chi(const Blocco& b) {
  if (b.macchina.empty()) return b.utente;
  const std::string contenitore = bi::Contenitore(b);
  if (contenitore.empty()) return messaggi::Testo(MsgDdtDb::UtenteSullaMacchina, {b.utente, b.macchina});
  if (contenitore == "?") return messaggi::Testo(MsgDdtDb::UtenteInUnContenitore, {b.utente, b.macchina});
  return messaggi::Testo(MsgDdtDb::UtenteNelContenitore, {b.utente, b.macchina, contenitore});
}

std::string TestoVerdetto(Verdetto v) {
  switch (v) {
    case Verdetto::InUso: return messaggi::Testo(MsgDdtDb::InUso);
    case Verdetto::Interrotto: return messaggi::Testo(MsgDdtDb::Interrotto);
    case Verdetto::NonVerificabile: return messaggi::Testo(MsgDdtDb::NonVerificabile);
    case Verdetto::RipristinoInterrotto: return messaggi::Testo(MsgDdtDb::RipristinoInterrotto);
  }
  return "";
}

// "<anno>/<numero>" (or with "-"): the DDT of the lock to clear.
std::pair<int, long> ChiaveDdt(const std::string& testo) {
  const size_t sep = testo.find_first_of("/-");
  auto numero = [](const std::string& s, long massimo) -> long {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return -1;
    const long v = std::stol(s);
    return v > massimo ? -1 : v;
  };
  const long anno = sep == std::string::npos ? -1 : numero(testo.substr(0, sep), 9999);
  const long num = sep == std::string::npos ? -1 : numero(testo.substr(sep + 1), 2147483647L);
  if (anno <= 0 || num <= 0)
    throw ErroreUso{messaggi::Testo(MsgDdtDb::DdtNonValido, {testo})};
  return {static_cast<int>(anno), num};
}

// The restore's marks on movements that no DDT's mark stands over (the
// removal of a DDT's return movement, or a DDT's lock cleared apart): listed
// with the DDTs, as interrupted work of their own.
std::vector<Blocco> MovimentiSegnati(dati::GestDatabase& db, const std::string& k, const std::vector<Blocco>& ddt) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  std::vector<Blocco> segnati;
  for (const Blocco& m : bi::Leggi(db, k, " AND Gestione = " + fc.ValoreSql(vb::Variant("1"), vb::vbString), "M")) {
    if (!bi::SegnoRipristino(m)) continue;
    const bool sottoSegno = std::any_of(ddt.begin(), ddt.end(), [&](const Blocco& d) {
      return bi::SegnoRipristino(d) && d.anno == m.padreAnno && d.numero == m.padreNumero;
    });
    if (!sottoSegno) segnati.push_back(m);
  }
  return segnati;
}

int ElencaInterrotti(dati::GestDatabase& db, const std::string& k) {
  std::vector<Blocco> blocchi = bi::Leggi(db, k);
  const size_t ddt = blocchi.size();
  for (Blocco& m : MovimentiSegnati(db, k, blocchi)) blocchi.push_back(std::move(m));
  if (blocchi.empty()) {
    std::cout << messaggi::Testo(MsgDdtDb::NessunBlocco) << "\n";
    return 0;
  }
  dati::Risultato r;
  for (const MsgDdtDb nome : {MsgDdtDb::ColonnaDdt, MsgDdtDb::ColonnaUtente, MsgDdtDb::ColonnaOra, MsgDdtDb::ColonnaStato,
                              MsgDdtDb::ColonnaMacchina, MsgDdtDb::ColonnaProcesso, MsgDdtDb::ColonnaContenitore,
                              MsgDdtDb::ColonnaEsito})
    r.colonne.push_back({messaggi::Testo(nome), dati::TipoCampo::Testo});
  for (size_t i = 0; i < blocchi.size(); ++i) {
    const Blocco& b = blocchi[i];
    const Esame e = Giudica(b, db.Motore(k));
    const std::string nome = i < ddt ? NomeDdt(b.anno, b.numero)
                                     : messaggi::Testo(MsgDdtDb::DdtMovimento, {NomeDdt(b.padreAnno, b.padreNumero),
                                                                                NomeDdt(b.anno, b.numero)});
    r.righe.push_back({vb::Variant(nome), vb::Variant(b.utente), vb::Variant(b.ora),
                       vb::Variant(b.stato), vb::Variant(b.macchina),
                       vb::Variant(b.processo > 0 ? std::to_string(b.processo) : std::string()),
                       vb::Variant(bi::Contenitore(b) == "?" ? messaggi::Testo(MsgDdtDb::ContenitoreSenzaNome) : bi::Contenitore(b)),
                       vb::Variant(e.muto ? messaggi::Testo(MsgDdtDb::NonRisponde, {e.dalle})
                                          : TestoVerdetto(e.verdetto))});
  }
  Stampa(r);
  return 0;
}

using bi::DelProgramma;
using bi::SottoDdt;

// The movements' locks a program verifiably gone left under a DDT whose own
// lock is no longer there (cleared by hand, or by an earlier build of this
// command that cleared the DDT first and failed on its movements): they
// would keep the next restore of the DDT out as in use.
int SbloccaMovimenti(dati::GestDatabase& db, const std::string& k, int anno, long numero, bool forza) {
  const std::string nome = NomeDdt(anno, numero);
  std::vector<Blocco> movimenti = bi::Leggi(db, k, " AND " + SottoDdt(anno, numero), "M");
  if (movimenti.empty()) {
    std::cerr << messaggi::Testo(MsgDdtDb::NonBloccato, {nome}) << "\n";
    return 1;
  }
  int esito = 0;
  for (const Blocco& b : movimenti) {
    const std::string mov = NomeDdt(b.anno, b.numero);
    const std::string chi = Chi(b);
    const Esame e = Giudica(b, db.Motore(k));
    if (e.verdetto == Verdetto::RipristinoInterrotto) {
      std::cerr << messaggi::Testo(b.presenza.empty() ? MsgDdtDb::MovimentoNonSbloccabileRipristino
                                                      : MsgDdtDb::MovimentoNonSbloccabileRipristinoOvunque,
                                   {mov, nome, chi, e.motivo})
                << "\n";
      esito = 1;
      continue;
    }
    const bool forzato = forza && e.verdetto == Verdetto::NonVerificabile && e.attesaFino.empty();
    if (e.verdetto != Verdetto::Interrotto && !forzato) {
      std::cerr << messaggi::Testo(MsgDdtDb::MovimentoNonSbloccabile, {mov, nome, chi, e.motivo}) << "\n";
      if (!e.attesaFino.empty()) {
        if (forza) std::cerr << messaggi::Testo(MsgDdtDb::ForzaInAttesa, {e.attesaFino}) << "\n";
      } else if (e.verdetto == Verdetto::NonVerificabile) {
        std::cerr << messaggi::Testo(MsgDdtDb::ProvaForza) << "\n";
      }
      if (forza && e.verdetto == Verdetto::InUso)
        std::cerr << messaggi::Testo(e.muto ? MsgDdtDb::ForzaNonRisponde : MsgDdtDb::ForzaInUso) << "\n";
      esito = 1;
      continue;
    }
    const auto& fc = vb::FunzioniComuni::Istanza();
    const std::string sql = "Delete from LockGest Where Tipo = " + fc.ValoreSql(vb::Variant("M"), vb::vbString) +
                            " AND Anno = " + fc.ValoreSql(vb::Variant(static_cast<int16_t>(b.anno)), vb::vbInteger) +
                            " AND NumReg = " + fc.ValoreSql(vb::Variant(static_cast<int32_t>(b.numero)), vb::vbLong) +
                            " AND " + SottoDdt(anno, numero) + DelProgramma(b);
    try {
      db.EseguiSql(k, sql);
    } catch (const vb::Errore& err) {
      std::cerr << messaggi::Testo(MsgDdtDb::MovimentoNonSbloccato,
                                   {mov, nome, std::to_string(err.Number()), err.Description()})
                << "\n";
      esito = 1;
      continue;
    }
    std::cout << messaggi::Testo(forzato ? MsgDdtDb::MovimentoSbloccatoForzato : MsgDdtDb::MovimentoSbloccato,
                                 {mov, nome, chi, e.motivo})
              << "\n";
  }
  return esito;
}

// Clears the lock of a DDT whose program is verifiably gone, with the locks
// the same program took under it. The row is deleted only as it was
// examined: a lock taken again meanwhile stays. `forza`: also a lock that
// cannot be verified (its machine switched off for good, a clone or a
// container removed), which would otherwise keep the DDT out of reach for
// ever; a program seen running or connected, and a restore's marks, never.
int Sblocca(dati::GestDatabase& db, const std::string& k, const std::string& testo, bool forza) {
  const auto [anno, numero] = ChiaveDdt(testo);
  const auto& fc = vb::FunzioniComuni::Istanza();
  const std::string doc = " AND Anno = " + fc.ValoreSql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger) +
                          " AND NumReg = " + fc.ValoreSql(vb::Variant(static_cast<int32_t>(numero)), vb::vbLong);
  const std::vector<Blocco> blocchi = bi::Leggi(db, k, doc);
  const std::string nome = NomeDdt(anno, numero);
  if (blocchi.empty()) return SbloccaMovimenti(db, k, anno, numero, forza);
  const Blocco& b = blocchi.front();
  const Esame e = Giudica(b, db.Motore(k));
  const std::string chi = Chi(b);
  if (e.verdetto == Verdetto::InUso) {
    std::cerr << messaggi::Testo(MsgDdtDb::NonSbloccabileInUso, {nome, chi, e.motivo}) << "\n";
    if (forza) std::cerr << messaggi::Testo(e.muto ? MsgDdtDb::ForzaNonRisponde : MsgDdtDb::ForzaInUso) << "\n";
    return 1;
  }
  const bool forzato = forza && e.verdetto == Verdetto::NonVerificabile && e.attesaFino.empty();
  if (e.verdetto == Verdetto::NonVerificabile && !forzato) {
    std::cerr << messaggi::Testo(MsgDdtDb::NonSbloccabileNonVerificabile, {nome, chi, e.motivo}) << "\n";
    if (e.attesaFino.empty())
      std::cerr << messaggi::Testo(MsgDdtDb::ProvaForza) << "\n";
    else if (forza)
      std::cerr << messaggi::Testo(MsgDdtDb::ForzaInAttesa, {e.attesaFino}) << "\n";
    return 1;
  }
  if (e.verdetto == Verdetto::RipristinoInterrotto) {
    std::cerr << messaggi::Testo(b.presenza.empty() ? MsgDdtDb::NonSbloccabileRipristino
                                                    : MsgDdtDb::NonSbloccabileRipristinoOvunque,
                                 {nome, chi, e.motivo})
              << "\n";
    return 1;
  }
  try {
    if (!bi::TogliDdt(db, k, b)) {
      std::cerr << messaggi::Testo(MsgDdtDb::BloccoCambiato, {nome}) << "\n";
      return 1;
    }
  } catch (const vb::Errore& err) {
    std::cerr << messaggi::Testo(MsgDdtDb::NonSbloccato, {nome, std::to_string(err.Number()), err.Description()})
              << "\n";
    return 1;
  }
  std::cout << messaggi::Testo(forzato ? MsgDdtDb::SbloccatoForzato : MsgDdtDb::Sbloccato, {nome, chi, e.motivo})
            << "\n";
  return 0;
}

int Esegui(const std::vector<std::string>& arg) {
  if (arg.empty()) throw ErroreUso{messaggi::Testo(MsgDdtDb::MancaComando)};
  const std::string& comando = arg[0];
  // Options may stand anywhere after the command; the rest keep their order.
  bool menu = false, forza = false;
  std::optional<std::string> sblocca;
  std::vector<std::string> posizionali;
  for (size_t i = 1; i < arg.size(); ++i) {
    if (arg[i] == "--menu" && (comando == "schema" || comando == "demo")) menu = true;
    else if (arg[i] == "--sblocca" && comando == "interrotti") {
      if (i + 1 >= arg.size()) throw ErroreUso{messaggi::Testo(MsgDdtDb::SbloccaSenzaDdt)};
      sblocca = arg[++i];
    }
    else if (arg[i] == "--forza" && comando == "interrotti") forza = true;
    else if (arg[i].size() > 2 && arg[i].compare(0, 2, "--") == 0) throw ErroreUso{messaggi::Testo(MsgDdtDb::OpzioneNonPrevista, {arg[i]})};
    else posizionali.push_back(arg[i]);
  }
  dati::GestDatabase db;

  if (comando == "schema" || comando == "demo") {
    const std::string nome = Database(posizionali, 1);
    const std::string k = Apri(db, nome, true);
    CreaTabelle(db, k, menu);
    if (comando == "demo") dati::CreaDittaDemo(db, k);
    // The server's autovacuum analyses a table only after some fifty rows
    // change: the small coded tables (customers, causals, payments) would
    // keep no statistics for months, and the planner, guessing their
    // sizes, spends 50-70 ms on the header's read of twenty joins where 7-13
    // do with them. SQLite keeps its own plans, which the tests look at.
    if (db.Motore(k).Tipo() == dati::TipoMotore::Server) db.Motore(k).Esegui("ANALYZE");
    if (comando == "demo") {
      std::cout << messaggi::Testo(MsgDdtDb::DemoCreata, {std::to_string(dati::demo::kNumeroDdt),
                                                         std::to_string(dati::demo::kAnno)})
                << "\n";
    } else {
      std::cout << messaggi::Testo(menu ? MsgDdtDb::TabelleCreateConAppoggio : MsgDdtDb::TabelleCreate) << "\n";
    }
    return 0;
  }

  if (comando == "sql") {
    const std::string nome = Database(posizionali, 2);
    const std::string& istruzione = posizionali.back();
    const std::string k = Apri(db, nome, false);
    auto t = db.Traduci(k, istruzione);
    if (t->tipo == dati::Traduzione::Select) {
      std::vector<dati::TipoCampo> tipi;
      for (const auto& c : t->colonne) tipi.push_back(c.tipo);
      dati::Risultato r = db.Motore(k).Interroga(t->sql, &tipi);
      // The names the program reads them by, not the engine's.
      for (size_t i = 0; i < r.colonne.size() && i < t->colonne.size(); ++i) r.colonne[i].nome = t->colonne[i].nome;
      Stampa(r);
    } else {
      const long n = db.EseguiSql(k, istruzione);
      std::cout << messaggi::Testo(n == 1 ? MsgDdtDb::RigaInteressata : MsgDdtDb::RigheInteressate, {std::to_string(n)})
                << '\n';
    }
    return 0;
  }

  if (comando == "interrotti") {
    const std::string nome = Database(posizionali, 1);
    if (sblocca) ChiaveDdt(*sblocca);
    if (forza && !sblocca) throw ErroreUso{messaggi::Testo(MsgDdtDb::ForzaSenzaSblocca)};
    const std::string k = Apri(db, nome, false);
    return sblocca ? Sblocca(db, k, *sblocca, forza) : ElencaInterrotti(db, k);
  }

  throw ErroreUso{messaggi::Testo(MsgDdtDb::ComandoSconosciuto, {comando})};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arg(argv + 1, argv + argc);
  try {
    if (!arg.empty() && (arg[0] == "--help" || arg[0] == "-h")) {
      std::cout << Uso();
      return 0;
    }
    return Esegui(arg);
  } catch (const ErroreUso& e) {
    std::cerr << messaggi::Testo(MsgDdtDb::ErroreUso, {e.messaggio}) << "\n" << Uso();
  } catch (const vb::Errore& e) {
    std::cerr << messaggi::Testo(MsgDdtDb::Errore, {std::to_string(e.Number()), e.Description()}) << "\n";
    // A server full is when the administrator needs this command most (the
    // programs hold every connection): how to reach it all the same.
    if (dati::DettoConnessioniEsaurite(e.Description())) std::cerr << messaggi::Testo(MsgDdtDb::ServerPieno) << "\n";
  } catch (const std::exception& e) {
    std::cerr << messaggi::Testo(MsgDdtDb::ErroreGenerico, {e.what()}) << "\n";
  }
  return 1;
}
