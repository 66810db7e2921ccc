// The decoders of the header's coded fields: the description beside each
// code and what a few codes bring into the header (a destination's or a
// carrier's address, a transport master's text, an agent's commission, a
// contract's CIG and CUP), and the enabling of the boxes where a DDT keeps
// such texts of its own when it names no code.
//
// A DDT stores either a code or free text, never both (the carrier's plate
// apart): with a code the visible boxes show the master record and are
// locked, while the hidden bound boxes are emptied so that the row keeps
// the code only; without a code the visible boxes are open for typing and
// the exit copy of each box carries what is typed into its bound box.
//
// None of these procedures shows a message: a code the master does not hold
// is reported by the decoder ("** INESISTENTE **", the error colour, the
// look-up window when allowed) and the procedure goes on with the empty
// columns it gets back.
#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "ddt/header/frmDdtTest.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"
#include "platform/linguaggio/Formati.h"

namespace {

// The header's field numbers by name, for the helpers outside the window.
using enum CampiTest::Campo;

using vb::FC;

using vb::Vuoto;

void Abilita(const ui::Form& f, const char* nome, int indice, bool abil) {
  if (ui::Controllo* c = f.Trova(nome, indice)) c->SetEnabled(abil);
}

// One coded field whose master may be replaced by the DDT's own texts: the
// code box, the visible boxes (the first one is the decoder's description
// control) and their hidden bound boxes, and the master's columns that fill
// the visible boxes after the first (for the destination, all of them).
struct TestoLibero {
  const char* tipo;
  int codice;
  std::vector<int> visibili, nascosti;
  std::vector<const char*> colonne;
};

const TestoLibero& Definizione(int piCodice) {
  static const TestoLibero destinazione{
      "IndSped",
      kIndSped,
      {kRagSocVis, kRagSoc2Vis, kIndirizzoSpedVis, kCAPSpedVis, kLocalitaSpedVis, kPrSpedVis, kStatoSpedVis},
      {kRagSoc, kRagSoc2, kIndirizzoSped, kCAPSped, kLocalitaSped, kPrSped, kStatoSped},
      {"Ragsoc", "RagSoc2", "Indirizzo", "CAP", "Localita", "Pr", "Stato"}};
  static const TestoLibero vettore{
      "Vettore",
      kVettore,
      {kRagSocVettVis, kIndirizzoVettVis, kCAPVettVis, kLocalitaVettVis, kPrVettVis, kTargaVettVis},
      {kRagSocVett, kIndirizzoVett, kCAPVett, kLocalitaVett, kPrVett, kTargaVett},
      {"Indirizzo", "CAP", "Localita", "Pr", "Targa"}};
  static const TestoLibero causale{"CauTrasporto", kCauTrasporto, {kDescCauTrasportoVis}, {kDescCauTrasporto}, {}};
  static const TestoLibero aspetto{"AspettoBene", kAspettoBene, {kDescAspettoVis}, {kDescAspetto}, {}};
  static const TestoLibero resa{"Resa", kResa, {kDescResaVis}, {kDescResa}, {}};
  static const TestoLibero trasporto{"Trasporto", kTrasporto, {kDescTrasportoVis}, {kDescTrasporto}, {}};
  switch (piCodice) {
    case kIndSped: return destinazione;
    case kVettore: return vettore;
    case kCauTrasporto: return causale;
    case kAspettoBene: return aspetto;
    case kResa: return resa;
    default: return trasporto;
  }
}

}  // namespace

// The generic decode of a code into its description label, for the fields
// that only show a description (and for the callers that name the kind).
void frmDdtTest::DecodSoloCodice(const std::string& psTipo, int piCodice, bool pbFaiHelp) {
  AziendaUtil::DecodCodice(psTipo, txt(piCodice), &lab(piCodice), {.aiuto = pbFaiHelp});
}

namespace {

// A code typed in other letters or with blanks finds its master row all the
// same (the decoders compare without regard to case): the box takes the
// code as the row writes it, so every DDT stores one spelling of it and the
// paper prints that one. A code no row holds stays as typed, for the
// decoder to report.
void ComeInArchivio(const std::string& psTipo, ui::Controllo& codice, const aiuti::ChiaveAgg& chiave = {}) {
  const std::string scritto = codice.Text();
  if (Vuoto(scritto)) return;
  vb::Variant archivio;
  const std::string colonna = aiuti::CercaTipo(psTipo).chiavi.front();
  if (FC().ValInt(AziendaUtil::LeggiCampoDecod({.psTipo = psTipo, .pvCodice = vb::Variant(scritto),
                                                .pvValore = archivio, .pvParAgg = chiave, .psCampo = colonna})) != 0)
    return;
  const std::string comeInArchivio = vb::TestoOVuoto(archivio);
  if (!comeInArchivio.empty() && scritto != comeInArchivio &&
      vb::UgualeTesto(vb::Trim(scritto), vb::Trim(comeInArchivio)))
    codice.SetText(comeInArchivio);
}

// The coded boxes that only decode, with the kind of their master; the
// boxes whose master may be replaced by the DDT's own texts take the
// master's spelling in their own decoder.
struct CodiceDecodificato {
  int codice;
  const char* tipo;
};
constexpr CodiceDecodificato kCodiciDecodificati[] = {
    {kFattDocumento, "FattDocumento"}, {kMagazzProv, "Magazzino"}, {kMagazzDest, "Magazzino"},
    {kListino, "Listino"},             {kPagamento, "Pagamento"},  {kBanca, "Banca"},
    {kIva, "Iva"},                     {kMoneta, "Moneta"},        {kAgente1, "Agente"},
    {kAgente2, "Agente"},              {kLingua, "Lingua"},        {kContratto, "Contratti"},
};

}  // namespace

void frmDdtTest::CodiceComeInArchivio(int piCodice) {
  for (const CodiceDecodificato& c : kCodiciDecodificati)
    if (c.codice == piCodice) ComeInArchivio(c.tipo, txt(piCodice));
}

namespace {

// The two branches shared by the free-text decoders.
void DecodificaTestoLibero(frmDdtTest& f, const TestoLibero& d, bool pbModif, bool pbFocus, bool pbFaiHelp) {
  auto abilita = [&](bool abil) {
    switch (d.codice) {
      case kIndSped: f.AbilDestin(abil); break;
      case kVettore: f.AbilVettore(abil); break;
      case kCauTrasporto: f.AbilCauTras(abil); break;
      case kAspettoBene: f.AbilAspetto(abil); break;
      case kResa: f.AbilResi(abil); break;
      default: f.AbilTrasporto(abil); break;
    }
  };
  ui::Controllo& codice = f.txt(d.codice);
  if (Vuoto(codice.Text())) {
    // No code: the DDT's own texts, open for typing. Without a change the
    // boxes keep what was typed and not yet copied.
    codice.SetBackColor(G().glColoreSfondo);
    abilita(true);
    if (pbModif) {
      for (size_t i = 0; i < d.visibili.size(); ++i) f.txt(d.visibili[i]).SetText(f.txt(d.nascosti[i]).Text());
      ui::Controllo& primo = f.txt(d.visibili.front());
      if (pbFocus && primo.PuoFuoco()) primo.SetFocus();
    }
    return;
  }

  // A destination belongs to an account: the account kind when there is
  // one, then the account.
  aiuti::ChiaveAgg chiave;
  if (d.codice == kIndSped)
    chiave = Vuoto(f.txt(kTipo).Text())
                 ? aiuti::ChiaveAgg(f.txt(kIntestatario))
                 : aiuti::ChiaveAgg{aiuti::ChiaveAgg(f.txt(kTipo)), aiuti::ChiaveAgg(f.txt(kIntestatario))};
  // A DDT shown as stored keeps what it holds.
  if (pbModif) ComeInArchivio(d.tipo, codice, chiave);
  std::vector<vb::Variant> colonne;
  for (const char* c : d.colonne) colonne.emplace_back(c);
  const vb::Variant trovato = AziendaUtil::DecodCodice(d.tipo, codice, &f.txt(d.visibili.front()),
                                                       {.chiave = chiave, .campi = &colonne, .aiuto = pbFaiHelp});
  // The columns fill the visible boxes from the last one back; the
  // destination's name comes as a column too, but a code not found keeps
  // the decoder's report in its box.
  const size_t primo = d.visibili.size() - d.colonne.size();
  for (size_t i = 0; i < d.colonne.size(); ++i) {
    const int box = d.visibili[primo + i];
    if (primo + i == 0 && FC().ValInt(trovato) != -1) continue;
    f.txt(box).SetText(colonne[i].IsMissing() ? std::string() : vb::TestoCampo(colonne[i]));
  }
  for (int n : d.nascosti) f.txt(n).SetText("");
  // The carrier's plate may be kept on the DDT beside the code.
  if (d.codice == kVettore && f.mbMemTargaVet) f.txt(kTargaVett).SetText(f.txt(kTargaVettVis).Text());
  abilita(false);
}

}  // namespace

void frmDdtTest::MostraDestinazione(bool& pbModif, bool& pbFocus, bool& pbFaiHelp) {
  DecodificaTestoLibero(*this, Definizione(kIndSped), pbModif, pbFocus, pbFaiHelp);
}

void frmDdtTest::MostraVettore(bool& pbModif, bool& pbFocus, bool& pbFaiHelp) {
  DecodificaTestoLibero(*this, Definizione(kVettore), pbModif, pbFocus, pbFaiHelp);
}

void frmDdtTest::MostraCauTrasp(bool& pbModif, bool& pbFocus, bool& pbFaiHelp) {
  DecodificaTestoLibero(*this, Definizione(kCauTrasporto), pbModif, pbFocus, pbFaiHelp);
}

void frmDdtTest::MostraAspetto(bool& pbModif, bool& pbFocus, bool& pbFaiHelp) {
  DecodificaTestoLibero(*this, Definizione(kAspettoBene), pbModif, pbFocus, pbFaiHelp);
}

void frmDdtTest::MostraResa(bool& pbModif, bool& pbFocus, bool& pbFaiHelp) {
  DecodificaTestoLibero(*this, Definizione(kResa), pbModif, pbFocus, pbFaiHelp);
}

void frmDdtTest::MostraTrasporto(bool& pbModif, bool& pbFocus, bool& pbFaiHelp) {
  DecodificaTestoLibero(*this, Definizione(kTrasporto), pbModif, pbFocus, pbFaiHelp);
}

void frmDdtTest::AbilDestin(bool pbAbil) {
  for (int n : {kRagSocVis, kRagSoc2Vis, kIndirizzoSpedVis, kCAPSpedVis, kLocalitaSpedVis, kPrSpedVis, kStatoSpedVis})
    Abilita(*this, "txt", n, pbAbil);
}

void frmDdtTest::AbilVettore(bool& pbAbil) {
  for (int n : {kRagSocVettVis, kIndirizzoVettVis, kCAPVettVis, kLocalitaVettVis, kPrVettVis})
    Abilita(*this, "txt", n, pbAbil);
  // With the plate kept on the DDT it stays editable beside a carrier code.
  Abilita(*this, "txt", kTargaVettVis, mbMemTargaVet || pbAbil);
}

void frmDdtTest::AbilCauTras(bool pbAbil) { Abilita(*this, "txt", kDescCauTrasportoVis, pbAbil); }

void frmDdtTest::AbilAspetto(bool& pbAbil) { Abilita(*this, "txt", kDescAspettoVis, pbAbil); }

void frmDdtTest::AbilResi(bool pbAbil) { Abilita(*this, "txt", kDescResaVis, pbAbil); }

void frmDdtTest::AbilTrasporto(bool pbAbil) { Abilita(*this, "txt", kDescTrasportoVis, pbAbil); }

// ---- decode only: the description and nothing else

void frmDdtTest::MostraBanca(bool& pbModif, bool& pbFaiHelp) {
  (void)pbModif;
  DecodSoloCodice("Banca", kBanca, pbFaiHelp);
}

void frmDdtTest::MostraIva(bool& pbModif, bool& pbFaiHelp) {
  (void)pbModif;
  DecodSoloCodice("Iva", kIva, pbFaiHelp);
}

void frmDdtTest::MostraLingua(bool& pbModif, bool& pbFaiHelp) {
  (void)pbModif;
  DecodSoloCodice("Lingua", kLingua, pbFaiHelp);
}

// The warehouse of the goods movement (290) or, for an internal DDT, the
// destination warehouse (88).
void frmDdtTest::MostraMagazzino(int piIndex, bool& pbModif, bool& pbFaiHelp) {
  (void)pbModif;
  DecodSoloCodice("Magazzino", piIndex, pbFaiHelp);
}

// Not used by this window: the used-goods flag has no field on the DDT.
void frmDdtTest::MostraBeneUsato(bool& pbModif, bool& pbFaiHelp) { (void)pbModif, (void)pbFaiHelp; }

// ---- agents

// The agent's own commission goes beside the code; a new or changed code
// sets the DDT's commission by the commission kind: the customer's ("C"),
// the agent's ("G"), none otherwise; an emptied code empties it.
void frmDdtTest::MostraAgente(int piIndex, int piProvv, int piTxtProvv, bool& pbModif, bool& pbFaiHelp) {
  const bool primo = piTxtProvv == kPercProvv1;
  const std::string tipoProvv = vb::Trim(txt(primo ? kTipoProvv : kTipoProvv2).Text());
  const std::string provvCliente = primo ? msProvv1Cli : msProvv2Cli;

  std::vector<vb::Variant> colonne{vb::Variant("Provv")};
  AziendaUtil::DecodCodice("Agente", txt(piIndex), &lab(piIndex), {.campi = &colonne, .aiuto = pbFaiHelp});
  lab(piProvv).SetCaption(vb::TestoOVuoto(colonne.front()));
  if (!pbModif) return;

  ui::Controllo& provv = txt(piTxtProvv);
  if (Vuoto(txt(piIndex).Text()))
    provv.SetText("");
  else if (vb::UgualeTesto(tipoProvv, "C"))
    provv.SetText(provvCliente);
  else if (vb::UgualeTesto(tipoProvv, "G"))
    provv.SetText(lab(piProvv).Caption());
  else
    provv.SetText("");
}

// ---- contract

// The contract's CIG and CUP come into the header when the contract is new
// or changed (an empty one leaves the header's as it is), and the mark
// beside the contract is refreshed.
void frmDdtTest::MostraContratto(bool& pbModif) {
  std::vector<vb::Variant> colonne{vb::Variant("CIG"), vb::Variant("CUP")};
  AziendaUtil::DecodCodiceOpz({.psTipo = "Contratti", .pgCodice = txt(kContratto), .pgDescr = &lab(kContratto),
                               .pvCampi = &colonne});
  if (!pbModif) return;
  const std::string cig = vb::TestoOVuoto(colonne[0]), cup = vb::TestoOVuoto(colonne[1]);
  if (!Vuoto(cig)) txt(kCIG).SetText(cig);
  if (!Vuoto(cup)) txt(kCUP).SetText(cup);
  VerContrDoppio();
}
