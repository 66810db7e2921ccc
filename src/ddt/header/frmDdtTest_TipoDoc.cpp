// The document type: its decode, the defaults and the warehouse cause it
// brings, and the internal transfer it may make of the DDT.
#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "lots/UtilLotto.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;

using vb::Vuoto;

void Abilita(const ui::Form& f, const char* nome, int indice, bool abil) {
  if (ui::Controllo* c = f.Trova(nome, indice)) c->SetEnabled(abil);
}

void Mostra(const ui::Form& f, const char* nome, int indice, bool vis) {
  if (ui::Controllo* c = f.Trova(nome, indice)) c->SetVisible(vis);
}

}  // namespace

void frmDdtTest::AbilDdtInterno(bool pbInterno) {
  Mostra(*this, "txt", kMagazzDest, pbInterno);
  Mostra(*this, "ComHlp", kMagazzDest, pbInterno);
  Mostra(*this, "label1", kMagazzDest, pbInterno);
  Mostra(*this, "lab", kMagazzDest, pbInterno);
  // An internal transfer is never invoiced.
  Abilita(*this, "che", kDaFatturare, !pbInterno);
}

void frmDdtTest::MostraFattDoc(bool pbModif, bool pbFaiHelp) {
  static const char* const kColonne[] = {"MagCausale", "PrezzoDDT", "AFornitore", "PrefBolle", "Listino",
                                         "MagProposto", "NumNota1", "NumNota2", "NumNota3", "FattDocEvasione",
                                         "TabSconti", "DoveStampoDesLung", "MagCausaleRientro", "GgScadCli",
                                         "Segno", "RegimeMargine", "Interno", "Pagamento"};
  // The kind of account before the change: a new kind makes the account
  // entered doubtful.
  const std::string tipoPrima = txt(kTipo).Text();
  std::vector<vb::Variant> v;
  for (const char* c : kColonne) v.emplace_back(c);
  const vb::Variant r =
      AziendaUtil::DecodCodice("FattDocumento", txt(kFattDocumento), &lab(kFattDocumento),
                               {.campi = &v, .filtro = " Tipo = '" + std::string("B") + "'", .aiuto = pbFaiHelp});
  // A type not found, or a look-up closed without a choice, changes nothing.
  if (r.ToInt() == 0) return;
  v.resize(std::size(kColonne));
  const bool interno = vb::UgualeTesto(vb::TestoOVuoto(v[16]), "S");
  AbilDdtInterno(interno);
  if (!pbModif || !HaBarra() || ogComPag().oiFlagOpe() == 0) return;
  if (interno) {
    if (ui::Controllo* c = Trova("che", kDaFatturare)) c->SetValue(0);
    txt(kDaFatturare).SetText("N");
  }
  msMagCausale = vb::TestoOVuoto(v[0]);
  msDdtInterno = vb::TestoOVuoto(v[16]);
  msPrezzoDdtDoc = vb::TestoOVuoto(v[1]);
  msTabSconti = vb::TestoOVuoto(v[10]);
  mlGgScadCli = vb::Variant(FC().ValDouble(v[13], true)).ToLong();
  msSegnoDoc = vb::TestoOVuoto(v[14]);
  if (vb::UgualeTesto(msPrezzoDdtCli, "T")) txt(kPrezzoDDT).SetText(msPrezzoDdtDoc);
  // The payment discount goes on the lines for the types the user lists.
  const bool scoPagSuDett = AziendaUtil::VerifScontoPagInDet(txt(kFattDocumento).Text(), "DDT");
  if (ui::Controllo* c = Trova("che", kScoPagSuDett)) c->SetValue(scoPagSuDett ? 1 : 0);
  txt(kScoPagSuDett).SetText(scoPagSuDett ? "S" : "N");
  vb::Variant qualeImporto;
  std::vector<vb::Variant> causale{vb::Variant("TipoMov"), vb::Variant("CarScar"), vb::Variant("Segno"),
                                   vb::Variant("Prov"),    vb::Variant("Dest"),    vb::Variant("Descrizione")};
  AziendaUtil::LeggiCampoDecod({.psTipo = "MagCausale", .pvCodice = vb::Variant(msMagCausale),
                                .pvValore = qualeImporto, .psCampo = "QualeImporto", .pvCampi = &causale});
  causale.resize(6);
  msQualeImporto = Vuoto(vb::TestoOVuoto(qualeImporto)) ? std::string("L") : vb::Trim(vb::TestoOVuoto(qualeImporto));
  msPagamentoDoc = vb::TestoOVuoto(v[17]);
  msTipoMov = vb::Trim(vb::TestoOVuoto(causale[0]));
  msCarScar = vb::Trim(vb::TestoOVuoto(causale[1]));
  msSegnoCausale = vb::Trim(vb::TestoOVuoto(causale[2]));
  msProvCausale = vb::Trim(vb::TestoOVuoto(causale[3]));
  msDestCausale = vb::Trim(vb::TestoOVuoto(causale[4]));
  msDescCausale = vb::Trim(vb::TestoOVuoto(causale[5]));
  // What the cause means for the serial numbers and the lots of the lines.
  msMatrTipOpe = AziendaUtil::CalcMatrTipOpe(msTipoMov, msCarScar, msProvCausale, msSegnoCausale,
                                             msMatrCausaliRientro, msMagCausale, msMatrCausaliNoMovCar);
  msLottoTipOpe =
      UtilLotto::CalcLottoTipOpe(msTipoMov, msCarScar, msSegnoCausale, msMagCausale, msLottiCausaliNoMovCar);
  txt(kTipo).SetText(vb::TestoOVuoto(v[2]));
  // An account of the old kind is no longer sure to be one of the new: a
  // field already in error is decoded again, a valid one is only marked.
  // With the same kind the type's payment rule applies to the account.
  ui::Controllo& conto = txt(kIntestatario);
  if (!Vuoto(conto.Text())) {
    if (!vb::UgualeTesto(txt(kTipo).Text(), tipoPrima)) {
      if (conto.BackColor() == G().glColoreErrore)
        MostraCliente(true, false, true, "");
      else
        conto.SetBackColor(G().glColoreErrore);
    } else {
      QualePagam();
    }
  }
  const std::string pref = vb::TestoOVuoto(v[3]);
  txt(kPreDoc).SetText(Vuoto(pref) ? vb::TestoOVuoto(servizi::ParamDitta("Fat.PrefDdt")) : pref);
  msListinoDoc = vb::TestoOVuoto(v[4]);
  const std::string listino = QualeListino();
  if (!vb::UgualeTesto(listino, txt(kListino).Text())) {
    txt(kListino).SetText(listino);
    MostraListino(true, false);
  }
  AbilListino(pbModif, true);
  const std::string mag = vb::TestoOVuoto(v[5]);
  txt(kMagazzProv).SetText(Vuoto(mag) ? vb::TestoOVuoto(servizi::ParamDitta("Mag.MagPrincipale")) : mag);
  bool modif = true, aiuto = false;
  MostraMagazzino(kMagazzProv, modif, aiuto);
  txt(kNumNota1).SetText(vb::TestoOVuoto(v[6]));
  txt(kNumNota2).SetText(vb::TestoOVuoto(v[7]));
  txt(kNumNota3).SetText(vb::TestoOVuoto(v[8]));
  txt(kDaFatturare).SetText(Vuoto(vb::TestoOVuoto(v[9])) ? "N" : "S");
  msDoveStampoDesLung = vb::TestoOVuoto(v[11]);
  msMagCausaleRientro = vb::TestoOVuoto(v[12]);
  // Goods that come back on a return cause are not invoiced.
  if (!Vuoto(msMagCausaleRientro)) txt(kDaFatturare).SetText("N");
  msRegimeMargine = vb::TestoOVuoto(v[15]);
  ImpTilToopIntest();
  AggNonText();
  MostraScad(true);
}

// The account field says what it expects after the type's kind of account.
void frmDdtTest::ImpTilToopIntest() {
  const std::string tipo = vb::Trim(txt(kTipo).Text());
  const MsgDdtTest chi = tipo == "3"   ? MsgDdtTest::SuggInserireCliente
                         : tipo == "2" ? MsgDdtTest::SuggInserireFornitore
                                       : MsgDdtTest::SuggInserireDestinatario;
  txt(kIntestatario).SetToolTipText(messaggi::Testo(chi));
}
