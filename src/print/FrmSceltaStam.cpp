// "Scelta della modalità di stampa": the code behind FrmSceltaStam.h, where its
// purpose is told. Its other parts: FrmSceltaStam_PdfEmail.cpp,
// FrmSceltaStam_SalPar.cpp, FrmSceltaStam_Stampanti.cpp.
#include "print/FrmSceltaStam.h"

#include <cmath>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/MembriForm.h"
#include "common/ParametriMenu.h"
#include "common/RisVid.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "common/modHTMLHelp.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/Percorsi.h"
#include "platform/stampa/Stampanti.h"
#include "platform/ui/Disposizione.h"
#include "print/AziendaUtilStampe.h"
#include "print/FrmVStampa.h"
#include "print/Stampa_Messaggi.h"

namespace {

using vb::FC;
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }

// A folder or file of the settings, written on Windows (C:\Velnor\...),
// where the file dialog finds it on this disk; empty stays empty.
std::string SuDisco(const std::string& percorso) { return percorso.empty() ? percorso : vb::PercorsoLocale(percorso); }

// A number as the mask "#" shows it: 0 is an empty box.
std::string Cancelletto(const vb::Variant& v) {
  const long n = FC().ValLong(v);
  return n == 0 ? std::string() : std::to_string(n);
}

// The range of pages kept in the options, in its two boxes.
void MostraPagine(ui::Controllo& da, ui::Controllo& a, const stampa::OpzioniStampa& o) {
  const std::string primo = Cancelletto(o.LeggiOpzione("PaginaDa"));
  const std::string ultimo = Cancelletto(o.LeggiOpzione("PaginaA"));
  da.SetText(primo);
  a.SetText(ultimo);
}

// The position in each array is the index of the option button: Click writes the string at that
// index into the options, and VisOpzFile compares against it to light the button. Reordering one
// side alone would store the wrong character. The empty qualifier means none.
constexpr const char* kSeparatori[4] = {"\t", ";", ",", " "};
constexpr const char* kQualificatori[3] = {"\"", "'", ""};

}  // namespace

// Crea comes first, so that the controls exist by the time Form_Initialize runs.
FrmSceltaStam::FrmSceltaStam() : ui::Form("FrmSceltaStam") {
  Crea();
  Form_Initialize();
}

// Raises the "object not set" error when no options were assigned. Handlers that can run before
// the caller assigns them test `ogOpzSta` themselves instead of calling this.
stampa::OpzioniStampa& FrmSceltaStam::Opz() const {
  if (!ogOpzSta) vb::Solleva(vb::ErrOggettoNonImpostato, vb::OpzSolleva{.origine = "FrmSceltaStam"});
  return *ogOpzSta;
}

// ------------------------------------------------------------------ layout

void FrmSceltaStam::Crea() {
  SetCaption(messaggi::Testo(MsgStampa::TitoloScelta));
  Move(0, 0, 13800, 7500);
  SetBorderStyle(3);
  SetMinButton(false);
  SetMaxButton(false);
  ui::Disposizione metti(*this);
  // Captions share the array name "lab". Their index is taken from the layout's counter, so
  // callers do not have to number them.
  auto etichetta = [&](ui::Controllo* cont, long x, long y, long w, const std::string& testo) -> ui::Controllo& {
    ui::Controllo& l = metti(ui::Tipo::Label, "lab", 2000 + metti.tab, cont, x, y, w, 255, testo);
    return l;
  };
  // The status line across the top.
  ui::Controllo& sta = metti(ui::Tipo::Label, "LabStaAttuale", -1, nullptr, 120, 90, 13440, 495);
  sta.SetBorderStyle(1);
  sta.SetWordWrap(true);
  sta.SetAlignment(2);

  // The left column.
  etichetta(nullptr, 120, 720, 1800, messaggi::Testo(MsgStampa::EtichStampantiDisponibili));
  ui::Controllo& tot = metti(ui::Tipo::Label, "labTotStamp", -1, nullptr, 1980, 720, 600, 255);
  tot.SetBorderStyle(1);
  tot.SetAlignment(1);
  metti(ui::Tipo::CheckBox, "CheNumPag", -1, nullptr, 120, 1065, 2640, 300, messaggi::Testo(MsgStampa::CheNumPag));
  ui::Controllo& fra =
      metti(ui::Tipo::Frame, "Fra", 0, nullptr, 120, 1440, 2640, 1755, messaggi::Testo(MsgStampa::CorniceStampaSu));
  // The order is fixed by the destination values: the button index is stored as it is in
  // `oiStaVid` and also selects the pane of the same number in "FraOpz".
  const MsgStampa dest[4] = {MsgStampa::OptStampaSuStampante, MsgStampa::OptStampaSuVideo, MsgStampa::OptStampaSuFile,
                             MsgStampa::OptStampaSuFissa};
  for (int i = 0; i < 4; ++i)
    metti(ui::Tipo::OptionButton, "OptStampaSu", i, &fra, 120, 270 + i * 360, 2400, 300, messaggi::Testo(dest[i]));
  metti(ui::Tipo::CommandButton, "ComChiudi", -1, nullptr, 120, 3360, 2640, 420, messaggi::Testo(MsgStampa::ComChiudi));
  metti(ui::Tipo::CommandButton, "ComSalOpz", -1, nullptr, 120, 3900, 2640, 420,
        messaggi::Testo(MsgStampa::ComSalvaOpzioni));
  metti(ui::Tipo::CommandButton, "ComCancOpz", -1, nullptr, 120, 4440, 2640, 420,
        messaggi::Testo(MsgStampa::ComCancOpzioni));
  metti(ui::Tipo::CommandButton, "ComUsaDef", -1, nullptr, 120, 4980, 2640, 420,
        messaggi::Testo(MsgStampa::ComStampantePredefinita));
  metti(ui::Tipo::CommandButton, "ComParIniPE", -1, nullptr, 120, 5520, 2640, 420,
        messaggi::Testo(MsgStampa::ComParIniPdfEmail));

  // The four panes, one over the other on the right.
  const MsgStampa titoli[4] = {MsgStampa::CorniceSceltaStampante, MsgStampa::CorniceOpzVideo, MsgStampa::CorniceOpzFile,
                               MsgStampa::CorniceOpzFissa};
  // Pane i belongs to destination i. All four have the same position and size, so
  // OptStampaSu_Click has to decide which one is seen.
  ui::Controllo* pane[4];
  for (int i = 0; i < 4; ++i)
    pane[i] = &metti(ui::Tipo::Frame, "FraOpz", i, nullptr, 2940, 720, 10620, 6255, messaggi::Testo(titoli[i]));

  // Printer pane.
  ui::Controllo* p = pane[0];
  metti(ui::Tipo::FlexGrid, "GriPri", -1, p, 120, 300, 10380, 2820);
  etichetta(p, 120, 3270, 1000, messaggi::Testo(MsgStampa::EtichCassetto));
  metti(ui::Tipo::ComboBox, "cboCassetti", -1, p, 1200, 3225, 6900, 315).SetStyle(2);
  etichetta(p, 120, 3690, 1000, messaggi::Testo(MsgStampa::EtichTipoCarta));
  metti(ui::Tipo::ComboBox, "cboTipoCarta", -1, p, 1200, 3645, 6900, 315).SetStyle(2);
  ui::Controllo& fv =
      metti(ui::Tipo::CheckBox, "CheForzaVert", -1, p, 120, 4110, 7980, 495, messaggi::Testo(MsgStampa::CheForzaVert));
  fv.SetWordWrap(true);
  etichetta(p, 120, 4755, 1860, messaggi::Testo(MsgStampa::EtichPagineDa));
  // The page range is shown in two panes: boxes 10 and 20 here, 30 and 40 in the preview pane. The
  // distance of 20 between twins is what txt_LostFocus uses to keep them equal.
  metti(ui::Tipo::TextBox, "txt", 10, p, 2040, 4710, 735, 315);
  etichetta(p, 2895, 4755, 300, messaggi::Testo(MsgStampa::EtichPagineA));
  metti(ui::Tipo::TextBox, "txt", 20, p, 3240, 4710, 735, 315);
  metti(ui::Tipo::CommandButton, "ComOpz", 0, p, 6900, 4680, 1200, 375, messaggi::Testo(MsgStampa::ComOpzioni))
      .SetVisible(false);
  metti(ui::Tipo::CheckBox, "ChePdfAutom", -1, p, 120, 5220, 2640, 300, messaggi::Testo(MsgStampa::ChePdfAutom));
  metti(ui::Tipo::CheckBox, "CheInviaEmail", -1, p, 2880, 5220, 2400, 300, messaggi::Testo(MsgStampa::CheInviaEmail));

  // Preview pane.
  p = pane[1];
  etichetta(p, 120, 420, 2400, messaggi::Testo(MsgStampa::EtichFattore));
  metti(ui::Tipo::Label, "labFatt", -1, p, 2640, 420, 900, 255).SetBorderStyle(1);
  etichetta(p, 120, 840, 2400, messaggi::Testo(MsgStampa::EtichMemorizza));
  metti(ui::Tipo::Label, "LabMemVid", -1, p, 2640, 840, 900, 255).SetBorderStyle(1);
  metti(ui::Tipo::CommandButton, "ComOpz", 1, p, 3780, 600, 1200, 375, messaggi::Testo(MsgStampa::ComCambia));
  etichetta(p, 120, 1335, 1860, messaggi::Testo(MsgStampa::EtichPagineDa));
  metti(ui::Tipo::TextBox, "txt", 30, p, 2040, 1290, 735, 315);
  etichetta(p, 2895, 1335, 300, messaggi::Testo(MsgStampa::EtichPagineA));
  metti(ui::Tipo::TextBox, "txt", 40, p, 3240, 1290, 735, 315);

  // File pane.
  p = pane[2];
  etichetta(p, 120, 420, 1300, messaggi::Testo(MsgStampa::EtichFileStampa));
  ui::Controllo& fn = metti(ui::Tipo::Label, "LabFileName", -1, p, 1440, 375, 5340, 495);
  fn.SetBorderStyle(1);
  fn.SetWordWrap(true);
  etichetta(p, 120, 1020, 1300, messaggi::Testo(MsgStampa::EtichFormato));
  metti(ui::Tipo::Label, "LabFileForm", -1, p, 1440, 975, 5340, 300).SetBorderStyle(1);
  metti(ui::Tipo::CommandButton, "ComOpz", 2, p, 6900, 375, 1200, 375, messaggi::Testo(MsgStampa::ComCambia));
  ui::Controllo& fs =
      metti(ui::Tipo::Frame, "Fra", 1, p, 120, 1440, 3840, 1755, messaggi::Testo(MsgStampa::CorniceSeparatore));
  // Same order as `kSeparatori`; the qualifiers below follow `kQualificatori` in the same way.
  const MsgStampa sep[4] = {MsgStampa::OptSepTabulatore, MsgStampa::OptSepPuntoVirgola, MsgStampa::OptSepVirgola,
                            MsgStampa::OptSepSpazio};
  for (int i = 0; i < 4; ++i)
    metti(ui::Tipo::OptionButton, "OptSepCampi", i, &fs, 120, 270 + i * 360, 3500, 300, messaggi::Testo(sep[i]));
  ui::Controllo& fq =
      metti(ui::Tipo::Frame, "Fra", 2, p, 4140, 1440, 3960, 1395, messaggi::Testo(MsgStampa::CorniceQualificatore));
  const MsgStampa del[3] = {MsgStampa::OptQualDoppio, MsgStampa::OptQualSingolo, MsgStampa::OptQualNessuno};
  for (int i = 0; i < 3; ++i)
    metti(ui::Tipo::OptionButton, "OptDelimStr", i, &fq, 120, 270 + i * 360, 3600, 300, messaggi::Testo(del[i]));
  metti(ui::Tipo::CheckBox, "CheNumNoForm", -1, p, 120, 3360, 4500, 300, messaggi::Testo(MsgStampa::CheNumNoForm));

  // Fixed-length pane.
  p = pane[3];
  metti(ui::Tipo::FlexGrid, "GriPorte", -1, p, 120, 300, 10380, 2220);
  etichetta(p, 120, 2670, 1300, messaggi::Testo(MsgStampa::EtichFileStampa));
  ui::Controllo& ff = metti(ui::Tipo::Label, "LabFileStampaFis", -1, p, 1440, 2625, 5340, 300);
  ff.SetBorderStyle(1);
  metti(ui::Tipo::CommandButton, "ComOpz", 3, p, 6900, 2595, 1200, 375, messaggi::Testo(MsgStampa::ComNomeFile));
  const std::pair<const char*, MsgStampa> numeri[4] = {{"TxtFisMrAlt", MsgStampa::EtichRigheAlto},
                                                       {"TxtFisMrBas", MsgStampa::EtichRigheBasso},
                                                       {"TxtFisColonne", MsgStampa::EtichColonne},
                                                       {"TxtFisRighe", MsgStampa::EtichRighePagina}};
  // Lays the four boxes out in two rows of two. For i = 3, x is 120 + 4020 = 4140 and y is 3150 +
  // 420 = 3570, with the box itself 2220 to the right of its caption.
  for (int i = 0; i < 4; ++i) {
    const long x = 120 + (i % 2) * 4020, y = 3150 + (i / 2) * 420;
    etichetta(p, x, y + 45, 2100, messaggi::Testo(numeri[i].second));
    metti(ui::Tipo::TextBox, numeri[i].first, -1, p, x + 2220, y, 900, 315);
  }
  etichetta(p, 120, 4035, 2100, messaggi::Testo(MsgStampa::EtichInizioCompresso));
  metti(ui::Tipo::TextBox, "TxtFisCodIniComp", -1, p, 2340, 3990, 1700, 315);
  etichetta(p, 4140, 4035, 2100, messaggi::Testo(MsgStampa::EtichFineCompresso));
  metti(ui::Tipo::TextBox, "TxtFisCodFinComp", -1, p, 6360, 3990, 1700, 315);
  metti(ui::Tipo::CheckBox, "CheFisUtilComp", -1, p, 120, 4455, 3000, 300, messaggi::Testo(MsgStampa::CheFisUtilComp));

  CreaSalPar();
  CreaPdfEmail();
}

// ------------------------------------------------------------------ services

FrmSceltaStam::Servizi& FrmSceltaStam::Serv() {
  static Servizi s;
  // The flag is raised before the defaults are installed, so if ServiziPredefiniti calls Serv()
  // itself it receives `s` instead of starting over.
  static bool pronti = false;
  if (!pronti) {
    pronti = true;
    ServiziPredefiniti();
  }
  return s;
}

// ------------------------------------------------------------------ loading

void FrmSceltaStam::Form_Load() {
  // Prepares the window without needing any options: it can run before the caller has set
  // `ogOpzSta`. What depends on the options is filled in afterwards by VisDecodOk and
  // Form_Activate.
  mbInAttivazione = false;
  SetKeyPreview(true);
  SetHelpContextID(88);
  mbCancOpz = true;
  try {
    msNoCassetti = Serv().ParPers("Tutti", "StampantiNoCassetti");
  } catch (...) {
    msNoCassetti.clear();
  }
  // Puts a comma at both ends, so that every entry stands between two commas: "Uno,Due" becomes
  // ",Uno,Due,". The word "tutte", in any case, is left as it is, and so is an empty setting.
  if (!msNoCassetti.empty() && vb::LCase(msNoCassetti) != "tutte") {
    if (msNoCassetti.front() != ',') msNoCassetti = "," + msNoCassetti;
    if (msNoCassetti.back() != ',') msNoCassetti += ",";
  }
  RiempiGriglie();
  // Stays false when there are no options, when the option was never written, or when reading it
  // fails.
  bool numPag = false;
  try {
    if (ogOpzSta) {
      const vb::Variant v = ogOpzSta->LeggiOpzione("MostraNumPag");
      numPag = !v.IsEmpty() && v.ToBool();
    }
  } catch (...) {
    numPag = false;
  }
  // The flag marks these values as written by code and not by the user; Form_Activate raises it
  // for the same reason.
  mbInAttivazione = true;
  C("CheNumPag").SetValue(numPag ? 1 : 0);
  C("ChePdfAutom").SetValue(0);
  C("CheInviaEmail").SetValue(0);
  mbInAttivazione = false;
  // Gives the setting in upper case, so "s" and "S" both count as yes. A setting that cannot be
  // read becomes an empty text, which counts as no.
  auto par = [](const char* n) {
    try {
      return vb::UCase(Serv().LeggiParEmail(n).ToString());
    } catch (...) {
      return std::string();
    }
  };
  // The PDF box needs at least one of the two PDF settings at "S". The e-mail box needs that and
  // "StampeEmail" as well, since an e-mail depends on the PDF.
  if (par("UsaPdfCreator") != "S" && par("UsaPdf995") != "S") {
    C("ChePdfAutom").SetVisible(false);
    C("CheInviaEmail").SetVisible(false);
  } else {
    C("ChePdfAutom").SetVisible(true);
    C("CheInviaEmail").SetVisible(par("StampeEmail") == "S");
  }
  osRisVidKey = "StaVid";
  // The window object is reused, so scaling at every loading would multiply sizes already scaled.
  // The flag is raised before the attempt, so a failed scaling is not tried again.
  if (!mbScalata) {
    mbScalata = true;
    double fattore = -2;
    try {
      RisVid::ScalaForm(*this, 0, fattore);
    } catch (...) {
      // Scaling is cosmetic: without it the window keeps its designed sizes.
    }
  }
  // A new loading starts from the design choices (no handler writes them
  // into the options of a previous opening).
  mbInCarica = true;
  C("PicSalPar").SetVisible(false);
  C("PicPdfEmail").SetVisible(false);
  C("OptPEDove", 0).SetValue(-1);
  C("OptIniPers").SetValue(-1);
  C("OptSalInStamp").SetValue(-1);
  // Only a starting choice: VisOpzFile lights the button that matches the options. A separator or
  // qualifier outside the two arrays leaves these first buttons lit without changing the options.
  C("OptSepCampi", 0).SetValue(-1);
  C("OptDelimStr", 0).SetValue(-1);
  mbInCarica = false;
}

// Brings the PDF and e-mail boxes in line with the options. A hidden PDF box counts as off
// whatever the option says, and the e-mail box can be used only with the PDF on. The e-mail box is
// only ever turned on here, because Form_Load has already cleared it.
void FrmSceltaStam::Form_Activate() {
  if (!ogOpzSta) return;
  mbInAttivazione = true;
  ui::Controllo& pdf = C("ChePdfAutom");
  ui::Controllo& email = C("CheInviaEmail");
  const bool pdfSi = ogOpzSta->LeggiOpzione("PdfAutomAbil").ToBool() && pdf.Visible();
  pdf.SetValue(pdfSi ? 1 : 0);
  email.SetEnabled(pdfSi);
  if (ogOpzSta->LeggiOpzione("EmailInvia").ToBool() && email.Visible()) email.SetValue(1);
  // Pending events are processed while the flag is still up, so those caused by the writes above
  // are not taken for the user's clicks.
  ui::DoEvents();
  mbInAttivazione = false;
}

// Fills the window from the options. Call it after Load and after setting `ogOpzSta`, which Opz()
// requires, and show the window only when it returns true. While a print is running it warns and
// returns false before touching the options.
bool FrmSceltaStam::VisDecodOk() {
  if (G().giStaAtt == 1) {
    vb::MsgBox(messaggi::Testo(MsgStampa::StampaInEsecuzione), vb::vbCritical | vb::vbOKOnly);
    return false;
  }
  stampa::OpzioniStampa& o = Opz();
  ImpostaCboCassetti();
  ImpostaCboTipoCarta();
  VisStaAttuale();
  for (int i = 0; i < 4; ++i) C("OptStampaSu", i).SetEnabled(!o.StampaSuEsclusa(i));
  // A destination outside 0 to 3 selects no button and leaves the panes as they are. Otherwise the
  // handler is called directly, so the right pane comes to the front without relying on the
  // button's event.
  const int dest = o.oiStaVid;
  if (dest >= 0 && dest <= 3) {
    C("OptStampaSu", dest).SetValue(-1);
    OptStampaSu_Click(dest);
  }
  // The options keep yes as -1 and a check box shows it as 1. Click makes the opposite conversion
  // when it writes back.
  C("CheForzaVert").SetValue(o.ForzaVert != 0 ? 1 : 0);
  MostraPagine(txt(10), txt(20), o);
  VisOpzVideo();
  VisOpzFile();
  VisOpzFissa();
  return true;
}

// Refuses to close, through Cancel, while the options could not be printed: a file or fixed-length
// destination without a name, or a first page beyond the last. Without options there is nothing to
// check.
void FrmSceltaStam::Form_Unload(int& Cancel) {
  if (ogOpzSta && C("PicSalPar").Visible()) C("PicSalPar").SetVisible(false);
  if (ogOpzSta) {
    const stampa::OpzioniStampa& o = *ogOpzSta;
    if ((o.oiStaVid == stampa::StaFile && o.FileName.empty()) ||
        (o.oiStaVid == stampa::StaFissa && o.FisFileName.empty())) {
      vb::MsgBox(messaggi::Testo(MsgStampa::NomeFileObbligatorio));
      Cancel = 1;
      return;
    }
    // Two empty boxes are 0 and 0 and pass, and so does an empty start with 8 as the end. A start
    // of 5 with an empty end compares 5 with 0 and is refused.
    if (FC().ValLong(o.LeggiOpzione("PaginaDa")) > FC().ValLong(o.LeggiOpzione("PaginaA"))) {
      vb::MsgBox(messaggi::Testo(MsgStampa::PaginaDaMaggiore));
      Cancel = 1;
      return;
    }
  }
  mainDdt::ChiudiProgramma(0);
}

// ------------------------------------------------------------------ destination and panes

void FrmSceltaStam::OptStampaSu_Click(int index) {
  // The panes lie one over the other: the others are also hidden, so that
  // none shows through the one in front.
  for (int i = 0; i < 4; ++i) {
    // All four are disabled first, so that after the loop only the chosen pane can take input. The
    // index must be 0 to 3, as it is also used for the frame and stored as the destination.
    C("FraOpz", i).SetEnabled(false);
    C("FraOpz", i).SetVisible(i == index);
  }
  C("FraOpz", index).SetEnabled(true);
  C("FraOpz", index).ZOrder();
  if (index == stampa::StaVideo) Opz().ImpProporzione(true);
  Opz().oiStaVid = index;
  VisStaAttuale();
}

void FrmSceltaStam::VisOpzFile() {
  stampa::OpzioniStampa& o = Opz();
  C("LabFileName").SetCaption(o.FileName);
  C("LabFileForm").SetCaption(stampa::OpzioniStampa::DecodOpzione(o.FileForm));
  if (o.FileForm == stampa::FormTesto) {
    C("Fra", 1).SetEnabled(true);
    C("Fra", 2).SetEnabled(true);
  } else {
    // Done before the buttons and the check box are set, so they show the values that
    // AdeguaFormato leaves in the options.
    o.AdeguaFormato();
  }
  C("CheNumNoForm").SetEnabled(o.FileForm == stampa::FormTesto || o.FileForm == stampa::FormExcel);
  for (int i = 0; i < 4; ++i)
    if (o.SepCampi == kSeparatori[i]) C("OptSepCampi", i).SetValue(-1);
  for (int i = 0; i < 3; ++i)
    if (o.DelimStr == kQualificatori[i]) C("OptDelimStr", i).SetValue(-1);
  C("CheNumNoForm").SetValue(o.NumNoForm == -1 ? 1 : 0);
}

void FrmSceltaStam::VisOpzFissa() {
  const stampa::OpzioniStampa& o = Opz();
  C("CheFisUtilComp").SetValue(o.FisUtilComp != 0 ? 1 : 0);
  C("TxtFisMrAlt").SetText(std::to_string(o.FisMrAlt));
  C("TxtFisMrBas").SetText(std::to_string(o.FisMrBas));
  C("TxtFisRighe").SetText(std::to_string(o.FisRighe));
  C("TxtFisColonne").SetText(std::to_string(o.FisColonne));
  C("TxtFisCodFinComp").SetText(o.FisCodFinComp);
  C("TxtFisCodIniComp").SetText(o.FisCodIniComp);
  C("LabFileStampaFis").SetCaption(o.FisFileName);
}

void FrmSceltaStam::VisOpzVideo() {
  const stampa::OpzioniStampa& o = Opz();
  // The factor is shown as a percentage: 0.75 appears as 75. Rounding removes the tail that a
  // float leaves when widened to double, as with 1.1.
  C("labFatt").SetCaption(vb::Variant(FC().Arrotonda(static_cast<double>(o.Fatt) * 100)).ToString());
  C("LabMemVid")
      .SetCaption(o.MemVid == 1 ? messaggi::Testo(MsgStampa::VoceMemVidSi) : messaggi::Testo(MsgStampa::VoceNo));
  MostraPagine(txt(30), txt(40), o);
}

// Gives the major version, the part before the first dot: "16.0" gives 16, and a text without a
// dot is read whole. Any failure gives -1, which ComOpz_Click takes as no Excel format to offer.
int FrmSceltaStam::LeggiVersExcel() {
  try {
    const std::string v = Serv().VersioneFoglio();
    const auto punto = v.find('.');
    return FC().ValInt(punto == std::string::npos ? v : v.substr(0, punto));
  } catch (...) {
    return -1;
  }
}

void FrmSceltaStam::ComOpz_Click(int index) {
  stampa::OpzioniStampa& o = Opz();
  const long flags = ui::cdlOFNOverwritePrompt | ui::cdlOFNHideReadOnly | ui::cdlOFNPathMustExist |
                     ui::cdlOFNNoReadOnlyReturn;
  switch (index) {
    case 0:
      o.ImpProporzione(false);
      break;
    case 1: {
      // A factor of 0 counts as full size, so the slider does not open at zero.
      if (o.Fatt == 0) o.Fatt = 1;
      const double s = G().gdRisVidStaVid;
      auto par = std::make_unique<frmVStaPar>();
      par->Load();
      // The slider shows the factor relative to the screen's own. With a factor of 1.5 and `s`
      // 1.25 it opens at 120, and on return 120 / 100 * 1.25 gives 1.5 again. When `s` is not
      // positive the division is skipped and 1.5 opens at 150.
      const int inizio = s > 0 ? static_cast<int>(FC().Arrotonda(o.Fatt / s * 100))
                               : static_cast<int>(std::floor(o.Fatt * 100));
      par->C("VsbProp").SetValue(inizio);
      par->C("CheMemVid").SetValue(o.MemVid);
      vb::FunzioniComuniUi::PosizForm(*par, {.modale = 1});
      // Both values are read before the Unload below, and whatever the controls hold is taken
      // over. The Caricata test avoids a second Unload when the user has already closed the
      // window.
      const int v = par->C("VsbProp").Value();
      o.Fatt = s > 0 ? static_cast<float>(FC().Arrotonda(v / 100.0 * s,
          {.esponente = -4})) : static_cast<float>(v / 100.0);
      o.MemVid = par->C("CheMemVid").Value();
      if (par->Caricata()) par->Unload();
      o.ImpProporzione(true);
      VisOpzVideo();
      break;
    }
    case 2: {
      o.ImpProporzione(false);
      codFile.DialogTitle = messaggi::Testo(MsgStampa::TitoloFileStampa);
      // A negative version drops the Excel entry from the filter; otherwise the extension is xlsx
      // from version 12 on and xls before. The number of entries matters again when the chosen
      // format is worked out below.
      const int v = LeggiVersExcel();
      if (v < 0) codFile.Filter = "Compatibile Excel|*.csv;*.txt|Testo|*.txt";
      else
        codFile.Filter = std::string("Formato Excel|*.") + (v >= 12 ? "xlsx" : "xls") +
                         "|Compatibile Excel|*.csv;*.txt|Testo|*.txt";
      codFile.InitDir = SuDisco(o.PathDefault);
      codFile.Flags = flags;
      codFile.CancelError = false;
      codFile.FileName = SuDisco(o.FileName);
      // A cancelled dialog leaves the file and its format as they were.
      if (!codFile.ShowSave()) break;
      o.FileName = codFile.FileName;
      msCartellaScelta = FC().CartellaDaPercorso(codFile.FileName);
      // FilterIndex counts from 1. Without the Excel entry, 1 and 2 become formats 0 and 1. With
      // it, 1 is Excel and the others move by one, so 2 and 3 again become 0 and 1. A change to
      // the filter text has to be matched here.
      if (v < 0) o.FileForm = codFile.FilterIndex - 1;
      else o.FileForm = codFile.FilterIndex == 1 ? stampa::FormExcel : codFile.FilterIndex - 2;
      VisOpzFile();
      break;
    }
    case 3:
      o.ImpProporzione(false);
      codFile.DialogTitle = messaggi::Testo(MsgStampa::TitoloFileStampa);
      codFile.Filter = "Testo|*.txt";
      // The dialog object is shared with the file pane, which may have left a higher index than
      // this single filter has.
      codFile.FilterIndex = 1;
      codFile.InitDir = SuDisco(o.PathDefault);
      codFile.Flags = flags;
      codFile.CancelError = false;
      // When `FisStampante` is not 0 the target is a port, which makes no sense as a proposed file
      // name, so the dialog opens with an empty one.
      codFile.FileName = o.FisStampante != 0 ? std::string() : SuDisco(o.FisFileName);
      // A cancelled dialog leaves the target (file or port) as it was.
      if (!codFile.ShowSave()) break;
      o.FisFileName = codFile.FileName;
      msCartellaScelta = FC().CartellaDaPercorso(codFile.FileName);
      C("LabFileStampaFis").SetCaption(o.FisFileName);
      // Marks the target as a file, no longer a port. It precedes VisStaAttuale so that the status
      // line is built from the new state.
      o.FisStampante = 0;
      VisStaAttuale();
      break;
    default:
      break;
  }
}

void FrmSceltaStam::txt_LostFocus(int index) {
  // Boxes from 1000 up do not hold page numbers and never reach the page options. Of these, only
  // indexes ending in 17 or 19, such as 1017, are formatted, and only if the text differs from the
  // one GotFocus saved in Tag.
  if (index >= 1000) {
    if ((index % 100 == 17 || index % 100 == 19) && txt(index).Text() != txt(index).Tag().ToString())
      vb::FunzioniComuniUi::EsceCampo(txt(index), 3, "0");
    return;
  }
  ui::Controllo& t = txt(index);
  // The box is put in order first, so the option receives the number the user sees afterwards.
  vb::FunzioniComuniUi::EsceCampo(t, 5, "#");
  Opz().ScriviOpzione(index == 10 || index == 30 ? "PaginaDa" : "PaginaA", 12, vb::Variant(static_cast<int>(FC().ValInt(t.Text()))));
  // Finds the same box in the other pane: 10 goes to 30 and 20 to 40, while 30 goes back to 10 and
  // 40 to 20. Without the copy, switching between printer and preview would show an old range.
  const int gemello = index > 29 ? index - 20 : index + 20;
  if (Esiste("txt", gemello)) {
    txt(gemello).SetText(t.Text());
    txt(gemello).SetBackColor(t.BackColor());
  }
}

// ------------------------------------------------------------------ events

void FrmSceltaStam::Click(ui::Controllo& c) {
  // While Form_Load sets the starting choices, no click may reach the options, which could still
  // be those of the previous opening.
  if (mbInCarica) return;
  const std::string& n = c.Name();
  const int i = c.Index();
  if (Nome(n, "OptStampaSu")) {
    // Acts only for the button that is now on; the one being turned off must not select its own
    // pane.
    if (c.Value() != 0) OptStampaSu_Click(i);
  } else if (Nome(n, "ComChiudi")) {
    Unload();
  } else if (Nome(n, "ComOpz")) {
    ComOpz_Click(i);
  } else if (Nome(n, "OptSepCampi")) {
    if (c.Value() != 0 && i >= 0 && i < 4) {
      Opz().SepCampi = kSeparatori[i];
      VisStaAttuale();
    }
  } else if (Nome(n, "OptDelimStr")) {
    if (c.Value() != 0 && i >= 0 && i < 3) {
      Opz().DelimStr = kQualificatori[i];
      VisStaAttuale();
    }
  } else if (Nome(n, "CheNumNoForm")) {
    Opz().NumNoForm = c.Value() == 1 ? -1 : 0;
  } else if (Nome(n, "CheForzaVert")) {
    Opz().ForzaVert = c.Value() == 1 ? -1 : 0;
    VisStaAttuale();
  } else if (Nome(n, "CheFisUtilComp")) {
    Opz().FisUtilComp = c.Value() == 1 ? -1 : 0;
    VisStaAttuale();
  } else if (Nome(n, "CheNumPag")) {
    // Tests the pointer instead of calling Opz(), because Form_Load writes this box when
    // `mbInCarica` is down and the options may not be set yet.
    if (ogOpzSta) ogOpzSta->ScriviOpzione("MostraNumPag", 12, vb::Variant(c.Value() == 1));
  } else if (Nome(n, "GriPri")) {
    GriPri_Click();
  } else if (Nome(n, "GriPorte")) {
    griPorte_Click();
  } else if (Nome(n, "ComUsaDef")) {
    ComUsaDef_Click();
  } else if (Nome(n, "cboCassetti")) {
    cboCassetti_Click();
  } else if (Nome(n, "cboTipoCarta")) {
    cboTipoCarta_Click();
  } else if (Nome(n, "ComSalOpz")) {
    // Saving and cancelling the options share one handler; the argument tells them apart, true
    // being the cancelling.
    ComSalOpz_Click(false);
  } else if (Nome(n, "ComCancOpz")) {
    ComSalOpz_Click(true);
  } else if (Nome(n, "ComSelTutto")) {
    SelDeselSalOpz(true);
  } else if (Nome(n, "ComDeSelTutto")) {
    SelDeselSalOpz(false);
  } else if (Nome(n, "ComAnnulla")) {
    C("PicSalPar").SetVisible(false);
  } else if (Nome(n, "ComOk")) {
    comOk_Click();
  } else if (Nome(n, "ChePdfAutom")) {
    ChePdfAutom_Click();
  } else if (Nome(n, "CheInviaEmail")) {
    CheInviaEmail_Click();
  } else if (Nome(n, "ComParIniPE")) {
    ComParIniPE_Click();
  } else {
    // Names not known here are passed on to the PDF and e-mail part. A new control of this window
    // therefore needs its own branch above.
    ClickPdfEmail(c);
  }
}

void FrmSceltaStam::DblClick(ui::Controllo& c) {
  // Only frame 0, around the destination buttons, reacts. Frames 1 and 2 bear the same name but
  // hold the separators and the qualifiers.
  if (Nome(c.Name(), "Fra") && c.Index() == 0) Opz().ImpDefault(true);
}

// Selects the whole text so that typing replaces it, and saves it in Tag, where txt_LostFocus
// looks to see whether it was changed.
void FrmSceltaStam::GotFocus(ui::Controllo& c) {
  if (c.tipo() != ui::Tipo::TextBox) return;
  c.SetSelStart(0);
  c.SetSelLength(vb::Len(c.Text()));
  c.SetTag(vb::Variant(c.Text()));
}

// Typed values enter the options only here, when the box loses the focus. Without options nothing
// is done, where Opz() would raise an error.
void FrmSceltaStam::LostFocus(ui::Controllo& c) {
  if (!ogOpzSta) return;
  const std::string& n = c.Name();
  stampa::OpzioniStampa& o = *ogOpzSta;
  if (Nome(n, "txt")) txt_LostFocus(c.Index());
  else if (Nome(n, "TxtFisMrAlt")) o.FisMrAlt = FC().ValInt(c.Text());
  else if (Nome(n, "TxtFisMrBas")) o.FisMrBas = FC().ValInt(c.Text());
  else if (Nome(n, "TxtFisColonne")) o.FisColonne = FC().ValInt(c.Text());
  else if (Nome(n, "TxtFisRighe")) o.FisRighe = FC().ValInt(c.Text());
  else if (Nome(n, "TxtFisCodIniComp")) o.FisCodIniComp = c.Text();
  else if (Nome(n, "TxtFisCodFinComp")) o.FisCodFinComp = c.Text();
}

// Form_KeyDown leaves Enter alone in this grid so that it can act here like a click on the row.
void FrmSceltaStam::KeyDown(ui::Controllo& c, int& KeyCode, int Shift) {
  (void)Shift;
  if (Nome(c.Name(), "GriPri") && KeyCode == ui::vbKeyReturn) GriPri_Click();
}

void FrmSceltaStam::Form_KeyDown(int& KeyCode, int Shift) {
  if (modHTMLHelp::GestTastoF1(KeyCode, Shift, *this, -1)) return;
  try {
    // Enter works like Tab: plain Enter or Shift+Enter is passed to SpostaFocus with the Shift
    // state. Clearing KeyCode afterwards keeps the control from acting on the same key.
    if (KeyCode == ui::vbKeyReturn && (Shift == 0 || Shift == 1)) {
      ui::Controllo* a = ActiveControl();
      // In the printer grid Enter picks the printer of the row.
      if (a && Nome(a->Name(), "GriPri")) return;
      FunVarie::SpostaFocus(1, vb::Variant(Shift));
      KeyCode = 0;
    }
  } catch (...) {
    // Enter moves the focus only; a box that cannot take it leaves it where it is.
  }
}

void FrmSceltaStam::Form_KeyPress(int& KeyAscii) {
  // Enter has already been dealt with on key-down. Clearing the character keeps it and Escape from
  // reaching the box as typed input.
  if (KeyAscii == ui::vbKeyEscape || KeyAscii == ui::vbKeyReturn) KeyAscii = 0;
}

const ui::Membri& FrmSceltaStam::MembriPerNome() const {
  using F = FrmSceltaStam;
  // Built once and shared by every instance, since it holds pointers to members and not their
  // values. `oiRichDatiEmail` is given a conversion because a value set by name arrives as a
  // Variant.
  static const ui::Membri m =
      ui::MembriDi<F>()
          .Campo("odRisVidVal", &F::odRisVidVal)
          .Campo("osRisVidKey", &F::osRisVidKey)
          .Campo("oiRichDatiEmail", &F::oiRichDatiEmail, &vb::Variant::ToDouble)
          .Con(membri::TastoSuTxt<F>);
  return m;
}

// The only instance for the whole program, never deleted. Fields such as `mbScalata` and
// `ogOpzSta` keep their values from one opening to the next, so callers must set the options again
// each time.
FrmSceltaStam& FrmSceltaStamGlob() {
  static FrmSceltaStam* f = new FrmSceltaStam();
  return *f;
}
