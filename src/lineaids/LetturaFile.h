#pragma once
// Reader files: the text files a portable barcode reader (or any program)
// writes, one record a line, and the import layout (an ini section) that
// says where each value stands in a record.
//
// The cutting rules are those of the line window's imports: a fixed layout
// cuts by position and length, a separated one counts separators, a quoted
// one counts the fields written between double quotes. Everything here is
// free of the window, so the rules can be checked on their own.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lettura {

// One import layout, as the ini section holds it (texts as read, the
// separator already turned into its character when given as a code).
struct Tracciato {
  std::string FileOrigine;
  std::string FissoSep = "F";
  std::string Separatore;
  int16_t CodInizio = 0, CodLung = 0;
  int16_t QtaInizio = 0, QtaLung = 0;
  int16_t ImpUniInizio = 0, ImpUniLung = 0;
  int16_t ImpTotInizio = 0, ImpTotLung = 0;
  std::string ExePrima, CancFile, CodArtSeqRic, AddArtPrima, AddArtDopo, CodArtInizIdent;
  // The first key whose number is no 16-bit whole number (a site's typing
  // slip such as 99999999999), with the text it holds; "" when none. Such
  // a layout is refused when an import would use it, never at the
  // window's load.
  std::string ChiaveErrata, ValoreErrato;
};

// The message refusing a layout with a wrong number, naming the section
// and the key.
std::string MsgTracciatoErrato(const std::string& psSezione, const Tracciato& t);

// Reads a layout from its ini section through psIni (key, default -> value)
// into t. pbAbil is the availability of the import: cleared when the
// layout is unusable (no code field; at the window's load also no file, a
// fixed field without its length, a separated layout without separator);
// while it is cleared nothing is read. pbDisTool: the window's load,
// which applies the full checks. True when the layout passed its first
// check (a code field, and a file at load), so the rest of it was read.
// A number out of range raises nothing: it is noted in ChiaveErrata and the
// checks that would hide the import are skipped, so that the user who
// starts it is told which key to mend.
using LettoreIni = std::function<std::string(const std::string& psChiave, const std::string& psDefault)>;
bool LeggiTracciato(const LettoreIni& psIni, bool pbDisTool, bool& pbAbil, Tracciato& t);

// Field n (from 1) of a separated record: n - 1 separators skipped (found
// without regard to case), up to the next one; enclosing double quotes
// removed when on both sides; trimmed. "" for n < 1 or past the last field.
std::string CampoSeparato(const std::string& psRiga, const std::string& psSeparatore, int piNumCampo);

// Field n (from 1) of a quoted record: only text between double quotes
// makes a field, what stands between fields is ignored; inside a field two
// double quotes are one double quote. An empty field ("") counts like any
// other, so the fields after it keep their numbers. A field whose closing
// quote is missing runs to the end of the record. Trimmed; "" for n < 1 or
// past the last field.
std::string CampoApici(const std::string& psRiga, int piNumCampo);

// Field n (from 1) of a record of a layout that is not fixed: separated
// when the layout says "S", quoted otherwise.
std::string CampoNumerato(const Tracciato& t, const std::string& psRiga, int piNumCampo);

// The characters from position piInizio (from 1) for piLung, trimmed; ""
// past the end. A position below 1 raises error 5, as the reading of a
// record with a wrong layout must end the import.
std::string CampoFisso(const std::string& psRiga, int piInizio, int piLung);

// The code, quantity and value of one record as the layout cuts them.
// piQualeImp: 0 no value, 1 total value of the line, 2 unit value; a value
// of 0 counts as absent and the total wins over the unit value. qtaVuota:
// the layout has a quantity and this record leaves it blank (read as 0).
struct Record {
  std::string codice;
  double qta = 0;
  double imp = 0;
  int16_t qualeImp = 0;
  bool qtaVuota = false;
};
Record TagliaRecord(const Tracciato& t, const std::string& psRiga);

// A reader file opened for sequential reading. Lines end at CR LF, LF or a
// lone CR, mixed in one file as they come; a line that is valid UTF-8 is
// taken as it is, any other as Windows-1252 (the readers' own code page).
// NUL bytes become blanks: no record can cut a statement short.
class FileRighe {
 public:
  // False when the file cannot be opened (it is then not open).
  bool Apri(const std::string& psPercorso);
  bool Aperto() const { return in_ && in_->is_open(); }
  // The next line, without its line end; false at the end of the file.
  bool LeggiRiga(std::string& psRiga);
  // The next line that holds a record (blank lines are passed over); false
  // at the end of the file.
  bool LeggiRecord(std::string& psRiga);
  // The number (from 1) of the line LeggiRiga gave last.
  long NumRiga() const { return numRiga_; }
  bool FineFile();
  void Chiudi();

 private:
  std::unique_ptr<std::ifstream> in_;
  bool primaRiga_ = true;
  long numRiga_ = 0;

 public:
  // The import's account of the file: records met, the lines of the
  // records not loaded once the user chose to skip them all, and those
  // loaded with the quantity 0 because the record left it blank.
  long record = 0;
  bool saltaScarti = false;
  std::vector<std::pair<long, std::string>> scartati;
  std::vector<long> qtaVuote;
};

// The end of an import that skipped records: how many and which lines, at
// most 30 lines of them and then "..............".
std::string MsgRecordScartati(const std::string& psFile, const std::vector<std::pair<long, std::string>>& pScartati);

}  // namespace lettura
