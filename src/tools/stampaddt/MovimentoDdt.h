#pragma once
// The warehouse movement of a DDT, posted by its first print as the suite's
// print program does: the movement header (MovMagTes) with the cause of the
// DDT's document type, one detail row (MovMagDett) per article line, its
// level rows (MovMagLiv), serial numbers (MovMagMatr) and lot rows
// (MovMagRintraccia); then each row goes on the stock progressives, the
// article's costs and, where the cause names a supplier, the supplier
// record, through the same engine that the restore runs backwards. The
// DDT keeps the movement's keys in NumMovim / AnnoMovim.
//
// The rows written are exactly those the restore takes off again: detail
// rows only of articles of the article master, level rows under their
// detail row, and the progressives walked level rows first (when the
// company keeps levels), then detail rows.
#include <string>

namespace dati {
class GestDatabase;
}

namespace stampaddt {

// The program-wide settings the warehouse engine reads (quantity and
// currency decimals, supplier records, levels), from the company
// parameters; the print program reads them once at start.
void LeggiImpostazioniMagazzino();

// Posts the movement of DDT `anno`/`numRif` and stores its keys in the DDT.
// Nothing when the DDT has a movement already or its document type names
// no warehouse cause (0 then); else the movement's number. To be run inside
// the caller's transaction; the engine works on `db`/`conn` whatever the
// program-wide company handle (G()) holds, which is given back as it was.
// Errors are raised.
long RegistraMovimentoDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif);

}  // namespace stampaddt
