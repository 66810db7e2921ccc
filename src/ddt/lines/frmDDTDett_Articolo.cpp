// The article of the line: what an article code typed or chosen puts on the
// line (its defaults by the side of the document), and what showing a
// stored line reloads of the article into the window's state without
// touching the line.
#include <string>
#include <vector>

#include "barcode/BarCode.h"
#include "common/AziendaUtil.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Util.h"
#include "platform/dati/GestRecordset.h"
#include "platform/linguaggio/Testo.h"
#include "platform/ui/Griglia.h"
#include "services/Impostazioni.h"

using namespace DettUtil;

namespace {

// The article columns read by one decode, by position.
enum Col {
  // Each value is an index into the vector built by Colonne, so the order here must match its list
  // of names one for one. kNumColonne sizes both and has to stay last.
  cArtUM, cArtUMAcq, cArtUMVen, cFatConAcq, cFatConVen, cLivGruppo1, cLivGruppo2, cIva, cArticolo,
  cFlagLivLis, cSconto, cProvvigione, cPezziPerConf,
  // the goods account of the side, then the sales account whatever the side
  cGruppoLato, cMastroLato, cContoLato, cGruppoVen, cMastroVen, cContoVen,
  cArtGruppo, cArtSottoGru, cDesLunga, cSegnalazione, cSettore, cTempoConsegna,
  // The five cAttr values must stay consecutive: MostraArticolo reads them in a loop as cAttr1 +
  // i.
  cAttr1, cAttr2, cAttr3, cAttr4, cAttr5, cGestRintraccia, cLunghezza, cLarghezza, cAltezza, cCauzione,
  cArtRAEE, kNumColonne
};

// The names of the columns, the VAT and goods account by the side.
std::vector<vb::Variant> Colonne(bool fornitore, bool soci) {
  // The vector goes into the decoder holding column names and comes out holding the article's
  // values at the same positions. Whoever decodes twice must therefore put the names back first.
  std::vector<vb::Variant> c(kNumColonne);
  // An extra name would not compile, but a forgotten one would leave a null pointer at the end and
  // shift the columns after the gap.
  const char* nomi[kNumColonne] = {
      "ArtUM", "ArtUMAcq", "ArtUMVen", "FatConAcq", "FatConVen", "LivGruppo1", "LivGruppo2",
      fornitore ? "IvaAcquisti" : "IvaVendite", "Articolo", "FlagLivLis", "Sconto", "Provvigione", "PezziPerConf",
      fornitore ? "GruppoMerAcq" : soci ? "GruppoMerVenSoci" : "GruppoMerVen",
      fornitore ? "MastroMerAcq" : soci ? "MastroMerVenSoci" : "MastroMerVen",
      fornitore ? "ContoMerAcq" : soci ? "ContoMerVenSoci" : "ContoMerVen",
      "GruppoMerVen", "MastroMerVen", "ContoMerVen", "ArtGruppo", "ArtSottoGru", "DesLunga", "Segnalazione",
      "Settore", "TempoConsegna", "ArtClasseAttr1", "ArtClasseAttr2", "ArtClasseAttr3", "ArtClasseAttr4",
      "ArtClasseAttr5", "GestRintraccia", "Lunghezza", "Larghezza", "Altezza", "Cauzione", "ArtRAEE"};
  for (int i = 0; i < kNumColonne; ++i) c[static_cast<size_t>(i)] = vb::Variant(nomi[i]);
  return c;
}

// Keys the bar does not have are skipped, so callers need not know which commands this window
// shows. The bar is notified once, after all the changes.
void Abilita(ui::Controllo& barra, std::initializer_list<const char*> chiavi, bool abil) {
  for (const char* k : chiavi)
    if (barra.HaElem(k)) barra.Elem(k).Enabled = abil;
  barra.ElementoCambiato();
}

}  // namespace

// Works in two modes. With pbRicArt true the article was just typed or chosen, and its defaults
// overwrite the line; with it false a stored line is being shown, and the article mainly refills
// the window's state. Both decode the code, copy the columns into members, set up levels and
// commissions, then run the closing steps. A code that is not found while pbRicArt is true returns
// early, before any of the defaults are written.
void frmDDTDett::MostraArticolo(bool pbRicArt, bool pbHelp, bool pbFaiHelp, bool pbMostraLiv) {
  const Globali& g = G();
  const auto& fc = FC();
  // Set before the row type is tested, so it becomes 1 even for rows that are neither A nor M and
  // return at once.
  miArtMostrato = 1;
  {
    const std::string tipo = vb::Trim(txt(kTipoRiga).Text());
    if (!Uguale(tipo, "A") && !Uguale(tipo, "M")) return;
  }
  AzzMemSconti();
  auto& p = ogLinPag();
  const bool fornitore = Uguale(osIntTipo, "2");
  // Two separate tests, not opposites: a type that is neither 2 nor 3 gets the sales VAT and
  // accounts from Colonne, but the purchase units further down.
  const bool cliente = Uguale(osIntTipo, "3");
  // The members' accounts need both settings at S and are ruled out on the supplier side.
  const bool soci = !fornitore && Uguale(osConaseSocio, "S") && Uguale(msRicavoSoci, "S");
  const bool livelliGestiti = Uguale(g.gsGesTaglie, "S");
  // The account by default of the side, when neither header nor article has one.
  const std::string& contoDef = fornitore ? msContoAcqDef : msContoVenDef;
  auto contoTestata = [&] { return fc.Formatta(vb::Variant(osGruppoMer + osMastroMer + osContoMer), "Conto"); };
  auto barra = [&]() -> ui::Controllo& { return tolLinPag(); };

  // Raised when the article came from a bar code; the levels found with it are put on the line at
  // the very end, once the article's own defaults are in place.
  bool daCodBar = false;
  std::string liv1, descLiv1, liv2, descLiv2;

  if (Vuoto(txt(kArticolo).Text())) {
    // A manual article: the line keeps what is typed on it.
    txt(kArticolo).SetBackColor(g.glColoreSfondo);
    msDescrArt.clear();
    label1(kMarcaArtManuale).SetVisible(true);
    label1(kMarcaDescrModificata).SetVisible(false);
    AbilDescArt(true);
    osFlagLivLis = "0";
    osLivGruppo1.clear();
    osLivGruppo2.clear();
    // A manual article has no conversion of its own, so both sides count one to one.
    msFatConAcq = msFatConVen = "1";
    mvDesLunga = std::string();
    msArtRaee.clear();
    label1(kMarcaRaee).SetVisible(false);
    txt(kDescrMostrata).SetText(txt(kDescrizione).Text());
    txt(kFatCon).SetText("1");
    lab(kPezziPerConf).SetCaption("");
    osArtGruppo.clear();
    osArtSottoGru.clear();
    osArtLisModSconto = "0";
    osModScontoQta = osModScontoTab = "T";
    for (auto& a : msClasseAttr) a.clear();
    msGestRintraccia.clear();
    // Just for a line that is becoming manual now: a stored manual line keeps its VAT, account,
    // discounts and values.
    if (pbRicArt) {
      txt(kTipoRiga).SetText("M");
      che(kPromozione).SetValue(0);
      txt(kPromozione).SetText("N");
      msArtUM = msArtUMAcq = msArtUMVen = txt(kUM).Text();
      if (!Vuoto(osIvaTest)) txt(kIva).SetText(osIvaTest);
      osIva.clear();
      MostraIva(false);
      MostraUM(false);
      msCauzioneArt.clear();
      // With no article to supply an account, the choice is between the header's and the default
      // of the side.
      txt(kContoRicavo).SetText(!Vuoto(osGruppoMer) ? contoTestata() : contoDef);
      txt(kScontoCli).SetText(osScontoClie);
      for (int n : {kScontoArt, kScontoTab, kScontoQuant}) txt(n).SetText("");
      CalcScontoTot(true);
      for (int n : {kValUnitario, kValTotale, kLunghezzaAltro, kLarghezzaAltro, kAltezzaAltro, kLunghezza, kLarghezza,
                    kAltezza})
        txt(n).SetText("");
    }
    lab(kDisponibilita).SetCaption("");
    lab(kGiacenza).SetCaption("");
    label1(kMarcaGiacNegativa).SetVisible(false);
    if (p.Stato() == 1) Abilita(barra(), {"LivelliCrea", "Livelli"}, false);
  } else {
    label1(kMarcaArtManuale).SetVisible(false);
    AbilDescArt(false);
    std::vector<vb::Variant> col = Colonne(fornitore, soci);
    // Decoding overwrites col, so the names are kept for the second decode after a bar code is
    // found.
    const std::vector<vb::Variant> nomi = col;
    const int16_t aiuto = pbFaiHelp ? -1 : 0;
    auto decodArticolo = [&] {
      return AziendaUtil::DecodCodice(
          "Articolo", txt(kArticolo), &txt(kDescrMostrata),
          {.campi = &col, .aiuto = aiuto != 0, .ripristinaRiga = true, .griglia = &dbgRiga()});
    };
    // The plain decode by article code serves stored lines and choices made in the look-up. Text
    // typed directly goes to the other branch, which searches by the key set in giKeyRicDdt.
    if (!pbRicArt || pbHelp) {
      const vb::Variant r = decodArticolo();
      // Shown from a stored line the state follows the list as the decoder
      // leaves it; a code typed in the look-up that does not exist changes
      // nothing of the line.
      if (pbRicArt && !r.ToBool()) return;
    } else {
      const vb::Variant r = AziendaUtil::DecodCodice("ArticoloCod", txt(kArticolo), &txt(kDescrMostrata),
                                                     {.chiave = vb::Variant(g.giKeyRicDdt),
                                                      .campi = &col,
                                                      .aiuto = aiuto != 0,
                                                      .ripristinaRiga = true,
                                                      .griglia = &dbgRiga()});
      if (r.ToBool()) {
        // Found by another of its codes: the line holds the article code.
        txt(kArticolo).SetText(vb::TestoOVuoto(col[cArticolo]));
      } else {
        // The bar code is tried only when levels are managed, the search key is 1 and either
        // Stato() is 2 or the level panel is visible. Otherwise the unknown code ends the method
        // here, before any default is written.
        const bool provaCodBar = livelliGestiti && g.giKeyRicDdt == 1 &&
                                 (p.Stato() == 2 || C("picLivelli").Visible());
        if (!provaCodBar) return;
        // codice goes in as the typed text and comes back as the article code, while the levels
        // wait in liv1 and liv2.
        std::string codice = txt(kArticolo).Text(), descr;
        if (!BarCode::CercaArtCodBar(oiCodBarLunArt, codice, descr, liv1, descLiv1, liv2, descLiv2).ToBool())
          return;
        txt(kArticolo).SetBackColor(g.glColoreSfondo);
        txt(kArticolo).SetText(codice);
        txt(kDescrMostrata).SetText(descr);
        // The failed decode may have changed col, so the names are restored before the columns of
        // the article just found are read.
        col = nomi;
        decodArticolo();
        daCodBar = true;
      }
    }

    // msClasseAttr counts from 1: cAttr1 goes to element 1 and cAttr5 to element 5, so element 0
    // is not written here.
    for (int i = 0; i < 5; ++i)
      msClasseAttr[static_cast<size_t>(i + 1)] = vb::TestoOVuoto(col[static_cast<size_t>(cAttr1 + i)]);
    // With osLottoTipOpe empty the value is N whatever the article says.
    msGestRintraccia = Vuoto(osLottoTipOpe) ? std::string("N") : vb::TestoOVuoto(col[cGestRintraccia]);
    // Appends the first five characters of the attribute's description and the first three of the
    // fourth attribute: "Telo" with "Cotone" and "2024" becomes "Telo-Coton-202". It comes before
    // msDescrArt is stored, so the suffix counts as part of the article's own description.
    if (Uguale(g.gsPartitaEnse, "S")) {
      vb::Variant descrAttr;
      AziendaUtil::LeggiCampoDecod({.psTipo = "ArtClasseAttr", .pvCodice = col[cAttr1], .pvValore = descrAttr,
                                    .psCampo = "Descrizione"});
      txt(kDescrMostrata)
          .SetText(txt(kDescrMostrata).Text() + "-" + vb::Left(vb::TestoOVuoto(descrAttr), 5) + "-" +
                   vb::Left(vb::TestoOVuoto(col[cAttr4]), 3));
    }
    // Must be read before the line's own description replaces the shown one below: ArtDescrToApp
    // compares against it to tell whether the text was changed.
    msDescrArt = txt(kDescrMostrata).Text();
    // A new article drops the line's description, so the mark for a modified one can appear only
    // on a stored line that carries its own text.
    if (pbRicArt) txt(kDescrizione).SetText("");
    else if (!Vuoto(txt(kDescrizione).Text())) txt(kDescrMostrata).SetText(txt(kDescrizione).Text());
    label1(kMarcaDescrModificata).SetVisible(!Vuoto(txt(kDescrizione).Text()));

    msSettore = vb::TestoOVuoto(col[cSettore]);
    msArtUM = vb::TestoOVuoto(col[cArtUM]);
    msArtUMAcq = vb::TestoOVuoto(col[cArtUMAcq]);
    msFatConAcq = vb::TestoOVuoto(col[cFatConAcq]);
    msArtUMVen = vb::TestoOVuoto(col[cArtUMVen]);
    msFatConVen = vb::TestoOVuoto(col[cFatConVen]);
    osLivGruppo1 = vb::TestoOVuoto(col[cLivGruppo1]);
    osLivGruppo2 = vb::TestoOVuoto(col[cLivGruppo2]);
    osIva = vb::TestoOVuoto(col[cIva]);
    osFlagLivLis = vb::TestoOVuoto(col[cFlagLivLis]);
    osArtSconto = vb::TestoOVuoto(col[cSconto]);
    osArtGruppo = vb::TestoOVuoto(col[cArtGruppo]);
    osArtSottoGru = vb::TestoOVuoto(col[cArtSottoGru]);
    const bool conLivelli = !osLivGruppo1.empty() || !osLivGruppo2.empty();

    {
      // A divisor of 0 would give no number: the pieces are shown undivided.
      const double pezzi = fc.ValLong(col[cPezziPerConf]);
      lab(kPezziPerConf).SetCaption(vb::TestoOVuoto(vb::Variant(mdDivPezziConf != 0 ? pezzi / mdDivPezziConf : pezzi)));
    }

    mvDesLunga = col[cDesLunga];
    // The document's language replaces the long description when ArtLingue has a row for it; with
    // no row the article's text stays. A null from either source becomes an empty string below.
    if (!Vuoto(osLingua)) {
      dati::GestRecordset rs;
      const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                                             std::string("Select deslunga from ArtLingue") + " Where Articolo = " +
                                                 fc.ValoreSql(vb::Variant(txt(kArticolo).Text()), 8) +
                                                 " And Lingua = " + fc.ValoreSql(vb::Variant(osLingua), 8));
      if (!rs.NessunRecord(k)) mvDesLunga = rs.LeggiCampo(k, "DesLunga");
      rs.ChiudiRecordset(k);
    }
    if (mvDesLunga.IsNull()) mvDesLunga = std::string();

    msArtRaee = obNoRaeeAutom ? std::string() : vb::TestoOVuoto(col[cArtRAEE]);
    label1(kMarcaRaee).SetVisible(!msArtRaee.empty());

    if (!pbRicArt && Vuoto(osListino)) osArtLisModSconto = "0";
    // Comes after the reset to 0 above, so on an article with managed levels the L prevails.
    if (conLivelli && livelliGestiti) {
      osArtLisModSconto = "L";
      osArtLisSconto.clear();
    }
    // Kept for the A setting, where the percentage comes from the article; the base step near the
    // end leaves this value alone in that case.
    if (Uguale(osEstrProv, "A")) msPercProvvArt1 = vb::TestoOVuoto(col[cProvvigione]);
    if (Uguale(osEstrProv2, "A")) msPercProvvArt2 = vb::TestoOVuoto(col[cProvvigione]);
    msCauzioneArt = vb::TestoOVuoto(col[cCauzione]);

    if (pbRicArt) {
      // A deposit article is taken out of the payment discount (box 0, text N) and any other is
      // put in (box 1, text S). Box and text are set together because they hold the same choice.
      if (Uguale(osCauzAttNoCalc, "S") || Uguale(osCauzAttNoSconti, "S")) {
        const bool cauzione = Uguale(msCauzioneArt, "S");
        che(kFlScontoPag).SetValue(cauzione ? 0 : 1);
        txt(kFlScontoPag).SetText(cauzione ? "N" : "S");
      }
      txt(kTipoRiga).SetText("A");
      // The header's VAT code, when there is one, wins over the article's; osIva still keeps the
      // article's own.
      txt(kIva).SetText(!Vuoto(osIvaTest) ? osIvaTest : osIva);
      MostraIva(false);
      // With levels the article alone fixes no quantity or price, so those fields start empty.
      if (conLivelli && livelliGestiti)
        for (int n : {kQta, kColli, kValUnitario, kValTotale}) txt(n).SetText("");
      txt(kUM).SetText(cliente ? msArtUMVen : msArtUMAcq);
      txt(kFatCon).SetText(cliente ? msFatConVen : msFatConAcq);
      txt(kUM).SetBackColor(g.glColoreSfondo);
      txt(kFatCon).SetBackColor(g.glColoreSfondo);
      MostraUM(false);
      // Order matters: the price list comes first, then the discounts, then the price worked out
      // from both. With managed levels the list and price steps are skipped, and just the
      // promotion and discounts are run.
      if (conLivelli && livelliGestiti) {
        VerificaPromozione();
        ElaboraSconti(false, true, true, true);
      } else {
        CercaListino();
        txt(kValTotale).SetText("");
        ElaboraSconti(true, true, true, false);
        CalcPrezzo(1);
      }
      // Reads the line's total discount to reduce the commission, so it has to run after the
      // discounts have been worked out.
      auto provvArticolo = [&](int campo) {
        txt(campo).SetText(vb::TestoOVuoto(
            AziendaUtil::CalcProvvRidotta(txt(kScontoTot).Text(), col[cProvvigione], vb::Variant(oiRidPercAgenti),
                                          mdPercRidProvvTab, mdPercRidProvvQta, osModScontoQta)));
      };
      if (Uguale(osEstrProv, "A")) provvArticolo(kPercProvv1);
      if (Uguale(osEstrProv2, "A")) provvArticolo(kPercProvv2);

      std::string gruppo = vb::TestoOVuoto(col[cGruppoLato]), mastro = vb::TestoOVuoto(col[cMastroLato]),
                  conto = vb::TestoOVuoto(col[cContoLato]);
      // Group, master and account are replaced together, on the group alone being empty, so the
      // code is not pieced together from two accounts.
      if (soci && Vuoto(gruppo)) {
        // The members' account, when the article has none, is its sales one.
        gruppo = vb::TestoOVuoto(col[cGruppoVen]);
        mastro = vb::TestoOVuoto(col[cMastroVen]);
        conto = vb::TestoOVuoto(col[cContoVen]);
      }
      // The header's account comes first, then the article's, then the default of the side.
      if (!Vuoto(osGruppoMer)) txt(kContoRicavo).SetText(contoTestata());
      else if (!Vuoto(gruppo)) txt(kContoRicavo).SetText(fc.Formatta(vb::Variant(gruppo + mastro + conto), "Conto"));
      else txt(kContoRicavo).SetText(contoDef);
      // Applied last, so an account set for the article group under KervoDF overrides even the
      // header's when the customer's zone matches. An empty setting leaves the choice above.
      if (!Vuoto(msZonaCliSoci) && Uguale(msZonaCliSoci, osZonaCli)) {
        const std::string zona = vb::TestoOVuoto(servizi::ParPers("KervoDF", osArtGruppo));
        if (!Vuoto(zona)) txt(kContoRicavo).SetText(zona);
      }

      txt(kNotaSotto).SetText("");
      const auto stampa = Vettore(mavStampaNota);
      // Puts the long description in a note and sets its print mode to S, in the text and in the
      // combo alike. A setting of 3 fills the note above and 4 the one below; other values fill
      // neither.
      auto nota = [&](int testo, int modo) {
        txt(testo).SetText(vb::TestoOVuoto(mvDesLunga));
        txt(modo).SetText("S");
        FunVarie::PosizCombo(cob(modo), vb::Variant("S"), stampa, true, false);
      };
      if (osDoveStampoDesLung == "3") nota(kNotaSopra, kNotaSopraStamp);
      else if (osDoveStampoDesLung == "4") nota(kNotaSotto, kNotaSottoStamp);

      // Element 2 is the article's second attribute, because msClasseAttr counts from 1.
      if (Uguale(g.gsPartitaEnse, "S")) {
        txt(kDescPers1).SetText(vb::TestoOVuoto(col[cTempoConsegna]));
        txt(kDescPers2).SetText(msClasseAttr[2]);
      }

      const std::string dim[3] = {vb::TestoOVuoto(col[cLunghezza]), vb::TestoOVuoto(col[cLarghezza]),
                                  vb::TestoOVuoto(col[cAltezza])};
      // Relies on the numbering of the controls: in both sets, length, width and height must stand
      // ten apart, so i = 2 reaches the height at +20.
      for (int i = 0; i < 3; ++i) {
        txt(kLunghezzaAltro + 10 * i).SetText(dim[i]);
        txt(kLunghezza + 10 * i).SetText(dim[i]);
      }
      // Runs the leave-field handling as if the user had typed the sizes, on the set chosen by
      // mbQtaDaDimen. It is a separate loop so that all six texts are in place before the first
      // handler runs.
      for (int i = 0; i < 3; ++i) txt_LostFocus((mbQtaDaDimen ? kLunghezza : kLunghezzaAltro) + 10 * i);
    }

    const std::string& colQta = NomeCampo(kQta);
    // With levels the quantity of the line is not mandatory (0); without them it is (-1). This
    // follows the article's level groups alone, even when gsGesTaglie is not S.
    if (conLivelli) {
      if (p.HaCampo(colQta)) p.Campi(colQta).oiObblig = 0;
      Abilita(barra(), {"Livelli"}, true);
      AbilLivelliCrea();
    } else {
      if (p.HaCampo(colQta)) p.Campi(colQta).oiObblig = -1;
      if (p.Stato() == 1) Abilita(barra(), {"LivelliCrea", "Livelli"}, false);
    }
    DisabSeLivelli(false, pbMostraLiv);
    osSegnalGiac = vb::TestoOVuoto(col[cSegnalazione]);
    // Availability is looked up just for a code whose box has the normal background, as a box in
    // another colour is not taken as a good code.
    if (txt(kArticolo).BackColor() == g.glColoreSfondo && !Vuoto(txt(kArticolo).Text())) MostraDispGiac();
  }

  // Reached by manual and coded articles alike. N empties the commission, and A is skipped because
  // the article branch has already written it; any other setting takes the header's percentage,
  // reduced by the discount.
  if (pbRicArt) {
    MostraCRicavi(true, false, "");
    auto provvTestata = [&](const std::string& estr, double perc, int campo) {
      if (Uguale(estr, "N")) {
        txt(campo).SetText("");
      } else if (!Uguale(estr, "A")) {
        txt(campo).SetText(vb::TestoOVuoto(
            AziendaUtil::CalcProvvRidotta(txt(kScontoTot).Text(), vb::Variant(perc), vb::Variant(oiRidPercAgenti),
                                          mdPercRidProvvTab, mdPercRidProvvQta, osModScontoQta)));
      }
    };
    provvTestata(osEstrProv, odPercProvv1, kPercProvv1);
    provvTestata(osEstrProv2, odPercProvv2, kPercProvv2);
  }
  // Keeps the percentage before any reduction, also for stored lines: a header commission of 5 is
  // stored here as 5, while the field above holds what CalcProvvRidotta returns.
  auto base = [&](const std::string& estr, double perc, std::string& dest) {
    if (Uguale(estr, "N")) dest.clear();
    else if (!Uguale(estr, "A"))
      dest = vb::TestoOVuoto(vb::Variant(perc));
  };
  base(osEstrProv, odPercProvv1, msPercProvvArt1);
  base(osEstrProv2, odPercProvv2, msPercProvvArt2);

  if (miStatoTimer == 4) ArmaTimer(2);

  // From here on the line is shown: what fails is left alone.
  SenzaErrori([&] { IngressoDaMostrato(); });
  // Each closing step has its own guard, so a failure in one does not stop those after it.
  SenzaErrori([&] { miRigaArtMostrata = fc.ValInt(vb::Variant(txt(kRigDet).Text())); });
  // The levels from the bar code go in first, since availability, price list, discounts, default
  // quantity and price are then worked out again with them on the line. CalcPrezzo comes last
  // because it follows all the others.
  if (daCodBar) {
    SenzaErrori([&] {
      txt(kGruppoLiv1).SetBackColor(g.glColoreSfondo);
      txt(kGruppoLiv1).SetText(liv1);
      lab(kGruppoLiv1).SetCaption(descLiv1);
      txt(kGruppoLiv2).SetBackColor(g.glColoreSfondo);
      txt(kGruppoLiv2).SetText(liv2);
      lab(kGruppoLiv2).SetCaption(descLiv2);
    });
    SenzaErrori([&] { MostraDispGiac(); });
    SenzaErrori([&] { CercaListino(); });
    SenzaErrori([&] { ElaboraSconti(true, true, true, false); });
    SenzaErrori([&] { LivQtaDef(); });
    SenzaErrori([&] { CalcPrezzo(1); });
  }
}

// True when the line has no article code or the description shown is no longer the article's own:
// with msDescrArt "Vite 4x40", a shown "Vite 4x40 inox" gives true. It relies on msDescrArt as
// left by the last MostraArticolo.
bool frmDDTDett::ArtDescrToApp() {
  return Vuoto(txt(kArticolo).Text()) || !Uguale(txt(kDescrMostrata).Text(), msDescrArt);
}
