// Every test program fails the test that asks for a message text with more
// or fewer parts than its %N: the program itself goes on quietly, so only a
// test can tell the caller's slip from the translator's.
#include <gtest/gtest.h>

#include <string>

#include "platform/linguaggio/TestiMessaggi.h"

namespace {

void Difformi(std::string_view testo, std::size_t chieste, std::size_t date) {
  ADD_FAILURE() << "Il testo \"" << std::string(testo) << "\" vuole " << chieste << " parti, ne ha avute " << date;
}

const bool kImpostato = [] {
  messaggi::ImpostaControlloParti(&Difformi);
  return true;
}();

}  // namespace
