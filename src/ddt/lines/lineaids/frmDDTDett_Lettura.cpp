// Lines from reader files: the article import. One record of the file is
// one new line, typed into the line's fields and saved as the user would,
// so that the line's own checks, the eco-fee line and the level editor run
// for it; each step places one record and the deferred step 5 of the
// window's timer starts the next one once the line is stored. The records
// stand together and in the file's order: started on a stored line they all
// go before it, each after the one before; started on a new last line they
// follow one another at the end, a skipped record changing neither.
#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/Percorsi.h"
#include "platform/sistema/Processi.h"
#include "platform/ui/Form.h"
#include "services/Impostazioni.h"

namespace {

using DettUtil::FC;
using DettUtil::Ini;
using DettUtil::Uguale;

// A number as the user types it: decimal comma, no grouping, every digit
// the file gave (the field's own exit applies the line's rules).
std::string NumeroDigitato(double v) {
  char buf[64];
  auto [fine, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  std::string s(buf, fine);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// While a record's line is filled and stored: the notices with a single
// button (the window's and the plain message box's) are kept for the
// import to tell with the record; questions are shown as ever.
class RaccoltaAvvisi {
 public:
  explicit RaccoltaAvvisi(std::vector<std::string>& avvisi) {
    prima_ = frmMsgCom::ImpostaRaccoglitore([&avvisi](const std::string& testo) { avvisi.push_back(testo); });
    primaBox_ = vb::ImpostaGestoreMsgBox(
        [&avvisi, this](const std::string& testo, int pulsanti, const std::string& titolo) -> int {
          if ((pulsanti & 7) == vb::vbOKOnly) {
            avvisi.push_back(testo);
            return vb::vbOK;
          }
          if (primaBox_) return primaBox_(testo, pulsanti, titolo);
          vb::GestoreMsgBox questo = vb::ImpostaGestoreMsgBox({});
          const int r = vb::MsgBox(testo, pulsanti, titolo);
          vb::ImpostaGestoreMsgBox(std::move(questo));
          return r;
        });
  }
  ~RaccoltaAvvisi() {
    frmMsgCom::ImpostaRaccoglitore(std::move(prima_));
    vb::ImpostaGestoreMsgBox(std::move(primaBox_));
  }
  RaccoltaAvvisi(const RaccoltaAvvisi&) = delete;
  RaccoltaAvvisi& operator=(const RaccoltaAvvisi&) = delete;

 private:
  frmMsgCom::Raccoglitore prima_;
  vb::GestoreMsgBox primaBox_;
};

// One record at a time. Placing a record lets the window's events through
// (a field left, the focus moved), and among them may come the next tick of
// the window's timer: a step that starts while another is placing its
// record would type into the line the first has not finished.
bool gbRecordInCorso = false;

// A record is typed only into a new line of its own. Opening it lets the
// window's pending events through, and those may still move the grid to a
// stored line, which leaves the new line: it is opened again, a few times
// at most. False when the window keeps no new line open.
bool RigaNuovaAperta(frmDDTDett& f) {
  for (int prova = 0; prova < 3; ++prova) {
    if (!f.HaPagina()) return false;
    if (f.ogLinPag().Stato() == 2) return true;
    f.ButtonComando("Inserisci");
    ui::DoEvents();
  }
  return f.HaPagina() && f.ogLinPag().Stato() == 2;
}

// psColonna of the DDT's working line that psDove picks; 0 when none.
int32_t RigaLavoro(const frmDDTDett& f, const char* psColonna, const std::string& psDove) {
  const Globali& g = G();
  const vb::Variant v = g.goDbAzienda->LeggiValore(
      g.gsConnAzienda, std::string("Select ") + psColonna + " from " + g.gsTabDettApp + " where Anno = " +
                           FC().ValoreSql(vb::Variant(f.AnnoDoc()), vb::vbInteger) + " AND NumRif = " +
                           FC().ValoreSql(vb::Variant(f.NumRifDoc()), vb::vbLong) + " AND " + psDove);
  return v.IsNull() || v.IsEmpty() ? 0 : FC().ValLong(v, true, true);
}

// The records stored with the quantity 0 because they left it blank, at
// most 30 of them by their line; "" when none.
std::string RigheQtaVuote(const lettura::FileRighe& f) {
  if (f.qtaVuote.empty()) return {};
  std::string righe;
  size_t n = 0;
  for (const long riga : f.qtaVuote) {
    if (++n > 30) {
      righe += ", ...";
      break;
    }
    righe += (righe.empty() ? "" : ", ") + std::to_string(riga);
  }
  return messaggi::Testo(f.qtaVuote.size() == 1 ? MsgDDTDett::QuantitaVuotaRiga : MsgDDTDett::QuantitaVuoteRighe,
                         {righe});
}

// What the import tells of the file besides its own end: the records left
// out, then those stored with a blank quantity; "" when nothing.
std::string ResocontoFile(const std::string& psFile, const lettura::FileRighe& f) {
  std::string s;
  if (!f.scartati.empty()) s = lettura::MsgRecordScartati(psFile, f.scartati);
  const std::string vuote = RigheQtaVuote(f);
  if (!vuote.empty()) s += (s.empty() ? "" : "\r\n") + vuote;
  return s;
}

}  // namespace

// ------------------------------------------------------------ the layout

void frmDDTDett::ImpLetDaFile(const std::string& psLettArtDafile, bool pbDisTool) {
  if (pbDisTool) {
    // The window's load: nothing of a previous opening survives.
    if (mpFileLettura) mpFileLettura->Chiudi();
    mpFileLettura.reset();
    mlRigDetArtRaee = 0;
    mlRigLivArtRaee = 0;
    mbNoEventiRaee = false;
  }
  msLettArtParag = psLettArtDafile;
  if (!mpLettArt) mpLettArt = std::make_shared<lettura::Tracciato>();
  if (lettura::LeggiTracciato([&](const std::string& k, const std::string& d) { return Ini(psLettArtDafile, k, d); },
                              pbDisTool, mbLettArtDafile, *mpLettArt))
    msCancFile = mpLettArt->CancFile;
  if (pbDisTool) BottoneLettura("LetturaDaFile", mbLettArtDafile);
}

void frmDDTDett::BottoneLettura(const char* psChiave, bool pbVisibile) {
  if (!Esiste("tolLinPag")) return;
  ui::Controllo& barra = tolLinPag();
  if (!barra.HaElem(psChiave)) return;
  barra.Elem(psChiave).Visible = pbVisibile;
  barra.ElementoCambiato();
}

// ------------------------------------------------------------ the start

std::shared_ptr<lettura::FileRighe> frmDDTDett::ApriFileLettura(const lettura::Tracciato& t,
                                                                 const std::string& psSezione,
                                                                 const std::string& psMsgSalva,
                                                                 const std::function<bool()>& pfPrima) {
  if (!t.ChiaveErrata.empty()) {
    frmMsgCom::msgCom(lettura::MsgTracciatoErrato(psSezione, t));
    return nullptr;
  }
  if (InVar() && ogLinPag().Stato() != 2) {
    frmMsgCom::msgCom(psMsgSalva);
    return nullptr;
  }
  try {
    if (!t.ExePrima.empty()) {
      // The shell's "Open": the desktop's opener for the program or
      // document; nothing waits for it but the user's answer.
      vb::processi::Avvia({"xdg-open", vb::PercorsoLocale(t.ExePrima)});
      if (frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::AttendiScaricamento), messaggi::Testo(MsgComuni::ComBoxOk),
                            messaggi::Testo(MsgComuni::ComBoxAnnulla)) == 2)
        return nullptr;
    }
    if (!pfPrima()) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(vb::PercorsoLocale(t.FileOrigine), ec)) {
      frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::FileLetturaMancante, {t.FileOrigine}));
      return nullptr;
    }
    auto file = std::make_shared<lettura::FileRighe>();
    if (!file->Apri(vb::PercorsoLocale(t.FileOrigine))) vb::Solleva(75);
    return file;
  } catch (...) {
    MostraErrore(std::current_exception());
    return nullptr;
  }
}

// ------------------------------------------------------------ one step

void frmDDTDett::LeggiDaFileBarCode() {
  // The step placing its record goes on with the next one itself.
  if (gbRecordInCorso) return;
  gbRecordInCorso = true;
  struct Fine {
    ~Fine() { gbRecordInCorso = false; }
  } fine;
  if (!mpLettArt) mpLettArt = std::make_shared<lettura::Tracciato>();
  const lettura::Tracciato& t = *mpLettArt;
  if (!HaPagina()) return;
  if (!mbLetturaFile) {
    // Each record is typed into a new line: the first one is opened here.
    auto file = ApriFileLettura(t, msLettArtParag, messaggi::Testo(MsgDDTDett::SalvarePrimaDiImportareFile), [this] {
      if (RigaNuovaAperta(*this)) return true;
      if (HaPagina()) frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::RigaNuovaImpossibile));
      return false;
    });
    if (!file) return;
    mpFileLettura = file;
    miFileLettura = 1;
    mbLetturaFile = true;
    // The new line just opened is where the file's lines go: in the middle,
    // before the stored line whose number it is to take; else last.
    mlLetturaPrimaDi =
        mbInsInMezzo && miRigaIns > 0
            ? RigaLavoro(*this, "RigLiv", "RigDet = " + FC().ValoreSql(vb::Variant(int32_t(miRigaIns)), vb::vbLong))
            : 0;
  } else if (ogLinPag().Stato() != 2) {
    bool aperta = false;
    try {
      aperta = RigaNuovaAperta(*this);
    } catch (...) {
      MostraErrore(std::current_exception());
    }
    if (!HaPagina() || !mbLetturaFile) return;
    if (!aperta) {
      // No stored line ever takes a record: the import stops here, and
      // says what it left out so far.
      std::string testo = messaggi::Testo(MsgDDTDett::LetturaInterrotta,
                                          {t.FileOrigine, std::to_string(mpFileLettura ? mpFileLettura->NumRiga() + 1 : 0)});
      const std::string resoconto = mpFileLettura ? ResocontoFile(t.FileOrigine, *mpFileLettura) : std::string();
      if (!resoconto.empty()) testo += "\r\n" + resoconto;
      frmMsgCom::msgCom(testo);
      FineLetCodBar();
      return;
    }
  }

  lettura::Record rec;
  const std::shared_ptr<lettura::FileRighe> file = mpFileLettura;
  try {
    miStatoTimer = 0;
    std::string riga;
    if (!file || !file->LeggiRecord(riga)) {
      if (file && file->record == 0) {
        frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::FileLetturaVuoto, {t.FileOrigine}));
      } else if (file) {
        const std::string resoconto = ResocontoFile(t.FileOrigine, *file);
        if (!resoconto.empty())
          frmMsgCom::msgCom(file->scartati.empty()
                                ? messaggi::Testo(MsgDDTDett::LetturaTerminata, {t.FileOrigine}) + "\r\n" + resoconto
                                : resoconto);
      }
      FineLetCodBar();
      return;
    }
    ++file->record;
    rec = lettura::TagliaRecord(t, riga);
  } catch (...) {
    // The import ends; the file stays where it is.
    MostraErrore(std::current_exception());
    mbLetturaFile = false;
    if (mpFileLettura) mpFileLettura->Chiudi();
    mpFileLettura.reset();
    miFileLettura = 0;
    return;
  }
  // The line's own notices are told with the record they belong to: the
  // user of a file of many bad records must know which, and be able to
  // let the rest go by.
  const std::string dove = messaggi::Testo(MsgDDTDett::RigaDelFile, {std::to_string(file->NumRiga()), t.FileOrigine});
  std::vector<std::string> avvisi;
  vb::Variant esito;
  {
    const RaccoltaAvvisi raccolta(avvisi);
    PostoRecordLetto();
    esito = AggDettArt(rec.codice, rec.qta, rec.imp, rec.qualeImp);
  }
  const std::string rifiuto = vb::TestoOVuoto(esito);
  // A quantity the record left blank went into the line as 0: the end of
  // the import names the record.
  if (rifiuto.empty() && rec.qtaVuota && mbLetturaQtaScritta) file->qtaVuote.push_back(file->NumRiga());
  std::string testi;
  for (const std::string& a : avvisi) testi += (testi.empty() ? "" : "\r\n") + a;
  if (!HaPagina() || mpFileLettura != file) {
    if (!testi.empty()) frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::AvvisiDelRecord, {dove, testi}));
    return;
  }
  if (rifiuto.empty()) {
    if (testi.empty()) return;
    // The next record waits until the notice is read.
    const bool armato = timLinPag().Enabled();
    timLinPag().SetEnabled(false);
    frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::AvvisiDelRecord, {dove, testi}));
    if (HaPagina()) timLinPag().SetEnabled(armato);
    return;
  }
  const std::string motivo = avvisi.empty() ? rifiuto : avvisi.front();
  int scelta = 1;
  if (!file->saltaScarti)
    scelta = frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::RecordNonCaricato, {dove, testi.empty() ? rifiuto : testi}),
                               messaggi::Testo(MsgDDTDett::ComSalta), messaggi::Testo(MsgDDTDett::ComSaltaTutti),
                               messaggi::Testo(MsgDDTDett::ComCorreggi));
  if (scelta != 1 && scelta != 2) return;  // the import waits on the line, for the user to mend it
  if (scelta == 2) file->saltaScarti = true;
  file->scartati.emplace_back(file->NumRiga(), motivo);
  // Cancelling the line goes on with the next record. The user has just
  // said to drop it: the page's own question would ask it a second time.
  AnnullaIns(true);
}

std::string frmDDTDett::LeggiCampo(const std::string& psRiga, int16_t piNumCampo) {
  static const lettura::Tracciato nessuno;
  return lettura::CampoNumerato(mpLettArt ? *mpLettArt : nessuno, psRiga, piNumCampo);
}

std::string frmDDTDett::LeggiCampoApici(const std::string& psRiga, int16_t piNumCampo) {
  return lettura::CampoApici(psRiga, piNumCampo);
}

// ------------------------------------------------------------ the line

bool frmDDTDett::DecArtDaCodBar(dati::GestRecordset& pgRecDat, std::string& psRecDat, const std::string& psArticolo,
                                bool pbCercaCodBarre) {
  const Globali& g = G();
  const std::string sql = std::string("Select * from Articoli") + (pbCercaCodBarre ? " Where BarCode = " : " Where Articolo = ") +
                          FC().ValoreSql(vb::Variant(psArticolo), 8);
  psRecDat = pgRecDat.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", sql);
  const bool trovato = !pgRecDat.NessunRecord(psRecDat);
  pgRecDat.ChiudiRecordset(psRecDat);
  return trovato;
}

vb::Variant frmDDTDett::AggDettArt(std::string& psArticolo, double pdQta, double pdImp, int16_t piQualeImp) {
  Globali& g = G();
  const lettura::Tracciato& t = mpLettArt ? *mpLettArt : lettura::Tracciato{};
  const int16_t keyPrima = g.giKeyRicDdt;
  mbLetturaQtaScritta = false;
  try {
    // Which search finds the code: 0 none, 1 by barcode, 2 by article code.
    int trovato = 0;
    dati::GestRecordset rs;
    std::string chiave;
    auto perCodice = [&] { return DecArtDaCodBar(rs, chiave, t.AddArtPrima + psArticolo + t.AddArtDopo, false); };
    auto perBarCode = [&] { return DecArtDaCodBar(rs, chiave, psArticolo, true); };
    const std::string seq = vb::UCase(t.CodArtSeqRic);
    if (!t.CodArtInizIdent.empty() && vb::UgualeTesto(vb::Left(psArticolo, vb::Len(t.CodArtInizIdent)), t.CodArtInizIdent)) {
      psArticolo = vb::Mid(psArticolo, vb::Len(t.CodArtInizIdent) + 1);
      if (perCodice()) trovato = 2;
    } else {
      const std::string primo = vb::Left(seq, 1), secondo = vb::Mid(seq, 2, 1);
      if (seq.empty() || primo == "B") {
        if (perBarCode()) trovato = 1;
      } else if (perCodice()) {
        trovato = 2;
      }
      if (trovato == 0 && (seq.empty() || vb::Len(seq) > 1)) {
        if (seq.empty() || secondo == "C") {
          if (perCodice()) trovato = 2;
        } else if (secondo == "B") {
          if (perBarCode()) trovato = 1;
        }
      }
    }
    if (trovato == 2) psArticolo = t.AddArtPrima + psArticolo + t.AddArtDopo;
    if (trovato != 0) g.giKeyRicDdt = trovato == 1 ? 1 : 0;

    SpostaFuoco(&txt(kArticolo));
    ui::DoEvents();
    if (!RigaNuovaAperta(*this)) {
      g.giKeyRicDdt = keyPrima;
      return HaPagina() ? messaggi::Testo(MsgDDTDett::RigaNuovaNonDisponibile) : std::string();
    }
    txt(kArticolo).SetText(psArticolo);
    txt_LostFocus(kArticolo);
    ui::DoEvents();
    if (!HaPagina()) {
      g.giKeyRicDdt = keyPrima;
      return std::string();
    }
    if (!ArtConLivelli()) {
      auto scrivi = [&](int n, double v) {
        masValIngresso[static_cast<size_t>(n)].clear();
        try {
          SpostaFuoco(&txt(n));
        } catch (...) {
          // Focus only: the value is written below whether the box took it or not.
        }
        masValIngresso[static_cast<size_t>(n)].clear();
        ui::DoEvents();
        txt(n).SetText(NumeroDigitato(v));
        txt_LostFocus(n);
      };
      scrivi(kQta, pdQta);
      mbLetturaQtaScritta = true;
      if (piQualeImp == 1) scrivi(kValTotale, pdImp);
      else if (piQualeImp == 2) scrivi(kValUnitario, pdImp);
    }
    g.giKeyRicDdt = keyPrima;
    // The line typed must still be the new one: a stored line the grid
    // moved to meanwhile is never written with the record.
    if (ogLinPag().Stato() != 2) return messaggi::Testo(MsgDDTDett::RigaNuovaLasciata);
    // The line opened after the previous record goes where that record
    // went, and the record before it.
    PostoRecordLetto();
    // A line the save refuses answers why: the import tells the record.
    const vb::Variant rifiuto = ButtonComando("Salva");
    if (!vb::TestoOVuoto(rifiuto).empty()) return rifiuto;
  } catch (...) {
    g.giKeyRicDdt = keyPrima;
    MostraErrore(std::current_exception());
    try {
      throw;
    } catch (const std::exception& e) {
      return std::string(e.what());
    } catch (...) {
      return messaggi::Testo(MsgDDTDett::ErroreImprevisto);
    }
  }
  return std::string();
}

void frmDDTDett::PostoRecordLetto() {
  if (!HaPagina() || ogLinPag().Stato() != 2) return;
  barre::gridlib::PaginaRighe& p = ogLinPag();
  int32_t prima = 0;
  if (mlLetturaPrimaDi > 0) {
    prima = RigaLavoro(*this, "RigDet", "RigLiv = " + FC().ValoreSql(vb::Variant(mlLetturaPrimaDi), vb::vbLong));
    // The line was deleted meanwhile: the records still to come go last.
    if (prima <= 0) mlLetturaPrimaDi = 0;
  }
  if (prima > 0) {
    // The line's number is taken when it is stored (RicUltNum), the lines
    // from there on moving down by one; the page reads the rows again in
    // their order after the save.
    miRigaIns = static_cast<int16_t>(prima);
    mbInsInMezzo = true;
    p.ImpInsPosizione(1);
    p.ImpPosInserimento(prima);
  } else {
    miRigaIns = 0;
    mbInsInMezzo = false;
    p.ImpInsPosizione(0);
    p.ImpPosInserimento(-1);
    p.ImpRigaInserimento(-1);
  }
}

// ------------------------------------------------------------ the end

void frmDDTDett::FineLetCodBar() {
  mbLetturaFile = false;
  try {
    if (mpFileLettura) mpFileLettura->Chiudi();
  } catch (...) {
    // The reader file is only read: closing it cannot lose anything.
  }
  mpFileLettura.reset();
  miFileLettura = 0;
  const std::string file = mpLettArt ? mpLettArt->FileOrigine : std::string();
  bool cancella = false;
  if (Uguale(msCancFile, "S"))
    cancella = true;
  else if (!Uguale(msCancFile, "N"))
    cancella = frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::CancellaFileCaricato),
                                 messaggi::Testo(MsgComuni::ComBoxSi), messaggi::Testo(MsgComuni::ComBoxNo)) == 1;
  if (!cancella) return;
  std::error_code ec;
  if (!std::filesystem::remove(vb::PercorsoLocale(file), ec) || ec) {
    const std::string testo = ec ? ec.message() : messaggi::Testo(MsgLetturaFile::FileNonTrovato);
    frmMsgCom::MsgErrfrm(vb::Variant(messaggi::Testo(MsgLetturaFile::ErroreSulFile, {testo, file})), vb::Variant(ec ? 75 : 53));
  }
}
