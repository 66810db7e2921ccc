// The print object of the print library: the code behind OggettoStampa.h, where
// its purpose is told.
#include "platform/stampa/OggettoStampa.h"
#include "platform/stampa/OggettoStampa_Messaggi.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/stampa/Email.h"
#include "platform/stampa/Stampanti.h"
#include "platform/ui/DialogoComune.h"
#include "platform/ui/Form.h"

namespace stampa {

// Only the unit changes: the current position and the Disegno already kept are not converted, so
// coordinates given before the call keep their old numbers. An unknown mode raises before the
// assignment and leaves the scale as it was.
void OggettoStampa::ScaleMode(int modo) {
  if (modo < ScalaTwip || modo > ScalaCentimetro) vb::Solleva(380);
  scala_ = modo;
}

// Factor from the current unit to twips, from 1440 twips to the inch. In millimetres it is 1440 /
// 25.4, about 56.69, so a symbol 30 wide measures about 1700.8 twips.
double OggettoStampa::TwipPerUnita() const {
  switch (scala_) {
    case ScalaPunto: return 20.0;
    case ScalaPixel: return 15.0;       // 96 pixels to the inch
    case ScalaCarattere: return 120.0;  // horizontal character cell
    case ScalaPollice: return 1440.0;
    case ScalaMillimetro: return 1440.0 / 25.4;
    case ScalaCentimetro: return 1440.0 / 2.54;
    default: return 1.0;
  }
}

void OggettoStampa::Linea(float x1, float y1, float x2, float y2, long colore,
                          std::string_view opzione) {
  // Left without a value because each branch below either sets it or raises; a new option needs
  // its own branch.
  TipoDisegno tipo;
  if (opzione.empty()) {
    tipo = TipoDisegno::Linea;
  } else if (vb::UgualeTesto(opzione, "B")) {
    tipo = TipoDisegno::Riquadro;
  } else if (vb::UgualeTesto(opzione, "BF")) {
    tipo = TipoDisegno::RiquadroPieno;
  } else {
    vb::Solleva(vb::ErrChiamataNonValida);
  }
  // ForeColor is resolved now, so changing it later does not recolour what is already in the list.
  Disegno d{tipo, x1, y1, x2, y2, colore < 0 ? colore_ : colore};
  disegni_.push_back(d);
  x_ = x2;
  y_ = y2;
  // Called last, so a subclass finds the list and the current position already updated. It gets
  // the local copy, which stays valid even if the hook draws again and the vector reallocates.
  Disegnato(d);
}

}  // namespace stampa

// ---------------------------------------------------------------- the print

namespace stampa {

namespace {

// Plain function for ScriviPdf's callback: `dati` must be the OggettoStampa pointer that
// StampaDocumento passes as the last argument.
bool ProseguiPdf(void* dati) {
  auto* o = static_cast<OggettoStampa*>(dati);
  return o->Prosegui();
}

}  // namespace

OggettoStampa::~OggettoStampa() {
  // Tests the member and not PercorsoFile(), which would create a folder just to delete it. The
  // error_code form keeps a failed removal from throwing out of the destructor.
  if (!cartella_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(cartella_, ec);
  }
}

// Creates the folder on first use and remembers it in the mutable cartella_, ending in "/" so that
// a file name can be appended directly. If mkdtemp fails, cartella_ stays empty and the next call
// tries again.
std::string OggettoStampa::PercorsoFile() const {
  if (cartella_.empty()) {
    const char* t = std::getenv("TMPDIR");
    std::string modello = std::string(t && *t ? t : "/tmp") + "/ddt-stampa-XXXXXX";
    // mkdtemp writes the final name over the six X, so it needs a writable buffer closed by a NUL.
    std::vector<char> buf(modello.begin(), modello.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) cartella_ = std::string(buf.data()) + "/";
  }
  return cartella_;
}

// Turns the 1-based bounds of the options into 0-based indexes. An empty document gives a = -1.
void OggettoStampa::Intervallo(int& da, int& a) const {
  const int n = doc_.NumPagine();
  da = 0;
  a = n - 1;
  if (!opz_) return;
  const vb::Variant vda = opz_->LeggiOpzione("PaginaDa");
  const vb::Variant va = opz_->LeggiOpzione("PaginaA");
  int pda = 0, pa = 0;
  try {
    if (!vda.IsEmpty() && !vda.IsNull()) pda = vda.ToInt();
    if (!va.IsEmpty() && !va.IsNull()) pa = va.ToInt();
  } catch (...) {
    // A page bound that reads as no number is no bound: the whole range prints.
  }
  // Of 10 pages, bounds 3 and 5 give da = 2 and a = 4; an upper bound of 20 leaves a = 9. A lower
  // bound of 12 gives da = 11, past a, which StampaDocumento tells as an empty range.
  if (pda > 0) da = pda - 1;
  if (pa > 0 && pa - 1 < a) a = pa - 1;
}

std::string OggettoStampa::FilePagina(int n) const {
  return PercorsoFile() + "pagina" + std::to_string(n) + ".png";
}

// nullptr both when no form was given and when the form does not implement the interface, so
// callers test the result.
FinestraAvanzamento* OggettoStampa::Avanzamento() const {
  return dynamic_cast<FinestraAvanzamento*>(frmStampaInCorso_);
}

bool OggettoStampa::Prosegui() {
  // Events run before the state is read, so a stop asked for in the window takes effect in this
  // same call. Only state 1 stops the writing.
  ui::DoEvents();
  if (FinestraAvanzamento* f = Avanzamento()) f->MostraAvanzamento(++paginaInCorso_);
  return statoStampa_ != 1;
}

void OggettoStampa::MostraAvanzamento(bool mostra) {
  FinestraAvanzamento* f = Avanzamento();
  if (!f) return;
  if (mostra) {
    frmStampaInCorso_->Load();
    f->ImpostaStampa(this);
    f->MostraAvanzamento(0);
    frmStampaInCorso_->Show();
    // Lets the window appear before the writing of the pages begins.
    ui::DoEvents();
  } else if (frmStampaInCorso_->Caricata()) {
    frmStampaInCorso_->Unload();
  }
}

bool OggettoStampa::StampaDocumento(std::string& errore) {
  // Clears what an earlier print left: a state still at 1 would make Prosegui stop this one at its
  // first call.
  statoStampa_ = 0;
  flagAnteprima_ = false;
  paginaInCorso_ = 0;
  // Fresh options have the screen as destination, so a print without options becomes a preview.
  if (!opz_) opz_ = std::make_shared<OpzioniStampa>();
  OpzioniStampa& o = *opz_;
  if (doc_.NumPagine() == 0) {
    errore = messaggi::Testo(MsgOggettoStampa::NienteDaStampare);
    return false;
  }
  int da = 0, a = 0;
  Intervallo(da, a);
  if (a < da) {
    errore = messaggi::Testo(MsgOggettoStampa::NessunaPaginaNellIntervallo);
    return false;
  }
  const vb::Variant mostra = o.LeggiOpzione("MostraNumPag");
  if (!mostra.IsEmpty() && !mostra.IsNull() && mostra.ToBool()) {
    // Both ends count: da = 2 and a = 4 are 3 pages.
    const int n = a - da + 1;
    if (vb::MsgBox(n == 1 ? messaggi::Testo(MsgOggettoStampa::UnaPagina)
                          : messaggi::Testo(MsgOggettoStampa::Pagine, {std::to_string(n)}),
                   vb::vbOKCancel | vb::vbInformation, messaggi::Testo(MsgOggettoStampa::TitoloStampa)) != vb::vbOK) {
      errore = messaggi::Testo(MsgOggettoStampa::StampaAnnullata);
      return false;
    }
  }
  if (o.oiStaVid == StaVideo) return Anteprima(errore);

  std::string file;
  std::string coda;
  bool pdf = false;
  // Settles the file to write. The two file destinations name it themselves, the PDF printer takes
  // it from the options or the user, and a real queue gets a temporary PDF that is submitted and
  // then removed.
  switch (o.oiStaVid) {
    case StaFile: file = o.FileName; break;
    case StaFissa: file = o.FisFileName; break;
    default: {
      // The name in the options wins over the printer object's; with neither, the empty name
      // stands for the default printer.
      coda = !o.osNomeStampante.empty() ? o.osNomeStampante : (prt_ ? prt_->DeviceName : std::string());
      pdf = StampantePdf(coda);
      if (pdf) {
        const vb::Variant nome = o.LeggiOpzione("PdfNomeFile");
        file = nome.IsString() ? nome.ToString() : std::string();
        // A folder given as the PDF's path holds the file named after the print.
        std::error_code ec;
        if (!file.empty() && std::filesystem::is_directory(file, ec))
          file = (std::filesystem::path(file) / ((o.CodStampa.empty() ? std::string("Stampa") : o.CodStampa) + ".pdf"))
                     .string();
        // The file of the file destination only when it is a PDF: a list
        // saved as text is not overwritten by its pages.
        if (file.empty() && vb::UgualeTesto(std::filesystem::path(o.FileName).extension().string(), ".pdf"))
          file = o.FileName;
        // The dialog is the last resort, after "PdfNomeFile" and a FileName ending in .pdf.
        if (file.empty() && !ChiediFilePdf(file)) {
          errore = messaggi::Testo(MsgOggettoStampa::StampaAnnullata);
          return false;
        }
        coda.clear();
      } else {
        file = PercorsoFile() + "Lavoro.pdf";
      }
    }
  }
  if (file.empty()) {
    errore = messaggi::Testo(MsgOggettoStampa::MancaNomeFile);
    return false;
  }
  MostraAvanzamento(true);
  bool ok = ScriviPdf(doc_, da, a, file, errore, ProseguiPdf, this);
  if (ok && pdf) {
    pdfScritto_ = file;
    const vb::Variant invia = o.LeggiOpzione("EmailInvia");
    if (!invia.IsEmpty() && !invia.IsNull() && invia.ToBool()) {
      ok = SpedisciEmail(file, errore);
    } else {
      // The progress window closes before the message box. The e-mail branch leaves it open
      // because a refused login is asked again through it.
      MostraAvanzamento(false);
      vb::MsgBox(messaggi::Testo(MsgOggettoStampa::SalvataInPdf, {file}), vb::vbOKOnly | vb::vbInformation,
                 messaggi::Testo(MsgOggettoStampa::TitoloStampa));
    }
  } else if (ok && o.oiStaVid == StaStampante) {
    // Tray and paper follow the same order: the named option if stored, then the printer object,
    // then 0 for the queue's default. A stored 0 counts as a choice.
    const int cassetto = o.LeggiOpzione("NumCassetto").IsEmpty() ? (prt_ ? prt_->PaperBin : 0)
                                                                  : o.LeggiOpzione("NumCassetto").ToInt();
    const int carta = o.LeggiOpzione("NumTipoCarta").IsEmpty() ? (prt_ ? prt_->PaperSize : 0)
                                                                : o.LeggiOpzione("NumTipoCarta").ToInt();
    LavoroStampa l;
    l.coda = coda;
    l.file = file;
    l.titolo = o.CodStampa.empty() ? "Stampa" : o.CodStampa;
    l.cassetto = cassetto;
    l.carta = carta;
    std::string avviso;
    // `avviso` can be filled even when the job is accepted, hence the separate box below.
    ok = InviaLavoro(l, errore, &avviso);
    std::error_code ec;
    // Removed whether or not the job was accepted, so InviaLavoro must have finished with the file
    // when it returns.
    std::filesystem::remove(file, ec);
    if (ok && !avviso.empty()) {
      MostraAvanzamento(false);
      vb::MsgBox(avviso, vb::vbOKOnly | vb::vbExclamation, messaggi::Testo(MsgOggettoStampa::TitoloStampa));
    }
  }
  MostraAvanzamento(false);
  return ok;
}

// Needs opz_ set, which StampaDocumento ensures. `file` is untouched when the dialog is cancelled
// or the name is blank.
bool OggettoStampa::ChiediFilePdf(std::string& file) const {
  const OpzioniStampa& o = *opz_;
  ui::DialogoComune d;
  d.DialogTitle = messaggi::Testo(MsgOggettoStampa::TitoloNomePdf);
  d.Filter = "Pdf|*.pdf";
  d.InitDir = o.PathDefault;
  d.FileName = (o.CodStampa.empty() ? std::string("Stampa") : o.CodStampa) + ".pdf";
  d.Flags = ui::cdlOFNOverwritePrompt | ui::cdlOFNHideReadOnly | ui::cdlOFNPathMustExist;
  if (!d.ShowSave() || vb::Trim(d.FileName).empty()) return false;
  file = d.FileName;
  // "elenco" becomes "elenco.pdf", while a name with an extension keeps it.
  if (std::filesystem::path(file).extension().empty()) file += ".pdf";
  return true;
}

// Returns a reference to one function shared by all print objects: assigning to it installs the
// hook. Until then it is empty and SpedisciEmail skips it.
std::function<bool(OggettoStampa&, std::string&)>& OggettoStampa::CaricaOpzEmail() {
  static std::function<bool(OggettoStampa&, std::string&)> f;
  return f;
}

bool OggettoStampa::SpedisciEmail(const std::string& pdf, std::string& errore) {
  if (!opz_) return false;
  if (CaricaOpzEmail() && !CaricaOpzEmail()(*this, errore)) return false;
  auto* avanzamento = dynamic_cast<FinestraAvanzamento*>(frmStampaInCorso_);
  // Without a progress window the question answers false, so a refused login is not tried again.
  return InviaEmail(*opz_, pdf, errore, [avanzamento] { return avanzamento && avanzamento->ChiediEmailLogPwd(); });
}

bool OggettoStampa::Anteprima(std::string& errore) {
  auto* f = dynamic_cast<FinestraAnteprima*>(frmVStampa_);
  if (!f) {
    errore = messaggi::Testo(MsgOggettoStampa::AnteprimaNonDisponibile);
    return false;
  }
  int da = 0, a = 0;
  Intervallo(da, a);
  frmVStampa_->Load();
  f->ImpostaStampa(this);
  memPagine_ = opz_->MemVid != 0;
  numPagine_ = 0;
  // A range that starts later moves the first request up to its first page.
  if (mostraPagina_ < da + 1) mostraPagina_ = da + 1;
  frmVStampa_->Show();
  const double fattore = opz_->Fatt > 0 ? opz_->Fatt : 1.0;
  while (true) {
    int p = mostraPagina_;
    // A page already produced is not made again: with numPagine_ at 2 and the request still at 2,
    // p becomes 3. The next line holds p to the last page of the range.
    if (p <= numPagine_) p = numPagine_ + 1;
    if (p - 1 > a) p = a + 1;
    const std::string file = FilePagina(p);
    // p counts from 1, the document's pages from 0.
    if (!ScriviPng(doc_, p - 1, fattore, file, errore)) return false;
    numPagine_ = p;
    pagina_ = p;
    mostraPagina_ = p;
    f->MostraFilePagina(file);
    const bool ultima = p - 1 >= a;
    // Going back needs the earlier files kept and a page before this one in the range: with da =
    // 2, page 3 has no way back and page 4 has.
    const bool indietro = memPagine_ && p > da + 1;
    f->AbilitaComandi(indietro, indietro, !ultima, memPagine_, true);
    // The last page ends the loop without waiting, and the window is left open with its pages.
    if (ultima) {
      f->Messaggio(messaggi::Testo(MsgOggettoStampa::Terminata));
      break;
    }
    f->Continua();
    if (statoStampa_ != 0 || flagAnteprima_ || !f->Attivo()) break;
  }
  return true;
}

}  // namespace stampa
