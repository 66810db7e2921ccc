// The PDF and e-mail check boxes of the print setup window: automatic PDF
// output through the library's PDF printer, and sending the PDF by e-mail.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/funzioni/FunzioniComuniUi.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Disposizione.h"
#include "print/AziendaUtilStampe.h"
#include "print/FrmSceltaStam.h"
#include "print/Stampa_Messaggi.h"

namespace {

// A parameter that cannot be read counts as an empty one. Callers that compare with "S" then take
// it as off, and the text boxes show nothing, so a failing service does not stop the window.
std::string Par(const char* nome) {
  try {
    return FrmSceltaStam::Serv().LeggiParEmail(nome).ToString();
  } catch (...) {
    return {};
  }
}

}  // namespace

// Switching the PDF off also switches the e-mail off, since it is the PDF that gets sent. Both
// options are written here directly because the guard keeps CheInviaEmail_Click from doing it.
// Switching it on writes nothing here: ImpostaPdfAutom does the rest in both cases.
void FrmSceltaStam::ChePdfAutom_Click() {
  if (mbInAttivazione) return;
  if (C("ChePdfAutom").Value() != 1) {
    // Clearing the box from code can raise its click event; the flag makes both click handlers
    // return at once while this happens.
    mbInAttivazione = true;
    C("CheInviaEmail").SetValue(0);
    mbInAttivazione = false;
    C("CheInviaEmail").SetEnabled(false);
    Opz().ScriviOpzione("EmailInvia", 12, vb::Variant(false));
    Opz().ScriviOpzione("PdfAutomAbil", 12, vb::Variant(false));
  }
  ImpostaPdfAutom();
}

void FrmSceltaStam::CheInviaEmail_Click() {
  if (mbInAttivazione) return;
  Opz().ScriviOpzione("EmailInvia", 12, vb::Variant(C("CheInviaEmail").Value() == 1));
}

// Brings the print's options in line with the PDF box. Ticked, the print moves to the PDF printer
// and gets the file name and the naming parameters; unticked, it only gets its own printer back.
void FrmSceltaStam::ImpostaPdfAutom() {
  stampa::OpzioniStampa& o = Opz();
  std::string pdf;
  // PDFCreator wins when both parameters are "S". With neither, the name stays empty and the
  // printer is left alone, though a ticked box still writes the options below.
  if (vb::UgualeTesto(Par("UsaPdfCreator"), "S")) pdf = "PDFCreator";
  else if (vb::UgualeTesto(Par("UsaPdf995"), "S")) pdf = "PDF995";
  const bool spuntata = C("ChePdfAutom").Value() == 1;
  // The last argument is True to give the printer back, hence the negation. The displayed printer
  // is refreshed only when the options really changed.
  if (!pdf.empty() && Serv().ImpostaStampanteOpz(pdf, o, !spuntata)) VisStaAttuale();
  if (spuntata) {
    C("CheInviaEmail").SetEnabled(true);
    o.ScriviOpzione("PdfNomeFile", 12, vb::Variant(Par("PdfNomeFile")));
    // The five values the library needs to name the PDF file by itself.
    const std::vector<vb::Variant> par = {vb::Variant(G().gsFileIni), vb::Variant(G().gsFileIniDb),
                                          vb::Variant(Par("UsaPdfCreator")), vb::Variant(Par("CreatorAutosaveStart")),
                                          vb::Variant(Par("UsaPdf995"))};
    std::string lista;
    // Joins the values with four bars between them. An empty value keeps its place, as in
    // "a||S||N", so the position of each one stays fixed.
    for (size_t i = 0; i < par.size(); ++i) lista += (i ? "|" : "") + par[i].ToString();
    o.ScriviOpzione("PdfAutomImpPar", 12, vb::Variant(lista));
  }
}

// ------------------------------------------------------------------ the parameter panel

namespace {

// Per-configuration text fields: base index and caption.
constexpr std::pair<int, MsgStampa> kCampiConf[] = {
    {8, MsgStampa::EtichEmailInd},    {9, MsgStampa::EtichEmailCentro},  {10, MsgStampa::EtichTipoServer},
    {11, MsgStampa::EtichServerSmtp}, {12, MsgStampa::EtichEmailReplay}, {14, MsgStampa::EtichLoginEmail},
    {15, MsgStampa::EtichPwdEmail},   {17, MsgStampa::EtichNumTesto},    {18, MsgStampa::EtichOggetto},
    {19, MsgStampa::EtichPorta},      {21, MsgStampa::EtichStunnel}};
// The position is the option's number within its configuration. MostraIniPE and AggIniPE rely on
// it: 1 is stored as "C", 2 as "O", 3 as "E", 4 as an empty text and 0 as "S".
constexpr MsgStampa kTipiInvio[5] = {MsgStampa::OptInvioSendmail, MsgStampa::OptInvioCdo, MsgStampa::OptInvioOutlook,
                                     MsgStampa::OptInvioSee, MsgStampa::OptInvioNonUsato};

// Like Par, but through the raw menu reading and keeping the Variant; a failure gives an Empty
// value.
vb::Variant Menu(const std::string& n) {
  try {
    return FrmSceltaStam::Serv().LeggiParMenu(n);
  } catch (...) {
    return {};
  }
}
// Shows a number as the mask "#" would: 25 gives "25", while 0 gives an empty box instead of "0".
std::string Cancelletto(const vb::Variant& v) {
  const long n = vb::FunzioniComuni::Istanza().ValLong(v);
  return n == 0 ? std::string() : std::to_string(n);
}

}  // namespace

// Builds the hidden panel once, with all its controls. One number n ties a parameter's controls
// together: save box n, value box n, text box 1000 + n. Configuration k adds 100 * (k - 1), so
// login (14) of the third has save box 214 and text box 1214. The other methods compute indices by
// this rule, so a renumbered control must be changed there too.
void FrmSceltaStam::CreaPdfEmail() {
  ui::Controllo& pic = Form::Crea(ui::Tipo::PictureBox, "PicPdfEmail");
  pic.Move(0, 0, ScaleWidth(), ScaleHeight());
  pic.SetBackColor(ui::vbButtonFace);
  pic.SetVisible(false);
  ui::Disposizione metti(*this, 800);
  // Each label takes the next index from here, so no two labels of the panel share one.
  int lab = 3000;
  auto etichetta = [&](ui::Controllo* cont, long x, long y, long w, const std::string& t) {
    metti(ui::Tipo::Label, "lab", lab++, cont, x, y + 30, w, 255, t);
  };
  metti(ui::Tipo::Label, "lab", lab++, &pic, 120, 60, 13440, 285, messaggi::Testo(MsgStampa::EtichParPdfEmail))
      .SetAlignment(2);
  metti(ui::Tipo::Label, "lab", lab++, &pic, 60, 360, 700, 255, messaggi::Testo(MsgStampa::EtichSalvare));
  // Left column: the parameters that exist once.
  const long xs = 60, xl = 480;
  long y = 660;
  auto salva = [&](int n, ui::Controllo* cont, long x, long yy) { metti(ui::Tipo::CheckBox, "ChePdfEmailSalva", n, cont, x, yy, 375, 255); };
  auto spunta = [&](int n, MsgStampa t) {
    salva(n, &pic, xs, y);
    metti(ui::Tipo::CheckBox, "ChePdfEmailVal", n, &pic, xl, y, 4600, 285, messaggi::Testo(t));
    y += 345;
  };
  // Builds a row with save box, caption and text box. With `cerca` the text box gets narrower to
  // make room for a browse button, which carries the text box's index so that ComCerca_Click knows
  // where to put the result.
  auto campo = [&](int n, int indice, MsgStampa t, bool cerca) {
    salva(n, &pic, xs, y);
    etichetta(&pic, xl, y, 2000, messaggi::Testo(t));
    metti(ui::Tipo::TextBox, "txt", indice, &pic, 2520, y, cerca ? 1800 : 2580, 300);
    if (cerca)
      metti(ui::Tipo::CommandButton, "ComCerca", indice, &pic, 4380, y, 720, 300, messaggi::Testo(MsgStampa::ComCerca));
    y += 345;
  };
  spunta(1, MsgStampa::CheUsaPdfCreator);
  spunta(2, MsgStampa::CheUsaPdf995);
  campo(3, 1003, MsgStampa::EtichPercorsoPdf, true);
  spunta(4, MsgStampa::CheAperturaPdf);
  salva(5, &pic, xs, y);
  etichetta(&pic, xl, y, 2000, messaggi::Testo(MsgStampa::EtichEmailA));
  // Three recipient boxes on the same spot, of which MostraEmailToCor shows one. A single save
  // box, number 5, covers them all. The indices 1505 and 1515 lie above 1221, the highest one the
  // configurations use.
  for (int i : {1005, 1505, 1515}) metti(ui::Tipo::TextBox, "txt", i, &pic, 2520, y, 1980, 300);
  ui::Controllo& to = metti(ui::Tipo::ComboBox, "CboEmailToNum", -1, &pic, 4560, y, 540, 315);
  // Style 2 is a drop-down list without typing, so the user can only pick one of the three rows.
  to.SetStyle(2);
  for (const char* v : {"1", "2", "3"}) to.AddItem(v);
  y += 345;
  etichetta(&pic, xl, y, 2000, messaggi::Testo(MsgStampa::EtichEmailTemp));
  metti(ui::Tipo::TextBox, "txt", 1520, &pic, 2520, y, 1980, 300);
  metti(ui::Tipo::CommandButton, "ComHlp", 1520, &pic, 4560, y, 540, 300, "...");
  y += 345;
  campo(7, 1007, MsgStampa::EtichFileLog, true);
  spunta(13, MsgStampa::CheNotifica);
  spunta(16, MsgStampa::CheRichiestaInvio);
  salva(22, &pic, xs, y);
  etichetta(&pic, xl, y, 3180, messaggi::Testo(MsgStampa::EtichConfAttiva));
  ui::Controllo& tn = metti(ui::Tipo::ComboBox, "CboEmailTipoNum", -1, &pic, 3720, y, 1380, 315);
  tn.SetStyle(2);
  for (const char* n : {"1", "2", "3"}) tn.AddItem(messaggi::Testo(MsgStampa::VoceScelta, {n}));
  y += 420;
  ui::Controllo& dove =
      metti(ui::Tipo::Frame, "FraPEDove", -1, &pic, 120, y, 4980, 975, messaggi::Testo(MsgStampa::CorniceDoveSalvare));
  // Preselects the first destination, which SalvaCancIniPE encodes as "p".
  metti(ui::Tipo::OptionButton, "OptPEDove", 0, &dove, 120, 255, 4700, 285, messaggi::Testo(MsgStampa::OptIniPers))
      .SetValue(-1);
  metti(ui::Tipo::OptionButton, "OptPEDove", 1, &dove, 120, 585, 4700, 285, messaggi::Testo(MsgStampa::OptIniStd));

  // Right: the three configurations, stacked.
  for (int k = 1; k <= 3; ++k) {
    // All three boxes are created at the same place and size; MostraEmailTipoCor decides which one
    // is seen.
    ui::Controllo& box = metti(ui::Tipo::PictureBox, "PicEmailAttiva", k - 1, &pic, 5880, 360, 7680, 4995);
    box.SetBackColor(ui::vbButtonFace);
    box.SetBorderStyle(1);
    const int d = 100 * (k - 1);
    metti(ui::Tipo::CheckBox, "ChePdfEmailSalva", 6 + d, &box, 60, 150, 375, 255);
    ui::Controllo& fr = metti(ui::Tipo::Frame, "FraTipoInvio", k - 1, &box, 480, 30, 7080, 540,
                              messaggi::Testo(MsgStampa::CorniceTipoInvio));
    // The first configuration has no "not used" choice. Its indices are 0 to 3, the second's 5 to
    // 9 and the third's 10 to 14: the step of five holds for all, and 4 stays free.
    for (int j = 0; j < (k == 1 ? 4 : 5); ++j)
      metti(ui::Tipo::OptionButton, "OptPETipoInvio", 5 * (k - 1) + j, &fr, 120 + j * 1380, 225, 1320, 270,
            messaggi::Testo(kTipiInvio[j]));
    long yy = 630;
    for (const auto& [b, t] : kCampiConf) {
      metti(ui::Tipo::CheckBox, "ChePdfEmailSalva", b + d, &box, 60, yy, 375, 255);
      etichetta(&box, 480, yy, 3000, messaggi::Testo(t));
      const bool cerca = b == 21;
      ui::Controllo& c = metti(ui::Tipo::TextBox, "txt", 1000 + b + d, &box, 3540, yy, cerca ? 3180 : 3960, 300);
      if (b == 15) c.SetPasswordChar("*");
      if (cerca)
        metti(ui::Tipo::CommandButton, "ComCerca", 1000 + b + d, &box, 6780, yy, 720, 300,
              messaggi::Testo(MsgStampa::ComCerca));
      yy += 330;
      // The SSL row has no text box and so is not in kCampiConf. It is slipped in after the port,
      // which makes twelve rows: the last starts at 630 + 11 * 330 = 4260 and fits the box height
      // of 4995.
      if (b == 19) {
        metti(ui::Tipo::CheckBox, "ChePdfEmailSalva", 20 + d, &box, 60, yy, 375, 255);
        metti(ui::Tipo::CheckBox, "ChePdfEmailVal", 20 + d, &box, 480, yy, 5000, 285,
              messaggi::Testo(MsgStampa::CheUsaSsl));
        yy += 330;
      }
    }
  }
  // The commands.
  const std::pair<const char*, MsgStampa> com[8] = {
      {"ComPEOk", MsgStampa::ComPEOk},           {"ComPEAnnulla", MsgStampa::ComPEAnnulla},
      {"ComPESalva", MsgStampa::ComPESalva},     {"ComPECanc", MsgStampa::ComPECanc},
      {"ComPERileggi", MsgStampa::ComPERileggi}, {"ComPeDatiCor", MsgStampa::ComPEDatiCor},
      {"ComPESel", MsgStampa::ComPESel},         {"ComPEDesel", MsgStampa::ComPEDesel}};
  // Two rows of four buttons. The sixth, i = 5, falls in column 1 of row 1: x = 5880 + 1935 =
  // 7815, y = 5520 + 480 = 6000.
  for (int i = 0; i < 8; ++i)
    metti(ui::Tipo::CommandButton, com[i].first, -1, &pic, 5880 + (i % 4) * 1935, 5520 + (i / 4) * 480, 1875, 420,
          messaggi::Testo(com[i].second));
}

// Tells whether parameter n exists once per configuration. The numbers not listed, such as 3 or
// 22, have a save box only in the first series, so asking for 103 would look for a control that
// was never created.
bool FrmSceltaStam::IndInVet(int n) const {
  for (int i : miIndEmail)
    if (i == n) return true;
  return false;
}

void FrmSceltaStam::PESelDeselSalOpz(bool pbSelez) {
  for (int i : Indici("ChePdfEmailSalva")) C("ChePdfEmailSalva", i).SetValue(pbSelez ? 1 : 0);
  // Selecting everything leaves out the three passwords: they are saved or deleted only when the
  // user ticks them by hand.
  if (pbSelez)
    for (int i : {15, 115, 215}) C("ChePdfEmailSalva", i).SetValue(0);
}

// Shows the box of the current configuration and hides the other two. With pbAggCob the list is
// moved to match; when the choice came from the list itself, its row is already right.
void FrmSceltaStam::MostraEmailTipoCor(bool pbAggCob) {
  const ui::Controllo& base = C("PicEmailAttiva", 0);
  for (int i = 0; i < 3; ++i) {
    ui::Controllo& b = C("PicEmailAttiva", i);
    // Boxes 1 and 2 take their place from box 0, so moving that one is enough to move the group.
    if (i > 0) b.Move(base.Left(), base.Top(), base.Width(), base.Height());
    b.SetVisible(i == miEmailTipoCor - 1);
  }
  if (pbAggCob) C("CboEmailTipoNum").SetListIndex(miEmailTipoCor - 1);
}

void FrmSceltaStam::MostraEmailToCor(bool pbAggCob) {
  const int indici[3] = {1005, 1505, 1515};
  const ui::Controllo& base = txt(1005);
  for (int i = 0; i < 3; ++i) {
    ui::Controllo& t = txt(indici[i]);
    if (i > 0) t.Move(base.Left(), base.Top(), base.Width(), base.Height());
    t.SetVisible(i == miEmailToCor - 1);
  }
  if (pbAggCob) C("CboEmailToNum").SetListIndex(miEmailToCor - 1);
}

void FrmSceltaStam::ComParIniPE_Click() {
  ui::Controllo& pic = C("PicPdfEmail");
  pic.SetVisible(true);
  pic.ZOrder();
  PESelDeselSalOpz(true);
  MostraIniPE();
}

// Fills the whole panel from the current parameters, overwriting anything typed and not yet
// confirmed. It also sets miEmailToCor, miEmailTipoCor and mbEmailPiuConf, on which AggIniPE and
// ComPEOk_Click depend, so it must run before either of them.
void FrmSceltaStam::MostraIniPE() {
  const vb::FunzioniComuni& fc = vb::FunzioniComuni::Istanza();
  auto par = [](const std::string& n) { return Par(n.c_str()); };
  auto si = [&](const std::string& n) { return vb::UgualeTesto(par(n), "S") ? 1 : 0; };
  // While this is set, ClickPdfEmail swallows the clicks that filling boxes and lists from code
  // may raise.
  mbInCarica = true;
  C("ChePdfEmailVal", 1).SetValue(si("UsaPdfCreator"));
  C("ChePdfEmailVal", 2).SetValue(si("UsaPdf995"));
  C("ChePdfEmailVal", 4).SetValue(si("CreatorAutosaveStart"));
  // Box `indice` shows the parameter `nome`.
  auto mostra = [&](int indice, const std::string& nome) { txt(indice).SetText(par(nome)); };
  mostra(1003, "PdfNomeFile");
  mostra(1005, "EmailTo1");
  mostra(1505, "EmailTo2");
  mostra(1515, "EmailTo3");
  // A recipient number outside 1 to 3 becomes 1: both -2 and 7 select the first address.
  miEmailToCor = std::max(1, static_cast<int>(fc.ValInt(par("EmailToNum"))));
  if (miEmailToCor > 3) miEmailToCor = 1;
  MostraEmailToCor(true);
  // A number other than zero means that several configurations are in use. Zero here is not final:
  // the raw menu value is asked as well, and only if that is zero too does the panel work with a
  // single configuration.
  miEmailTipoCor = std::max(0, static_cast<int>(fc.ValInt(par("EmailTipoNum"))));
  if (miEmailTipoCor != 0) {
    mbEmailPiuConf = true;
  } else {
    Serv().ScriviParMenu("EmailToNum", vb::Variant(1));
    miEmailTipoCor = std::max(0, static_cast<int>(fc.ValInt(Menu("EmailTipoNum"))));
    mbEmailPiuConf = miEmailTipoCor != 0;
    if (!mbEmailPiuConf) miEmailTipoCor = 1;
  }
  // Done after the flag is set: a stored 5 still means several configurations, with the first one
  // shown.
  if (miEmailTipoCor > 3) miEmailTipoCor = 1;
  MostraEmailTipoCor(true);
  for (int k = 1; k <= (mbEmailPiuConf ? 3 : 1); ++k) {
    // With several configurations the names carry their number, "EmailLogin1" to "EmailLogin3";
    // with one, the plain "EmailLogin" is read into the first box.
    const std::string suf = mbEmailPiuConf ? std::to_string(k) : std::string();
    const int d = 100 * (k - 1);
    const std::string tipo = vb::UCase(par("EmailTipoInvio" + suf));
    // A missing or unknown type selects option 0. An empty type in the second or third
    // configuration means "not used" instead, a choice the first does not offer.
    int j = 0;
    if (tipo == "C") j = 1;
    else if (tipo == "O") j = 2;
    else if (tipo == "E") j = 3;
    else if (tipo.empty() && k > 1) j = 4;
    C("OptPETipoInvio", 5 * (k - 1) + j).SetValue(-1);
    // The addresses as the menu keeps them, the numbers as the mask "#" shows them.
    const auto indirizzo = [&](int indice, const std::string& nome) {
      txt(indice + d).SetText(vb::TestoNullVuoto(Menu(nome + suf)));
    };
    const auto numero = [&](int indice, const std::string& nome) {
      txt(indice + d).SetText(Cancelletto(vb::Variant(par(nome + suf))));
    };
    indirizzo(1008, "EmailInd");
    indirizzo(1012, "EmailReplay");
    mostra(1009 + d, "EmailCentro" + suf);
    mostra(1010 + d, "EmailSMTPtipo" + suf);
    mostra(1011 + d, "EmailServerSMTP" + suf);
    mostra(1014 + d, "EmailLogin" + suf);
    mostra(1015 + d, "EmailPwd" + suf);
    mostra(1018 + d, "EmailPersOggetto" + suf);
    mostra(1021 + d, "EmailDirStunnel" + suf);
    numero(1017, "EmailNumTesto");
    numero(1019, "EmailNumPorta");
    C("ChePdfEmailVal", 20 + d).SetValue(si("EmailUsaSSL" + suf));
  }
  mostra(1007, "EmailFileLog");
  // Ticked for the texts a true value can have, "True", "Vero" or "-1". Empty, Null and anything
  // else, including "1", leave the box unticked.
  const vb::Variant notifica = Serv().LeggiParEmail("EmailFlagNotifica");
  C("ChePdfEmailVal", 13)
      .SetValue(!notifica.IsEmpty() && !notifica.IsNull() && vb::TestoNullVuoto(notifica) != "" &&
                        (vb::UgualeTesto(vb::TestoNullVuoto(notifica), "True") ||
                         vb::UgualeTesto(vb::TestoNullVuoto(notifica), "Vero") || vb::TestoNullVuoto(notifica) == "-1")
                    ? 1
                    : 0);
  C("ChePdfEmailVal", 16).SetValue(si("StampeEmail"));
  txt(1017).SetBackColor(G().glColoreSfondo);
  // The temporary address belongs to this print, so it comes from the print's options and not from
  // the menu. The panel can also be open with no options set; the box is then empty.
  const std::string temporaneo = ogOpzSta ? vb::TestoNullVuoto(ogOpzSta->LeggiOpzione("EmailToTemp")) : std::string();
  txt(1520).SetText(temporaneo);
  mbInCarica = false;
}

// The reverse of MostraIniPE: passes the panel's values to the menu server, and the temporary
// address to the print's options. Writing the ini files is a separate request, made by
// ComPESalva_Click.
void FrmSceltaStam::AggIniPE() {
  const vb::FunzioniComuni& fc = vb::FunzioniComuni::Istanza();
  auto& scrivi = Serv().ScriviParMenu;
  auto sn = [&](int n) { return vb::Variant(C("ChePdfEmailVal", n).Value() == 1 ? "S" : "N"); };
  scrivi("UsaPdfCreator", sn(1));
  scrivi("UsaPdf995", sn(2));
  scrivi("PdfNomeFile", vb::Variant(txt(1003).Text()));
  scrivi("CreatorAutosaveStart", sn(4));
  scrivi("EmailTo1", vb::Variant(txt(1005).Text()));
  scrivi("EmailTo2", vb::Variant(txt(1505).Text()));
  scrivi("EmailTo3", vb::Variant(txt(1515).Text()));
  scrivi("EmailToNum", vb::Variant(miEmailToCor));
  const int to[3] = {1005, 1505, 1515};
  // "EmailTo" holds a copy of the chosen address: with recipient 2 it is the text of box 1505.
  // ComPEOk_Click reads it back right after this method.
  scrivi("EmailTo", vb::Variant(txt(to[miEmailToCor - 1]).Text()));
  for (int k = 1; k <= (mbEmailPiuConf ? 3 : 1); ++k) {
    const std::string suf = mbEmailPiuConf ? std::to_string(k) : std::string();
    const int d = 100 * (k - 1);
    // Stays empty when the second or third configuration is set to "not used", which MostraIniPE
    // turns back into that option. The first falls back on "S".
    std::string tipo;
    if (C("OptPETipoInvio", 5 * (k - 1) + 1).Value() != 0) tipo = "C";
    else if (C("OptPETipoInvio", 5 * (k - 1) + 2).Value() != 0) tipo = "O";
    else if (C("OptPETipoInvio", 5 * (k - 1) + 3).Value() != 0) tipo = "E";
    else if (k == 1 || C("OptPETipoInvio", 5 * (k - 1) + 4).Value() == 0) tipo = "S";
    scrivi("EmailTipoInvio" + suf, vb::Variant(tipo));
    const std::pair<const char*, int> testi[] = {{"EmailInd", 8}, {"EmailCentro", 9}, {"EmailSMTPtipo", 10},
                                                 {"EmailServerSMTP", 11}, {"EmailReplay", 12}, {"EmailLogin", 14},
                                                 {"EmailPwd", 15}};
    for (const auto& [nome, b] : testi) scrivi(nome + suf, vb::Variant(txt(1000 + b + d).Text()));
    scrivi("EmailNumTesto" + suf, vb::Variant(static_cast<int>(fc.ValInt(txt(1017 + d).Text()))));
    scrivi("EmailPersOggetto" + suf, vb::Variant(txt(1018 + d).Text()));
    scrivi("EmailNumPorta" + suf, vb::Variant(static_cast<int>(fc.ValInt(txt(1019 + d).Text()))));
    // Off is stored as an empty text here, unlike the "N" of the other boxes.
    scrivi("EmailUsaSSL" + suf, vb::Variant(C("ChePdfEmailVal", 20 + d).Value() == 1 ? "S" : ""));
    scrivi("EmailDirStunnel" + suf, vb::Variant(txt(1021 + d).Text()));
  }
  scrivi("EmailFileLog", vb::Variant(txt(1007).Text()));
  scrivi("EmailFlagNotifica", vb::Variant(C("ChePdfEmailVal", 13).Value() == 1));
  scrivi("StampeEmail", sn(16));
  if (ogOpzSta) ogOpzSta->ScriviOpzione("EmailToTemp", 12, vb::Variant(txt(1520).Text()));
  scrivi("EmailTipoNum", vb::Variant(miEmailTipoCor));
}

// Encodes what to save or delete: the destination letter, then 22 characters for each
// configuration, 67 in all. Parameter n of configuration k stands at offset 22 * (k - 1) + n,
// counting the letter as 0, so server type (10) of the second is at 32.
std::string FrmSceltaStam::SalvaCancIniPE() const {
  std::string s = C("OptPEDove", 1).Value() != 0 ? "g" : "p";
  for (int k = 1; k <= 3; ++k)
    for (int n = 1; n <= 22; ++n) {
      // An "X" keeps the place of a parameter that exists only once, so the offsets hold for every
      // configuration.
      if (k > 1 && !IndInVet(n)) {
        s += "X";
        continue;
      }
      s += C("ChePdfEmailSalva", n + 100 * (k - 1)).Value() == 1 ? "S" : "N";
    }
  return s;
}

// Checks the panel before its values are used, first the text fields, then the SSL settings. It
// stops at the first problem, tells the user and returns false; callers must then write nothing.
bool FrmSceltaStam::CtrlTxtValidi() {
  std::string nome;
  int indice = -1;
  bool trovato = false;
  if (vb::FunzioniComuniUi::VerifCampiTesto(*this, G().glColoreErrore, nome, indice, trovato) && trovato) {
    frmMsgCom::Avviso(messaggi::Testo(MsgStampa::DatiNonValidi));
    try {
      if (vb::UgualeTesto(nome, "txt")) txt(indice).SetFocus();
    } catch (...) {
      // Focus only: a box that cannot take it now (hidden, disabled, the window closing) leaves it
      // where it is.
    }
    return false;
  }
  for (int k = 1; k <= 3; ++k) {
    const int d = 100 * (k - 1);
    // The folder and the sending type matter only where SSL is ticked. All three configurations
    // are looked at, whichever is on view.
    if (C("ChePdfEmailVal", 20 + d).Value() != 1) continue;
    std::optional<MsgStampa> msg;
    const std::string dir = vb::Trim(txt(1021 + d).Text());
    // The tests run from the general to the particular, so the user gets one message at a time:
    // wrong sending type, then no folder, then a folder that is not there.
    if (C("OptPETipoInvio", 5 * (k - 1) + 3).Value() == 0) msg = MsgStampa::SslSoloSee;
    else if (dir.empty()) msg = MsgStampa::SslSenzaStunnel;
    else if (!std::filesystem::is_directory(dir)) msg = MsgStampa::StunnelInesistente;
    if (msg) {
      frmMsgCom::Avviso(messaggi::Testo(*msg));
      return false;
    }
  }
  return true;
}

// In ordinary use it stores the values and closes the panel. When oiRichDatiEmail is 1000 a print
// is waiting for the answer, so the data needed to send must be complete before the window is
// hidden.
void FrmSceltaStam::ComPEOk_Click() {
  if (!CtrlTxtValidi()) return;
  AggIniPE();
  if (oiRichDatiEmail != 1000) {
    C("PicPdfEmail").SetVisible(false);
    return;
  }
  // Only the configuration in use must be complete: with the second one the boxes are 1114, 1115
  // and 1111. A recipient may be either the temporary address or the chosen one, which AggIniPE
  // has just stored.
  const int d = mbEmailPiuConf ? 100 * (miEmailTipoCor - 1) : 0;
  auto vuoto = [&](int i) { return vb::Trim(txt(i).Text()).empty(); };
  if (vuoto(1014 + d) || vuoto(1015 + d) || vuoto(1011 + d) ||
      (vuoto(1520) && vb::TestoNullVuoto(Menu("EmailTo")).empty())) {
    frmMsgCom::Avviso(messaggi::Testo(MsgStampa::DatiEmailMancanti));
    return;
  }
  // Hiding ends the modal wait in RichDatiEmail. The state is still 1000, which counts there as
  // confirmed.
  Hide();
}

void FrmSceltaStam::ComPEAnnulla_Click() {
  if (oiRichDatiEmail == 1000) {
    if (frmMsgCom::msgCom(messaggi::Testo(MsgStampa::ConfermaAnnullaEmail), messaggi::Testo(MsgComuni::ComBoxSi),
                          messaggi::Testo(MsgComuni::ComBoxNo)) == 1) {
      // The value 200 is how RichDatiEmail learns of the refusal, so it must be set before Hide
      // lets it go on.
      oiRichDatiEmail = 200;
      Hide();
    }
  } else if (frmMsgCom::msgCom(messaggi::Testo(MsgStampa::ConfermaUscita), messaggi::Testo(MsgComuni::ComBoxSi),
                               messaggi::Testo(MsgComuni::ComBoxNo)) == 1) {
    C("PicPdfEmail").SetVisible(false);
  }
}

void FrmSceltaStam::ComPESalva_Click() {
  if (!CtrlTxtValidi()) return;
  AggIniPE();
  // "+" asks for saving, where ComPECanc_Click sends "-" for deleting. AggIniPE comes first so
  // that the menu server already has the values on screen when the request arrives.
  Serv().ScriviParMenu("ScriviIniComuni", vb::Variant("+" + SalvaCancIniPE() + "V"));
  // With a print waiting the panel stays open: saving is no answer, the user still has to confirm
  // or cancel.
  if (oiRichDatiEmail != 1000) C("PicPdfEmail").SetVisible(false);
}

// Deletes the ticked parameters from the chosen ini. The boxes are neither checked nor stored, as
// only the ticks count; the menu server is then asked to read the ini files again.
void FrmSceltaStam::ComPECanc_Click() {
  Serv().ScriviParMenu("ScriviIniComuni", vb::Variant("-" + SalvaCancIniPE() + "V"));
  Serv().ScriviParMenu("LeggiIniComuni", vb::Variant(1));
  if (oiRichDatiEmail != 1000) C("PicPdfEmail").SetVisible(false);
}

void FrmSceltaStam::ComCerca_Click(int index) {
  ui::DialogoComune& d = CodFilePdfEmail;
  if (index == 1003 || index == 1007) {
    // One dialog object serves both uses, so each sets CancelError for itself: here Cancel makes
    // ShowSave return false, below it raises an error.
    d.CancelError = false;
    d.DialogTitle = messaggi::Testo(index == 1003 ? MsgStampa::TitoloFilePdf : MsgStampa::TitoloFileLog);
    if (index == 1007) d.Filter = "Testo|*.txt";
    d.FileName = txt(index).Text();
    d.Flags = 0x8806;
    if (d.ShowSave()) txt(index).SetText(d.FileName);
    return;
  }
  d.DialogTitle = messaggi::Testo(MsgStampa::TitoloCartellaStunnel);
  d.Flags = 0x8090C;
  d.CancelError = true;
  // The dialog picks files, not folders: it opens on the current folder with "*.*", and only the
  // folder of the chosen file is kept.
  d.FileName = vb::FunzioniComuni::Istanza().PercorsoConFiltro(txt(index).Text(), "*.*");
  try {
    d.ShowOpen();
    txt(index).SetText(vb::FunzioniComuni::Istanza().CartellaDaPercorso(d.FileName));
  } catch (const vb::Errore& e) {
    // Cancel in the dialog (CancelError) raises: the folder stays as it
    // was, and nothing is said. Any other failure leaves it too, but the
    // user is told the chooser did not work.
    if (e.Number() != ui::cdlCancel) frmMsgCom::MsgErrfrm(e, messaggi::Testo(MsgStampa::CartellaStunnel));
  } catch (...) {
    frmMsgCom::MsgErrfrm(OpzMsgErr{.aggPri = messaggi::Testo(MsgStampa::CartellaStunnel)});
  }
}

// Shows the panel for a refused login and waits for the answer. The caller must have set
// oiRichDatiEmail to 1000, otherwise ComPEOk_Click would hide just the panel and leave the window
// waiting. The state goes back to 0 so that the next opening is an ordinary one.
bool FrmSceltaStam::RichDatiEmail() {
  ComParIniPE_Click();
  frmMsgCom::Avviso(messaggi::Testo(MsgStampa::LoginEmailNonValido));
  vb::FunzioniComuniUi::PosizForm(*this, {.modale = 1});
  const bool ok = oiRichDatiEmail != 200;
  oiRichDatiEmail = 0;
  return ok;
}

void FrmSceltaStam::ComHlp_Click(int index) {
  // As F2 on the field: the look-up opens from its key handling.
  FunVarie::SimulaTastoCampo(*this, index, 113, false);
}

void FrmSceltaStam::txt_KeyUp(int index, int KeyCode, int Shift) {
  // Reacts only on the temporary address, and only to F2 to F5 (113 to 116) pressed without Shift,
  // Ctrl or Alt.
  if (index != 1520 || Shift != 0 || KeyCode < 113 || KeyCode > 116) return;
  try {
    int colonna = 0;
    AziendaUtilStampe::AiutoEmailCliente(*this, index, KeyCode, Shift, "x1", false, colonna);
  } catch (const vb::Errore& e) {
    frmMsgCom::MsgErrfrm(e);
  }
}

void FrmSceltaStam::KeyUp(ui::Controllo& c, int& KeyCode, int Shift) {
  if (vb::UgualeTesto(c.Name(), "txt")) txt_KeyUp(c.Index(), KeyCode, Shift);
}

// The first argument is not used. Without pbOpzDaStampa the options are left as they are, possibly
// unset, which the panel's methods allow for.
bool ChiediDatiEmailPannello(bool, bool pbOpzDaStampa) {
  FrmSceltaStam& f = FrmSceltaStamGlob();
  f.Load();
  if (pbOpzDaStampa) {
    // A print not set is the caller's fault: the error reaches it.
    if (!AziendaUtilStampe::goStampaEmail || !AziendaUtilStampe::goStampaEmail->ogOpzSta()) {
      f.Unload();
      vb::Solleva(vb::ErrOggettoNonImpostato);
    }
    f.ogOpzSta = AziendaUtilStampe::goStampaEmail->ogOpzSta();
  }
  f.oiRichDatiEmail = 1000;
  bool risposta = false;
  try {
    risposta = f.RichDatiEmail();
  } catch (...) {
    // The same clean-up as after a normal answer, needed here because the window is shared: a
    // state left at 1000 would make its next use behave as if a print were waiting.
    f.oiRichDatiEmail = 0;
    f.Unload();
    f.ogOpzSta.reset();
    throw;
  }
  // A later opening starts from scratch.
  f.Unload();
  // Lets go of the print's options, which the window would otherwise keep alive through the shared
  // pointer.
  f.ogOpzSta.reset();
  return risposta;
}

bool FrmSceltaStam::ClickPdfEmail(ui::Controllo& c) {
  // Reports the click as handled, so the caller does not look for another handler while
  // MostraIniPE is filling the panel.
  if (mbInCarica) return true;
  const std::string& n = c.Name();
  if (vb::UgualeTesto(n, "ComPEOk")) ComPEOk_Click();
  else if (vb::UgualeTesto(n, "ComPEAnnulla")) ComPEAnnulla_Click();
  else if (vb::UgualeTesto(n, "ComPESalva")) ComPESalva_Click();
  else if (vb::UgualeTesto(n, "ComPECanc")) ComPECanc_Click();
  else if (vb::UgualeTesto(n, "ComPERileggi")) {
    // Reads the ini files again before showing the values. The "ComPeDatiCor" button below shows
    // what the menu server holds now, which just drops the unconfirmed changes.
    Serv().ScriviParMenu("LeggiIniComuni", vb::Variant(1));
    MostraIniPE();
  } else if (vb::UgualeTesto(n, "ComPeDatiCor")) MostraIniPE();
  else if (vb::UgualeTesto(n, "ComPESel")) PESelDeselSalOpz(true);
  else if (vb::UgualeTesto(n, "ComPEDesel")) PESelDeselSalOpz(false);
  else if (vb::UgualeTesto(n, "CboEmailTipoNum")) {
    // List rows count from 0, configurations and recipients from 1. Passing false leaves the list
    // alone, as the user has just set it.
    miEmailTipoCor = c.ListIndex() + 1;
    MostraEmailTipoCor(false);
  } else if (vb::UgualeTesto(n, "CboEmailToNum")) {
    miEmailToCor = c.ListIndex() + 1;
    MostraEmailToCor(false);
  } else if (vb::UgualeTesto(n, "ComCerca")) ComCerca_Click(c.Index());
  else if (vb::UgualeTesto(n, "ComHlp")) ComHlp_Click(c.Index());
  else return false;
  return true;
}
