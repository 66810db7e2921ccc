#include "platform/linguaggio/TestiMessaggi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/CartellaTemp.h"

namespace {

enum class MsgProva { Semplice, ConParti, Percento };
inline constexpr messaggi::Voce<MsgProva> kMsgProva[] = {
    {.nome = MsgProva::Semplice, .testo = "Codice non valido"},
    {.nome = MsgProva::ConParti, .testo = "Impossibile salvare %1 con stato %2"},
    {.nome = MsgProva::Percento, .testo = "Sconto 10% sul %1"},
};
constexpr const auto& Tabella(MsgProva) { return kMsgProva; }
static_assert(messaggi::InOrdine(kMsgProva));

enum class MsgFuoriPosto { A, B };
inline constexpr messaggi::Voce<MsgFuoriPosto> kFuoriPosto[] = {
    {.nome = MsgFuoriPosto::B, .testo = "b"},
    {.nome = MsgFuoriPosto::A, .testo = "a"},
};
static_assert(!messaggi::InOrdine(kFuoriPosto));

// The parts a text asks for, read as the filling reads them; a text that
// skips a number does not compile in a table.
static_assert(messaggi::Segnaposti("Codice non valido") == 0);
static_assert(messaggi::Segnaposti("Sconto 10% sul %1") == 1);
static_assert(messaggi::Segnaposti("%2 e %1") == 2);
static_assert(messaggi::SenzaBuchi("%2 e %1"));
static_assert(!messaggi::SenzaBuchi("Numero %1 del %3"));
static_assert(!messaggi::SenzaBuchi("Solo %2"));

// A table in several languages, as the build writes it from a file with
// "lingue it en de".
enum class DidProva { Pagina, Di };
inline constexpr std::string_view kCodiciDidProva[] = {"it", "en", "de"};
inline constexpr messaggi::Traduzioni<DidProva, 3> kDidProvaLingue[] = {
    {.nome = DidProva::Pagina, .testi = {"Pagina %1", "Page %1", "Seite %1"}},
    {.nome = DidProva::Di, .testi = {"di", "of", "von"}},
};
constexpr const auto& TabellaLingue(DidProva) { return kDidProvaLingue; }
constexpr const auto& CodiciLingue(DidProva) { return kCodiciDidProva; }
static_assert(messaggi::InOrdine(kDidProvaLingue));
static_assert(messaggi::StessiSegnaposti(kDidProvaLingue));
// A translation asking for a part its Italian text does not give, or
// skipping one, is refused.
inline constexpr messaggi::Traduzioni<DidProva, 2> kPartiDiverse[] = {{.nome = DidProva::Pagina, .testi = {"Pagina %1", "Page"}}};
static_assert(!messaggi::StessiSegnaposti(kPartiDiverse));
inline constexpr messaggi::Traduzioni<DidProva, 2> kBuco[] = {{.nome = DidProva::Pagina, .testi = {"%1 %2", "%2 %2"}}};
static_assert(!messaggi::StessiSegnaposti(kBuco));

TEST(TestiMessaggi, ATextIsReadByItsNameWithItsPartsFilledIn) {
  struct Caso {
    MsgProva nome;
    std::vector<std::string> parti;
    std::string atteso;
  };
  const std::vector<Caso> casi = {
      {MsgProva::Semplice, {}, "Codice non valido"},
      {MsgProva::ConParti, {"Ddt", "E"}, "Impossibile salvare Ddt con stato E"},
      // a part left out leaves nothing in its place
      {MsgProva::ConParti, {"Ddt"}, "Impossibile salvare Ddt con stato "},
      // a part holding a placeholder is not read again
      {MsgProva::ConParti, {"%2", "x"}, "Impossibile salvare %2 con stato x"},
      // a '%' not followed by a digit stays
      {MsgProva::Percento, {"totale"}, "Sconto 10% sul totale"},
  };
  // The program's own reading of a part left out or given over: the check
  // that fails a test on it is the one thing told, here to this test.
  static std::vector<std::size_t> difformi;
  difformi.clear();
  const messaggi::ControlloParti prima = messaggi::ImpostaControlloParti(
      [](std::string_view, std::size_t chieste, std::size_t date) { difformi.push_back(chieste * 10 + date); });
  for (const Caso& c : casi) {
    std::string t;
    if (c.parti.empty()) t = messaggi::Testo(c.nome);
    else if (c.parti.size() == 1) t = messaggi::Testo(c.nome, {c.parti[0]});
    else t = messaggi::Testo(c.nome, {c.parti[0], c.parti[1]});
    EXPECT_EQ(t, c.atteso);
  }
  messaggi::ImpostaControlloParti(prima);
  // Only the two-part text given one part was told (2 asked, 1 given).
  EXPECT_EQ(difformi, (std::vector<std::size_t>{21}));
}

// A caption kept in a constant table (a toolbar's row) is the table's own
// text, made at compile time; one with a variable part is told, as a part
// left out is.
inline constexpr const char* kDidascaliaFissa = messaggi::Fisso(MsgProva::Semplice);
static_assert(std::string_view(kDidascaliaFissa) == "Codice non valido");

TEST(TestiMessaggi, AFixedCaptionIsTheTablesTextAndHasNoParts) {
  EXPECT_STREQ(kDidascaliaFissa, "Codice non valido");
  EXPECT_EQ(kDidascaliaFissa, kMsgProva[0].testo.data());
  static std::vector<std::size_t> difformi;
  difformi.clear();
  const messaggi::ControlloParti prima = messaggi::ImpostaControlloParti(
      [](std::string_view, std::size_t chieste, std::size_t date) { difformi.push_back(chieste * 10 + date); });
  EXPECT_STREQ(messaggi::Fisso(MsgProva::ConParti), "Impossibile salvare %1 con stato %2");
  messaggi::ImpostaControlloParti(prima);
  EXPECT_EQ(difformi, (std::vector<std::size_t>{20}));
}

TEST(TestiMessaggi, ATextIsReadInALanguageByItsCode) {
  EXPECT_EQ(messaggi::TestoIn(DidProva::Pagina, "en", {"3"}), "Page 3");
  EXPECT_EQ(messaggi::TestoIn(DidProva::Di, "de"), "von");
  EXPECT_EQ(messaggi::TestoIn(DidProva::Di, "it"), "di");
  // a language the file does not have reads the first one
  EXPECT_EQ(messaggi::TestoIn(DidProva::Pagina, "fr", {"2"}), "Pagina 2");
}

// The build's reading of a file of texts: what it writes from a good one,
// and the files it refuses, naming the line.
TEST(TestiMessaggi, AFileOfTextsInSeveralLanguagesNeedsEveryColumn) {
  prova::CartellaTemp dir("testi");
  const auto genera = [&](const std::string& testo, std::string& uscita) {
    dir.Scrivi("Prova.testi", testo);
    const std::string comando = std::string("\"") + DDT_CMAKE + "\" -DDDT_RADICE=" + dir.Dir().string() +
                                " -DDDT_TESTI=" + dir.Percorso("Prova.testi") + " -DDDT_USCITA=" +
                                dir.Percorso("Prova_Messaggi.h") + " -P \"" + DDT_TESTI_CMAKE + "\" > " +
                                dir.Percorso("uscita.txt") + " 2>&1";
    const int codice = std::system(comando.c_str());
    uscita = dir.Leggi("uscita.txt");
    return codice == 0;
  };
  std::string uscita;
  ASSERT_TRUE(genera("enum DidProva\nlingue it en de\nPagina\tPagina;%1\tPage [%1]\tSeite %1\n", uscita)) << uscita;
  const std::string h = dir.Leggi("Prova_Messaggi.h");
  EXPECT_NE(h.find("{.nome = DidProva::Pagina, .testo = \"Pagina;%1\"}"), std::string::npos) << h;
  EXPECT_NE(h.find("{.nome = DidProva::Pagina, .testi = {\"Pagina;%1\", \"Page [%1]\", \"Seite %1\"}}"),
            std::string::npos)
      << h;
  EXPECT_NE(h.find("kCodiciDidProva[] = {\"it\", \"en\", \"de\"}"), std::string::npos) << h;

  struct Caso {
    std::string testo, detto;
  };
  for (const Caso& c : {Caso{"enum X\nlingue it en de\nA\tuno\tone\n", "A has 2 texts for the 3 languages"},
                        Caso{"enum X\nlingue it en de\nA\tuno\t\tein\n", "A has no text in en"},
                        Caso{"enum X\nlingue it en\nA\t\tone\n", "A has no text in it"},
                        Caso{"enum X\nlingue it en\nA\tuno\tone\t\n", "A has 3 texts for the 2 languages"},
                        Caso{"enum X\nA\tuno\nlingue it en\n", "goes once, after the enum line"}}) {
    EXPECT_FALSE(genera(c.testo, uscita)) << c.testo;
    EXPECT_NE(uscita.find("Prova.testi:"), std::string::npos) << uscita;
    EXPECT_NE(uscita.find(c.detto), std::string::npos) << uscita;
  }
}

}  // namespace
