// The look-up keys of the header's text boxes and the buttons beside them.
// F2 to F5 (without Shift, Ctrl or Alt) and F11, F12 (with or without) open
// the look-up window of the field's table; the code picked there is
// decoded when the user leaves the field. The exchange rate has no table:
// its keys read the rate again.
#include <cstdint>
#include <string>

#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "ddt/header/frmDdtTest.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Formati.h"

namespace {

// The header's field numbers by name, for the helpers outside the window.
using enum CampiTest::Campo;

using vb::FC;

// The look-up of a field: its kind and where its description goes (a
// label, or the visible box of a code that may also be free text).
struct Aiuto {
  int campo;
  const char* tipo;
  const char* controlloDescr;
  int descr;
};

constexpr Aiuto kAiuti[] = {
    {kFattDocumento, "FattDocumento", "lab", kFattDocumento},
    {kIntestatario, "Conto", "lab", kIntestatario},
    {kMagazzDest, "Magazzino", "lab", kMagazzDest},
    {kListino, "Listino", "lab", kListino},
    {kPagamento, "Pagamento", "lab", kPagamento},
    {kBanca, "Banca", "lab", kBanca},
    {kIva, "Iva", "lab", kIva},
    {kMagazzProv, "Magazzino", "lab", kMagazzProv},
    {kPdcDicIntenti, "PdcDicIntenti", "lab", kPdcDicIntenti},
    {kMoneta, "Moneta", "lab", kMoneta},
    {kAgente1, "Agente", "lab", kAgente1},
    {kAgente2, "Agente", "lab", kAgente2},
    {kNumNota1, "NotaFissa", "lab", kNumNota1},
    {kNumNota2, "NotaFissa", "lab", kNumNota2},
    {kNumNota3, "NotaFissa", "lab", kNumNota3},
    {kLingua, "Lingua", "lab", kLingua},
    {kIndSped, "IndSped", "txt", kRagSocVis},
    {kVettore, "Vettore", "txt", kRagSocVettVis},
    {kCauTrasporto, "CauTrasporto", "txt", kDescCauTrasportoVis},
    {kAspettoBene, "AspettoBene", "txt", kDescAspettoVis},
    {kResa, "Resa", "txt", kDescResaVis},
    {kTrasporto, "Trasporto", "txt", kDescTrasportoVis},
    {kContratto, "Contratti", "lab", kContratto},
};

const Aiuto* AiutoDi(int campo) {
  for (const Aiuto& a : kAiuti)
    if (a.campo == campo) return &a;
  return nullptr;
}

}  // namespace

void frmDdtTest::txt_KeyUp(int Index, int& KeyCode, int Shift) {
  const bool conModifica = (Shift & (ui::vbShiftMask | ui::vbCtrlMask | ui::vbAltMask)) != 0;
  const bool tasto = (KeyCode >= ui::vbKeyF2 && KeyCode <= ui::vbKeyF5 && !conModifica) || KeyCode == ui::vbKeyF11 ||
                     KeyCode == ui::vbKeyF12;
  if (!tasto) return;
  if (Index == kCambio) {
    MostraCambioMoneta(false);
    return;
  }
  const Aiuto* a = AiutoDi(Index);
  if (!a || !Esiste("txt", Index) || !Esiste(a->controlloDescr, a->descr)) return;

  aiuti::ChiaveAgg chiave;
  std::string colonneAgg, filtro;
  switch (Index) {
    case kFattDocumento:
      // Only the document types of kind B, the delivery notes.
      filtro = std::string(" Tipo = '") + "B" + "'";
      break;
    case kIntestatario:
      if (!FC().Vuoto(vb::Variant(txt(kTipo).Text()))) {
        chiave = aiuti::ChiaveAgg(txt(kTipo));
      } else {
        // Without an account type: F2 and F3 customers, F4 and F5 the same
        // searches among suppliers; F11 and F12 nothing.
        switch (KeyCode) {
          case ui::vbKeyF2:
          case ui::vbKeyF3: chiave = aiuti::ChiaveAgg("3"); break;
          case ui::vbKeyF4:
            chiave = aiuti::ChiaveAgg("2");
            KeyCode = ui::vbKeyF2;
            break;
          case ui::vbKeyF5:
            chiave = aiuti::ChiaveAgg("2");
            KeyCode = ui::vbKeyF3;
            break;
          default: return;
        }
      }
      break;
    case kPdcDicIntenti:
      // Only where the header stores the declaration.
      if (!mbDicIntentiTest) return;
      chiave = aiuti::ChiaveAgg(FC().FormatTipo(vb::Variant(txt(kIntestatario).Text()), "conto"));
      break;
    case kIndSped:
      chiave = FC().Vuoto(vb::Variant(txt(kTipo).Text()))
                   ? aiuti::ChiaveAgg(txt(kIntestatario))
                   : aiuti::ChiaveAgg{aiuti::ChiaveAgg(txt(kTipo)), aiuti::ChiaveAgg(txt(kIntestatario))};
      colonneAgg = "RagSoc";
      break;
    default: break;
  }
  int16_t scelto = 0;
  AziendaUtil::ApriAiuto({.psTipo = a->tipo, .pgCodice = txt(Index), .pgDescr = &C(a->controlloDescr, a->descr),
                          .piTasto = static_cast<int16_t>(KeyCode), .pvParAgg = chiave, .piScelto = scelto,
                          .psColonneAgg = colonneAgg, .psFiltro = filtro});
}

void frmDdtTest::ComHlp_Click(int Index) {
  switch (Index) {
    case kColli: {
      // The packages of the stored lines; a failed count (its own message)
      // leaves what was typed.
      const vb::Variant colli = CalcTotColli();
      if (!colli.IsEmpty()) txt(kColli).SetText(vb::TestoCampo(colli));
      if (txt(kColli).PuoFuoco()) txt(kColli).SetFocus();
      return;
    }
    case kPeso: CalcolaPeso(); return;
    case kGgScaduti: MostraScad(false); return;
    default: break;
  }
  // The button beside a field: the field takes the focus and F2 opens its
  // look-up (the rate's button reads the rate again). A field that cannot
  // take the focus now opens nothing.
  if (!Esiste("txt", Index)) return;
  if (!txt(Index).PuoFuoco()) return;
  FunVarie::SimulaTastoCampo(*this, Index, ui::vbKeyF2, false);
}
