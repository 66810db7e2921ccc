// Eco-fee (RAEE) lines: an article whose master names an eco-fee article is
// followed by a line of that article with the same quantity, priced from
// the document's base list. The article line's RigLivRAEE holds the RigLiv
// of its eco-fee line; the eco-fee line carries no link. The line's hooks
// decide when each procedure runs (frmDDTDett_Prima.cpp, _Dopo.cpp,
// _Comandi.cpp, _Timer.cpp).
//
// An eco-fee line is always found by its RigLiv together with its article:
// a line that merely shares the number is never updated, deleted or
// selected for deletion.
#include <algorithm>
#include <string>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Recordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "services/Impostazioni.h"
#include "services/UtilDocFattGest.h"

namespace {

using vb::FC;
vb::Variant V(const std::string& s) { return vb::Variant(s); }
int32_t ValoreNumero(const std::string& s) { return FC().ValLong(V(s), true, true); }
vb::Variant Facoltativo(const std::string& s) { return FC().Vuoto(V(s)) ? vb::Missing : V(s); }

template <class F>
void Ignora(F f) {
  try {
    f();
  } catch (...) {
    // Focus moves and the clean-up after an error already reported: their
    // failure changes nothing the line keeps.
  }
}

// Plain text of a number, decimal comma, as the user types it.
std::string Semplice(double v) {
  std::string s = vb::Currency::FromDouble(v).ToString();
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// The DDT's working lines.
std::string ChiaveRaee(const frmDDTDett& f) {
  const auto& fc = FC();
  return " where Anno = " + fc.ValoreSql(vb::Variant(f.AnnoDoc()), 2) +
         " AND NumRif = " + fc.ValoreSql(vb::Variant(f.NumRifDoc()), 3);
}

// The eco-fee line numbered plRigLiv did not get stored: the article line
// given that number in advance points at no line rather than at whatever
// line takes the number later.
void ScollegaRigLivRaee(const frmDDTDett& f, int32_t plRigLiv) {
  Globali& g = G();
  const auto& fc = FC();
  const std::string& t = g.gsTabDettApp;
  g.goDbAzienda->EseguiSql(g.gsConnAzienda, "Update " + t + " Set RigLivRAEE = 0" + ChiaveRaee(f) +
                                                " AND RigLivRAEE = " + fc.ValoreSql(vb::Variant(plRigLiv), 3) +
                                                " AND Not Exists (Select RigLiv from " + t + " R2" +
                                                " where R2.Anno = " + t + ".Anno AND R2.NumRif = " + t +
                                                ".NumRif AND R2.RigLiv = " + fc.ValoreSql(vb::Variant(plRigLiv), 3) +
                                                ")");
}

// The RigDet of the DDT's working line that `condizione` picks; 0 when none.
int32_t RigDetDove(const frmDDTDett& f, const std::string& condizione) {
  Globali& g = G();
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                                         "Select RigDet from " + g.gsTabDettApp + ChiaveRaee(f) + " AND " + condizione);
  const int32_t r = rs.NessunRecord(k) ? 0 : FC().ValLong(rs.LeggiCampo(k, "RigDet"), true, true);
  rs.ChiudiRecordset(k);
  return r;
}

}  // namespace

// ------------------------------------------------------------ creation

void frmDDTDett::CreaRigArtRAEE() {
  Globali& g = G();
  const auto& fc = FC();
  const int16_t keyPrima = g.giKeyRicDdt;
  g.giKeyRicDdt = 0;
  const std::string codice = msArtRaeeDaCreare;
  const int32_t rigLivRaee = mlRigLivRaee;
  bool salvata = false;
  try {
    if (!HaPagina() || codice.empty()) {
      g.giKeyRicDdt = keyPrima;
      return;
    }
    // Inserted in the middle, a new line takes the number of the line it
    // goes before, and the one after a stored line takes that line's own:
    // the eco-fee line would land above its article. It goes right below.
    const std::string dellArticolo = "RigLivRAEE = " + fc.ValoreSql(vb::Variant(rigLivRaee), 3) +
                                     " AND TipoRiga = " + fc.ValoreSql(V("A"), 8);
    const bool nuovoArticolo = miStatoRaee != 2 && rigLivRaee > 0;
    int32_t rigDetArt = 0;
    if (nuovoArticolo && miRigaIns > 0 && ogLinPag().Stato() == 2 && ValoreNumero(txt(kRigDet).Text()) == 0) {
      rigDetArt = RigDetDove(*this, dellArticolo);
      if (rigDetArt > 0) miRigaIns = static_cast<int16_t>(rigDetArt + 1);
    }
    SpostaFuoco(&txt(kArticolo));
    ui::DoEvents();
    txt(kArticolo).SetText(codice);
    msArtRaeeDaCreare.clear();
    txt_LostFocus(kArticolo);
    ui::DoEvents();

    masValIngresso[kQta].clear();
    Ignora([&] { SpostaFuoco(&txt(kQta)); });
    ui::DoEvents();
    txt(kQta).SetText(Semplice(mdQtaRaee));
    txt_LostFocus(kQta);

    // No payment discount, no discounts, no commissions. The flag is the
    // check box's own "N": left empty, the line stored would read as
    // changed whenever it is shown again.
    che(kFlScontoPag).SetValue(0);
    txt(kFlScontoPag).SetText("N");
    for (int n : {kScontoTot, kScontoCli, kScontoArt, kScontoQuant, kScontoTab, kPercProvv1, kPercProvv2})
      txt(n).SetText("");
    lab(kScontoTot).SetCaption("");

    std::string sconto = osArtLisSconto, modSconto = osArtLisModSconto;
    const vb::Variant trovato = UtilDocFattGest::RicPrezzo({.psQualeImporto = "L", .psIntTipo = osIntTipo,
                                                            .psConto = txt(kIntestatario).Text(),
                                                            .piAnnoMag = miAnnoMag, .psArticolo = txt(kArticolo).Text(),
                                                            .psListino = osListBase, .psListIvato = osListBaseIvato,
                                                            .psPrzIvato = osPrzIvato, .psDataRif = osDataRif,
                                                            .psMoneta = osMoneta, .piNumDecGes = oiNumDecMonGes,
                                                            .pdFatCon = fc.ValDouble(V(txt(kFatCon).Text()), true),
                                                            .psUM = txt(kUM).Text(), .pdPercIva = odPercIva,
                                                            .psSconto = sconto, .psModSconto = modSconto});
    osArtLisSconto = sconto;
    osArtLisModSconto = modSconto;
    double prezzo = fc.ValDouble(trovato, true);
    if (!vb::UgualeTesto(osMoneta, g.gsMonetaDitta)) {
      double lire = 0, euro = 0, doc = 0;
      AziendaUtil::ConvLireEuro({.pvImporto = vb::Variant(prezzo), .pvCambio = Facoltativo(osCambio),
                                 .pvOper = Facoltativo(osMonOper), .pvMoneta = V(osMoneta), .pdLire = lire,
                                 .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true,
                                 .pbArrDoc = true, .pbTabLire = false, .pbTabEuro = false, .psTipo = "M", .psLato = "E",
                                 .pvDaArrotondato = vb::Missing});
      prezzo = doc;
    }
    Ignora([&] {
      txt(kValUnitario).SetText("");
      SpostaFuoco(&txt(kValUnitario));
    });
    ui::DoEvents();
    masValIngresso[kValUnitario].clear();
    txt(kValUnitario).SetText(fc.MascheraNum(vb::Variant(prezzo), oiNumDecMonGes,
        {.schemaIntero = "#,##0", .segnoDecimale = "0"}));
    txt_LostFocus(kValUnitario);

    g.giKeyRicDdt = keyPrima;
    if (miStatoRaee == 2) miStatoRaee = 3;
    miNoEventiGriglia = 1;
    const std::string rifiuto = vb::TestoOVuoto(ButtonComando("Salva"));
    miNoEventiGriglia = 0;
    salvata = rifiuto.empty();
    // The next line inserted in the middle goes before the pair, not
    // between the article and its eco-fee line.
    if (salvata && rigDetArt > 0 && HaPagina() && miRigaIns > 0 && ogLinPag().Stato() == 2) {
      const int32_t articolo = RigDetDove(*this, dellArticolo);
      if (articolo > 0 && miRigaIns == articolo + 1) miRigaIns = static_cast<int16_t>(articolo);
    }
    ui::DoEvents();
  } catch (...) {
    miNoEventiGriglia = 0;
    g.giKeyRicDdt = keyPrima;
    Ignora([] { frmMsgCom::MsgErrfrm(); });
  }
  if (salvata || rigLivRaee <= 0) return;
  if (miStatoRaee == 3 || miStatoRaee == 2) miStatoRaee = 0;
  Ignora([&] { ScollegaRigLivRaee(*this, rigLivRaee); });
}

void frmDDTDett::ScollegaRaeeSospesa() {
  const int32_t rigLivRaee = mlRigLivRaee;
  const bool inAttesa = mbRaeeDaCreare;
  mbRaeeDaCreare = false;
  msArtRaeeDaCreare.clear();
  // Only a new article line is stored pointing in advance at the number of
  // its eco-fee line; a stored line gets its link once the line exists.
  if (!inAttesa || rigLivRaee <= 0) return;
  mlRigLivRaee = 0;
  Ignora([&] { ScollegaRigLivRaee(*this, rigLivRaee); });
}

// ------------------------------------------------------------ update

void frmDDTDett::AggRigaRAEE() {
  Globali& g = G();
  const auto& fc = FC();
  dati::GestRecordset rs;
  std::string k;
  try {
    k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                         "Select * from " + g.gsTabDettApp + ChiaveRaee(*this) +
                             " AND RigLiv = " + fc.ValoreSql(V(txt(kRigLivRAEE).Text()), 3) +
                             " AND Articolo = " + fc.ValoreSql(V(msArtRaee), 8),
                         dati::kAggiornabile);
    if (rs.NessunRecord(k)) {
      frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::RaeeNonAggiornato));
    } else {
      rs.ModificaRecord(k);
      const double qta = fc.ValDouble(V(txt(kQta).Text()), true);
      rs.ScriviCampo(k, "Qta", vb::Variant(qta));
      const double unitario = fc.ValDouble(rs.LeggiCampo(k, "ValUnitario"), true);
      if (unitario != 0) {
        const double totale = fc.Arrotonda(vb::Variant(qta * unitario), {.esponente = -oiNumDecMon});
        double lire = 0, euro = 0, doc = 0;
        AziendaUtil::ConvLireEuro({.pvImporto = vb::Variant(totale), .pvCambio = Facoltativo(osCambio),
                                   .pvOper = Facoltativo(osMonOper), .pvMoneta = V(osMoneta), .pdLire = lire,
                                   .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true,
                                   .pbArrDoc = true, .pbTabLire = false, .pbTabEuro = false, .psTipo = "E",
                                   .psLato = "E", .pvDaArrotondato = vb::Missing});
        rs.ScriviCampo(k, "ValTotale", vb::Variant(totale));
        rs.ScriviCampo(k, "ValLire", vb::Variant(lire));
        rs.ScriviCampo(k, "ValEuro", vb::Variant(euro));
      }
      rs.SalvaRecord(k);
    }
  } catch (...) {
    Ignora([] {
      frmMsgCom::MsgErrfrm(vb::Missing, vb::Missing,
                           OpzMsgErr{.aggDop = messaggi::Testo(MsgDDTDett::RigaRaeeNonAggiornata)});
    });
  }
  Ignora([&] {
    if (!k.empty()) rs.ChiudiRecordset(k);
  });
  mbRinumera = true;
}

void frmDDTDett::CancRigaRAEE(const std::string& psArtRaee) {
  Globali& g = G();
  const auto& fc = FC();
  mbRinumera = true;
  g.goDbAzienda->EseguiSql(g.gsConnAzienda, "Delete from " + g.gsTabDettApp + ChiaveRaee(*this) +
                                                " AND RigLiv = " + fc.ValoreSql(V(txt(kRigLivRAEE).Text()), 3) +
                                                " AND Articolo = " + fc.ValoreSql(V(psArtRaee), 8));
}

// ------------------------------------------------------------ deletion

bool frmDDTDett::AggSelRigLiv(int32_t plRigLiv) { return AggSelRigLivArt(plRigLiv, msArtRaee); }

bool frmDDTDett::AggSelRigLivArt(int32_t plRigLiv, const std::string& psArtRaee) {
  if (!HaPagina() || plRigLiv <= 0 || psArtRaee.empty()) return false;
  dati::Recordset* rs = ogLinPag().Recordset();
  if (!rs || rs->RecordCount() == 0) return false;
  const std::string segno = rs->NessunaCorrente() ? std::string() : rs->Bookmark();
  bool trovato = false;
  rs->MoveFirst();
  for (; !rs->EOF_(); rs->MoveNext()) {
    if (FC().ValLong(rs->Leggi("RigLiv"), true, true) == plRigLiv &&
        vb::UgualeTesto(vb::TestoOVuoto(rs->Leggi("Articolo")), psArtRaee)) {
      std::vector<std::string>& sel = ogLinPag().SelBookmarks();
      const std::string b = rs->Bookmark();
      if (std::find(sel.begin(), sel.end(), b) == sel.end()) sel.push_back(b);
      trovato = true;
      break;
    }
  }
  if (!segno.empty()) rs->SetBookmark(segno);
  return trovato;
}

void frmDDTDett::AggSelRAEE() {
  if (!HaPagina()) return;
  dati::Recordset* rs = ogLinPag().Recordset();
  if (!rs) return;
  std::vector<std::string>& sel = ogLinPag().SelBookmarks();
  if (miRigaCanc >= 1) {
    if (msArtRaee.empty()) return;
    if (AggSelRigLivArt(FC().ValLong(V(txt(kRigLivRAEE).Text()), true, true), msArtRaee)) {
      if (!rs->NessunaCorrente()) {
        const std::string b = rs->Bookmark();
        if (std::find(sel.begin(), sel.end(), b) == sel.end()) sel.push_back(b);
      }
      miRigaCanc = 0;
    }
    return;
  }
  const std::string segno = rs->NessunaCorrente() ? std::string() : rs->Bookmark();
  const std::vector<std::string> scelte = sel;
  Globali& g = G();
  for (const std::string& b : scelte) {
    rs->SetBookmark(b);
    if (!vb::UgualeTesto(vb::TestoOVuoto(rs->Leggi("TipoRiga")), "A")) continue;
    const int32_t legata = FC().ValLong(rs->Leggi("RigLivRAEE"), true, true);
    if (legata <= 0) continue;
    // The eco-fee article the line's article names now.
    dati::GestRecordset art;
    const std::string k = art.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                                            "Select ArtRAEE from Articoli Where Articolo = " +
                                                FC().ValoreSql(rs->Leggi("Articolo"), 8));
    const std::string codice = art.NessunRecord(k) ? std::string() : vb::TestoOVuoto(art.LeggiCampo(k, "ArtRAEE"));
    art.ChiudiRecordset(k);
    if (!obNoRaeeAutom && !codice.empty()) AggSelRigLivArt(legata, codice);
    rs->SetBookmark(b);
  }
  if (!segno.empty()) rs->SetBookmark(segno);
}

// ------------------------------------------------------------ insertion after a stored line

void frmDDTDett::InsVarRigaRAEE() {
  const auto& fc = FC();
  try {
    miStatoRaee = 2;
    mbRaeeDaCreare = true;
    mlRigDetArtRaee = fc.ValLong(V(txt(kRigDet).Text()), true, true);
    mdQtaRaee = fc.ValDouble(V(txt(kQta).Text()), true);
    mlRigLivRaee = -1;
    msArtRaeeDaCreare = msArtRaee;
    dati::Recordset* rs = HaPagina() ? ogLinPag().Recordset() : nullptr;
    if (!rs) return;
    if (rs->AbsolutePosition() + 1 >= rs->RecordCount()) {
      ui::DoEvents();
      ButtonComando("Nuovo");
    } else {
      rs->MoveNext();
      ui::DoEvents();
      ButtonComando("Inserisci");
    }
  } catch (...) {
    Ignora([] { frmMsgCom::MsgErrfrm(); });
  }
}

bool frmDDTDett::SuRigaRaee() {
  if (!HaPagina() || ogLinPag().Stato() != 1) return false;
  const int32_t rigLiv = ValoreNumero(lab(kRigLiv).Caption());
  if (rigLiv <= 0 || vb::Trim(txt(kArticolo).Text()).empty()) return false;
  // An article line linking this row by its number and code.
  const std::string legata = "RigLivRAEE = " + FC().ValoreSql(vb::Variant(rigLiv), 3) +
                             " AND TipoRiga = " + FC().ValoreSql(V("A"), 8) + " AND RigLiv <> " +
                             FC().ValoreSql(vb::Variant(rigLiv), 3) + " AND Exists (Select Articolo from Articoli" +
                             " where Articoli.Articolo = " + G().gsTabDettApp + ".Articolo AND Articoli.ArtRAEE = " +
                             FC().ValoreSql(V(txt(kArticolo).Text()), 8) + ")";
  return RigDetDove(*this, legata) > 0;
}

int32_t frmDDTDett::OltreRigaRaee() {
  if (!SuRigaRaee()) return 0;
  dati::Recordset* rs = ogLinPag().Recordset();
  if (!rs || rs->NessunaCorrente() || rs->AbsolutePosition() + 1 >= rs->RecordCount()) return -1;
  rs->MoveNext();
  ui::DoEvents();
  // The boxes may still show the eco-fee line: the row's own number.
  return std::max<int32_t>(1, FC().ValLong(rs->Leggi("RigDet"), true, true));
}

void frmDDTDett::DopoInsVarRigaRAEE() {
  Globali& g = G();
  const auto& fc = FC();
  miStatoRaee = 0;
  mbRaeeDaCreare = false;
  try {
    g.goDbAzienda->EseguiSql(g.gsConnAzienda, "Update " + g.gsTabDettApp + " Set RigLivRAEE = " +
                                                  fc.ValoreSql(vb::Variant(mlRigLivRaee), 3) + ChiaveRaee(*this) +
                                                  " AND RigDet = " + fc.ValoreSql(vb::Variant(mlRigDetArtRaee), 3));
  } catch (...) {
    Ignora([] { frmMsgCom::MsgErrfrm(); });
    return;
  }
  Ignora([&] {
    barre::gridlib::PaginaRighe& p = ogLinPag();
    const vb::Variant prima = p.LeggiVarPagina("MsgAnn");
    p.ScriviVarPagina("MsgAnn", 12, V("N"));
    Ignora([&] { ButtonComando("Annulla"); });
    if (HaPagina()) ogLinPag().ScriviVarPagina("MsgAnn", 12, prima);
  });
  Ignora([] { ui::DoEvents(); });
  miNoEventiGriglia = 0;
  mbInsInMezzo = false;
  int32_t riga = mlRigDetArtRaee;
  Ignora([&] {
    if (HaPagina()) AggVisRighe(riga);
  });
}
