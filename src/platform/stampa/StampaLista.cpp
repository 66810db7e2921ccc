// The print of a list: the code behind StampaLista.h, where its purpose is
// told.
#include "platform/stampa/StampaLista.h"
#include "platform/stampa/OggettoStampa_Messaggi.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/linguaggio/Testo.h"
#include "platform/sistema/LibreriaCondivisa.h"
#include "platform/sistema/Percorsi.h"
#include "platform/stampa/Stampanti.h"

namespace stampa {

namespace {

constexpr double kMargine = 28.35;  // 1 cm
constexpr double kPiede = 16;

std::string Unisci(const std::vector<std::string>& parti, const std::string& sep) {
  std::string r;
  for (size_t i = 0; i < parti.size(); ++i) {
    if (i) r += sep;
    r += parti[i];
  }
  return r;
}

std::string Qualifica(const std::string& s, const std::string& q) {
  if (q.empty()) return s;
  return q + vb::Replace(s, q, q + q) + q;
}

// Cells as the file takes them.
std::string CellaFile(const std::string& s, bool senzaFormato, const std::string& q) {
  if (TestoNumerico(s)) return senzaFormato ? NumeroSenzaFormato(s) : s;
  return Qualifica(s, q);
}

bool ScriviTesto(const TabellaStampa& t, const OpzioniStampa& o, const std::string& file, std::string& errore) {
  std::string sep = o.SepCampi, q = o.DelimStr;
  bool senzaFormato = o.NumNoForm != 0;
  if (o.FileForm == FormCompatibileExcel) {
    sep = ";";
    q = "\"";
    senzaFormato = true;
  }
  if (sep.empty()) sep = "\t";
  const std::string tmp = NomeProvvisorio(file);
  {
    std::ofstream f(tmp, std::ios::binary);
    if (!f) {
      errore = messaggi::Testo(MsgOggettoStampa::FileNonCreato, {file});
      return false;
    }
    std::vector<std::string> parti;
    for (const ColonnaStampa& c : t.colonne) parti.push_back(Qualifica(c.titolo, q));
    f << Unisci(parti, sep) << "\r\n";
    for (const auto& r : t.righe) {
      parti.clear();
      for (const std::string& s : r) parti.push_back(CellaFile(s, senzaFormato, q));
      f << Unisci(parti, sep) << "\r\n";
    }
    f.flush();
    if (!f) {
      errore = messaggi::Testo(MsgOggettoStampa::FileNonScritto, {file});
      f.close();
      std::remove(tmp.c_str());
      return false;
    }
  }
  return Completa(tmp, file, errore);
}

double Numero(const std::string& s) {
  std::string n = NumeroSenzaFormato(s);
  std::replace(n.begin(), n.end(), ',', '.');
  return std::atof(n.c_str());
}

namespace {

// libxlsxwriter is opened at the first spreadsheet written, not by the
// loader at the start (LibreriaCondivisa.h says why).
#define DDT_FUNZIONI_XLSX(X)                                                                                       \
  X(, format_set_bold) X(, format_set_num_format) X(, workbook_add_format) X(, workbook_add_worksheet)             \
  X(, workbook_close) X(, workbook_new) X(, worksheet_set_column) X(, worksheet_write_datetime)                    \
  X(, worksheet_write_number) X(, worksheet_write_string)
DDT_TABELLA_LIB(Xlsx, DDT_FUNZIONI_XLSX)
Xlsx g_xlsx;

bool ApriXlsx(std::string& errore) {
  static vb::LibreriaCondivisa libreria("libxlsxwriter.so.4");
  return libreria.Apri(errore, [](std::string& e) { return g_xlsx.Carica(libreria, e); });
}

}  // namespace

bool ScriviXlsx(const TabellaStampa& t, const OpzioniStampa& o, const std::string& file, std::string& errore) {
  if (!ApriXlsx(errore)) return false;
  const Xlsx& x = g_xlsx;
  const std::string tmp = NomeProvvisorio(file);
  lxw_workbook* wb = x.workbook_new(tmp.c_str());
  if (!wb) {
    errore = messaggi::Testo(MsgOggettoStampa::FileNonCreato, {file});
    return false;
  }
  lxw_worksheet* ws = x.workbook_add_worksheet(wb, nullptr);
  lxw_format* grassetto = x.workbook_add_format(wb);
  x.format_set_bold(grassetto);
  // A number keeps the look the grid gives it: its decimals, and the
  // thousands separator only where the grid shows one (a year or a DDT
  // number reads "2026", never "2.026").
  lxw_format* decimali[2][5] = {};
  const char* maschere[2][5] = {{"0", "0.0", "0.00", "0.000", "0.0000"},
                                {"#,##0", "#,##0.0", "#,##0.00", "#,##0.000", "#,##0.0000"}};
  for (int m = 0; m < 2; ++m)
    for (int i = 0; i < 5; ++i) {
      decimali[m][i] = x.workbook_add_format(wb);
      x.format_set_num_format(decimali[m][i], maschere[m][i]);
    }
  // Dates shown as the grid shows them.
  lxw_format* giorno = x.workbook_add_format(wb);
  x.format_set_num_format(giorno, "dd/mm/yyyy");
  lxw_format* giornoOra = x.workbook_add_format(wb);
  x.format_set_num_format(giornoOra, "dd/mm/yyyy hh:mm:ss");
  for (size_t c = 0; c < t.colonne.size(); ++c) {
    x.worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), t.colonne[c].titolo.c_str(), grassetto);
    x.worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         std::max(4.0, t.colonne[c].larghezza / 110.0), nullptr);
  }
  // A column's numbers are grouped when the grid groups them: a column
  // where no number shows a thousands separator (a year, a DDT number,
  // however small its values) never gets one in the sheet either.
  std::vector<bool> raggruppata(t.colonne.size(), false);
  for (const auto& r : t.righe)
    for (size_t c = 0; c < r.size() && c < raggruppata.size(); ++c)
      if (!raggruppata[c] && TestoNumerico(r[c]) && r[c].substr(0, r[c].find(',')).find('.') != std::string::npos)
        raggruppata[c] = true;
  lxw_row_t riga = 1;
  for (const auto& r : t.righe) {
    for (size_t c = 0; c < r.size(); ++c) {
      const std::string& s = r[c];
      // A cell the grid shows blank (a state written as one space) is an
      // empty cell, not a text of blanks.
      if (vb::Trim(s).empty()) continue;
      DataCella d;
      if (TestoData(s, d)) {
        lxw_datetime dt = {d.anno, d.mese, d.giorno, d.ore, d.minuti, static_cast<double>(d.secondi)};
        x.worksheet_write_datetime(ws, riga, static_cast<lxw_col_t>(c), &dt, d.ora ? giornoOra : giorno);
      } else if (TestoNumerico(s)) {
        lxw_format* f = nullptr;
        if (o.NumNoForm == 0) {
          const size_t v = s.find(',');
          const size_t dec = v == std::string::npos ? 0 : std::min<size_t>(4, s.size() - v - 1);
          f = decimali[c < raggruppata.size() && raggruppata[c] ? 1 : 0][dec];
        }
        x.worksheet_write_number(ws, riga, static_cast<lxw_col_t>(c), Numero(s), f);
      } else {
        x.worksheet_write_string(ws, riga, static_cast<lxw_col_t>(c), s.c_str(), nullptr);
      }
    }
    ++riga;
  }
  if (x.workbook_close(wb) != LXW_NO_ERROR) {
    errore = messaggi::Testo(MsgOggettoStampa::FileNonScritto, {file});
    std::remove(tmp.c_str());
    return false;
  }
  return Completa(tmp, file, errore);
}

std::string Adatta(const std::string& s, size_t larghezza, int allinea) {
  // Cells are UTF-8: count characters, not bytes.
  size_t lun = 0;
  for (char ch : s)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++lun;
  std::string testo = s;
  if (lun > larghezza) {
    // Cut at the character boundary.
    size_t byte = 0, car = 0;
    while (byte < s.size() && car < larghezza) {
      const unsigned char c = static_cast<unsigned char>(s[byte]);
      byte += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      ++car;
    }
    testo = s.substr(0, byte);
    lun = larghezza;
  }
  const std::string spazi(larghezza - lun, ' ');
  return allinea == 1 ? spazi + testo : testo + spazi;
}

}  // namespace

bool TestoNumerico(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i >= s.size()) return false;
  bool cifre = false, virgola = false;
  int dopoPunto = -1;  // digits since the last thousands separator
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      cifre = true;
      if (dopoPunto >= 0 && !virgola) ++dopoPunto;
    } else if (c == '.' && !virgola) {
      if (!cifre || (dopoPunto >= 0 && dopoPunto != 3)) return false;
      dopoPunto = 0;
    } else if (c == ',' && !virgola) {
      if (!cifre || (dopoPunto >= 0 && dopoPunto != 3)) return false;
      virgola = true;
    } else {
      return false;
    }
  }
  if (!virgola && dopoPunto >= 0 && dopoPunto != 3) return false;
  return cifre && s.back() != ',';
}

bool TestoData(const std::string& s, DataCella& d) {
  // Digits at fixed places: "dd/mm/yyyy" (10) or "dd/mm/yyyy hh:mm:ss" (19).
  if (s.size() != 10 && s.size() != 19) return false;
  const char* forma = "99/99/9999 99:99:99";
  for (size_t i = 0; i < s.size(); ++i) {
    const bool cifra = s[i] >= '0' && s[i] <= '9';
    if (forma[i] == '9' ? !cifra : s[i] != forma[i]) return false;
  }
  auto n = [&](size_t da, size_t lun) { return std::atoi(s.substr(da, lun).c_str()); };
  DataCella r;
  r.giorno = n(0, 2);
  r.mese = n(3, 2);
  r.anno = n(6, 4);
  r.ora = s.size() == 19;
  if (r.ora) {
    r.ore = n(11, 2);
    r.minuti = n(14, 2);
    r.secondi = n(17, 2);
  }
  // The spreadsheet's calendar starts in 1900.
  if (r.anno < 1900 || r.mese < 1 || r.mese > 12 || r.giorno < 1) return false;
  static const int giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bisestile = (r.anno % 4 == 0 && r.anno % 100 != 0) || r.anno % 400 == 0;
  if (r.giorno > giorni[r.mese - 1] + (r.mese == 2 && bisestile ? 1 : 0)) return false;
  if (r.ore > 23 || r.minuti > 59 || r.secondi > 59) return false;
  d = r;
  return true;
}

std::string NumeroSenzaFormato(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != '.') r += c;
  return r;
}

namespace {

constexpr double kBordi = 4;  // the cell's text stands 2 points in from each side
constexpr double kColonnaMinima = 12;

size_t Caratteri(const std::string& s) {
  size_t n = 0;
  for (char ch : s)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

// The first `n` characters of a UTF-8 text.
std::string Prefisso(const std::string& s, size_t n) {
  size_t byte = 0;
  for (size_t car = 0; byte < s.size() && car < n; ++car) {
    const unsigned char c = static_cast<unsigned char>(s[byte]);
    byte += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
  }
  return s.substr(0, std::min(byte, s.size()));
}

bool Lettera(char c) { return std::isalnum(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80); }

// A heading on two lines, at the break that makes the wider line narrowest:
// after a blank, '_', '.', '-' or '/', or where a capital follows a small
// letter ("Data" "Documento"). False when the heading has no such break.
bool DueRighe(const FontStampa& f, const std::string& t, std::string& prima, std::string& seconda, double& larg) {
  bool trovato = false;
  for (size_t i = 1; i < t.size(); ++i) {
    const char a = t[i - 1], b = t[i];
    const bool rottura = a == ' ' || a == '_' || a == '.' || a == '-' || a == '/' ||
                         (std::islower(static_cast<unsigned char>(a)) && std::isupper(static_cast<unsigned char>(b)));
    if (!rottura) continue;
    const std::string p = vb::Trim(t.substr(0, i)), s = vb::Trim(t.substr(i));
    if (p.empty() || s.empty()) continue;
    const double w = std::max(LarghezzaTesto(f, p), LarghezzaTesto(f, s));
    if (!trovato || w < larg) {
      prima = p;
      seconda = s;
      larg = w;
      trovato = true;
    }
  }
  return trovato;
}

// The heading cut short with a full stop ("Num."): the longest such form
// within `spazio`, at least `minimo` characters before the stop; "" when
// none fits.
std::string Abbreviato(const FontStampa& f, const std::string& t, double spazio, size_t minimo) {
  const size_t n = Caratteri(t);
  for (size_t k = n > 1 ? n - 1 : 0; k >= minimo && k > 0; --k) {
    std::string p = Prefisso(t, k);
    while (!p.empty() && !Lettera(p.back())) p.pop_back();
    if (Caratteri(p) < minimo) continue;
    p += ".";
    if (LarghezzaTesto(f, p) <= spazio) return p;
  }
  return {};
}

// The narrowest room a heading may be given and still be told from the
// others: on two lines, or cut to three letters and a full stop, whichever
// is narrower (never wider than the heading on one line).
double MinimoTitolo(const FontStampa& f, const std::string& t) {
  double minimo = LarghezzaTesto(f, t);
  std::string a, b;
  double due = 0;
  if (DueRighe(f, t, a, b, due)) minimo = std::min(minimo, due);
  if (Caratteri(t) > 4) {
    std::string p = Prefisso(t, 3);
    while (!p.empty() && !Lettera(p.back())) p.pop_back();
    if (!p.empty()) minimo = std::min(minimo, LarghezzaTesto(f, p + "."));
  }
  return minimo;
}

}  // namespace

std::vector<std::string> RigheTitolo(const FontStampa& f, const std::string& t, double spazio) {
  if (t.empty() || LarghezzaTesto(f, t) <= spazio) return {t};
  std::string a, b;
  double due = 0;
  if (DueRighe(f, t, a, b, due) && due <= spazio) return {a, b};
  const std::string abbreviato = Abbreviato(f, t, spazio, 1);
  if (!abbreviato.empty()) return {abbreviato};
  // Not even one letter and its stop: the first letter alone.
  return {Prefisso(t, 1)};
}

namespace {

// Each column as wide as its heading and its values need. When the sheet is
// narrower than that, first the headings go on two lines or are shortened
// (never to "..." alone) and the room left widens them back, the narrowest
// need first; then the long texts (descriptions, names, notes: values wider
// than a date) share what the short columns leave, the widest narrowed
// first and a column empty on most rows (notes) before one filled on every
// row (the customers' names), ending in "..."; only a sheet too narrow even
// for that narrows every column alike, and answers false: the caller then
// takes a smaller font, as codes, numbers and dates cut are worth nothing
// on paper. The grid's widths do not count: a column narrow on the screen
// still prints whole when the sheet has room.
bool LarghezzeSulFoglio(const TabellaStampa& t, const FontStampa& fTitoli, const FontStampa& fCorpo, double utile,
                        std::vector<double>& larg) {
  // Texts measured: the heading and the rows, the first thousands of them
  // (a list's columns hold values of one kind).
  constexpr size_t kRigheMisurate = 2000;
  const size_t n = t.colonne.size();
  larg.assign(n, kColonnaMinima);
  std::vector<double> valori(n, 0), titolo(n, 0), dueTitolo(n, 0), minTitolo(n, 0);
  // How much a column's room counts when the long texts share the sheet:
  // the share of rows that have a value (never below a quarter).
  std::vector<double> peso(n, 1);
  const size_t misurate = std::min(t.righe.size(), kRigheMisurate);
  for (size_t c = 0; c < n; ++c) {
    std::set<std::string> visti;
    size_t piene = 0;
    for (size_t r = 0; r < misurate; ++r) {
      if (c >= t.righe[r].size() || vb::Trim(t.righe[r][c]).empty()) continue;
      ++piene;
      if (visti.insert(t.righe[r][c]).second)
        valori[c] = std::max(valori[c], std::ceil(LarghezzaTesto(fCorpo, t.righe[r][c]) + kBordi + 1));
    }
    if (misurate > 0) peso[c] = std::max(0.25, static_cast<double>(piene) / static_cast<double>(misurate));
    titolo[c] = std::ceil(LarghezzaTesto(fTitoli, t.colonne[c].titolo) + kBordi + 1);
    minTitolo[c] = std::ceil(MinimoTitolo(fTitoli, t.colonne[c].titolo) + kBordi + 1);
    std::string a, b;
    double due = 0;
    dueTitolo[c] = DueRighe(fTitoli, t.colonne[c].titolo, a, b, due) ? std::ceil(due + kBordi + 1) : titolo[c];
  }
  auto somma = [](const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s;
  };
  std::vector<double> intere(n), due(n), base(n);
  for (size_t c = 0; c < n; ++c) {
    intere[c] = std::max({kColonnaMinima, valori[c], titolo[c]});
    due[c] = std::max({kColonnaMinima, valori[c], std::min(titolo[c], dueTitolo[c])});
    base[c] = std::max({kColonnaMinima, valori[c], minTitolo[c]});
  }
  if (somma(intere) <= utile) {
    larg = intere;
    return true;
  }
  if (somma(base) <= utile) {
    // The room left gives the shortened headings their two lines back,
    // then their one line, the cheapest first.
    larg = base;
    double resto = utile - somma(base);
    for (const std::vector<double>* meta : {&due, &intere}) {
      std::vector<size_t> ordine;
      for (size_t c = 0; c < n; ++c)
        if ((*meta)[c] > larg[c]) ordine.push_back(c);
      std::sort(ordine.begin(), ordine.end(),
                [&](size_t a, size_t b) { return (*meta)[a] - larg[a] < (*meta)[b] - larg[b]; });
      for (size_t c : ordine) {
        const double serve = (*meta)[c] - larg[c];
        if (serve > resto) break;
        larg[c] = (*meta)[c];
        resto -= serve;
      }
    }
    return true;
  }
  // The level L of the narrowed columns among `quali`, each column as wide
  // as L times its weight, kept within [minimo, base]: the sum of their
  // widths is `spazio`.
  auto larghezza = [&base](size_t c, double l, const std::vector<double>& minimo, const std::vector<double>& pesi) {
    return std::max(minimo[c], std::min(base[c], l * pesi[c]));
  };
  auto livello = [&](const std::vector<size_t>& quali, const std::vector<double>& minimo,
                     const std::vector<double>& pesi, double spazio) {
    double basso = 0, alto = 0;
    for (size_t c : quali) alto = std::max(alto, base[c] / pesi[c]);
    for (int i = 0; i < 60; ++i) {
      const double l = (basso + alto) / 2;
      double s = 0;
      for (size_t c : quali) s += larghezza(c, l, minimo, pesi);
      (s > spazio ? alto : basso) = l;
    }
    return basso;
  };
  const double corta = std::ceil(LarghezzaTesto(fCorpo, "00/00/00000") + kBordi + 1);
  constexpr double kMinimaLunga = 24;
  std::vector<size_t> lunghe, tutte;
  std::vector<double> minimo(n, 0);
  double corte = 0, minimoLunghe = 0;
  for (size_t c = 0; c < n; ++c) {
    tutte.push_back(c);
    // by its values: a long heading over dates does not make them long
    if (valori[c] > corta) {
      lunghe.push_back(c);
      minimo[c] = std::min(base[c], std::max(kMinimaLunga, minTitolo[c]));
      minimoLunghe += minimo[c];
    } else {
      corte += base[c];
    }
  }
  larg = base;
  if (!lunghe.empty() && minimoLunghe <= utile - corte) {
    const double l = livello(lunghe, minimo, peso, utile - corte);
    for (size_t c : lunghe) larg[c] = larghezza(c, l, minimo, peso);
    return true;
  }
  const std::vector<double> zero(n, 0), uno(n, 1);
  const double l = livello(tutte, zero, uno, utile);
  for (size_t c = 0; c < n; ++c) larg[c] = std::max(1.0, larghezza(c, l, zero, uno));
  return false;
}

}  // namespace

void ImpaginaLista(const TabellaStampa& t, const ImpLista& imp, const OpzioniStampa& o, Documento& doc) {
  doc.pagine.clear();
  doc.fonts.clear();
  doc.titolo = t.titolo;
  const bool orizzontale = imp.orientamento == 2 && o.ForzaVert == 0;
  doc.larghezza = orizzontale ? 841.89 : 595.28;
  doc.altezza = orizzontale ? 595.28 : 841.89;
  FontStampa fCorpo = imp.font;
  if (fCorpo.punti <= 0) fCorpo.punti = 10;
  FontStampa fTitoli = fCorpo;
  fTitoli.grassetto = true;
  const double utile = doc.larghezza - 2 * kMargine;

  // A sheet too narrow for the codes, numbers and dates in the font chosen
  // takes the largest smaller font (by quarter points) that holds them
  // whole; below the smallest one still read on paper, the columns are cut.
  constexpr double kPuntiMinimi = 5;
  std::vector<double> larg;
  while (!LarghezzeSulFoglio(t, fTitoli, fCorpo, utile, larg) && fCorpo.punti > kPuntiMinimi) {
    fCorpo.punti = std::max(kPuntiMinimi, std::floor(fCorpo.punti * 4 - 1) / 4);
    fTitoli.punti = fCorpo.punti;
  }
  FontStampa fIntest = fTitoli;
  fIntest.punti = imp.font.punti > 0 ? imp.font.punti + 2 : 12;
  FontStampa fPiede = fCorpo;
  fPiede.punti = std::min(fCorpo.punti, std::max(6.0, (imp.font.punti > 0 ? imp.font.punti : 10) - 2));
  const int iCorpo = doc.Font(fCorpo), iTitoli = doc.Font(fTitoli), iIntest = doc.Font(fIntest),
            iPiede = doc.Font(fPiede);
  const double altRiga = std::ceil(AltezzaRiga(fCorpo) * 1.1);
  const double altIntest = std::ceil(AltezzaRiga(fIntest) * 1.3);
  // The headings as they fit their columns: all of them stand on as many
  // lines as the tallest.
  std::vector<std::vector<std::string>> titoli;
  size_t righeTitolo = 1;
  for (size_t c = 0; c < t.colonne.size(); ++c) {
    titoli.push_back(RigheTitolo(fTitoli, t.colonne[c].titolo, larg[c] - kBordi));
    righeTitolo = std::max(righeTitolo, titoli.back().size());
  }
  std::vector<double> xCol;
  double x = kMargine;
  for (double w : larg) {
    xCol.push_back(x);
    x += w;
  }
  const double fineRighe = std::min(x, doc.larghezza - kMargine);

  size_t r = 0;
  int numero = 0;
  do {
    Pagina p;
    ++numero;
    double y = kMargine;
    if (numero == 1 && !t.titolo.empty()) {
      p.elementi.push_back({TipoElemento::Testo, kMargine, y, utile, altIntest, t.titolo, iIntest, 0, 0});
      y += altIntest;
    }
    for (size_t c = 0; c < t.colonne.size(); ++c)
      for (size_t i = 0; i < titoli[c].size(); ++i) {
        // A letter wider than its column overflows rather than turn to "...".
        const double w = std::max(larg[c] - kBordi, std::ceil(LarghezzaTesto(fTitoli, titoli[c][i])));
        p.elementi.push_back({TipoElemento::Testo, xCol[c] + 2, y + altRiga * static_cast<double>(i), w, altRiga,
                              titoli[c][i], iTitoli, t.colonne[c].allinea, 0});
      }
    y += altRiga * static_cast<double>(righeTitolo) + 1;
    p.elementi.push_back({TipoElemento::Linea, kMargine, y, fineRighe - kMargine, 0, {}, 0, 0, 0});
    y += 2;
    const double fondo = doc.altezza - kMargine - kPiede;
    while (r < t.righe.size() && y + altRiga <= fondo) {
      const auto& riga = t.righe[r];
      for (size_t c = 0; c < t.colonne.size() && c < riga.size(); ++c) {
        if (riga[c].empty()) continue;
        p.elementi.push_back(
            {TipoElemento::Testo, xCol[c] + 2, y, larg[c] - 4, altRiga, riga[c], iCorpo, t.colonne[c].allinea, 0});
      }
      y += altRiga;
      ++r;
    }
    p.elementi.push_back({TipoElemento::Linea, kMargine, doc.altezza - kMargine - kPiede + 2, utile, 0, {}, 0, 0, 0});
    p.elementi.push_back({TipoElemento::Testo, kMargine, doc.altezza - kMargine - kPiede + 4, utile, kPiede,
                          "Pag. " + std::to_string(numero), iPiede, 1, 0});
    doc.pagine.push_back(std::move(p));
  } while (r < t.righe.size());
}

std::string TestoFisso(const TabellaStampa& t, const OpzioniStampa& o) {
  const size_t colonne = o.FisColonne > 0 ? static_cast<size_t>(o.FisColonne) : 80;
  std::vector<size_t> larg;
  for (const ColonnaStampa& c : t.colonne) larg.push_back(std::max<long>(1, (c.larghezza + 60) / 120));
  auto riga = [&](const std::vector<std::string>& celle) {
    std::string s;
    for (size_t c = 0; c < larg.size(); ++c) {
      if (c) s += ' ';
      const std::string v = c < celle.size() ? celle[c] : std::string();
      s += Adatta(v, larg[c], t.colonne[c].allinea);
    }
    s = vb::RTrim(s);
    return Adatta(s, std::min(colonne, s.size()), 0);
  };
  std::vector<std::string> titoli;
  size_t totale = 0;
  for (size_t c = 0; c < t.colonne.size(); ++c) {
    titoli.push_back(t.colonne[c].titolo);
    totale += larg[c] + (c ? 1 : 0);
  }
  const std::string tratto(std::min(colonne, totale), '-');
  const int perPagina = std::max(3, o.FisRighe - o.FisMrAlt - o.FisMrBas);
  std::string out;
  if (o.FisUtilComp != 0) out += o.FisCodIniComp;
  size_t r = 0;
  bool prima = true;
  do {
    if (!prima) out += "\f";
    prima = false;
    for (int i = 0; i < o.FisMrAlt; ++i) out += "\r\n";
    out += riga(titoli) + "\r\n" + tratto + "\r\n";
    int usate = 2;
    while (r < t.righe.size() && usate < perPagina) {
      out += riga(t.righe[r]) + "\r\n";
      ++r;
      ++usate;
    }
    for (int i = 0; i < o.FisMrBas; ++i) out += "\r\n";
  } while (r < t.righe.size());
  if (o.FisUtilComp != 0) out += o.FisCodFinComp;
  return out;
}

bool ScriviFileTabella(const TabellaStampa& t, const OpzioniStampa& o, std::string& errore) {
  if (o.FileName.empty()) {
    errore = messaggi::Testo(MsgOggettoStampa::MancaNomeFile);
    return false;
  }
  // A name written on Windows (C:\Velnor\lista.xlsx) goes where its
  // drive is mapped, as the DDT's PDF does.
  const std::string file = vb::PercorsoLocale(o.FileName);
  if (o.FileForm == FormExcel) return ScriviXlsx(t, o, file, errore);
  return ScriviTesto(t, o, file, errore);
}

bool StampaTabella(OggettoStampa& ogg, const TabellaStampa& t, const ImpLista& imp, std::string& errore) {
  if (!ogg.ogOpzSta()) ogg.SetogOpzSta(std::make_shared<OpzioniStampa>());
  const OpzioniStampa& o = *ogg.ogOpzSta();
  ogg.SetStatoStampa(0);
  if (o.oiStaVid == StaFile) return ScriviFileTabella(t, o, errore);
  if (o.oiStaVid == StaFissa) {
    const std::string testo = TestoFisso(t, o);
    const std::string file = o.FisStampante != 0 ? ogg.PercorsoFile() + "Fissa.txt" : o.FisFileName;
    if (file.empty()) {
      errore = messaggi::Testo(MsgOggettoStampa::MancaNomeFileFisso);
      return false;
    }
    const std::string tmp = NomeProvvisorio(file);
    {
      std::ofstream f(tmp, std::ios::binary);
      f << testo;
      f.flush();
      if (!f) {
        errore = messaggi::Testo(MsgOggettoStampa::FileNonScritto, {file});
        f.close();
        std::remove(tmp.c_str());
        return false;
      }
    }
    if (!Completa(tmp, file, errore)) return false;
    if (o.FisStampante == 0) return true;
    LavoroStampa l;
    l.coda = o.FisFileName;
    l.file = file;
    l.titolo = o.CodStampa.empty() ? "Stampa" : o.CodStampa;
    l.grezzo = true;
    const bool ok = InviaLavoro(l, errore);
    std::remove(file.c_str());
    return ok;
  }
  ImpaginaLista(t, imp, o, ogg.Doc());
  return ogg.StampaDocumento(errore);
}

}  // namespace stampa
