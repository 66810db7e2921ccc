// The lot-interface table 0_RigheDdt kept in step with a restored DDT: a
// marker row (batch and lot "zzzzzzzzzz") stands for the DDT's number while
// it is restored; active rows are taken away, or cancelled rows written
// when there were none.
#include "common/Globali.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"
#include "stock/RipriDdt.h"

namespace RipriDdt {

namespace {

using vb::FC;
std::string L(const vb::Variant& v, int tipo) { return FC().ValoreSql(v, tipo); }
constexpr const char* kSegnaposto = "zzzzzzzzzz";

// Both inserts below fill these eleven columns by position, so a change to this list has to be
// matched in each of them.
const char* const kInsert = "INSERT INTO 0_RigheDdt (NUM_DDT, DATA, ORA, COD_cliente, Partita, Lotto, Peso_netto,"
                            " Num_colli, trasporti_id, TARGA, Annullato) VALUES ";

void Esegui(const std::string& sql) { servizi::DbDitta().EseguiSql(G().gsConnAzienda, sql); }

}  // namespace

// The DDT's header comes from the record psChiaveDdt stands on, its lines from a second recordset
// opened here on the same object. Whether active rows exist is settled before anything is written,
// and that answer picks both the marker's flag and the branch that follows.
bool AggInterfLotti(dati::GestRecordset& pgRecordset, const std::string& psChiaveDdt, const std::string& psTrattamento,
                    std::string& psNumDdt) {
  dati::GestRecordset& rs = pgRecordset;
  const std::string& kd = psChiaveDdt;
  // Prefix "A" and number 12 give "A12". It is set ahead of the queries, so the caller has it even
  // when the answer is false.
  psNumDdt = vb::TestoOVuoto(rs.LeggiCampo(kd, "DdtTest.PreDoc")) +
             vb::Trim(std::to_string(FC().ValLong(rs.LeggiCampo(kd, "DdtTest.NumDoc"))));
  const std::string num = L(vb::Variant(psNumDdt), vb::vbString);

  std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                                   "Select * from 0_RigheDdt Where NUM_DDT = " + num + " AND Annullato = False");
  // Read before the marker goes in: a marker written with Annullato False would itself count as an
  // active row.
  const bool attive = !rs.NessunRecord(k);
  rs.ChiudiRecordset(k);

  const int16_t anno = FC().ValInt(rs.LeggiCampo(kd, "DdtTest.Anno"));
  const int32_t numRif = FC().ValLong(rs.LeggiCampo(kd, "DdtTest.NumRif"));
  // The test on PianoConti.CodTrascodifica undoes its LEFT JOIN: a customer without that code
  // yields no lines at all. Vettori has no such test, so a DDT without a carrier keeps its lines.
  const std::string sql =
      std::string("SELECT DdtDett.*, DdtTest.DataInizioTrasp, DdtTest.OraInizioTrasp") +
      ", PianoConti.CodTrascodifica" + ", Vettori.CodTrascodifica, Vettori.Targa" + " FROM (DdtDett INNER JOIN" +
      " (DdtTest LEFT JOIN Vettori" + " ON DdtTest.Vettore = Vettori.Vettore)" +
      " ON DdtDett.NumRif = DdtTest.NumRif" + " AND DdtDett.Anno = DdtTest.Anno)" + " LEFT JOIN PianoConti" +
      " ON DdtTest.ContoCli = PianoConti.Conto" + " AND DdtTest.MastroCli = PianoConti.Mastro" +
      " AND DdtTest.GruppoCli = PianoConti.Gruppo" + " WHERE DdtTest.Anno = " + L(vb::Variant(anno), vb::vbInteger) +
      " AND DdtTest.NumRif = " + L(vb::Variant(static_cast<long>(numRif)), vb::vbLong) +
      " AND not isnull(DdtDett.DescPers1)" + " AND not isnull(DdtDett.DescPers3)" +
      " AND not isnull(PianoConti.CodTrascodifica)" + " AND DdtDett.DescPers2 = " +
      L(vb::Variant(psTrattamento), vb::vbString);
  k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
  // With no qualifying line nothing is written, and active rows already in the table stay as they
  // are.
  if (rs.NessunRecord(k)) {
    rs.ChiudiRecordset(k);
    return false;
  }
  try {
    const vb::Variant codCliente = rs.LeggiCampo(k, "PianoConti.CodTrascodifica");
    // Without a carrier code on the DDT, the first 20 characters of the carrier's name stand in
    // for its transcoding.
    const std::string trasporti = FC().Vuoto(rs.LeggiCampo(kd, "DdtTest.Vettore"))
                                      ? vb::Left(vb::TestoOVuoto(rs.LeggiCampo(kd, "DdtTest.RagSocVett")), 20)
                                      : vb::TestoOVuoto(rs.LeggiCampo(k, "Vettori.CodTrascodifica"));
    // The carrier's plate as it stands: a carrier without one (or no
    // carrier at all) leaves the interface's plate Null, not blank.
    const vb::Variant targa = FC().Vuoto(rs.LeggiCampo(kd, "DdtTest.TargaVett"))
                                  ? rs.LeggiCampoNull(k, "Vettori.Targa")
                                  : rs.LeggiCampo(kd, "DdtTest.TargaVett");
    const std::string data = L(rs.LeggiCampo(kd, "DdtTest.DataInizioTrasp"), vb::vbDate);
    const std::string ora = L(rs.LeggiCampo(kd, "DdtTest.OraInizioTrasp"), vb::vbDate);
    // The first four columns, shared by every row; the parenthesis stays open for each insert to
    // close.
    const std::string comuni = "(" + num + "," + data + "," + ora + "," + L(codCliente, vb::vbString);
    const std::string tr = L(vb::Variant(trasporti), vb::vbString);
    // The marker's Annullato is true when active rows were found, False otherwise. It carries zero
    // weight and packages and a Null plate.
    Esegui(kInsert + comuni + "," + L(vb::Variant(kSegnaposto), vb::vbString) + "," +
           L(vb::Variant(kSegnaposto), vb::vbString) + ",0" + ",0" + "," + tr + ",Null" +
           (attive ? ",true" : ",False") + ")");
    if (attive) {
      // The marker just written has Annullato true, so this delete passes over it, as it does over
      // rows cancelled earlier.
      Esegui("Delete * from 0_RigheDdt Where NUM_DDT = " + num + " AND Annullato = False" +
             " AND Partita <> " + L(vb::Variant(kSegnaposto), vb::vbString) + " AND Lotto <> " +
             L(vb::Variant(kSegnaposto), vb::vbString));
    } else {
      // One cancelled row per DDT line: three lines leave three rows beside the marker. The
      // recordset still stands on its first line here, as only fields were read from it.
      while (!rs.FineRec(k)) {
        Esegui(kInsert + comuni + "," + L(rs.LeggiCampo(k, "DescPers1"), vb::vbString) + "," +
               L(rs.LeggiCampo(k, "DescPers3"), vb::vbString) + "," + L(rs.LeggiCampo(k, "Qta"), vb::vbDouble) + "," +
               L(rs.LeggiCampo(k, "Colli"), vb::vbDouble) + "," + tr + "," + L(targa, vb::vbString) + ",true)");
        rs.ProssimoRec(k);
      }
    }
  } catch (...) {
    rs.ChiudiRecordset(k);
    throw;
  }
  rs.ChiudiRecordset(k);
  return true;
}

// Takes the number as AggInterfLotti returned it. Annullato is not tested, since the marker may
// carry either value; batch and lot must both match, which spares the real rows.
void CancSegnapostoLotti(const std::string& psNumDdt) {
  Esegui("Delete * from 0_RigheDdt Where NUM_DDT = " + L(vb::Variant(psNumDdt), vb::vbString) +
         " AND Partita = " + L(vb::Variant(kSegnaposto), vb::vbString) + " AND Lotto = " +
         L(vb::Variant(kSegnaposto), vb::vbString));
}

}  // namespace RipriDdt
