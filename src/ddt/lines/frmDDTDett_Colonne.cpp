// The grid's columns and the terminal's personal column list.
//
// The list ("DettOrdCol" of the user's settings) is one text of entries
// separated by commas, each a column, optionally "§" and a width in twips,
// optionally "^" and a name to show it under. It is read once, when the
// window loads; the grid's statement puts its entries first, in its order,
// and the layout gives each its width by position after every re-read.
//
// The list is the user's text and goes into a statement: an entry reaches
// it only when it names a column the statement can read (of the working
// lines, of the article master, of the header, or one of the computed
// columns) under a plain name. Anything else (a typing error, punctuation,
// a word of the statement's language, another table, an entry repeated) is
// left out, the user told once which and why, and the rest of the list
// still counts.
#include <cctype>
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"

namespace {

using vb::FC;

using DettUtil::Calcolata;

// Words of the statement's language that cannot stand as a name.
bool Riservata(const std::string& n) {
  static const char* const parole[] = {
      "all",  "and",    "as",      "asc",  "between", "by",    "case",  "desc",   "distinct", "else",  "end",
      "eqv",  "false",  "from",    "full", "group",   "having", "imp",  "in",     "inner",    "into",  "is",
      "join", "left",   "like",    "mod",  "not",     "null",  "on",    "or",     "order",    "outer", "percent",
      "right", "select", "set",    "then", "top",     "true",  "union", "values", "when",     "where", "xor"};
  for (const char* p : parole)
    if (vb::UgualeTesto(n, p)) return true;
  return false;
}

// A plain name: letters (those beyond ASCII too, as in "Quantità"), digits
// and "_", not beginning with a digit, and no word of the language.
bool NomeSemplice(const std::string& n) {
  if (n.empty() || std::isdigit(static_cast<unsigned char>(n[0]))) return false;
  for (unsigned char c : n)
    if (c < 0x80 && !std::isalnum(c) && c != '_') return false;
  return !Riservata(n);
}

// The name a column is read by in the statement's result.
std::string NomeUscita(const std::string& colonna) {
  const size_t p = colonna.rfind('.');
  return p == std::string::npos ? colonna : colonna.substr(p + 1);
}

// Why `nome` (qualified by its table, or computed) is no column the grid's
// statement can read; "" when it is one.
std::string MotivoColonna(const std::string& nome) {
  if (Calcolata(nome)) return {};
  const size_t p = nome.find('.');
  if (p == std::string::npos || nome.find('.', p + 1) != std::string::npos)
    return messaggi::Testo(MsgDDTDett::ColonnaNomeNonValido);
  const std::string tabella = nome.substr(0, p), colonna = nome.substr(p + 1);
  const Globali& g = G();
  if (!vb::UgualeTesto(tabella, g.gsTabDettApp) && !vb::UgualeTesto(tabella, "Articoli") &&
      !vb::UgualeTesto(tabella, g.gsTabTest))
    return messaggi::Testo(MsgDDTDett::ColonnaTabellaEstranea, {tabella});
  if (Riservata(colonna)) return messaggi::Testo(MsgDDTDett::ColonnaRiservata, {colonna});
  if (!NomeSemplice(colonna)) return messaggi::Testo(MsgDDTDett::ColonnaNomeNonValido);
  if (!AziendaUtil::EsisteCampo(vb::Variant(tabella), vb::Variant(colonna)))
    return messaggi::Testo(MsgDDTDett::ColonnaInesistente);
  return {};
}

// The names of the standard columns of the grid (those a personal alias
// must not take, lest the grid show two columns under one name).
bool NomeStandard(const std::string& n) {
  for (const DettUtil::ColonnaStandard& c : DettUtil::kColonneStandard)
    if (vb::UgualeTesto(n, c.colonna)) return true;
  return false;
}

// Runs one step of the layout: a column the grid lacks only skips it.
template <class F>
void Passo(F&& f) {
  try {
    f();
  } catch (...) {
    // See above: a column the grid lacks is skipped.
  }
}

}  // namespace

void frmDDTDett::DettOrdCol() {
  const Globali& g = G();
  masColPers.clear();
  masAliasColPers.clear();
  maiLargColPers.clear();
  mbColPers = true;
  const std::string testo = FC().Sostituisci(osDettOrdCol, g.gsTabDett + ".", g.gsTabDettApp + ".");
  std::vector<std::string> voci;
  const long n = FC().Dividi(testo, ",", voci);
  std::vector<std::string> usciti;  // the names the kept entries are read by
  std::vector<std::string> scartate;  // the entries left out, each with why
  for (long i = 1; i <= n && i < static_cast<long>(voci.size()); ++i) {
    std::string voce = voci[static_cast<size_t>(i)];
    std::string alias;
    if (const size_t p = voce.find('^'); p != std::string::npos) {
      alias = vb::Trim(voce.substr(p + 1));
      voce = vb::Trim(voce.substr(0, p));
    }
    std::string nome;
    int16_t larghezza = 0;
    if (const size_t p = voce.find("§"); p != std::string::npos) {
      nome = vb::Trim(voce.substr(0, p));
      try {
        larghezza = FC().ValInt(vb::Variant(voce.substr(p + std::string("§").size())), true, true);
      } catch (const vb::Errore&) {
        larghezza = 0;  // beyond an Integer: no width of its own
      }
    } else {
      nome = vb::Trim(voce);
    }
    if (nome.empty()) continue;
    if (!Calcolata(nome) && nome.find('.') == std::string::npos) nome = g.gsTabDettApp + "." + nome;
    auto scarta = [&](const std::string& motivo) {
      scartate.push_back(messaggi::Testo(MsgDDTDett::VoceIgnorata, {vb::Trim(voci[static_cast<size_t>(i)]), motivo}));
    };
    if (const std::string motivo = MotivoColonna(nome); !motivo.empty()) {
      scarta(motivo);
      continue;
    }
    // A computed column keeps its own name whatever the entry calls it.
    if (Calcolata(nome)) alias.clear();
    if (!alias.empty() && !NomeSemplice(alias)) {
      scarta(Riservata(alias) ? messaggi::Testo(MsgDDTDett::AliasRiservato, {alias})
                              : messaggi::Testo(MsgDDTDett::AliasNonValido, {alias}));
      continue;
    }
    const std::string uscita = alias.empty() ? NomeUscita(nome) : alias;
    if (!alias.empty() && NomeStandard(alias) && !vb::UgualeTesto(alias, NomeUscita(nome))) {
      scarta(messaggi::Testo(MsgDDTDett::AliasGiaUsato, {alias}));
      continue;
    }
    bool doppia = false;
    for (size_t k = 0; k < masColPers.size(); ++k)
      if (vb::UgualeTesto(masColPers[k], nome) || (!alias.empty() && vb::UgualeTesto(usciti[k], uscita)))
        doppia = true;
    if (doppia) {
      scarta(messaggi::Testo(MsgDDTDett::ColonnaDoppia));
      continue;
    }
    masColPers.push_back(nome);
    masAliasColPers.push_back(alias.empty() ? std::string() : " as " + alias);
    maiLargColPers.push_back(larghezza);
    usciti.push_back(uscita);
  }
  if (masColPers.empty()) mbColPers = false;
  // Told once per list: the window reads it at every opening.
  if (!scartate.empty() && osDettOrdCol != msColPersAvvisate) {
    msColPersAvvisate = osDettOrdCol;
    std::string testo =
        messaggi::Testo(scartate.size() == 1 ? MsgDDTDett::ColonneIgnorataUna : MsgDDTDett::ColonneIgnorate);
    for (const std::string& v : scartate) testo += "\r\n" + v;
    frmMsgCom::msgCom(testo);
  }
}

void frmDDTDett::PersColonne() {
  const Globali& g = G();
  auto& p = ogLinPag();
  for (const DettUtil::ColonnaStandard& c : DettUtil::kColonneStandard)
    if (c.larghezza > 0) Passo([&] { p.LargColonna(vb::Variant(std::string(c.colonna)), c.larghezza); });
  if (mbColPers)
    for (size_t i = 0; i < maiLargColPers.size(); ++i)
      if (maiLargColPers[i] > 0)
        Passo([&] { p.LargColonna(vb::Variant(static_cast<int16_t>(i)), maiLargColPers[i]); });

  const std::pair<const char*, const std::string*> dimensioni[] = {
      {"Lunghezza", &msLabLung}, {"Larghezza", &msLabLarg}, {"Altezza", &msLabAlt}};
  for (const auto& [col, titolo] : dimensioni)
    if (!vb::Vuoto(*titolo)) Passo([&] { p.TitoloColonna(vb::Variant(std::string(col)), *titolo); });

  const std::pair<const char*, const std::string*> libere[] = {{"DescPers1", &g.gsDescPersDet1},
                                                              {"DescPers2", &g.gsDescPersDet2},
                                                              {"DescPers3", &g.gsDescPersDet3},
                                                              {"DescPers4", &g.gsDescPersDet4}};
  for (const auto& [col, titolo] : libere) {
    if (!vb::Vuoto(*titolo))
      Passo([&] { p.TitoloColonna(vb::Variant(std::string(col)), *titolo); });
    else
      Passo([&] { p.NascondiColonna(vb::Variant(std::string(col))); });
  }

  if (g.gbDisabTermVisPrz) {
    static const char* const prezzi[] = {"ValUnitario", "ValTotale",   "ScontoTot", "ScontoArt",
                                         "ScontoCli",   "ScontoQuant", "ScontoTab", "Val_Mon_Corr"};
    for (const char* col : prezzi) Passo([&] { p.NascondiColonna(vb::Variant(std::string(col))); });
    // A personal entry shows its column under its own name: found by its
    // place, since the name the column is hidden by is not there. The two
    // stored values of the line go with them: the field table hides them
    // by their names only.
    if (mbColPers) {
      for (size_t i = 0; i < masColPers.size(); ++i) {
        bool prezzo = vb::UgualeTesto(masColPers[i], "Val_Mon_Corr");
        for (const char* col : {"ValUnitario", "ValTotale", "ScontoTot", "ScontoArt", "ScontoCli", "ScontoQuant",
                                "ScontoTab", "ValLire", "ValEuro"})
          if (vb::UgualeTesto(masColPers[i], g.gsTabDettApp + "." + col)) prezzo = true;
        if (prezzo) Passo([&] { p.NascondiColonna(vb::Variant(static_cast<int16_t>(i))); });
      }
    }
  }

  if (!NomeCampo(kCompGiornMens).empty())
    Passo([&] {
      p.TitoloColonna(vb::Variant(NomeCampo(kCompGiornMens)), messaggi::Testo(MsgDDTDett::ColTipoCompetenza));
    });
  for (const char* col : {"GruppoVen", "MastroVen", "ContoVen", "CopiaTaglia", "TipoProv"})
    Passo([&] { p.NascondiColonna(vb::Variant(std::string(col))); });
}
