#pragma once
// Closing, at a test's end, the grid windows of a DDT (its expenses, the
// serials of a line and their chooser) that the test left open: none calls
// its opener back (the opener is being torn down too), and the opener is
// forgotten also by a window that was not open.
#include "expenses/frmSpeseDoc.h"
#include "lots/frmCercaMatr.h"
#include "lots/frmDdtMatr.h"
#include "platform/dati/Recordset.h"

namespace prova {

// A grid window unloaded without calling its opener back; with
// pbAnnullaRiga the row being edited is dropped first, so that the unload
// asks nothing.
template <class F>
void ChiudiGriglia(F& f, bool pbAnnullaRiga) {
  if (f.Caricata()) {
    f.ofrmTest = nullptr;
    if (pbAnnullaRiga && f.ogComlin().Recordset() && f.ogComlin().Recordset()->InModifica())
      f.ogComlin().Recordset()->CancelUpdate();
    f.Unload();
  }
  f.ofrmTest = nullptr;
}

inline void ChiudiSpese() { ChiudiGriglia(FrmSpeseDoc(), true); }

// The chooser first: it calls the serials' window back.
inline void ChiudiMatricole(bool pbAnnullaRiga) {
  frmCercaMatr& c = FrmCercaMatr();
  if (c.Caricata()) {
    c.ofrmTest = nullptr;
    c.Unload();
  }
  ChiudiGriglia(FrmDdtMatr(), pbAnnullaRiga);
}

}  // namespace prova
