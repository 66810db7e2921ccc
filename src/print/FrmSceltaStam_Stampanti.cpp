// The printer side of the print setup window: the printer and port grids,
// "Stampante predefinita", the tray and paper lists, the status line.
#include <algorithm>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/ParametriMenu.h"
#include "common/frmMsgCom.h"
#include "common/mainDdt.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/stampa/Stampanti.h"
#include "platform/ui/Backend.h"
#include "print/AziendaUtilStampe.h"
#include "print/FrmSceltaStam.h"
#include "print/Stampa_Messaggi.h"

namespace {

using vb::FC;

// A failure gives 0, which the callers, who compare with 2, take as not being that platform.
int OSPlatform() {
  try {
    return FrmSceltaStam::Serv().OSPlatform();
  } catch (...) {
    return 0;
  }
}

// The library's own PDF printer, named as the parameters choose.
std::string NomePdf() {
  try {
    // PDF995 is chosen only when UsaPdf995 is "S" and UsaPdfCreator is not; with both at "S"
    // PDFCreator wins.
    const auto si = [](const char* n) { return vb::UgualeTesto(vb::Trim(ComLock::LeggiParMenu(n).ToString()), "S"); };
    if (!si("UsaPdfCreator") && si("UsaPdf995")) return "PDF995";
  } catch (...) {
    // Parameters unreadable: the default PDF printer.
  }
  return "PDFCreator";
}

// Empties a grid down to its heading row. The fixed rows are cleared first, so that the grid can
// shrink to one row; RiempiGriglie makes the heading fixed again once the printers are in.
void LarghezzeGriglia(ui::FlexGrid& g, int nome, int porta) {
  ui::Backend& b = ui::BackendAttivo();
  g.SetFixedRows(0);
  g.SetFixedCols(0);
  g.SetCols(3);
  g.SetRows(1);
  g.SetTextMatrix(0, 0, messaggi::Testo(MsgStampa::ColNumero));
  g.SetTextMatrix(0, 1, messaggi::Testo(MsgStampa::ColNome));
  g.SetTextMatrix(0, 2, messaggi::Testo(MsgStampa::ColPorta));
  // Widths are measured in the grid's own font: room for four digits plus a margin, then as many
  // capital M as the caller asks for each text column.
  g.SetColWidth(0, b.MisuraTesto(g.Font(), "9999", 0).larghezza + 120);
  g.SetColWidth(1, b.MisuraTesto(g.Font(), std::string(nome, 'M'), 0).larghezza);
  g.SetColWidth(2, b.MisuraTesto(g.Font(), std::string(porta, 'M'), 0).larghezza);
}

void AggiungiRiga(ui::FlexGrid& g, int i, const std::string& nome, const std::string& porta) {
  // The old row count is the index of the new row: with only the heading present, r is 1.
  const int r = g.Rows();
  g.SetRows(r + 1);
  g.SetTextMatrix(r, 0, std::to_string(i));
  g.SetTextMatrix(r, 1, nome);
  g.SetTextMatrix(r, 2, porta);
}

}  // namespace

// Fills the table of services with the real ones. The window reaches printers and parameters
// largely through Serv(), so an entry can be replaced without touching the methods that call it.
void FrmSceltaStam::ServiziPredefiniti() {
  Servizi& s = Serv();
  // The collection as the print library has it: the CUPS destinations and
  // its own PDF printer, named as the PDF parameters choose.
  s.Stampanti = [] {
    // The name must be set before the collection is read, as the PDF printer appears in it under
    // that name. It is worked out at each call, so a changed parameter is followed.
    stampa::ImpostaNomePdf(NomePdf());
    return stampa::Printers();
  };
  // [PrinterPorts] holds one key per printer of the collection, with its
  // port: the list follows the collection (as the program's own routine).
  s.LeggiListaStampanti = [](std::vector<std::string>& nomi, std::vector<std::string>& porte) {
    nomi.clear();
    porte.clear();
    for (const stampa::Stampante& p : Serv().Stampanti()) {
      // Printers left out here make this list shorter than the collection, so a position in it is
      // no index into Stampanti(). SelStampante therefore takes the name from the row, not its
      // number.
      if (vb::Trim(p.DeviceName).empty() || AziendaUtilStampe::VerifAltraSessione(p.DeviceName, 0)) continue;
      nomi.push_back(p.DeviceName);
      porte.push_back(p.Port);
    }
  };
  // Tells the trays and papers of a device. An empty device name is treated like the PDF printer,
  // so the queue is not asked about a printer without a name.
  s.Capacita = [](const std::string& device, const std::string&) {
    Cassetti c;
    if (device.empty() || stampa::StampantePdf(device)) {
      // The PDF printer has no trays: the papers are those the library
      // lays pages out on.
      for (int codice : {9, 1, 11, 5, 8}) {
        const std::string media = stampa::CartaDaCodice(codice);
        if (!media.empty()) c.carte.emplace_back(codice, media);
      }
      return c;
    }
    for (const stampa::Supporto& t : stampa::CassettiCoda(device)) c.cassetti.emplace_back(t.codice, t.nome);
    std::string attuale;
    // The call is made once, before the first turn of the loop, so attuale is already filled when
    // the body compares it with each paper's key. If none matches, cartaAttuale keeps its initial
    // value.
    for (const stampa::Supporto& t : stampa::CarteCoda(device, &attuale)) {
      c.carte.emplace_back(t.codice, t.nome);
      if (!attuale.empty() && t.chiave == attuale) c.cartaAttuale = t.codice;
    }
    return c;
  };
  s.VersioneFoglio = [] { return std::string("16.0"); };
  s.VerifStampante = [](const std::string& nome, const std::string& daNominare) {
    return AziendaUtilStampe::VerifStampante(nome, daNominare);
  };
  s.LeggiParMenu = [](const std::string& n) { return ComLock::LeggiParMenu(n); };
  s.ScriviParMenu = [](const std::string& n, const vb::Variant& v) { ComLock::ScriviParMenu(n, v); };
  s.LeggiParEmail = [](const std::string& n) { return ComLock::LeggiParMenu(n); };
  s.ParPers = [](const std::string& sezione, const std::string& nome) {
    const vb::Variant v = AziendaUtil::LeggiParPers(sezione, nome, vb::Variant(std::string()));
    return v.IsNull() || v.IsEmpty() ? std::string() : v.ToString();
  };
  s.OSPlatform = [] { return static_cast<int>(FC().ValInt(AziendaUtil::LeggiOSPlatform())); };
  s.ImpostaStampanteOpz = [](std::string& nome, stampa::OpzioniStampa& o, bool verifica) {
    // Set here as well, so that this service does not depend on Stampanti having been called
    // before.
    stampa::ImpostaNomePdf(NomePdf());
    return AziendaUtilStampe::ImpostaStampanteOpz(nome, o, verifica);
  };
}

// Fills the two grids from two sources: the printer grid from the filtered list, the port grid
// from the whole collection. Each source is read in its own try, so the failure of one does not
// stop the other.
void FrmSceltaStam::RiempiGriglie() {
  std::vector<std::string> nomi, porte;
  bool errore = false;
  try {
    Serv().LeggiListaStampanti(nomi, porte);
  } catch (...) {
    errore = true;
  }
  std::vector<stampa::Stampante> sistema;
  try {
    sistema = Serv().Stampanti();
  } catch (...) {
    // No printer list from the system: the grid shows only the company's printers.
  }
  ui::FlexGrid& g = GriPri();
  LarghezzeGriglia(g, 45, 15);
  // If the list could not be read, the printer grid falls back on the collection; names gathered
  // before the failure are not used.
  if (errore) {
    C("labTotStamp").SetCaption(std::to_string(sistema.size()));
    for (size_t i = 0; i < sistema.size(); ++i)
      AggiungiRiga(g, static_cast<int>(i), sistema[i].DeviceName, sistema[i].Port);
  } else {
    C("labTotStamp").SetCaption(std::to_string(nomi.size()));
    for (size_t i = 0; i < nomi.size(); ++i)
      AggiungiRiga(g, static_cast<int>(i), nomi[i], i < porte.size() ? porte[i] : std::string());
  }
  g.SetFixedRows(1);
  ui::FlexGrid& gp = GriPorte();
  LarghezzeGriglia(gp, 40, 10);
  // The number in column 0 is the printer's position in the collection, and griPorte_Click uses it
  // as an index. Filtering or sorting here would make it point to another printer.
  for (size_t i = 0; i < sistema.size(); ++i)
    AggiungiRiga(gp, static_cast<int>(i), sistema[i].DeviceName, sistema[i].Port);
  gp.SetFixedRows(1);
}

void FrmSceltaStam::GriPri_Click() {
  // A click with no printer row has nothing to choose.
  if (GriPri().Rows() <= 1 || GriPri().Row() < 1) return;
  SelStampante(false);
}

// Gives the print the default printer (pbUsaDef true) or the one on the selected grid row, then
// rebuilds all that depends on the printer. With pbUsaDef false a printer row must be selected,
// which GriPri_Click checks first.
void FrmSceltaStam::SelStampante(bool pbUsaDef) {
  stampa::OpzioniStampa& o = Opz();
  std::string nome, mancante, porta;
  if (pbUsaDef) {
    try {
      AziendaUtilStampe::LeggiStampanteDef(nome, mancante, porta);
    } catch (...) {
      // No default printer stored: the choice stays empty and is asked below.
    }
  }
  // Tray and paper numbers belong to the printer that offered them, so they go back to 0, the
  // value for no choice, when the printer changes.
  o.ScriviOpzione("NumCassetto", 12, vb::Variant(0));
  o.ScriviOpzione("NumTipoCarta", 12, vb::Variant(0));
  if (pbUsaDef) {
    // An empty name stands for the default printer: DispositivoAttuale then turns to Printer().
    // Only the port is stored.
    o.osNomeStampante.clear();
    o.NomePorta = porta;
  } else {
    const int r = GriPri().Row();
    nome = GriPri().TextMatrix(r, 1);
    porta = GriPri().TextMatrix(r, 2);
    // If the check refuses the printer, the print keeps its old name and port and the lists are
    // not rebuilt.
    if (!Serv().VerifStampante(nome, o.osNomeStampante)) return;
    o.osNomeStampante = nome;
    o.NomePorta = porta;
  }
  // With automatic PDF on, choosing a printer turns it off, and e-mail sending with it, but only
  // if the PDF printer is among those installed.
  if (C("ChePdfAutom").Value() == 1) {
    std::string pdf = "PDFCreator";
    try {
      if (vb::UgualeTesto(Serv().LeggiParEmail("UsaPdf995").ToString(), "S")) pdf = "PDF995";
    } catch (...) {
      // Parameters unreadable: the default PDF printer.
    }
    bool installata = false;
    for (const stampa::Stampante& p : Serv().Stampanti())
      if (vb::UgualeTesto(p.DeviceName, pdf)) installata = true;
    if (installata) {
      // The flag marks the changes below as made by the program and not by the user. It stays up
      // through DoEvents, so events still waiting are handled before it is lowered.
      mbInAttivazione = true;
      C("ChePdfAutom").SetValue(0);
      o.ScriviOpzione("PdfAutomAbil", 12, vb::Variant(false));
      C("CheInviaEmail").SetValue(0);
      C("CheInviaEmail").SetEnabled(false);
      o.ScriviOpzione("EmailInvia", 12, vb::Variant(false));
      ui::DoEvents();
      mbInAttivazione = false;
    }
  }
  // Both lists read the printer from the options, so they are rebuilt only after the new name and
  // port are stored.
  ImpostaCboCassetti();
  ImpostaCboTipoCarta();
  VisStaAttuale();
}

// Acts on two of the destinations: with option 0 the print goes back to the default printer, with
// option 3 the fixed print is sent to it. With another destination selected the click does
// nothing.
void FrmSceltaStam::ComUsaDef_Click() {
  stampa::OpzioniStampa& o = Opz();
  if (C("OptStampaSu", 0).Value() != 0) {
    try {
      if (C("ChePdfAutom").Value() == 1) {
        // Its own handling gives the print back its printer.
        C("ChePdfAutom").SetValue(0);
        return;
      }
      if (AziendaUtilStampe::giStampanteImp == 1) {
        std::string nome, mancante, porta;
        bool fallito = false;
        try {
          AziendaUtilStampe::RipristinaStampanteDef(nome, mancante, porta);
        } catch (...) {
          fallito = true;
        }
        // An error and an empty name are treated alike: the user is told, and the print's options
        // stay as they were.
        if (fallito || nome.empty()) {
          AziendaUtilStampe::MsgStampanteDefMancante("NomeStampante", mancante, o.CodStampa);
          return;
        }
      }
      SelStampante(true);
    } catch (...) {
      // What failed is told: the print keeps what it had got so far, and
      // the user picks the printer by hand knowing the default one was not
      // taken.
      frmMsgCom::MsgErrfrm(OpzMsgErr{.aggPri = messaggi::Testo(MsgStampa::StampantePredefinita)});
    }
  } else if (C("OptStampaSu", 3).Value() != 0) {
    std::string nome, mancante, porta;
    AziendaUtilStampe::LeggiStampanteDef(nome, mancante, porta);
    if (nome.empty()) {
      AziendaUtilStampe::MsgStampanteDefMancante("FisFileName", mancante, o.CodStampa);
      return;
    }
    // A network printer, whose name starts with two backslashes, is addressed by name when the
    // platform is 2; in other cases the port is used. The rfind with position 0 tests only the
    // start of the name.
    const bool rete = nome.rfind("\\\\", 0) == 0 && OSPlatform() == 2;
    o.FisFileName = rete ? nome : porta;
    C("LabFileStampaFis").SetCaption(o.FisFileName);
    // Marks the destination in FisFileName as a printer, with -1 as true.
    o.FisStampante = -1;
    VisStaAttuale();
  }
}

void FrmSceltaStam::griPorte_Click() {
  ui::FlexGrid& g = GriPorte();
  if (g.Rows() <= 1 || g.Row() < 1) return;
  g.SetCol(0);
  // Column 0 holds the position RiempiGriglie gave the printer, which leads back to its full
  // entry.
  const int i = FC().ValInt(g.TextMatrix(g.Row(), 0));
  // The collection is kept in a local variable because p below refers to an element inside it. It
  // is read anew and may be shorter than when the grid was filled, hence the range check.
  const std::vector<stampa::Stampante> sistema = Serv().Stampanti();
  if (i < 0 || i >= static_cast<int>(sistema.size())) return;
  const stampa::Stampante& p = sistema[static_cast<size_t>(i)];
  stampa::OpzioniStampa& o = Opz();
  const bool rete = p.DeviceName.rfind("\\\\", 0) == 0 && OSPlatform() == 2;
  o.FisFileName = rete ? p.DeviceName : p.Port;
  C("LabFileStampaFis").SetCaption(o.FisFileName);
  o.FisStampante = -1;
  VisStaAttuale();
}

// Gives the device the lists must describe: the print's own printer if it has one, otherwise the
// default one. Name and port always come from the same source.
void FrmSceltaStam::DispositivoAttuale(std::string& device, std::string& porta) const {
  const stampa::OpzioniStampa& o = Opz();
  if (!o.osNomeStampante.empty()) {
    device = o.osNomeStampante;
    porta = o.NomePorta;
  } else {
    device = AziendaUtilStampe::Printer().DeviceName;
    porta = AziendaUtilStampe::Printer().Port;
  }
}

void FrmSceltaStam::ImpostaCboCassetti() {
  ui::Controllo& cbo = C("cboCassetti");
  FunVarie::Clessidra(1);
  try {
    std::string device, porta;
    DispositivoAttuale(device, porta);
    cbo.Clear();
    cbo.AddItem(messaggi::Testo(MsgStampa::NessunCassetto));
    int scelto = 0;
    // The value "tutte" excludes all printers. Otherwise the names stand between commas, also at
    // both ends: in ",hp1,hp2," the device HP1 is found, while HP is not, because the commas are
    // part of the search.
    const bool esclusa = vb::LCase(msNoCassetti) == "tutte" ||
                         vb::LCase(msNoCassetti).find("," + vb::LCase(device) + ",") != std::string::npos;
    if (!esclusa) {
      const long salvato = FC().ValLong(Opz().LeggiOpzione("NumCassetto"));
      for (const auto& [numero, nome] : Serv().Capacita(device, porta).cassetti) {
        cbo.AddItem(stampa::VoceCassetto(numero, nome));
        // The entry just added is the last one, so its index is the count less one. If the saved
        // tray is not offered, index 0 stays selected.
        if (salvato == numero) scelto = cbo.ListCount() - 1;
      }
    }
    FunVarie::Clessidra(0);
    cbo.SetListIndex(scelto);
    // Called directly so that the options and the status line agree with the list: a saved tray
    // that this printer lacks is replaced by 0.
    cboCassetti_Click();
  } catch (const vb::Errore& e) {
    // The hourglass is taken away on this path too, before the message waits for the user.
    FunVarie::Clessidra(0);
    frmMsgCom::MsgErrfrm(e);
  }
}

void FrmSceltaStam::ImpostaCboTipoCarta() {
  ui::Controllo& cbo = C("cboTipoCarta");
  FunVarie::Clessidra(1);
  try {
    std::string device, porta;
    DispositivoAttuale(device, porta);
    const stampa::OpzioniStampa& o = Opz();
    // The paper in use is looked up first in the printer entry, the default one or the one with
    // the print's name. It only marks an entry of the list; the selection follows the saved
    // number. With -1 no paper is known.
    int attuale = -1;
    if (o.osNomeStampante.empty()) {
      attuale = AziendaUtilStampe::Printer().PaperSize;
    } else {
      for (const stampa::Stampante& p : Serv().Stampanti())
        if (vb::UgualeTesto(p.DeviceName, o.osNomeStampante)) attuale = p.PaperSize;
    }
    const Cassetti cap = Serv().Capacita(device, porta);
    // The queue's own default paper, when it tells one.
    if (cap.cartaAttuale >= 0) attuale = cap.cartaAttuale;
    cbo.Clear();
    cbo.AddItem(messaggi::Testo(MsgStampa::NessunCassetto));
    int scelto = 0;
    const long salvato = FC().ValLong(o.LeggiOpzione("NumTipoCarta"));
    for (const auto& [numero, nome] : cap.carte) {
      cbo.AddItem(stampa::VoceCarta(numero, nome, numero == attuale));
      if (salvato == numero) scelto = cbo.ListCount() - 1;
    }
    FunVarie::Clessidra(0);
    cbo.SetListIndex(scelto);
    cboTipoCarta_Click();
  } catch (const vb::Errore& e) {
    FunVarie::Clessidra(0);
    frmMsgCom::MsgErrfrm(e);
  }
}

void FrmSceltaStam::cboCassetti_Click() {
  ui::Controllo& cbo = C("cboCassetti");
  const int i = cbo.ListIndex();
  // Index 0 is the entry for no choice and -1 means nothing is selected: both store 0. Otherwise
  // the number is read back from the entry's text, so NumeroDaVoce must understand what
  // VoceCassetto writes.
  const long n = i <= 0 ? 0 : stampa::NumeroDaVoce(cbo.List(i));
  Opz().ScriviOpzione("NumCassetto", 12, vb::Variant(static_cast<int>(n)));
  VisStaAttuale();
}

void FrmSceltaStam::cboTipoCarta_Click() {
  ui::Controllo& cbo = C("cboTipoCarta");
  const int i = cbo.ListIndex();
  // Same rule as for the trays, here on texts made by VoceCarta, including the one marked as the
  // current paper.
  const long n = i <= 0 ? 0 : stampa::NumeroDaVoce(cbo.List(i));
  Opz().ScriviOpzione("NumTipoCarta", 12, vb::Variant(static_cast<int>(n)));
  VisStaAttuale();
}

void FrmSceltaStam::VisStaAttuale() {
  // The default device is passed along because the options hold an empty name when the print uses
  // it.
  C("LabStaAttuale").SetCaption(Opz().DescrStampante(AziendaUtilStampe::Printer().DeviceName));
}
