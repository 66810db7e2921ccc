// Every source of the program and of the benchmarks opens with a comment
// that tells what the file is for, after `#pragma once` in a header; and a
// file or folder a comment names as a path (a map of a form's files, a
// "see ..." pointer) is there. Read from the sources themselves, like the
// layering test beside this file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/CartellaTemp.h"

namespace {

namespace fs = std::filesystem;

// The folders whose sources are read, under the root of the tree.
const char* const kCartelle[] = {"src", "bench"};

std::string Testo(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Sorgente(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp";
}

// The sources under the read folders, as paths relative to the root, sorted.
std::vector<std::string> Sorgenti(const fs::path& radice) {
  std::vector<std::string> v;
  for (const char* c : kCartelle) {
    if (!fs::is_directory(radice / c)) continue;
    for (const auto& e : fs::recursive_directory_iterator(radice / c))
      if (e.is_regular_file() && Sorgente(e.path())) v.push_back(e.path().lexically_relative(radice).generic_string());
  }
  std::sort(v.begin(), v.end());
  return v;
}

std::string Spoglia(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// True when the first line that is neither blank nor `#pragma once` is a
// comment with words in it.
bool ApreConUnCommento(const std::string& testo) {
  size_t i = 0;
  while (i < testo.size()) {
    size_t f = testo.find('\n', i);
    if (f == std::string::npos) f = testo.size();
    const std::string riga = Spoglia(testo.substr(i, f - i));
    i = f + 1;
    if (riga.empty() || riga == "#pragma once") continue;
    if (riga.compare(0, 2, "//") != 0 && riga.compare(0, 2, "/*") != 0) return false;
    return std::any_of(riga.begin() + 2, riga.end(), [](unsigned char c) { return std::isalpha(c); });
  }
  return false;
}

std::vector<std::string> SenzaCommentoIniziale(const fs::path& radice) {
  std::vector<std::string> v;
  for (const std::string& rel : Sorgenti(radice))
    if (!ApreConUnCommento(Testo(radice / rel))) v.push_back(rel);
  return v;
}

// The comments of a source with the line each starts on. String and
// character literals (raw strings too) are passed over, so "dd/mm/yyyy" or
// a path in a literal is never read as a comment.
std::vector<std::pair<int, std::string>> Commenti(const std::string& t) {
  std::vector<std::pair<int, std::string>> v;
  const size_t n = t.size();
  int riga = 1;
  auto conta = [&](size_t da, size_t a) { riga += static_cast<int>(std::count(t.begin() + da, t.begin() + a, '\n')); };
  size_t i = 0;
  while (i < n) {
    const char c = t[i];
    if (c == '\n') {
      ++riga;
      ++i;
    } else if (c == '"' && i > 0 && t[i - 1] == 'R' && t.find('(', i) != std::string::npos) {
      const size_t ap = t.find('(', i);
      const std::string fine = ")" + t.substr(i + 1, ap - i - 1) + "\"";
      size_t f = t.find(fine, ap);
      f = f == std::string::npos ? n : f + fine.size();
      conta(i, f);
      i = f;
    } else if (c == '"' || c == '\'') {
      size_t j = i + 1;
      while (j < n && t[j] != c && t[j] != '\n') j += t[j] == '\\' ? 2 : 1;
      i = j + 1;
    } else if (t.compare(i, 2, "//") == 0) {
      size_t f = t.find('\n', i);
      if (f == std::string::npos) f = n;
      v.emplace_back(riga, t.substr(i + 2, f - i - 2));
      i = f;
    } else if (t.compare(i, 2, "/*") == 0) {
      size_t f = t.find("*/", i + 2);
      if (f == std::string::npos) f = n;
      v.emplace_back(riga, t.substr(i + 2, f - i - 2));
      conta(i, f);
      i = f + 2;
    } else {
      ++i;
    }
  }
  return v;
}

// '*' stands for any run of characters.
bool Combacia(const std::string& modello, const std::string& nome) {
  const size_t stella = modello.find('*');
  if (stella == std::string::npos) return modello == nome;
  const std::string prima = modello.substr(0, stella), dopo = modello.substr(stella + 1);
  if (nome.compare(0, prima.size(), prima) != 0) return false;
  for (size_t k = prima.size(); k <= nome.size(); ++k)
    if (Combacia(dopo, nome.substr(k))) return true;
  return false;
}

// Whether a path, with '*' allowed in its last part only, names something
// below `base`.
bool Esiste(const fs::path& base, std::string rel) {
  while (!rel.empty() && rel.back() == '/') rel.pop_back();
  if (rel.empty()) return false;
  const size_t barra = rel.rfind('/');
  const std::string ultima = barra == std::string::npos ? rel : rel.substr(barra + 1);
  const fs::path cartella = barra == std::string::npos ? base : base / rel.substr(0, barra);
  if (ultima.find('*') == std::string::npos) return fs::exists(cartella / ultima);
  if (!fs::is_directory(cartella)) return false;
  for (const auto& e : fs::directory_iterator(cartella))
    if (Combacia(ultima, e.path().filename().string())) return true;
  return false;
}

bool FinisceCon(const std::string& s, const std::string& fine) {
  return s.size() >= fine.size() && s.compare(s.size() - fine.size(), fine.size(), fine) == 0;
}

// The path-looking words of a comment (letters, digits and "_.*-/"), each
// with the offset just past it; a trailing full stop or dash is not part of
// the word.
std::vector<std::pair<size_t, std::string>> Parole(const std::string& commento) {
  auto di_percorso = [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '.' || c == '*' || c == '-' || c == '/';
  };
  std::vector<std::pair<size_t, std::string>> v;
  size_t i = 0;
  while (i < commento.size()) {
    if (!di_percorso(static_cast<unsigned char>(commento[i]))) {
      ++i;
      continue;
    }
    size_t f = i;
    while (f < commento.size() && di_percorso(static_cast<unsigned char>(commento[f]))) ++f;
    std::string w = commento.substr(i, f - i);
    i = f;
    while (!w.empty() && (w.back() == '.' || w.back() == '-')) w.pop_back();
    if (!w.empty()) v.emplace_back(f, std::move(w));
  }
  return v;
}

bool NomeDiSorgente(const std::string& w) { return FinisceCon(w, ".h") || FinisceCon(w, ".cpp"); }

// The words of the comments that name a path of the tree and are not there.
// A word names a path when it ends in ".h" or ".cpp" (a '*' allowed for a
// family of files), or when its first part is src, tests, bench or scripts,
// or a folder of src/ and it ends in '/'. Words such as "batch/lot" or
// "dd/mm/yyyy" are prose, not paths, and are left alone; so are the short
// forms "_Colonne.cpp" of a form's family. A path is looked for beside the
// source, from src/ and from the root; a bare file name anywhere under the
// read folders, tests and scripts.
std::vector<std::string> PercorsiInesistenti(const fs::path& radice) {
  std::set<std::string> cartelle_src;
  if (fs::is_directory(radice / "src"))
    for (const auto& e : fs::directory_iterator(radice / "src"))
      if (e.is_directory()) cartelle_src.insert(e.path().filename().string());
  std::vector<std::string> nomi;  // every file name of the tree
  for (const char* c : {"src", "bench", "tests", "scripts"})
    if (fs::is_directory(radice / c))
      for (const auto& e : fs::recursive_directory_iterator(radice / c)) nomi.push_back(e.path().filename().string());
  const std::set<std::string> radici = {"src", "tests", "bench", "scripts"};

  std::vector<std::string> errori;
  for (const std::string& rel : Sorgenti(radice)) {
    const fs::path accanto = (radice / rel).parent_path();
    for (const auto& [riga, commento] : Commenti(Testo(radice / rel))) {
      for (const auto& [fine, w] : Parole(commento)) {
        if (w[0] == '_' || w[0] == '/' || w[0] == '.' || w[0] == '*') continue;
        const bool sorgente = NomeDiSorgente(w);
        const size_t barra = w.find('/');
        bool esiste = true;
        if (barra == std::string::npos) {
          if (!sorgente) continue;
          esiste = Esiste(accanto, w) || std::any_of(nomi.begin(), nomi.end(), [&parola = w](const std::string& nome) {
                     return Combacia(parola, nome);
                   });
        } else {
          const std::string prima = w.substr(0, barra);
          const bool percorso = radici.count(prima) || (cartelle_src.count(prima) && (sorgente || w.back() == '/')) ||
                                (sorgente && fs::is_directory(accanto / prima));
          if (!percorso) continue;
          esiste = Esiste(accanto, w) || Esiste(radice / "src", w) || Esiste(radice, w);
        }
        if (!esiste) {
          const long dove = static_cast<long>(fine);
          const int qui = riga + static_cast<int>(std::count(commento.begin(), commento.begin() + dove, '\n'));
          errori.push_back(rel + ":" + std::to_string(qui) + ": " + w);
        }
      }
    }
  }
  return errori;
}

// The opening comment of a source: the comments before its first line of
// code (`#pragma once` aside).
std::string CommentoIniziale(const std::string& testo) {
  std::string s;
  size_t i = 0;
  bool blocco = false;
  while (i < testo.size()) {
    size_t f = testo.find('\n', i);
    if (f == std::string::npos) f = testo.size();
    const std::string riga = Spoglia(testo.substr(i, f - i));
    i = f + 1;
    if (blocco) {
      s += riga + "\n";
      blocco = riga.find("*/") == std::string::npos;
    } else if (riga.empty() || riga == "#pragma once") {
      if (!s.empty()) break;
    } else if (riga.compare(0, 2, "//") == 0) {
      s += riga + "\n";
    } else if (riga.compare(0, 2, "/*") == 0) {
      s += riga + "\n";
      blocco = riga.find("*/", 2) == std::string::npos;
    } else {
      break;
    }
  }
  return s;
}

// A module or form split by concern is X.h with X_*.cpp in its folder or
// below it. When the opening comment of X.h maps those files (it names at
// least one of them), it names every one, by its name or path (from the
// header's folder, from src/ or from the root) or by a pattern with '*'
// ("levels/X_*.cpp"): "header: file left out".
std::vector<std::string> FuoriDallaMappa(const fs::path& radice) {
  std::vector<std::string> errori;
  for (const std::string& rel : Sorgenti(radice)) {
    const fs::path h = radice / rel;
    if (h.extension() != ".h") continue;
    const std::string prefisso = h.stem().string() + "_";
    std::vector<std::string> famiglia;  // relative to the header's folder
    for (const auto& e : fs::recursive_directory_iterator(h.parent_path()))
      if (e.is_regular_file() && e.path().extension() == ".cpp" &&
          e.path().filename().string().compare(0, prefisso.size(), prefisso) == 0)
        famiglia.push_back(e.path().lexically_relative(h.parent_path()).generic_string());
    if (famiglia.empty()) continue;
    std::vector<std::string> mappa;
    for (const auto& [fine, w] : Parole(CommentoIniziale(Testo(h))))
      if (NomeDiSorgente(w) && w.find(prefisso) != std::string::npos) mappa.push_back(w);
    if (mappa.empty()) continue;
    std::sort(famiglia.begin(), famiglia.end());
    for (const std::string& f : famiglia) {
      // Named from the header's folder, from src/ or from the root.
      const fs::path file = h.parent_path() / f;
      const std::string nomi[] = {f, file.filename().string(), file.lexically_relative(radice / "src").generic_string(),
                                  file.lexically_relative(radice).generic_string()};
      auto nomina = [&](const std::string& w) {
        return std::any_of(std::begin(nomi), std::end(nomi), [&](const std::string& n) { return Combacia(w, n); });
      };
      if (std::none_of(mappa.begin(), mappa.end(), nomina)) errori.push_back(rel + ": " + f);
    }
  }
  return errori;
}

std::string Elenco(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& r : v) s += r + "\n";
  return s;
}

const fs::path kRadice = DDT_SORGENTI;

}  // namespace

TEST(Commenti, EverySourceOpensWithACommentSayingWhatItIsFor) {
  ASSERT_FALSE(Sorgenti(kRadice).empty());
  const std::vector<std::string> senza = SenzaCommentoIniziale(kRadice);
  EXPECT_TRUE(senza.empty()) << "senza commento iniziale:\n" << Elenco(senza);
}

TEST(Commenti, EveryFileOrFolderACommentNamesIsThere) {
  const std::vector<std::string> errori = PercorsiInesistenti(kRadice);
  EXPECT_TRUE(errori.empty()) << "percorsi che non esistono:\n" << Elenco(errori);
}

TEST(Commenti, AFileMapInAHeaderNamesEveryFileOfItsFamily) {
  const std::vector<std::string> fuori = FuoriDallaMappa(kRadice);
  EXPECT_TRUE(fuori.empty()) << "file che la mappa della loro testata non nomina:\n" << Elenco(fuori);
}

// The checks themselves, on a tree of their own.
TEST(Commenti, ASourceWithoutItsOpeningCommentIsCaught) {
  prova::CartellaTemp dir("commenti");
  fs::create_directories(dir.Dir() / "src" / "uno");
  fs::create_directories(dir.Dir() / "bench");
  dir.Scrivi("src/uno/Buono.h", "#pragma once\n// What it is for.\n#include <string>\n");
  dir.Scrivi("src/uno/Buono.cpp", "\n/* What it is for. */\n#include \"uno/Buono.h\"\n");
  dir.Scrivi("src/uno/Nota.txt", "not a source\n");
  EXPECT_TRUE(SenzaCommentoIniziale(dir.Dir()).empty()) << Elenco(SenzaCommentoIniziale(dir.Dir()));

  dir.Scrivi("src/uno/Senza.h", "#pragma once\n#include <string>\n// too late\n");
  dir.Scrivi("src/uno/Senza.cpp", "#include \"uno/Senza.h\"\n");
  dir.Scrivi("src/uno/Vuoto.cpp", "//\n#include \"uno/Senza.h\"\n");
  dir.Scrivi("bench/bench_x.cpp", "#include <vector>\n");
  EXPECT_EQ(SenzaCommentoIniziale(dir.Dir()),
            (std::vector<std::string>{"bench/bench_x.cpp", "src/uno/Senza.cpp", "src/uno/Senza.h", "src/uno/Vuoto.cpp"}));
}

TEST(Commenti, APathInACommentThatIsNotThereIsCaught) {
  prova::CartellaTemp dir("commenti");
  for (const char* d : {"src/uno/figli", "src/due", "tests/uno"}) fs::create_directories(dir.Dir() / d);
  dir.Scrivi("src/uno/figli/Uno_Figlio.cpp", "// A child.\n");
  dir.Scrivi("src/due/Due.h", "#pragma once\n// Two.\n");
  dir.Scrivi("tests/uno/UnoTest.cpp", "// Its test.\n");
  dir.Scrivi("src/uno/Uno.h",
             "#pragma once\n"
             "// The map: figli/Uno_*.cpp, src/due/, due/Due.h and Due.h; tested in\n"
             "// tests/uno/UnoTest.cpp (and UnoTest.cpp); short forms _Altro.cpp.\n"
             "// Prose: batch/lot, dd/mm/yyyy, due/tre, levels/lots.\n"
             "const char* k = \"src/manca/Manca.h // due/Manca.h\";\n");
  EXPECT_TRUE(PercorsiInesistenti(dir.Dir()).empty()) << Elenco(PercorsiInesistenti(dir.Dir()));

  dir.Scrivi("src/uno/Uno.cpp",
             "// Uno: see src/tre/Uno_*.cpp and figli/Uno_Altro*.cpp,\n"
             "/* the old folder\n   src/vecchia/ and due/Manca.h, Sparito.h. */\n");
  EXPECT_EQ(PercorsiInesistenti(dir.Dir()),
            (std::vector<std::string>{"src/uno/Uno.cpp:1: src/tre/Uno_*.cpp", "src/uno/Uno.cpp:1: figli/Uno_Altro*.cpp",
                                      "src/uno/Uno.cpp:3: src/vecchia/", "src/uno/Uno.cpp:3: due/Manca.h",
                                      "src/uno/Uno.cpp:3: Sparito.h"}));
}

TEST(Commenti, AFileLeftOutOfItsHeadersMapIsCaught) {
  prova::CartellaTemp dir("commenti");
  fs::create_directories(dir.Dir() / "src" / "uno" / "parte");
  dir.Scrivi("src/uno/Modulo.h",
             "#pragma once\n"
             "// A module split by concern:\n"
             "//   Modulo_Uno.cpp   one concern\n"
             "//   uno/Modulo_Quattro.cpp, src/uno/Modulo_Cinque.cpp  two more\n"
             "//   parte/Modulo_*.cpp  the part's\n"
             "#include <string>\n"
             "// Modulo_Due.cpp named after the opening comment does not count.\n");
  dir.Scrivi("src/uno/Modulo_Uno.cpp", "// One.\n");
  dir.Scrivi("src/uno/Modulo_Quattro.cpp", "// Four.\n");
  dir.Scrivi("src/uno/Modulo_Cinque.cpp", "// Five.\n");
  dir.Scrivi("src/uno/parte/Modulo_Tre.cpp", "// Three.\n");
  dir.Scrivi("src/uno/Altro.h", "#pragma once\n// No map: its files are not listed.\n");
  dir.Scrivi("src/uno/Altro_Uno.cpp", "// One.\n");
  dir.Scrivi("src/uno/ModuloLista.h", "#pragma once\n// Another module.\n");
  EXPECT_TRUE(FuoriDallaMappa(dir.Dir()).empty()) << Elenco(FuoriDallaMappa(dir.Dir()));

  dir.Scrivi("src/uno/Modulo_Due.cpp", "// Two.\n");
  dir.Scrivi("src/uno/ModuloLista_Uno.cpp", "// Its own family.\n");
  EXPECT_EQ(FuoriDallaMappa(dir.Dir()), (std::vector<std::string>{"src/uno/Modulo.h: Modulo_Due.cpp"}));
}
