// The check that the batch and lot of a line were loaded into stock.
#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Errore.h"
#include "services/DbDitta.h"
#include "services/Servizi_Messaggi.h"

namespace mainDdt {

vb::Variant VerifCaricoPartita(int16_t& piAnno, std::string& psArticolo, std::string& psPartita,
                               std::string& psLotto) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  bool ris = true;
  dati::GestRecordset rs;
  std::string k;
  try {
    const std::string sql =
        std::string("SELECT MovMagTes.Anno, MovMagDett.NumReg, MovMagDett.RigReg") + " FROM (MovMagTes" +
        " INNER JOIN MagCausali" + " ON MovMagTes.MagCausale = MagCausali.MagCausale)" + " INNER JOIN MovMagDett" +
        " ON MovMagTes.NumReg = MovMagDett.NumReg" + " AND MovMagTes.Anno = MovMagDett.Anno" +
        " WHERE MovMagDett.Anno = " + fc.ValoreSql(piAnno, vb::vbInteger) +
        " AND MovMagDett.Articolo = " + fc.ValoreSql(psArticolo, vb::vbString) +
        " AND MovMagDett.DescPers1 = " + fc.ValoreSql(psPartita, vb::vbString) +
        " AND MovMagDett.DescPers3 = " + fc.ValoreSql(psLotto, vb::vbString) +
        " AND (MagCausali.CarScar = " + fc.ValoreSql("C", vb::vbString) +
        " OR MagCausali.CarScar = " + fc.ValoreSql("N", vb::vbString) + ")" + " AND MagCausali.Segno = '+'";
    k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
    if (rs.NessunRecord(k)) {
      // Only "No" drops the data. A message window already open answers
      // 0 without asking: the batch and lot the user typed then stay, as
      // they do when the check itself cannot run.
      const int risposta =
          frmMsgCom::msgCom(messaggi::Testo(MsgServizi::CaricamentoPartitaMancante, {psPartita, psLotto}),
                            messaggi::Testo(MsgComuni::ComBoxSi), messaggi::Testo(MsgComuni::ComBoxNo));
      ris = risposta != 2;
    }
    rs.ChiudiRecordset(k);
  } catch (const vb::Errore& e) {
    // A check that cannot run never blocks the line.
    frmMsgCom::MsgErrfrm(e);
    ris = true;
  }
  return ris;
}

}  // namespace mainDdt
