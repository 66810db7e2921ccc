// The import layout chooser.
#include "common/MembriForm.h"
#include "lineaids/frmSelIniCarFile.h"

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "lineaids/frmSelIniCarFile_Messaggi.h"
#include "platform/linguaggio/Testo.h"
#include "platform/sistema/IniFile.h"

namespace {
bool Nome(const std::string& a, const char* b) { return vb::UgualeTesto(a, b); }
}  // namespace

frmSelIniCarFile::frmSelIniCarFile() : FinestraDialogo("frmSelIniCarFile") {
  SetCaption(messaggi::Testo(MsgSelIniCarFile::Titolo));
  // The list as designed, with its bottom margin inside the frame.
  Move(0, 0, 6060, 5580);
  SetBorderStyle(3);
  SetMinButton(false);
  SetMaxButton(false);
  ui::Controllo& lista = Crea(ui::Tipo::ListBox, "LisParamIni");
  lista.Move(180, 120, 4155, 4935);
  lista.SetTabIndex(0);
  ui::Controllo& ok = Crea(ui::Tipo::CommandButton, "comOk");
  ok.Move(4800, 1320, 975, 855);
  ok.SetCaption(messaggi::Testo(MsgSelIniCarFile::ComOk));
  ok.SetTabIndex(1);
  ui::Controllo& annulla = Crea(ui::Tipo::CommandButton, "ComAnnulla");
  annulla.Move(4800, 3000, 975, 795);
  annulla.SetCaption(messaggi::Testo(MsgSelIniCarFile::ComAnnulla));
  annulla.SetCancel(true);
  annulla.SetTabIndex(2);
}

// The prefix decides which ini sections PrepLista collects, so this has to be set before `mostra`.
// Anything but "Bar" selects the "LettMatrDafile" sections.
void frmSelIniCarFile::SetosDaChi(const std::string& psDaChi) {
  msDaChi = psDaChi;
  msPrefisso = vb::UgualeTesto(psDaChi, "Bar") ? "LettArtDafile" : "LettMatrDafile";
}

// False means that neither ini file has a matching section, so there is nothing to choose. On
// entry osLettArtDafile holds the section to preselect; when none matches, no row is selected
// here.
bool frmSelIniCarFile::mostra() {
  LisParamIni().Clear();
  masSezioni.clear();
  const Globali& g = G();
  // The order counts: a section found in both files is listed once, with the description from
  // gsFileIni.
  PrepLista(g.gsFileIni);
  PrepLista(g.gsFileIniDb);
  if (masSezioni.empty()) return false;
  for (size_t i = 0; i < masSezioni.size(); ++i) {
    if (vb::UgualeTesto(masSezioni[i], osLettArtDafile)) {
      LisParamIni().SetListIndex(static_cast<int>(i));
      break;
    }
  }
  return true;
}

void frmSelIniCarFile::PrepLista(const std::string& psFileIni) {
  if (psFileIni.empty()) return;
  const long lung = vb::Len(msPrefisso);
  for (const std::string& sezione : vb::SezioniProfilo(psFileIni)) {
    // Only the start of the name has to match: with the prefix "LettArtDafile" a section
    // "LettArtDafile2" is listed too.
    if (sezione.empty() || !vb::UgualeTesto(vb::Left(sezione, lung), msPrefisso)) continue;
    bool gia = false;
    for (const std::string& s : masSezioni) gia = gia || vb::UgualeTesto(s, sezione);
    if (gia) continue;
    std::string descr;
    vb::LeggiProfilo(psFileIni, sezione, "Descr", descr);
    // The list shows the description while masSezioni keeps the section name. Both grow together,
    // because `mostra` and comOk_Click use the row index to find the section; sorting the list or
    // adding to one alone would hand back the wrong layout.
    LisParamIni().AddItem(descr.empty() ? sezione : descr);
    masSezioni.push_back(sezione);
  }
}

void frmSelIniCarFile::comOk_Click() {
  const int scelta = LisParamIni().ListIndex();
  if (scelta < 0 || scelta >= static_cast<int>(masSezioni.size())) {
    // Nothing to hand back: as "&Annulla".
    ComAnnulla_Click();
    return;
  }
  // Result first, then Unload: the opener is called back from Form_Unload and must find both
  // values already set.
  obOk = true;
  osLettArtDafile = masSezioni[static_cast<size_t>(scelta)];
  Unload();
}

void frmSelIniCarFile::ComAnnulla_Click() {
  // osLettArtDafile is left alone, so obOk is what tells the opener that nothing was chosen.
  obOk = false;
  Unload();
}

void frmSelIniCarFile::Form_Load() {
  // Loading puts the prefix back to its default, so osDaChi has to be set after the load, not
  // before.
  msPrefisso = "LettArtDafile";
  AziendaUtil::CaricaFormPri(*this, 0, 0, 0, 0, 0, 0, 0, 1, 1, "");
  AziendaUtil::CaricaFormDop(*this, 0, 0, 0, 0, 0, 0, 1, 1);
}

void frmSelIniCarFile::Form_Unload(int& Cancel) {
  (void)Cancel;
  // Runs on confirmation and on cancelling alike; msDaChi goes along to tell the opener which of
  // its imports the answer belongs to.
  membri::Richiama(ofrmDett, "DopoSceIniLetFile", {vb::Variant(msDaChi)});
}

void frmSelIniCarFile::Click(ui::Controllo& c) {
  if (Nome(c.Name(), "comOk")) comOk_Click();
  else if (Nome(c.Name(), "ComAnnulla")) ComAnnulla_Click();
}

void frmSelIniCarFile::DblClick(ui::Controllo& c) {
  if (Nome(c.Name(), "LisParamIni")) LisParamIni_DblClick();
}

const ui::Membri& frmSelIniCarFile::MembriPerNome() const {
  using F = frmSelIniCarFile;
  // Built once and shared by all instances. The names are plain text matched at run time, so
  // renaming a member here breaks callers without any compile error. osDaChi goes through its
  // setter, which keeps the prefix in step.
  static const ui::Membri m =
      ui::MembriDi<F>()
          .Con(membri::ScalaEChiave<F>)
          .Leggi("obOk", &F::obOk)
          .Leggi("osLettArtDafile", &F::osLettArtDafile)
          .Proprieta("osDaChi", &F::osDaChi, &F::SetosDaChi)
          .Chiama("mostra", &F::mostra)
          .Chiama("PrepLista", [](F& f, ui::Argomenti& a) { f.PrepLista(a[0].ToString()); }, 1);
  return m;
}
