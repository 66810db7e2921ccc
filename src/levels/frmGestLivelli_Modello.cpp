// The matrix model: the elements of the article's two level groups and the
// stored level rows of the line, each in its cell.
#include <exception>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "levels/frmGestLivelli.h"
#include "levels/frmGestLivelli_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"
#include "services/LatoMenu.h"

namespace {
using vb::FC;
}  // namespace

// Loads one level group into msCodEle and msDesEle, numbered from 1 in order of code. That order
// is also the order of rows and columns on screen.
void frmGestLivelli::SqlEleLiv(const std::string& psLivello, int16_t piNumLiv) {
  const Globali& g = G();
  dati::GestRecordset rs;
  // The left join keeps an element that has no entry in Livelli; its description is then empty.
  const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                                         "Select LivComp.*,Livelli.Descrizione FROM LivComp Left Join Livelli"
                                         " On LivComp.Livello = Livelli.Livello WHERE LivComp.livgruppo = " +
                                             FC().ValoreSql(vb::Variant(psLivello), vb::vbString) +
                                             " Order by LivComp.Livello");
  // Rows are collected first because their number is needed to size the vectors.
  std::vector<std::pair<std::string, std::string>> righe;
  if (!rs.NessunRecord(k)) rs.PrimoRec(k);
  for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k))
    righe.emplace_back(vb::TestoOVuoto(rs.LeggiCampo(k, "Livello")), vb::TestoOVuoto(rs.LeggiCampo(k, "Descrizione")));
  rs.ChiudiRecordset(k);
  const size_t n = righe.size();
  // Checked before the count is narrowed to 16 bits, where a larger one would turn into a wrong
  // number.
  if (n > static_cast<size_t>(kMaxCelle)) vb::Solleva(vb::ErrOverflow);
  miNumEle[piNumLiv] = static_cast<int16_t>(n);
  // The level-1 group resets both vectors, so it has to be loaded first; in the other order the
  // level-2 codes would be lost.
  if (piNumLiv == miGrpLiv1) {
    msCodEle.assign(3, std::vector<std::string>(n + 1));
    msDesEle.assign(3, std::vector<std::string>(n + 1));
  } else if (msCodEle.empty() || msCodEle[0].size() < n + 1) {
    if (msCodEle.empty()) {
      msCodEle.assign(3, {});
      msDesEle.assign(3, {});
    }
    // Widens without clearing, so the level-1 codes stay. With 3 elements in level 1 and 5 in
    // level 2, the vectors grow from 4 places to 6.
    for (auto& v : msCodEle) v.resize(n + 1);
    for (auto& v : msDesEle) v.resize(n + 1);
  }
  for (size_t i = 0; i < n; ++i) {
    msCodEle[static_cast<size_t>(piNumLiv)][i + 1] = righe[i].first;
    msDesEle[static_cast<size_t>(piNumLiv)][i + 1] = righe[i].second;
  }
}

// One place more on each axis: cells start at 1, and index 0 of msPrezzo holds the shared prices
// of the level-1 elements. For 3 by 4 cells the arrays are 4 by 5. Earlier contents are discarded.
void frmGestLivelli::Dimensiona(long k1, long k2) {
  const size_t a = static_cast<size_t>(k1) + 1, b = static_cast<size_t>(k2) + 1;
  for (auto* v : {&msQta, &msPrezzo, &msImporto, &msFlagStato, &msStatoRiga, &msQtaProv, &msQtaEvasa})
    v->assign(a, std::vector<std::string>(b));
  mlColPrezzo.assign(a, std::vector<long>(b, 0));
  mlColImporto.assign(a, std::vector<long>(b, 0));
  mlRigLivOrig.assign(a, std::vector<int32_t>(b, 0));
}

// Rebuilds the arrays for the current line: elements first, then empty cells, then the stored
// rows, and last the discounts and colours. If the matrix is too big, msRifiuto keeps the message
// and no cells are left.
void frmGestLivelli::PrepVetLiv() {
  const Globali& g = G();
  msRifiuto.clear();
  dati::GestRecordset rs;
  std::string k;
  try {
    const DatiAperturaLivelli d = ofrmMain ? ofrmMain->DatiLivelli() : DatiAperturaLivelli{};
    const bool oriz = vb::UgualeTesto(osLiv1VertOriz, "O");
    // Group 1 runs across the screen and group 2 down. "O" puts the article's first level across,
    // other values put it down.
    miGrpLiv1 = oriz ? 1 : 2;
    miGrpLiv2 = oriz ? 2 : 1;
    miNumEle[0] = miNumEle[1] = miNumEle[2] = 0;
    msCodEle.clear();
    msDesEle.clear();
    SqlEleLiv(d.osLivGruppo1, miGrpLiv1);
    if (mbLiv2) SqlEleLiv(d.osLivGruppo2, miGrpLiv2);
    else miNumEle[miGrpLiv2] = 0;
    // Held as long so that the product below cannot overflow 16 bits.
    const long k1 = K1(), k2 = K2();
    // A cell's number is a 16-bit index: a bigger matrix cannot be shown.
    if (k1 * k2 > kMaxCelle) {
      // Emptied so that no cell of a line loaded before remains behind the refused matrix.
      for (auto* v : {&msQta, &msPrezzo, &msImporto, &msFlagStato, &msStatoRiga, &msQtaProv, &msQtaEvasa}) v->clear();
      mlColPrezzo.clear();
      mlColImporto.clear();
      mlRigLivOrig.clear();
      msTestoPrec.clear();
      msRifiuto =
          messaggi::Testo(MsgGestLivelli::TroppeCombinazioni, {std::to_string(k1 * k2), std::to_string(kMaxCelle)});
      frmMsgCom::msgCom(msRifiuto);
      return;
    }
    Dimensiona(k1, k2);
    // One axis starts at 0 so that the slots for shared prices are marked as well: msPrezzo[c1][0]
    // with "O", msPrezzo[0][c2] otherwise. Without the mark an empty slot would pass for a price
    // already found.
    for (long c1 = oriz ? 1 : 0; c1 <= k1; ++c1)
      for (long c2 = oriz ? 0 : 1; c2 <= k2; ++c2)
        msPrezzo[static_cast<size_t>(c1)][static_cast<size_t>(c2)] = kNessunPrezzo;
    msPrezzoUnico = kNessunPrezzo;

    const std::string& t = osFileDocLiv;
    const Disposizione lay = Layout(oiTipoGest);
    std::string dove;
    // Some layouts keep their rows by user, the others by year and document number; the line
    // number narrows both.
    if (lay.perUtente)
      dove = t + ".Utente = " + FC().ValoreSql(vb::Variant(servizi::UtenteMenu()), vb::vbString);
    else
      dove = t + ".Anno = " + FC().ValoreSql(vb::Variant(txt(600).Text()), vb::vbInteger) + " AND " + t +
             ".NumRif = " + FC().ValoreSql(vb::Variant(txt(610).Text()), vb::vbLong);
    dove += " AND " + t + ".RigLiv = " + FC().ValoreSql(vb::Variant(txt(10).Text()), vb::vbLong);
    // Ordered by the pair: under shared prices the first row of the line
    // (or of each level-1 element) gives the shared price, the same one on
    // every engine.
    k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                         "Select " + t + ".* from " + t + " where " + dove + " Order By " + t + ".Livello1, " + t +
                             ".Livello2");
    const bool nessuna = rs.NessunRecord(k);
    const int16_t modo = FC().ValInt(vb::Variant(d.osFlagLivLis));
    const int16_t n1 = miNumEle[miGrpLiv1], n2 = miNumEle[miGrpLiv2];
    const auto& ele1 = msCodEle[static_cast<size_t>(miGrpLiv1)];
    const auto& ele2 = msCodEle[static_cast<size_t>(miGrpLiv2)];
    if (!nessuna) rs.PrimoRec(k);
    for (; !nessuna && !rs.FineRec(k); rs.ProssimoRec(k)) {
      const std::string liv1 = vb::TestoOVuoto(rs.LeggiCampo(k, "Livello1"));
      const std::string liv2 = mbLiv2 ? vb::TestoOVuoto(rs.LeggiCampo(k, "Livello2")) : std::string();
      int16_t i = 0, j = 0;
      for (int16_t p = 1; p <= n1 && i == 0; ++p)
        if (vb::UgualeTesto(ele1[static_cast<size_t>(p)], liv1)) i = p;
      // A stored row whose code is not among the group's elements has no cell and is skipped; the
      // same holds for level 2 below.
      if (i == 0) continue;
      if (n2 == 0) {
        // Without a second level the matrix has a single place on that axis.
        j = 1;
      } else {
        for (int16_t p = 1; p <= n2 && j == 0; ++p)
          if (vb::UgualeTesto(ele2[static_cast<size_t>(p)], liv2)) j = p;
      }
      if (j == 0) continue;
      // Turns level numbers into coordinates. Without "O", element 2 of level 1 and element 3 of
      // level 2 go to cell (3, 2).
      const size_t c1 = static_cast<size_t>(oriz ? i : j), c2 = static_cast<size_t>(oriz ? j : i);
      msPrezzo[c1][c2] = FC().MascheraNum(rs.LeggiCampo(k, "ValUnitario"), d.oiNumDecMonGes,
          {.schemaIntero = "#,##0", .segnoDecimale = "0"});
      if (modo == 0) {
        // The first row read fills the shared price and the whole matrix. Later rows have just put
        // their own stored price in their cell, which is therefore kept even if it differs.
        if (msPrezzoUnico == kNessunPrezzo) {
          msPrezzoUnico = msPrezzo[c1][c2];
          MettiPrezzi(-1, msPrezzoUnico);
        }
      } else if (modo == 1) {
        std::string& slot = oriz ? msPrezzo[c1][0] : msPrezzo[0][c2];
        if (slot == kNessunPrezzo) {
          slot = msPrezzo[c1][c2];
          // Takes the level-1 element number i, not a cell coordinate, and works out the axis
          // itself.
          MettiPrezzi(i, slot);
        }
      }
      msImporto[c1][c2] =
          FC().MascheraNum(rs.LeggiCampo(k, "ValTotale"), d.oiNumDecMon,
              {.schemaIntero = "#,##0", .segnoDecimale = "0"});
      msQta[c1][c2] = TestoQta(rs.LeggiCampo(k, "Qta"), d.osNumDecQta);
      mlRigLivOrig[c1][c2] = FC().ValLong(rs.LeggiCampo(k, "RigLivOrig"));
      msFlagStato[c1][c2] = vb::TestoOVuoto(rs.LeggiCampo(k, "FlagStato"));
      if (lay.statoRiga) msStatoRiga[c1][c2] = vb::TestoOVuoto(rs.LeggiCampo(k, "StatoRiga"));
      if (lay.qtaProv) {
        const vb::Variant v = rs.LeggiCampoNull(k, "QtaProv");
        // A null stays an empty text, so it can be told from a stored zero.
        if (!v.IsNull()) msQtaProv[c1][c2] = v.ToString();
      }
      if (lay.qtaEvasa) {
        const vb::Variant v = rs.LeggiCampoNull(k, "QtaEvasa");
        if (!v.IsNull()) msQtaEvasa[c1][c2] = TestoQta(v, d.osNumDecQta);
      }
    }
    rs.ChiudiRecordset(k);
    // Cleared once closed, so that the error path below does not try to close it again.
    k.clear();
    // While this is false QtaTot gives 0: the boxes are filled later by PrepMask and would still
    // give the old quantities.
    mbCelleAttive = false;
    AzzMemSconti(nessuna);
    mbCelleAttive = true;
    SbiancaSconti();
    for (long c1 = 1; c1 <= k1; ++c1)
      for (long c2 = 1; c2 <= k2; ++c2) {
        // Replaces the 0 left by Dimensiona, as entering a cell paints the price and amount boxes
        // with these values.
        mlColPrezzo[static_cast<size_t>(c1)][static_cast<size_t>(c2)] = g.glColoreSfondo;
        mlColImporto[static_cast<size_t>(c1)][static_cast<size_t>(c2)] = g.glColoreSfondo;
      }
  } catch (...) {
    frmMsgCom::MsgErrfrm();
    vb::ChiudiComunque([&] { if (!k.empty() && rs.Esiste(k)) rs.ChiudiRecordset(k); });
    // If the failure came before the arrays were sized, they are made now, so that code indexing
    // the cells finds them in place.
    if (msQta.empty()) Dimensiona(K1(), K2());
  }
}

// Picks the coordinate that lies on the level-1 axis: if level 1 runs down, cell (3, 2) gives
// element 2. A number beyond the loaded codes gives an empty text.
std::string frmGestLivelli::Livello1Cella(int16_t e1, int16_t e2) const {
  const size_t e = static_cast<size_t>(miGrpLiv1 == 1 ? e1 : e2);
  const auto& v = msCodEle[static_cast<size_t>(miGrpLiv1)];
  return e < v.size() ? v[e] : std::string();
}

std::string frmGestLivelli::Livello2Cella(int16_t e1, int16_t e2) const {
  // Tested first because the axis still counts one place when the group is empty, and reading the
  // codes would give an empty text instead of the marker.
  if (NumTotLiv(miGrpLiv2, false) == 0) return "~ç~";
  const size_t e = static_cast<size_t>(miGrpLiv2 == 1 ? e1 : e2);
  const auto& v = msCodEle[static_cast<size_t>(miGrpLiv2)];
  return e < v.size() ? v[e] : std::string();
}
