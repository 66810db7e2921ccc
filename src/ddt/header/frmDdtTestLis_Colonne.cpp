// The columns of the list: the personal additional and hidden columns and
// the personal sort order, the layout of the grid, and what the list
// commands ask of a column.
#include <algorithm>
#include <array>
#include <cctype>

#include "common/Globali.h"
#include "ddt/header/frmDdtTestLis.h"
#include "ddt/header/frmDdtTestLis_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/Recordset.h"
#include "platform/dati/Schema.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Griglia.h"

namespace {

constexpr int kColonneBase = 12;

struct ColonnaBase {
  MsgDdtTestLis titolo;
  long larghezza;     // twips; 0 = hidden
  const char* campione;  // the widest value the column shows ("" free text)
};

// The base columns in query order. The widths were drawn for an 8-point
// font; `LarghezzaMinima` widens them to what the screen's font needs.
const std::array<ColonnaBase, kColonneBase> kBase = {{
    {MsgDdtTestLis::ColAnno, 0, ""},
    {MsgDdtTestLis::ColNumero, 800, "999999"},
    {MsgDdtTestLis::ColDataIns, 950, "00/00/0000"},
    {MsgDdtTestLis::ColTipoDoc, 300, ""},
    {MsgDdtTestLis::ColDocumento, 1000, ""},
    {MsgDdtTestLis::ColDataDocumento, 1300, "00/00/0000"},
    {MsgDdtTestLis::ColCliente, 1200, "00-00-0000"},
    {MsgDdtTestLis::ColDescrizione, 3500, ""},
    {MsgDdtTestLis::ColStato, 800, "Stampato"},
    {MsgDdtTestLis::ColRifCliente, 1500, ""},
    {MsgDdtTestLis::ColNote, 5000, ""},
    {MsgDdtTestLis::ColStatoSel, 0, ""},
}};

// The base column at position `j`, 1 to 12.
const ColonnaBase& Base(int j) { return kBase[static_cast<size_t>(j - 1)]; }

// Room a cell and a heading take besides their text (margins, the sort
// arrow), in twips.
constexpr long kMargineColonna = 300;

// The width a base column needs to show its heading and its widest value
// whole in the grid's fonts, never less than its designed width.
long LarghezzaMinima(const ui::Griglia& g, const ColonnaBase& c) {
  long w = c.larghezza;
  ui::Backend& b = ui::BackendAttivo();
  w = std::max(w, b.MisuraTesto(g.HeadFont(), messaggi::Testo(c.titolo), 0).larghezza + kMargineColonna);
  if (*c.campione) w = std::max(w, b.MisuraTesto(g.Font(), c.campione, 0).larghezza + kMargineColonna);
  return w;
}

bool Identificatore(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return !std::isdigit(static_cast<unsigned char>(s[0]));
}

// A table of the list as the company database holds it (the schema of the
// program when no database is open).
const dati::TabellaCat* TabellaLista(const std::string& nome) {
  const Globali& g = G();
  if (g.goDbAzienda && !g.gsConnAzienda.empty()) {
    try {
      return g.goDbAzienda->Motore(g.gsConnAzienda).LeggiCatalogo().Tabella(nome);
    } catch (const vb::Errore&) {
      // Catalogue unreadable: the program's own schema below stands in.
    }
  }
  for (const auto& t : dati::SchemaDitta())
    if (vb::UgualeTesto(t.nome, nome)) return &t;
  return nullptr;
}

// "Documento" as the DDT prints its number: the prefix and "/" before it
// only when there is a prefix ("A/3", "3"), nothing while the DDT has no
// number. The query joins prefix and number with "/" whatever they hold
// ("/3", "/").
std::string NumeroDocumento(const vb::Variant& v) {
  const std::string s = v.ToString();
  const size_t barra = s.rfind('/');
  if (barra == std::string::npos) return s;
  const std::string prefisso = vb::Trim(s.substr(0, barra)), numero = vb::Trim(s.substr(barra + 1));
  if (numero.find_first_not_of('0') == std::string::npos) return {};
  return prefisso.empty() ? numero : prefisso + "/" + numero;
}

int16_t Intero(const std::string& s) {
  try {
    return vb::FunzioniComuni::Istanza().ValInt(s);
  } catch (const vb::Errore&) {
    return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------- settings

bool frmDdtTestLis::ColonnaNota(const std::string& psRif, std::string& psPerche) const {
  const std::string rif = vb::Trim(psRif);
  const std::vector<std::string> parti = vb::Split(rif, ".");
  if (rif.empty()) {
    psPerche = messaggi::Testo(MsgDdtTestLis::ColonnaMancante);
    return false;
  }
  if (parti.size() > 2 || !Identificatore(vb::Trim(parti.back())) ||
      (parti.size() == 2 && !Identificatore(vb::Trim(parti[0])))) {
    psPerche = messaggi::Testo(MsgDdtTestLis::NonNomeDiColonna);
    return false;
  }
  const std::string tabTest = G().gsTabTest;
  const dati::TabellaCat* test = TabellaLista(tabTest);
  const dati::TabellaCat* conti = TabellaLista("Pianoconti");
  const std::string colonna = vb::Trim(parti.back());
  if (parti.size() == 2) {
    const std::string tabella = vb::Trim(parti[0]);
    const dati::TabellaCat* t = vb::UgualeTesto(tabella, tabTest)       ? test
                                : vb::UgualeTesto(tabella, "Pianoconti") ? conti
                                                                         : nullptr;
    if (!t) {
      psPerche = messaggi::Testo(MsgDdtTestLis::TabellaFuoriLista, {tabella, tabTest});
      return false;
    }
    if (t->Colonna(colonna) < 0) {
      psPerche = messaggi::Testo(MsgDdtTestLis::ColonnaNonInTabella, {colonna, tabella});
      return false;
    }
    return true;
  }
  const bool inTest = test && test->Colonna(colonna) >= 0;
  const bool inConti = conti && conti->Colonna(colonna) >= 0;
  if (inTest && inConti) {
    psPerche = messaggi::Testo(MsgDdtTestLis::ColonnaInDueTabelle, {colonna, tabTest});
    return false;
  }
  if (!inTest && !inConti) {
    psPerche = messaggi::Testo(MsgDdtTestLis::ColonnaInesistente, {colonna});
    return false;
  }
  return true;
}

void frmDdtTestLis::LeggiColonneAgg(const std::string& psListaAggEle) {
  msCampoAgg.clear();
  miPosAgg.clear();
  miLargAgg.clear();
  msTitoloAgg.clear();
  const auto& fc = vb::FunzioniComuni::Istanza();
  if (fc.Vuoto(psListaAggEle)) return;
  std::vector<std::string> voci;
  const long n = fc.Dividi(psListaAggEle, "§", voci);
  std::vector<std::string> scartate;
  for (long i = 1; i <= n; ++i) {
    std::vector<std::string> parti;
    const long m = fc.Dividi(voci[static_cast<size_t>(i)], ",", parti);
    const std::string espr = m >= 1 ? vb::Trim(parti[1]) : std::string();
    const int16_t pos = m >= 2 ? Intero(parti[2]) : int16_t{0};
    const int16_t larg = m >= 3 ? Intero(parti[3]) : int16_t{0};
    const std::string titolo = m >= 4 ? parti[4] : std::string();
    std::string perche;
    if (!ColonnaNota(espr, perche)) {
      scartate.push_back(messaggi::Testo(MsgDdtTestLis::VoceScartata, {voci[static_cast<size_t>(i)], perche}));
      continue;
    }
    // One column a place: a second entry for the same place is left out.
    bool occupata = false;
    for (int16_t p : miPosAgg) occupata = occupata || (pos >= 1 && p == pos);
    if (occupata) {
      scartate.push_back(
          messaggi::Testo(MsgDdtTestLis::PosizioneOccupata, {voci[static_cast<size_t>(i)], std::to_string(pos)}));
      continue;
    }
    msCampoAgg.push_back(espr);
    miPosAgg.push_back(pos);
    miLargAgg.push_back(larg);
    msTitoloAgg.push_back(titolo);
  }
  if (!scartate.empty()) Avviso(messaggi::Testo(MsgDdtTestLis::ColonneAggiunteScartate, {vb::Join(scartate, "\n")}));
}

void frmDdtTestLis::LeggiColonneNascoste(const std::string& psListaHideCol) {
  miColNascoste.clear();
  const auto& fc = vb::FunzioniComuni::Istanza();
  if (fc.Vuoto(psListaHideCol)) return;
  std::vector<std::string> parti;
  const long n = fc.Dividi(psListaHideCol, ",", parti);
  for (long i = 1; i <= n; ++i) miColNascoste.push_back(Intero(parti[static_cast<size_t>(i)]));
}

std::string frmDdtTestLis::OrdineVerificato() {
  if (ordineVerificato_ && ordineLetto_ == osListaOrdin) return ordineTenuto_;
  ordineLetto_ = osListaOrdin;
  ordineVerificato_ = true;
  ordineTenuto_.clear();
  if (vb::FunzioniComuni::Istanza().Vuoto(osListaOrdin)) return ordineTenuto_;
  std::vector<std::string> scartate;
  for (const std::string& voce : vb::Split(osListaOrdin, ",")) {
    std::vector<std::string> parole;
    for (const std::string& p : vb::Split(vb::Trim(voce)))
      if (!p.empty()) parole.push_back(p);
    std::string perche;
    bool buona = !parole.empty() && parole.size() <= 2;
    if (!buona) perche = messaggi::Testo(MsgDdtTestLis::NonColonnaAscDesc);
    if (buona && parole.size() == 2 && !vb::UgualeTesto(parole[1], "Asc") && !vb::UgualeTesto(parole[1], "Desc")) {
      buona = false;
      perche = messaggi::Testo(MsgDdtTestLis::SoloAscDesc);
    }
    if (buona) buona = ColonnaNota(parole[0], perche);
    if (!buona) {
      scartate.push_back(messaggi::Testo(MsgDdtTestLis::VoceScartata, {vb::Trim(voce), perche}));
      continue;
    }
    if (!ordineTenuto_.empty()) ordineTenuto_ += ", ";
    ordineTenuto_ += parole[0] + (parole.size() == 2 ? " " + parole[1] : "");
  }
  if (!scartate.empty())
    Avviso(messaggi::Testo(MsgDdtTestLis::OrdineScartato,
                           {ordineTenuto_.empty() ? messaggi::Testo(MsgDdtTestLis::OrdinataPerDataENumero)
                                                  : messaggi::Testo(MsgDdtTestLis::OrdinataPer, {ordineTenuto_}),
                            vb::Join(scartate, "\n")}));
  return ordineTenuto_;
}

// ---------------------------------------------------------------- places

namespace {

// Place (1-based) of each base column once the additional columns are in:
// an additional column takes the place of its position, the base columns
// fill the others in their order.
std::array<int, kColonneBase + 1> PostiBase(const std::vector<int16_t>& posAgg) {
  std::array<int, kColonneBase + 1> posto{};
  const int totale = static_cast<int>(posAgg.size()) + kColonneBase;
  int k = 0;
  for (int p = 1; p <= totale; ++p) {
    int qui = 0;
    for (int16_t x : posAgg) qui += x == p ? 1 : 0;
    if (qui > 0) k += qui;
    else if (p - k <= kColonneBase) posto[static_cast<size_t>(p - k)] = p;
  }
  return posto;
}

}  // namespace

int frmDdtTestLis::ColonnaChiave(int piBase) const {
  if (piBase < 1 || piBase > kColonneBase) return -1;
  return PostiBase(miPosAgg)[static_cast<size_t>(piBase)] - 1;
}

std::string frmDdtTestLis::ListaSelect() const {
  const std::string T = G().gsTabTest;
  const std::array<std::string, kColonneBase + 1> base = {
      "",
      T + ".Anno",
      T + ".NumRif",
      T + ".DataRif",
      T + ".FattDocumento",
      T + ".PreDoc & '/' & " + T + ".NumDoc as Documento",
      T + ".DataDoc",
      T + ".GruppoCli & '-' & MastroCli & '-' & ContoCli as Cliente",
      "PianoConti.Descrizione",
      "iif(" + T + ".Stato = 'S','Stampato', iif(" + T + ".Stato = 'E','Evaso',' '))",
      T + ".RifCli",
      T + ".Nota",
      T + ".Stato as StatoSel",
  };
  std::string l;
  const int totale = static_cast<int>(msCampoAgg.size()) + kColonneBase;
  int k = 0;
  for (int p = 1; p <= totale; ++p) {
    bool agg = false;
    for (size_t i = 0; i < msCampoAgg.size(); ++i) {
      if (miPosAgg[i] != p) continue;
      l += ", " + msCampoAgg[i];
      if (msCampoAgg[i].find('.') == std::string::npos) l += " as _" + msCampoAgg[i];
      ++k;
      agg = true;
    }
    if (!agg && p - k <= kColonneBase) l += ", " + base[static_cast<size_t>(p - k)];
  }
  return l;
}

void frmDdtTestLis::PersColonne() {
  if (!comlin_) return;
  barre::rowlib::ComandiLista& cl = *comlin_;
  const int totale = static_cast<int>(msCampoAgg.size()) + kColonneBase;
  const auto posto = PostiBase(miPosAgg);
  // 1. Headings.
  int k = 0;
  for (int p = 1; p <= totale; ++p) {
    bool agg = false;
    for (size_t i = 0; i < msCampoAgg.size(); ++i) {
      if (miPosAgg[i] != p) continue;
      if (!msTitoloAgg[i].empty()) cl.TitoloColonna(p - 1, msTitoloAgg[i]);
      ++k;
      agg = true;
    }
    if (!agg && p - k >= 1 && p - k <= kColonneBase) cl.TitoloColonna(p - 1, messaggi::Testo(Base(p - k).titolo));
  }
  // 2. Widths of the base columns, each in its place (by place rather than
  // heading: an additional column may carry a heading of the base ones).
  for (int j = 1; j <= kColonneBase; ++j)
    if (Base(j).larghezza > 0 && posto[static_cast<size_t>(j)] > 0)
      cl.LargColonna(posto[static_cast<size_t>(j)] - 1, LarghezzaMinima(dbgRiga(), Base(j)));
  // 3. Widths of the additional columns.
  for (int p = 1; p <= totale; ++p) {
    int d = 0;
    for (size_t i = 0; i < msCampoAgg.size(); ++i) {
      if (miPosAgg[i] != p) continue;
      if (miLargAgg[i] > 0) cl.LargColonna(p - 1 + d, miLargAgg[i]);
      ++d;
    }
  }
  // 4. The columns the user hides.
  for (int p = 1; p <= totale; ++p)
    for (int16_t h : miColNascoste)
      if (h == p) cl.ColonnaNascosta(p - 1);
  // 5. Anno and StatoSel are never shown, nor printed: the year is the
  // list's criterion, the state code the window's own (its caption is in
  // "Stato").
  for (int j : {1, kColonneBase})
    if (posto[static_cast<size_t>(j)] > 0) {
      const int i = posto[static_cast<size_t>(j)] - 1;
      cl.ColonnaNascosta(i);
      if (i < dbgRiga().NumColonne()) dbgRiga().Colonna(i).Interna = true;
    }
  // 6. "Documento" shows the printed number, in the grid as in the print
  // and the files of the list.
  if (const int i = posto[5] - 1; i >= 0 && i < dbgRiga().NumColonne()) dbgRiga().Colonna(i).Testo = NumeroDocumento;
}

// ---------------------------------------------------------------- column questions

vb::Variant frmDdtTestLis::ovField(int piColIndex, const std::string& psProprieta) {
  return barre::ProprietaCampo(dbgRiga(), comlin_ ? comlin_->Recordset() : nullptr, piColIndex, psProprieta);
}

std::string frmDdtTestLis::ColToSourceField(int piColIndex) {
  const std::string T = G().gsTabTest;
  const std::string nome = ovField(piColIndex, "Name").ToString();
  if (vb::UgualeTesto(nome, "Cliente")) return T + ".GruppoCli & '-' & MastroCli & '-' & ContoCli";
  if (vb::UgualeTesto(nome, "Documento")) return T + ".PreDoc , " + T + ".NumDoc";
  // An additional column sorts by its own column, not by the name the
  // query gave it.
  for (size_t i = 0; i < msCampoAgg.size(); ++i)
    if (miPosAgg[i] == piColIndex + 1) return msCampoAgg[i];
  ui::Griglia& g = dbgRiga();
  if (piColIndex < 0 || piColIndex >= g.NumColonne()) return {};
  return g.Colonna(piColIndex).DataField;
}
