// The state an action acts on, read where it writes. The window shows a
// DDT for as long as the user looks at it, and another program may print,
// evade, restore or delete it meanwhile: an action that allows or refuses
// by the state (delete, lines, duplicate, the evasion undone) reads the
// stored row again under its lock, inside its transaction, with a statement
// that holds the row to the end of that transaction. A state that moved is
// refused, told as what happened to the DDT, and shown as stored.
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
#include "platform/linguaggio/Testo.h"
#include "services/CambiDdt.h"
#include "services/ComLock.h"

namespace {

using vb::FC;

std::string DoveTenuto(int16_t anno, int32_t numero) {
  return " Where Anno = " + FC().ValoreSql(vb::Variant(anno), vb::vbInteger) +
         " AND NumRif = " + FC().ValoreSql(vb::Variant(numero), vb::vbLong);
}

// A state as the window and the row hold it: blanks and Null are no state.
std::string StatoNormale(const std::string& stato) { return vb::UCase(vb::Trim(stato)); }

}  // namespace

frmDdtTest::StatoTenuto frmDdtTest::TieniStato(int16_t anno, int32_t numero, const std::string& atteso,
                                               std::string& memorizzato) {
  const Globali& g = G();
  const std::string stato = StatoNormale(atteso);
  // The row is written to itself only where it still holds that state: the
  // write keeps it for this transaction, and on the server a program that
  // wrote it meanwhile is waited for and its outcome compared, not the
  // state this session read before.
  const std::string condizione =
      stato.empty() ? " AND (Stato Is Null OR Stato = " + FC().ValoreSql(vb::Variant(""), vb::vbString) +
                          " OR Stato = " + FC().ValoreSql(vb::Variant(" "), vb::vbString) + ")"
                    : " AND Stato = " + FC().ValoreSql(vb::Variant(stato), vb::vbString);
  const std::string sql = "Update " + g.gsTabTest + " Set Stato = Stato" + DoveTenuto(anno, numero) + condizione;
  if (g.goDbAzienda->EseguiSql(g.gsConnAzienda, sql) > 0) {
    memorizzato = stato;
    return StatoTenuto::Tenuto;
  }
  return StatoMemorizzato(anno, numero, atteso, memorizzato);
}

frmDdtTest::StatoTenuto frmDdtTest::StatoMemorizzato(int16_t anno, int32_t numero, const std::string& atteso,
                                                     std::string& memorizzato) {
  const Globali& g = G();
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                                         "Select Stato from " + g.gsTabTest + DoveTenuto(anno, numero));
  const bool riga = !rs.NessunRecord(k);
  memorizzato = riga ? StatoNormale(vb::TestoNullVuoto(rs.LeggiCampoNull(k, "Stato"))) : std::string();
  rs.ChiudiRecordset(k);
  if (!riga) return StatoTenuto::Cancellato;
  return memorizzato == StatoNormale(atteso) ? StatoTenuto::Tenuto : StatoTenuto::Cambiato;
}

std::string frmDdtTest::TestoStatoCambiato(int16_t anno, int32_t numero, const std::string& prima,
                                           const std::string& dopo, MsgDdtTest coda) const {
  const std::string da = StatoNormale(prima), a = StatoNormale(dopo);
  const MsgDdtTest fatto = a == "S" && da.empty() ? MsgDdtTest::CambioStampato
                           : a == "E"             ? MsgDdtTest::CambioEvaso
                           : a.empty()            ? MsgDdtTest::CambioRipristinato
                                                  : MsgDdtTest::CambioStato;
  // Who did it, where the program that did it recorded it: the suite's
  // invoicing records nothing, and is named by no one's name.
  const std::string chi = CambiDdt::Chi(CambiDdt::DiStato(anno, numero, prima, dopo));
  const std::string nome = messaggi::Testo(MsgComuni::NomeDdt);
  if (chi.empty())
    return messaggi::Testo(MsgDdtTest::StatoCambiatoNelFrattempo, {nome, std::to_string(anno), std::to_string(numero),
                                                                   messaggi::Testo(fatto), messaggi::Testo(coda)});
  return messaggi::Testo(MsgDdtTest::StatoCambiatoDa, {nome, std::to_string(anno), std::to_string(numero),
                                                       messaggi::Testo(fatto), chi, messaggi::Testo(coda)});
}

std::string frmDdtTest::TestoCancellato(const std::string& anno, const std::string& numero, const std::string& prima,
                                        bool salvataggio) {
  const std::string chi = CambiDdt::Chi(
      CambiDdt::Cancellazione(FC().ValInt(vb::Variant(anno), true, true),
                              static_cast<int32_t>(FC().ValLong(vb::Variant(numero), true, true)), prima));
  const std::string nome = messaggi::Testo(MsgComuni::NomeDdt);
  if (chi.empty())
    return messaggi::Testo(salvataggio ? MsgDdtTest::DdtCancellatoNelFrattempoNonSalvato
                                       : MsgDdtTest::DdtCancellatoNelFrattempo,
                           {nome, anno, numero});
  return messaggi::Testo(salvataggio ? MsgDdtTest::DdtCancellatoNonSalvato : MsgDdtTest::DdtCancellato,
                         {nome, anno, numero, chi});
}

void frmDdtTest::RifiutaStatoCambiato(StatoTenuto esito, int16_t anno, int32_t numero, const std::string& prima,
                                      const std::string& dopo, MsgDdtTest coda) {
  if (!HaBarra() || mbScaricato) return;
  barre::BarraRecord& barra = ogComPag();
  if (esito == StatoTenuto::Cancellato) {
    // The bar's own words for a DDT another user deleted (a save's, its
    // changes not stored), and the window leaves it.
    if (barra.oiFlagOpe() == 1) barra.LasciaCancellato(coda == MsgDdtTest::CodaNonSalvato);
    return;
  }
  frmMsgCom::msgCom(TestoStatoCambiato(anno, numero, prima, dopo, coda));
  ++mlRiletture;
  RimostraMemorizzato();
}

bool frmDdtTest::BloccoPersoMostrato(bool dire) {
  if (!HaBarra() || mbScaricato || ogComPag().oiFlagOpe() != 1) return false;
  const int16_t anno = FC().ValInt(vb::Variant(txt(kAnno).Text()), true, true);
  const auto numero = static_cast<int32_t>(FC().ValLong(vb::Variant(txt(kNumRif).Text()), true, true));
  std::string testo;
  try {
    if (!ComLock::BloccoPerso(G().gsTipoDoc, anno, numero, messaggi::Testo(MsgComuni::NomeDdt), testo)) return false;
  } catch (const vb::Errore&) {
    // Not read now: the command goes on, and meets the same failure in
    // its own statements, told there.
    return false;
  }
  if (dire) frmMsgCom::msgCom(testo);
  ComLock::DimenticaPerso(G().gsTipoDoc, anno, numero);
  // Read again as stored, and locked again if it is free (or shown as in
  // use by whoever has it now).
  RimostraMemorizzato();
  return true;
}
