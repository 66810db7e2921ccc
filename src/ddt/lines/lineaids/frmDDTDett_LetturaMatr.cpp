// Serial numbers from reader files. A reader delivers the codes read one
// after the other: serials of the goods and, among them, article codes or
// barcodes. An article code becomes a new line of that article; a serial
// goes on the line of its article that still lacks serials (the last line
// of its article when none lacks them), or on a new line of its article.
// One step places any number of serials on existing lines and stops only
// when a new line has to be stored: the deferred step 6 of the window's
// timer goes on once the line is stored. The layout is read like the
// article import's, with three keys more; which code is a serial and which
// article it belongs to is the serial routines' decision (MatrTipoCod).
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "lineaids/LetturaFile.h"
#include "lineaids/LetturaFile_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/Percorsi.h"
#include "platform/sistema/Processi.h"
#include "platform/ui/Form.h"

namespace {

using DettUtil::FC;
using DettUtil::Ini;
using DettUtil::Uguale;

}  // namespace

// ------------------------------------------------------------ the layout

void frmDDTDett::ImpLetDaFileMatr(const std::string& psLettArtDafile, bool pbDisTool) {
  if (pbDisTool) {
    // The window's load: nothing of a previous opening survives.
    if (mpFileLetturaMatr) mpFileLetturaMatr->Chiudi();
    mpFileLetturaMatr.reset();
    msMatrInSospeso.clear();
    msArtMatrInSospeso.clear();
    mlRigLivMatrInSospeso = 0;
  }
  msLettMatrParag = psLettArtDafile;
  if (!mpLettMatr) mpLettMatr = std::make_shared<lettura::Tracciato>();
  const std::string& s = psLettArtDafile;
  lettura::Tracciato& t = *mpLettMatr;
  if (lettura::LeggiTracciato([&](const std::string& k, const std::string& d) { return Ini(s, k, d); }, pbDisTool,
                              mbLettMatrDafile, t)) {
    msCancFileMatr = t.CancFile;
    const std::string lung = Ini(s, "MatrLungMin");
    const double lungMin = FC().ValDouble(vb::Variant(lung), true, true);
    if (!FC().Vuoto(vb::Variant(lung)) && !(lungMin > INT16_MIN - 0.5 && lungMin < INT16_MAX + 0.5)) {
      // Refused when the import is started, as the layout's own numbers.
      if (t.ChiaveErrata.empty()) {
        t.ChiaveErrata = "MatrLungMin";
        t.ValoreErrato = lung;
      }
      miMatrLungMinLett = oiMatrLungMin;
    } else {
      miMatrLungMinLett =
          FC().Vuoto(vb::Variant(lung)) ? oiMatrLungMin : FC().ValInt(vb::Variant(lung), true, true);
    }
    // What the serial routines classify codes by.
    oLayMatr.codArtInizIdent = t.CodArtInizIdent;
    oLayMatr.codArtSeqRic = t.CodArtSeqRic;
    oLayMatr.addArtPrima = t.AddArtPrima;
    oLayMatr.addArtDopo = t.AddArtDopo;
    oLayMatr.matrLungMin = miMatrLungMinLett;
    oLayMatr.segnalNonUlt = Uguale(Ini(s, "SegnalNonUlt", "S"), "S");
    oLayMatr.matrSuUltRiga = Ini(s, "MatrSuUltRiga");
  }
  if (pbDisTool) BottoneLettura("LettMatr", mbLettMatrDafile);
}

std::string frmDDTDett::LeggiCampoMatr(const std::string& psRiga, int16_t piNumCampo) {
  static const lettura::Tracciato nessuno;
  return lettura::CampoNumerato(mpLettMatr ? *mpLettMatr : nessuno, psRiga, piNumCampo);
}

// ------------------------------------------------------------ one step

void frmDDTDett::LeggiDaFileMatricole() {
  if (!mpLettMatr) mpLettMatr = std::make_shared<lettura::Tracciato>();
  // The layout of this import, whatever the chooser does meanwhile.
  const std::shared_ptr<lettura::Tracciato> tracciato = mpLettMatr;
  const lettura::Tracciato& t = *tracciato;
  if (!HaPagina()) return;
  if (!mbLetturaMatr) {
    // No serial waits from an earlier import.
    auto file = ApriFileLettura(t, msLettMatrParag, messaggi::Testo(MsgDDTDett::SalvarePrimaDiImportareLettore),
                                [this] {
                                  msMatrInSospeso.clear();
                                  msArtMatrInSospeso.clear();
                                  mlRigLivMatrInSospeso = 0;
                                  return true;
                                });
    if (!file) return;
    mpFileLetturaMatr = file;
    miFileLetturaMatr = 1;
    mbLetturaMatr = true;
  }

  Globali& g = G();
  dati::GestRecordset rs;
  std::string k;
  auto chiudiRs = [&] {
    vb::ChiudiComunque([&] { if (!k.empty() && rs.Esiste(k)) rs.ChiudiRecordset(k); });
    k.clear();
  };
  // The import ends where it stands; the file stays.
  auto interrompi = [&] {
    chiudiRs();
    ChiudiFileLetMatr();
  };
  // A new line for the next code: the page's "Nuovo" arms the deferred
  // step, which only the save of that line may arm again.
  auto nuovaRiga = [&] {
    if (ogLinPag().Stato() == 2) return;
    ButtonComando("Nuovo");
    if (HaPagina()) timLinPag().SetEnabled(false);
    miStatoTimer = 0;
    ui::DoEvents();
    if (!HaPagina() || ogLinPag().Stato() != 2)
      throw vb::Errore(vb::ErrChiamataNonValida, messaggi::Testo(MsgDDTDett::RigaPerMatricola));
  };

  try {
    if (!msMatrInSospeso.empty()) {
      const std::string matricola = msMatrInSospeso, articolo = msArtMatrInSospeso;
      const int32_t primaDi = mlRigLivMatrInSospeso;
      msMatrInSospeso.clear();
      msArtMatrInSospeso.clear();
      mlRigLivMatrInSospeso = 0;
      // Only on the line made for it: the first line of its article numbered
      // after the lines there were when it was asked for. An eco-fee line
      // saved in between is of another article; a line cancelled leaves
      // none, and the serial is not placed.
      dati::GestRecordset verifica;
      const std::string kv = verifica.ApriRecordset(
          *g.goDbAzienda, g.gsConnAzienda, "",
          "Select RigLiv from " + g.gsTabDettApp + " Where Anno = " + FC().ValoreSql(vb::Variant(AnnoDoc()), 2) +
              " AND NumRif = " + FC().ValoreSql(vb::Variant(NumRifDoc()), 3) +
              " AND RigLiv > " + FC().ValoreSql(vb::Variant(primaDi), 3) +
              " AND Articolo = " + FC().ValoreSql(vb::Variant(articolo), 8) + " Order By RigLiv");
      const int32_t rigLiv = verifica.NessunRecord(kv) ? -1 : FC().ValLong(verifica.LeggiCampo(kv, "RigLiv"), true, true);
      verifica.ChiudiRecordset(kv);
      if (rigLiv > 0 && MatrRigLiv(articolo, rs, k, rigLiv) == rigLiv) MatrIns(rigLiv, matricola, false, rs, k, "", "");
    }
    miStatoTimer = 0;

    for (;;) {
      std::string linea;
      if (!mpFileLetturaMatr || !mpFileLetturaMatr->LeggiRecord(linea)) {
        chiudiRs();
        FineLetMatr(true);
        return;
      }
      const lettura::Record rec = lettura::TagliaRecord(t, linea);
      std::string articolo, liv1, liv2;
      int32_t rigLiv = -1;
      const std::string tipo = MatrTipoCod(rec.codice, articolo, liv1, liv2, rigLiv);
      // The question about the serial's article was not answered (the
      // window closing, the program ending): nothing more is read.
      if (mbRichMatrInterrotta || !HaPagina() || !mbLetturaMatr) {
        interrompi();
        return;
      }
      if (!Uguale(tipo, "M")) {
        chiudiRs();
        nuovaRiga();
        std::string codice = rec.codice;
        // An identified article code goes without its identifier: the line
        // gets the affixes around the rest.
        const std::string& ident = t.CodArtInizIdent;
        if (!ident.empty() && vb::UgualeTesto(vb::Left(codice, vb::Len(ident)), ident))
          codice = vb::Mid(codice, vb::Len(ident) + 1);
        InsDettArt(codice, tipo, rec.qta, rec.imp, rec.qualeImp);
        return;
      }
      if (articolo.empty()) continue;
      const int32_t riga = MatrRigLiv(articolo, rs, k, rigLiv);
      if (riga == -1) {
        chiudiRs();
        nuovaRiga();
        msMatrInSospeso = rec.codice;
        msArtMatrInSospeso = articolo;
        // The line takes its number when it is stored: after these.
        mlRigLivMatrInSospeso = mlMaxRigLiv;
        // The serial's article is an article code as it stands: the
        // layout's affixes belong to codes read from the file.
        const std::string prima = oLayMatr.addArtPrima, dopo = oLayMatr.addArtDopo;
        oLayMatr.addArtPrima.clear();
        oLayMatr.addArtDopo.clear();
        try {
          InsDettArt(articolo, "M", rec.qta, rec.imp, rec.qualeImp);
        } catch (...) {
          oLayMatr.addArtPrima = prima;
          oLayMatr.addArtDopo = dopo;
          throw;
        }
        oLayMatr.addArtPrima = prima;
        oLayMatr.addArtDopo = dopo;
        return;
      }
      MatrIns(riga, rec.codice, true, rs, k, liv1, liv2);
    }
  } catch (...) {
    chiudiRs();
    MostraErrore(std::current_exception());
    interrompi();
  }
}

// ------------------------------------------------------------ the end

// The reading ended: the file closed, nothing of it waiting.
void frmDDTDett::ChiudiFileLetMatr() {
  mbLetturaMatr = false;
  try {
    if (mpFileLetturaMatr) mpFileLetturaMatr->Chiudi();
  } catch (...) {
    // The reader file is only read: closing it cannot lose anything.
  }
  mpFileLetturaMatr.reset();
  miFileLetturaMatr = 0;
  msMatrInSospeso.clear();
}

void frmDDTDett::FineLetMatr(bool pbAgg) {
  ChiudiFileLetMatr();
  msArtMatrInSospeso.clear();
  mlRigLivMatrInSospeso = 0;
  const std::string file = mpLettMatr ? mpLettMatr->FileOrigine : std::string();
  bool cancella = false;
  if (Uguale(msCancFileMatr, "S"))
    cancella = true;
  else if (!Uguale(msCancFileMatr, "N"))
    cancella = frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::CancellaFileCaricato),
                                 messaggi::Testo(MsgComuni::ComBoxSi), messaggi::Testo(MsgComuni::ComBoxNo),
                                 {.comDefault = 2}) == 1;
  try {
    if (cancella) {
      std::error_code ec;
      if (!std::filesystem::remove(vb::PercorsoLocale(file), ec) || ec)
        throw vb::Errore(ec ? 75 : 53, messaggi::Testo(MsgLetturaFile::ErroreSulFile,
                                                       {ec ? ec.message() : messaggi::Testo(MsgLetturaFile::FileNonTrovato), file}));
    }
    if (pbAgg && HaPagina()) {
      if (ogLinPag().Stato() == 2) AnnullaIns(true);
      ui::DoEvents();
      if (HaPagina()) ButtonComando("Aggiorna");
    }
  } catch (...) {
    MostraErrore(std::current_exception());
  }
}
