// The addressee's payments due by the DDT's date and still unpaid: how long
// the oldest is overdue, how many, how much, on the page "(5) Nota Cliente",
// and the red banner of page 1 while a new DDT is written for an addressee
// late beyond what the document type allows.
#include <string>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"

// With pbMostraScad true the red banner may be raised, and outside mode 2 the call just hides it
// and leaves the figures alone. With false the figures are worked out in every mode and the banner
// stays hidden.
void frmDdtTest::MostraScad(bool pbMostraScad) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  const int modo = HaBarra() ? ogComPag().oiFlagOpe() : 0;
  if (modo != 2 && pbMostraScad) {
    lab(kScaduti).SetVisible(false);
    return;
  }
  // Everything is cleared first, so each early return below leaves no figures of a previous
  // addressee behind.
  ScadenzeVis(false);
  ui::Controllo &data = txt(kDataRif), &conto = txt(kIntestatario), &tipoDoc = txt(kFattDocumento);
  for (const ui::Controllo* c : {&data, &conto, &tipoDoc}) {
    if (fc.Vuoto(c->Text())) return;
    if (c->BackColor() == G().glColoreErrore) return;
  }
  const std::string tipo = txt(kTipo).Text();
  if (tipo != "3" && tipo != "2") return;

  dati::GestRecordset rs;
  std::string k;
  try {
    std::string gruppo, mastro, numero;
    AziendaUtil::DividiConto(conto.Text(), gruppo, mastro, numero);
    // MaxDiDataScad holds the earliest due date, despite its name. Payments due on the DDT's own
    // date are included in count and sums. Thanks to GROUP BY, an addressee with nothing unpaid
    // gives no row at all, not a row of nulls.
    const std::string sql =
        "Select Min(Scadenze.DataScad) AS MaxDiDataScad, Count(*) AS Quanti, "
        "Sum(IIf(Scadenze.EntrataUscita='E',Scadenze.ImportoScadLire,0)) AS ImportoScadLireEnt, "
        "Sum(IIf(Scadenze.EntrataUscita='E',Scadenze.ImportoScadEuro,0)) AS ImportoScadEuroEnt, "
        "Sum(IIf(Scadenze.EntrataUscita='U',Scadenze.ImportoScadLire,0)) AS ImportoScadLireUsc, "
        "Sum(IIf(Scadenze.EntrataUscita='U',Scadenze.ImportoScadEuro,0)) AS ImportoScadEuroUsc from Scadenze "
        "Where GruppoScad = " +
        fc.ValoreSql(gruppo, vb::vbString) + " And MastroScad = " + fc.ValoreSql(mastro, vb::vbString) +
        " And ContoScad = " + fc.ValoreSql(numero, vb::vbString) + " And Tipo = " + fc.ValoreSql(tipo, vb::vbString) +
        " And DataScad <= " + fc.ValoreSql(data.Text(), vb::vbDate) +
        " And (NumRegPag Is null OR NumRegPag=0) And DataRegPag Is null GROUP BY Scadenze.GruppoScad, "
        "Scadenze.MastroScad, Scadenze.ContoScad, Scadenze.Tipo";
    k = rs.ApriRecordset(*G().goDbAzienda, G().gsConnAzienda, "", sql);
    // With no row every field reads as empty, and the count as 0.
    const long quanti = rs.NessunRecord(k) ? 0 : rs.LeggiCampo(k, "Quanti", vb::vbLong).ToLong();
    if (quanti > 0) {
      const vb::Date prima = rs.LeggiCampoNull(k, "MaxDiDataScad").ToDate();
      const vb::Date ddt = fc.ValData(data.Text()).ToDate();
      // Days run from the oldest due date to the DDT's date: due on 10 March with a DDT of 25
      // March gives 15.
      const long giorni = prima.Diff("d", ddt);
      // The limit itself is still tolerated: with 15 allowed, 15 days raise nothing and 16 do. A
      // limit of 0 turns the banner off.
      if (pbMostraScad && mlGgScadCli > 0 && giorni > mlGgScadCli) ScadenzeVis(true);
      // Zero days means the oldest payment falls due on the DDT's own date, so nothing is late yet
      // and the figures stay empty.
      if (giorni < 1) {
        ScadenzeVis(false);
      } else {
        auto importo = [&](const char* nome) { return rs.LeggiCampo(k, nome, vb::vbCurrency).ToCurrency(); };
        vb::Currency lire = importo("ImportoScadLireEnt") - importo("ImportoScadLireUsc");
        vb::Currency euro = importo("ImportoScadEuroEnt") - importo("ImportoScadEuroUsc");
        // The balance is incoming minus outgoing, turned round for type "2" so that what is
        // normally owed reads as positive: 100 in and 350 out give -250, shown as 250.
        if (tipo != "3") {
          lire = -lire;
          euro = -euro;
        }
        lab(kGgScaduti).SetCaption(std::to_string(giorni));
        lab(kNumScadenze).SetCaption(std::to_string(quanti));
        lab(kScadutoLire).SetCaption(fc.MascheraNum(lire, G().giNumDecLire));
        lab(kScadutoEuro).SetCaption(fc.MascheraNum(euro, G().giNumDecEuro,
            {.schemaIntero = "#,##^", .segnoDecimale = "0"}));
      }
    }
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
  }
  // The key lives outside the try block so that the recordset is closed after a failed read too;
  // it is still empty if the opening itself failed.
  if (!k.empty()) {
    vb::ChiudiComunque([&] { rs.ChiudiRecordset(k); });
  }
}

// Not symmetrical: true writes and shows only the banner, while false hides it and also empties
// the four figures. MostraScad therefore raises the banner before it fills them.
void frmDdtTest::ScadenzeVis(bool pbVis) {
  if (pbVis) {
    lab(kScaduti).SetCaption(messaggi::Testo(MsgDdtTest::EtichScadutiGiorni,
                                             {mlGgScadCli ? std::to_string(mlGgScadCli) : std::string()}));
    lab(kScaduti).SetVisible(true);
  } else {
    lab(kScaduti).SetVisible(false);
    for (int n : {kGgScaduti, kNumScadenze, kScadutoLire, kScadutoEuro}) lab(n).SetCaption("");
  }
}
