#pragma once
// The line window on demo DDT 3 with lines of the test's own: "L1" .. "Ln"
// (descriptive, RigDet i, RigLiv 100 + i) written into the committed table
// before the lines are opened, and the working lines read back in display
// order.
#include <array>
#include <string>
#include <vector>

#include "ddt/lines/RigheProva.h"
#include "lots/frmPartLottoDiv.h"
#include "platform/dati/Recordset.h"
#include "support/Letture.h"

namespace prova {

class NumeriProva : public RigheProva {
 protected:
  static constexpr long kDdt = dati::demo::kDdtModificabile;

  // The DDT's committed lines replaced by descriptive lines at these
  // display numbers, named "L" + their number.
  void Linee(const std::vector<int>& numeri) {
    for (const char* t : {"DdtDett", "DdtLiv", "DdtMatr"})
      Sql(std::string("Delete from ") + t + " Where Anno = 2026 And NumRif = " + std::to_string(kDdt));
    Sql("Delete from DdtRintraccia Where Anno = 2026 And NumReg = " + std::to_string(kDdt));
    for (int i : numeri) Sql(Riga(i, 100 + i, "L" + std::to_string(i)));
  }
  void Linee(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    Linee(v);
  }
  std::string Riga(int rigDet, long rigLiv, const std::string& descr, const std::string& tab = "DdtDett") {
    return "Insert into " + tab +
           " (Anno, NumRif, RigDet, RigLiv, TipoRiga, Descrizione, Qta, FatCon, UM, Iva, Omaggio, CopiaTaglia)"
           " Values (2026, " +
           std::to_string(kDdt) + ", " + std::to_string(rigDet) + ", " + std::to_string(rigLiv) + ", 'D', '" + descr +
           "', 1, 1, 'PZ', '22', 'N', 0)";
  }

  // "RigDet:Descrizione" of the working lines in display order.
  std::string Ordine(const std::string& tab = "DdtDettApp") {
    return Elenco("Select RigDet, Descrizione from " + tab + " Where Anno = 2026 And NumRif = " +
                      std::to_string(kDdt) + " Order By RigDet",
                  {"RigDet", "Descrizione"});
  }

  // The rows of a query, fields joined by ":", rows by " ".
  std::string Elenco(const std::string& sql, const std::vector<std::string>& campi) {
    return prova::Elenco(*db_, conn_, sql, campi);
  }

  // The page on the line with that display number, as the user reaches it
  // with the moving keys.
  void VaiA(frmDDTDett& d, int rigDet) {
    auto& p = d.ogLinPag();
    p.EseguiTasto("Inizio");
    for (int i = 1; i < rigDet; ++i) p.EseguiTasto("Successiva");
    ASSERT_EQ(d.txt(10).Text(), std::to_string(rigDet));
  }

  // The line window on a sale of 25/11/2026 whose line 2, after L1, is a
  // drill kept by serials (RigLiv 200), with serial 3 on it when
  // `conMatricola`.
  frmDDTDett& RigheTrapano(const std::string& descr, bool conMatricola) {
    Linee(1);
    Sql("Insert into DdtDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, FatCon, UM, Iva,"
        " Omaggio, CopiaTaglia) Values (2026, 3, 2, 200, 'A', '" +
        std::string(dati::demo::kArticoloMatricole) + "', '" + descr + "', 2, 1, 'PZ', '22', 'N', 0)");
    if (conMatricola)
      Sql("Insert into DdtMatr (Anno, NumRif, RigLiv, Matricola, TipOpe) Values (2026, 3, 200, '" +
          std::string(dati::demo::kMatricola3) + "', 'S')");
    frmDDTDett& d = Righe(kDdt);
    d.osTipOpe = "S";
    d.osDataDoc = "25/11/2026";
    return d;
  }

  // The rows of the batch/lot split dialog filled from the top: batch, lot
  // and quantity of each.
  static void Coppie(frmPartLottoDiv& f, const std::vector<std::array<const char*, 3>>& righe) {
    for (size_t i = 0; i < righe.size(); ++i) {
      const int n = static_cast<int>(10 * (i + 1));
      f.txt(n).SetText(righe[i][0]);
      f.txt(100 + n).SetText(righe[i][1]);
      f.txt(200 + n).SetText(righe[i][2]);
    }
  }

  // A new descriptive line typed in the boxes.
  static void Compila(frmDDTDett& d, const std::string& descr) {
    d.txt(18).SetText("D");
    d.txt(23).SetText(descr);
    d.txt(30).SetText("1");
    d.txt(130).SetText("22");
    d.txt(140).SetText("PZ");
    d.txt(150).SetText("1");
  }

  // "Nuovo", the descriptive line typed, "Salva": the page's answer, with
  // the last message shown when there is one.
  std::string SalvaNuova(frmDDTDett& d, const std::string& descr) {
    auto& p = d.ogLinPag();
    std::string r = p.EseguiTasto("Nuovo");
    if (!r.empty()) return "Nuovo: " + r;
    Compila(d, descr);
    r = p.EseguiTasto("Salva");
    return r.empty() || messaggi_.empty() ? r : r + " (" + messaggi_.back() + ")";
  }
};

}  // namespace prova
