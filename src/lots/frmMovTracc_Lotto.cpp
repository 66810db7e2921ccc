// The lot of the current row: field entry and exit, the decoding of the
// lot against the lot master and of its codes, the lot master record of a
// load, the stock check of a row and the check before rows are deleted.
#include <exception>
#include <string>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "lots/SolaConsultazione.h"
#include "lots/UtilLotto.h"
#include "lots/frmMovTracc.h"
#include "lots/frmMovTracc_Messaggi.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"

namespace {
using vb::FC;
using vb::UgualeSenzaSpazi;
std::string Tx(const std::string& s) { return FC().ValoreSql(vb::Variant(s), vb::vbString); }
std::string In(const std::string& s) { return FC().ValoreSql(vb::Variant(FC().ValInt(vb::Variant(s))), vb::vbInteger); }
// A date literal, Null for a box left empty.
std::string Dt(const std::string& s) {
  if (vb::Trim(s).empty()) return "Null";
  return FC().ValoreSql(vb::Variant(s), vb::vbDate);
}
const char* kValIniErrore = "~ç§@*+";
}  // namespace

void frmMovTracc::Stato(const std::string& psTesto, int piCampo) {
  auto& sta = C("staMessaggi");
  sta.Elem("Messaggio").Caption = psTesto;
  sta.ElementoCambiato();
  miCampoStato = piCampo;
}

void frmMovTracc::StatoCampoGiusto(int piCampo) {
  if (piCampo == miCampoStato) Stato("");
}

void frmMovTracc::txt_GotFocus(int Index) {
  Globali& g = G();
  ui::Controllo& t = txt(Index);
  // Read before the field is prepared, which gives it the window's
  // background: a field entered in the error colour still counts as
  // changed when it is left.
  bool inErrore = t.BackColor() == g.glColoreErrore;
  if (Index == 46 || Index == 410) {
    // The code typed without its dashes; a locked box (the key of a stored
    // row) takes no typing and keeps the account as shown, or the row would
    // count as changed while it holds the keyboard.
    if (!t.Locked() && !vb::Trim(t.Text()).empty()) t.SetText(FC().FormatTipo(vb::Variant(t.Text()), "conto"));
    t.SetBackColor(g.glColoreSfondo);
    inErrore = false;
  } else if (Index == 50) {
    if (HaPagina()) ogLinPag().CampoGotFocus("Qta");
    inErrore = t.BackColor() == g.glColoreErrore;
  } else {
    // The progressives are numbers; the lot, its codes and its texts are
    // prepared as texts, so that a code such as "0012" stays as typed.
    const int tipo = Index == 40 || Index == 430 ? vb::vbDouble : vb::vbString;
    vb::FunzioniComuniUi::EntraCampo(t, tipo, {.colore = ui::vbWindowBackground});
  }
  msValIni[Index] = inErrore ? kValIniErrore : t.Text();
  FunVarie::SelezTesto();
  // A box that takes no typing keeps the look of a shown value: the focus
  // colour would promise an edit that goes nowhere (what is typed there
  // is answered on the status bar, NonScrivibile).
  if (t.Locked()) AziendaUtil::ColoraLostFocus(t, 0);
  else AziendaUtil::ColoraGotFocus(t, 0);
}

bool frmMovTracc::NonScrivibile(int KeyCode, int KeyAscii) {
  ui::Controllo* a = lotti::BoxNonScrivibile(*this, KeyCode, KeyAscii);
  if (!a || !UgualeSenzaSpazi(a->Name(), "txt")) return false;
  const int n = a->Index();
  std::string perche = messaggi::Testo(MsgComuni::SolaConsultazione);
  if (oiAbilRW != 1) perche = messaggi::Testo(MsgMovTracc::FinestraSolaLettura);
  else if ((n == 30 || n == 40 || n == 46) && HaPagina() && ogLinPag().Stato() == 1)
    perche = messaggi::Testo(MsgMovTracc::ChiaveRigaRegistrata);
  Stato(perche, n);
  return true;
}

void frmMovTracc::txt_LostFocus(int Index) {
  if (miCampoSospeso >= 0 || !Caricata()) return;
  Globali& g = G();
  ui::Controllo& t = txt(Index);
  AziendaUtil::ColoraLostFocus(t, 0);
  if (t.Locked()) StatoCampoGiusto(Index);
  const bool cambiato = !vb::UgualeTesto(t.Text(), msValIni[Index]);
  switch (Index) {
    case 30:
      DecodLotto(cambiato, true, true, true);
      break;
    case 40:
      if (cambiato) DecodLotto(true, true, true, true);
      break;
    case 46:
      // A locked box (the key of a stored row) kept its shown account and
      // its name.
      if (!t.Locked()) AziendaUtil::MostraDescConto(t, &lab(46), 2, 0, 0);
      if (!vb::Trim(t.Text()).empty() && cambiato) DecodLotto(true, false, true, true);
      break;
    case 50:
      if (HaPagina()) {
        ogLinPag().ValoreCampo("Qta");
        ogLinPag().CampoLostFocus("Qta");
      }
      if (t.BackColor() == g.glColoreErrore) Stato(messaggi::Testo(MsgMovTracc::NumeroNonValido), 50);
      else StatoCampoGiusto(50);
      break;
    case 70: {
      std::string msg;
      FunVarie::VerifData({.pgCtl = t, .pvModo = -2, .piAzione = 1, .pvMsgErr = &msg});
      if (!msg.empty()) Stato(msg, 70);
      else StatoCampoGiusto(70);
      break;
    }
    case 80: DecodTabDec(80, "C", true); break;
    case 90: DecodTabDec(90, "T", true); break;
    case 100: DecodTabDec(100, "Z", true); break;
    case 110: DecodTabDec(110, "S", true); break;
    case 400:
      AziendaUtil::DecodCodiceOpz({.psTipo = "Articolo", .pgCodice = t, .pgDescr = &lab(400)});
      if (!vb::Trim(t.Text()).empty() && cambiato) {
        if (vb::Trim(txt(410).Text()).empty()) {
          txt(410).SetText(vb::TestoOVuoto(servizi::ParamDitta("Mag.GruppoProd")) +
                           vb::TestoOVuoto(servizi::ParamDitta("Mag.MastroProd")) +
                           vb::TestoOVuoto(servizi::ParamDitta("Mag.ContoProd")));
          AziendaUtil::MostraDescConto(txt(410), &lab(410), 2, 0, 0);
        }
        DecodLottoProd(true, false, true, false);
      }
      break;
    case 410:
      if (!t.Locked()) AziendaUtil::MostraDescConto(t, &lab(410), 2, 0, 0);
      if (!vb::Trim(t.Text()).empty() && cambiato) DecodLottoProd(true, false, true, true);
      break;
    case 420:
      DecodLottoProd(cambiato, true, true, true);
      break;
    case 430:
      if (cambiato) DecodLottoProd(true, true, true, true);
      break;
    default: break;
  }
}

namespace {
// The owner of the lot chosen in the look-up: its column "fornitore" where
// the look-up shows one, else the lot's own three account columns.
std::string FornitoreScelto(const aiuti::RisultatoAiuti& r) {
  std::string gr, ma, co;
  const std::string fornitore = vb::TestoOVuoto(r.RetVal("fornitore"));
  if (!vb::Trim(fornitore).empty()) {
    AziendaUtil::DividiConto(fornitore, gr, ma, co);
  } else {
    gr = vb::TestoOVuoto(r.RetVal("GruppoCliFor"));
    ma = vb::TestoOVuoto(r.RetVal("MastroCliFor"));
    co = vb::TestoOVuoto(r.RetVal("ContoCliFor"));
  }
  return gr + ma + co;
}
}  // namespace

void frmMovTracc::txt_KeyUp(int Index, int KeyCode, int Shift) {
  const bool fn = (KeyCode >= 113 && KeyCode <= 118 && Shift == 0) || KeyCode == 122 || KeyCode == 123;
  if (!fn) return;
  int16_t scelto = 0;
  aiuti::ChiaveAgg agg;
  if (Index == 30) {
    std::string filtro = "Articolo = " + Tx(osArticolo);
    if (!UgualeSenzaSpazi(osLottoTipOpe, "C")) filtro += " And Chiuso = " + Tx("A");
    if (!vb::Trim(txt(46).Text()).empty()) {
      std::string gr, ma, co;
      AziendaUtil::DividiConto(txt(46).Text(), gr, ma, co);
      filtro += " And GruppoCliFor = " + Tx(gr) + " And MastroCliFor = " + Tx(ma) + " And ContoCliFor = " + Tx(co);
    }
    AziendaUtil::ApriAiuto({.psTipo = "Lotti", .pgCodice = txt(30), .pgDescr = &txt(60),
                            .piTasto = static_cast<int16_t>(KeyCode), .pvParAgg = agg, .piScelto = scelto,
                            .psFiltro = filtro});
    if (scelto && G().goZelAiuto) {
      auto& r = G().goZelAiuto->Risultato();
      txt(40).SetText(r.RetVal("NrProgLotto").ToString());
      if (vb::Trim(txt(46).Text()).empty()) {
        txt(46).SetText(FornitoreScelto(r));
        txt_LostFocus(46);
      }
    }
  } else if (Index == 420) {
    std::string filtro;
    if (!vb::Trim(txt(400).Text()).empty()) filtro = " And Articolo = " + Tx(txt(400).Text());
    if (!vb::Trim(txt(410).Text()).empty()) {
      std::string gr, ma, co;
      AziendaUtil::DividiConto(txt(410).Text(), gr, ma, co);
      filtro += " And GruppoCliFor = " + Tx(gr) + " And MastroCliFor = " + Tx(ma) + " And ContoCliFor = " + Tx(co);
    }
    if (!filtro.empty()) filtro = vb::Mid(filtro, 6);
    AziendaUtil::ApriAiuto({.psTipo = "Lotti", .pgCodice = txt(420), .pgDescr = &lab(420),
                            .piTasto = static_cast<int16_t>(KeyCode), .pvParAgg = agg, .piScelto = scelto,
                            .psFiltro = filtro});
    if (scelto && G().goZelAiuto) {
      auto& r = G().goZelAiuto->Risultato();
      txt(430).SetText(r.RetVal("NrProgLotto").ToString());
      // The block's empty parts follow the chosen lot.
      if (vb::Trim(txt(410).Text()).empty()) {
        txt(410).SetText(FornitoreScelto(r));
        txt_LostFocus(410);
      }
      if (vb::Trim(txt(400).Text()).empty()) {
        txt(400).SetText(r.RetVal("Articolo").ToString());
        txt_LostFocus(400);
      }
    }
  } else if (Index == 400) {
    AziendaUtil::ApriAiuto({.psTipo = "Articolo", .pgCodice = txt(400), .pgDescr = &lab(400),
                            .piTasto = static_cast<int16_t>(KeyCode), .pvParAgg = agg, .piScelto = scelto});
  } else if (Index == 46 || Index == 410) {
    // Suppliers only: the owner of a lot.
    const aiuti::ChiaveAgg fornitori("2");
    AziendaUtil::ApriAiuto({.psTipo = "Conto", .pgCodice = txt(Index), .pgDescr = &lab(Index),
                            .piTasto = static_cast<int16_t>(KeyCode), .pvParAgg = fornitori, .piScelto = scelto});
    // The look-up gives the account as it shows it, with its separators,
    // which the field's exit takes for a code typed wrong; the field is
    // still being edited, so the choice takes the form the user types.
    if (scelto) txt(Index).SetText(FC().FormatTipo(vb::Variant(txt(Index).Text()), "conto"));
  } else if (Index == 80 || Index == 90 || Index == 100 || Index == 110) {
    const char* chiavi[] = {"C", "T", "Z", "S"};
    AziendaUtil::ApriAiuto({.psTipo = "TabDecod", .pgCodice = txt(Index), .pgDescr = &lab(Index),
                            .piTasto = static_cast<int16_t>(KeyCode), .pvParAgg = agg, .piScelto = scelto,
                            .psFiltro = "Chiave = " + Tx(chiavi[(Index - 80) / 10])});
  }
}

void frmMovTracc::DecodTabDec(int piCampo, const std::string& psChiaveTab, bool pbFaiHelp) {
  if (vb::Trim(txt(piCampo).Text()).empty()) {
    lab(piCampo).SetCaption("");
    txt(piCampo).SetBackColor(G().glColoreSfondo);
    return;
  }
  AziendaUtil::DecodCodice("TabDecod", txt(piCampo), &lab(piCampo),
                           {.filtro = "Chiave = " + Tx(psChiaveTab), .aiuto = pbFaiHelp});
}

namespace {

// The record of a lot stored meanwhile by another session (the insert met
// its key): this panel's description, expiry date and codes replace its
// own; its production date and state stay.
bool LottoUsato(frmMovTracc& f, const std::string& psChiave) {
  Globali& g = G();
  dati::GestRecordset rs;
  const std::string k =
      rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", "Select * from Lotti" + psChiave, dati::kAggiornabile);
  if (rs.NessunRecord(k)) {
    frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::ChiaveDoppiaNonTrovata));
    rs.ChiudiRecordset(k);
    return false;
  }
  const std::string scadenza = vb::Trim(f.txt(70).Text());
  rs.ModificaRecord(k);
  rs.ScriviCampo(k, "Descrizione", vb::Variant(f.txt(60).Text()));
  rs.ScriviCampo(k, "DataScadenza", scadenza.empty() ? vb::Variant(vb::Null) : FC().ValData(vb::Variant(scadenza)));
  rs.ScriviCampo(k, "Categoria", vb::Variant(f.txt(80).Text()));
  rs.ScriviCampo(k, "Trattamento", vb::Variant(f.txt(90).Text()));
  rs.ScriviCampo(k, "Confezione", vb::Variant(f.txt(100).Text()));
  rs.ScriviCampo(k, "Specie", vb::Variant(f.txt(110).Text()));
  rs.SalvaRecord(k);
  rs.ChiudiRecordset(k);
  return true;
}

}  // namespace

bool frmMovTracc::SalvaLotto() {
  Globali& g = G();
  if (txt(70).BackColor() == g.glColoreErrore) {
    frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::DataNonValida));
    SpostaFuoco(&txt(70));
    return false;
  }
  std::string gr, ma, co;
  AziendaUtil::DividiConto(txt(46).Text(), gr, ma, co);
  const std::string chiave = " Where Articolo = " + Tx(txt(44).Text()) + " And GruppoCliFor = " + Tx(gr) +
                             " And MastroCliFor = " + Tx(ma) + " And ContoCliFor = " + Tx(co) + " And Lotto = " +
                             Tx(txt(30).Text()) + " And NrProgLotto = " + In(txt(40).Text());
  // A changed row rewrites its lot's record; a new one adds the record, and
  // finds it already there only through the duplicate key (another session
  // may store the same lot up to the last moment).
  const bool rigaEsistente = HaPagina() && ogLinPag().Stato() == 1;
  try {
    std::string sql;
    if (rigaEsistente) {
      sql = "Update Lotti Set Descrizione = " + Tx(txt(60).Text()) + ", DataScadenza = " + Dt(txt(70).Text()) +
            ", Categoria = " + Tx(txt(80).Text()) + ", Trattamento = " + Tx(txt(90).Text()) + ", Confezione = " +
            Tx(txt(100).Text()) + ", Specie = " + Tx(txt(110).Text()) + ", DataProduzione = " +
            Dt(txt(130).Text()) + chiave;
    } else {
      sql = "Insert INTO Lotti (Lotto, NrProgLotto, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, DataScadenza, "
            "Descrizione, Categoria, Trattamento, Confezione, Specie, DataProduzione, Chiuso) Values ( " +
            Tx(txt(30).Text()) + ", " + In(txt(40).Text()) + ", " + Tx(txt(44).Text()) + ", " + Tx(gr) + ", " +
            Tx(ma) + ", " + Tx(co) + ", " + Dt(txt(70).Text()) + ", " + Tx(txt(60).Text()) + ", " +
            Tx(txt(80).Text()) + ", " + Tx(txt(90).Text()) + ", " + Tx(txt(100).Text()) + ", " +
            Tx(txt(110).Text()) + ", " + Dt(txt(130).Text()) + ", " + Tx("A") + ")";
    }
    try {
      g.goDbAzienda->EseguiSql(g.gsConnAzienda, sql);
    } catch (const vb::Errore& e) {
      if (rigaEsistente || (e.Number() != dati::ErrChiaveDuplicata && e.Number() != dati::ErrOdbc)) throw;
      return LottoUsato(*this, chiave);
    }
    if (g.goDbAzienda->DbConnessione(g.gsConnAzienda).RecordsAffected == 0)
      frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::LottoNonSalvato));
  } catch (...) {
    frmMsgCom::MsgErrfrm();
    return false;
  }
  return true;
}

int16_t frmMovTracc::ContrLottoQta(const std::string& psTipoOpe) {
  Globali& g = G();
  const bool nuovo = HaPagina() && ogLinPag().Stato() == 2;
  const int16_t anno = nuovo ? -1 : FC().ValInt(vb::Variant(txt(240).Text()));
  const int32_t num = nuovo ? -1 : FC().ValLong(vb::Variant(txt(120).Text()));
  const int32_t riga = nuovo ? -1 : FC().ValLong(vb::Variant(txt(10).Text()));
  UtilLotto::ChiaveLotto l;
  l.articolo = txt(44).Text();
  AziendaUtil::DividiConto(txt(46).Text(), l.gruppo, l.mastro, l.conto);
  l.lotto = txt(30).Text();
  l.nrProg = FC().ValInt(vb::Variant(txt(40).Text()));
  const double q = FC().ValDouble(vb::Variant(txt(50).Text()));
  auto arrot = [&](double v) { return FC().Arrotonda(vb::Variant(v), {.esponente = -g.giNumDecQta}); };
  auto corto = [&](const std::string& tipo, const std::string& mag, double& a) {
    UtilLotto::GiacenzaLotto gq;
    if (mbTransAperta) UtilLotto::BloccaLotto(l);
    // a stock that cannot be read stops the save: no decision on it
    UtilLotto::GiacLotto(mag, l, gq, osTipoFileTracApp, anno, num, riga);
    if (tipo == "C") {
      a = arrot(gq.scarTot);
      return FunVarie::ArrotConfronta(vb::Variant(q + gq.carTot), vb::Variant(gq.scarTot), -8) == -1;
    }
    a = arrot(gq.carTot - gq.scarTot);
    return FunVarie::ArrotConfronta(vb::Variant(gq.carTot), vb::Variant(q + gq.scarTot), -8) == -1;
  };
  double a = 0;
  const std::string tipo = vb::UCase(vb::Trim(psTipoOpe));
  // the text that tells what is short, and the warehouse it names (an
  // internal movement's)
  MsgMovTracc avviso = MsgMovTracc::InsufficienteDisponibile;
  std::string magazzino;
  bool manca = false;
  if (tipo == "C") {
    manca = corto("C", osMagaCar, a);
    avviso = MsgMovTracc::InsufficienteDaCaricare;
  } else if (tipo == "S") {
    manca = corto("S", osMagaScar, a);
  } else if ((manca = corto("S", osMagaScar, a))) {
    avviso = MsgMovTracc::InsufficientePerMagazzino;
    magazzino = osMagaScar;
  } else if ((manca = corto("C", osMagaCar, a))) {
    avviso = MsgMovTracc::InsufficienteNelMagazzino;
    magazzino = osMagaCar;
  }
  if (!manca) return 0;
  const std::string qta = FC().MascheraNum(vb::Variant(a), g.giNumDecQta, {.schemaIntero = "#,##0"});
  const std::string testo = tipo == "C" || tipo == "S" ? messaggi::Testo(avviso, {qta})
                                                       : messaggi::Testo(avviso, {magazzino, qta});
  const int r =
      frmMsgCom::msgCom(testo, messaggi::Testo(MsgComuni::ComBoxOk), messaggi::Testo(MsgComuni::ComBoxAnnulla),
                        messaggi::Testo(MsgMovTracc::ImpostaQuantita), {.comDefault = 2});
  if (r == 1) return 0;
  if (r == 3) txt(50).SetText(qta);
  return 1;
}

int16_t frmMovTracc::DettNonCanc(std::string& psTesto) { return VerifCancRighe(psTesto, true); }

int16_t frmMovTracc::VerifCancRighe(std::string& psTesto, bool pbAggStato) {
  if (UgualeSenzaSpazi(osFileTraccApp, "MovProdRintraccia")) return 0;
  const std::string k = vb::UCase(vb::Trim(osLottoTipOpe));
  const int m = oiTracQtaVer;
  const bool controlla = (m == 1) || (m == 2 && (k == "S" || k == "I")) || (m == 3 && (k == "C" || k == "I"));
  if (!controlla) return 0;
  auto& pag = ogLinPag();
  auto& rs = pag.OggDati();
  const std::string kd = pag.ChiaveDati();
  const int16_t anno = FC().ValInt(vb::Variant(txt(240).Text()));
  const int32_t num = FC().ValLong(vb::Variant(txt(120).Text())), riga = FC().ValLong(vb::Variant(txt(10).Text()));
  // the current row; with several selected, each of them in turn
  std::vector<std::string> righe = pag.SelBookmarks();
  if (righe.empty() || miRigLivCanc != 0) righe = {std::string()};
  dati::Recordset* r = pag.Recordset();
  const std::string torna = r && !r->NessunaCorrente() ? r->Bookmark() : std::string();
  int16_t esito = 0;
  for (const auto& b : righe) {
    if (!b.empty() && r) r->SetBookmark(b);
    UtilLotto::ChiaveLotto l;
    const std::string& T = osFileTraccApp;
    l.articolo = vb::Trim(rs.LeggiCampo(kd, T + ".Articolo").ToString());
    l.gruppo = vb::Trim(rs.LeggiCampo(kd, T + ".GruppoCliFor").ToString());
    l.mastro = vb::Trim(rs.LeggiCampo(kd, T + ".MastroCliFor").ToString());
    l.conto = vb::Trim(rs.LeggiCampo(kd, T + ".ContoCliFor").ToString());
    l.lotto = vb::Trim(rs.LeggiCampo(kd, T + ".Lotto").ToString());
    l.nrProg = FC().ValInt(rs.LeggiCampo(kd, T + ".NrProgLotto"));
    if (miRigLivCanc != 0 && UgualeSenzaSpazi(msStatoLotto, "F")) break;
    esito = UtilLotto::VerifCancLotto(osLottoTipOpe, osMagaScar, osMagaCar, l, anno, num, riga, osTipoFileTracApp,
                                      psTesto);
    if (esito > 0) break;
    if (pbAggStato)
      UtilLotto::AggStatoLotto(osLottoTipOpe, osMagaScar, osMagaCar, l, anno, num, riga, osTipoFileTracApp, 0, "");
  }
  if (r && !torna.empty()) r->SetBookmark(torna);
  if (pbAggStato) DatRefresh();
  return esito;
}

void frmMovTracc::ComGenera_Click() {
  if (miChiaveBaseLun < 0) return;
  if (vb::Trim(txt(46).Text()).empty()) {
    frmMsgCom::msgCom(messaggi::Testo(MsgMovTracc::InserireFornitoreLotto));
    return;
  }
  try {
    const std::string p = vb::Trim(txt(30).Text()).empty() ? msChiaveBase : vb::Trim(txt(30).Text());
    std::string gr, ma, co;
    AziendaUtil::DividiConto(txt(46).Text(), gr, ma, co);
    txt(30).SetText(UtilLotto::GeneraLotto(p, miChiaveBaseLun, gr, ma, co, mbChiavePerArt ? osArticolo : ""));
    DecodLotto(true, true, true, false);
  } catch (...) {
    frmMsgCom::MsgErrfrm();
  }
}
