// The load of the line window: every member of the opening gets its value
// again (nothing survives from the DDT of an earlier opening), the settings
// are read, the header panel is filled, the line page is set up over the
// working line table and opens the DDT's lines; the first tick of the timer
// runs the post-load step once the opener has shown the window.
#include <cmath>
#include <string>

#include "common/AziendaUtil.h"
#include "common/Globali.h"
#include "common/TestataFissa.h"
#include "common/mainDdt.h"
#include "common/utilprg.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/ComLock.h"
#include "services/Impostazioni.h"

namespace {

using vb::FC;
using vb::Uguale;
std::string Pers(const std::string& sez, const std::string& nome, const std::string& def = "") {
  return vb::TestoOVuoto(servizi::ParPers(sez, nome, vb::Variant(def)));
}
std::string Ditta(const std::string& nome) { return vb::TestoOVuoto(servizi::ParamDitta(nome)); }

}  // namespace

void frmDDTDett::Form_Load() {
  const Globali& g = G();
  mbCaricamentoFinito = false;
  // The window outlives its openings and the load adds the company to the
  // caption: it starts again from the designed one.
  SetCaption(messaggi::Testo(MsgDDTDett::Titolo));
  AziendaUtil::CaricaFormPri(*this, 0, 0, 1, 0, 0, 0, 1, 0, 1, "");
  SetHelpContextID(31010);
  C("PicDati", 1).SetHelpContextID(31012);
  C("PicDati", 2).SetHelpContextID(31013);
  C("PicDati", 3).SetHelpContextID(31014);
  C("PicDati", 5).SetHelpContextID(31015);
  C("PicDati", 7).SetHelpContextID(31016);

  // ---- per-opening state, first group
  mbPersoNelFrattempo = false;
  ComLock::AllaPerdita("righe", [this] { PersoNelFrattempo(); });
  // What the presence had gone through before the window opened is no news
  // of its lock.
  mlRipresePresenza = 0;
  miProveBlocco = 0;
  ComLock::PresenzaRipresa(mlRipresePresenza);
  miInAggNonText = 0;
  miChiusuraDaPagina = 0;
  mbInChiusura = false;
  mbSalvaInUscita = true;
  mbArtDaAiuto = false;
  miStatoTimer = 0;
  miRigaArtMostrata = -1;
  mlInsPosizSalv = 0;
  miInsRigaSalv = 0;
  miRigaIns = 0;
  miRigaAperta = 0;
  miRipresaTracc = 0;
  miRipresaLivelli = 0;
  moRigaPrima.reset();
  mbInsInMezzo = false;
  mbUltimaInMezzo = false;
  mbCampiLivAbil = true;
  oiLivelliCrea = 0;
  miPaginaAttiva = -1;
  miArtMostrato = -1;
  mdValTotalePrec = 0;
  mdQtaPrec = 0;
  miNoEventiGriglia = 0;
  mbRigaCliccata = false;
  // The grid opens on its first columns ("Articolo", the description): the
  // column left current at the last closing is where the screen's view
  // would go.
  if (dbgRiga().NumColonne() > 0 && dbgRiga().Col() != 0) {
    miNoEventiGriglia = 1;
    dbgRiga().SetCol(0);
    miNoEventiGriglia = 0;
  }
  mbCodBarSalvato = false;
  miRigaCanc = 0;
  mlMaxRigLiv = 0;
  msBookmark.clear();
  // The design colour: an earlier opening may have left the caption in
  // another.
  mlColoreArticolo = mlColoreArticoloDis;

  // ---- settings of the article display
  msZonaCliSoci = Pers("KervoDF", "ZonaCliSoci");
  msContoAcqDef = FC().Formatta(
      vb::Variant(Ditta("CauCon.GruppoAcq") + Ditta("CauCon.MastroAcq") + Ditta("CauCon.ContoAcq")), "Conto");
  msContoVenDef = FC().Formatta(
      vb::Variant(Ditta("CauCon.GruppoVen") + Ditta("CauCon.MastroVen") + Ditta("CauCon.ContoVen")), "Conto");
  CaricaCodici();
  mbLetturaFile = false;
  miFileLettura = 0;
  mbLetturaMatr = false;
  miFileLetturaMatr = 0;
  mbRaeeDaCreare = false;
  miStatoRaee = 0;
  mdQtaRaee = 0;
  mbAggLivelli = false;
  mbRinumera = false;
  mbInComando = false;
  msRicavoSoci = Pers("Vendite", "RicavoSoci");
  mdDivPezziConf = FC().ValDouble(vb::Variant(Pers("Articoli", "DivPezziConf", "1")), true, true);

  // ---- display settings
  label1(kMarcaPrezziIvati).SetVisible(Uguale(osPrzIvato, "S"));
  msLabLarg = Pers("Articoli", "LabLarg");
  msLabAlt = Pers("Articoli", "LabAlt");
  msLabLung = Pers("Articoli", "LabLung");
  // An empty setting leaves the design caption (also after an opening
  // that had one).
  auto didascalia = [&](const std::string& testo, MsgDDTDett disegno, int a, int b) {
    const std::string c = FC().Vuoto(vb::Variant(testo)) ? messaggi::Testo(disegno) : testo;
    label1(a).SetCaption(c);
    label1(b).SetCaption(c);
  };
  didascalia(msLabLarg, MsgDDTDett::EtichLarghezza, kLarghezzaAltro, kLarghezza);
  didascalia(msLabAlt, MsgDDTDett::EtichAltezza, kAltezzaAltro, kAltezza);
  didascalia(msLabLung, MsgDDTDett::EtichLunghezza, kLunghezzaAltro, kLunghezza);
  msDoveStampoSopra = Pers("DDT", "DoveStampoSopra");
  msDoveStampoSotto = Pers("DDT", "DoveStampoSotto");
  mbQtaDaDimen = Uguale(Pers("Vendite", "QtaDaDimen"), "S");
  C("ComPartLotti").SetVisible(obRicPartLotti);
  C("ComHlp", kDescPers1).SetVisible(obRicPartLotti);
  // What only the quantity from dimensions reads keeps no value of an
  // earlier opening.
  msQtaDaDimUML.clear();
  msQtaDaDimUMQ.clear();
  msQtaDaDimUMC.clear();
  msNotaDimensioniUML.clear();
  msNotaDimensioniUMQ.clear();
  msNotaDimensioniUMC.clear();
  mdQtaDimenRapp = 1000;
  if (mbQtaDaDimen) {
    msQtaDaDimUML = ";" + Pers("Vendite", "QtaDaDimUML") + ";";
    msQtaDaDimUMQ = ";" + Pers("Vendite", "QtaDaDimUMQ") + ";";
    msQtaDaDimUMC = ";" + Pers("Vendite", "QtaDaDimUMC") + ";";
    const std::string nota = Pers("Vendite", "NotaDimensioni");
    msNotaDimensioniUML = Pers("Vendite", "NotaDimensioniUML", nota);
    msNotaDimensioniUMQ = Pers("Vendite", "NotaDimensioniUMQ", nota);
    msNotaDimensioniUMC = Pers("Vendite", "NotaDimensioniUMC", nota);
    mdQtaDimenRapp = FC().ValDouble(vb::Variant(Pers("Vendite", "QtaDimenRapp", "1000#")), true, true);
    if (mdQtaDimenRapp == 0) mdQtaDimenRapp = 1000;
  }
  for (int n : {kLunghezza, kLarghezza, kAltezza}) {
    label1(n).SetVisible(mbQtaDaDimen);
    txt(n).SetVisible(mbQtaDaDimen);
  }
  label1(kColli).SetCaption(messaggi::Testo(mbQtaDaDimen ? MsgDDTDett::EtichNrPezzi : MsgDDTDett::EtichColli));
  msSegnSottoScorta = Pers("MagaVen", "SegnSottoScorta", "N");
  osSegnalGiac.clear();
  mbMostraCostoUltimo = Uguale(Pers("DDT", "MostraCostoUltimo"), "S");
  {
    const std::string v = Pers("Vendite", "NotaLinguaDove");
    mbNotaLinguaSotto = true;
    if (v.size() < 2) {
      msNotaLinguaStampa = v;
    } else {
      if (Uguale(v.substr(v.size() - 1), "S")) mbNotaLinguaSotto = false;
      msNotaLinguaStampa = v.substr(0, 1);
    }
  }
  mbLettArtDafile = Uguale(Pers("DDT", "LettArtDafile"), "S");
  mbLettMatrDafile = Uguale(Pers("DDT", "LettMatrDafile"), "S");

  C("ComTipoRic").SetCaption(vb::TestoOVuoto(mainDdt::DescrRicCodice()));
  ColBackAutoSalva();

  // ---- personal entry order and columns
  if (osDettOrdIns.empty()) {
    if (!osDettOrdInsTab.empty()) DettOrdInsTab();
  } else {
    DettOrdIns();
  }
  if (!(osDettOrdIns.empty() ? osDettOrdInsTab : osDettOrdIns).empty())
    DettOrdInsRip();
  else
    mbOrdInsPers = false;
  if (!FC().Vuoto(vb::Variant(osDettOrdCol)))
    DettOrdCol();
  else
    mbColPers = false;
  msLivello1Salvato.clear();
  msLivello2Salvato.clear();

  // ---- header panel
  TestataFissa::Mostra(*this, *this);
  {
    int16_t anno = 0;
    std::string msg;
    AziendaUtil::CalcAnnoEsercizio(FC().ValData(vb::Variant(osDataRif)), anno, msg);
    miAnnoMag = anno;
  }
  label1(kMarcaContratto).SetVisible(obContrDiversi);

  const bool lire = !Uguale(osMoneta, g.gsCodLira) &&
                    (Uguale(osMoneta, g.gsCodEuro) || !Uguale(g.gsCodEuro, g.gsMonetaDitta));
  label1(kTotaleValuta).SetCaption(messaggi::Testo(lire ? MsgDDTDett::EtichTotaleLire : MsgDDTDett::EtichTotaleEuro));

  // ---- the line page over the working line table
  datRiga().SetRecordset(nullptr);
  auto& p = ogLinPag();
  p.Form(*this);
  p.BarraStrumenti(tolLinPag());
  if (g.goDbAzienda) p.Database(*g.goDbAzienda);
  p.ChiaveDb(g.gsConnAzienda);
  p.TestoContaRighe(C("txtRiga"));
  p.Griglia(dbgRiga());
  p.ControlloDati(datRiga());
  p.NomeTabella(g.gsTabDettApp);
  msSqlRighe = vb::TestoOVuoto(PrepSql());
  p.FormatoData(g.gsFormatData);
  DefinisciCampi();

  const int pers[] = {kDescPers1, kDescPers2, kDescPers3, kDescPers4};
  const std::string* desc[] = {&g.gsDescPersDet1, &g.gsDescPersDet2, &g.gsDescPersDet3, &g.gsDescPersDet4};
  for (int i = 0; i < 4; ++i) {
    const bool vis = !desc[i]->empty();
    label1(pers[i]).SetCaption(*desc[i]);
    label1(pers[i]).SetVisible(vis);
    txt(pers[i]).SetVisible(vis);
  }
  C("PicBeneUsato").SetVisible(Uguale(osRegimeMargine, "S"));

  // A terminal barred from prices sees none; the fields stay declared.
  const bool prezzi = !g.gbDisabTermVisPrz;
  for (int n : {kValUnitario, kValTotale, kScontoTot, kScontoTab, kScontoCli, kScontoArt, kScontoQuant}) {
    txt(n).SetVisible(prezzi);
    label1(n).SetVisible(prezzi);
  }
  C("ComHlp", kValUnitario).SetVisible(prezzi);
  C("ComHlp", kScontoTot).SetVisible(prezzi);
  lab(kScontoTot).SetVisible(prezzi);
  che(kFlScontoPag).SetVisible(prezzi);
  C("picTotPrz").SetVisible(prezzi);

  p.Contesto(g.goContesto.get());
  p.CtrlPrimoCampo(txt(kRigDet));
  p.CtrlSecondoCampo(txt(kArticolo));
  msTipoRigaPrec = "A";
  p.ColoreTesto(g.glColoreTesto);
  p.ColoreTestoDisab(g.glColoreTestoDisab);
  p.ColoreErrore(g.glColoreErrore);
  p.ColoreSfondo(g.glColoreSfondo);
  using Op = barre::OperazioneRighe;
  for (Op c : {Op::RigaMostrata, Op::Annulla, Op::Salva, Op::ScritturaRiga, Op::StatoCambiato, Op::Cancella, Op::Nuovo,
               Op::NonUsata6, Op::CancellaRiga, Op::VerificaCampi, Op::NonUsata20, Op::Modifiche})
    p.AbilHook(c, true);
  mbVerifStampato = false;
  p.OpzioneAvvio(0);
  p.ImpImmagini(g.gsTipoIcone, &C("ImagePiccole"), &C("ImagePiccole"));

  // ---- toolbar by settings and by the DDT's state
  auto& tb = tolLinPag();
  auto bottone = [&](const char* key, bool vis, bool abil) {
    ui::Elemento& e = tb.Elem(key);
    e.Visible = vis;
    e.Enabled = abil;
  };
  const bool noEsci = oiAggTest > 1 || oiGestDupl != 0;
  bottone("EsciNoSalva", !noEsci, !noEsci);
  const bool stampato = !FC().Vuoto(vb::Variant(osStato));
  bottone("Copia", !stampato, true);
  bottone("Taglia", !stampato, true);
  // Nothing is flagged yet: no paste until a copy or a cut.
  bottone("Incolla", !stampato, false);
  bottone("Inserisci", !stampato, true);
  const bool livelli = Uguale(g.gsGesTaglie, "S");
  bottone("Livelli", livelli, false);
  bottone("LivelliCrea", livelli, false);
  ImpLetDaFile(g.gsParagLettFile, true);
  bottone("LetturaDaFile", mbLettArtDafile, mbLettArtDafile);
  bottone("MatrGest", obMatrGest, obMatrGest);
  ImpLetDaFileMatr(g.gsParagLettFileMatr, true);
  const bool lettMatr = obMatrGest && !stampato && mbLettMatrDafile;
  bottone("LettMatr", lettMatr, lettMatr);
  const bool tracc = !FC().Vuoto(vb::Variant(osLottoTipOpe));
  bottone("Tracc", tracc, tracc);
  tb.ElementoCambiato();

  miCopiaTaglia = 0;
  // A line added at the end takes the highest line number (RicUltNum), and
  // the grid is in line-number order.
  p.ImpNuoveInFondo(true);
  p.ApriRighe(msSqlRighe);

  // The description, the notes, the codes take what their column holds:
  // a longer text would only be refused by the table at the save.
  p.LimitaTesti();
  txt(kDescrMostrata).SetMaxLength(txt(kDescrizione).MaxLength());
  label1(kMarcaDescrModificata).SetLeft(label1(kMarcaArtManuale).Left());

  AziendaUtil::CaricaFormDop(*this, 0, 0, 1, 0, 0, 0, 0, 1);

  // The design place of the level panel, on the window as rescaled to the
  // screen: the unscaled one would put it over the totals and the grid's
  // headings. The factor is the panel's own, scaled from its design with
  // the rest (the window's width before the scaling is the last opening's,
  // already scaled, from the second opening on).
  ui::Controllo& liv = C("picLivelli");
  const double scala = mlPicLivWidthDis > 0 ? static_cast<double>(liv.Width()) / static_cast<double>(mlPicLivWidthDis) : 1.0;
  liv.Move(std::lround(static_cast<double>(mlPicLivLeftDis) * scala),
           std::lround(static_cast<double>(mlPicLivTopDis) * scala));
  mlPicLivTop = liv.Top();
  mlPicLivLeft = liv.Left();
  switch (oiPosPicLiv) {
    case 1:
      liv.Move(60, dbgRiga().Top() + 100);
      break;
    case 2:
      liv.Move(liv.Left(), dbgRiga().Top() + 100);
      break;
    case 3:
      liv.Move(60, liv.Top());
      break;
    default:
      break;
  }

  utilprg::ImpostaDimForm(*this, olFormDettWidth, olFormDettHeight, olFormDettLeft, olFormDettTop);

  ArmaTimer(3);
  mbCaricamentoFinito = true;
  C("timBlocco").SetEnabled(true);
}

void frmDDTDett::PersoNelFrattempo() {
  if (!Caricata() || mbInChiusura) return;
  mbPersoNelFrattempo = true;
  // Armed once the user's action is over (the refusal told, its message
  // closed): the window never goes under the command that met it.
  if (ui::InAzione())
    ui::AllaFineAzione([] {
      if (Creata() && Istanza().Caricata() && Istanza().mbPersoNelFrattempo) Istanza().ArmaTimer(kTimerPerso);
    });
  else
    ArmaTimer(kTimerPerso);
}

void frmDDTDett::ArmaTimer(int16_t piStato) {
  miStatoTimer = piStato;
  timLinPag().SetEnabled(true);
}
