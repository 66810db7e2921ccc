#pragma once
// The printed delivery note as the law wants it to travel with the goods:
// sender and addressee with their tax numbers, the place of delivery when
// it is another, the number with its prefix and date, transport cause,
// who carries the goods and from when, the lines with their lots, serial
// numbers and sizes, packages, aspect, weights and port, the prices only
// when the document type prints them, the declaration of intent and room
// for the signatures. Every page repeats the header and says "Pagina n di
// m"; a document type that asks for it speaks the customer's language.
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "platform/stampa/Pagine.h"
#include "tools/stampaddt/DocumentoDdt_Messaggi.h"

namespace dati {
class GestDatabase;
}

namespace stampaddt {

// The company that sends the goods: the suite keeps it in the company
// parameters ("Ditta.RagSoc", "Ditta.Indirizzo", "Ditta.CAP",
// "Ditta.Localita", "Ditta.Pr", "Ditta.PartIva", "Ditta.CodFisc"; the
// company's description "DescAzie" when it has no name of its own) and the
// separator printed between a DDT's prefix and number ("Fat.SepPrefDdt",
// "/" when not set).
struct DatiDitta {
  DatiDitta() = default;
  std::string ragSoc, indirizzo, cap, localita, pr, partIva, codFisc;
  std::string sepPrefisso = "/";
};

// The company as the program-wide parameter reader gives it.
DatiDitta LeggiDatiDitta();

// "A/3" for prefix "A" and number 3, "3" without a prefix.
std::string NumeroStampato(const std::string& prefisso, long numero, const std::string& separatore);

// "DDT A/3 del 12/12/2026": the DDT by its printed number and date, or by
// its reference and the reference's date while it has no number ("DDT rif.
// 2026/7 del 10/12/2026"); without a date, no " del". The PDF's title and
// the mail's §Titolo§ both name the DDT so.
std::string TitoloDocumento(const std::string& prefisso, long numDoc, const std::string& dataDoc, int anno,
                            long numRif, const std::string& dataRif, const std::string& separatore);

// The caption named `nome` in a language ("EN", "DE"... the codes of table
// Lingue, also by their Italian names); the Italian text when the language
// is Italian or one the captions are not written in.
std::string Didascalia(DidascalieDdt nome, const std::string& lingua);

// `testo` broken into lines no wider than `larghezza` points in `font`,
// at blanks where it can, at its own line ends always.
std::vector<std::string> Spezza(const std::string& testo, const stampa::FontStampa& font, double larghezza);

// The columns of the DDT's lines (table DdtDett) the printed document
// reads.
inline constexpr const char* kColonneRighe[] = {
    "RigLiv",    "TipoRiga",  "Articolo",  "Descrizione",    "UM",        "Qta",     "ValUnitario",
    "ValTotale", "ScontoTot", "Iva",       "NotaSopra",      "NotaSopraStamp", "NotaSotto", "NotaSottoStamp",
    "Comando",   "DescPers1", "DescPers3"};

// The columns of the printed lines, left to right. A column is added here,
// with its row in kColonneStampate at the same place, its field in
// kColonneRighe when the print did not read it yet, its heading a row of
// DocumentoDdt.testi and its cell where Righe() in DocumentoDdt.cpp fills a
// line.
enum class ColonnaStampa {
  Codice,
  Descrizione,
  UM,
  Quantita,
  Prezzo,
  Sconti,
  Importo,
  Iva,
  // New columns above this line: it counts them.
  Quante
};

// One column of the printed lines. The two widths fill the same line: the
// columns that only a priced DDT prints give the others their room.
struct ColonnaStampata {
  ColonnaStampa nome;
  DidascalieDdt titolo;        // the heading, in the customer's language as Didascalia gives it
  const char* campo;           // the column of the lines (DdtDett) its cells show
  double conPrezzi = 0;        // width in points on a DDT that prints its prices
  double senzaPrezzi = 0;      // width in points without prices; 0: not printed then
  int allinea = 0;             // 0 left, 1 right, 2 centre, as the page's texts
};

inline constexpr ColonnaStampata kColonneStampate[] = {
    {.nome = ColonnaStampa::Codice, .titolo = DidascalieDdt::Codice, .campo = "Articolo", .conPrezzi = 66,
     .senzaPrezzi = 90},
    {.nome = ColonnaStampa::Descrizione, .titolo = DidascalieDdt::Descrizione, .campo = "Descrizione",
     .conPrezzi = 176, .senzaPrezzi = 327},
    {.nome = ColonnaStampa::UM, .titolo = DidascalieDdt::UM, .campo = "UM", .conPrezzi = 26,
     .senzaPrezzi = 36},
    {.nome = ColonnaStampa::Quantita, .titolo = DidascalieDdt::Quantita, .campo = "Qta", .conPrezzi = 52,
     .senzaPrezzi = 70, .allinea = 1},
    {.nome = ColonnaStampa::Prezzo, .titolo = DidascalieDdt::Prezzo, .campo = "ValUnitario", .conPrezzi = 54,
     .allinea = 1},
    {.nome = ColonnaStampa::Sconti, .titolo = DidascalieDdt::Sconti, .campo = "ScontoTot", .conPrezzi = 60,
     .allinea = 1},
    {.nome = ColonnaStampa::Importo, .titolo = DidascalieDdt::Importo, .campo = "ValTotale",
     .conPrezzi = 61, .allinea = 1},
    {.nome = ColonnaStampa::Iva, .titolo = DidascalieDdt::Iva, .campo = "Iva", .conPrezzi = 28,
     .allinea = 2}};

// The table keeps the enumeration's order, one row a column: a column
// named without its row would never print.
constexpr bool ColonneInOrdine() {
  for (std::size_t i = 0; i < std::size(kColonneStampate); ++i)
    if (static_cast<std::size_t>(kColonneStampate[i].nome) != i) return false;
  return std::size(kColonneStampate) == static_cast<std::size_t>(ColonnaStampa::Quante);
}
static_assert(ColonneInOrdine(), "kColonneStampate: one row per ColonnaStampa, in its order");

// The DDT `anno`/`numRif` laid out on A4 pages. Raises 3021 when the DDT is
// not there.
stampa::Documento ComponiDocumentoDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif,
                                      const DatiDitta& ditta);

}  // namespace stampaddt
