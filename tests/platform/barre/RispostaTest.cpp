// A hook's answer: the value it goes back as through a call by name, read
// back as the same answer, and how the bar reads any other value a hook
// called by name hands back.
#include <gtest/gtest.h>

#include <string>

#include "platform/barre/Risposta.h"
#include "platform/linguaggio/Variant.h"

namespace {

using barre::Risposta;

TEST(Risposta, EachAnswerGoesBackAsTheValueTheBarReadsAsTheSameAnswer) {
  struct Caso {
    Risposta risposta;
    vb::Variant valore;
  };
  const Caso casi[] = {
      {Risposta::Prosegui(), vb::Variant(int16_t(0))},
      {Risposta::Ferma(), vb::Variant(int16_t(1))},
      {Risposta::Ferma("DataRif"), vb::Variant("DataRif")},
      {Risposta::Ferma("0"), vb::Variant("0")},
      {Risposta::Ferma("Stato dei lotti non aggiornato"), vb::Variant("Stato dei lotti non aggiornato")},
      {Risposta::Riprova(), vb::Variant(int16_t(4))},
  };
  for (const Caso& c : casi) {
    const vb::Variant v = c.risposta.Valore();
    EXPECT_EQ(v.VarType(), c.valore.VarType()) << c.valore.ToString();
    EXPECT_EQ(v.ToString(), c.valore.ToString());
    const Risposta letta = Risposta::DaValore(v);
    EXPECT_EQ(letta.Come(), c.risposta.Come()) << c.valore.ToString();
    EXPECT_EQ(letta.Motivo(), c.risposta.Motivo());
  }
}

TEST(Risposta, AValueNoAnswerGivesStopsUnlessEmptyOrZero) {
  struct Caso {
    vb::Variant valore;
    bool ferma;
    const char* campo;
  };
  const Caso casi[] = {
      {vb::Variant(), false, ""},
      {vb::Variant(vb::Null), false, ""},
      {vb::Missing, false, ""},
      {vb::Variant(""), false, ""},
      {vb::Variant(int16_t(0)), false, ""},
      {vb::Variant(0.0), false, ""},
      {vb::Variant(false), false, ""},
      {vb::Variant(int16_t(1)), true, ""},
      {vb::Variant(static_cast<long>(3022)), true, ""},  // an error a hook raised
      {vb::Variant(true), true, ""},
      {vb::Variant(4), true, ""},  // a Long 4 is no retry
      {vb::Variant("1"), true, "1"},
      {vb::Variant("Livelli"), true, "Livelli"},
  };
  for (const Caso& c : casi) {
    const Risposta r = Risposta::DaValore(c.valore);
    EXPECT_EQ(r.Fermata(), c.ferma) << c.valore.ToString();
    EXPECT_EQ(r.Motivo(), c.campo) << c.valore.ToString();
  }
}

TEST(Risposta, AStopSaysWhatItIsAboutAndARetryIsNoStop) {
  const Risposta r = Risposta::Ferma("Articolo");
  EXPECT_TRUE(r.Fermata());
  EXPECT_EQ(r.Motivo(), "Articolo");
  EXPECT_FALSE(Risposta().Fermata());
  EXPECT_TRUE(Risposta().Prosegue());
  EXPECT_EQ(Risposta().Motivo(), "");
  EXPECT_FALSE(Risposta::Riprova().Fermata());
  EXPECT_FALSE(Risposta::Riprova().Prosegue());
}

}  // namespace
