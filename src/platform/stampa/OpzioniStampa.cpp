// The options of one print: the code behind OpzioniStampa.h, where its purpose
// is told.
#include "platform/stampa/OpzioniStampa.h"
#include "platform/stampa/OggettoStampa_Messaggi.h"

#include <cstdlib>

#include "platform/linguaggio/Testo.h"
#include "platform/sistema/IniFile.h"

namespace stampa {

namespace {

// Writing and reading both pass through here, so "PdfNomeFile" and "pdfnomefile" reach the same
// entry.
std::string Chiave(const std::string& k) { return vb::UCase(k); }

// Reads the leading number and ignores what follows: "12abc" gives 12, while blank text or "abc"
// gives `difetto`.
int Intero(const std::string& s, int difetto) {
  const std::string t = vb::Trim(s);
  if (t.empty()) return difetto;
  char* fine = nullptr;
  const long v = std::strtol(t.c_str(), &fine, 10);
  return fine == t.c_str() ? difetto : static_cast<int>(v);
}

// A character saved by its decimal code; -1 (or nothing) is no character.
std::string Carattere(const std::string& s, const std::string& difetto) {
  const std::string t = vb::Trim(s);
  if (t.empty()) return difetto;
  // The fallback -2 tells unreadable text from a saved -1. So "59" gives ";", "9" a tab and "-1"
  // an empty string, while "x", "0" and "200" keep `difetto`.
  const int c = Intero(t, -2);
  if (c == -1) return {};
  if (c < 1 || c > 126) return difetto;
  return std::string(1, static_cast<char>(c));
}

}  // namespace

vb::Variant OpzioniStampa::LeggiOpzione(const std::string& chiave, int) const {
  // Uses find and not [], so asking for an absent option does not create it. The type code is
  // ignored here and in ScriviOpzione.
  auto it = opzioni_.find(Chiave(chiave));
  return it == opzioni_.end() ? vb::Variant() : it->second;
}

void OpzioniStampa::ScriviOpzione(const std::string& chiave, int, const vb::Variant& valore) {
  opzioni_[Chiave(chiave)] = valore;
}

std::string OpzioniStampa::DescrStampante(const std::string& stampante) const {
  switch (oiStaVid) {
    case StaVideo: return messaggi::Testo(MsgOggettoStampa::DestVideo);
    case StaFile:
      return messaggi::Testo(
          MsgOggettoStampa::DestFile,
          {FileName.empty() ? messaggi::Testo(MsgOggettoStampa::NessunFile) : FileName, DecodOpzione(FileForm)});
    case StaFissa:
      return messaggi::Testo(MsgOggettoStampa::DestFissa,
                             {FisFileName.empty() ? messaggi::Testo(MsgOggettoStampa::NessunFileFisso) : FisFileName});
    default: break;
  }
  // The printer chosen in the options wins over the one the caller passes; with neither, the text
  // for the default printer is returned.
  const std::string nome = osNomeStampante.empty() ? stampante : osNomeStampante;
  if (nome.empty()) return messaggi::Testo(MsgOggettoStampa::DestPredefinita);
  return NomePorta.empty() ? messaggi::Testo(MsgOggettoStampa::DestStampante, {nome})
                           : messaggi::Testo(MsgOggettoStampa::DestStampantePorta, {nome, NomePorta});
}

std::string OpzioniStampa::DecodOpzione(int formato) {
  switch (formato) {
    case FormCompatibileExcel: return messaggi::Testo(MsgOggettoStampa::FormatoCompatibileExcel);
    case FormTesto: return messaggi::Testo(MsgOggettoStampa::FormatoTesto);
    case FormExcel: return messaggi::Testo(MsgOggettoStampa::FormatoExcel);
    default: return "";
  }
}

// The text format has no branch: its separator and qualifier stay as the user set them.
void OpzioniStampa::AdeguaFormato() {
  if (FileForm == FormCompatibileExcel) {
    SepCampi = ";";
    DelimStr = "\"";
  } else if (FileForm == FormExcel) {
    SepCampi = "\t";
    DelimStr = "";
  }
}

// `codice` is a DestStampa value, 0 to 3, used as an index. Outside that range this answers false
// and the setter does nothing, so a new destination needs a larger array and new bounds in both.
bool OpzioniStampa::StampaSuEsclusa(int codice) const {
  return codice >= 0 && codice < 4 && escluse_[codice];
}

void OpzioniStampa::StampaSuEsclusa(int codice, bool escludi) {
  if (codice >= 0 && codice < 4) escluse_[codice] = escludi;
}

// Also run by the constructor. CodStampa, PathDefault and the proportion flag are not touched,
// even with `tutto`.
void OpzioniStampa::ImpDefault(bool tutto) {
  oiStaVid = StaVideo;
  osNomeStampante.clear();
  NomePorta.clear();
  ForzaVert = 0;
  FileForm = FormCompatibileExcel;
  FileName.clear();
  SepCampi = "\t";
  DelimStr = "\"";
  NumNoForm = 0;
  Fatt = 1.0f;
  MemVid = 1;
  FisFileName.clear();
  FisStampante = 0;
  FisMrAlt = FisMrBas = 0;
  FisColonne = 80;
  FisRighe = 66;
  FisCodIniComp.clear();
  FisCodFinComp.clear();
  FisUtilComp = 0;
  if (tutto) {
    opzioni_.clear();
    for (bool& e : escluse_) e = false;
  }
}

void OpzioniStampa::LeggiSalvate(const std::string& iniTerminale, const std::string& iniComune) {
  // Lowest priority first: each later read overrides.
  std::map<std::string, std::string> v;
  // Merges one section into `v` key by key, so a section that lacks a key leaves the earlier
  // value. With "Fatt" at 1,5 in the common "Opzioni Stampa" and at 2 in this terminal's section
  // for the print, 2 remains.
  auto leggi = [&v](const std::string& file, const std::string& sezione) {
    // An empty CodStampa skips the print's own sections and leaves the general ones.
    if (file.empty() || sezione.empty()) return;
    for (auto& [k, val] : vb::ChiaviProfilo(file, sezione)) v[vb::UCase(k)] = val;
  };
  leggi(iniComune, "Opzioni Stampa");
  leggi(iniTerminale, "Opzioni Stampa");
  leggi(iniComune, CodStampa);
  leggi(iniTerminale, CodStampa);
  // The keys in `v` are upper case, so the names asked for below must be too. nullptr means
  // absent, and the field then keeps its value.
  auto c = [&v](const char* k) -> const std::string* {
    auto it = v.find(k);
    return it == v.end() ? nullptr : &it->second;
  };
  // The current value is the fallback, so a blank or unreadable entry changes nothing.
  if (auto* s = c("STAVID")) oiStaVid = Intero(*s, oiStaVid);
  // Flags are stored as -1 or 0 whatever number was saved. Their fallback is 0, so a key present
  // but blank turns the flag off.
  if (auto* s = c("FORZAVERT")) ForzaVert = Intero(*s, 0) != 0 ? -1 : 0;
  if (auto* s = c("FILENAME")) FileName = *s;
  if (auto* s = c("FILEFORM")) FileForm = Intero(*s, FileForm);
  if (auto* s = c("PATHDEFAULT")) PathDefault = *s;
  if (auto* s = c("SEPCAMPI")) SepCampi = Carattere(*s, SepCampi);
  if (auto* s = c("DELIMSTR")) DelimStr = Carattere(*s, DelimStr);
  if (auto* s = c("NUMNOFORM")) NumNoForm = Intero(*s, 0) != 0 ? -1 : 0;
  if (auto* s = c("FATT")) {
    // Accepts a decimal comma: "1,5" is read as 1.5. Text that is no number gives 0, which the
    // test below discards along with negative sizes.
    const double f = std::atof(vb::Replace(*s, ",", ".").c_str());
    if (f > 0) Fatt = static_cast<float>(f);
  }
  if (auto* s = c("MEMVID")) MemVid = Intero(*s, MemVid) != 0 ? 1 : 0;
  if (auto* s = c("FISFILENAME")) FisFileName = *s;
  if (auto* s = c("FISSTAMPANTE")) FisStampante = Intero(*s, 0) != 0 ? -1 : 0;
  if (auto* s = c("FISMRALT")) FisMrAlt = Intero(*s, FisMrAlt);
  if (auto* s = c("FISMRBAS")) FisMrBas = Intero(*s, FisMrBas);
  if (auto* s = c("FISCOLONNE")) FisColonne = Intero(*s, FisColonne);
  if (auto* s = c("FISRIGHE")) FisRighe = Intero(*s, FisRighe);
  if (auto* s = c("FISCODINICOMP")) FisCodIniComp = *s;
  if (auto* s = c("FISCODFINCOMP")) FisCodFinComp = *s;
  if (auto* s = c("FISUTILCOMP")) FisUtilComp = Intero(*s, 0) != 0 ? -1 : 0;
  if (auto* s = c("NOMESTAMPANTE")) osNomeStampante = *s;
  if (auto* s = c("NOMEPORTA")) NomePorta = *s;
  // From here the saved keys become named options under other names, the ones StampaDocumento
  // reads for tray, paper and e-mail. A blank tray or paper is stored as 0, which is no longer
  // Empty and so goes before the printer object's own value.
  if (auto* s = c("CASSETTO")) ScriviOpzione("NumCassetto", 12, Intero(*s, 0));
  if (auto* s = c("TIPOCARTA")) ScriviOpzione("NumTipoCarta", 12, Intero(*s, 0));
  // Only "S", in either case, gives True. Another value stores False, and an absent key leaves the
  // option alone.
  if (auto* s = c("PDFNOMEAUTOM")) ScriviOpzione("PdfAutomAbil", 12, vb::UgualeTesto(*s, "S"));
  if (auto* s = c("INVIAEMAIL")) ScriviOpzione("EmailInvia", 12, vb::UgualeTesto(*s, "S"));
}

}  // namespace stampa
