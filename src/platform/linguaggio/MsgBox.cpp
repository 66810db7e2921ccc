// The run time's plain message box: the code behind MsgBox.h, where its purpose
// is told.
#include "platform/linguaggio/MsgBox.h"

#include <cstdio>

namespace vb {

namespace {

// Built at first use, so it is ready even for a call made while other globals are being
// initialised.
std::string& Titolo() {
  static std::string t = "Ddt";
  return t;
}

int Predefinito(const std::string& testo, int pulsanti, const std::string& titolo) {
  std::fprintf(stderr, "[%s] %s\n", titolo.c_str(), testo.c_str());
  // The low three bits are the set of buttons; icon and default button are higher bits. 4 + 32 +
  // 256 = 292 gives 4 here, and its second-button bit makes the answer vbNo.
  const int tipo = pulsanti & 7;
  const bool secondo = (pulsanti & vbDefaultButton2) != 0;
  const bool terzo = (pulsanti & vbDefaultButton3) != 0;
  switch (tipo) {
    case vbOKCancel: return secondo ? vbCancel : vbOK;
    case vbAbortRetryIgnore: return terzo ? vbIgnore : secondo ? vbRetry : vbAbort;
    case vbYesNoCancel: return terzo ? vbCancel : secondo ? vbNo : vbYes;
    case vbYesNo: return secondo ? vbNo : vbYes;
    case vbRetryCancel: return secondo ? vbCancel : vbRetry;
    default: return vbOK;
  }
}

}  // namespace

// Looks at the set of buttons alone: unlike Predefinito, it ignores which one is the default.
int RispostaDiRifiuto(int pulsanti) {
  switch (pulsanti & 7) {
    case vbOKCancel: case vbYesNoCancel: case vbRetryCancel: return vbCancel;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNo: return vbNo;
    default: return vbOK;
  }
}

namespace {

GestoreMsgBox& Gestore() {
  static GestoreMsgBox g = Predefinito;
  return g;
}

}  // namespace

int MsgBox(const std::string& testo, int pulsanti, const std::string& titolo) {
  return Gestore()(testo, pulsanti, titolo.empty() ? Titolo() : titolo);
}

// The previous handler is copied out before being replaced, so a caller can install its own for a
// while and then put the old one back.
GestoreMsgBox ImpostaGestoreMsgBox(GestoreMsgBox gestore) {
  GestoreMsgBox prima = Gestore();
  Gestore() = gestore ? std::move(gestore) : GestoreMsgBox(Predefinito);
  return prima;
}

// Refers to the live title: a later ImpostaTitoloApplicazione changes what the holder of the
// reference sees.
const std::string& TitoloApplicazione() { return Titolo(); }
void ImpostaTitoloApplicazione(std::string titolo) { Titolo() = std::move(titolo); }

}  // namespace vb
