// The option-saving panel of the print setup window: the current options of
// the print written into, or deleted from, this terminal's ini or the one
// common to all terminals, in the print's own section or in the defaults
// of every print, option by option.
#include <cstdio>

#include "common/Globali.h"
#include "common/mainDdt.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/MsgBox.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Disposizione.h"
#include "print/AziendaUtilStampe.h"
#include "print/FrmSceltaStam.h"
#include "print/Stampa_Messaggi.h"

namespace {

using vb::FC;

// Labels of the boxes 0 to 24, and the order in which they are written.
constexpr MsgStampa kEtichette[25] = {
    MsgStampa::EtichSalvaDove,
    MsgStampa::EtichSalvaForzaVert,
    MsgStampa::EtichSalvaFile,
    MsgStampa::EtichSalvaFormato,
    MsgStampa::EtichSalvaPath,
    MsgStampa::EtichSalvaSeparatore,
    MsgStampa::EtichSalvaQualificatore,
    MsgStampa::EtichSalvaNumNoForm,
    MsgStampa::EtichFattore,
    MsgStampa::EtichSalvaMemVid,
    MsgStampa::EtichSalvaFisFile,
    MsgStampa::EtichSalvaFisSu,
    MsgStampa::EtichSalvaFisAlto,
    MsgStampa::EtichSalvaFisBasso,
    MsgStampa::EtichSalvaFisColonne,
    MsgStampa::EtichSalvaFisRighe,
    MsgStampa::EtichSalvaIniComp,
    MsgStampa::EtichSalvaFinComp,
    MsgStampa::EtichSalvaFisComp,
    MsgStampa::EtichSalvaStampante,
    MsgStampa::EtichSalvaPorta,
    MsgStampa::EtichCassetto,
    MsgStampa::ChePdfAutom,
    MsgStampa::CheInviaEmail,
    MsgStampa::EtichTipoCarta,
};
// Row r of the panel holds box kOrdine[r]: box 24 comes right after the tray box 21, so row 22
// holds box 24, row 23 box 22 and row 24 box 23. The table must list each number from 0 to 24
// once, because SelDeselSalOpz and comOk_Click address the boxes by number and expect them all to
// exist.
constexpr int kOrdine[25] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 22, 23};
// Ini keys indexed by box number, not by row, in step with kEtichette and with the cases of
// Valore. A new option needs an entry at the same index in all three, plus a place in kOrdine.
constexpr const char* kChiavi[25] = {
    "StaVid", "ForzaVert", "FileName", "FileForm", "PathDefault", "SepCampi", "DelimStr", "NumNoForm", "Fatt",
    "MemVid", "FisFileName", "FisStampante", "FisMrAlt", "FisMrBas", "FisColonne", "FisRighe", "FisCodIniComp",
    "FisCodFinComp", "FisUtilComp", "NomeStampante", "NomePorta", "Cassetto", "PdfNomeAutom", "InviaEmail",
    "TipoCarta"};

// True is stored in the ini as "-1" and false as "0".
std::string Vero(int v) { return v == -1 ? "-1" : "0"; }
std::string SiNo(bool v) { return v ? messaggi::Testo(MsgStampa::VoceSi) : messaggi::Testo(MsgStampa::VoceNo); }

// A single-precision number as text, without trailing zeros.
std::string TestoSingolo(double v) {
  char b[64];
  // Six significant digits at most: 1.0 gives "1" and 0.85 gives "0.85". From a million upwards %g
  // turns to exponent notation.
  std::snprintf(b, sizeof b, "%.6g", v);
  return b;
}

// The label that shows the value of box i (box 24 uses the one of 22).
int EtichettaValore(int i) { return i == 24 ? 22 : (i == 22 || i == 23 ? -1 : i); }

}  // namespace

// Builds the panel hidden, over the whole window. Box, caption and value label share an index, so
// the other methods reach them by name and number. The values are left blank here and are filled
// in by MettiValOpz each time the panel is opened.
void FrmSceltaStam::CreaSalPar() {
  ui::Controllo& pic = Form::Crea(ui::Tipo::PictureBox, "PicSalPar");
  pic.Move(0, 0, ScaleWidth(), ScaleHeight());
  pic.SetBackColor(ui::vbButtonFace);
  pic.SetVisible(false);
  ui::Disposizione metti(*this, 500);
  for (int r = 0; r < 25; ++r) {
    const int i = kOrdine[r];
    // Rows are 270 apart: the first is at 120 and the last, r = 24, at 120 + 24 * 270 = 6600.
    const long y = 120 + r * 270;
    metti(ui::Tipo::CheckBox, "Che", i, &pic, 120, y, 375, 255);
    metti(ui::Tipo::Label, "LabDaSalvare", i, &pic, 540, y + 15, 4740, 255, messaggi::Testo(kEtichette[i]));
    // Boxes 22 and 23 get no value label. Box 24 creates label 22, so the labels run from 0 to 22
    // without a gap; MettiValOpz must go through the same mapping to find them.
    const int v = EtichettaValore(i);
    if (v >= 0) metti(ui::Tipo::Label, "LabValParam", v, &pic, 5340, y + 15, 4260, 255).SetBorderStyle(1);
  }
  ui::Controllo& fq = metti(ui::Tipo::Frame, "FraQualeIni", -1, &pic, 9720, 120, 3840, 1035,
                            messaggi::Testo(MsgStampa::CorniceDoveSalvare));
  // Each pair of option buttons sits in its own frame, which keeps the choice of the file apart
  // from the choice of the section. One button of each pair starts selected, so comOk_Click need
  // read only one of the two.
  metti(ui::Tipo::OptionButton, "OptIniPers", -1, &fq, 120, 270, 3600, 300, messaggi::Testo(MsgStampa::OptIniPers))
      .SetValue(-1);
  metti(ui::Tipo::OptionButton, "OptIniStd", -1, &fq, 120, 630, 3600, 300, messaggi::Testo(MsgStampa::OptIniStd));
  ui::Controllo& fd = metti(ui::Tipo::Frame, "FraDoveSalva", -1, &pic, 9720, 1275, 3840, 1035,
                            messaggi::Testo(MsgStampa::CorniceZonaParametri));
  metti(ui::Tipo::OptionButton, "OptSalInStamp", -1, &fd, 120, 270, 3600, 300,
        messaggi::Testo(MsgStampa::OptSalInStamp))
      .SetValue(-1);
  metti(ui::Tipo::OptionButton, "OptSalInDef", -1, &fd, 120, 630, 3600, 300, messaggi::Testo(MsgStampa::OptSalInDef));
  metti(ui::Tipo::CommandButton, "ComSelTutto", -1, &pic, 9720, 2520, 3840, 420,
        messaggi::Testo(MsgStampa::ComSelTutto));
  metti(ui::Tipo::CommandButton, "ComDeSelTutto", -1, &pic, 9720, 3060, 3840, 420,
        messaggi::Testo(MsgStampa::ComDeselTutto));
  metti(ui::Tipo::CommandButton, "ComOk", -1, &pic, 9720, 5640, 3840, 420, messaggi::Testo(MsgStampa::ComSalvare));
  metti(ui::Tipo::CommandButton, "ComAnnulla", -1, &pic, 9720, 6180, 3840, 420,
        messaggi::Testo(MsgStampa::ComAnnullaSalva));
}

// Opens the same panel for saving (pbCanc false) or for deleting (pbCanc true). Values are
// refreshed and all boxes ticked at each opening, so a selection made earlier is not kept.
void FrmSceltaStam::ComSalOpz_Click(bool pbCanc) {
  MettiValOpz();
  SelDeselSalOpz(true);
  ui::Controllo& pic = C("PicSalPar");
  pic.SetVisible(true);
  pic.ZOrder();
  // The mode has to outlive this call: comOk_Click reads it when the user confirms, and the
  // captions set below only tell the user which mode is on.
  mbCancOpz = pbCanc;
  C("FraQualeIni")
      .SetCaption(pbCanc ? messaggi::Testo(MsgStampa::CorniceDoveCancellare)
                         : messaggi::Testo(MsgStampa::CorniceDoveSalvare));
  C("ComOk").SetCaption(pbCanc ? messaggi::Testo(MsgStampa::ComCancellare) : messaggi::Testo(MsgStampa::ComSalvare));
}

void FrmSceltaStam::SelDeselSalOpz(bool pbSelez) {
  for (int i = 0; i < 25; ++i) C("Che", i).SetValue(pbSelez ? 1 : 0);
}

namespace {

// The text shown for box i and the text written under its key ("" with
// `cancella` True: the key is deleted instead).
struct ValoreOpz {
  // The two texts differ where the screen shows a word and the ini holds a code: with oiStaVid at
  // 2 box 0 shows the word for file and writes "2".
  std::string mostrato, scritto;
  bool cancella = false;
};

// Works out one option without changing anything. MettiValOpz uses the shown text and comOk_Click
// the written one, so both come from the same rules. The folder chosen in the window is passed as
// cartella, since it takes precedence over the one in the options.
ValoreOpz Valore(int i, const stampa::OpzioniStampa& o, const std::string& cartella) {
  ValoreOpz v;
  const double s = G().gdRisVidStaVid;
  switch (i) {
    case 0: {
      const MsgStampa parole[4] = {MsgStampa::VoceStampante, MsgStampa::VoceVideo, MsgStampa::VoceFile,
                                   MsgStampa::VoceFissa};
      // A value outside 0 to 3 has no word and is shown blank; the test also keeps the index
      // inside the array.
      v.mostrato = o.oiStaVid >= 0 && o.oiStaVid <= 3 ? messaggi::Testo(parole[o.oiStaVid]) : "";
      v.scritto = std::to_string(o.oiStaVid);
      break;
    }
    case 1: v.mostrato = SiNo(o.ForzaVert == -1); v.scritto = o.ForzaVert != 0 ? "-1" : "0"; break;
    // An empty name removes the key instead of leaving one with no value; the other free texts
    // below follow the same rule.
    case 2: v.mostrato = v.scritto = o.FileName; v.cancella = o.FileName.empty(); break;
    case 3: v.mostrato = stampa::OpzioniStampa::DecodOpzione(o.FileForm); v.scritto = std::to_string(o.FileForm); break;
    case 4:
      v.mostrato = v.scritto = cartella.empty() ? o.PathDefault : cartella;
      v.cancella = v.scritto.empty();
      break;
    case 5:
      // Tab and space would be invisible in the label, so they are shown as words. The ini gets
      // the character code of the first byte instead: a tab is written as "9" and a semicolon as
      // "59".
      v.mostrato = o.SepCampi == "\t" ? messaggi::Testo(MsgStampa::VoceTab)
                                      : (o.SepCampi == " " ? messaggi::Testo(MsgStampa::VoceSpazio) : o.SepCampi);
      if (o.SepCampi.empty()) v.cancella = true;
      else v.scritto = std::to_string(static_cast<unsigned char>(o.SepCampi[0]));
      break;
    case 6:
      v.mostrato = o.DelimStr;
      // Having no delimiter is a choice of its own, so it is written as "-1" and the key is kept,
      // unlike an empty separator. A double quote is written as "34".
      v.scritto = o.DelimStr.empty() ? "-1" : std::to_string(static_cast<unsigned char>(o.DelimStr[0]));
      break;
    case 7: v.mostrato = SiNo(o.NumNoForm != 0); v.scritto = Vero(o.NumNoForm); break;
    case 8:
      // The factor is held multiplied by the screen ratio s and is divided by it before it is
      // shown or saved: 1.5 with s at 1.25 gives 1.2. With s at zero or below there is no division
      // and the factor is taken as it is.
      v.mostrato = v.scritto = s > 0 ? vb::Variant(FC().Arrotonda(o.Fatt / s, {.esponente = -2})).ToString()
                                     : TestoSingolo(o.Fatt);
      // Replaces only the written text, so that the ini gets the %.6g form whatever form the
      // Variant gives the label.
      if (s > 0) v.scritto = TestoSingolo(FC().Arrotonda(o.Fatt / s, {.esponente = -2}));
      break;
    case 9: v.mostrato = v.scritto = std::to_string(o.MemVid); break;
    case 10: v.mostrato = v.scritto = o.FisFileName; v.cancella = o.FisFileName.empty(); break;
    case 11:
      v.mostrato = o.FisStampante != 0 ? messaggi::Testo(MsgStampa::VoceVero) : messaggi::Testo(MsgStampa::VoceFalso);
      v.scritto = Vero(o.FisStampante);
      break;
    case 12: v.mostrato = v.scritto = std::to_string(o.FisMrAlt); break;
    case 13: v.mostrato = v.scritto = std::to_string(o.FisMrBas); break;
    case 14: v.mostrato = v.scritto = std::to_string(o.FisColonne); break;
    case 15: v.mostrato = v.scritto = std::to_string(o.FisRighe); break;
    case 16: v.mostrato = v.scritto = o.FisCodIniComp; v.cancella = o.FisCodIniComp.empty(); break;
    case 17: v.mostrato = v.scritto = o.FisCodFinComp; v.cancella = o.FisCodFinComp.empty(); break;
    case 18: v.mostrato = SiNo(o.FisUtilComp != 0); v.scritto = Vero(o.FisUtilComp); break;
    case 19:
      v.mostrato = o.osNomeStampante;
      // The label shows the name as the options hold it, while the ini gets its normalised form.
      // Whether the key is deleted depends on the name before that step.
      v.scritto = AziendaUtilStampe::NormNomeStampante(o.osNomeStampante);
      v.cancella = o.osNomeStampante.empty();
      break;
    case 20: v.mostrato = v.scritto = o.NomePorta; v.cancella = o.NomePorta.empty(); break;
    case 21:
    case 24: {
      // Tray and paper share this branch and differ only in the option read. Zero means no choice:
      // the label shows the word for default and the key is deleted, not written as "0".
      const long n = FC().ValLong(o.LeggiOpzione(i == 21 ? "NumCassetto" : "NumTipoCarta"));
      v.mostrato = n > 0 ? std::to_string(n) : messaggi::Testo(MsgStampa::VoceDefault);
      v.scritto = std::to_string(n);
      v.cancella = n == 0;
      break;
    }
    // This box and the next have no value label, so only the written text is set.
    case 22: v.scritto = o.LeggiOpzione("PdfAutomAbil").ToBool() ? "S" : "N"; break;
    case 23: v.scritto = o.LeggiOpzione("EmailInvia").ToBool() ? "S" : "N"; break;
    default: break;
  }
  return v;
}

}  // namespace

void FrmSceltaStam::MettiValOpz() {
  const stampa::OpzioniStampa& o = Opz();
  for (int i = 0; i < 25; ++i) {
    const int l = EtichettaValore(i);
    // Box 24 fills label 22; boxes 22 and 23 are skipped, otherwise they would ask for a label
    // with index -1.
    if (l >= 0) C("LabValParam", l).SetCaption(Valore(i, o, msCartellaScelta).mostrato);
  }
}

// Carries out the save or the deletion on the ticked boxes. Values are worked out again from the
// options, not read from the labels, so translated words do not end up in the ini.
void FrmSceltaStam::comOk_Click() {
  const stampa::OpzioniStampa& o = Opz();
  const bool pers = C("OptIniPers").Value() != 0;
  const std::string file = pers ? G().gsFileIni : G().gsFileIniDb;
  // The defaults of every print live in one fixed section; otherwise the section is named after
  // the print's own code.
  const std::string sezione = C("OptSalInDef").Value() != 0 ? "Opzioni Stampa" : o.CodStampa;
  if (file.empty()) {
    // Without a company ini there is nowhere to keep the options of all
    // terminals: say so rather than writing them somewhere else.
    vb::MsgBox(messaggi::Testo(pers ? MsgStampa::IniTerminaleMancante : MsgStampa::IniComuneMancante));
    // The panel stays open, so the user can still pick the other ini.
    return;
  }
  bool tutte = true;
  for (int i = 0; i < 25; ++i)
    if (C("Che", i).Value() != 1) tutte = false;
  // With everything ticked, deleting from the terminal's own ini drops the section in one call. In
  // the common ini the keys are deleted one by one, so other keys of the section are not touched.
  if (pers && mbCancOpz && tutte) {
    mainDdt::ScriviIni({.psSezione = sezione, .psChiave = "", .psValore = "", .pvMsg = vb::Variant(false),
                        .pbCancSez = true, .pvFile = vb::Variant(file)});
    C("PicSalPar").SetVisible(false);
    return;
  }
  for (int i : kOrdine) {
    if (C("Che", i).Value() != 1) continue;
    const ValoreOpz v = Valore(i, o, msCartellaScelta);
    // A save can delete too: if FileName is empty, its old key is removed, so that a value saved
    // earlier does not come back.
    const bool cancella = mbCancOpz || v.cancella;
    mainDdt::ScriviIni({.psSezione = sezione, .psChiave = kChiavi[i],
                        .psValore = cancella ? std::string() : v.scritto, .pvMsg = vb::Variant(false),
                        .pbCancChiave = cancella, .pvFile = vb::Variant(file)});
  }
  C("PicSalPar").SetVisible(false);
}
