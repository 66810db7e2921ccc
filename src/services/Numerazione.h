#pragma once
// The next number of a new document taken where no other program can take
// it meanwhile: inside the transaction that stores the document, under the
// numbering's lock of its table and year (platform/dati/BloccoNumerazione.h),
// held until that transaction ends. ComLock.CalcProssNum reads the same
// number without a lock, as a proposal to show.
#include <cstdint>
#include <string>

namespace Numerazione {

// The highest number of `piAnno` in `psTabella` (column `psColonna`, the
// year in column Anno) plus one, 1 for the first, read on the company
// connection after the numbering's lock is taken. Needs the workspace
// transaction open (utilprg::TransInizio); the number stays this
// program's until it ends. Raises 3260 when another program keeps the
// numbering past the wait, 3219 on a server transaction that does not
// read committed rows, 3034 without a transaction.
int32_t ProssNumBloccato(int16_t piAnno, const std::string& psTabella, const std::string& psColonna);

}  // namespace Numerazione
