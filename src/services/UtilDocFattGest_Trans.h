#pragma once
// The copy of a document's rows inside a caller's transaction.
#include <cstdint>
#include <string>

#include "services/UtilDocFattGest.h"

namespace UtilDocFattGest {

// CopiaRighe's copy itself, for a caller whose transaction undoes a failed
// copy: nothing is shown, the error reaches the caller.
void CopiaDocumento(int16_t piAnno, int32_t plNumRif, const std::string& pvTabOrig, const std::string& pvTabDest,
                    bool pbNumRif, const Coppie& pvCoppie = {});

}  // namespace UtilDocFattGest
