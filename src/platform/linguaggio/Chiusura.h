#pragma once
// The close of what a piece of work opened (a recordset, a progress bar),
// on its way out after an error or at its end, when there is nothing
// left to do with a failure of the close itself.
#include <utility>

namespace vb {

// Runs `chiudi` and drops whatever it raises. Only for tidying up: a
// recordset already closed, or whose connection is lost, has nothing left
// to release, and the error that matters (the one being reported, or none)
// is not to be replaced by the close's own.
template <class Chiudi>
void ChiudiComunque(Chiudi&& chiudi) noexcept {
  try {
    std::forward<Chiudi>(chiudi)();
  } catch (...) {
  }
}

}  // namespace vb
