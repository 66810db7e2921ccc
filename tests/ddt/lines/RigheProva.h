#pragma once
// The line window of a demo DDT, opened as the user opens it: the header
// shows the DDT and runs "Dettaglio". The header's bench underneath gives
// the demo company on a SQLite file, scripted answers and the messages
// shown.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/Globali.h"
#include "ddt/header/TestataProva.h"
#include "ddt/lines/frmDDTDett.h"
#include "platform/ui/Griglia.h"
#include "services/Impostazioni.h"

namespace prova {

class RigheProva : public TestataProva {
 protected:
  void TearDown() override {
    frmDDTDett::Rilascia();
    TestataProva::TearDown();
  }

  // A case of a table on a company of its own: the test's company made
  // again, on the test server when `server` (false when there is none,
  // the case to be skipped); the messages and answers of the case before
  // forgotten.
  bool DittaNuova(bool server, std::unique_ptr<DatabaseServer>& srv) {
    TearDown();
    db_.reset();
    std::filesystem::remove(dir_.Percorso("ditta.db"));
    messaggi_.clear();
    risposteBox_.clear();
    SetUp();
    return !server || ApriSuServer(srv);
  }

  // The header on DDT numRif, then its lines opened; the first tick of the
  // window's timer (the post-load step) has run.
  frmDDTDett& Righe(long numRif) {
    frmDdtTest& t = Mostra(numRif);
    t.ButtonComando("Dettaglio");
    EXPECT_TRUE(frmDDTDett::Creata() && frmDDTDett::Istanza().Caricata())
        << (messaggi_.empty() ? std::string() : messaggi_.back());
    frmDDTDett& d = frmDDTDett::Istanza();
    Tick(d);
    return d;
  }

  // One tick of the window's timer, when armed.
  static void Tick(frmDDTDett& d) {
    if (d.timLinPag().Enabled()) d.Timer(d.timLinPag());
  }

  // The working rows of the DDT, "RigDet:RigLiv:Articolo" in display order.
  std::string Lavoro(long numRif, const std::string& tabella = "DdtDettApp") {
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*db_, conn_, "",
                                           "Select RigDet, RigLiv, Articolo from " + tabella +
                                               " Where Anno = 2026 And NumRif = " + std::to_string(numRif) +
                                               " Order By RigDet");
    std::string s;
    if (!rs.NessunRecord(k)) rs.PrimoRec(k);
    for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
      if (!s.empty()) s += " ";
      s += rs.LeggiCampo(k, "RigDet").ToString() + ":" + rs.LeggiCampo(k, "RigLiv").ToString() + ":" +
           vb::TestoOVuoto(rs.LeggiCampo(k, "Articolo"));
    }
    rs.ChiudiRecordset(k);
    return s;
  }

  // The line page at line `rigDet`, reached as the user reaches it.
  static void Vai(frmDDTDett& d, int rigDet) {
    auto& p = d.ogLinPag();
    p.EseguiTasto("Inizio");
    for (int i = 1; i < rigDet; ++i) p.EseguiTasto("Successiva");
  }
  // The reader of the line window on, its layout fixed: the code in
  // columns 1-10, the quantity in 11-16; the file it reads.
  std::string LetturaFissa() {
    G().gsFileIni = dir_.Percorso("velnor.ini");
    ParPers("DDT", "LettArtDafile", "S");
    AnnoMagazzino();
    Param("Mag.ListinoPrincipale", dati::demo::kListinoVendita);
    const std::string file = dir_.Percorso("fisso.txt");
    std::ofstream(G().gsFileIni, std::ios::app)
        << "[LettArtDafile]\nFileOrigine=" << file
        << "\nFissoSep=F\nCodInizio=1\nCodLung=10\nQtaInizio=11\nQtaLung=6\nCancFile=N\nCodArtSeqRic=CB\n";
    return file;
  }
  // A new line, started from a line whose entry begins at the article.
  static void NuovaRiga(frmDDTDett& d) {
    auto& p = d.ogLinPag();
    if (p.Stato() == 2) {
      p.ScriviVarPagina("MsgAnn", 12, vb::Variant("N"));
      p.EseguiTasto("Annulla");
      p.ScriviVarPagina("MsgAnn", 12, vb::Variant("S"));
    }
    for (int r = 1; !d.lab(540).Caption().empty() && r < 9; ++r) Vai(d, r);
    ASSERT_EQ(p.EseguiTasto("Nuovo"), "");
  }
};

}  // namespace prova
