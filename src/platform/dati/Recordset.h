#pragma once
// One open recordset: the rows of a query, a current position with BOF and
// EOF, bookmarks, and the edit buffer through which an updatable recordset
// (open type 2) writes its rows back.
//
// Rows are read from the engine as the caller moves, in blocks: opening a
// query of a million rows reads the first block only. A recordset whose
// engine can read its rows again from the same moment keeps a window of
// them, and a move back before the window reads again from the first row;
// an updatable one keeps beside the window the rows it changed or added
// (written to the tables by their key) and which rows it deleted, and lays
// them over the rows read again. Otherwise every row read is kept. A move to the last row or a search that
// finds nothing read the rest; a new row does not when the engine can count
// the rows not read yet: it takes its place after them and is held apart
// until they are read, and a move to the rows just before it reads them
// from the end of the result, in the cursor's own snapshot, when the
// order tells the rows apart (the engine then computes those rows alone);
// otherwise the engine passes over the rows far before them unread, when
// it can (the server moves its cursor, SQLite steps without the values). The row count is exact
// whenever asked: the engine counts the rows not read yet when it can,
// else they are read; RigheNote() answers what is known without either.
//
// What the layer writes and what it refuses:
// - a recordset writes to the stored tables whose whole primary key is among
//   its columns; new rows and deletions go to the main one (the table with
//   the most columns in the result); a column of an expression or of a table
//   without its key cannot be written (3164), a read-only snapshot (open
//   type 4) not at all (3027);
// - an update changes the row only if it still holds what was read (numbers
//   compared to the fourth decimal); otherwise 3197 and nothing is written;
// - a new row is kept at the end of the rows, as the legacy dynaset did.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dati/Motore.h"
#include "platform/dati/Traduttore.h"
#include "platform/linguaggio/Variant.h"

namespace dati {

class GestDatabase;

// A stored table a recordset may write to.
struct TabellaScrivibile {
  std::string nome;            // stored table
  std::string qualificatore;   // alias in the query
  std::vector<int> chiave;     // field indexes of its key
  std::vector<int> campi;      // field indexes that are its columns
};

// What a recordset works out from its query's columns: the names it finds
// them by, the tables it may write to, the length of each stored text.
// Worked out once for the statements of a shape (GestDatabase keeps it with
// their translation) and shared by the recordsets opened on them.
struct Disposizione {
  std::vector<ColonnaUscita> colonne;
  std::vector<TipoCampo> tipi;  // by column, as the engine is asked to give them
  bool conStella = false;       // a "*" the engine expands: names from its answer
  std::unordered_map<std::string, int> nomi;  // folded "name", "qual.name", "table.name"
  std::vector<TabellaScrivibile> scrivibili;
  std::string principale;       // the one taking new rows and deletions ("" when none)
  std::vector<int> lunghezze;   // by column: a stored text's length, else 0

  // The field a caller's name finds (-1 none), with the name as kept here
  // (empty when not kept): names as callers spell them are resolved once
  // for all the recordsets of the shape, since a window reads each field of
  // every record it shows by its name.
  std::pair<std::string_view, int> Risolvi(std::string_view nome) const;

 private:
  struct HashTesto {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  mutable std::mutex risoltiMutex_;
  mutable std::unordered_map<std::string, int, HashTesto, std::equal_to<>> risolti_;
};
// The layout of `colonne`; the catalog of `motore` is read only when a
// column comes from a stored table.
std::shared_ptr<const Disposizione> Disponi(std::vector<ColonnaUscita> colonne, Connessione& motore);

// A vector held by a shared layout, read as the vector itself.
template <class T>
class Elenco {
 public:
  Elenco() = default;
  explicit Elenco(const std::vector<T>& v) : v_(&v) {}
  const T& operator[](size_t i) const { return (*v_)[i]; }
  size_t size() const { return v_->size(); }
  bool empty() const { return v_->empty(); }
  typename std::vector<T>::const_iterator begin() const { return v_->begin(); }
  typename std::vector<T>::const_iterator end() const { return v_->end(); }

 private:
  static inline const std::vector<T> kVuoto{};
  const std::vector<T>* v_ = &kVuoto;
};

class Recordset {
 public:
  Recordset(GestDatabase& db, std::string connessione, std::string sql, int tipo);

  // ---- position
  bool BOF() const { return pos_ < 0 || Vuoto(); }
  bool EOF_() const { return pos_ >= noti_ || Vuoto(); }
  bool NessunaCorrente() const;
  long RecordCount() const;
  // Live rows known so far, without counting those not read yet; FineNota()
  // tells whether they are all (the last row has been read). A list shows
  // these, and asks the exact count only when the user goes to the end.
  long RigheNote() const { return vive_; }
  bool FineNota() const { return finito_; }
  // Reads on until at least `n` live rows are known or the rows end; the
  // live rows known then.
  long LeggiFinoA(long n) const;
  // Rows read from the engine so far.
  long RigheLette() const { return lette_; }
  // Of those, the rows passed over without their values on the way to a
  // row far ahead.
  long RigheSaltate() const { return saltate_; }
  // Rows held in memory now.
  long RigheInMemoria() const { return static_cast<long>(righe_.size()); }
  // 0-based place of the current row among the live rows; -1 off the rows.
  long AbsolutePosition() const;
  void SetAbsolutePosition(long p);
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  // A bookmark names a row for as long as the recordset is open.
  std::string Bookmark() const;
  void SetBookmark(const std::string& b);

  // ---- fields
  int NumCampi() const { return static_cast<int>(colonne_.size()); }
  const ColonnaUscita& Campo(int i) const { return colonne_[static_cast<size_t>(i)]; }
  // Index of a field named bare, by table or by alias, in any letter case;
  // -1 when absent.
  int Indice(std::string_view nome) const;
  const vb::Variant& Valore(int i) const;  // of the row being edited, else the current row
  const vb::Variant& Leggi(std::string_view nome) const;

  // ---- changes
  void AddNew();
  void Edit();
  void Scrivi(std::string_view nome, const vb::Variant& valore);
  void Update();
  void CancelUpdate() { modo_ = Modo::Nessuno; }
  void Delete();
  bool InModifica() const { return modo_ != Modo::Nessuno; }
  // A row being added (AddNew), not yet written: it has no place among the
  // rows read until its Update.
  bool InAggiunta() const { return modo_ == Modo::Nuovo; }
  // The row last added or updated.
  void VaiUltimoMod();

  // ---- reading again
  void Requery(const std::string& condizioneAggiunta = {});
  // Reads the current row alone again, by the query with `condizione`
  // added (one that holds for this row only, its key): the columns the
  // query joins or computes show what the tables hold now, the row keeps
  // its place and the other rows are not read again. False, nothing
  // changed, when the query no longer gives exactly one row for it.
  bool RileggiCorrente(const std::string& condizione);

  // ---- search in memory (FindFirst / FindNext with a criterion of the
  // legacy dialect over the fields); NoMatch tells the outcome.
  void FindFirst(const std::string& criterio);
  void FindNext(const std::string& criterio);
  bool NoMatch() const { return nonTrovato_; }

  bool Aggiornabile() const { return tipo_ == 2 && !principale_.empty(); }
  // The defined size of field `campo`, as the legacy library gave it: the
  // length of a stored text column, the bytes of the other kinds, 0 for a
  // memo, an expression or a column the catalogue does not know.
  int32_t Dimensione(int campo) const;
  const std::string& Sql() const { return sql_; }

 private:
  enum class Modo { Nessuno, Nuovo, Modifica };
  using TabScrivibile = TabellaScrivibile;

  // No live row can appear any more: rows are read ahead whenever all those
  // read so far are deleted.
  bool Vuoto() const { return vive_ == 0; }
  void Carica(const std::string& condizione);
  // Reads at least `almeno` more rows, unless the result ends first; false
  // when there was nothing left to read.
  bool LeggiAltre(size_t almeno) const;
  // Row `i` is in memory, if the result has it.
  bool Presente(long i) const {
    return (i >= base_ && i < Fine()) || InCoda(i) || ((!esaurito_ || i < base_) && LeggiFino(i));
  }
  // Row `i` is one added after rows not read yet, held apart.
  bool InCoda(long i) const { return coda_ >= 0 && !esaurito_ && i >= coda_ && i >= Fine() && i < noti_; }
  bool LeggiFino(long i) const;
  bool LeggiDallaFine(long da) const;
  long Fine() const { return base_ + static_cast<long>(righe_.size()); }
  std::vector<vb::Variant>& Riga(long i) const {
    if (i >= Fine() && coda_ >= 0) return modificate_.find(i)->second;
    return righe_[static_cast<size_t>(i - base_)];
  }
  bool Cancellata(long i) const {
    return i < static_cast<long>(cancellate_.size()) && cancellate_[static_cast<size_t>(i)];
  }
  void LeggiTutte() const;
  void Posiziona(long pos);
  std::vector<vb::Variant>& Corrente();
  const TabScrivibile* TabellaDi(int campo) const;
  void Trova(const std::string& criterio, long da);
  void ControllaLunghezza(const std::string& testo, int campo) const;

  GestDatabase& db_;
  std::string conn_, sql_;
  int tipo_;
  // The layout of the query's columns, shared with the other recordsets of
  // its shape; the columns and writable tables are read through it.
  std::shared_ptr<const Disposizione> disp_;
  Elenco<ColonnaUscita> colonne_;
  // The last few names asked for, compared whole before any hashing: a walk
  // reads the same handful of fields row after row. The names are those the
  // layout keeps.
  struct NomeRecente {
    std::string_view nome;
    int indice;
  };
  mutable std::vector<NomeRecente> recenti_;
  // The rows read so far, as the engine gave them (taken over whole, no
  // copy), and which of them this recordset deleted. Reading more is no
  // change the caller sees, so the const queries may do it.
  mutable std::unique_ptr<Cursore> cursore_;
  mutable bool finito_ = true;    // the whole count is known
  mutable bool esaurito_ = true;  // the cursor has no more rows in this pass
  mutable std::vector<std::vector<vb::Variant>> righe_;  // rows base_ .. Fine() - 1
  mutable long base_ = 0;
  bool finestra_ = false;           // read again when needed
  // The rows this recordset changed or added, by place, laid over the rows
  // as they are read (again): the window lets them go like the others.
  mutable std::map<long, std::vector<vb::Variant>> modificate_;
  // The place of the first row added while the engine's rows were not all
  // read (their count, from the engine); -1 when none was. Such rows live
  // in modificate_ until the reading reaches them.
  long coda_ = -1;
  mutable long noti_ = 0;           // rows known to exist
  mutable std::vector<bool> cancellate_;  // by row; empty for a read-only window
  mutable long vive_ = 0;
  mutable long lette_ = 0;
  mutable long saltate_ = 0;
  mutable bool riavvolto_ = false;  // read again from the first row since it opened
  long cancellateN_ = 0;
  long pos_ = -1;
  Modo modo_ = Modo::Nessuno;
  std::vector<vb::Variant> buffer_;
  std::vector<bool> scritto_;
  Elenco<TabScrivibile> scrivibili_;  // none unless updatable (open type 2)
  std::string principale_;
  long ultimoMod_ = -1;
  bool nonTrovato_ = false;
};

// Rows a read-only recordset keeps in memory at least (tests make it small).
void ImpostaFinestraRighe(long righe);
long FinestraRighe();

}  // namespace dati
