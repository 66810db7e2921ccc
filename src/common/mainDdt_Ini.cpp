// mainDdt (common/mainDdt.h): writing a key into the ini file that holds
// it (the program's or the database's), or deleting a key or a section.
// The closing routines are in mainDdt_Chiusura.cpp, the decode hook in
// mainDdt_PrepDecod.cpp.
#include <exception>

#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/mainDdt.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/IniFile.h"

namespace mainDdt {

// Works in two steps: first one target file is settled, then a single ScriviProfilo call changes
// it. An error raised while the file is being chosen reaches the caller; one raised by the write
// comes back as False.
vb::Variant ScriviIni(const ParScriviIni& a) {
  // The names bind to the fields of ParScriviIni by position, so a change in the order of its
  // fields must be repeated here.
  const auto& [psSezione, psChiave, psValore, pvMsg, pvCreaSeManca, piQualeIni, pbCancSez, pbCancChiave, pvFile] = a;
  const bool msg = pvMsg.IsMissing() ? false : pvMsg.ToBool();
  const bool creaSeManca = pvCreaSeManca.IsMissing() ? true : pvCreaSeManca.ToBool();
  const auto avvisa = [&](MsgComuni n) { vb::MsgBox(messaggi::Testo(n, {psValore, psSezione, psChiave})); };
  const auto& fc = vb::FunzioniComuni::Istanza();
  const Globali& g = G();

  std::string file;
  if (!pvFile.IsMissing()) {
    file = pvFile.ToString();
  } else {
    std::string letto;
    // The program's ini is asked first, so a key found in both files is changed there and the
    // database's copy stays as it is.
    if (fc.LeggiIniFile(psSezione, psChiave, vb::Variant(""), letto, g.gsFileIni) != 0) {
      file = g.gsFileIni;
    } else if (!g.gsFileIniDb.empty() && !vb::UgualeTesto(g.gsFileIniDb, g.gsFileIni) &&
               fc.LeggiIniFile(psSezione, psChiave, vb::Variant(""), letto, g.gsFileIniDb) > 0) {
      file = g.gsFileIniDb;
    } else if (creaSeManca) {
      // With piQualeIni 2 and no database ini set, the new key still goes to the program's ini.
      file = piQualeIni >= 2 && !g.gsFileIniDb.empty() ? g.gsFileIniDb : g.gsFileIni;
    } else {
      if (msg) avvisa(MsgComuni::IniNonAggiornatoRicerca);
      return false;
    }
  }

  try {
    bool ok;
    // The section flag is tested first: with both flags set the whole section goes, not just the
    // key. In either deletion psValore is not written and serves only the messages.
    if (pbCancSez) {
      ok = vb::ScriviProfilo(file, psSezione, std::nullopt, std::nullopt);
    } else if (pbCancChiave) {
      ok = vb::ScriviProfilo(file, psSezione, psChiave, std::nullopt);
    } else {
      ok = vb::ScriviProfilo(file, psSezione, psChiave, psValore);
    }
    if (!ok) {
      if (msg) avvisa(MsgComuni::IniNonAggiornatoScrittura);
      return false;
    }
    return true;
  } catch (const std::exception&) {
    if (msg) avvisa(MsgComuni::IniNonAggiornatoEccezione);
    return false;
  }
}

}  // namespace mainDdt
