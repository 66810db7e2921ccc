// Reorder lists: closing the lines with saving appends every article whose
// stock falls below its minimum once the DDT's quantity has left, F6 one
// article with a quantity and a note the user types; one text file per
// habitual supplier in the folder gsDirDaOrdi, "Altri.doc" for the rest.
// This program only ever appends to them.
#include <chrono>
#include <string>
#include <thread>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "lineaids/DaOrdi.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/InputBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/Percorsi.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;
vb::Variant V(const std::string& s) { return vb::Variant(s); }

// Rethrows the exception now being handled to sort it by type, so it may be called only from
// inside a catch block; with no exception in flight the bare throw ends the program.
void MostraErr() {
  try {
    throw;
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
  } catch (const std::exception& e) {
    frmMsgCom::MsgErrfrm(V(e.what()), vb::Variant(5));
  } catch (...) {
    frmMsgCom::MsgErrfrm(V(messaggi::Testo(MsgDDTDett::ErroreImprevisto)), vb::Variant(5));
  }
}

}  // namespace

// True means the query ran, not that the article exists: callers still test NessunRecord before
// reading a field, and close the recordset under the key handed back in psRecDat.
bool frmDDTDett::LeggiFileDaOrdi(std::string& psRecDat, dati::GestRecordset& pgRecDat, const std::string& psArticolo) {
  Globali& g = G();
  // The LEFT JOIN keeps an article whose supplier has no row in 0Rad_FileDaOrdi; its File is then
  // null, which the callers turn into an empty name.
  const std::string sql =
      "SELECT Articoli.ScortaMinima, Articoli.Descrizione, [0Rad_FileDaOrdi].File"
      " FROM Articoli LEFT JOIN 0Rad_FileDaOrdi"
      " ON Articoli.ContoForAb = [0Rad_FileDaOrdi].ContoFor"
      " AND Articoli.MastroForAb = [0Rad_FileDaOrdi].MastroFor"
      " AND Articoli.GruppoForAb = [0Rad_FileDaOrdi].GruppoFor"
      " Where Articoli.Articolo = " +
      FC().ValoreSql(V(psArticolo), 8);
  // The key doubles as the success flag: an exception and an empty key from ApriRecordset both
  // leave it empty and lead to the failure branch below.
  psRecDat.clear();
  try {
    psRecDat = pgRecDat.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", sql);
  } catch (...) {
    psRecDat.clear();
  }
  if (!psRecDat.empty()) return true;
  // The supplier table cannot be read: no reorder file until the end.
  g.gsDaOrdi = "n";
  return false;
}

// An empty psFile selects the file for the remaining suppliers, and a Missing pvQta writes a line
// without quantity, which is different from a quantity of 0.
void frmDDTDett::ScriviDaOrdi(const std::string& psFile, const std::string& psArticolo, const std::string& psDescr,
                              const vb::Variant& pvQta, const std::string& psNote) {
  const Globali& g = G();
  const std::string file = FC().ComponiPercorso(psFile.empty() ? std::string("Altri.doc") : psFile, "", g.gsDirDaOrdi);
  double qta = 0;
  const bool conQta = !pvQta.IsMissing();
  if (conQta) qta = FC().ValDouble(pvQta, true);
  try {
    daordi::AppendiBloccato(vb::PercorsoLocale(file), daordi::RigaDaOrdi(psArticolo, psDescr, conQta ? &qta : nullptr, psNote),
                            [](int tentativo) {
                              // The first five failed attempts pause the calling thread for
                              // AttesaMs; from the sixth on, the user is told the file is in use.
                              if (tentativo <= 5) {
                                std::this_thread::sleep_for(std::chrono::milliseconds(daordi::AttesaMs()));
                              } else {
                                frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::DaOrdinareInUso));
                              }
                            });
  } catch (...) {
    // The error stops here, so in AggDaOrdi one article that cannot be written does not keep the
    // following ones from being tried.
    MostraErr();
  }
}

void frmDDTDett::AggDaOrdi() {
  Globali& g = G();
  if (!HaPagina()) return;
  // This is the page's own recordset, not a copy: the loop below moves its current record.
  dati::GestRecordset& rs = ogLinPag().OggDati();
  const std::string k = ogLinPag().ChiaveDati();
  try {
    if (k.empty() || rs.NessunRecord(k)) return;
    rs.PrimoRec(k);
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
      if (!vb::UgualeTesto(vb::TestoOVuoto(rs.LeggiCampo(k, "TipoRiga")), "A")) continue;
      const std::string articolo = vb::TestoOVuoto(rs.LeggiCampo(k, "Articolo"));
      vb::Variant giac;
      AziendaUtil::CalcGiacenza(
          {.psArticolo = articolo, .piAnno = miAnnoMag, .pvMagazzino = V(osMagazzino), .pvGiac = &giac});
      dati::GestRecordset forn;
      std::string kf;
      // A failed read ends the whole walk, not just this row; lines already appended for earlier
      // rows stay in their files.
      if (!LeggiFileDaOrdi(kf, forn, articolo)) return;
      double minimo = 0;
      vb::Variant valore;
      const std::string filtro = "Magazzino = " + FC().ValoreSql(V(osMagazzino), 8) +
                                 " And Livello1 = " + FC().ValoreSql(V("~ç~"), 8) +
                                 " And Livello2 = " + FC().ValoreSql(V("~ç~"), 8);
      bool daScorte = false;
      // A ScortaMinima found in ArtScorte for this warehouse wins over the one on the article.
      // With neither, the minimum stays 0 and only stock going below zero is listed.
      if (g.goZelAiuto)
        daScorte = FC().ValInt(g.goZelAiuto->CercaValore("ArtScorte", "Articolo", V(articolo), valore, 0, 8,
                                                         "ScortaMinima", 0, nullptr, filtro),
                               true, true) == 0;
      if (daScorte)
        minimo = FC().ValDouble(valore, true);
      else if (!forn.NessunRecord(kf))
        minimo = FC().ValDouble(forn.LeggiCampo(kf, "ScortaMinima"), true);
      // FatCon multiplies the row's quantity before it is taken from the stock. With stock 10, Qta
      // 3 and FatCon 2, 6 leave and 4 remain: a minimum of 5 lists the article, a minimum of 4
      // does not, since the comparison is strict.
      const double esce = FC().ValDouble(rs.LeggiCampo(k, "Qta"), true) * FC().ValDouble(rs.LeggiCampo(k, "FatCon"), true);
      if (FC().ValDouble(giac, true) - esce < minimo) {
        const std::string file = forn.NessunRecord(kf) ? std::string() : vb::TestoOVuoto(forn.LeggiCampo(kf, "File"));
        const std::string descr =
            forn.NessunRecord(kf) ? std::string() : vb::TestoOVuoto(forn.LeggiCampo(kf, "Descrizione"));
        ScriviDaOrdi(file, articolo, descr, vb::Missing, "");
      }
      forn.ChiudiRecordset(kf);
    }
  } catch (...) {
    MostraErr();
  }
}

void frmDDTDett::RicDaOrdi() {
  try {
    // Without an article, a description and row type "A" the command ends silently, before asking
    // anything.
    if (FC().Vuoto(V(txt(kArticolo).Text())) || FC().Vuoto(V(txt(kDescrMostrata).Text())) ||
        !vb::UgualeTesto(txt(kTipoRiga).Text(), "A"))
      return;
    const std::string titolo = messaggi::Testo(MsgDDTDett::TitoloArticoliDaOrdinare);
    std::string risposta;
    double qta = 0;
    for (;;) {
      risposta = vb::InputBox(messaggi::Testo(MsgDDTDett::QuantitaDaOrdinare), titolo);
      // Cancel and an empty answer both give up here, with nothing written; an answer that
      // evaluates to 0 asks again.
      if (risposta.empty()) return;
      qta = FC().ValDouble(V(risposta), true);
      if (qta != 0) break;
    }
    // Cancelling this box only leaves the note empty: the article is still appended with its
    // quantity.
    const std::string nota = vb::InputBox(messaggi::Testo(MsgDDTDett::NotaDaOrdinare), titolo);
    dati::GestRecordset forn;
    std::string kf;
    if (LeggiFileDaOrdi(kf, forn, txt(kArticolo).Text())) {
      const std::string file = forn.NessunRecord(kf) ? std::string() : vb::TestoOVuoto(forn.LeggiCampo(kf, "File"));
      // The description comes from the line as shown, so text changed there reaches the file,
      // whereas AggDaOrdi takes the article's stored one.
      ScriviDaOrdi(file, txt(kArticolo).Text(), txt(kDescrMostrata).Text(), vb::Variant(qta), nota);
      forn.ChiudiRecordset(kf);
    }
  } catch (...) {
    MostraErr();
  }
}
