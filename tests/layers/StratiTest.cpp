// A library is the sources of its folder under src/, and a source includes
// only headers of its own library or of one its library builds on (links,
// directly or through others); no two libraries build on each other. The
// libraries, their folders and their links come from the table the build
// writes when it is configured; the includes are read from the sources.
// A library split into ordered folders (platform) has a line for each
// folder, "library/folder", built on the folder below it: a folder is
// judged as a library is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/CartellaTemp.h"

namespace {

namespace fs = std::filesystem;

struct Strato {
  std::string nome, cartella;
  std::vector<std::string> sotto;  // the libraries it links
};

// One library a line: name, folder, the libraries it links.
std::vector<Strato> LeggiStrati(std::istream& in) {
  std::vector<Strato> strati;
  std::string riga;
  while (std::getline(in, riga)) {
    std::istringstream r(riga);
    Strato s;
    if (!(r >> s.nome >> s.cartella)) continue;
    for (std::string d; r >> d;) s.sotto.push_back(d);
    strati.push_back(std::move(s));
  }
  return strati;
}

// The library of a path relative to src/: the one whose folder holds it most
// closely (platform/qt inside platform); nullptr for a file of no library
// (main.cpp, the tools' own programs).
const Strato* StratoDi(const std::vector<Strato>& strati, const std::string& rel) {
  const Strato* meglio = nullptr;
  for (const Strato& s : strati) {
    const std::string pre = s.cartella + "/";
    if (rel.compare(0, pre.size(), pre) != 0) continue;
    if (!meglio || s.cartella.size() > meglio->cartella.size()) meglio = &s;
  }
  return meglio;
}

// The quoted includes of a source, as written.
std::vector<std::string> Inclusioni(const fs::path& file) {
  std::vector<std::string> inc;
  std::ifstream in(file);
  std::string riga;
  while (std::getline(in, riga)) {
    size_t i = riga.find_first_not_of(" \t");
    if (i == std::string::npos || riga[i] != '#') continue;
    i = riga.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || riga.compare(i, 7, "include") != 0) continue;
    const size_t a = riga.find('"', i + 7);
    if (a == std::string::npos) continue;  // <...>: not ours
    const size_t b = riga.find('"', a + 1);
    if (b != std::string::npos) inc.push_back(riga.substr(a + 1, b - a - 1));
  }
  return inc;
}

// A cycle among the links, each library on it in order and the first again
// at the end; empty when there is none.
std::vector<std::string> Ciclo(const std::vector<Strato>& strati) {
  std::map<std::string, const Strato*> per_nome;
  for (const Strato& s : strati) per_nome[s.nome] = &s;
  std::map<std::string, int> stato;  // 1 on the path, 2 done
  std::vector<std::string> percorso, ciclo;
  std::function<bool(const std::string&)> visita = [&](const std::string& n) {
    stato[n] = 1;
    percorso.push_back(n);
    if (auto it = per_nome.find(n); it != per_nome.end()) {
      for (const std::string& d : it->second->sotto) {
        if (stato[d] == 1) {
          ciclo.assign(std::find(percorso.begin(), percorso.end(), d), percorso.end());
          ciclo.push_back(d);
          return true;
        }
        if (stato[d] == 0 && visita(d)) return true;
      }
    }
    percorso.pop_back();
    stato[n] = 2;
    return false;
  };
  for (const Strato& s : strati)
    if (stato[s.nome] == 0 && visita(s.nome)) break;
  return ciclo;
}

// The libraries a library builds on, through any number of links.
std::set<std::string> Sotto(const std::vector<Strato>& strati, const std::string& nome) {
  std::map<std::string, const Strato*> per_nome;
  for (const Strato& s : strati) per_nome[s.nome] = &s;
  std::set<std::string> visti;
  std::vector<std::string> da_fare{nome};
  while (!da_fare.empty()) {
    const std::string n = da_fare.back();
    da_fare.pop_back();
    auto it = per_nome.find(n);
    if (it == per_nome.end()) continue;
    for (const std::string& d : it->second->sotto)
      if (visti.insert(d).second) da_fare.push_back(d);
  }
  return visti;
}

// The file an include names, as the compiler looks: beside the includer
// first, then from src/. A window's texts header (<Name>_Messaggi.h) is
// written by the build from <Name>.testi beside the window's code, and
// stands for that file. Empty when it is not one of ours.
fs::path Incluso(const fs::path& src, const fs::path& includente, const std::string& inc) {
  for (const fs::path& h : {includente.parent_path() / inc, src / inc}) {
    if (fs::exists(h)) return h;
    const std::string nome = h.filename().string(), coda = "_Messaggi.h";
    if (nome.size() > coda.size() && nome.compare(nome.size() - coda.size(), coda.size(), coda) == 0) {
      const fs::path testi = h.parent_path() / (nome.substr(0, nome.size() - coda.size()) + ".testi");
      if (fs::exists(testi)) return testi;
    }
  }
  return {};
}

// Every include of a source of a library that reaches a header of another
// library it does not build on, or of no library at all: "file -> header
// (library -> library)".
std::vector<std::string> Violazioni(const fs::path& src, const std::vector<Strato>& strati) {
  std::map<std::string, std::set<std::string>> sotto;
  for (const Strato& s : strati) sotto[s.nome] = Sotto(strati, s.nome);
  std::vector<std::string> errori;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string rel = e.path().lexically_relative(src).generic_string();
    const Strato* da = StratoDi(strati, rel);
    if (!da) continue;
    for (const std::string& inc : Inclusioni(e.path())) {
      const fs::path h = Incluso(src, e.path(), inc);
      if (h.empty()) continue;  // not one of ours
      const std::string hrel = h.lexically_normal().lexically_relative(src).generic_string();
      const Strato* a = StratoDi(strati, hrel);
      if (a == da) continue;
      if (a && sotto[da->nome].count(a->nome)) continue;
      errori.push_back(rel + " -> " + hrel + " (" + da->nome + " -> " + (a ? a->nome : "nessuna libreria") + ")");
    }
  }
  std::sort(errori.begin(), errori.end());
  return errori;
}

std::vector<Strato> StratiDelProgramma() {
  std::ifstream in(DDT_STRATI);
  return LeggiStrati(in);
}

std::string Righe(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& r : v) s += r + "\n";
  return s;
}

}  // namespace

TEST(Strati, TheTableHoldsEveryLibraryOverAFolderOfTheSources) {
  const std::vector<Strato> strati = StratiDelProgramma();
  std::set<std::string> nomi;
  for (const Strato& s : strati) {
    nomi.insert(s.nome);
    EXPECT_TRUE(fs::is_directory(fs::path(DDT_SORGENTI) / "src" / s.cartella)) << s.nome << " " << s.cartella;
  }
  for (const char* n : {"ddt_platform", "ddt_common", "ddt_services", "ddt_levels", "ddt_lots", "ddt_lineaids",
                        "ddt_lines", "ddt_header", "ddt_startup"})
    EXPECT_TRUE(nomi.count(n)) << n;
}

TEST(Strati, NoTwoLibrariesBuildOnEachOther) {
  const std::vector<std::string> ciclo = Ciclo(StratiDelProgramma());
  std::string testo;
  for (const std::string& n : ciclo) testo += (testo.empty() ? "" : " -> ") + n;
  EXPECT_TRUE(ciclo.empty()) << testo;
}

TEST(Strati, EachSourceIncludesOnlyHeadersOfItsLibraryOrOfTheLibrariesItBuildsOn) {
  const std::vector<std::string> errori = Violazioni(fs::path(DDT_SORGENTI) / "src", StratiDelProgramma());
  EXPECT_TRUE(errori.empty()) << Righe(errori);
}

// The check itself, on a tree of its own: a procedure of the upper library
// kept in the lower one's folder is caught, and so is a link back.
TEST(Strati, AHeaderOfALibraryAboveAndALinkBackAreCaught) {
  prova::CartellaTemp dir("strati");
  const fs::path src = dir.Dir() / "src";
  for (const char* d : {"base", "sotto", "sopra", "sopra/figlia", "strumenti"}) fs::create_directories(src / d);
  auto scrivi = [&](const std::string& f, const std::string& testo) { std::ofstream(src / f) << testo; };
  scrivi("base/Base.h", "#pragma once\n");
  scrivi("sotto/Sotto.h", "#pragma once\n#include \"base/Base.h\"\n");
  scrivi("sotto/Sotto.cpp", "#include \"sotto/Sotto.h\"\n#include <vector>\n");
  scrivi("sopra/Sopra.h", "#pragma once\n#include \"sotto/Sotto.h\"\n");
  scrivi("sopra/figlia/Figlia.cpp", "#include \"sopra/Sopra.h\"\n#include \"Figlia.h\"\n");
  scrivi("sopra/figlia/Figlia.h", "#pragma once\n");
  scrivi("strumenti/Strumento.h", "#pragma once\n");
  std::istringstream tabella("sopra sopra sotto\nsotto sotto base\nbase base\n");
  const std::vector<Strato> strati = LeggiStrati(tabella);
  EXPECT_TRUE(Violazioni(src, strati).empty()) << Righe(Violazioni(src, strati));
  EXPECT_TRUE(Ciclo(strati).empty());

  scrivi("sotto/Sopra_Sotto.cpp", "// a member of the upper library\n  #  include \"sopra/Sopra.h\"\n");
  scrivi("base/Base.cpp", "#include \"strumenti/Strumento.h\"\n");
  EXPECT_EQ(Violazioni(src, strati),
            (std::vector<std::string>{"base/Base.cpp -> strumenti/Strumento.h (base -> nessuna libreria)",
                                      "sotto/Sopra_Sotto.cpp -> sopra/Sopra.h (sotto -> sopra)"}));

  std::istringstream indietro("sopra sopra sotto\nsotto sotto base\nbase base sopra\n");
  EXPECT_EQ(Ciclo(LeggiStrati(indietro)), (std::vector<std::string>{"sopra", "sotto", "base", "sopra"}));
}

// Every folder of a library split into layers has its place in the order
// (or is a library of its own, as platform/qt): a folder left out would be
// judged as the whole library, which sits on all of them.
TEST(Strati, EveryFolderOfALibrarySplitIntoLayersHasItsPlace) {
  const std::vector<Strato> strati = StratiDelProgramma();
  std::set<std::string> cartelle, divise;
  for (const Strato& s : strati) {
    cartelle.insert(s.cartella);
    if (const size_t barra = s.nome.find('/'); barra != std::string::npos) divise.insert(s.nome.substr(0, barra));
  }
  EXPECT_TRUE(divise.count("ddt_platform"));
  for (const Strato& s : strati) {
    if (!divise.count(s.nome)) continue;
    for (const auto& e : fs::directory_iterator(fs::path(DDT_SORGENTI) / "src" / s.cartella)) {
      if (e.is_directory()) {
        EXPECT_TRUE(cartelle.count(s.cartella + "/" + e.path().filename().string())) << e.path();
      }
    }
  }
}

// The program's own table on a tree of its own: the data layer and the
// grids sit below the common functions, so an include of those from either
// is caught; the common functions reach both.
TEST(Strati, AnIncludeFromTheDataLayerUpToTheCommonFunctionsIsCaught) {
  prova::CartellaTemp dir("strati");
  const fs::path src = dir.Dir() / "src";
  for (const char* d : {"platform/dati", "platform/ui", "platform/funzioni", "platform/linguaggio"})
    fs::create_directories(src / d);
  auto scrivi = [&](const std::string& f, const std::string& testo) { std::ofstream(src / f) << testo; };
  scrivi("platform/linguaggio/Formati.h", "#pragma once\n");
  scrivi("platform/dati/LetteraleSql.h", "#pragma once\n#include \"platform/linguaggio/Formati.h\"\n");
  scrivi("platform/ui/Griglia.cpp", "#include \"platform/linguaggio/Formati.h\"\n");
  scrivi("platform/funzioni/FunzioniComuni.h", "#pragma once\n");
  scrivi("platform/funzioni/FunzioniComuni.cpp",
         "#include \"platform/funzioni/FunzioniComuni.h\"\n#include \"platform/dati/LetteraleSql.h\"\n");
  const std::vector<Strato> strati = StratiDelProgramma();
  EXPECT_TRUE(Violazioni(src, strati).empty()) << Righe(Violazioni(src, strati));

  scrivi("platform/dati/DittaDemo.cpp", "#include \"platform/funzioni/FunzioniComuni.h\"\n");
  scrivi("platform/ui/Griglia.cpp", "#include \"../funzioni/FunzioniComuni.h\"\n");
  EXPECT_EQ(Violazioni(src, strati),
            (std::vector<std::string>{
                "platform/dati/DittaDemo.cpp -> platform/funzioni/FunzioniComuni.h "
                "(ddt_platform/dati -> ddt_platform/funzioni)",
                "platform/ui/Griglia.cpp -> platform/funzioni/FunzioniComuni.h (ddt_platform/ui -> ddt_platform/funzioni)"}));
}

// Layers inside one library, as the build writes them: a folder may reach
// the folders below it, a library above reaches them all, and an include
// up from a lower folder is caught.
TEST(Strati, AnIncludeUpBetweenTheFoldersOfOneLibraryIsCaught) {
  prova::CartellaTemp dir("strati");
  const fs::path src = dir.Dir() / "src";
  for (const char* d : {"lib/basso", "lib/alto", "sopra"}) fs::create_directories(src / d);
  auto scrivi = [&](const std::string& f, const std::string& testo) { std::ofstream(src / f) << testo; };
  scrivi("lib/basso/Basso.h", "#pragma once\n");
  scrivi("lib/alto/Alto.h", "#pragma once\n#include \"lib/basso/Basso.h\"\n");
  scrivi("lib/Lib.cpp", "#include \"lib/alto/Alto.h\"\n");
  scrivi("sopra/Sopra.cpp", "#include \"lib/basso/Basso.h\"\n#include \"lib/alto/Alto.h\"\n");
  std::istringstream tabella("lib/basso lib/basso\nlib/alto lib/alto lib/basso\nlib lib lib/basso lib/alto\nsopra sopra lib\n");
  const std::vector<Strato> strati = LeggiStrati(tabella);
  EXPECT_TRUE(Violazioni(src, strati).empty()) << Righe(Violazioni(src, strati));
  EXPECT_TRUE(Ciclo(strati).empty());

  scrivi("lib/basso/Basso.cpp", "#include \"lib/alto/Alto.h\"\n");
  EXPECT_EQ(Violazioni(src, strati),
            (std::vector<std::string>{"lib/basso/Basso.cpp -> lib/alto/Alto.h (lib/basso -> lib/alto)"}));
}

// Values enter a statement through FunzioniComuni::ValoreSql; the literal
// it hands over to sits in the data layer so that the data layer needs
// nothing above it, and only the data layer and FunzioniComuni take it
// themselves.
TEST(Strati, OnlyTheDataLayerAndTheCommonFunctionsWriteSqlLiteralsThemselves) {
  const fs::path src = fs::path(DDT_SORGENTI) / "src";
  const std::string letterale = "platform/dati/LetteraleSql.h";
  std::vector<std::string> fuori;
  bool funzioni = false;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string rel = e.path().lexically_relative(src).generic_string();
    for (const std::string& inc : Inclusioni(e.path())) {
      fs::path h = e.path().parent_path() / inc;
      if (!fs::exists(h)) h = src / inc;
      if (h.lexically_normal().lexically_relative(src).generic_string() != letterale) continue;
      if (rel == "platform/funzioni/FunzioniComuni.cpp") {
        funzioni = true;
      } else if (rel.compare(0, 14, "platform/dati/") != 0) {
        fuori.push_back(rel);
      }
    }
  }
  EXPECT_TRUE(funzioni);
  EXPECT_TRUE(fuori.empty()) << Righe(fuori);
}

// Every folder of platform, as the program's table orders them, on a tree
// of its own: an include of any folder above is caught, one of any folder
// below is not, and neither the top folder (the bars, where the record bar
// and the line page live) nor any other reaches the libraries that build on
// platform.
TEST(Strati, EveryIncludeUpBetweenThePlatformFoldersOrOutOfPlatformIsCaught) {
  const std::vector<Strato> strati = StratiDelProgramma();
  std::vector<std::string> cartelle;  // lowest first: each builds on the ones before
  std::map<std::string, const Strato*> per_nome;
  for (const Strato& s : strati) per_nome[s.nome] = &s;
  for (const Strato* s = nullptr;;) {
    const Strato* prossimo = nullptr;
    for (const Strato& c : strati)
      if (c.nome.rfind("ddt_platform/", 0) == 0 &&
          ((s == nullptr && c.sotto.empty()) || (s != nullptr && c.sotto.size() == 1 && c.sotto[0] == s->nome)))
        prossimo = &c;
    if (!prossimo) break;
    cartelle.push_back(prossimo->cartella);
    s = prossimo;
  }
  ASSERT_GE(cartelle.size(), 9u);
  ASSERT_EQ(cartelle.back(), "platform/barre");

  prova::CartellaTemp dir("strati");
  const fs::path src = dir.Dir() / "src";
  auto scrivi = [&](const std::string& f, const std::string& testo) {
    fs::create_directories((src / f).parent_path());
    std::ofstream(src / f) << testo;
  };
  for (const std::string& c : cartelle) scrivi(c + "/Piano.h", "#pragma once\n");
  scrivi("common/Comune.h", "#pragma once\n");
  std::vector<std::string> attese;
  for (size_t i = 0; i < cartelle.size(); ++i) {
    std::string testo;
    for (size_t j = 0; j < cartelle.size(); ++j)
      if (j != i) testo += "#include \"" + cartelle[j] + "/Piano.h\"\n";
    testo += "#include \"common/Comune.h\"\n";
    scrivi(cartelle[i] + "/Piano.cpp", testo);
    const std::string da = "ddt_" + cartelle[i].substr(0, cartelle[i].find('/')) + cartelle[i].substr(cartelle[i].find('/'));
    for (size_t j = i + 1; j < cartelle.size(); ++j)
      attese.push_back(cartelle[i] + "/Piano.cpp -> " + cartelle[j] + "/Piano.h (" + da + " -> ddt_" +
                       cartelle[j].substr(0, cartelle[j].find('/')) + cartelle[j].substr(cartelle[j].find('/')) + ")");
    attese.push_back(cartelle[i] + "/Piano.cpp -> common/Comune.h (" + da + " -> ddt_common)");
  }
  std::sort(attese.begin(), attese.end());
  EXPECT_EQ(Violazioni(src, strati), attese);
}
