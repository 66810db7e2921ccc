// The filling of a message text's numbered parts (%1..%9), the one place
// a table's text takes what only the moment knows.
#include "platform/linguaggio/TestiMessaggi.h"

namespace messaggi {

namespace {
ControlloParti gControllo = nullptr;
}

ControlloParti ImpostaControlloParti(ControlloParti c) {
  const ControlloParti prima = gControllo;
  gControllo = c;
  return prima;
}

void PartiDifformi(std::string_view testo, std::size_t chieste, std::size_t date) {
  if (gControllo) gControllo(testo, chieste, date);
}

std::string Riempi(std::string_view testo, std::initializer_list<std::string_view> parti) {
  std::string r;
  r.reserve(testo.size());
  for (std::size_t i = 0; i < testo.size(); ++i) {
    const char c = testo[i];
    if (c == '%' && i + 1 < testo.size() && testo[i + 1] >= '1' && testo[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(testo[i + 1] - '1');
      if (n < parti.size()) r += *(parti.begin() + n);
      ++i;
      continue;
    }
    r += c;
  }
  return r;
}

}  // namespace messaggi
