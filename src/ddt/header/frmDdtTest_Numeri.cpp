// The two numbers of a DDT: the reference number, the highest of the year
// plus one (proposed when the save begins, taken again under the year's
// numbering lock inside the transaction that inserts the row, so that two
// users saving at once never reach for the same one), and the printed
// document number typed by hand, checked against the numerator and the
// other DDTs. The year of a new DDT is its date's, so that it is numbered,
// and later printed, in the year it is dated in.
#include <string>

#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Digitato.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/ComLock.h"
#include "services/Numerazione.h"

namespace {

using vb::FC;

// The prefix condition: an empty prefix is stored as Null or as "", and
// both are the same no-prefix.
std::string CondPrefisso(const std::string& colonna, const std::string& prefisso) {
  if (vb::Vuoto(prefisso))
    return "(" + colonna + " Is Null Or " + colonna + " = " + FC().ValoreSql(std::string(), vb::vbString) + ")";
  return colonna + " = " + FC().ValoreSql(prefisso, vb::vbString);
}

}  // namespace

int32_t frmDdtTest::RicUltNum(int16_t pbImpTxt) {
  const std::string anno = vb::Trim(txt(kAnno).Text());
  const vb::Variant v(anno);
  if (anno.empty() || !v.IsNumeric()) vb::Solleva(vb::ErrTipoNonCorrisp, messaggi::Testo(MsgDdtTest::AnnoNonValido, {anno}));
  const int32_t numero = ComLock::CalcProssNum(FC().ValInt(anno), G().gsTabTest, "numrif");
  if (pbImpTxt != 0) {
    txt(kNumRif).SetText(std::to_string(numero));
    msChiaveProposta = anno + "/" + std::to_string(numero);
  }
  return numero;
}

void frmDdtTest::NumeroBloccato() {
  const std::string anno = vb::Trim(txt(kAnno).Text());
  if (anno.empty() || msChiaveProposta != anno + "/" + vb::Trim(txt(kNumRif).Text())) return;
  // The proposal was read before the transaction: another program may have
  // stored it since. Read again here, the number is this window's until
  // its commit, and the insert does not meet another's.
  const int32_t numero = Numerazione::ProssNumBloccato(FC().ValInt(anno), G().gsTabTest, "numrif");
  txt(kNumRif).SetText(std::to_string(numero));
  msChiaveProposta = anno + "/" + std::to_string(numero);
}

void frmDdtTest::AnnoDallaData() {
  if (!HaBarra() || ogComPag().oiFlagOpe() != 2) return;
  vb::Date data;
  if (!vb::LeggiDataDigitata(txt(kDataRif).Text(), data)) return;
  const std::string anno = vb::Trim(txt(kAnno).Text());
  const std::string annoData = std::to_string(data.Year());
  if (anno == annoData) return;
  // A number in the box was of the other year (the key of the DDT shown
  // before, kept by the bar, or the window's proposal): the save takes the
  // next of this one.
  if (!vb::Trim(txt(kNumRif).Text()).empty()) txt(kNumRif).SetText("0");
  txt(kAnno).SetText(annoData);
}

void frmDdtTest::AnnoMesso() {
  msAnnoMesso = vb::Trim(txt(kAnno).Text());
  mbAnnoBattuto = false;
}

bool frmDdtTest::NonValeNumDoc() {
  bool risposta = true;
  dati::GestRecordset rs;
  try {
    const std::string prefisso = txt(kPreDoc).Text();
    const std::string numDoc = txt(kNumDoc).Text();
    const std::string dataDoc = txt(kDataDoc).Text();
    if (vb::Vuoto(numDoc) && FC().Vuoto(dataDoc, vb::vbDate)) return false;
    const vb::Variant data = FC().ValData(dataDoc, true);
    if (data.IsEmpty()) vb::Solleva(vb::ErrTipoNonCorrisp, messaggi::Testo(MsgDdtTest::DataDocumentoNonValida, {dataDoc}));
    const int16_t annoDoc = static_cast<int16_t>(data.ToDate().Year());
    const int32_t numero = FC().ValLong(numDoc, true);

    if (!mbNonContrSucc) {
      const std::string k = rs.ApriRecordset(
          *G().goDbAzienda, G().gsConnAzienda, "",
          "Select * from " + G().gsTabNumer + " Where anno = " + FC().ValoreSql(annoDoc, vb::vbInteger) + " And " +
              CondPrefisso("Prefisso", prefisso));
      if (rs.NessunRecord(k)) {
        rs.ChiudiRecordset(k);
        frmMsgCom::Avviso(messaggi::Testo(MsgDdtTest::NumeratoreMancante));
        return true;
      }
      const vb::Variant ultimo = rs.LeggiCampo(k, "Numero");
      const vb::Variant ultimaData = rs.LeggiCampoNull(k, "Data");
      rs.ChiudiRecordset(k);
      const vb::Variant limite = FC().ValData(ultimaData, true);
      const bool oltreData = !limite.IsEmpty() && data.ToDate().Serial() > limite.ToDate().Serial();
      if (numero > FC().ValLong(ultimo, true) || oltreData) {
        const std::string testoData =
            ultimaData.IsNull() || ultimaData.IsEmpty() ? std::string() : ultimaData.ToDate().ToString();
        frmMsgCom::Avviso(messaggi::Testo(MsgDdtTest::OltreNumeratore, {vb::Trim(ultimo.ToString()), testoData}));
        return true;
      }
    }

    const std::string k = rs.ApriRecordset(
        *G().goDbAzienda, G().gsConnAzienda, "",
        "Select count(*) as DocUguale from " + G().gsTabTest + " Where " + CondPrefisso("PreDoc", prefisso) +
            " and NumDoc = " + FC().ValoreSql(numero, vb::vbLong) +
            " and year(DataDoc) = " + FC().ValoreSql(annoDoc, vb::vbInteger) +
            " and (Anno <> " + FC().ValoreSql(FC().ValInt(txt(kAnno).Text()), vb::vbInteger) +
            " or NumRif <> " + FC().ValoreSql(FC().ValLong(txt(kNumRif).Text()), vb::vbLong) + ")");
    const long uguali = rs.NessunRecord(k) ? 0 : rs.LeggiCampo(k, "DocUguale").ToLong();
    rs.ChiudiRecordset(k);
    if (uguali > 0) {
      if (frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::DocumentoUguale), messaggi::Testo(MsgComuni::ComConferma),
                            messaggi::Testo(MsgComuni::ComAnnulla)) == 1)
        risposta = false;
    } else {
      risposta = false;
    }
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
  }
  return risposta;
}
