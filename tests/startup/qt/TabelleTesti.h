#pragma once
// Every window's table of texts, read as the program holds it: the message
// layout check shows their messages, the windows' layout check finds each
// caption a window shows among their rows.
#include <cstddef>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linguaggio/TestiMessaggi.h"
#include "support/PostaProva.h"
// The windows' tables.
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "expenses/frmSpeseDoc_Messaggi.h"
#include "lineaids/FrmCompetenza_Messaggi.h"
#include "lots/frmMovTracc_Messaggi.h"
#include "platform/funzioni/ControllaData_Messaggi.h"
#include "platform/funzioni/FunzioniComuniUi_Messaggi.h"
#include "platform/menu/ServerMenu_Messaggi.h"
#include "platform/qt/FinestraFile_Messaggi.h"
#include "platform/sistema/LibreriaCondivisa_Messaggi.h"
#include "platform/stampa/OggettoStampa_Messaggi.h"
#include "ddt/header/frmDdtTestLis_Messaggi.h"
#include "levels/frmDDtDeLiv_Messaggi.h"
#include "levels/frmGestLivelli_Messaggi.h"
#include "lots/FrmEleLottiForn_Messaggi.h"
#include "lots/UtilLotto_Messaggi.h"
#include "lots/frmCercaMatr_Messaggi.h"
#include "lots/frmDdtMatr_Messaggi.h"
#include "lots/frmLisPartLot_Messaggi.h"
#include "lots/frmMatrArt_Messaggi.h"
#include "lots/frmPartLottoDiv_Messaggi.h"
#include "lots/frmTraccSel_Messaggi.h"
#include "platform/barre/BarraNavigazione_Messaggi.h"
#include "platform/barre/ComandiLista_Messaggi.h"
#include "platform/barre/Comandi_Messaggi.h"
#include "stock/DisAggProvFat_Messaggi.h"
#include "stock/OrdEvaUt_Messaggi.h"
#include "stock/RipriDdt_Messaggi.h"
#include "stock/UtilMovim_Messaggi.h"
#include "stock/frmErrAggMov_Messaggi.h"
#include "platform/aiuti/Aiuti_Messaggi.h"
#include "platform/dati/ErroriDati_Messaggi.h"
#include "platform/linguaggio/Errore_Messaggi.h"
#include "platform/menu/Menu_Messaggi.h"
#include "platform/ui/ErroriUi_Messaggi.h"
#include "tools/DdtDb_Messaggi.h"
#include "tools/DdtMsg_Messaggi.h"
#include "tools/DdtStampa_Messaggi.h"
#include "tools/menuserver/DdtMenu_Messaggi.h"
#include "common/Comuni_Messaggi.h"
#include "print/Stampa_Messaggi.h"
#include "services/Servizi_Messaggi.h"
#include "startup/Avvio_Messaggi.h"
#include "tools/stampaddt/DocumentoDdt_Messaggi.h"
#include "tools/stampaddt/StampaDdt_Messaggi.h"
#include "fiscal/Piede_Messaggi.h"
#include "lineaids/LetturaFile_Messaggi.h"
#include "lineaids/frmSelIniCarFile_Messaggi.h"
#include "lots/MatrRegole_Messaggi.h"

namespace prova {

// A variable part of a message, as long as a code or a short description.
inline const std::string kCampione = "ABC123XYZ";

inline std::filesystem::path RadiceSorgenti() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "src";
}

// A window's table of texts: where it is (under src/: its file of texts),
// its messages and its rows by name, each variable part filled in with the
// sample value, and its rows as they stand.
struct TabellaTesti {
  std::string file;
  std::vector<std::string> testi;
  // Every row, messages and captions, by its name: "MsgComuni::ComBoxSi".
  std::map<std::string, std::string> perNome;
  // Every row as the table holds it, its variable parts still %1 .. %9.
  std::vector<std::string_view> righe;
};

// Its messages only in `testi`: the captions after them are shown by the
// window's own layout tests, in their controls.
template <typename Nome, size_t N>
TabellaTesti Leggi(const std::string& file, const messaggi::Voce<Nome> (&t)[N]) {
  TabellaTesti r{file, {}, {}, {}};
  for (const auto& v : t) r.righe.push_back(v.testo);
  size_t righe = N;
  if constexpr (requires { PrimaDidascalia(Nome{}); }) righe = PrimaDidascalia(Nome{});
  const auto riempito = [&](size_t i) {
    return messaggi::Riempi(t[i].testo, {kCampione, kCampione, kCampione, kCampione, kCampione, kCampione, kCampione,
                                         kCampione, kCampione});
  };
  for (size_t i = 0; i < righe; ++i) r.testi.push_back(riempito(i));
  // The names, in the table's order, from its file: "enum MsgX" and each
  // row's name before its tab. A test's own table has no file.
  const std::filesystem::path percorso = RadiceSorgenti() / file;
  if (!std::filesystem::exists(percorso)) return r;
  std::istringstream righeFile(LeggiFile(percorso));
  static const std::regex enumerato("^enum ([A-Za-z_][A-Za-z_0-9]*)\\s*$"), riga("^([A-Za-z_][A-Za-z_0-9]*)\t");
  std::string nomeEnum;
  size_t i = 0;
  for (std::string l; std::getline(righeFile, l);) {
    std::smatch m;
    if (std::regex_search(l, m, enumerato)) nomeEnum = m[1].str();
    else if (std::regex_search(l, m, riga) && i < N) r.perNome[nomeEnum + "::" + m[1].str()] = riempito(i++);
  }
  EXPECT_EQ(i, N) << file << ": the rows read by name are not the table's";
  return r;
}

// Every window's table; one left out of this list fails
// EveryTableOfTextsIsRead.
inline std::vector<TabellaTesti> TabelleDelProgramma() {
  return {
      Leggi("ddt/header/frmDdtTest.testi", kMsgDdtTest),
      Leggi("ddt/lines/frmDDTDett.testi", kMsgDDTDett),
      Leggi("expenses/frmSpeseDoc.testi", kMsgSpeseDoc),
      Leggi("lineaids/FrmCompetenza.testi", kMsgCompetenza),
      Leggi("lots/frmMovTracc.testi", kMsgMovTracc),
      Leggi("platform/funzioni/ControllaData.testi", kMsgControllaData),
      Leggi("platform/funzioni/FunzioniComuniUi.testi", kMsgFunzioniComuniUi),
      // the list, levels, lots and stock windows
      Leggi("ddt/header/frmDdtTestLis.testi", kMsgDdtTestLis),
      Leggi("levels/frmDDtDeLiv.testi", kMsgDDtDeLiv),
      Leggi("levels/frmGestLivelli.testi", kMsgGestLivelli),
      Leggi("lots/FrmEleLottiForn.testi", kMsgEleLottiForn),
      Leggi("lots/UtilLotto.testi", kMsgUtilLotto),
      Leggi("lots/frmCercaMatr.testi", kMsgCercaMatr),
      Leggi("lots/frmDdtMatr.testi", kMsgDdtMatr),
      Leggi("lots/frmLisPartLot.testi", kMsgLisPartLot),
      Leggi("lots/frmMatrArt.testi", kMsgMatrArt),
      Leggi("lots/frmPartLottoDiv.testi", kMsgPartLottoDiv),
      Leggi("lots/frmTraccSel.testi", kMsgTraccSel),
      Leggi("platform/barre/BarraNavigazione.testi", kMsgBarraNavigazione),
      Leggi("platform/barre/ComandiLista.testi", kMsgComandiLista),
      Leggi("platform/barre/Comandi.testi", kMsgComandi),
      Leggi("platform/stampa/OggettoStampa.testi", kMsgOggettoStampa),
      Leggi("platform/sistema/LibreriaCondivisa.testi", kMsgLibreriaCondivisa),
      Leggi("platform/qt/FinestraFile.testi", kMsgFinestraFile),
      Leggi("platform/menu/ServerMenu.testi", kMsgServerMenu),
      Leggi("stock/DisAggProvFat.testi", kMsgDisAggProvFat),
      Leggi("stock/OrdEvaUt.testi", kMsgOrdEvaUt),
      Leggi("stock/RipriDdt.testi", kMsgRipriDdt),
      Leggi("stock/UtilMovim.testi", kMsgUtilMovim),
      Leggi("stock/frmErrAggMov.testi", kMsgErrAggMov),
      // print, the print program, start-up, services, common
      Leggi("print/Stampa.testi", kMsgStampa),
      Leggi("tools/stampaddt/StampaDdt.testi", kMsgStampaDdt),
      // the printed DDT's headings, in their first language
      Leggi("tools/stampaddt/DocumentoDdt.testi", kDidascalieDdt),
      Leggi("startup/Avvio.testi", kMsgAvvio),
      Leggi("services/Servizi.testi", kMsgServizi),
      Leggi("common/Comuni.testi", kMsgComuni),
      // the errors' descriptions (the run time's standard ones, the data
      // layer's, the controls'), the help windows, the menu channel, ddt-db
      Leggi("platform/linguaggio/Errore.testi", kMsgErrore),
      Leggi("platform/dati/ErroriDati.testi", kMsgErroriDati),
      Leggi("platform/ui/ErroriUi.testi", kMsgErroriUi),
      Leggi("platform/aiuti/Aiuti.testi", kMsgAiuti),
      Leggi("platform/menu/Menu.testi", kMsgMenu),
      Leggi("tools/DdtDb.testi", kMsgDdtDb),
      // the other command-line programs: the print program, the message
      // tool, the stand-in menu
      Leggi("tools/DdtStampa.testi", kMsgDdtStampa),
      Leggi("tools/DdtMsg.testi", kMsgDdtMsg),
      Leggi("tools/menuserver/DdtMenu.testi", kMsgDdtMenu),
      // the footer engine, the reader files, the serial numbers' movements
      Leggi("fiscal/Piede.testi", kMsgPiede),
      Leggi("lineaids/LetturaFile.testi", kMsgLetturaFile),
      Leggi("lineaids/frmSelIniCarFile.testi", kMsgSelIniCarFile),
      Leggi("lots/MatrRegole.testi", kMsgMatrRegole),
  };
}

// Every row of every table, a text shown matched against them: a row's
// %1 .. %9 stands for any part, the rest must be the same characters.
class RigheDeiTesti {
 public:
  explicit RigheDeiTesti(const std::vector<TabellaTesti>& tabelle) {
    for (const TabellaTesti& t : tabelle)
      for (std::string_view r : t.righe) {
        std::vector<std::string> pezzi = Pezzi(r);
        if (pezzi.size() == 1) esatte_.insert(std::move(pezzi.front()));
        else conParti_.push_back(std::move(pezzi));
      }
  }

  bool Contiene(const std::string& testo) const {
    if (esatte_.count(testo)) return true;
    for (const auto& p : conParti_)
      if (Combacia(p, testo)) return true;
    return false;
  }

  // The pieces between a row's variable parts (one piece: none).
  static std::vector<std::string> Pezzi(std::string_view r) {
    std::vector<std::string> pezzi(1);
    for (size_t i = 0; i < r.size(); ++i) {
      if (r[i] == '%' && i + 1 < r.size() && r[i + 1] >= '1' && r[i + 1] <= '9') {
        pezzi.emplace_back();
        ++i;
      } else {
        pezzi.back() += r[i];
      }
    }
    return pezzi;
  }

  // The first piece at the start, the last at the end, the others in
  // order between them: each found at its first place is as good as any.
  static bool Combacia(const std::vector<std::string>& pezzi, const std::string& t) {
    const std::string& primo = pezzi.front();
    const std::string& ultimo = pezzi.back();
    if (t.size() < primo.size() + ultimo.size() || t.compare(0, primo.size(), primo) != 0 ||
        t.compare(t.size() - ultimo.size(), ultimo.size(), ultimo) != 0)
      return false;
    size_t da = primo.size();
    const size_t fine = t.size() - ultimo.size();
    for (size_t i = 1; i + 1 < pezzi.size(); ++i) {
      const size_t p = t.find(pezzi[i], da);
      if (p == std::string::npos || p + pezzi[i].size() > fine) return false;
      da = p + pezzi[i].size();
    }
    return true;
  }

 private:
  std::set<std::string> esatte_;
  std::vector<std::vector<std::string>> conParti_;
};

inline const RigheDeiTesti& RigheDelProgramma() {
  static const RigheDeiTesti righe(TabelleDelProgramma());
  return righe;
}

}  // namespace prova
