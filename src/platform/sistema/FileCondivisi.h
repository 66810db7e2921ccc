#pragma once
// The rights of the files the programs make where other accounts work too.
//
// On a terminal server each user has an account of their own, often with
// a umask (077) that keeps every new file to its maker. The company's
// file, the menu's database and the folders they lie in are the users'
// common ground: a file one account makes there (the menu's database and
// the side files SQLite makes beside it, a new company, a presence file,
// an ini, a log, a print) must be open to the others as the place is,
// whatever that account's umask. A file made in a folder of one's own (the
// home, a private temporary folder, /tmp itself) keeps the umask.
//
// The rule, here and nowhere else:
// - beside the file it belongs to (`modello`, the company file for its
//   presence file or its rebuilt copy): read and write as that file's
//   rights allow;
// - in a folder its group may write (but a public temporary folder, open
//   to everyone and sticky as /tmp and /dev/shm are: there each file is
//   its maker's): read and write for the folder's group as the folder
//   gives them, and for everyone when everyone may write the folder;
// - anywhere else, the umask's.
// A file or folder made in a shared folder takes that folder's group (the
// company file's, beside it) when its maker belongs to it, with or without
// the folder's setgid.
//
// SQLite makes a database's -wal, -shm and -journal with the database
// file's own rights: a database made by Prepara gives them to its side
// files too.
#include <sys/types.h>

#include <optional>
#include <string>

namespace vb::condivisi {

// The permission bits a new file at `file` takes; nothing where they are
// the umask's.
std::optional<mode_t> Diritti(const std::string& file, const std::string& modello = {});

// Makes `file`, empty, when it is missing, showing under its name with its
// rights from the first moment: another account that opens it meanwhile is
// never refused. Nothing is made where the umask rules. True when the file
// is there now (made here or by another), false when it is left to the
// caller, whose own opening then makes it or says why it cannot.
bool Prepara(const std::string& file, const std::string& modello = {});

// The group a new file at `file` takes: the company file's for a file
// beside it that its group may use, the folder's in a shared folder; only
// a group this account belongs to (a folder without setgid would give the
// maker's own, which the other accounts are not in). Nothing where the
// umask rules.
std::optional<gid_t> Gruppo(const std::string& file, const std::string& modello = {});

// What a file this account cannot open shows of itself, for the message
// that tells it: its owner, its group and its rights ("rw-------"), and
// the command that opens it to the accounts of the group of its folder
// (run by its owner or the administrator). Nothing when the file is not
// there, or this account may read and write it.
struct DirittiFile {
  std::string proprietario, gruppo, diritti, comando;
};
std::optional<DirittiFile> NonApribile(const std::string& file);

// open(2) of `file` with `flag` (O_CREAT among them) and O_CLOEXEC, the
// file made by Prepara when missing. -1 and errno as open's.
int Apri(const std::string& file, int flag, const std::string& modello = {});

// Gives a file this account has just made and nobody reads yet (a
// temporary that will take the name `destinazione`) the rights of a new
// file there. Nothing where the umask rules.
void Adatta(const std::string& fatto, const std::string& destinazione, const std::string& modello = {});
void Adatta(int fd, const std::string& destinazione, const std::string& modello = {});

// Makes the folders missing on the way to `cartella`. One made in a shared
// folder takes that folder's rights (setgid, sticky and all), from the
// first moment; elsewhere the umask's. True when the folder is there.
bool CreaCartelle(const std::string& cartella);

}  // namespace vb::condivisi
