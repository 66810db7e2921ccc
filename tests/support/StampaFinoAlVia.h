#pragma once
// A stand-in print program that runs until the test lets it end, however
// late a busy machine runs the test: one with a time of its own ("sleep 1")
// may be over before the test has looked at it running, or before the test
// has done what the print program is meant to have done before its end.
//
//   StampaFinoAlVia stampa(dir_);
//   ... "Comando=" + stampa.Comando() in the menu's ini, the print asked ...
//   stampa.Via();          // the print program ends now
//
// It ends also with the test's folder, and after two minutes at the most,
// so that a test that stopped halfway leaves nothing running.
#include <string>

#include "support/CartellaTemp.h"

namespace prova {

class StampaFinoAlVia {
 public:
  explicit StampaFinoAlVia(const CartellaTemp& dir) : dir_(dir) {
    dir_.Scrivi("stampa-fino-al-via.sh", "i=0\nwhile [ -d '" + dir_.Dir().string() + "' ] && [ ! -e '" +
                                             dir_.Percorso("via") +
                                             "' ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i + 1)); done\n");
  }
  ~StampaFinoAlVia() { Via(); }
  StampaFinoAlVia(const StampaFinoAlVia&) = delete;
  StampaFinoAlVia& operator=(const StampaFinoAlVia&) = delete;

  // The print program's command line, for the menu's ini.
  std::string Comando() const { return "sh '" + dir_.Percorso("stampa-fino-al-via.sh") + "'"; }
  // Lets it end (within a tenth of a second).
  void Via() const { dir_.Scrivi("via", ""); }

 private:
  const CartellaTemp& dir_;
};

}  // namespace prova
