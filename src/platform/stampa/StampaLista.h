#pragma once
// The print of a list: a table of texts (headings, widths, alignment), laid
// out on pages (headings again at the top of each page, the page number at
// the foot), or written to a file where the options say: separated text
// (format 0 and 1), a spreadsheet (format 2) or fixed-length lines.
#include <string>
#include <vector>

#include "platform/stampa/OggettoStampa.h"

namespace stampa {

struct ColonnaStampa {
  std::string titolo;
  // Twips, as the grid shows it: the files' columns (spreadsheet, fixed
  // length); the pages measure the heading and the values instead.
  long larghezza = 1000;
  int allinea = 0;        // 0 left, 1 right, 2 centre
};

struct TabellaStampa {
  std::string titolo;  // printed above the first page's headings when given
  std::vector<ColonnaStampa> colonne;
  std::vector<std::vector<std::string>> righe;
};

struct ImpLista {
  FontStampa font;
  int orientamento = 1;  // 1 portrait, 2 landscape, -1 the printer's
};

// The lines a column heading prints on within `spazio` points: whole; else
// on two lines at a natural break ("Data" "Documento", "Tipo_" "Doc.");
// else shortened with a full stop ("Num."); never "..." alone.
std::vector<std::string> RigheTitolo(const FontStampa& f, const std::string& titolo, double spazio);

// Lays the table out into `doc` (replacing its pages). ForzaVert of `o`
// keeps the page portrait.
void ImpaginaLista(const TabellaStampa& t, const ImpLista& imp, const OpzioniStampa& o, Documento& doc);

// A cell written to a file: a number typed as the grid shows it
// ("1.234,50", "-3") counts as a number.
bool TestoNumerico(const std::string& s);
// The number without its thousands separators ("1234,50").
std::string NumeroSenzaFormato(const std::string& s);

// A cell that is a date as the grid shows it: "dd/mm/yyyy", or
// "dd/mm/yyyy hh:mm:ss" with its time (`ora` true), a day that exists.
// The spreadsheet takes it as a date, so that it sorts and filters by
// date. The parts are given back.
struct DataCella {
  int anno = 0, mese = 0, giorno = 0, ore = 0, minuti = 0, secondi = 0;
  bool ora = false;
};
bool TestoData(const std::string& s, DataCella& d);

// Writes the table to FileName in format FileForm.
bool ScriviFileTabella(const TabellaStampa& t, const OpzioniStampa& o, std::string& errore);
// The fixed-length lines of the table (pages of FisRighe lines with the
// blank lines of the margins, FisColonne characters, form feeds between
// pages, the compress sequences around the whole when FisUtilComp).
std::string TestoFisso(const TabellaStampa& t, const OpzioniStampa& o);

// Prints the table where the options of `ogg` say; `ogg`'s windows show
// the pages and the progress. False with the message in `errore`.
bool StampaTabella(OggettoStampa& ogg, const TabellaStampa& t, const ImpLista& imp, std::string& errore);

}  // namespace stampa
