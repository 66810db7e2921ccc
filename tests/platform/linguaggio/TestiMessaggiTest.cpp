#include "platform/linguaggio/TestiMessaggi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
