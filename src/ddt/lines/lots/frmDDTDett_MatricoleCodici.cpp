// A code read from a serial reader file: an article (by its code or its
// barcode), or a serial number whose article is found from the layout's
// prefix, the serial's warehouse history, the line last worked on or the
// user. The history of a serial is the rows of MovMagMatr with their
// movement line and header, newest first; a movement is after the DDT when
// its registration date is after the DDT's date (the document date, else
// the registration date).
#include <memory>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "lots/MatrRegole.h"
#include "lots/frmMatrArt.h"
#include "platform/ui/Backend.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"

using namespace DettUtil;

namespace {

std::string SqlT(const std::string& v) { return FC().ValoreSql(vb::Variant(v), vb::vbString); }
// An article with that barcode (pbCercaCodBarre) or that code exists.
bool ArticoloEsiste(const std::string& psCodice, bool pbCercaCodBarre) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      servizi::DbDitta(), G().gsConnAzienda, "",
      std::string("Select Articolo from Articoli") + (pbCercaCodBarre ? " Where BarCode = " : " Where Articolo = ") +
          SqlT(psCodice));
  // The answer is taken before the recordset is closed, as the key is of no use afterwards.
  const bool c = !rs.NessunRecord(k);
  rs.ChiudiRecordset(k);
  return c;
}

// Null, empty or unreadable values all become a default Date, so the comparisons with the DDT's
// date need no special case.
vb::Date DataDi(const vb::Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return {};
  const vb::Variant d = FC().ValData(v);
  return d.IsEmpty() || d.IsNull() ? vb::Date() : d.ToDate();
}

// One candidate article of a serial used for several articles.
struct Candidato {
  // An empty articolo marks a free slot; the slots are filled from the front, and the searches
  // rely on that.
  std::string articolo, stato, liv1, liv2;
  // The history is read newest first, and each later row after the DDT replaces this date and the
  // state with it, so they end up describing the nearest movement that follows the DDT.
  vb::Date data;
};

}  // namespace

std::string frmDDTDett::ArtUltRiga(const std::string& psMatricola, const std::string& psTipoRic,
                                   std::string& psLivGruppo1, std::string& psLivGruppo2, int32_t& plRigLiv) {
  // -1 stands for "no line known", the same value MatrRigLiv takes as a search by article.
  plRigLiv = -1;
  const Globali& g = G();
  // In state 2 the line is looked up in the working table under mlMaxRigLiv, the highest line
  // number; otherwise the line shown on the page is used, with the levels the window already
  // holds.
  if (ogLinPag().Stato() == 2) {
    const std::string& t = g.gsTabDettApp;
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(
        servizi::DbDitta(), g.gsConnAzienda, "",
        "Select " + t + ".Articolo, Articoli.LivGruppo1, Articoli.LivGruppo2" + " from " + t +
            " INNER JOIN Articoli" + " ON Articoli.Articolo = " + t + ".Articolo" + " Where Anno = " +
            FC().ValoreSql(vb::Variant(AnnoDoc()), vb::vbInteger) +
            " and NumRif = " + FC().ValoreSql(vb::Variant(NumRifDoc()), vb::vbLong) +
            " and RigLiv = " + FC().ValoreSql(vb::Variant(mlMaxRigLiv), vb::vbLong));
    std::string articolo;
    if (!rs.NessunRecord(k)) {
      plRigLiv = mlMaxRigLiv;
      psLivGruppo1 = vb::TestoOVuoto(rs.LeggiCampo(k, "LivGruppo1"));
      psLivGruppo2 = vb::TestoOVuoto(rs.LeggiCampo(k, "LivGruppo2"));
      articolo = vb::TestoOVuoto(rs.LeggiCampo(k, "Articolo"));
      rs.ChiudiRecordset(k);
    } else {
      // Closed before the question, which keeps the user waiting in a window of its own.
      rs.ChiudiRecordset(k);
      // An empty psTipoRic means "look, but do not ask": the result is then an empty article.
      // VerificaMulti calls it this way.
      if (!psTipoRic.empty())
        articolo = ChiediArt(psMatricola, psTipoRic, "", "", true, false, {}, "", psLivGruppo1, psLivGruppo2);
    }
    return articolo;
  }
  plRigLiv = FC().ValLong(vb::Variant(lab(kRigLiv).Caption()));
  if (plRigLiv == 0) plRigLiv = -1;
  psLivGruppo1 = osLivGruppo1;
  psLivGruppo2 = osLivGruppo2;
  return txt(kArticolo).Text();
}

// Returns "A" for an article code, "B" for a barcode and "M" for a serial. psNewArt is filled for
// an article with the identifying prefix and for serials; for a short code found in the archive it
// is left as it came. For a serial it may come back empty, when the user names no article.
std::string frmDDTDett::MatrTipoCod(const std::string& psArticolo, std::string& psNewArt, std::string& psLivGruppo1,
                                    std::string& psLivGruppo2, int32_t& plRigLiv) {
  plRigLiv = -1;
  const LayoutMatricole& lay = oLayMatr;
  const std::string codice = psArticolo;
  // 1. An identified article.
  if (!lay.codArtInizIdent.empty() && codice.size() >= lay.codArtInizIdent.size() &&
      Uguale(codice.substr(0, lay.codArtInizIdent.size()), lay.codArtInizIdent)) {
    // With the identifier "AR", "0" to add before and nothing after, "AR125" gives "0125". No
    // search is made: the prefix alone decides.
    psNewArt = lay.addArtPrima + codice.substr(lay.codArtInizIdent.size()) + lay.addArtDopo;
    return "A";
  }
  // 2. A short code may be an article.
  if (static_cast<long>(codice.size()) < lay.matrLungMin) {
    // The sequence gives the order of the searches: empty means barcode then code, "B" barcode
    // only, "C" code only, "CB" code then barcode. A code found by neither goes on as a serial.
    const std::string seq = vb::UCase(vb::Trim(lay.codArtSeqRic));
    auto cerca = [&](bool barcode) -> std::string {
      if (barcode) return ArticoloEsiste(codice, true) ? "B" : "";
      // The article code is searched with the layout's additions, the barcode exactly as read.
      return ArticoloEsiste(lay.addArtPrima + codice + lay.addArtDopo, false) ? "A" : "";
    };
    const bool primaBarcode = seq.empty() || seq[0] == 'B';
    std::string r = cerca(primaBarcode);
    if (!r.empty()) return r;
    if (seq.empty() || seq.size() > 1) {
      const char seconda = seq.empty() ? 'C' : seq[1];
      if (seconda == 'C') r = cerca(false);
      else if (seconda == 'B') r = cerca(true);
      if (!r.empty()) return r;
    }
  }
  // 3. A serial number.
  if (Uguale(lay.matrSuUltRiga, "U")) {
    // With "U" the serial's history is not consulted at all: the last line gives the article, and
    // the user is asked only if that line is not found.
    psNewArt = ArtUltRiga(codice, "U", psLivGruppo1, psLivGruppo2, plRigLiv);
    return "M";
  }
  const vb::Date riferimento = DataDi(vb::Variant(Vuoto(osDataDoc) ? osDataRif : osDataDoc));
  const bool controlla = Uguale(osMatrSegnTipOpe, "S");
  dati::GestRecordset rs;
  // The descending date order is a precondition of steps 7 and 8, which both take the first row
  // not after the DDT as the movement preceding it.
  const std::string k = rs.ApriRecordset(
      servizi::DbDitta(), G().gsConnAzienda, "",
      std::string("SELECT MovMagDett.Articolo, Articoli.LivGruppo1, Articoli.LivGruppo2") +
          ", MovMagMatr.TipOpe, MovMagTes.DataReg" + ", MovMagDett.Anno, MovMagDett.NumReg, MovMagDett.RigLiv" +
          " FROM ((MovMagMatr INNER JOIN MovMagDett" + " ON MovMagMatr.RigLiv = MovMagDett.RigLiv" +
          " AND MovMagMatr.NumReg = MovMagDett.NumReg" + " AND MovMagMatr.Anno = MovMagDett.Anno)" +
          " INNER JOIN MovMagTes" + " ON MovMagDett.NumReg = MovMagTes.NumReg" +
          " AND MovMagDett.Anno = MovMagTes.Anno)" + " INNER JOIN Articoli" +
          " ON Articoli.Articolo = MovMagDett.Articolo" + " Where MovMagMatr.Matricola = " + SqlT(codice) +
          " ORDER BY MovMagTes.DataReg DESC, MovMagDett.NumReg DESC");
  // Closes the history on every return below and on an exception. It is declared after rs and k,
  // so it is destroyed while both still exist.
  struct Chiudi {
    dati::GestRecordset& rs;
    const std::string& k;
    ~Chiudi() {
      SenzaErrori([&] {
        if (rs.Esiste(k)) rs.ChiudiRecordset(k);
      });
    }
  } chiudi{rs, k};
  // 6. No history.
  if (rs.NessunRecord(k)) {
    // With "S" the last line's article is accepted without a question, unless the check is on and
    // the operation does not suit a serial that has no earlier movement.
    if (Uguale(lay.matrSuUltRiga, "S")) {
      psNewArt = ArtUltRiga(codice, "N", psLivGruppo1, psLivGruppo2, plRigLiv);
      if (controlla && AziendaUtil::VerifMatrTipOpe(osTipOpe, "", "", osMatrGuastoNoScar, false) != 0)
        psNewArt = ChiediArt(codice, "C", psNewArt, "", false, false, {}, "", psLivGruppo1, psLivGruppo2);
    } else {
      psNewArt = ChiediArt(codice, "N", "", "", true, false, {}, "", psLivGruppo1, psLivGruppo2);
    }
    return "M";
  }
  // 7. One article per serial.
  if (Uguale(osMatrUnica, "S")) {
    rs.PrimoRec(k);
    // The newest row gives the article and its levels; the rest of the walk is only for the
    // states.
    psNewArt = vb::TestoOVuoto(rs.LeggiCampo(k, "Articolo"));
    psLivGruppo1 = vb::TestoOVuoto(rs.LeggiCampo(k, "LivGruppo1"));
    psLivGruppo2 = vb::TestoOVuoto(rs.LeggiCampo(k, "LivGruppo2"));
    bool successivo = false;
    vb::Date dataSucc;
    std::string statoSucc, statoPrec;
    // Rows after the DDT overwrite one another, so the nearest following one remains; the first
    // row not after it gives the previous state and ends the walk. For a DDT of the 10th and
    // movements on the 15th, 12th and 8th, the 12th is the next and the 8th the previous.
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
      const vb::Date d = DataDi(rs.LeggiCampo(k, "DataReg"));
      if (!(d > riferimento)) {
        statoPrec = vb::TestoOVuoto(rs.LeggiCampo(k, "TipOpe"));
        break;
      }
      successivo = true;
      dataSucc = d;
      statoSucc = vb::TestoOVuoto(rs.LeggiCampo(k, "TipOpe"));
    }
    // A later movement enters the check only if the layout asks for it through segnalNonUlt.
    // Result 1 asks the user with text "C", any other non-zero result with "S"; with the check off
    // the result is not used.
    const int16_t esito = AziendaUtil::VerifMatrTipOpe(osTipOpe, statoPrec, statoSucc, osMatrGuastoNoScar,
                                                       successivo && lay.segnalNonUlt);
    if (controlla && esito != 0)
      psNewArt = ChiediArt(codice, esito == 1 ? "C" : "S", psNewArt, statoPrec, false, successivo, dataSucc,
                           statoSucc, psLivGruppo1, psLivGruppo2);
    return "M";
  }
  // 8. A serial used for several articles: the first article whose history
  // fits the DDT's operation.
  const long righe = rs.NumRecord(k);
  // One slot per row is enough, since there cannot be more articles than rows. At least one is
  // made because slot[0] is read further down.
  std::vector<Candidato> slot(static_cast<size_t>(righe > 0 ? righe : 1));
  psNewArt.clear();
  // Lowered by VerificaMulti as soon as one article passes; if it is still true at the end, the
  // user has to decide.
  bool nessunoCompat = true;
  rs.PrimoRec(k);
  std::string artUnico = vb::TestoOVuoto(rs.LeggiCampo(k, "Articolo"));
  const std::string statoRecente = vb::TestoOVuoto(rs.LeggiCampo(k, "TipOpe"));
  bool fatto = false;
  for (; !fatto && !rs.FineRec(k); rs.ProssimoRec(k)) {
    const std::string art = vb::TestoOVuoto(rs.LeggiCampo(k, "Articolo"));
    // Stays filled only while every row read so far belongs to the same article.
    if (!Uguale(art, artUnico)) artUnico.clear();
    const vb::Date d = DataDi(rs.LeggiCampo(k, "DataReg"));
    const std::string stato = vb::TestoOVuoto(rs.LeggiCampo(k, "TipOpe"));
    bool dopo = d > riferimento;
    bool daControllare = true;
    Candidato* c = nullptr;
    for (Candidato& s : slot) {
      if (s.articolo.empty()) {
        s.articolo = art;
        s.liv1 = vb::TestoOVuoto(rs.LeggiCampo(k, "LivGruppo1"));
        s.liv2 = vb::TestoOVuoto(rs.LeggiCampo(k, "LivGruppo2"));
        s.data = d;
        s.stato = stato;
        // The newest row of an article after the DDT is only noted: its check has to wait for the
        // movement that precedes the DDT.
        if (dopo) daControllare = false;
        c = &s;
        break;
      }
      if (Uguale(s.articolo, art)) {
        if (dopo) {
          // Still after the DDT but nearer to it, so it takes the place of the one noted.
          s.data = d;
          s.stato = stato;
          daControllare = false;
        } else if (s.data > riferimento) {
          // The first row not after the DDT, with a later one in the slot: the DDT falls between
          // the two, and dopo now tells the check that a following movement exists.
          dopo = true;
        } else {
          // The slot already holds a movement not after the DDT, so this article has been checked
          // and older rows add nothing.
          daControllare = false;
        }
        c = &s;
        break;
      }
    }
    if (!c || !daControllare) continue;
    psLivGruppo1 = c->liv1;
    psLivGruppo2 = c->liv2;
    const std::string artSlot = c->articolo, statoSlot = c->stato;
    const vb::Date dataSlot = c->data;
    if (VerificaMulti({.pgRecDat = rs, .psRecDat = k, .pbNoCompat = nessunoCompat, .psArticolo = artSlot,
                       .psNewArt = psNewArt, .psLivGruppo1 = psLivGruppo1, .psLivGruppo2 = psLivGruppo2,
                       .psMovTipOpePrec = stato, .psMovTipOpeSucc = statoSlot, .pbVerSucc = dopo,
                       .psArtUnico = artUnico, .plRigLiv = plRigLiv, .psMatricola = codice, .ptUltData = dataSlot})) {
      fatto = true;
      break;
    }
    // The slot moves back to the row just checked. With a DDT of the 10th and rows on the 15th,
    // 12th, 8th and 5th, the 8th is checked against the 12th and stored here, so the 5th is
    // skipped and the loop below passes over the article.
    c->data = d;
    c->stato = stato;
  }
  // Articles whose every movement is after the DDT.
  for (Candidato& s : slot) {
    if (s.articolo.empty()) break;
    // Left for articles never checked above: they have no previous state, only the following one.
    if (!(s.data > riferimento)) continue;
    psLivGruppo1 = s.liv1;
    psLivGruppo2 = s.liv2;
    if (VerificaMulti({.pgRecDat = rs, .psRecDat = k, .pbNoCompat = nessunoCompat, .psArticolo = s.articolo,
                       .psNewArt = psNewArt, .psLivGruppo1 = psLivGruppo1, .psLivGruppo2 = psLivGruppo2,
                       .psMovTipOpePrec = "", .psMovTipOpeSucc = s.stato, .pbVerSucc = true, .psArtUnico = artUnico,
                       .plRigLiv = plRigLiv, .psMatricola = codice, .ptUltData = s.data}))
      break;
  }
  if (nessunoCompat) {
    // Nothing fits. A sole article is proposed with its newest state; among several, the first
    // slot is proposed, which is the article of the newest row.
    if (!artUnico.empty()) {
      psNewArt = ChiediArt(codice, "C", artUnico, statoRecente, true, false, {}, "", psLivGruppo1, psLivGruppo2);
    } else {
      const Candidato& primo = slot[0];
      const bool succ = primo.data > riferimento;
      psNewArt = ChiediArt(codice, "O", primo.articolo, primo.stato, true, succ, primo.data, "", psLivGruppo1,
                           psLivGruppo2);
    }
  }
  return "M";
}

// Works on the caller's variables through the references in its parameter. True ends the loop it
// was called from, false lets it go on to the next candidate.
bool frmDDTDett::VerificaMulti(const ParVerificaMulti& a) {
  const bool passa =
      !Uguale(osMatrSegnTipOpe, "S") || AziendaUtil::VerifMatrTipOpe(osTipOpe, a.psMovTipOpePrec, a.psMovTipOpeSucc,
                                                                     osMatrGuastoNoScar, a.pbVerSucc) == 0;
  if (!passa) return false;
  a.pbNoCompat = false;
  // The first article that fits is only noted, and the search continues, because a second one
  // would make the choice ambiguous.
  if (a.psNewArt.empty()) {
    a.psNewArt = a.psArticolo;
    return false;
  }
  if (Uguale(a.psNewArt, a.psArticolo)) return false;
  // A second article fits.
  a.psArtUnico.clear();
  if (Uguale(oLayMatr.matrSuUltRiga, "S")) {
    std::string liv1, liv2;
    int32_t rigLiv = -1;
    // Asked with an empty type and with local levels, so no question appears and the caller's
    // levels change only if the article is found in the history.
    const std::string ultimo = ArtUltRiga(a.psMatricola, "", liv1, liv2, rigLiv);
    // This moves the caller's own recordset and its position is not put back. From here on the
    // result is therefore always true, which stops the caller's walk.
    a.pgRecDat.PrimoRec(a.psRecDat);
    a.plRigLiv = -1;
    for (; !a.pgRecDat.FineRec(a.psRecDat); a.pgRecDat.ProssimoRec(a.psRecDat)) {
      const std::string art = vb::TestoOVuoto(a.pgRecDat.LeggiCampo(a.psRecDat, "Articolo"));
      if (!ultimo.empty() && Uguale(art, ultimo)) {
        a.psNewArt = art;
        // Filled again, it records that the last line has settled the choice; left empty, it leads
        // to the question below.
        a.psArtUnico = art;
        a.psLivGruppo1 = vb::TestoOVuoto(a.pgRecDat.LeggiCampo(a.psRecDat, "LivGruppo1"));
        a.psLivGruppo2 = vb::TestoOVuoto(a.pgRecDat.LeggiCampo(a.psRecDat, "LivGruppo2"));
        // The history names a warehouse movement line, no line of this
        // DDT: the caller looks for a line of the article.
        a.plRigLiv = -1;
        break;
      }
    }
  }
  if (a.psArtUnico.empty())
    a.psNewArt = ChiediArt(a.psMatricola, "M", a.psNewArt, "", true, a.pbVerSucc, a.ptUltData,
                           a.pbVerSucc ? a.psMovTipOpeSucc : std::string(), a.psLivGruppo1, a.psLivGruppo2);
  return true;
}

// Shows the question and waits inside this call for the answer. An empty result means refused or
// interrupted, and mbRichMatrInterrotta tells the two apart; the levels are written only on a
// confirmed answer.
std::string frmDDTDett::ChiediArt(const std::string& psMatricola, const std::string& psTipoRic,
                                  const std::string& psArticolo, const std::string& psStato, bool pbEnabArt,
                                  bool pbNonUlt, const vb::Date& ptUltData, const std::string& psUltTipOpe,
                                  std::string& psLivGruppo1, std::string& psLivGruppo2) {
  std::string risposta;
  mbRichMatrInterrotta = false;
  mfrmMatrArt = std::make_shared<frmMatrArt>();
  // A second owner for the duration of the wait: events handled meanwhile could release the
  // member, and f must stay valid until the end.
  std::shared_ptr<frmMatrArt> tieni = mfrmMatrArt;
  frmMatrArt& f = *tieni;
  f.obOk = false;
  f.ofrm = this;
  f.osKeySec = osKeySec;
  f.Load();
  f.Show();
  f.SetosMatricola(psMatricola);
  f.SetosArticolo(psArticolo);
  f.SetobEnabArt(pbEnabArt);
  f.SetobNonUlt(pbNonUlt);
  if (pbNonUlt) {
    f.SetotUltData(ptUltData);
    f.SetosTipOpeSucc(AziendaUtil::DecodMatrTipOpe(psUltTipOpe, false));
  }
  // Picks the explanation shown; the previous state is added only for "S", "C" and "O", where it
  // is the reason for asking. Another type, such as "U", shows no explanation.
  const std::string tipo = vb::UCase(vb::Trim(psTipoRic));
  const std::string statoPrec = AziendaUtil::DecodMatrTipOpe(psStato, true);
  if (tipo == "N") {
    f.SetosDescr(messaggi::Testo(MsgDDTDett::MatricolaSenzaArticolo));
  } else if (tipo == "S") {
    f.SetosDescr(messaggi::Testo(MsgDDTDett::MatricolaNonCompatibile));
    f.SetosStatoPrec(statoPrec);
  } else if (tipo == "C") {
    f.SetosDescr(messaggi::Testo(MsgDDTDett::MatricolaPrecedenteNonCompatibile));
    f.SetosStatoPrec(statoPrec);
  } else if (tipo == "M") {
    f.SetosDescr(messaggi::Testo(MsgDDTDett::MatricolaPiuArticoli));
  } else if (tipo == "O") {
    f.SetosDescr(messaggi::Testo(MsgDDTDett::MatricolaPiuArticoliNonCompatibili));
    f.SetosStatoPrec(statoPrec);
  }
  SetEnabled(false);
  // Must be raised before the loop, which ends when a button lowers it.
  obInRichMatr = true;
  // The buttons lower obInRichMatr and hide the question; a question that
  // goes any other way, or the line window closing, ends the wait too.
  while (obInRichMatr && f.Caricata() && f.Visible() && !mbInChiusura) ui::BackendAttivo().AttendiModale(f);
  // obRisposto separates an answer given by button from a window that went away by itself; obOk
  // then separates confirmation from refusal.
  const bool daBottone = f.obRisposto;
  obInRichMatr = false;
  SenzaErrori([&] {
    // A line window that is closing is not enabled again.
    if (!mbInChiusura) SetEnabled(true);
  });
  if (daBottone && f.obOk && f.Caricata()) {
    psLivGruppo1 = f.osLivGruppo1();
    psLivGruppo2 = f.osLivGruppo2();
    risposta = f.osArticolo();
  }
  mbRichMatrInterrotta = !daBottone;
  SenzaErrori([&] {
    if (f.Caricata()) f.Unload();
  });
  mfrmMatrArt.reset();
  return risposta;
}
