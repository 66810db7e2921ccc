// The application-wide utility object: the code behind FunzioniComuni.h, where
// its purpose is told.
#include "platform/funzioni/FunzioniComuni.h"

#include "platform/dati/LetteraleSql.h"
#include "platform/dati/Recordset.h"
#include "platform/linguaggio/CollezioneVettori.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Formati.h"
#include "platform/linguaggio/Numeri.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/IniFile.h"
#include "platform/sistema/Percorsi.h"

namespace vb {

// Gives callers one shared object, created on first use, with tolerant conversions, rounding,
// formatting, text handling, command-line switches, paths and ini values. The methods are const
// and pass results back by return value or through reference parameters, so calls do not depend on
// one another. Reading a Variant goes through NumeroDiValore, DataDiValore and ValoreVuoto, which
// keeps the same idea of number, date and emptiness across conversions, masks and rounding.
FunzioniComuni& FunzioniComuni::Istanza() {
  static FunzioniComuni istanza;
  return istanza;
}

// The last two parameters are accepted but have no effect: the answer depends on the value and
// tipo.
bool FunzioniComuni::Vuoto(const Variant& v, int tipo, int, bool) const { return ValoreVuoto(v, tipo); }

int16_t FunzioniComuni::ValInt(const Variant& v, bool, bool) const {
  // The 16-bit bounds are handed to the rounding step, ahead of the cast, because the cast itself
  // checks nothing.
  return static_cast<int16_t>(ArrotondaPari(NumeroDiValore(v), INT16_MIN, INT16_MAX));
}

int32_t FunzioniComuni::ValLong(const Variant& v, bool, bool) const {
  return static_cast<int32_t>(ArrotondaPari(NumeroDiValore(v), INT32_MIN, INT32_MAX));
}

double FunzioniComuni::ValDouble(const Variant& v, bool, bool) const { return NumeroDiValore(v); }

// Narrowing goes through Variant's ToSingle instead of a bare cast, so it follows the same rules
// as other Variant conversions.
float FunzioniComuni::ValSingle(const Variant& v, bool) const { return Variant(NumeroDiValore(v)).ToSingle(); }

double FunzioniComuni::ValNumero(const Variant& v, bool) const { return NumeroDiValore(v); }

// Returns a Variant and not a Date so that "no date" can be told as Empty; FineMese relies on
// this.
Variant FunzioniComuni::ValData(const Variant& v, bool) const { return DataDiValore(v); }

std::string FunzioniComuni::ValoreSql(const Variant& v, int tipo) const { return dati::LetteraleSql(v, tipo); }

double FunzioniComuni::Arrotonda(const Variant& valore, const OpzArrotonda& opzioni) const {
  // The fields are bound by position, so reordering or adding fields in OpzArrotonda must be
  // matched here.
  const auto& [modo, passo, esponente] = opzioni;
  double v = NumeroDiValore(valore);
  ModoArrot m = ModoArrot::Vicino;
  if (UgualeTesto(modo, "S")) m = ModoArrot::Su;
  else if (UgualeTesto(modo, "I")) m = ModoArrot::Giu;
  else if (UgualeTesto(modo, "T")) m = ModoArrot::Tronca;
  return ArrotondaDouble(v, m, passo, esponente.value_or(0));
}

double FunzioniComuni::ElabImporto(Currency dividendo, const Currency& divisore) const {
  // A zero divisor gives 0 instead of a division error.
  if (divisore.Raw() == 0) return 0;
  return dividendo / divisore;
}

long FunzioniComuni::NumRecord(const dati::Recordset& rs) const { return rs.RecordCount(); }

void FunzioniComuni::SvuotaCollezione(CollezioneVettori& c, bool) const { c.Azzera(); }

// Null and Missing are skipped. With no usable value the result is the Variant as constructed, so
// callers must expect it unset.
Variant FunzioniComuni::Massimo(const std::vector<Variant>& valori) const {
  Variant m;
  bool primo = true;
  for (const auto& v : valori) {
    if (v.IsNull() || v.IsMissing()) continue;
    // The first usable value is taken without comparing it with the still unset m. The strict test
    // keeps the earlier of two equal values.
    if (primo || Variant::Confronta(v, m) > 0) m = v;
    primo = false;
  }
  return m;
}

// Mirrors Massimo with the comparison reversed; changes to what is skipped belong in both.
Variant FunzioniComuni::Minimo(const std::vector<Variant>& valori) const {
  Variant m;
  bool primo = true;
  for (const auto& v : valori) {
    if (v.IsNull() || v.IsMissing()) continue;
    if (primo || Variant::Confronta(v, m) < 0) m = v;
    primo = false;
  }
  return m;
}

std::string FunzioniComuni::MascheraNum(const Variant& valore, int decimali,
                                        const OpzMaschera& opzioni) const {
  const auto& [segnaposto, soloMaschera, schemaIntero, prefisso, segnoDecimale] = opzioni;
  if (decimali < 0) decimali = 0;
  // The decimal placeholder is the first character of segnaposto, or failing that of
  // segnoDecimale, or else "^".
  char segno = !segnaposto.empty() ? segnaposto[0] : (!segnoDecimale.empty() ? segnoDecimale[0] : '^');
  std::string schema(schemaIntero.empty() ? std::string_view("#,###") : schemaIntero);
  std::string dec(static_cast<size_t>(decimali), segno);
  // Returns the mask itself, before "^" is replaced: with two decimals and no options it is
  // "#,###.^^".
  if (soloMaschera) return std::string(prefisso) + schema + (decimali > 0 ? "." + dec : "");
  // "#,##^": the integer digit shows only for a value that is not zero.
  for (char& c : schema)
    if (c == '^') c = '#';
  // An empty value is shown as zero and without the prefix, unlike a real 0, which gets it.
  if (Vuoto(valore, vbDouble)) return FormattaNumero(0, schema, dec);
  return std::string(prefisso) + FormattaNumero(NumeroDiValore(valore), schema, dec);
}

std::string FunzioniComuni::Formatta(const Variant& valore, std::string_view maschera) const {
  return FormattaValore(valore, maschera);
}

std::string FunzioniComuni::FormatTipo(const Variant& valore, std::string_view tipo) const {
  // Accounts are handled before the emptiness test, so CodiceConto also decides what an empty
  // account gives.
  if (UgualeTesto(tipo, "conto")) return CodiceConto(valore);
  if (Vuoto(valore)) return "";
  return Trim(valore.ToString());
}

Date FunzioniComuni::FineMese(const Variant& data) const {
  Variant d = ValData(data);
  // With no date there is no month to end, so this raises a type mismatch instead of returning a
  // made-up date.
  if (d.IsEmpty()) Solleva(ErrTipoNonCorrisp);
  return d.ToDate().EndOfMonth();
}

Date FunzioniComuni::ComponiData(int giorno, int mese, int anno) const {
  return Date::FromYmd(anno, mese, giorno);
}

long FunzioniComuni::Dividi(std::string_view testo, std::string_view sep,
                            std::vector<std::string>& parti) const {
  // Parts are numbered from 1, with a blank entry at index 0: "a;b" split on ";" fills parti with
  // "", "a", "b" and returns 2. Empty text leaves the blank entry alone and returns 0. Earlier
  // contents of parti are replaced.
  parti.assign(1, std::string());
  if (testo.empty()) return 0;
  for (auto& p : Split(testo, sep)) parti.push_back(std::move(p));
  return static_cast<long>(parti.size()) - 1;
}

// This form ignores letter case; the overload with a start position lets the caller choose.
std::string FunzioniComuni::Sostituisci(std::string_view testo, std::string_view cerca,
                                        std::string_view con) const {
  return Replace(testo, cerca, con, {.confronto = vbTextCompare});
}

std::string FunzioniComuni::Sostituisci(long inizio, std::string_view testo,
                                        std::string_view cerca, std::string_view con,
                                        int confronto) const {
  // A start below 1 counts as 1, which also keeps the length given to Left from going negative.
  // From position 3, replacing "a" with "x" in "abab" gives "abxb".
  if (inizio < 1) inizio = 1;
  // Unlike the bare Replace, the text before the start stays in the result.
  std::string prima = Left(testo, inizio - 1);
  return prima + Replace(Mid(testo, inizio), cerca, con,
                         {.confronto = confronto ? vbTextCompare : vbBinaryCompare});
}

// Compares whole entries with the blanks around them dropped, so "1" is not found in "10;11". An
// empty separator means ";".
bool FunzioniComuni::InElenco(std::string_view voce, std::string_view elenco,
                              std::string_view sep, int confronto) const {
  std::string v = Trim(voce);
  for (const auto& p : Split(elenco, sep.empty() ? std::string_view(";") : sep)) {
    if (StrComp(Trim(p), v, confronto ? vbTextCompare : vbBinaryCompare) == 0) return true;
  }
  return false;
}

long FunzioniComuni::CercaTesto(long lunghezza, std::string_view testo, std::string_view cerca,
                                int confronto) const {
  // Only the first lunghezza characters are searched, from the end: in "a.b.c" the last "." is at
  // 4 with a length of 4, but at 2 with a length of 3.
  std::string t = Left(testo, std::max(0L, lunghezza));
  if (cerca.empty() || t.empty()) return 0;
  return InStrRev(t, cerca, {.confronto = confronto ? vbTextCompare : vbBinaryCompare});
}

std::string FunzioniComuni::Riempi(std::string_view testo, long larghezza,
                                   std::string_view riempi, std::string_view lato) const {
  if (larghezza <= 0) return "";
  long n = Len(testo);
  // Text that is too long is cut on the side where padding would go: "12345" to width 3 is "345"
  // with lato "D" and "123" otherwise. Short text is padded there: "12" to width 5 with "0" and
  // "D" is "00012".
  if (n >= larghezza) return UgualeTesto(lato, "D") ? Right(testo, larghezza) : Left(testo, larghezza);
  std::string pad = StringDi(larghezza - n, riempi.empty() ? std::string_view(" ") : riempi);
  return UgualeTesto(lato, "D") ? pad + std::string(testo) : std::string(testo) + pad;
}

std::string FunzioniComuni::LeggiSwitch(std::string_view cmd, std::string_view nome) const {
  if (nome.empty()) return "";
  const std::string s(cmd);
  const long lnome = static_cast<long>(nome.size());
  // A switch starts with "/" or "-" at the beginning or after a blank, and a letter must follow. A
  // slash inside a path or the sign of "-5" therefore does not start one.
  auto inizioSwitch = [&](size_t i) {
    return (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t') && (s[i] == '/' || s[i] == '-') &&
           i + 1 < s.size() && std::isalpha(static_cast<unsigned char>(s[i + 1]));
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const bool barra = inizioSwitch(i);
    // A word without a mark may also name the value, as in NAME=value, but then the "=" is
    // required, or ordinary words would match.
    const bool parola = !barra && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t');
    size_t n0 = barra ? i + 1 : i;
    if (!barra && !parola) continue;
    if (n0 + nome.size() > s.size()) continue;
    if (!UgualeTesto(std::string_view(s).substr(n0, nome.size()), nome)) continue;
    size_t dopo = n0 + static_cast<size_t>(lnome);
    if (!barra && (dopo >= s.size() || s[dopo] != '=')) continue;
    // Legacy command lines glue the value to the name ("/M12"), so the name
    // is a prefix: asking for "R" where "/RO" stands reads "O".
    size_t v = dopo;
    if (v < s.size() && (s[v] == '=' || s[v] == ':')) ++v;
    size_t fine = s.size();
    // The value runs to the next switch and may hold blanks: asking "M" of "/M12 /RO" cuts before
    // "/RO" and, once trimmed, gives "12".
    for (size_t k = v; k < s.size(); ++k) {
      if (inizioSwitch(k)) {
        fine = k;
        break;
      }
    }
    std::string valore = s.substr(v, fine - v);
    while (!valore.empty() && (valore.back() == ' ' || valore.back() == '\t')) valore.pop_back();
    valore.erase(0, valore.find_first_not_of(" \t") == std::string::npos ? valore.size()
                                                                          : valore.find_first_not_of(" \t"));
    // A switch present without a value returns its own text, "/RO" for "RO", so that the caller
    // can tell it from an absent one, which gives an empty string.
    if (valore.empty()) return s.substr(i, dopo - i);
    return valore;
  }
  return "";
}

std::string FunzioniComuni::ComponiPercorso(std::string_view file, std::string_view unita,
                                            std::string_view cartella) const {
  const std::string tutto = std::string(file) + std::string(unita) + std::string(cartella);
  // One backslash in the pieces, or a drive such as "C:", selects the Windows separator for the
  // joints added here; separators already inside the pieces are not changed.
  const bool windows = tutto.find('\\') != std::string::npos ||
                       (unita.size() >= 2 && unita[1] == ':');
  const char sep = windows ? '\\' : '/';
  auto isSep = [](char c) { return c == '\\' || c == '/'; };
  std::string p(unita);
  if (!cartella.empty()) {
    // Adds a separator where neither side has one and drops one where both do. "C:", "Dati" and
    // "a.txt" become "C:\Dati\a.txt".
    if (!p.empty() && !isSep(p.back()) && !isSep(cartella.front())) p.push_back(sep);
    if (!p.empty() && isSep(p.back()) && isSep(cartella.front())) p.pop_back();
    p += cartella;
  }
  if (!file.empty()) {
    if (!p.empty() && !isSep(p.back())) p.push_back(sep);
    p += file;
  }
  return p;
}

bool FunzioniComuni::EsisteFile(std::string_view percorso) const {
  if (Trim(percorso).empty()) return false;
  return EsisteFileLocale(percorso);
}

std::string FunzioniComuni::CartellaSistema() const { return "C:\\Windows"; }

std::string FunzioniComuni::CartellaDaPercorso(std::string_view percorso) const {
  size_t p = percorso.find_last_of("\\/");
  // A bare file name has no folder and gives an empty string; otherwise the last separator is left
  // out of the result.
  if (p == std::string_view::npos) return "";
  return std::string(percorso.substr(0, p));
}

std::string FunzioniComuni::PercorsoConFiltro(std::string_view testo,
                                              std::string_view filtro) const {
  std::string t = Trim(testo);
  if (t.empty()) return std::string(filtro);
  char sep = t.find('\\') != std::string::npos ? '\\' : '/';
  // A closing separator already marks a folder, so the disk is not consulted.
  if (t.back() == '\\' || t.back() == '/') return t + std::string(filtro);
  std::error_code ec;
  // The error code form does not raise on a path that cannot be read; such a path counts as no
  // folder and is returned without the filter. The local form of the path serves the test, while
  // the result keeps the caller's spelling.
  if (std::filesystem::is_directory(PercorsoLocale(t), ec)) return t + sep + std::string(filtro);
  return t;
}

long FunzioniComuni::LeggiIniFile(std::string_view sezione, std::string_view chiave,
                                  const Variant& predefinito, std::string& valore,
                                  std::string_view file) const {
  std::string letto;
  // A key that is present but empty counts as missing and gives the default.
  if (!file.empty() && LeggiProfilo(file, sezione, chiave, letto) && !letto.empty()) {
    valore = letto;
  } else {
    // A Null or Missing default becomes empty text, so valore is set on this path too and the
    // length returned is 0.
    valore = predefinito.IsNull() || predefinito.IsMissing() ? "" : predefinito.ToString();
  }
  return Len(valore);
}

long FunzioniComuni::LeggiIni(std::string_view sezione, std::string_view chiave,
                              const Variant& predefinito, std::string& valore,
                              std::string_view file1, const std::string& file2) const {
  std::string letto;
  // The first file with a non-empty value wins, then the second, then the default.
  if (!file1.empty() && LeggiProfilo(file1, sezione, chiave, letto) && !letto.empty()) {
    valore = letto;
    return Len(valore);
  }
  // The second file is skipped when it has the same name as the first, letter case aside, as
  // reading it again would find nothing new.
  if (!file2.empty() && !UgualeTesto(file1, file2) &&
      LeggiProfilo(file2, sezione, chiave, letto) && !letto.empty()) {
    valore = letto;
    return Len(valore);
  }
  valore = predefinito.IsNull() || predefinito.IsMissing() ? "" : predefinito.ToString();
  return Len(valore);
}

}  // namespace vb
