// Cutting reader-file records and reading the files themselves.
#include "lineaids/LetturaFile.h"

#include <cstdint>

#include "lineaids/LetturaFile_Messaggi.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"

namespace lettura {

// Reads the keys in order into t. The lambda `intero` notes the first bad number, and `errato`
// lets the later checks tell a bad number from a missing one. After an early False the fields not
// yet reached keep what t held before, so they count only after True.
bool LeggiTracciato(const LettoreIni& psIni, bool pbDisTool, bool& pbAbil, Tracciato& t) {
  if (!pbAbil) return false;
  const auto& fc = vb::FunzioniComuni::Istanza();
  t.ChiaveErrata.clear();
  t.ValoreErrato.clear();
  auto intero = [&](const char* chiave) -> int16_t {
    const std::string testo = psIni(chiave, "0");
    const double v = fc.ValDouble(vb::Variant(testo), true, true);
    // The test is made on the double, before the narrowing to 16 bits, and the half units leave
    // room for rounding: 32767.4 passes, 32767.5 is refused.
    if (!(v > INT16_MIN - 0.5 && v < INT16_MAX + 0.5)) {
      if (t.ChiaveErrata.empty()) {
        t.ChiaveErrata = chiave;
        t.ValoreErrato = testo;
      }
      // A bad number reads as 0, just like a missing key, so a check that takes 0 as "absent" has
      // to ask `errato` too.
      return 0;
    }
    return fc.ValInt(vb::Variant(testo), true, true);
  };
  auto errato = [&] { return !t.ChiaveErrata.empty(); };
  t.FileOrigine = psIni("FileOrigine", "");
  t.CodInizio = intero("CodInizio");
  // A CodInizio of 99999999999 arrives here as 0 but leaves the import available, with the key
  // noted. A missing FileOrigine at load still clears it.
  if ((t.CodInizio == 0 && !errato()) || (t.FileOrigine.empty() && pbDisTool)) {
    pbAbil = false;
    return false;
  }
  t.QtaInizio = intero("QtaInizio");
  t.ImpUniInizio = intero("ImpUniInizio");
  t.ImpTotInizio = intero("ImpTotInizio");
  t.FissoSep = psIni("FissoSep", "F");
  // A FissoSep that is neither "F" nor "S" reads no lengths and no separator; CampoNumerato then
  // cuts its records as quoted ones.
  if (vb::UgualeTesto(t.FissoSep, "F")) {
    t.CodLung = intero("CodLung");
    t.QtaLung = intero("QtaLung");
    t.ImpUniLung = intero("ImpUniLung");
    t.ImpTotLung = intero("ImpTotLung");
    // A length of 0 matters only for a field that has a start: QtaInizio 14 with QtaLung 0 hides
    // the import, QtaInizio 0 does not. The reading goes on and still returns True, so the caller
    // has to look at pbAbil as well.
    if (pbDisTool && !errato() && (t.CodLung == 0 || (t.QtaLung == 0 && t.QtaInizio > 0) ||
                      (t.ImpUniLung == 0 && t.ImpUniInizio > 0) || (t.ImpTotLung == 0 && t.ImpTotInizio > 0)))
      pbAbil = false;
  } else if (vb::UgualeTesto(t.FissoSep, "S")) {
    t.Separatore = psIni("Separatore", "");
    if (t.Separatore.empty()) {
      if (pbDisTool) pbAbil = false;
    } else {
      // A whole number from 1 to 255 is taken as a character code, so "59" becomes ";" and "9" a
      // tab. Other text stays the separator as written. The bounds keep the cast within one byte.
      const double codice = fc.ValDouble(vb::Variant(t.Separatore), true, true);
      if (codice > 0 && codice < 256 && codice == static_cast<int>(codice))
        t.Separatore = vb::DaWindows1252(std::string(1, static_cast<char>(static_cast<int>(codice))));
    }
  }
  t.ExePrima = psIni("ExePrima", "");
  t.CancFile = psIni("CancFile", "");
  t.CodArtSeqRic = vb::Trim(psIni("CodArtSeqRic", ""));
  t.AddArtPrima = psIni("AddArtPrima", "");
  t.AddArtDopo = psIni("AddArtDopo", "");
  t.CodArtInizIdent = psIni("CodArtInizIdent", "");
  return true;
}

std::string MsgTracciatoErrato(const std::string& psSezione, const Tracciato& t) {
  return messaggi::Testo(MsgLetturaFile::TracciatoErrato, {psSezione, t.ChiaveErrata, t.ValoreErrato});
}

std::string MsgRecordScartati(const std::string& psFile, const std::vector<std::pair<long, std::string>>& pScartati) {
  std::string s = messaggi::Testo(pScartati.size() == 1 ? MsgLetturaFile::RecordScartato : MsgLetturaFile::RecordScartati,
                                  {psFile, std::to_string(pScartati.size())});
  size_t n = 0;
  for (const auto& [riga, motivo] : pScartati) {
    // Exactly 30 records are listed without dots; the 31st adds the dots and ends the list, while
    // the heading still gives the full count.
    if (++n > 30) {
      s += "\r\n..............";
      break;
    }
    s += "\r\n" + (motivo.empty() ? messaggi::Testo(MsgLetturaFile::RigaScartataSenzaMotivo, {std::to_string(riga)})
                                  : messaggi::Testo(MsgLetturaFile::RigaScartata, {std::to_string(riga), motivo}));
  }
  return s;
}

// Positions are characters counted from 1. For field 2 of "A1;5;20" the loop finds the separator
// at 3 and moves inizio to 4, the next one stands at 5, and one character is cut: "5".
std::string CampoSeparato(const std::string& psRiga, const std::string& psSeparatore, int piNumCampo) {
  if (piNumCampo < 1) return {};
  // With no separator the whole record is field 1; searching for an empty text would never
  // advance.
  if (psSeparatore.empty()) return piNumCampo == 1 ? vb::Trim(psRiga) : std::string();
  const long lung = vb::Len(psSeparatore);
  long inizio = 1;
  for (int n = 1; n < piNumCampo; ++n) {
    const long pos = vb::InStr(inizio, psRiga, psSeparatore, vb::vbTextCompare);
    if (pos == 0) return {};
    inizio = pos + lung;
  }
  const long fine = vb::InStr(inizio, psRiga, psSeparatore, vb::vbTextCompare);
  std::string campo = fine == 0 ? vb::Mid(psRiga, inizio) : vb::Mid(psRiga, inizio, fine - inizio);
  // Two characters at least, so that a lone double quote is not taken for both its opening and its
  // closing one.
  if (campo.size() >= 2 && campo.front() == '"' && campo.back() == '"') campo = campo.substr(1, campo.size() - 2);
  return vb::Trim(campo);
}

std::string CampoApici(const std::string& psRiga, int piNumCampo) {
  if (piNumCampo < 1) return {};
  // Byte-wise is safe: a double quote is one byte in UTF-8 and never part
  // of another character.
  int numero = 0;
  size_t i = 0;
  const size_t n = psRiga.size();
  while (i < n) {
    if (psRiga[i] != '"') {
      ++i;
      continue;
    }
    // An opening quote: the field runs to the next quote that is not
    // doubled.
    ++numero;
    ++i;
    std::string campo;
    while (i < n) {
      if (psRiga[i] == '"') {
        // A doubled quote is consumed as a pair, otherwise its first half would close the field
        // and shift the numbers of those after it.
        if (i + 1 < n && psRiga[i + 1] == '"') {
          campo += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      campo += psRiga[i++];
    }
    // The number is compared only once the field is fully read, since skipped fields must also be
    // walked to their closing quote. In "A1","","5" the third field is 5 and the second is empty.
    if (numero == piNumCampo) return vb::Trim(campo);
  }
  return {};
}

std::string CampoNumerato(const Tracciato& t, const std::string& psRiga, int piNumCampo) {
  if (vb::UgualeTesto(t.FissoSep, "S")) return CampoSeparato(psRiga, t.Separatore, piNumCampo);
  return CampoApici(psRiga, piNumCampo);
}

std::string CampoFisso(const std::string& psRiga, int piInizio, int piLung) {
  if (piInizio < 1)
    throw vb::Errore(vb::ErrChiamataNonValida,
                     messaggi::Testo(MsgLetturaFile::PosizioneNonValida, {std::to_string(piInizio)}));
  // A length of 0 is accepted and cuts an empty text.
  if (piLung < 0)
    throw vb::Errore(vb::ErrChiamataNonValida, messaggi::Testo(MsgLetturaFile::LunghezzaNonValida, {std::to_string(piLung)}));
  return vb::Trim(vb::Mid(psRiga, piInizio, piLung));
}

Record TagliaRecord(const Tracciato& t, const std::string& psRiga) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const bool fisso = vb::UgualeTesto(t.FissoSep, "F");
  // For a fixed layout inizio is a position, and 0 means the layout lacks that field. For the
  // others it is a field number and lung is ignored.
  auto campo = [&](int16_t inizio, int16_t lung) -> std::string {
    if (fisso) return inizio > 0 ? CampoFisso(psRiga, inizio, lung) : std::string();
    return CampoNumerato(t, psRiga, inizio);
  };
  Record r;
  // The code goes straight to CampoFisso, past the test in `campo`, so a fixed layout with a start
  // below 1 raises the error instead of giving an empty code.
  r.codice = vb::Trim(fisso ? CampoFisso(psRiga, t.CodInizio, t.CodLung) : campo(t.CodInizio, 0));
  if (t.QtaInizio > 0) {
    const std::string qta = campo(t.QtaInizio, t.QtaLung);
    r.qta = fc.ValDouble(vb::Variant(qta));
    r.qtaVuota = fc.Vuoto(vb::Variant(qta));
  }
  if (t.ImpTotInizio > 0) {
    r.imp = fc.ValDouble(vb::Variant(campo(t.ImpTotInizio, t.ImpTotLung)));
    if (r.imp != 0) r.qualeImp = 1;
  }
  // Tried only when the total is missing or 0: a total of 0 with a unit value of 3 gives imp 3 and
  // qualeImp 2.
  if (r.qualeImp == 0 && t.ImpUniInizio > 0) {
    r.imp = fc.ValDouble(vb::Variant(campo(t.ImpUniInizio, t.ImpUniLung)));
    if (r.imp != 0) r.qualeImp = 2;
  }
  if (r.qualeImp == 0) r.imp = 0;
  return r;
}

// Restarts the reading state only; the import's account (record, saltaScarti, scartati, qtaVuote)
// stays as it was.
bool FileRighe::Apri(const std::string& psPercorso) {
  Chiudi();
  // Binary, so that CR and LF reach LeggiRiga untouched on Windows too.
  auto in = std::make_unique<std::ifstream>(psPercorso, std::ios::binary);
  if (!in->is_open()) return false;
  in_ = std::move(in);
  primaRiga_ = true;
  numRiga_ = 0;
  return true;
}

// Peeking consumes nothing, and thanks to it a line end closing the file yields no extra empty
// line.
bool FileRighe::FineFile() { return !Aperto() || in_->peek() == std::char_traits<char>::eof(); }

bool FileRighe::LeggiRiga(std::string& psRiga) {
  psRiga.clear();
  if (FineFile()) return false;
  std::string grezza;
  for (;;) {
    const int c = in_->get();
    // A last line without a line end is still returned.
    if (c == std::char_traits<char>::eof()) break;
    if (c == '\n') break;
    if (c == '\r') {
      if (in_->peek() == '\n') in_->get();
      break;
    }
    grezza += c == 0 ? ' ' : static_cast<char>(c);
  }
  ++numRiga_;
  // The UTF-8 mark can only open the file; left in, it would become part of the first record's
  // first field.
  if (primaRiga_ && grezza.rfind("\xEF\xBB\xBF", 0) == 0) grezza.erase(0, 3);
  primaRiga_ = false;
  psRiga = vb::Utf8Valido(grezza) ? grezza : vb::DaWindows1252(grezza);
  return true;
}

// Blank lines passed over still raise numRiga_, so NumRiga keeps giving the line's place in the
// file.
bool FileRighe::LeggiRecord(std::string& psRiga) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  while (LeggiRiga(psRiga))
    if (!fc.Vuoto(vb::Variant(psRiga))) return true;
  return false;
}

void FileRighe::Chiudi() {
  if (in_) in_->close();
  in_.reset();
}

}  // namespace lettura
