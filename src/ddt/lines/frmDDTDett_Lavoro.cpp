// What reaches the lines' working rows without the line page: the child
// windows (lots, serials, levels) and the commands that move or add lines
// themselves (the split by batch and lot, paste). The page knows only its
// own saves; the close commits the lines, or asks before dropping them,
// only when it knows they changed, so each such write says so here.
#include <algorithm>
#include <string>
#include <vector>

#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Recordset.h"
#include "services/DbDitta.h"

using namespace DettUtil;

std::string frmDDTDett::FirmaLavoro(const std::string& psTabella, const std::string& psCampoNumero) {
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      servizi::DbDitta(), G().gsConnAzienda, "",
      "Select * from " + psTabella + " Where Anno = " + FC().ValoreSql(vb::Variant(AnnoDoc()), vb::vbInteger) +
          " and " + psCampoNumero + " = " + FC().ValoreSql(vb::Variant(NumRifDoc()), vb::vbLong));
  // Every column, so that a quantity or a lot changed in place counts as a
  // row moved or deleted does; sorted here, whatever the table's key.
  std::vector<std::string> righe;
  for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
    const dati::Recordset& r = rs.RecordsetDao(k);
    std::string riga;
    for (int i = 0; i < r.NumCampi(); ++i) {
      const vb::Variant& v = r.Valore(i);
      riga += (v.IsNull() ? std::string("\x01") : v.ToString()) + '\t';
    }
    righe.push_back(std::move(riga));
  }
  rs.ChiudiRecordset(k);
  std::sort(righe.begin(), righe.end());
  std::string firma;
  for (const std::string& r : righe) firma += r + '\n';
  return firma;
}

void frmDDTDett::SegnaRigheCambiate() {
  if (HaPagina()) ogLinPag().SegnaCambiato();
}

void frmDDTDett::SegnaSeLavoroCambiato(bool& pbAperteRW, std::string& psPrima, const std::string& psTabella,
                                       const std::string& psCampoNumero) {
  const bool aperteRW = pbAperteRW;
  const std::string prima = std::move(psPrima);
  pbAperteRW = false;
  psPrima.clear();
  if (!aperteRW) return;
  try {
    if (FirmaLavoro(psTabella, psCampoNumero) != prima) SegnaRigheCambiate();
  } catch (...) {
    // Unknown whether they changed: closing must not drop them unasked.
    SegnaRigheCambiate();
  }
}
