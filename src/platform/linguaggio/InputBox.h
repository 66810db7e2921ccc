#pragma once
// The run time's input box: a prompt, a text field with a default, OK and
// Cancel. As with the message box the window belongs to the user-interface
// backend, which installs itself here; until one does, the box answers ""
// (Cancel), so batch runs and tests never block on a window nobody sees.
#include <functional>
#include <string>

namespace vb {

using GestoreInputBox = std::function<std::string(const std::string& prompt, const std::string& titolo,
                                                  const std::string& predefinito)>;

// The text typed, "" when cancelled; an empty title takes the program's.
std::string InputBox(const std::string& prompt, const std::string& titolo = {},
                     const std::string& predefinito = {});
// The title and the answer offered by name, in the legacy's order: a box
// with the program's title names its answer alone,
// InputBox(prompt, OpzInputBox{.predefinito = testo}) (with its type: bare
// braces could also make the title).
struct OpzInputBox {
  std::string titolo = {};
  std::string predefinito = {};
};
inline std::string InputBox(const std::string& prompt, const OpzInputBox& o) {
  return InputBox(prompt, o.titolo, o.predefinito);
}
// Installs the window backend (or a test's scripted answers); returns the
// previous one. An empty handler restores the default.
GestoreInputBox ImpostaGestoreInputBox(GestoreInputBox gestore);

}  // namespace vb
