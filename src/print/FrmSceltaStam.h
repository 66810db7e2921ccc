#pragma once
// "Scelta della modalità di stampa": the window in which the user sets how
// one list print is produced. It works straight on the print's options
// object `ogOpzSta`, which the opener sets after loading the window: every
// control writes its value into the object the moment it changes, and there
// is no confirm or cancel of the whole window. "&Chiudi" closes it after two
// checks (a file destination needs a file name; the first page may not
// follow the last).
//
// Opening: load, set `ogOpzSta`, then show modally only when VisDecodOk
// answers True (it refuses while a list print runs).
//
// Over the window lie the printer pane (printer grid, trays, paper), the
// option-saving panel `PicSalPar` and the PDF/e-mail check boxes. The
// machine-side services the window needs (the printer list, trays and
// papers of a printer, the spreadsheet probe, the check of a printer) come
// through the replaceable functions of `Servizi`, so that tests and other
// back-ends can stand in for them.
//
// Files: FrmSceltaStam.cpp the controls, load, destination and pages;
// FrmSceltaStam_Stampanti.cpp the printer pane; FrmSceltaStam_SalPar.cpp the
// option-saving panel; FrmSceltaStam_PdfEmail.cpp the PDF/e-mail boxes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/stampa/OggettoStampa.h"
#include "platform/stampa/OpzioniStampa.h"
#include "platform/ui/DialogoComune.h"
#include "platform/ui/Form.h"
#include "platform/ui/Griglia.h"

class FrmSceltaStam : public ui::Form {
 public:
  // ---- services of the machine, replaceable
  struct Cassetti {
    // (number, name) as the driver reports them.
    std::vector<std::pair<int, std::string>> cassetti;
    std::vector<std::pair<int, std::string>> carte;
    int cartaAttuale = -1;
  };
  struct Servizi {
    // The printer list as the settings give it (names and ports); an
    // exception makes the window fall back on `Stampanti`.
    std::function<void(std::vector<std::string>&, std::vector<std::string>&)> LeggiListaStampanti;
    // The system's printer collection.
    std::function<std::vector<stampa::Stampante>()> Stampanti;
    // Trays and papers of (device, port).
    std::function<Cassetti(const std::string&, const std::string&)> Capacita;
    // The spreadsheet program's version text ("16.0"); an exception when it
    // is not there.
    std::function<std::string()> VersioneFoglio;
    // Can the printer be used? (shows its own message when not); the
    // second argument is the printer to name in that message.
    std::function<bool(const std::string&, const std::string&)> VerifStampante;
    // A personal parameter (section, name), "" when none.
    std::function<std::string(const std::string&, const std::string&)> ParPers;
    // The menu server's "OSPlatform".
    std::function<int()> OSPlatform;
    // A named value of the menu server, raw, and its writing (the PDF and
    // e-mail parameters, and the requests "ScriviIniComuni" and
    // "LeggiIniComuni").
    std::function<vb::Variant(const std::string&)> LeggiParMenu;
    std::function<void(const std::string&, const vb::Variant&)> ScriviParMenu;
    // A PDF/e-mail parameter of the menu server.
    std::function<vb::Variant(const std::string&)> LeggiParEmail;
    // Makes the PDF printer the print's printer (check flag off) or gives
    // the print back its printer (on); True when the options changed.
    std::function<bool(std::string&, stampa::OpzioniStampa&, bool)> ImpostaStampanteOpz;
  };
  static Servizi& Serv();
  // Back to the program's own services.
  static void ServiziPredefiniti();

  FrmSceltaStam();

  // ---- public members
  std::shared_ptr<stampa::OpzioniStampa> ogOpzSta;
  int oiRichDatiEmail = 0;
  std::string osRisVidKey;
  // The screen factor the window was scaled by.
  double odRisVidVal = 1;
  bool VisDecodOk();
  bool RichDatiEmail();

  // ---- whole window
  void Form_Initialize() override { oiRichDatiEmail = 0; }
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) override;
  void Click(ui::Controllo& c) override;
  void DblClick(ui::Controllo& c) override;
  void GotFocus(ui::Controllo& c) override;
  void LostFocus(ui::Controllo& c) override;
  void KeyDown(ui::Controllo& c, int& KeyCode, int Shift) override;
  void KeyUp(ui::Controllo& c, int& KeyCode, int Shift) override;
  void txt_KeyUp(int index, int KeyCode, int Shift);

  void OptStampaSu_Click(int index);
  void VisOpzFile();
  void VisOpzFissa();
  void VisOpzVideo();
  void ComOpz_Click(int index);
  void txt_LostFocus(int index);
  int LeggiVersExcel();

  // ---- printer pane
  void RiempiGriglie();
  void GriPri_Click();
  void SelStampante(bool pbUsaDef);
  void ComUsaDef_Click();
  void griPorte_Click();
  void ImpostaCboCassetti();
  void ImpostaCboTipoCarta();
  void cboCassetti_Click();
  void cboTipoCarta_Click();
  void VisStaAttuale();

  // ---- option-saving panel
  void ComSalOpz_Click(bool pbCanc);
  void MettiValOpz();
  void SelDeselSalOpz(bool pbSelez);
  void comOk_Click();

  // ---- PDF and e-mail boxes and the parameter panel
  void ChePdfAutom_Click();
  void CheInviaEmail_Click();
  void ImpostaPdfAutom();
  void ComParIniPE_Click();
  void MostraIniPE();
  void AggIniPE();
  std::string SalvaCancIniPE() const;
  bool IndInVet(int n) const;
  bool CtrlTxtValidi();
  void ComPEOk_Click();
  void ComPEAnnulla_Click();
  void ComPESalva_Click();
  void ComPECanc_Click();
  void PESelDeselSalOpz(bool pbSelez);
  void MostraEmailTipoCor(bool pbAggCob);
  void MostraEmailToCor(bool pbAggCob);
  void ComCerca_Click(int index);
  void ComHlp_Click(int index);
  int EmailTipoCor() const { return miEmailTipoCor; }
  bool EmailPiuConf() const { return mbEmailPiuConf; }
  // The file dialog of the panel.
  ui::DialogoComune CodFilePdfEmail;

  // The file dialog of both file panes.
  ui::DialogoComune codFile;

  ui::FlexGrid& GriPri() const { return static_cast<ui::FlexGrid&>(C("GriPri")); }
  ui::FlexGrid& GriPorte() const { return static_cast<ui::FlexGrid&>(C("GriPorte")); }
  ui::Controllo& txt(int i) const { return C("txt", i); }
  const std::string& NoCassetti() const { return msNoCassetti; }
  bool CancOpz() const { return mbCancOpz; }

 private:
  // The members others reach by name (see platform/ui/Membri.h).
  const ui::Membri& MembriPerNome() const override;
  void Crea();
  void CreaSalPar();
  void CreaPdfEmail();
  // Handles the panel's controls; false for any other control.
  bool ClickPdfEmail(ui::Controllo& c);
  // The (device, port) the driver is asked about.
  void DispositivoAttuale(std::string& device, std::string& porta) const;
  stampa::OpzioniStampa& Opz() const;

  bool mbCancOpz = true;
  std::string msNoCassetti;
  bool mbInAttivazione = false;
  bool mbInCarica = false;
  // The controls outlive an unload: the window is scaled to the screen once.
  bool mbScalata = false;
  int miIndEmail[13] = {6, 19, 17, 11, 10, 14, 15, 8, 12, 9, 18, 20, 21};
  int miEmailTipoCor = 1;
  int miEmailToCor = 1;
  bool mbEmailPiuConf = false;
  // The folder of the file last chosen in a file dialog ("" none).
  std::string msCartellaScelta;
};

// The program's print setup window.
FrmSceltaStam& FrmSceltaStamGlob();

// The PDF/e-mail panel asked for by a running print whose login was
// refused (the answerer of AziendaUtilStampe::gChiediDatiEmail): loads the
// window, with pbOpzDaStampa on the options of the print being sent, shows
// the panel modally and unloads the window; True when the user confirmed.
bool ChiediDatiEmailPannello(bool pbCaricaOpz, bool pbOpzDaStampa);
