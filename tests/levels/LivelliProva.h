#pragma once
// The line window of the demo DDT with its MAGLIA01 line current (two level
// groups: sizes by colours), levels managed, and the level-row list editor
// opened on it.
#include <string>

#include "ddt/lines/RigheProva.h"
#include "levels/frmDDtDeLiv.h"
#include "platform/dati/DittaDemo.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "support/ElencoRighe.h"

namespace prova {

class LivelliProva : public RigheProva {
 protected:
  void SetUp() override {
    RigheProva::SetUp();
    G().gsGesTaglie = "S";
    Param("Mag.GesTaglie", "S");
    G().gsQtaDef.clear();
  }

  // The transfer DDT, on its MAGLIA01 line (RigLiv 1: S/BLU 2, M/ROSSO 1).
  frmDDTDett& Linea() {
    frmDDTDett& d = Righe(dati::demo::kDdtInterno);
    d.ogLinPag().EseguiTasto("Inizio");
    EXPECT_EQ(d.txt(20).Text(), dati::demo::kArticoloTaglie);
    return d;
  }

  // "Livelli" on the line; the editor's first deferred step has run.
  frmDDtDeLiv& Editor(frmDDTDett& d) {
    EXPECT_TRUE(d.GestLivelli(true)) << (messaggi_.empty() ? std::string() : messaggi_.back());
    frmDDtDeLiv& f = *d.mfrmDeLiv;
    if (f.timLinPag().Enabled()) f.Timer(f.timLinPag());
    return f;
  }

  // A field typed: entered, written, left.
  static void Scrivi(frmDDtDeLiv& f, int n, const std::string& testo) {
    f.txt_GotFocus(n);
    f.txt(n).SetText(testo);
    f.txt_LostFocus(n);
  }
  // "Nuovo" with its deferred step, then a row of size L in black typed
  // for `qta`.
  static void NuovaLNero(frmDDtDeLiv& f, const std::string& qta) {
    ASSERT_EQ(f.ButtonComando("Nuovo"), "");
    Tick(f);
    Scrivi(f, 30, dati::demo::kTagliaL);
    Scrivi(f, 40, dati::demo::kColoreNero);
    Scrivi(f, 50, qta);
  }
  // The quantity, price and amount of the row set in their boxes (no
  // field events).
  static void Valori(frmDDtDeLiv& f, const std::string& qta, const std::string& prezzo, const std::string& importo) {
    f.txt(50).SetText(qta);
    f.txt(60).SetText(prezzo);
    f.txt(70).SetText(importo);
  }
  // With the row s/"ç§'x" stored: its codes are found whatever their case,
  // and only those.
  static void LivelliSenzaMaiuscole(frmDDtDeLiv& f) {
    struct Caso {
      const char* l1;
      const char* l2;
      bool manca;
    } casi[] = {{"s", "ç§'x", false}, {"S", "ç§'x", false}, {"S", "", false}, {"s", "ç§x", true}, {"m", "ç§'x", true}};
    for (const auto& c : casi) EXPECT_EQ(f.MancaLivello(c.l1, c.l2), c.manca) << c.l1 << "/" << c.l2;
  }
  // The same, then saved ("Salva") and the next tick run; what the save
  // answered.
  static std::string SalvaValori(frmDDtDeLiv& f, const std::string& qta, const std::string& prezzo,
                                 const std::string& importo) {
    Valori(f, qta, prezzo, importo);
    const std::string esito = f.ButtonComando("Salva");
    Tick(f);
    return esito;
  }
  static void Tick(frmDDtDeLiv& f) {
    if (f.timLinPag().Enabled()) f.Timer(f.timLinPag());
  }

  std::string Righe1() {
    return RigheLivelli(1);
  }
  // The level rows of the transfer DDT's line, "L1/L2:Qta" in key order.
  std::string RigheLivelli(long rigLiv) {
    return ElencoRighe(*db_, conn_,
                       "Select Livello1, Livello2, Qta from DdtLivApp Where Anno = 2026 And NumRif = " +
                           std::to_string(dati::demo::kDdtInterno) + " And RigLiv = " + std::to_string(rigLiv) +
                           " Order By Livello1, Livello2",
                       [](dati::GestRecordset& rs, const std::string& k) {
                         return rs.LeggiCampo(k, "Livello1").ToString() + "/" +
                                rs.LeggiCampo(k, "Livello2").ToString() + ":" +
                                vb::FunzioniComuni::Istanza().MascheraNum(rs.LeggiCampo(k, "Qta"), 3,
                                    {.schemaIntero = "#,##0"});
                       });
  }
  // The transfer DDT's MAGLIA01 line in the working or the committed
  // tables: its level rows, "L1/L2:Qta" in key order, and its quantity.
  std::string LivelliRiga1(const std::string& tabella) {
    return ElencoRighe(*db_, conn_,
                       "Select Livello1, Livello2, Qta from " + tabella + " Where Anno = 2026 And NumRif = " +
                           std::to_string(dati::demo::kDdtInterno) + " And RigLiv = 1 Order By Livello1, Livello2",
                       [](dati::GestRecordset& rs, const std::string& k) {
                         return rs.LeggiCampo(k, "Livello1").ToString() + "/" +
                                rs.LeggiCampo(k, "Livello2").ToString() + ":" +
                                vb::Variant(rs.LeggiCampo(k, "Qta").ToDouble()).ToString();
                       });
  }
  double QtaRiga1(const std::string& tabella) {
    return Num(Valore("Select Qta as Q from " + tabella + " Where Anno = 2026 And NumRif = " +
                          std::to_string(dati::demo::kDdtInterno) + " And RigLiv = 1",
                      "Q"));
  }
  int Conta(const std::string& dove) {
    return std::stoi(Valore("Select count(*) as n from DdtLivApp Where Anno = 2026 And NumRif = " +
                                std::to_string(dati::demo::kDdtInterno) + " And RigLiv = 1" + dove,
                            "n"));
  }
  static double Num(const std::string& s) { return vb::FunzioniComuni::Istanza().ValDouble(vb::Variant(s), true); }
};

}  // namespace prova
