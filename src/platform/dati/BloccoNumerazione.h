#pragma once
// The numbering of new documents held by one program at a time. A new
// document takes the highest number of its year plus one: read outside the
// transaction that stores it, two programs saving at once read the same
// highest number and all but one meet the unique key. Read under this
// lock, inside that transaction, the number cannot be taken by another
// program until this one commits or rolls back, and whoever waits on the
// lock reads the number committed meanwhile.
#include <cstdint>
#include <string>

namespace dati {

class Connessione;

// Takes the numbering of `tabella` for `anno` on `c`, in the open
// workspace transaction (3034 without one), held to its end:
// - a SQLite file: the connection joins the transaction now, its write
//   lock taken through the busy wait (3260 when another program keeps it
//   past the wait): one writer at a time, so nothing is committed by
//   another program between this read and this commit;
// - the server: a transaction-scoped advisory lock on a key of the table
//   and the year, waited for within the session's lock wait (3260 past
//   it). The transaction must read committed rows: one at a stricter level
//   would read the numbers as they were before the wait, and is refused
//   (3219), the user told why.
void BloccaNumerazione(Connessione& c, const std::string& tabella, int16_t anno);

// The server's first key of the lock of `tabella` (the second is the
// year): negative, so that it never meets the keys of the programs'
// presence, which are not; the same for a table in any case of letters.
int32_t ChiaveNumerazione(const std::string& tabella);

}  // namespace dati
