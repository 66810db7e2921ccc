#pragma once
// The program ended without its windows' close: a signal (a logout, the
// terminal closed) or the display gone. Its work is given up as the windows'
// close without saving gives it up, with no question: nothing half stored,
// the lines' working rows emptied, the locks it holds released.
namespace avvio {

// Runs once, from the event loop; `segnale` is the signal's number, 0 for
// the display gone.
void FineSenzaSalvare(int segnale);

// How long, in seconds, the end may take before the process is ended
// anyway (a server that does not answer).
inline constexpr unsigned kLimiteFineS = 30;

}  // namespace avvio
