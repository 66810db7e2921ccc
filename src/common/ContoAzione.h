#pragma once
// One account per action of the user (the outermost event, ui::Evento):
// once a commit of the action is known stored, whatever fails after it in
// the same action (the server lost or refusing to connect again, a
// statement it cancels, its disk full, rights it refuses, a lock it kept)
// meets each call in turn, and each would tell its own raw error, "non
// eseguita" among them, of work that is stored. The account holds what
// the action tells from then on, and tells it once when the action is
// over: as it came when nothing failed, else as one text saying what was
// stored, what is left to do and the causes.
#include <functional>
#include <string>

#include "platform/linguaggio/Errore.h"

namespace ContoAzione {

// The one text of a stored action that met failures after its commit:
// `cause` their words for the technician, one a line, without what they
// say of the operation not made; `altro` whatever else was told meanwhile
// (empty when nothing).
using Testo = std::function<std::string(const std::string& cause, const std::string& altro)>;

// A commit of the action stood. Until the action is over its notices are
// held (questions are asked when they come); `testo` makes the one text.
// Outside an action nothing is held. Within an account already open the
// first text stays.
void Salvato(Testo testo);
// Whether an account is open: a commit of the action under way stood.
bool Aperto();
// What the action left undone besides (the document's lock kept): told in
// the one text, and a failure of its own. Nothing when empty or no
// account is open.
void Rimasto(const std::string& testo);

// Whether a text is one an error's window shows ("Errore(3151): ...").
bool ErroreMostrato(const std::string& testo);
// A failure's words as the technician reads them after a stored save:
// without the number an error's window puts before them and the engine's
// name it puts after them, nor what they say the failure cost.
std::string Causa(const std::string& testo);

}  // namespace ContoAzione
