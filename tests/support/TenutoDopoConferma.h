#pragma once
// The company file taken by another program right after one of the
// program's commits: what an action does after its commit (its tidy-ups:
// working rows emptied, the lock's state and release) meets the file held,
// as when another user's save takes the file the moment this one lets it
// go and then stops.
//
// Every connection the process opens from Arma() on (the company's, its
// reading handles) is watched: the first commit of a transaction that
// wrote `tabella` is followed, its write lock already let go, by another
// connection's write transaction on the file, held until Rilascia() or the
// object's end. Connections opened before are not watched: arm it before
// the company is opened.
//
//   prova::TenutoDopoConferma tenuto;
//   tenuto.Arma(file, "DdtDett");   // then open the company
//   ... the action ...              // held from its commit of DdtDett on
//   tenuto.Preso();                 // whether the hold came
//
// The watching takes SQLite's own after-commit hook (wal_hook), which also
// runs its automatic checkpoint: on a connection that wrote the table the
// checkpoint is run here the same way.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "support/FileTenuto.h"

namespace prova {

class TenutoDopoConferma {
 public:
  TenutoDopoConferma() = default;
  ~TenutoDopoConferma() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(Osserva));
    Rilascia();
    if (Attivo() == this) Attivo() = nullptr;
  }
  TenutoDopoConferma(const TenutoDopoConferma&) = delete;
  TenutoDopoConferma& operator=(const TenutoDopoConferma&) = delete;

  // From the next commit of a transaction writing `tabella` (any case) on
  // a connection opened from now on, the file `file` held.
  void Arma(const std::string& file, const std::string& tabella) {
    file_ = file;
    tabella_ = Minuscolo(tabella);
    armato_ = true;
    Attivo() = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(Osserva));
  }
  // No hold at the next commit (the test's own writes before the action).
  void Disarma() { armato_ = false; }
  void Riarma() { armato_ = true; }

  bool Preso() const { return tenuto_ != nullptr; }
  void Rilascia() { tenuto_.reset(); }

 private:
  static TenutoDopoConferma*& Attivo() {
    static TenutoDopoConferma* a = nullptr;
    return a;
  }
  static std::string Minuscolo(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  }

  static void Scritta(void* arg, int, const char*, const char* tabella, sqlite3_int64) {
    TenutoDopoConferma* t = Attivo();
    if (!t || !t->armato_ || Minuscolo(tabella ? tabella : "") != t->tabella_) return;
    t->toccate_.insert(arg);
    // SQLite sets its own checkpoint in that place once the extensions
    // have run at the opening: taken here, at the first write watched.
    sqlite3_wal_hook(static_cast<sqlite3*>(arg), Confermata, arg);
  }
  static void Annullata(void* arg) {
    if (TenutoDopoConferma* t = Attivo()) t->toccate_.erase(arg);
  }
  static int Confermata(void* arg, sqlite3* db, const char* nome, int pagine) {
    // SQLite's automatic checkpoint, which this hook takes the place of.
    if (pagine >= 1000) sqlite3_wal_checkpoint(db, nome);
    TenutoDopoConferma* t = Attivo();
    if (!t || !t->toccate_.erase(arg) || !t->armato_ || t->tenuto_) return SQLITE_OK;
    t->armato_ = false;
    t->tenuto_ = std::make_unique<FileTenuto>(t->file_);
    return SQLITE_OK;
  }
  static int Osserva(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_update_hook(db, Scritta, db);
    sqlite3_rollback_hook(db, Annullata, db);
    return SQLITE_OK;
  }

  std::string file_, tabella_;
  bool armato_ = false;
  std::set<void*> toccate_;  // the connections whose open transaction wrote the table
  std::unique_ptr<FileTenuto> tenuto_;
};

}  // namespace prova
