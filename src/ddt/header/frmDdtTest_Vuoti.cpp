// The deposit lines: the returnable packaging the DDT's lines carry,
// rebuilt as lines of their own. The command works on the committed lines
// of the shown DDT while no sub-window is open: it holds the DDT's lock so
// that no line or expense window of another program works on it meanwhile,
// and it deletes, renumbers and creates inside one transaction, so that
// the lines are either all as before or all rebuilt.
#include <vector>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Form.h"
#include "services/ComLock.h"
#include "services/Impostazioni.h"
#include "services/UtilDocFattGest.h"

namespace {

// The header's field numbers by name, for the helpers outside the window.
using enum CampiTest::Campo;

using vb::FC;

std::string Anno(const frmDdtTest& f) { return FC().ValoreSql(vb::Variant(f.txt(kAnno).Text()), vb::vbInteger); }
std::string Numero(const frmDdtTest& f) { return FC().ValoreSql(vb::Variant(f.txt(kNumRif).Text()), vb::vbLong); }
std::string Tx(const std::string& s) { return FC().ValoreSql(vb::Variant(s), vb::vbString); }
std::string Nu(double d) { return FC().ValoreSql(vb::Variant(d), vb::vbDouble); }

// The deposit lines the command replaces: article lines of the DDT with a
// positive quantity whose article is itself a deposit article.
std::string CondDaSostituire(const frmDdtTest& f, const std::string& t) {
  return " where " + t + ".Anno = " + Anno(f) + " AND " + t + ".NumRif = " + Numero(f) + " AND " + t +
         ".TipoRiga = " + Tx("A") + " AND " + t + ".Qta > 0" + " AND Articoli.Cauzione = 'S'";
}

// The rows kept under a line's stable key in the other tables of the DDT
// (levels, serial numbers, lot rows) go with the deposit lines: a key given
// again to a new line must find nothing of the old one.
void CancellaCollegate(const frmDdtTest& f) {
  const Globali& g = G();
  const std::string& t = g.gsTabDett;
  const std::string righe = "(Select " + t + ".RigLiv from " + t + " inner join Articoli" + " On " + t +
                            ".Articolo = Articoli.Articolo" + CondDaSostituire(f, t) + ")";
  struct Collegata {
    const std::string& tabella;
    const char* colNumero;
  };
  for (const Collegata& c : {Collegata{g.gsTabLiv, "NumRif"}, Collegata{g.gsTabMatr, "NumRif"},
                             Collegata{g.gsTabRintraccia, "NumReg"}}) {
    g.goDbAzienda->EseguiSql(g.gsConnAzienda, "Delete from " + c.tabella + " Where Anno = " + Anno(f) + " AND " +
                                                  c.colNumero + " = " + Numero(f) + " AND RigLiv In " + righe);
  }
}

// The packaging articles the article lines carry and how many packages
// each needs, in the order of first appearance.
struct Imballi {
  std::vector<std::string> codici;
  std::vector<double> colli;
};

}  // namespace

void frmDdtTest::CalcVuoti() {
  if (!mbGestVuotiCauz) return;
  // A stored DDT only: a new one has no committed lines yet.
  if (!HaBarra() || ogComPag().oiFlagOpe() != 1) return;
  // The lines are rebuilt from the stored DDT and the header shown again
  // afterwards: pending changes would be lost, or saved unasked.
  if (InVar()) {
    frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::SalvareCauzioni));
    return;
  }
  // Only "&Ok" goes on. A question nobody answered (the message window was
  // already open for another question, or closed without a button) is no
  // consent: the lines and the header stay, and the status bar says so,
  // the message window being the one thing that cannot.
  const int risposta =
      frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::ConfermaRicalcoloCauzione), messaggi::Testo(MsgDdtTest::ComOk),
                        vb::Variant(messaggi::Testo(MsgDdtTest::ComAnnulla)));
  if (risposta != 1) {
    if (risposta == frmMsgCom::kNessunaRisposta) MessaggioStato(messaggi::Testo(MsgDdtTest::CauzioneNonRicalcolata));
    return;
  }
  FunVarie::Clessidra(-1);

  const Globali& g = G();
  const int16_t anno = FC().ValInt(vb::Variant(txt(kAnno).Text()), true, true);
  const int32_t numRif = static_cast<int32_t>(FC().ValDouble(vb::Variant(txt(kNumRif).Text()), true));
  // The lock first, outside the transaction, so that the others see it at
  // once: a DDT whose lines or expenses are open elsewhere is refused (the
  // lock routine says by whom) and nothing is written.
  std::string chiave, utente, varie, gestione = vb::Trim(g.gsTipoDoc);
  int16_t nuovo = -1;
  if (ComLock::BloccaDoc({.psStato = "S", .psTipo = g.gsTipoDoc, .piAnno = anno, .plNumReg = numRif, .piNuovo = nuovo,
                          .piMsg = -1, .psKey = chiave, .psNomeDoc = g.gsNomeDoc, .psUtente = utente,
                          .psGestione = gestione, .psVarie = varie}) != ComLock::kBloccoPreso) {
    if (!chiave.empty()) ComLock::SbloccaDoc(&chiave);
    FunVarie::Clessidra(0);
    return;
  }
  auto sblocca = [&] {
    ComLock::SbloccaDoc(&chiave);
    FunVarie::Clessidra(0);
  };

  bool creati = false;
  try {
    const std::string& t = g.gsTabDett;
    // Rolled back leaving the block on an error, before the handlers.
    utilprg::Transazione trans("DDT: vuoti a rendere");
    CancellaCollegate(*this);
    g.goDbAzienda->EseguiSql(g.gsConnAzienda, "Delete " + t + ".* from " + t + " inner join Articoli" + " On " + t +
                                                  ".Articolo = Articoli.Articolo" + CondDaSostituire(*this, t));

    Imballi imballi;
    {
      const std::string sql = "Select " + t + ".*, Articoli.PezziPerConf, Articoli.ArtImballo" + "  from " + t +
                              " inner join Articoli" + " On " + t + ".Articolo = Articoli.Articolo" + " where " + t +
                              ".Anno = " + Anno(*this) + " AND " + t + ".NumRif = " + Numero(*this) + " AND " + t +
                              ".TipoRiga = " + Tx("A") + " AND not isnull(Articoli.ArtImballo)";
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", sql);
      try {
        if (!rs.NessunRecord(k)) {
          imballi.codici.push_back(vb::TestoOVuoto(rs.LeggiCampo(k, "ArtImballo")));
          imballi.colli.push_back(0);
        }
        for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
          const std::string codice = vb::TestoOVuoto(rs.LeggiCampo(k, "ArtImballo"));
          const double pezzi = FC().ValDouble(rs.LeggiCampo(k, "PezziPerConf"));
          const double qta = FC().ValDouble(rs.LeggiCampo(k, "Qta"));
          // Each line rounded up to whole packages on its own.
          const double colli = FC().Arrotonda(FunVarie::ArrotConfronta(pezzi, 0.0, -8) != 0 ? qta / pezzi : qta,
              {.modo = "S"});
          size_t i = 0;
          while (i < imballi.codici.size() && !vb::UgualeTesto(imballi.codici[i], codice)) ++i;
          if (i == imballi.codici.size()) {
            imballi.codici.push_back(codice);
            imballi.colli.push_back(colli);
          } else {
            imballi.colli[i] += colli;
          }
        }
      } catch (...) {
        rs.ChiudiRecordset(k);
        throw;
      }
      rs.ChiudiRecordset(k);
    }

    if (!imballi.codici.empty()) {
      int32_t rigDet = 0, rigLiv = 0;
      RenumRigheDet(rigDet, rigLiv);
      for (size_t i = 0; i < imballi.codici.size(); ++i) CreoArtVuoto(imballi.codici[i], imballi.colli[i], rigDet, rigLiv);
      creati = true;
    }
    trans.Conferma();
  } catch (const vb::Errore& e) {
    sblocca();
    frmMsgCom::MsgErrfrm(e);
    return;
  } catch (...) {
    sblocca();
    throw;
  }

  // No article line carries packaging: the deposit lines are gone, the
  // footer and the header stay as they were.
  if (!creati) {
    sblocca();
    return;
  }

  try {
    if (AggPiede(false)) ButtonComando("Salva");
    // Shown again as stored, unless the save was refused: then the window
    // keeps what it shows, changes included, for the user to decide.
    if (!InVar()) RimostraMemorizzato();
  } catch (const vb::Errore& e) {
    sblocca();
    frmMsgCom::MsgErrfrm(e);
    return;
  }
  sblocca();
  try {
    if (ui::Controllo* attivo = ActiveControl(); attivo && vb::UgualeTesto(attivo->Name(), "txt"))
      txt_GotFocus(attivo->Index());
  } catch (...) {
    // Focus only: a box that cannot take it now (hidden, disabled, the window closing) leaves it
    // where it is.
  }
}

void frmDdtTest::RenumRigheDet(int32_t& plRigDet, int32_t& plRigLiv) {
  const Globali& g = G();
  const std::string& t = g.gsTabDett;
  const std::string sql = "Select " + t + ".*" + " from " + t + " Where " + t + ".Anno = " + Anno(*this) + " AND " +
                          t + ".NumRif = " + Numero(*this) + " Order by Anno, Numrif, RigDet";
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", sql, dati::kAggiornabile);
  plRigDet = 0;
  plRigLiv = 0;
  try {
    for (; !rs.FineRec(k); rs.ProssimoRec(k)) {
      const int32_t rigLiv = FC().ValLong(rs.LeggiCampo(k, "RigLiv"));
      if (rigLiv > plRigLiv) plRigLiv = rigLiv;
      if (plRigDet == INT32_MAX) vb::Solleva(vb::ErrOverflow, messaggi::Testo(MsgDdtTest::TroppeRighe));
      ++plRigDet;
      rs.ModificaRecord(k);
      rs.ScriviCampo(k, "RigDet", vb::Variant(plRigDet));
      rs.SalvaRecord(k);
    }
  } catch (...) {
    rs.ChiudiRecordset(k);
    throw;
  }
  rs.ChiudiRecordset(k);
}

void frmDdtTest::CreoArtVuoto(const std::string& psArticolo, double pdQta, int32_t& plRigDet, int32_t& plRigLiv) {
  const Globali& g = G();
  dati::GestDatabase& db = *g.goDbAzienda;
  dati::GestRecordset rs;

  // The packaging article.
  std::string um, iva, gruppo, mastro, conto;
  double fatCon = 1;
  {
    const std::string k =
        rs.ApriRecordset(db, g.gsConnAzienda, "", "Select * from Articoli Where Articolo = " + Tx(psArticolo));
    if (rs.NessunRecord(k)) {
      rs.ChiudiRecordset(k);
      vb::Solleva(vb::ErrChiamataNonValida, messaggi::Testo(MsgDdtTest::CauzioneInesistente, {psArticolo}));
    }
    um = vb::TestoOVuoto(rs.LeggiCampo(k, "ArtUMVen"));
    iva = vb::TestoOVuoto(rs.LeggiCampo(k, "IvaVendite"));
    const double fatConVen = FC().ValDouble(rs.LeggiCampo(k, "FatConVen"));
    if (fatConVen > 0) fatCon = FC().ValDouble(vb::Variant(Nu(fatConVen)));
    const vb::Variant gruppoArt = rs.LeggiCampoNull(k, "GruppoMerVen");
    if (!FC().Vuoto(gruppoArt)) {
      gruppo = vb::TestoOVuoto(gruppoArt);
      mastro = vb::TestoOVuoto(rs.LeggiCampo(k, "MastroMerVen"));
      conto = vb::TestoOVuoto(rs.LeggiCampo(k, "ContoMerVen"));
    } else {
      gruppo = vb::TestoOVuoto(servizi::ParamDitta("CauCon.GruppoVen"));
      mastro = vb::TestoOVuoto(servizi::ParamDitta("CauCon.MastroVen"));
      conto = vb::TestoOVuoto(servizi::ParamDitta("CauCon.ContoVen"));
    }
    rs.ChiudiRecordset(k);
  }
  if (plRigDet == INT32_MAX || plRigLiv == INT32_MAX) vb::Solleva(vb::ErrOverflow, messaggi::Testo(MsgDdtTest::TroppeRighe));
  ++plRigDet;
  ++plRigLiv;

  int16_t annoEs = 0;
  std::string msg;
  AziendaUtil::CalcAnnoEsercizio(FC().ValData(vb::Variant(txt(kDataRif).Text()), true), annoEs, msg);

  double aliquota = 0;
  {
    const std::string k =
        rs.ApriRecordset(db, g.gsConnAzienda, "", "Select * from TabIva Where Iva = " + Tx(iva));
    if (!rs.NessunRecord(k)) aliquota = FC().ValDouble(rs.LeggiCampo(k, "Aliquota"));
    rs.ChiudiRecordset(k);
  }

  // A list kept in another currency than the DDT's is brought into it by
  // the search at the header's rate.
  const double cambio = FC().ValDouble(vb::Variant(txt(kCambio).Text()), true);
  // The price of the header's list; else the base list's, which is in
  // euro and goes into the document currency.
  auto cerca = [&](const std::string& listino, const std::string& ivato, const std::string& moneta) {
    std::string sconto, modo;
    const vb::Variant p = UtilDocFattGest::RicPrezzo({.psQualeImporto = "L", .psIntTipo = txt(kTipo).Text(),
                                                      .psConto = txt(kIntestatario).Text(), .piAnnoMag = annoEs,
                                                      .psArticolo = psArticolo, .psListino = listino,
                                                      .psListIvato = ivato, .psPrzIvato = txt(kPrezziIvati).Text(),
                                                      .psDataRif = txt(kDataRif).Text(), .psMoneta = moneta,
                                                      .piNumDecGes = miNumDecMonGes, .pdFatCon = fatCon, .psUM = um,
                                                      .pdPercIva = aliquota, .psSconto = sconto, .psModSconto = modo,
                                                      .pvCambio = vb::Variant(cambio),
                                                      .pvOperCambio = vb::Variant(msMonOper)});
    // A failed search has shown why and gives no number: the command stops.
    if (p.IsEmpty() || p.IsNull() || (p.IsString() && vb::Trim(p.ToString()).empty()))
      vb::Solleva(vb::ErrTipoNonCorrisp, messaggi::Testo(MsgDdtTest::CauzioneSenzaPrezzo, {psArticolo}));
    return FC().ValDouble(p);
  };
  double prezzo = cerca(txt(kListino).Text(), msListIvato, txt(kMoneta).Text());
  if (prezzo == 0) {
    // Asked in the company currency, then converted once.
    prezzo = cerca(msListinoPrinc, msListinoPrincIvato, g.gsMonetaDitta);
    if (!vb::UgualeTesto(txt(kMoneta).Text(), g.gsMonetaDitta)) {
      double lire = 0, euro = 0, doc = 0;
      prezzo = AziendaUtil::ConvLireEuro({.pvImporto = prezzo,
                                          .pvCambio = FC().ValDouble(vb::Variant(txt(kCambio).Text()), true),
                                          .pvOper = msMonOper, .pvMoneta = txt(kMoneta).Text(), .pdLire = lire,
                                          .pdEuro = euro, .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true,
                                          .pbArrDoc = true, .pbTabLire = false, .pbTabEuro = false, .psTipo = "M",
                                          .psLato = "E", .pvDaArrotondato = vb::Missing});
    }
  }

  const double totale = FC().Arrotonda(pdQta * prezzo, {.esponente = -miNumDecMon});
  double lire = 0, euro = 0, doc = 0;
  AziendaUtil::ConvLireEuro({.pvImporto = totale, .pvCambio = FC().ValDouble(vb::Variant(txt(kCambio).Text()), true),
                             .pvOper = msMonOper, .pvMoneta = txt(kMoneta).Text(), .pdLire = lire, .pdEuro = euro,
                             .pdImpDoc = doc, .pbArrLire = true, .pbArrEuro = true, .pbArrDoc = true,
                             .pbTabLire = false, .pbTabEuro = false, .psTipo = "E", .psLato = "E",
                             .pvDaArrotondato = vb::Missing});

  std::string cdc = "Null";
  {
    const std::string k = rs.ApriRecordset(db, g.gsConnAzienda, "",
                                           "Select * from PianoConti Where Gruppo = " + Tx(gruppo) +
                                               " And Mastro = " + Tx(mastro) + " And Conto = " + Tx(conto));
    if (!rs.NessunRecord(k)) {
      const vb::Variant v = rs.LeggiCampoNull(k, "CDC");
      if (!FC().Vuoto(v)) cdc = Tx(vb::TestoOVuoto(v));
    }
    rs.ChiudiRecordset(k);
  }

  const std::string sql =
      "Insert into " + g.gsTabDett +
      " (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, UM, Qta, FatCon, ValUnitario, FlScontoPag, ValTotale, "
      "ValLire, ValEuro, Iva, Omaggio, DoveStampoDesLung, Promozione, GruppoVen, MastroVen, ContoVen, "
      "CentroDiCosto, PercProvv1, PercProvv2, NotaSopraStamp, NotaSottoStamp, SoggRitAcc) Values ( " +
      Anno(*this) + ", " + Numero(*this) + ", " + FC().ValoreSql(vb::Variant(plRigDet), vb::vbLong) + ", " +
      FC().ValoreSql(vb::Variant(plRigLiv), vb::vbLong) + ", " + Tx("A") + ", " + Tx(psArticolo) + ", " + Tx(um) +
      ", " + Nu(pdQta) + ", " + Nu(fatCon) + ", " + Nu(prezzo) + ", " + Tx("N") + ", " + Nu(totale) + ", " +
      Nu(lire) + ", " + Nu(euro) + ", " + Tx(iva) + ", " + Tx("N") + ", " + Tx("0") + ", " + Tx("N") + ", " +
      Tx(gruppo) + ", " + Tx(mastro) + ", " + Tx(conto) + ", " + cdc + ", " + Nu(0) + ", " + Nu(0) + ", " + Tx("N") +
      ", " + Tx("N") + ", " + Tx("S") + ")";
  db.EseguiSql(g.gsConnAzienda, sql);
}
