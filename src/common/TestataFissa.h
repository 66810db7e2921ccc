#pragma once
// The read-only panel `picFisso` on top of the windows a DDT's lines open
// (the line window, the level rows of a line): the document they belong
// to, as the opener's header members give it (DatiTestataForm). Three rows:
// reference number, date, document type; the invoice document, its date,
// the customer with its two name lines; the customer's reference, price
// list, currency and rate. The year is bound but never seen.
#include "common/DatiTestataForm.h"
#include "common/DisegnoForm.h"

namespace TestataFissa {

inline constexpr int kRighe = 3;

// Draws the panel at the top of the window, `larghezza` wide and `righe`
// rows high (kRighe and more: the rows below are the caller's, drawn with
// the panel as the container). The panel is disabled; no container is in
// force afterwards.
ui::Controllo& Crea(DisegnoForm& d, long larghezza, int righe = kRighe);

// Shows the document's header members in the panel.
void Mostra(ui::Form& f, const DatiTestataForm& t);

}  // namespace TestataFissa
