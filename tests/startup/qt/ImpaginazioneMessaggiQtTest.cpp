// Every message the program's sources show, in the real message window on a
// real-sized screen (1600 x 1000 at 96 dpi) and at the program's font: the
// texts are read from the windows' tables of texts (every row, whatever
// path the code takes to show it: a helper, a lambda, a variable), and from
// the sources themselves where a text is still written at its call (the
// literal first argument of each call of msgCom, Conferma, MsgBox and of the
// small helpers that hand their text on to them), a variable part standing
// in as a sample value. Each is shown with its buttons and sizes and walked
// widget by widget: a line joined to another, a text cut at its end or
// below, a window out of the screen is a failure naming the source line or
// the table's row.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>

#include "common/frmMsgCom.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/ui/Headless.h"
#include "startup/qt/Impaginazione.h"
#include "startup/qt/TabelleTesti.h"

namespace prova {
namespace {

// ------------------------------------------------------------ reading the sources

// Comments blanked out (kept as blanks, so that positions and lines stay).
std::string SenzaCommenti(const std::string& s) {
  std::string r = s;
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i] == '"' || r[i] == '\'') {
      const char q = r[i];
      for (++i; i < r.size() && r[i] != q; ++i)
        if (r[i] == '\\') ++i;
    } else if (r.compare(i, 2, "//") == 0) {
      while (i < r.size() && r[i] != '\n') r[i++] = ' ';
    } else if (r.compare(i, 2, "/*") == 0) {
      const size_t fine = r.find("*/", i + 2);
      const size_t a = fine == std::string::npos ? r.size() : fine + 2;
      for (; i < a; ++i)
        if (r[i] != '\n') r[i] = ' ';
      --i;
    }
  }
  return r;
}

// From just after an opening parenthesis: the arguments up to the closing
// one, split at the commas outside brackets and literals; `fine` gets the
// position after the closing parenthesis.
std::vector<std::string> Argomenti(const std::string& s, size_t da, size_t& fine) {
  std::vector<std::string> r;
  std::string corrente;
  int livello = 0;
  for (size_t i = da; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      const size_t inizio = i;
      for (++i; i < s.size() && s[i] != c; ++i)
        if (s[i] == '\\') ++i;
      corrente += s.substr(inizio, i - inizio + 1);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++livello;
    if (c == ')' || c == ']' || c == '}') {
      if (livello == 0) {
        if (!corrente.empty() || !r.empty()) r.push_back(corrente);
        fine = i + 1;
        return r;
      }
      --livello;
    }
    if (c == ',' && livello == 0) {
      r.push_back(corrente);
      corrente.clear();
      continue;
    }
    corrente += c;
  }
  fine = s.size();
  return r;
}

std::string Pulito(std::string s) {
  const auto spazio = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && spazio(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  while (!s.empty() && spazio(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

// The operands of a sum, split at the "+" outside brackets and literals.
std::vector<std::string> Addendi(const std::string& e) {
  std::vector<std::string> r;
  std::string corrente;
  int livello = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    const char c = e[i];
    if (c == '"' || c == '\'') {
      const size_t inizio = i;
      for (++i; i < e.size() && e[i] != c; ++i)
        if (e[i] == '\\') ++i;
      corrente += e.substr(inizio, i - inizio + 1);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++livello;
    if (c == ')' || c == ']' || c == '}') --livello;
    if (c == '+' && livello == 0) {
      r.push_back(Pulito(corrente));
      corrente.clear();
      continue;
    }
    corrente += c;
  }
  r.push_back(Pulito(corrente));
  return r;
}

// An operand made of literals only ("a" "b", std::string("a"),
// vb::Variant("a")): their text; nothing otherwise.
std::optional<std::string> Letterale(std::string o) {
  for (const char* involucro : {"std::string(", "vb::Variant(", "Variant("}) {
    const std::string v = involucro;
    if (o.rfind(v, 0) == 0 && !o.empty() && o.back() == ')') o = Pulito(o.substr(v.size(), o.size() - v.size() - 1));
  }
  std::string r;
  size_t i = 0;
  bool visto = false;
  while (i < o.size()) {
    if (std::isspace(static_cast<unsigned char>(o[i]))) {
      ++i;
      continue;
    }
    if (o[i] != '"') return std::nullopt;
    visto = true;
    for (++i; i < o.size() && o[i] != '"'; ++i) {
      if (o[i] != '\\') {
        r += o[i];
        continue;
      }
      ++i;
      switch (o[i]) {
        case 'r': r += '\r'; break;
        case 'n': r += '\n'; break;
        case 't': r += '\t'; break;
        default: r += o[i]; break;
      }
    }
    ++i;
  }
  if (!visto) return std::nullopt;
  return r;
}

bool ContieneLetterale(const std::string& e) { return e.find('"') != std::string::npos; }

// The text of an expression: literals as they stand, the parameters of a
// helper as its caller passed them, line breaks by their names, any other
// part as a sample value.
std::string Valuta(const std::string& e, const std::map<std::string, std::string>& ambiente) {
  std::string r;
  for (const std::string& o : Addendi(e)) {
    if (auto l = Letterale(o)) {
      r += *l;
      continue;
    }
    std::string nome = o;
    if (nome.size() > 2 && nome[0] == '(' && nome.back() == ')') nome = Pulito(nome.substr(1, nome.size() - 2));
    auto it = ambiente.find(nome);
    if (it != ambiente.end()) r += it->second;
    else if (nome == "crlf" || nome == "vbCrLf" || nome == "vb::vbCrLf" || nome == "kCrLf") r += "\r\n";
    else r += kCampione;
  }
  return r;
}

// A message as the program shows it.
struct Messaggio {
  std::string dove;  // source file and line
  bool box = false;  // vb::MsgBox rather than msgCom
  std::string testo;
  // Its text is a table's row asked for by name (or a value handed in):
  // nothing of it is written at the call.
  bool daTabella = false;
  std::string com1 = "&Ok";
  vb::Variant com2 = vb::Missing, com3 = vb::Missing;
  int largForm = 80, latiForm = 600;
  vb::Variant fontSize = vb::Missing, widthCom = vb::Missing;
  bool sempreTxt = false;
  int pulsanti = vb::vbOKOnly;
};

int Flag(const std::string& e) {
  static const std::map<std::string, int> nomi = {
      {"vbOKOnly", vb::vbOKOnly},       {"vbOKCancel", vb::vbOKCancel},       {"vbAbortRetryIgnore", vb::vbAbortRetryIgnore},
      {"vbYesNoCancel", vb::vbYesNoCancel}, {"vbYesNo", vb::vbYesNo},         {"vbRetryCancel", vb::vbRetryCancel},
      {"vbCritical", vb::vbCritical},   {"vbQuestion", vb::vbQuestion},     {"vbExclamation", vb::vbExclamation},
      {"vbInformation", vb::vbInformation}, {"vbDefaultButton2", vb::vbDefaultButton2},
      {"vbDefaultButton3", vb::vbDefaultButton3}};
  int r = 0;
  static const std::regex id("[A-Za-z_][A-Za-z_0-9]*");
  for (auto it = std::sregex_iterator(e.begin(), e.end(), id); it != std::sregex_iterator(); ++it) {
    auto n = nomi.find(it->str());
    if (n != nomi.end()) r |= n->second;
  }
  return r;
}

std::optional<int> Intero(const std::string& e) {
  const std::string t = Pulito(e);
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  return std::stoi(t);
}

// Every table's rows by their names, "MsgComuni::ComBoxSi", each variable
// part filled in with the sample value.
const std::map<std::string, std::string>& TestiPerNome();

// A text asked for by name, messaggi::Testo(MsgX::Nome) with or without
// its parts (a Variant or a caption holding it too): the table's row.
std::optional<std::string> DaTabella(const std::string& e) {
  static const std::regex nome(
      R"(^(?:(?:vb::)?Variant\(|std::string\(|DidascaliaMsg\()?\s*messaggi::Testo\(\s*([A-Za-z_]\w*::[A-Za-z_]\w*)\s*[,)])");
  std::smatch m;
  const std::string t = Pulito(e);
  if (!std::regex_search(t, m, nome)) return std::nullopt;
  // The whole expression is that one call (and its wrapper).
  size_t fine = 0;
  const size_t aperta = t.find("messaggi::Testo(") + std::string("messaggi::Testo(").size();
  Argomenti(t, aperta, fine);
  const std::string resto = Pulito(t.substr(fine));
  if (!resto.empty() && resto != ")") return std::nullopt;
  auto it = TestiPerNome().find(m[1].str());
  if (it == TestiPerNome().end()) return std::nullopt;
  return it->second;
}

// The message of a call of msgCom, Conferma or MsgBox, its arguments read
// in `ambiente`.
Messaggio DaChiamata(const std::string& nome, const std::vector<std::string>& a,
                     const std::map<std::string, std::string>& ambiente) {
  Messaggio m;
  m.testo = Valuta(a[0], ambiente);
  if (auto t = DaTabella(a[0])) {
    m.testo = *t;
    m.daTabella = true;
  } else if (!ContieneLetterale(a[0])) {
    m.daTabella = true;
  }
  const auto arg = [&](size_t i) { return i < a.size() ? Pulito(a[i]) : std::string(); };
  const auto bottone = [&](size_t i, const char* altrimenti) -> vb::Variant {
    const std::string e = arg(i);
    if (e.empty() || e.find("Missing") != std::string::npos) return vb::Missing;
    if (auto l = Letterale(e)) return vb::Variant(*l);
    if (auto t = DaTabella(e)) return vb::Variant(*t);
    auto it = ambiente.find(e);
    return vb::Variant(it != ambiente.end() ? it->second : std::string(altrimenti));
  };
  if (nome == "MsgBox") {
    m.box = true;
    m.pulsanti = Flag(arg(1));
    return m;
  }
  if (nome == "Conferma") {
    m.com1 = messaggi::Testo(MsgComuni::ComBoxSi);
    m.com2 = vb::Variant(messaggi::Testo(MsgComuni::ComBoxNo));
    for (size_t i : {1, 2}) {
      std::optional<std::string> b = Letterale(arg(i));
      if (!b) b = DaTabella(arg(i));
      if (!b) continue;
      if (i == 1) m.com1 = *b;
      else m.com2 = vb::Variant(*b);
    }
    return m;
  }
  const vb::Variant b1 = bottone(1, "&Ok");
  if (!b1.IsMissing()) m.com1 = b1.ToString();
  m.com2 = bottone(2, "&Annulla");
  m.com3 = bottone(3, "&Annulla");
  // The window's options, by their names: {.largForm = 50, .sempreTxt = true}.
  const std::string opzioni = arg(4);
  const auto opzione = [&](const std::string& nome) {
    std::smatch r;
    const std::regex e("\\." + nome + "\\s*=\\s*([^,}]+)");
    return std::regex_search(opzioni, r, e) ? Pulito(r[1].str()) : std::string();
  };
  if (auto n = Intero(opzione("largForm"))) m.largForm = *n;
  if (auto n = Intero(opzione("latiForm"))) m.latiForm = *n;
  if (auto n = Intero(opzione("fontSize"))) m.fontSize = vb::Variant(static_cast<long long>(*n));
  if (auto n = Intero(opzione("widthCom"))) m.widthCom = vb::Variant(static_cast<long long>(*n));
  m.sempreTxt = opzione("sempreTxt") == "true";
  return m;
}

// A function that hands its own parameters on to a message: its
// parameters and the call it makes.
struct Aiutante {
  std::vector<std::string> parametri;
  std::string chiamato;
  std::vector<std::string> argomenti;
};

std::vector<std::string> NomiParametri(const std::vector<std::string>& p) {
  std::vector<std::string> r;
  static const std::regex ultimo("([A-Za-z_][A-Za-z_0-9]*)\\s*(=.*)?$");
  for (const std::string& x : p) {
    std::smatch m;
    const std::string t = Pulito(x);
    r.push_back(std::regex_search(t, m, ultimo) ? m[1].str() : std::string());
  }
  return r;
}

const std::set<std::string> kDirette = {"msgCom", "Conferma", "MsgBox"};

struct Sorgente {
  std::string percorso;
  std::string testo;  // without comments
};

bool CarattereNome(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The position after the opening parenthesis of every call of `nome` in
// the text.
std::vector<size_t> Chiamate(const std::string& s, const std::string& nome) {
  std::vector<size_t> r;
  for (size_t p = s.find(nome); p != std::string::npos; p = s.find(nome, p + 1)) {
    if (p > 0 && CarattereNome(s[p - 1])) continue;
    size_t q = p + nome.size();
    while (q < s.size() && (s[q] == ' ' || s[q] == '\n')) ++q;
    if (q < s.size() && s[q] == '(') r.push_back(q + 1);
  }
  return r;
}

// The functions defined in the text with a text among their parameters:
// name, position after the opening parenthesis, position of the body's
// opening brace.
struct Definizione {
  std::string nome;
  size_t parametri, corpo;
};

std::vector<Definizione> Definizioni(const std::string& s) {
  std::vector<Definizione> r;
  for (size_t p = s.find('('); p != std::string::npos; p = s.find('(', p + 1)) {
    size_t i = p;
    while (i > 0 && s[i - 1] == ' ') --i;
    size_t inizio = i;
    while (inizio > 0 && CarattereNome(s[inizio - 1])) --inizio;
    if (inizio == i) continue;
    size_t fine = 0;
    const std::vector<std::string> a = Argomenti(s, p + 1, fine);
    if (std::none_of(a.begin(), a.end(), [](const std::string& x) { return x.find("std::string") != std::string::npos; }))
      continue;
    size_t q = fine;
    while (q < s.size() && std::isspace(static_cast<unsigned char>(s[q]))) ++q;
    if (s.compare(q, 5, "const") == 0) q += 5;
    while (q < s.size() && std::isspace(static_cast<unsigned char>(s[q]))) ++q;
    if (q < s.size() && s[q] == '{') r.push_back({s.substr(inizio, i - inizio), p + 1, q});
  }
  return r;
}

int Riga(const std::string& s, size_t pos) { return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(pos), '\n')); }

std::vector<Messaggio> MessaggiDeiSorgenti(const std::filesystem::path& radice) {
  std::vector<Sorgente> sorgenti;
  for (const auto& e : std::filesystem::recursive_directory_iterator(radice)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    sorgenti.push_back({std::filesystem::relative(e.path(), radice.parent_path()).string(), SenzaCommenti(LeggiFile(e.path()))});
  }
  // The helpers: a function with a text parameter whose body passes it on
  // (alone or joined to literals) to a message, or to another helper.
  std::map<std::string, Aiutante> aiutanti;
  std::vector<std::vector<Definizione>> definizioni;
  for (const Sorgente& f : sorgenti) definizioni.push_back(Definizioni(f.testo));
  for (int giro = 0; giro < 3; ++giro) {
    for (size_t k = 0; k < sorgenti.size(); ++k) {
      const std::string& s = sorgenti[k].testo;
      for (const Definizione& d : definizioni[k]) {
        const std::string& nome = d.nome;
        if (kDirette.count(nome) || aiutanti.count(nome)) continue;
        size_t fineParam = 0;
        const std::vector<std::string> param = NomiParametri(Argomenti(s, d.parametri, fineParam));
        // The body, up to its closing brace.
        const size_t inizio = d.corpo + 1;
        size_t fine = inizio;
        for (int livello = 1; fine < s.size() && livello > 0; ++fine) {
          if (s[fine] == '"') {
            for (++fine; fine < s.size() && s[fine] != '"'; ++fine)
              if (s[fine] == '\\') ++fine;
          } else if (s[fine] == '{') ++livello;
          else if (s[fine] == '}') --livello;
        }
        const std::string corpo = s.substr(inizio, fine - inizio);
        std::set<std::string> chiamabili = kDirette;
        for (const auto& [n, a] : aiutanti) chiamabili.insert(n);
        for (const std::string& c : chiamabili) {
          bool preso = false;
          for (size_t p : Chiamate(corpo, c)) {
            size_t dopo = 0;
            const std::vector<std::string> a = Argomenti(corpo, p, dopo);
            if (a.empty()) continue;
            bool usaParametro = false;
            for (const std::string& o : Addendi(a[0]))
              if (std::find(param.begin(), param.end(), o) != param.end()) usaParametro = true;
            if (!usaParametro) continue;
            aiutanti[nome] = {param, c, a};
            preso = true;
            break;
          }
          if (preso) break;
        }
      }
    }
  }
  // The calls with a literal in their text, and the message window's own
  // calls whatever their text: their buttons are read by name.
  std::vector<Messaggio> r;
  std::set<std::string> chiamabili = kDirette;
  for (const auto& [n, a] : aiutanti) chiamabili.insert(n);
  for (const Sorgente& f : sorgenti) {
    for (const std::string& nome : chiamabili) {
      for (size_t p : Chiamate(f.testo, nome)) {
        size_t dopo = 0;
        const std::vector<std::string> a = Argomenti(f.testo, p, dopo);
        if (a.empty() || (!ContieneLetterale(a[0]) && !kDirette.count(nome))) continue;
        // A declaration's default values are no message.
        if (a[0].find("std::string&") != std::string::npos) continue;
        std::map<std::string, std::string> ambiente;
        std::string chiamato = nome;
        std::vector<std::string> argomenti = a;
        // Through the helpers down to the message itself.
        for (int passi = 0; passi < 4 && !kDirette.count(chiamato); ++passi) {
          const Aiutante& h = aiutanti.at(chiamato);
          std::map<std::string, std::string> interno;
          for (size_t i = 0; i < h.parametri.size(); ++i)
            interno[h.parametri[i]] = i < argomenti.size() ? Valuta(argomenti[i], ambiente) : std::string();
          ambiente = std::move(interno);
          chiamato = h.chiamato;
          argomenti = h.argomenti;
        }
        if (!kDirette.count(chiamato)) continue;
        Messaggio m = DaChiamata(chiamato, argomenti, ambiente);
        m.dove = f.percorso + ":" + std::to_string(Riga(f.testo, p));
        r.push_back(std::move(m));
      }
    }
  }
  return r;
}

// ------------------------------------------------------------ reading the tables

// A table's texts as the program shows them: a notice with "&Ok", or a
// question with "&Sì" and "&No" (a text in a table may be either).
std::vector<Messaggio> MessaggiDelleTabelle(const std::vector<TabellaTesti>& tabelle) {
  std::vector<Messaggio> r;
  for (const TabellaTesti& t : tabelle) {
    for (size_t i = 0; i < t.testi.size(); ++i) {
      Messaggio avviso;
      avviso.dove = "src/" + t.file + ": row " + std::to_string(i + 1);
      avviso.testo = t.testi[i];
      r.push_back(avviso);
      Messaggio domanda = avviso;
      domanda.com1 = "&Sì";
      domanda.com2 = vb::Variant("&No");
      r.push_back(domanda);
    }
  }
  return r;
}

const std::map<std::string, std::string>& TestiPerNome() {
  static const std::map<std::string, std::string> tutti = [] {
    std::map<std::string, std::string> r;
    for (const TabellaTesti& t : TabelleDelProgramma()) r.insert(t.perNome.begin(), t.perNome.end());
    return r;
  }();
  return tutti;
}

// All the messages of the program: the tables' and those still written at
// their calls.
std::vector<Messaggio> MessaggiDelProgramma() {
  std::vector<Messaggio> r = MessaggiDeiSorgenti(RadiceSorgenti());
  for (Messaggio& m : MessaggiDelleTabelle(TabelleDelProgramma())) r.push_back(std::move(m));
  return r;
}

// ------------------------------------------------------------ showing them

class ImpaginazioneMessaggi : public ProvaImpaginazione {
 protected:
  // Shows the message, walks its window while it waits and answers it with
  // its first button; the failures found.
  std::vector<std::string> Mostra(const Messaggio& m, const std::string& foto = {}) {
    std::vector<std::string> errori;
    bool visto = false;
    qt_.passi["frmMsgCom"] = [&](ui::Form& f) {
      visto = true;
      Impaginazione i;
      errori = i.Verifica(f);
      // The text is in the window whole: the label's caption or the
      // scrolling box's text.
      const bool scorre = f.C("txtMessaggio").Visible();
      std::string mostrato = scorre ? f.C("txtMessaggio").Text() : f.C("LabMessaggio").Caption();
      if (mostrato != m.testo) errori.push_back("the window holds \"" + mostrato + "\"");
      if (!scorre) NonPiuStretta(f, errori);
      if (!foto.empty()) {
        EXPECT_TRUE(ui::SalvaSchermata(f, FileSchermata(foto))) << foto;
      }
      ui::utente::Clicca(f.C("ComEsegui", 0));
    };
    if (m.box)
      frmMsgCom::MsgBoxFinestra(m.testo, m.pulsanti, "");
    else
      frmMsgCom::msgCom(m.testo, m.com1, m.com2, m.com3,
                        {.largForm = m.largForm,
                         .latiForm = m.latiForm,
                         .fontSize = m.fontSize,
                         .widthCom = m.widthCom,
                         .sempreTxt = m.sempreTxt});
    qt_.passi.erase("frmMsgCom");
    if (!visto) errori.push_back("no window was shown");
    return errori;
  }

  // The window is never narrower than its text: the label lies inside it,
  // and each line of the text fits in the label, or, where the label
  // wraps, each word does.
  static void NonPiuStretta(ui::Form& f, std::vector<std::string>& errori) {
    auto* l = qobject_cast<QLabel*>(ui::BackendQt::Widget(f.C("LabMessaggio")));
    QWidget* w = ui::BackendQt::Finestra(f);
    if (!l || !w) {
      errori.push_back("no label or window to measure");
      return;
    }
    const QFontMetrics fm(l->font());
    const QStringList righe = l->text().split(QRegularExpression("\r?\n"));
    int serve = 0;
    for (QString r : righe) {
      // Blanks at a line's end need no room.
      while (!r.isEmpty() && r.back().isSpace()) r.chop(1);
      if (!l->wordWrap()) {
        serve = std::max(serve, fm.horizontalAdvance(r));
        continue;
      }
      for (const QString& parola : r.split(' ', Qt::SkipEmptyParts)) serve = std::max(serve, fm.horizontalAdvance(parola));
    }
    const QRect g = l->geometry();
    std::ostringstream s;
    if (g.left() < 0 || g.right() >= w->width()) {
      s << "the text's label " << g.x() << "+" << g.width() << " leaves the window " << w->width() << " px wide";
      errori.push_back(s.str());
    } else if (g.width() < serve) {
      s << "the window " << w->width() << " px wide (its text's label " << g.width() << ") is narrower than its text ("
        << serve << " px)";
      errori.push_back(s.str());
    }
    if (!errori.empty()) ADD_FAILURE() << errori.back();
  }
};

TEST_F(ImpaginazioneMessaggi, TheSourcesAreRead) {
  const std::vector<Messaggio> tutti = MessaggiDelProgramma();
  // Plenty of them, among which those passed on by helpers.
  EXPECT_GT(tutti.size(), 200u);
  const auto trovato = [&](const std::string& parte) {
    return std::any_of(tutti.begin(), tutti.end(), [&](const Messaggio& m) { return m.testo.find(parte) != std::string::npos; });
  };
  EXPECT_TRUE(trovato("Confermi cancellazione di questo Ddt\r\nE di tutti i relativi dettagli"));
  EXPECT_TRUE(trovato("Il menu principale non è in esecuzione\r\nQuesto programma non può essere eseguito autonomamente"));
  EXPECT_TRUE(trovato("Manca caricamento per partita '" + kCampione + "' e lotto '" + kCampione + "'\r\nConfermi i dati inseriti"));
  EXPECT_TRUE(trovato("La lista è in sola lettura: la riga non può essere cancellata"));
  // A message asked for by name is read with the buttons its call names
  // by theirs: the reader file's record that cannot be loaded.
  EXPECT_TRUE(std::any_of(tutti.begin(), tutti.end(), [](const Messaggio& m) {
    return m.testo.find("Saltare il record") != std::string::npos && m.com1 == "&Salta" && m.com2.ToString() == "Salta &tutti" &&
           m.com3.ToString() == "&Correggi";
  })) << "the three buttons of RecordNonCaricato";
}

// Every message of the program, each once (the same text with the same
// buttons and sizes is one), in four shares of the same size: the k-th of
// every four. Shown one after another, the whole took minutes at each
// screen size; CTest runs the shares side by side.
constexpr size_t kQuote = 4;
void MostraQuota(size_t quota, const std::function<void(const Messaggio&)>& mostra) {
  const std::vector<Messaggio> tutti = MessaggiDelProgramma();
  ASSERT_FALSE(tutti.empty());
  std::set<std::string> fatti;
  size_t n = 0;
  for (const Messaggio& m : tutti) {
    const std::string chiave = m.testo + "|" + m.com1 + "|" + std::to_string(m.box) + "|" + std::to_string(m.pulsanti) +
                               "|" + std::to_string(m.largForm) + "|" + (m.com2.IsMissing() ? "" : m.com2.ToString()) +
                               "|" + (m.com3.IsMissing() ? "" : m.com3.ToString());
    if (!fatti.insert(chiave).second) continue;
    if (n++ % kQuote != quota) continue;
    SCOPED_TRACE(m.dove);
    mostra(m);
  }
}
TEST_F(ImpaginazioneMessaggi, EveryMessageOfTheProgramShowsWholeFirstQuarter) {
  MostraQuota(0, [this](const Messaggio& m) { Mostra(m); });
}
TEST_F(ImpaginazioneMessaggi, EveryMessageOfTheProgramShowsWholeSecondQuarter) {
  MostraQuota(1, [this](const Messaggio& m) { Mostra(m); });
}
TEST_F(ImpaginazioneMessaggi, EveryMessageOfTheProgramShowsWholeThirdQuarter) {
  MostraQuota(2, [this](const Messaggio& m) { Mostra(m); });
}
TEST_F(ImpaginazioneMessaggi, EveryMessageOfTheProgramShowsWholeFourthQuarter) {
  MostraQuota(3, [this](const Messaggio& m) { Mostra(m); });
}

// The texts a window sends through a lambda or a variable are read too,
// from its table: none of these is written at a message call.
TEST_F(ImpaginazioneMessaggi, TheTextsSentThroughALambdaAreRead) {
  const std::vector<Messaggio> tutti = MessaggiDelProgramma();
  const auto trovato = [&](const std::string& testo) {
    return std::any_of(tutti.begin(), tutti.end(), [&](const Messaggio& m) { return m.testo == testo; });
  };
  for (const std::string& t : {std::string("Per i DDT interni il magazzino di destinazione è obbligatorio"),
                               "Impossibile Salvare Ddt con stato " + kCampione,
                               std::string("Quantità obbligatoria se convilati i livelli"),
                               std::string("Codice Spesa con moneta non valida"),
                               std::string("I dati lotto produzione devono essere compilati tutti o nessuno"),
                               std::string("Data obbligatoria"),
                               std::string("L'uso di SSL è possibile solo usando tipo invio 'See'"),
                               "La stampante (" + kCampione +
                                   ") predefinita appartiene ad un'altra sessione\r\nScegliere una stampante o "
                                   "cambiare la stampante predefinita",
                               "Inviate " + kCampione + " fatture",
                               std::string("Controllare che la stampante sia accesa e accetti lavori, poi stampare di "
                                           "nuovo."),
                               std::string("il database della ditta è in sola lettura")})
    EXPECT_TRUE(trovato(t)) << t;
}

// Every text a window shows stands in a table, for the reader and the
// translator: none is written at its message call any more.
// A message that is wholly a part given at its call (a cause from the
// engine, a text a caller built from its table) has no words of its own.
TEST_F(ImpaginazioneMessaggi, NoMessageIsWrittenAtItsCall) {
  for (const Messaggio& m : MessaggiDeiSorgenti(RadiceSorgenti())) {
    if (m.daTabella) continue;
    std::string proprio = m.testo;
    for (size_t p; (p = proprio.find(kCampione)) != std::string::npos;) proprio.erase(p, kCampione.size());
    if (std::none_of(proprio.begin(), proprio.end(), [](unsigned char c) { return std::isalpha(c); })) continue;
    ADD_FAILURE() << m.dove << ": \"" << m.testo << "\"";
  }
}

// The literals of an expression, as written (escapes left as they are).
std::vector<std::string> Letterali(const std::string& espressione) {
  std::vector<std::string> r;
  for (size_t i = 0; i < espressione.size(); ++i) {
    if (espressione[i] != '"') continue;
    const size_t inizio = ++i;
    while (i < espressione.size() && espressione[i] != '"') i += espressione[i] == '\\' ? 2 : 1;
    r.push_back(espressione.substr(inizio, i - inizio));
  }
  return r;
}

// A literal holding a phrase: two words with a blank between (accented
// letters are bytes above 0x7f).
bool HaFrase(const std::string& espressione) {
  const auto lettera = [](unsigned char c) { return std::isalpha(c) || c >= 0x80; };
  for (const std::string& t : Letterali(espressione))
    for (size_t k = 1; k + 1 < t.size(); ++k)
      if (t[k] == ' ' && lettera(static_cast<unsigned char>(t[k - 1])) && lettera(static_cast<unsigned char>(t[k + 1])))
        return true;
  return false;
}

// The words of a literal, split at its blanks, as written.
std::vector<std::string> Parole(const std::string& letterale) {
  std::vector<std::string> r;
  std::istringstream in(letterale);
  for (std::string p; in >> p;) r.push_back(p);
  return r;
}

// A literal holding a word of SQL, in any case (the program writes its SQL
// so: "Select * from", " Is Null", "iif(not isnull(", a column's type
// "double precision"): a value built with it is a statement, not a text.
bool DiSql(const std::string& letterale) {
  static const std::set<std::string> sql = {"select", "insert", "update", "delete", "create", "alter", "drop",
                                            "from",   "where",  "join",   "and",    "or",     "as",    "iif",
                                            "isnull", "null",   "values", "into",   "order",  "group", "having",
                                            "union",  "collate", "precision"};
  std::string nome;
  for (const char c : letterale + " ") {
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      nome += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      continue;
    }
    if (sql.count(nome)) return true;
    nome.clear();
  }
  return false;
}

// A literal the user reads: two words side by side, each with a small
// letter (an isolation level or a keyword is written in capitals); a lone
// word, a key, a file's or a protocol's name is no phrase.
bool FraseDaLeggere(const std::string& letterale) {
  const auto lettera = [](unsigned char c) { return std::isalpha(c) || c >= 0x80; };
  const auto minuscola = [](const std::string& p) {
    return std::any_of(p.begin(), p.end(), [](unsigned char c) { return std::islower(c) || c >= 0x80; });
  };
  const std::vector<std::string> parole = Parole(letterale);
  for (size_t k = 0; k + 1 < parole.size(); ++k) {
    const std::string &a = parole[k], &b = parole[k + 1];
    if (lettera(static_cast<unsigned char>(a.back())) && lettera(static_cast<unsigned char>(b.front())) &&
        minuscola(a) && minuscola(b))
      return true;
  }
  return false;
}

// A value returned with a text the user reads written in it: a phrase in
// one of its literals, none of them SQL.
bool RestituisceTesto(const std::string& valore) {
  const std::vector<std::string> l = Letterali(valore);
  return std::none_of(l.begin(), l.end(), DiSql) && std::any_of(l.begin(), l.end(), FraseDaLeggere);
}

// From `da` to the ';' closing the statement, outside literals and brackets.
std::string FinoAlPuntoEVirgola(const std::string& s, size_t da) {
  int livello = 0;
  for (size_t i = da; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      for (++i; i < s.size() && s[i] != c; ++i)
        if (s[i] == '\\') ++i;
    } else if (c == '(' || c == '[' || c == '{') {
      ++livello;
    } else if (c == ')' || c == ']' || c == '}') {
      --livello;
    } else if (c == ';' && livello <= 0) {
      return s.substr(da, i - da);
    }
  }
  return s.substr(da);
}

// Nor is a text written where it is handed on for a window, a status bar or
// a caller to show: a reason, an error or a notice kept in a variable, a
// file window's title, an input box's question and title, a progress
// window's text, a status bar's message, a message's buttons and title, a
// text a condition chooses at the call; the description of an error raised
// (Solleva, vb::Errore: a handler shows it, "Errore(3021): Nessun record
// corrente"), and a reason or a verdict returned for a caller to show. A
// phrase written there fails.
TEST_F(ImpaginazioneMessaggi, NoTextIsWrittenWhereItIsHandedOn) {
  static const std::regex assegnato(R"(\b(errore_?|psMotivo|motivo|causa|avviso|DialogTitle)\s*\+?=(?!=))");
  static const std::regex restituito(R"(\breturn\b)");
  // Any argument of what shows a text: a button's caption, a title, a
  // text chosen by a condition.
  const std::vector<std::string> mostrano = {
      "msgCom", "MsgBox", "Conferma", "Avviso",   "Messaggio", "MessaggioCampo", "MsgPannello",    "MsgErrfrm",
      "MsgOk",  "MsgCom", "Ferma",    "InputBox", "Titolo",    "ApriConForm",    "MostraErrAggMov",
      // an error's description, which its handler shows
      "Solleva", "vb::Errore"};
  const std::filesystem::path radice = RadiceSorgenti();
  int letti = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(radice)) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    const std::string dove = std::filesystem::relative(e.path(), radice.parent_path()).generic_string();
    const std::string s = SenzaCommenti(LeggiFile(e.path()));
    ++letti;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), assegnato); it != std::sregex_iterator(); ++it) {
      const size_t p = static_cast<size_t>(it->position() + it->length());
      const std::string valore = FinoAlPuntoEVirgola(s, p);
      if (HaFrase(valore)) ADD_FAILURE() << dove << ":" << Riga(s, p) << ": " << it->str() << valore;
    }
    for (auto it = std::sregex_iterator(s.begin(), s.end(), restituito); it != std::sregex_iterator(); ++it) {
      const size_t p = static_cast<size_t>(it->position() + it->length());
      const std::string valore = FinoAlPuntoEVirgola(s, p);
      if (RestituisceTesto(valore)) ADD_FAILURE() << dove << ":" << Riga(s, p) << ": return" << valore;
    }
    for (const std::string& nome : mostrano) {
      for (size_t p : Chiamate(s, nome)) {
        size_t fine = 0;
        for (const std::string& a : Argomenti(s, p, fine))
          if (HaFrase(a)) ADD_FAILURE() << dove << ":" << Riga(s, p) << ": " << nome << "(" << a << ")";
      }
    }
  }
  EXPECT_GT(letti, 100);
}

// Every table of texts under src/ is among those the check reads: every
// window's file of texts (<Name>.testi, from which the build writes the
// table), and any table written by hand in a header.
// The calls that put a text in a window's control, and which of their
// arguments (counted from 1) is that text; none named: every one. A new
// helper that takes a caption goes here.
const std::map<std::string, std::set<size_t>>& ChiamateConDidascalia() {
  static const std::map<std::string, std::set<size_t>> m = {
      {"SetCaption", {}},  {"SetToolTipText", {}}, {"SetText", {}},  {"AddItem", {1}},
      {"TitoloColonna", {2}}, {"Cap", {2}},        {"Casella", {2}}, {"Bottone", {3}},
      {"Etichetta", {4}},  {"Colloca", {7}},       {"Codice", {2}},  {"Che", {2}},
      {"didascalia", {2}},
      // the header's and the list's own
      {"Cob", {2, 6}},     {"label", {1}},         {"combo", {5}},
      // the lots windows' own
      {"bottone", {2}},    {"nascosto", {3}},      {"inArt", {6}},
      // the print options window's: ui::Disposizione's call, a label, a
      // check box; a field of the lots' windows (2) and of the pdf's and
      // email's panel (3)
      {"metti", {9}},      {"Metti", {9}},         {"etichetta", {5}}, {"spunta", {2}},
      {"campo", {2, 3}},
      // the message window's buttons, and the services' way to it
      {"msgCom", {2, 3, 4}}, {"MsgCom", {2, 3, 4}}, {"Conferma", {2, 3, 4}},
  };
  return m;
}

// A literal a window shows: one with a letter in it. "..", "<", "*" and the
// like are signs, not words, and stay at their call; so does a code of one
// letter written into a hidden box bound to its field ("S", "N", "A").
bool HaLettere(const std::string& letterale) {
  if (letterale.size() == 1) return false;
  return std::any_of(letterale.begin(), letterale.end(),
                     [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

// The literals of an argument at its own level: not those inside a call
// it makes, which are that call's (a field's name read, a format). A text
// only wrapped, vb::Variant("&No") or std::string("&No"), is the
// argument's own.
std::vector<std::string> LetteraliPropri(const std::string& argomento) {
  std::string proprio;
  int livello = 0;
  std::vector<bool> involucri;  // each bracket open: a wrapper's?
  for (size_t i = 0; i < argomento.size(); ++i) {
    const char c = argomento[i];
    if (c == '"' || c == '\'') {
      const size_t inizio = i;
      for (++i; i < argomento.size() && argomento[i] != c; ++i)
        if (argomento[i] == '\\') ++i;
      if (livello == 0) proprio += argomento.substr(inizio, i - inizio + 1);
    } else if (c == '(' || c == '[' || c == '{') {
      const std::string prima = argomento.substr(0, i);
      const bool involucro = c == '(' && (prima.ends_with("Variant") || prima.ends_with("std::string") ||
                                          prima.ends_with("DidascaliaMsg"));
      involucri.push_back(involucro);
      if (!involucro) ++livello;
    } else if (c == ')' || c == ']' || c == '}') {
      const bool involucro = !involucri.empty() && involucri.back();
      if (!involucri.empty()) involucri.pop_back();
      if (!involucro) --livello;
    }
  }
  return Letterali(proprio);
}

// The captions written at their call in a source's text (comments blanked),
// each as "line: call(\"text\")".
std::vector<std::string> DidascalieScritte(const std::string& s) {
  // Not a text: the marker of a cell left as it was.
  static const std::set<std::string> segni = {"~ç~"};
  std::vector<std::string> r;
  for (const auto& [nome, posti] : ChiamateConDidascalia()) {
    for (size_t p : Chiamate(s, nome)) {
      size_t fine = 0;
      const std::vector<std::string> args = Argomenti(s, p, fine);
      for (size_t k = 0; k < args.size(); ++k) {
        if (!posti.empty() && !posti.count(k + 1)) continue;
        for (const std::string& l : LetteraliPropri(args[k]))
          if (HaLettere(l) && !segni.count(l)) r.push_back(std::to_string(Riga(s, p)) + ": " + nome + "(\"" + l + "\")");
      }
    }
  }
  return r;
}

// Every text a window shows in its controls is a row of its table of texts,
// after its messages ("didascalie"), where a translator reads it beside
// them: a caption, a button, a title, a tooltip, a grid's heading written
// at its call fails, naming the line.
TEST_F(ImpaginazioneMessaggi, NoCaptionIsWrittenInTheCode) {
  const std::filesystem::path radice = RadiceSorgenti();
  int letti = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(radice)) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    const std::string dove = std::filesystem::relative(e.path(), radice.parent_path()).generic_string();
    if (dove.rfind("src/platform/qt/", 0) == 0) continue;
    ++letti;
    for (const std::string& d : DidascalieScritte(SenzaCommenti(LeggiFile(e.path())))) ADD_FAILURE() << dove << ":" << d;
  }
  EXPECT_GT(letti, 100);
}

// What the check above sees and what it lets by: a word at the caption's
// place, a glued title, a chosen one; a word in a comment, a sign, a
// control's name, a field's name read inside the value, a code of one
// letter.
TEST_F(ImpaginazioneMessaggi, TheCaptionCheckSeesAWordAtItsPlaceOnly) {
  const std::string s = SenzaCommenti(
      "c.SetCaption(\"Anno Rif.:\");\n"
      "SetCaption(\"Gestione livelli\" + osDec);\n"
      "d.Cap(kAnno, \"del\", 60, 0, 870);\n"
      "// SetCaption(\"in a comment\")\n"
      "hlp.SetCaption(\"..\"); Bottone(\"tolComPag\", 1, testo, 0, 0, 300);\n"
      "c.SetCaption(messaggi::Testo(MsgX::EtichAnno));\n"
      "t.SetText(T(rs.LeggiCampo(k, \"NumReg\")));\n"
      "t.SetText(nuovo ? \"Nuovo\" : x);\n"
      "h.SetText(omaggio ? \"S\" : \"N\");\n"
      "frmMsgCom::msgCom(testo, \"&Sì\", vb::Variant(\"&No\"));\n"
      "frmMsgCom::msgCom(messaggi::Testo(MsgX::Domanda), messaggi::Testo(MsgComuni::ComBoxSi), vb::Variant(x));\n");
  EXPECT_EQ(DidascalieScritte(s),
            (std::vector<std::string>{"3: Cap(\"del\")", "1: SetCaption(\"Anno Rif.:\")", "2: SetCaption(\"Gestione livelli\")",
                                      "8: SetText(\"Nuovo\")", "10: msgCom(\"&Sì\")", "10: msgCom(\"&No\")"}));
}

TEST_F(ImpaginazioneMessaggi, EveryTableOfTextsIsRead) {
  std::set<std::string> letti;
  for (const TabellaTesti& t : TabelleDelProgramma()) letti.insert(t.file);
  const std::filesystem::path radice = RadiceSorgenti();
  int tabelle = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(radice)) {
    const bool testi = e.path().extension() == ".testi";
    if (!testi && (e.path().extension() != ".h" || e.path().filename() == "TestiMessaggi.h")) continue;
    if (!testi && SenzaCommenti(LeggiFile(e.path())).find("messaggi::Voce<") == std::string::npos) continue;
    ++tabelle;
    const std::string file = std::filesystem::relative(e.path(), radice).generic_string();
    EXPECT_TRUE(letti.count(file)) << file << " is not read by the check";
  }
  EXPECT_EQ(tabelle, static_cast<int>(letti.size()));
}

// A window whose lambda refuses with a text that cannot fit: the check,
// reading the window's table, fails on it; the fitting text beside it
// passes.
enum class MsgProva { Adatto, Inadatto };
inline constexpr messaggi::Voce<MsgProva> kMsgProva[] = {
    {.nome = MsgProva::Adatto, .testo = "Codice %1 non valido"},
    // one word wider than any screen
    {.nome = MsgProva::Inadatto,
     .testo = "Codice_"
              "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
              "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
              "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
              "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
              "_non_valido"},
};
constexpr const auto& Tabella(MsgProva) { return kMsgProva; }
static_assert(messaggi::InOrdine(kMsgProva));

TEST_F(ImpaginazioneMessaggi, AnUnfittingTextSentThroughALambdaFails) {
  // The window's code: the text reaches the message through a lambda, out
  // of reach of any reading of the calls.
  std::string mostrato;
  auto rifiuta = [&](MsgProva n) {
    qt_.passi["frmMsgCom"] = [&](ui::Form& f) {
      mostrato = f.C("LabMessaggio").Caption();
      ui::utente::Clicca(f.C("ComEsegui", 0));
    };
    frmMsgCom::Avviso(messaggi::Testo(n, {kCampione}));
    qt_.passi.erase("frmMsgCom");
  };
  rifiuta(MsgProva::Adatto);
  EXPECT_EQ(mostrato, "Codice " + kCampione + " non valido");

  const std::vector<Messaggio> tabella = MessaggiDelleTabelle({Leggi("prova", kMsgProva)});
  ASSERT_EQ(tabella.size(), 4u);
  for (const Messaggio& m : tabella) {
    SCOPED_TRACE(m.dove);
    ::testing::TestPartResultArray segnalati;
    std::vector<std::string> errori;
    {
      ::testing::ScopedFakeTestPartResultReporter intercetta(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &segnalati);
      errori = Mostra(m);
    }
    const bool inadatto = m.testo.find("_non_valido") != std::string::npos;
    EXPECT_EQ(!errori.empty(), inadatto) << m.testo.substr(0, 20);
    EXPECT_EQ(segnalati.size() > 0, inadatto) << m.testo.substr(0, 20);
  }
}

// However a caller sizes it (no width, a sliver, more than the screen), the
// window holds its text; the lot question once came one pixel wide.
TEST_F(ImpaginazioneMessaggi, AWindowIsNeverNarrowerThanItsText) {
  Messaggio lotto;
  lotto.testo =
      "Articolo con gestione rintracciabilità obbligatoria\r\n"
      "Uscire senza inserire dati relativi alla rintracciabilità?";
  lotto.com1 = "&Annulla";
  lotto.com2 = vb::Variant("&Conferma");
  Messaggio parole;
  parole.testo = "Percorso " + std::string(90, 'x') + " " + std::string(90, 'y') + " non trovato";
  for (Messaggio m : {lotto, parole}) {
    for (int larghezza : {0, 1, 10, -80, 250, 80}) {
      SCOPED_TRACE(m.testo.substr(0, 12) + " " + std::to_string(larghezza));
      m.largForm = larghezza;
      EXPECT_TRUE(Mostra(m, larghezza == 0 && m.testo == lotto.testo ? "messaggio-larghezza-zero.png" : "").empty());
    }
  }
}

// The questions and notices once cut, pictured to be looked at.
TEST_F(ImpaginazioneMessaggi, TheTwoLineQuestionsAndNotices) {
  Messaggio cancella;
  cancella.testo = "Confermi cancellazione di questo Ddt\r\nE di tutti i relativi dettagli";
  cancella.com2 = vb::Variant("&Annulla");
  EXPECT_TRUE(Mostra(cancella, "messaggio-cancellazione.png").empty());
  Messaggio menu;
  menu.box = true;
  menu.pulsanti = vb::vbCritical | vb::vbOKOnly;
  menu.testo = "Il menu principale non è in esecuzione\r\nQuesto programma non può essere eseguito autonomamente";
  EXPECT_TRUE(Mostra(menu, "messaggio-menu-assente.png").empty());
  Messaggio partita;
  partita.testo = "Manca caricamento per partita 'P2026/118' e lotto 'L-0045-B'\r\nConfermi i dati inseriti";
  partita.com1 = "&Sì";
  partita.com2 = vb::Variant("&No");
  EXPECT_TRUE(Mostra(partita, "messaggio-partita.png").empty());
  // An answer longer than the designed button, and the reader file's three
  // answers: every button as wide as the widest, none cut.
  Messaggio lotto;
  lotto.testo = "Lotto L-0045-B: quantità disponibile insufficiente";
  lotto.com2 = vb::Variant(std::string("Proseguire con la cancellazione"));
  EXPECT_TRUE(Mostra(lotto, "messaggio-risposta-lunga.png").empty());
  Messaggio lettura;
  lettura.testo = TestiPerNome().at("MsgDDTDett::RecordNonCaricato");
  lettura.com1 = TestiPerNome().at("MsgDDTDett::ComSalta");
  lettura.com2 = vb::Variant(TestiPerNome().at("MsgDDTDett::ComSaltaTutti"));
  lettura.com3 = vb::Variant(TestiPerNome().at("MsgDDTDett::ComCorreggi"));
  EXPECT_TRUE(Mostra(lettura, "messaggio-tre-risposte.png").empty());
}

// A text longer than the window wraps at words and grows downwards; one
// taller than the screen scrolls, whole, in the text box.
TEST_F(ImpaginazioneMessaggi, ALongTextWrapsAndATallOneScrolls) {
  Messaggio lungo;
  for (int i = 0; i < 12; ++i) lungo.testo += "Una frase piuttosto lunga del messaggio, che da sola non sta in una riga. ";
  EXPECT_TRUE(Mostra(lungo, "messaggio-lungo.png").empty());
  // wrapped beside its icon, clear of it
  Messaggio avviso;
  avviso.box = true;
  avviso.pulsanti = vb::vbExclamation | vb::vbOKOnly;
  avviso.testo = lungo.testo;
  EXPECT_TRUE(Mostra(avviso, "messaggio-lungo-icona.png").empty());
  Messaggio alto;
  for (int i = 1; i <= 80; ++i) alto.testo += "Riga " + std::to_string(i) + " del messaggio\r\n";
  EXPECT_TRUE(Mostra(alto, "messaggio-alto.png").empty());
}

// The account of a restore that failed half-way, with the data layer's
// cause: several lines, one of them long, pictured to be looked at.
TEST_F(ImpaginazioneMessaggi, TheAccountOfAFailedRestore) {
  Messaggio ripristino;
  ripristino.testo =
      "Ripristino non completato: il DDT resta stampato.\r\n"
      "Righe di magazzino stornate: 3; righe rimaste da stornare: 2.\r\n"
      "Le righe rimaste restano nel loro movimento e nei progressivi di magazzino.\r\n"
      "Causa: Connessione al server interrotta: il server è stato fermato o riavviato, oppure la rete non lo "
      "raggiunge più (SQLExecDirect)\r\n"
      "Rimossa la causa, ripetere il ripristino: riprende da ciò che resta da fare.";
  EXPECT_TRUE(Mostra(ripristino, "messaggio-ripristino.png").empty());
}

// The list, levels, lots and stock windows' texts that reach a message
// through a variable, a parameter, a thrown error or a helper the reading
// of the calls does not follow are read from their tables.
TEST_F(ImpaginazioneMessaggi, TheListLevelsLotsAndStockTextsOutOfACallAreRead) {
  const std::vector<Messaggio> tutti = MessaggiDelProgramma();
  const auto trovato = [&](const std::string& testo) {
    return std::any_of(tutti.begin(), tutti.end(), [&](const Messaggio& m) { return m.testo == testo; });
  };
  for (const std::string& t :
       {"Troppe combinazioni di livelli (" + kCampione + "): la matrice ne gestisce al massimo " + kCampione,
        std::string("Quantità non accettata: non è stato possibile chiedere la conferma"),
        std::string("Nessuna partita / lotto selezionata"), "Matricola già usata per articolo " + kCampione,
        "Ddt in uso da " + kCampione,
        std::string("Dati in uso da altri: RIPROVARE\r\n"
                    "(In caso contrario i dati delle sintesi movimenti potrebbero non essere giusti)"),
        std::string("Ripristino non eseguito: il DDT resta stampato con i suoi movimenti di magazzino."),
        std::string("Attenzione tutti i documenti di provenienza sono stati cancellati")})
    EXPECT_TRUE(trovato(t)) << t;
}

// The traceability window's texts that reach a message through a variable,
// or whose words the code chooses before the call, are read from its table
// as the user reads them.
TEST_F(ImpaginazioneMessaggi, TheTraceabilityTextsOutOfACallAreRead) {
  const std::vector<Messaggio> tutti = MessaggiDelProgramma();
  const auto trovato = [&](const std::string& testo) {
    return std::any_of(tutti.begin(), tutti.end(), [&](const Messaggio& m) { return m.testo == testo; });
  };
  const std::string insufficiente = "Quantità caricata insufficiente per gli scarichi richiesti\r\nQuantità ";
  for (const std::string& t :
       {"Quantità totale per lotti diversa dalla quantità della riga dettaglio (\r\nTotale = " + kCampione +
            " - richiesto = " + kCampione + ")",
        insufficiente + "da caricare: " + kCampione, insufficiente + "disponibile: " + kCampione,
        insufficiente + "disponibile per magazzino " + kCampione + ": " + kCampione,
        insufficiente + "da caricare nel magazzino " + kCampione + ": " + kCampione})
    EXPECT_TRUE(trovato(t)) << t;
}

}  // namespace
}  // namespace prova
