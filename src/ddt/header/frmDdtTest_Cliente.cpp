// The customer on the header: its decode and, for a new or changed account,
// the defaults it brings (price list, payment, bank, VAT, agents, carrier,
// destination), its country, and the source-order labels.
#include <string>
#include <vector>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "ddt/header/frmDdtTest.h"
#include "ddt/header/frmDdtTest_Messaggi.h"
#include "platform/aiuti/AiutiDecodifica.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"

namespace {

constexpr long kRosso = 0x0000FF;  // &H000000FF&
constexpr long kBlu = 0xFF0000;    // &H00FF0000&
constexpr int16_t kTastoF2 = 113;

using vb::FC;

// Has the account typed any declaration of intent on file?
bool HaDichiarazioni(const std::string& conto) {
  std::string gruppo, mastro, conto3;
  AziendaUtil::DividiConto(conto, gruppo, mastro, conto3);
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(
      *G().goDbAzienda, G().gsConnAzienda, "",
      "Select Count(*) As Quante from PdcDicIntenti Where Gruppo = " +
          FC().ValoreSql(vb::Variant(gruppo), vb::vbString) +
          " And Mastro = " + FC().ValoreSql(vb::Variant(mastro), vb::vbString) +
          " And Conto = " + FC().ValoreSql(vb::Variant(conto3), vb::vbString));
  const bool ci = !rs.NessunRecord(k) && FC().ValLong(rs.LeggiCampoNull(k, "Quante"), true) > 0;
  rs.ChiudiRecordset(k);
  return ci;
}

using vb::Vuoto;

// The customer's columns, in the order the decoder gives them back.
enum Pos {
  pRagSoc, pRagSoc2, pIndirizzo, pCap, pLocalita, pPr, pStato, pPartIva, pCodFisc, pTelefono,
  pListino, pPagamento, pSconto, pBanca, pIva, pBolli, pSpesa, pSpeseBan, pAgente1, pProvv1,
  pAgente2, pProvv2, pTipoProvv, pRagDdt, pPrezzoDdt, pDicIntenti, pRischio, pIndSped, pRagRb, pDescrizione,
  pIvaSosp, pResa, pVettore, pCategoria, pGruppoContr, pMastroContr, pContoContr, pDataChiu, pFido, pLingua,
  pNoteCF, pRagOrd, pClasseInib, pZona, pTipo, pPercRitAcc, pClasseSocio, pTipoProvv2, pPagamento2, pCassaPrev,
  kNumPos
};

constexpr const char* kColonne[kNumPos] = {
    "Ragsoc", "Ragsoc2", "Indirizzo", "CAP", "Localita", "Pr", "Stato", "Partiva", "CodFisc", "Telefono",
    "Listino", "Pagamento", "Sconto", "Banca", "Iva", "Bolli", "Spesa", "SpeseBan", "Agente1", "Provv1",
    "Agente2", "Provv2", "TipoProvv", "RagDDT", "PrezzoDDT", "DicIntenti", "Rischio", "IndSped", "RagRb",
    "Descrizione", "IvaSosp", "Resa", "Vettore", "Categoria", "GruppoContr", "MastroContr", "ContoContr",
    "DataChiu", "Fido", "Lingua", "NoteCF", "RagOrd", "", "Zona", "Tipo", "PercRitAcc", "", "TipoProvv2",
    "Pagamento2", "CassaPrev"};

}  // namespace

// The source order's year and number belong to grouping by order only.
void frmDdtTest::MostraOrdProv() {
  const bool vis = vb::UgualeTesto(txt(kRagDDT).Text(), "O");
  for (const char* nome : {"lab", "label1"})
    for (int n : {kOrdAnno, kOrdNumRif})
      if (ui::Controllo* l = Trova(nome, n)) l->SetVisible(vis);
}

void frmDdtTest::MostraCliente(bool pbModif, bool pbCalcScad, bool pbFaiHelp, const std::string& psTxtHelp) {
  const Globali& g = G();
  std::vector<vb::Variant> v;
  v.reserve(kNumPos);
  for (int i = 0; i < kNumPos; ++i) v.emplace_back(kColonne[i]);
  // The barring attribute, when barring is on; a constant otherwise (no
  // customer column is named "1": it reads as nothing).
  v[pClasseInib] = msInibCliAttr.empty() ? std::string("1") : "pdcClasseAttr" + msInibCliAttr;
  v[pClasseSocio] = VerifClasseRegConf() ? "PdcClasseAttr" + msClasseRegConf : std::string("1");

  // With the DDT's account kind known, only accounts of that kind decode.
  ui::Controllo& conto = txt(kIntestatario);
  const bool conTipo = !Vuoto(txt(kTipo).Text());
  const vb::Variant esito =
      AziendaUtil::DecodCodice("Conto", conto, &lab(kIntestatario),
                               {.chiave = conTipo ? aiuti::ChiaveAgg(txt(kTipo)) : aiuti::ChiaveAgg(),
                                .campi = &v,
                                .aiuto = pbFaiHelp,
                                .testoAiuto = psTxtHelp});
  const int modo = HaBarra() ? ogComPag().oiFlagOpe() : 0;
  if (modo == 0 || !esito.ToBool()) return;
  v.resize(kNumPos);
  auto V = [&v](Pos p) { return vb::TestoOVuoto(v[p]); };
  auto Si = [&V](Pos p) { return vb::UgualeTesto(vb::Trim(V(p)), "S"); };

  // ---- what the header shows of the customer
  if (Vuoto(txt(kTipo).Text())) txt(kTipo).SetText(V(pTipo));
  const std::string note = V(pNoteCF);
  txt(kNoteCliente).SetText(note);
  if (!msInizioAvvisoCliente.empty()) {
    const bool avviso = vb::UgualeTesto(msInizioAvvisoCliente, "Tutti")
                            ? !Vuoto(note)
                            : vb::Piega(note).rfind(vb::Piega(msInizioAvvisoCliente), 0) == 0;
    if (ui::Controllo* l = Trova("labNoteCliente")) l->SetVisible(avviso);
  }
  msClasseAttrCli = V(pClasseSocio);
  msGruppoContr = V(pGruppoContr);
  msMastroContr = V(pMastroContr);
  msContoContr = V(pContoContr);
  lab(kIntestatario).SetCaption(Vuoto(V(pRagSoc)) ? V(pDescrizione) : V(pRagSoc));
  lab(kRagSoc2Cli).SetCaption(V(pRagSoc2));
  lab(kIndirizzoCli).SetCaption(V(pIndirizzo));
  lab(kLocalitaCli).SetCaption(V(pCap) + " " + V(pLocalita) + " " + V(pPr) + " " + V(pStato));
  lab(kPIvaCodFisc).SetCaption(Vuoto(V(pPartIva)) ? V(pCodFisc) : V(pPartIva));
  MostraStato(v[pStato], true, false);
  lab(kTelefono).SetCaption(V(pTelefono));
  if (ui::Controllo* c = Trova("che", 430)) c->SetValue(Si(pBolli) ? 1 : 0);
  if (ui::Controllo* c = Trova("che", 460)) c->SetValue(Si(pSpeseBan) ? 1 : 0);
  msPagamentoCli = V(pPagamento);
  msPagamento2Cli = V(pPagamento2);
  if (!pbModif) return;

  // ---- the customer's defaults
  bool si = true, no = false;
  msListinoCli = V(pListino);
  const std::string listino = QualeListino();
  if (!vb::UgualeTesto(listino, txt(kListino).Text())) {
    txt(kListino).SetText(listino);
    MostraListino(true, false);
  }
  QualePagam();
  txt(kScontoCli).SetText(V(pSconto));
  txt(kBanca).SetText(V(pBanca));
  txt(kRagRB).SetText(V(pRagRb));
  txt(kRagOrd).SetText(V(pRagOrd));
  MostraBanca(si, no);
  txt(kIva).SetText(Vuoto(V(pIva)) ? msCodIvaDef : V(pIva));
  MostraIva(si, no);
  txt(kIvaSosp).SetText(V(pIvaSosp));
  txt(kLingua).SetText(V(pLingua));
  MostraLingua(si, no);
  msSpesaCli = V(pSpesa);

  txt(kTipoProvv).SetText(V(pTipoProvv));
  txt(kAgente1).SetText(V(pAgente1));
  msProvv1Cli = V(pProvv1);
  MostraAgente(kAgente1, kProvvAgente1, kPercProvv1, si, no);
  txt(kAgente2).SetText(V(pAgente2));
  msProvv2Cli = V(pProvv2);
  txt(kTipoProvv2).SetText(Vuoto(txt(kAgente2).Text()) ? std::string("N") : V(pTipoProvv2));
  MostraAgente(kAgente2, kProvvAgente2, kPercProvv2, si, no);

  txt(kRagDDT).SetText(vb::UgualeTesto(vb::Trim(V(pRagDdt)), "T") ? vb::TestoOVuoto(servizi::ParamDitta("Fat.RagDDT"))
                                                                  : V(pRagDdt));
  msPrezzoDdtCli = V(pPrezzoDdt);
  txt(kPrezzoDDT).SetText(vb::UgualeTesto(vb::Trim(msPrezzoDdtCli), "T") ? msPrezzoDdtDoc : msPrezzoDdtCli);
  msDicIntentiCli = V(pDicIntenti);

  // Risk and credit limit: the limit is shown only for a customer at risk.
  const std::string rischio = V(pRischio);
  lab(kRischioNote).SetCaption(rischio);
  lab(kRischio).SetCaption(lab(kRischioNote).Caption());
  lab(kFidoNote).SetCaption(V(pFido));
  lab(kFido).SetCaption(V(pFido));
  const bool aRischio = vb::UgualeTesto(lab(kRischioNote).Caption(), "S");
  lab(kFido).SetVisible(aRischio);
  label1(kFido).SetVisible(aRischio);
  // A closed account is marked, not refused.
  const bool chiuso = !FC().Vuoto(v[pDataChiu]);
  lab(kChiuso).SetVisible(chiuso);
  lab(kIntestatario).SetForeColor(chiuso ? kRosso : kBlu);
  lab(kRagSoc2Cli).SetForeColor(chiuso ? kRosso : kBlu);

  // A destination already there keeps what the user may have typed over it.
  if (!vb::UgualeTesto(V(pIndSped), txt(kIndSped).Text())) {
    txt(kIndSped).SetText(V(pIndSped));
    MostraDestinazione(si, no, no);
  }
  txt(kVettore).SetText(V(pVettore));
  MostraVettore(si, no, no);
  txt(kResa).SetText(V(pResa));
  msCategoriaCli = V(pCategoria);
  MostraResa(si, no, no);
  if (vb::UgualeTesto(g.gsScoZona, "S")) txt(kDescPers1).SetText(V(pZona));
  msZonaCli = V(pZona);
  txt(kPercRitAcc).SetText(FC().Formatta(v[pPercRitAcc], "#,###.^^^"));
  mbCassaPrev = Si(pCassaPrev);

  AggNonText();
  if (pbCalcScad) MostraScad(true);

  // A customer of a barred class: said, marked, not blocked. Items are
  // whole values; an empty item (a trailing comma) bars nobody.
  if (!msInibCliAttr.empty()) {
    const std::string classe = vb::Trim(V(pClasseInib));
    for (size_t i = 1; i < msInibCliValori.size(); ++i) {
      const std::string voce = vb::Trim(msInibCliValori[i]);
      if (voce.empty() || !vb::UgualeTesto(voce, classe)) continue;
      conto.SetBackColor(g.glColoreErrore);
      frmMsgCom::msgCom(messaggi::Testo(MsgDdtTest::ClienteNonAbilitato));
      break;
    }
  }

  // The declaration of intent belongs to the previous customer: it is
  // dropped, and the new customer's are offered at once.
  txt(kPdcDicIntenti).SetText("");
  txt(kPdcDicIntenti).SetBackColor(g.glColoreSfondo);
  // Offered only when there is something to choose: a customer without
  // declarations would get an empty look-up to close.
  if (mbDicIntentiTest && mbDicIntentiValDef && HaDichiarazioni(conto.Text())) {
    int16_t scelto = 0;
    AziendaUtil::ApriAiuto({.psTipo = "PdcDicIntenti", .pgCodice = txt(kPdcDicIntenti),
                            .pgDescr = &lab(kPdcDicIntenti), .piTasto = kTastoF2,
                            .pvParAgg = aiuti::ChiaveAgg(FC().FormatTipo(vb::Variant(conto.Text()), "conto")),
                            .piScelto = scelto});
  }
  MostraPdcDicIntenti(true, true);
}

std::string frmDdtTest::QualeListino() {
  if (!vb::UgualeTesto(vb::Trim(msQualeImporto), "L")) return {};
  if (!Vuoto(msListinoDoc)) return msListinoDoc;
  if (!Vuoto(msListinoCli)) return msListinoCli;
  return vb::TestoOVuoto(servizi::ParamDitta("Mag.ListinoPrincipale"));
}

void frmDdtTest::QualePagam() {
  if (Vuoto(txt(kIntestatario).Text())) return;
  // The document type's rule: "$1" (or none) the customer's payment, "$2"
  // its second one when it has it, anything else a fixed payment code.
  const std::string regola = vb::Trim(msPagamentoDoc);
  std::string codice;
  if (regola.empty() || vb::UgualeTesto(regola, "$1"))
    codice = msPagamentoCli;
  else if (vb::UgualeTesto(regola, "$2"))
    codice = Vuoto(msPagamento2Cli) ? msPagamentoCli : msPagamento2Cli;
  else
    codice = msPagamentoDoc;
  txt(kPagamento).SetText(codice);
  MostraPagamento(true, true);
}

// The country's ISO code in front of the VAT number or fiscal code.
void frmDdtTest::MostraStato(const vb::Variant& pvStato, bool pbModif, bool pbFaiHelp) {
  (void)pbModif;
  ui::Controllo& l = lab(kPIvaCodFisc);
  const std::string numero = l.Caption();
  // The label lends itself to the decoder as its code box: its colour is
  // the label's, whatever the decode makes of the country.
  const long sfondo = l.BackColor();
  l.SetCaption(vb::TestoOVuoto(pvStato));
  std::vector<vb::Variant> iso{vb::Variant("Iso")};
  AziendaUtil::DecodCodice("Stato", l, &l, {.campi = &iso, .aiuto = pbFaiHelp});
  l.SetBackColor(sfondo);
  l.SetCaption(vb::Trim((iso.empty() ? std::string() : vb::TestoOVuoto(iso[0])) + " " + numero));
}
