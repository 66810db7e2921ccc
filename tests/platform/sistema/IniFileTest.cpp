/*
 * Checks reading and writing of ini files byte for byte, on real files in a folder made for each
 * test and removed after it. Reads are tried on a sample full of odd lines. Writes go through a
 * table of contents before and after, so that an edit touching other lines, line endings or
 * encodings shows up at once. Most tests go the same way: the fixture puts raw bytes in place, the
 * vb functions work on that path, and the raw bytes or a second read are compared. The last ones
 * cover rights, the temporary file of a rewrite, refused input and Windows paths.
 */
#include "platform/sistema/IniFile.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using std::nullopt;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  // An empty DDT_TEST_TMP counts as unset and the system's temporary folder is used. The random
  // suffix keeps tests running at the same time out of each other's folder, which matters because
  // several of them count the entries in it.
  IniFileTest() {
    const char* base = std::getenv("DDT_TEST_TMP");
    tmp_ = (base && *base) ? fs::path(base) : fs::temp_directory_path();
    tmp_ /= "ini-" + std::to_string(std::random_device{}());
    fs::create_directories(tmp_);
    ini_ = (tmp_ / "velnor.ini").string();
  }
  ~IniFileTest() override { fs::remove_all(tmp_); }

  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the bytes are on file before the next call reads them.
  void Scrivi(const std::string& dati) const { std::ofstream(ini_, std::ios::binary) << dati; }
  std::string Contenuto() const {
    std::ifstream in(ini_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path tmp_;
  // Scrivi and Contenuto both work on this path, so a test that points it elsewhere moves them
  // together.
  std::string ini_;
};

// Each line is a case of its own: comments with and without indent, a line with no equals sign,
// tabs round the key, paired and unpaired quotes, a key given twice, a header with inner spaces,
// accented names, and a second [GENERALE] whose keys must stay hidden. The last line has no line
// ending.
constexpr const char* kEsempio =
    "; impostazioni della ditta\r\n"
    "[Generale]\r\n"
    "Ditta = Rossi Srl\r\n"
    "Percorso=C:\\Dati\r\n"
    "Vuota=\r\n"
    ";Nascosta=1\r\n"
    "  ; Rientrata=1\r\n"
    "SenzaUguale\r\n"
    "\tTab\t=\tvalore\t\r\n"
    "Virgolette=\"  spazi  \"\r\n"
    "Apici='x'\r\n"
    "Spaiate=\"abc'\r\n"
    "Doppia=1\r\n"
    "DOPPIA=2\r\n"
    "[ altra ]\r\n"
    "Chiave = a=b\r\n"
    "[Società]\r\n"
    "Città=Forlì\r\n"
    "[GENERALE]\r\n"
    "Ditta=Seconda\r\n"
    "Solo=qui";

TEST_F(IniFileTest, Lettura) {
  Scrivi(kEsempio);
  struct Caso {
    const char *sezione, *chiave;
    bool trovata;
    const char* valore;
  };
  const Caso casi[] = {
      {"Generale", "Ditta", true, "Rossi Srl"},
      {"generale", "DITTA", true, "Rossi Srl"},  // first section wins
      {"Generale", "percorso", true, "C:\\Dati"},
      {"Generale", "Vuota", true, ""},
      {"Generale", ";Nascosta", false, ""},
      {"Generale", "Nascosta", false, ""},
      {"Generale", "Rientrata", false, ""},
      {"Generale", "SenzaUguale", false, ""},
      {"Generale", "tab", true, "valore"},
      {"Generale", "Virgolette", true, "  spazi  "},
      {"Generale", "Apici", true, "x"},
      {"Generale", "Spaiate", true, "\"abc'"},
      {"Generale", "doppia", true, "1"},
      {"ALTRA", "chiave", true, "a=b"},
      {"SOCIETÀ", "CITTÀ", true, "Forlì"},
      {"Generale", "Solo", false, ""},
      {"Generale", "Manca", false, ""},
      {"Manca", "Ditta", false, ""},
  };
  for (const auto& c : casi) {
    // Filled beforehand to prove that a failed look-up leaves the caller's default alone, while a
    // key with nothing after the equals sign is found and does overwrite it with an empty string.
    std::string v = "predefinito";
    EXPECT_EQ(vb::LeggiProfilo(ini_, c.sezione, c.chiave, v), c.trovata)
        << c.sezione << "/" << c.chiave;
    EXPECT_EQ(v, c.trovata ? c.valore : "predefinito") << c.sezione << "/" << c.chiave;
  }
}

TEST_F(IniFileTest, FileMancante) {
  std::string v = "predefinito";
  EXPECT_FALSE(vb::LeggiProfilo(ini_, "A", "x", v));
  EXPECT_EQ(v, "predefinito");
  EXPECT_TRUE(vb::SezioniProfilo(ini_).empty());
  EXPECT_TRUE(vb::ChiaviProfilo(ini_, "A").empty());
}

TEST_F(IniFileTest, BomFineRigaEAnsi) {
  // The byte order mark must be skipped or the first header is not seen as one. The bytes E0 and
  // E8 are not valid UTF-8 here, so they are read in the Windows code page and come back as UTF-8.
  // The two kinds of line ending are mixed on purpose.
  Scrivi("\xEF\xBB\xBF[A]\r\nx=1\r\n[Societ\xE0]\nDitta=Caff\xE8 Bar\n");
  std::string v;
  ASSERT_TRUE(vb::LeggiProfilo(ini_, "a", "X", v));
  EXPECT_EQ(v, "1");
  ASSERT_TRUE(vb::LeggiProfilo(ini_, "SOCIETÀ", "ditta", v));
  EXPECT_EQ(v, "Caffè Bar");
}

TEST_F(IniFileTest, ElenchiSezioniEChiavi) {
  Scrivi(kEsempio);
  // Names come in file order, trimmed, in their first spelling; the later [GENERALE] adds no
  // entry.
  EXPECT_EQ(vb::SezioniProfilo(ini_), (std::vector<std::string>{"Generale", "altra", "Società"}));
  using Coppie = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(vb::ChiaviProfilo(ini_, "altra"), (Coppie{{"Chiave", "a=b"}}));
  // The nine are Ditta, Percorso, Vuota, Tab, Virgolette, Apici, Spaiate, Doppia and DOPPIA. The
  // listing keeps both spellings of the repeated key, though a look-up gives only the first, and
  // leaves out the comments, SenzaUguale and the second section.
  EXPECT_EQ(vb::ChiaviProfilo(ini_, "generale").size(), 9u);
  EXPECT_EQ(vb::ChiaviProfilo(ini_, "generale").front(), (Coppie::value_type{"Ditta", "Rossi Srl"}));
}

TEST_F(IniFileTest, OgniChiamataRileggeIlFile) {
  std::string v;
  Scrivi("[A]\nx=1\n");
  ASSERT_TRUE(vb::LeggiProfilo(ini_, "A", "x", v));
  EXPECT_EQ(v, "1");
  Scrivi("[A]\nx=2\n");  // another process changed it
  ASSERT_TRUE(vb::LeggiProfilo(ini_, "A", "x", v));
  EXPECT_EQ(v, "2");
}

// One write with the full bytes expected after it. No value means the key is deleted; no key means
// the whole section is.
struct CasoScrittura {
  const char* nome;
  std::string prima;
  const char* sezione;
  std::optional<std::string_view> chiave, valore;
  std::string dopo;
};

// Keeps the case name, not a byte dump, in the test listing.
void PrintTo(const CasoScrittura& c, std::ostream* os) { *os << c.nome; }

class IniScritturaTest : public IniFileTest, public ::testing::WithParamInterface<CasoScrittura> {};

TEST_P(IniScritturaTest, SoloLeRigheToccateCambiano) {
  const auto& c = GetParam();
  Scrivi(c.prima);
  ASSERT_TRUE(vb::ScriviProfilo(ini_, c.sezione, c.chiave, c.valore));
  EXPECT_EQ(Contenuto(), c.dopo);
  // Reads the entry back through the same library: found with the value just written, or not found
  // after a deletion. A deleted section has no key to ask for.
  if (c.chiave) {
    std::string v;
    EXPECT_EQ(vb::LeggiProfilo(ini_, c.sezione, *c.chiave, v), c.valore.has_value());
    if (c.valore) {
      EXPECT_EQ(v, *c.valore);
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp_), fs::directory_iterator()), 1)
      << "temporary file left behind";
}

// Key stands in both sections, so an edit that lands in the wrong one changes the result.
const std::string kDueSezioni = "; testa\r\n[A]\r\n  Key = vecchio\r\ny=2\r\n\r\n[B]\r\nKey=b\r\n";

// In the first row, KEY finds the line "  Key = vecchio" and rewrites it as "  Key=nuovo": indent
// and spelling stay, the spaces round the equals sign go. A new key follows the last line that is
// not blank, so z=3 comes right after y=2 and before the empty line. New lines take the ending the
// file already uses. The encoding is chosen line by line, so one write can add a header in the
// code page and an entry in UTF-8. Row names become test names and must be unique, with letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Casi, IniScritturaTest,
    ::testing::Values(
        CasoScrittura{"SostituisceSulPosto", kDueSezioni, "a", "KEY", "nuovo",
                      "; testa\r\n[A]\r\n  Key=nuovo\r\ny=2\r\n\r\n[B]\r\nKey=b\r\n"},
        CasoScrittura{"AggiungeDopoUltimaRigaPiena", kDueSezioni, "A", "z", "3",
                      "; testa\r\n[A]\r\n  Key = vecchio\r\ny=2\r\nz=3\r\n\r\n[B]\r\nKey=b\r\n"},
        CasoScrittura{"AggiungeSezioneInFondo", kDueSezioni, "Nuova", "k", "v",
                      kDueSezioni + "\r\n[Nuova]\r\nk=v\r\n"},
        CasoScrittura{"AggiungeSezioneConFineLf", "[A]\nx=1", "B", "k", "v",
                      "[A]\nx=1\n\n[B]\nk=v\n"},
        CasoScrittura{"UltimaRigaSenzaFine", "[A]\nx=1", "A", "z", "3", "[A]\nx=1\nz=3\n"},
        CasoScrittura{"PrimaChiaveVince", "[A]\nx=1\nX=2\n", "A", "x", "9", "[A]\nx=9\nX=2\n"},
        CasoScrittura{"BomMantenuto", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", "2",
                      "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
        // What we write is in the legacy programs' code page, like the rest.
        CasoScrittura{"RigheAnsiIntatte", "[A]\r\nd=Caff\xE8\r\nx=1\r\n", "A", "x", "Città €",
                      "[A]\r\nd=Caff\xE8\r\nx=Citt\xE0 \x80\r\n"},
        CasoScrittura{"ChiaveUtf8RiscrittaInAnsi", "[A]\nCittà=1\n", "A", "città", "Forlì",
                      "[A]\nCitt\xE0=Forl\xEC\n"},
        CasoScrittura{"FuoriDalCodiceAnsiRestaUtf8", "[A]\nx=1\n", "Città", "Nome", "東京",
                      "[A]\nx=1\n\n[Citt\xE0]\nNome=東京\n"},
        // "È" and a non-breaking space in the code page are valid UTF-8 for
        // another letter: such a line stays UTF-8 so that it reads back.
        CasoScrittura{"AnsiAmbiguoRestaUtf8", "[A]\nx=1\n", "A", "x", "È\u00A0ok",
                      "[A]\nx=È\u00A0ok\n"},
        CasoScrittura{"BomResoUtf8", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", "Città",
                      "\xEF\xBB\xBF[A]\r\nx=Città\r\n"},
        CasoScrittura{"CancellaChiave", kDueSezioni, "A", "key", nullopt,
                      "; testa\r\n[A]\r\ny=2\r\n\r\n[B]\r\nKey=b\r\n"},
        CasoScrittura{"CancellaSezione", kDueSezioni, "a", nullopt, nullopt,
                      "; testa\r\n[B]\r\nKey=b\r\n"},
        CasoScrittura{"CancellaSoloPrimaSezione", "[A]\nx=1\n[B]\n[a]\nx=2\n", "A", nullopt,
                      nullopt, "[B]\n[a]\nx=2\n"},
        CasoScrittura{"CancellaChiaveMancante", kDueSezioni, "A", "manca", nullopt, kDueSezioni},
        CasoScrittura{"CancellaSezioneMancante", kDueSezioni, "C", nullopt, nullopt, kDueSezioni},
        CasoScrittura{"StessoValore", kDueSezioni, "B", "key", "b", kDueSezioni}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(IniFileTest, CreaFileECartelle) {
  const std::string nuovo = (tmp_ / "Dati/Ditta1/nuovo.ini").string();
  ASSERT_TRUE(vb::ScriviProfilo(nuovo, "Generale", "Ditta", "Rossi"));
  std::string v;
  ASSERT_TRUE(vb::LeggiProfilo(nuovo, "generale", "ditta", v));
  EXPECT_EQ(v, "Rossi");
  std::ifstream in(nuovo, std::ios::binary);
  // With no earlier text to follow, lines end in LF and no blank line comes before the first
  // header.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Generale]\nDitta=Rossi\n");
}

TEST_F(IniFileTest, CancellareSuFileMancanteNonLoCrea) {
  const fs::path nuovo = tmp_ / "Dati/nuovo.ini";
  // Deleting what is not there counts as done, and must not make the folder on the way to it
  // either.
  EXPECT_TRUE(vb::ScriviProfilo(nuovo.string(), "A", "x", nullopt));
  EXPECT_TRUE(vb::ScriviProfilo(nuovo.string(), "A", nullopt, nullopt));
  EXPECT_FALSE(fs::exists(nuovo.parent_path()));
}

TEST_F(IniFileTest, PermessiMantenuti) {
  Scrivi("[A]\nx=1\n");
  // The rewrite puts a new file in place of the old one, so these rights survive only if they are
  // carried over.
  const auto permessi = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(ini_, permessi);
  ASSERT_TRUE(vb::ScriviProfilo(ini_, "A", "x", "2"));
  EXPECT_EQ(fs::status(ini_).permissions(), permessi);
}

// What happens to the temporary file of a rewrite, in order, as the
// kernel reports it: its mode may change only while it is still empty, so
// nobody the old file kept out can open the new one and read it.
TEST_F(IniFileTest, IlTemporaneoHaIPermessiFinaliPrimaDelContenuto) {
  struct Caso {
    fs::perms permessi;
    mode_t maschera;
  };
  using P = fs::perms;
  const Caso casi[] = {
      {P::owner_read | P::owner_write, 022},
      {P::owner_read | P::owner_write | P::group_read, 077},  // the mask must not narrow it
      {P::owner_read | P::owner_write | P::group_read | P::group_write | P::others_read, 022},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(static_cast<int>(c.permessi));
    Scrivi("[Db]\nPWD=vecchia\n");
    fs::permissions(ini_, c.permessi);
    const int in = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(in, 0);
    // Watching starts after the old content is written, so that the events come from the rewrite
    // alone.
    ASSERT_GE(inotify_add_watch(in, tmp_.c_str(), IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM),
              0);
    const mode_t vecchia = umask(c.maschera);
    const bool scritto = vb::ScriviProfilo(ini_, "Db", "PWD", "segreta");
    // The mask belongs to the whole process, so it is put back before any check that could leave
    // the test early.
    umask(vecchia);
    ASSERT_TRUE(scritto);
    std::vector<uint32_t> eventi;
    alignas(inotify_event) char buf[8192];
    // The descriptor does not block: once the queue is empty, read returns -1 and the loop ends.
    for (ssize_t n; (n = read(in, buf, sizeof buf)) > 0;) {
      for (char* q = buf; q < buf + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(q);
        if (e->len && std::string(e->name).starts_with(".velnor.ini.tmp")) eventi.push_back(e->mask);
        // Records vary in length: the name follows the fixed part, and len counts its padding too.
        q += sizeof(inotify_event) + e->len;
      }
    }
    close(in);
    ASSERT_FALSE(eventi.empty());
    EXPECT_TRUE(eventi.front() & IN_CREATE);
    // Stays true from the first write on. Created, rights changed, written, moved passes; created,
    // written, rights changed fails at the third event.
    bool scritti = false;
    for (uint32_t m : eventi) {
      if (m & IN_MODIFY) scritti = true;
      EXPECT_FALSE(scritti && (m & IN_ATTRIB)) << "permessi cambiati dopo la scrittura";
    }
    EXPECT_TRUE(scritti);
    // The last thing seen under the temporary name is its move away, so the content was complete
    // before it took the ini's place.
    EXPECT_TRUE(eventi.back() & IN_MOVED_FROM);
    EXPECT_EQ(fs::status(ini_).permissions(), c.permessi);
    EXPECT_EQ(Contenuto(), "[Db]\nPWD=segreta\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp_), fs::directory_iterator()), 1);
  }
}

// Section names of a large file come back in linear time (each new name
// was compared with all the earlier ones). Not a timing: the figures are in
// the benchmark; here only the answer for a file of many sections.
TEST_F(IniFileTest, MoltiSezioniTutteUnaVolta) {
  std::string dati;
  for (int i = 0; i < 20000; ++i) dati += "[Sezione" + std::to_string(i) + "]\nx=1\n";
  dati += "[sezione7]\n[SEZIONE19999]\n[Àncora]\n[àNCORA]\n";
  Scrivi(dati);
  const auto nomi = vb::SezioniProfilo(ini_);
  // 20000 numbered names plus Àncora; the other three added headers differ from earlier ones only
  // in case, accented letters included.
  ASSERT_EQ(nomi.size(), 20001u);
  EXPECT_EQ(nomi[7], "Sezione7");
  EXPECT_EQ(nomi[19999], "Sezione19999");
  EXPECT_EQ(nomi.back(), "Àncora");
}

TEST_F(IniFileTest, ErroriRestituisconoFalse) {
  Scrivi("[A]\nx=1\n");
  // A file where a folder should be: the path cannot be created.
  EXPECT_FALSE(vb::ScriviProfilo(ini_ + "/sotto/x.ini", "A", "x", "1"));
  // Line breaks would split the entry into other lines.
  EXPECT_FALSE(vb::ScriviProfilo(ini_, "A", "x", "uno\ndue"));
  EXPECT_FALSE(vb::ScriviProfilo(ini_, "A\r\n[B", "x", "1"));
  // Written out, this would be x=y=1, which reads back as key x with the value y=1.
  EXPECT_FALSE(vb::ScriviProfilo(ini_, "A", "x=y", "1"));
  EXPECT_FALSE(vb::ScriviProfilo(ini_, "A", "", "1"));
  EXPECT_EQ(Contenuto(), "[A]\nx=1\n");
}

TEST_F(IniFileTest, CartellaNonScrivibile) {
  const fs::path sola = tmp_ / "sola";
  fs::create_directories(sola);
  fs::permissions(sola, fs::perms::owner_read | fs::perms::owner_exec);
  // Some accounts, root among them, can write here whatever the rights say, so the refusal is
  // tested only where this trial file cannot be made.
  if (std::ofstream(sola / "prova")) {
    fs::permissions(sola, fs::perms::owner_all);
    GTEST_SKIP() << "permissions are not enforced for this user";
  }
  EXPECT_FALSE(vb::ScriviProfilo((sola / "x.ini").string(), "A", "x", "1"));
  fs::permissions(sola, fs::perms::owner_all);
}

TEST_F(IniFileTest, PercorsoWindowsConMaiuscoleDiverse) {
  const char* vecchia = std::getenv("VELNOR_ROOT");
  // Copied, because the pointer from getenv may no longer hold the old value after setenv.
  const std::optional<std::string> radice = vecchia ? std::optional<std::string>(vecchia) : nullopt;
  // Drive D: now lies in the folder d under the test's own. Only EXPECT checks may stand between
  // here and the restore at the end: a failed ASSERT would return early and leave the variable
  // changed for later tests.
  setenv("VELNOR_ROOT", tmp_.c_str(), 1);
  fs::create_directories(tmp_ / "d/Dati");
  ini_ = (tmp_ / "d/Dati/Velnor.INI").string();
  Scrivi("[Ditta]\r\nNome=Rossi\r\n");
  std::string v;
  EXPECT_TRUE(vb::LeggiProfilo(R"(D:\DATI\velnor.ini)", "ditta", "nome", v));
  EXPECT_EQ(v, "Rossi");
  // Written into the existing file, not into a second one spelled differently.
  EXPECT_TRUE(vb::ScriviProfilo(R"(d:\dati\VELNOR.ini)", "Ditta", "Nome", "Bianchi"));
  EXPECT_EQ(Contenuto(), "[Ditta]\r\nNome=Bianchi\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp_ / "d/Dati"), fs::directory_iterator()), 1);
  if (radice) setenv("VELNOR_ROOT", radice->c_str(), 1);
  else unsetenv("VELNOR_ROOT");
}

}  // namespace
