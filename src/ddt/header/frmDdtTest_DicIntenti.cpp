// The declaration of intent on the header: how much of the declaration
// named in field 310 is already used by invoices, DDTs and orders, what is
// left, its exemption text, and red amounts when the declared amount is
// exceeded. Also the mark beside the contract when the stored article
// lines do not all follow the header's contract.
#include <cstdint>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/frmDdtTest.h"
#include "fiscal/DichIntenti.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;

constexpr long kBlu = 16711680;  // &HFF0000
constexpr long kRosso = 255;

// The number of a box when it is one of the range given; a number out of it
// (typed or pasted) can be the key of no row.
bool Intero(const std::string& testo, double minimo, double massimo, double& numero) {
  numero = FC().ValDouble(vb::Variant(testo), true);
  return numero >= minimo && numero <= massimo;
}

}  // namespace

void frmDdtTest::MostraPdcDicIntenti(bool pbModif, bool pbFaiHelp) {
  (void)pbModif;
  MostraDicIntenti(pbFaiHelp, false);
}

void frmDdtTest::MostraDicIntenti(bool pbFaiHelp, bool pbAppenaSalvato) {
  if (!mbDicIntentiTest) return;
  const Globali& g = G();
  auto scrivi = [this](int n, const std::string& testo) { lab(n).SetCaption(testo); };
  auto mostra = [&](int n, double importo) {
    scrivi(n, FC().MascheraNum(importo, g.giNumDecEuro, {.segnaposto = "0"}));
  };
  auto colori = [&](bool superato) {
    for (int n : {kDicFatture, kDicDdt, kDicOrdini, kDicResiduo}) lab(n).SetForeColor(superato ? kRosso : kBlu);
    label1(kPdcDicIntenti).SetBackColor(superato ? g.glColoreErrore : mlColSfondoLabel1);
  };

  const std::string conto = txt(kIntestatario).Text();
  const bool senzaCodice = FC().Vuoto(vb::Variant(txt(kPdcDicIntenti).Text()));
  const bool senzaConto = FC().Vuoto(vb::Variant(conto));
  double valore = 0;
  const bool numeroValido = Intero(txt(kPdcDicIntenti).Text(), INT16_MIN, INT16_MAX, valore);
  const int16_t numero = numeroValido ? FC().ValInt(vb::Variant(txt(kPdcDicIntenti).Text()), true, true) : 0;
  std::string gruppo, mastro, conto3;
  double fatture = 0, ddt = 0, ordini = 0;
  int16_t passo = 0;

  if (senzaCodice || senzaConto) {
    for (int n : {kPdcDicIntenti, kDicFatture, kDicDdt, kDicOrdini, kDicResiduo}) scrivi(n, "");
  } else {
    // A number the customer does not have shows "** INESISTENTE **"; its
    // amounts are shown all the same.
    if (!pbAppenaSalvato)
      AziendaUtil::DecodCodice(
          "PdcDicIntenti", txt(kPdcDicIntenti), &lab(kPdcDicIntenti),
          {.chiave = aiuti::ChiaveAgg(FC().FormatTipo(vb::Variant(conto), "conto")), .aiuto = pbFaiHelp});
    AziendaUtil::DividiConto(conto, gruppo, mastro, conto3);
    if (numeroValido) DichIntenti::CalcUtilizzatoDich(numero, gruppo, mastro, conto3, fatture, ddt, ordini, true);
    if (!pbAppenaSalvato) ddt += ImpCambiatoCodDic(passo);
    mostra(kDicFatture, fatture);
    mostra(kDicDdt, ddt);
    mostra(kDicOrdini, ordini);
  }

  double dichiarato = 0, o1 = 0, o2 = 0, o3 = 0;
  // The letter's text of the customer's declaration `codice` (0: all its
  // active ones); the amount declared into `dichiarato`.
  auto lettera = [&](const vb::Variant& codice) {
    return vb::TestoOVuoto(DichIntenti::TestoDichIntenti(
        {.psGruppo = gruppo, .psMastro = mastro, .psConto = conto3, .psDicIntenti = msDicIntentiCli,
         .psNomeParTesto = "DichIntentiTab", .psTestoDefault = "", .pdImporto = dichiarato, .piNonUsato = 0,
         .pvCodice = codice, .pdOut1 = o1, .pdOut2 = o2, .pdOut3 = o3, .pdNonUsato = ImpCambiatoCodDic(passo)}));
  };
  if (!senzaCodice && !senzaConto) {
    // A number no declaration can have has no text and nothing declared.
    // Just saved, the number is the one shown: its letter and declared
    // amount are as they are shown, only the used amounts move.
    if (pbAppenaSalvato) dichiarato = FC().ValDouble(vb::Variant(lab(kDicImporto).Caption()), true);
    else scrivi(kLetteraIntenti, numeroValido ? lettera(vb::Variant(numero)) : std::string());
    mostra(kDicImporto, dichiarato);
    // The residual deducts what the setting says; the warning always
    // compares the declared amount with all three used amounts.
    double residuo = dichiarato - fatture;
    if (!vb::UgualeTesto(msDicIntentiCalcRes, "F")) residuo -= ddt;
    if (!vb::UgualeTesto(msDicIntentiCalcRes, "F") && !vb::UgualeTesto(msDicIntentiCalcRes, "D")) residuo -= ordini;
    mostra(kDicResiduo, residuo);
    colori(FunVarie::ArrotConfronta(dichiarato, fatture + ddt + ordini, -8) == -1);
    return;
  }
  colori(false);
  if (pbAppenaSalvato) return;
  if (!senzaConto) {
    // A customer without a number: the text and amount of all its active
    // declarations.
    AziendaUtil::DividiConto(conto, gruppo, mastro, conto3);
    scrivi(kLetteraIntenti, lettera(vb::Variant(0)));
    mostra(kDicImporto, dichiarato);
    return;
  }
  scrivi(kLetteraIntenti, "");
  scrivi(kDicImporto, "");
}

// The used amounts are sums over the stored documents: once a save has
// stored a new total of this DDT (its expenses, its lines, a header change
// that recomputed the footer) the frame shows it at once, not at the next
// display of the DDT. The number and its description are as the save
// found them: nothing is decoded again, no look-up opens in a save.
// A failure here is not told: the DDT is stored, and the connection it met
// is the one the bar reads the row back on next, which tells it in the
// save's one account; the sums that could not be read are shown as none,
// never as the old ones, and the next display reads them again.
void frmDdtTest::RinfrescaDicIntenti() {
  try {
    DichIntenti::ErroriAlChiamante allaSalva;
    MostraDicIntenti(false, true);
  } catch (const vb::Errore& e) {
    for (int n : {kDicFatture, kDicDdt, kDicOrdini, kDicResiduo}) lab(n).SetCaption("");
    dati::RegistraGuasto("DDT", "Dichiarazione d'intento non ricalcolata dopo il salvataggio", e.Description());
  }
}

// The total of the DDT on screen when field 310 (+ piPasso) names another
// declaration than the stored row: the stored sums do not count it there
// yet. Nothing on a new DDT, nor when the stored number is Null.
double frmDdtTest::ImpCambiatoCodDic(int16_t& piPasso) {
  if (!HaBarra()) return 0;
  barre::BarraRecord& b = ogComPag();
  // Only a record shown by the bar has a stored number to compare with.
  if (b.oiFlagOpe() != 1) return 0;
  const vb::Variant memorizzato = b.OggDati().LeggiCampoNull(b.ChiaveDati(), "PdcDicIntenti");
  if (memorizzato.IsNull() || memorizzato.IsEmpty()) return 0;
  const std::string testo = txt(kPdcDicIntenti + piPasso).Text();
  double digitato = 0;
  // A number beyond any Long differs from every stored one.
  if (Intero(testo, INT32_MIN, INT32_MAX, digitato)) {
    const int32_t n = FC().ValLong(vb::Variant(testo), true);
    if (n == 0 || n == FC().ValLong(memorizzato, true)) return 0;
  }
  return FC().ValDouble(vb::Variant(lab(kTotDocum).Caption()), true);
}

// Shows the mark label1(kMarcaContratto) when some stored article line of the DDT has
// a contract other than the header's: another one or none when the header
// has one, any one when it has none. Contracts compare without regard to
// case or surrounding blanks, and a blank contract of a line counts as none,
// like a Null one.
void frmDdtTest::VerContrDoppio() {
  try {
    const auto& fc = FC();
    const std::string t = G().gsTabDett;
    std::string sql = "Select count(*) as Tot From " + t + " where " + t + ".Anno = " +
                      fc.ValoreSql(vb::Variant(txt(kAnno).Text()), vb::vbInteger) + " AND " + t +
                      ".NumRif = " + fc.ValoreSql(vb::Variant(txt(kNumRif).Text()), vb::vbLong);
    const std::string contratto = txt(kContratto).Text();
    if (!vb::Vuoto(contratto))
      sql += " AND (ucase(trim(" + t + ".Contratto)) <> " +
             fc.ValoreSql(vb::Variant(vb::UCase(vb::Trim(contratto))), vb::vbString) + " OR isnull(" + t +
             ".Contratto))";
    else
      sql += " AND not isnull(" + t + ".Contratto) AND len(trim(" + t + ".Contratto)) > 0";
    sql += " AND (TipoRiga = " + fc.ValoreSql(vb::Variant("A"), vb::vbString) +
           " OR TipoRiga = " + fc.ValoreSql(vb::Variant("M"), vb::vbString) + ")";
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", sql);
    const long tot = fc.ValLong(rs.LeggiCampo(k, "Tot"), true);
    rs.ChiudiRecordset(k);
    label1(kMarcaContratto).SetVisible(tot > 0);
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
  }
}
