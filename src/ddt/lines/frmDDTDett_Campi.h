#pragma once
// The field numbers of the line window. Every box of a field is an element
// of a control array indexed by the field's number: the text box `txt`(n),
// its decode label `lab`(n), its caption `label1`(n), its look-up button
// `ComHlp`(n), the combo `cob`(n) or check box `che`(n) that sets a hidden
// `txt`(n). The numbers are those of the stored layouts and stay; the code
// reads them by these names, each after the column the field table binds it
// to (frmDDTDett_Campi.cpp), or after its caption when it is bound to none.
//
// The window takes the names into its own scope (frmDDTDett::kContratto);
// a helper outside it says `using enum CampiDett::Campo;` (and Didascalia).
namespace CampiDett {

enum Campo : int {
  // ---- bound: the columns of DdtDettApp, in the order of the field table
  kAnno = 600,              // Anno: the document's year (header panel, hidden)
  kNumRif = 610,            // NumRif: the document's number (header panel)
  kRigDet = 10,             // RigDet: the line's number, hidden
  kRigLiv = 15,             // RigLiv: the line's stable key, a label
  kArticolo = 20,           // Articolo
  kTipoRiga = 18,           // TipoRiga: A article, D descriptive, C command
  kDescrizione = 23,        // Descrizione: the line's own description, hidden
  kComando = 900,           // Comando: the command of a command line, hidden (combo)
  kQta = 30,                // Qta: "Quantità"
  kColli = 40,              // Colli: packages, or pieces with dimensions
  kValUnitario = 60,        // ValUnitario: "Prezzo"
  kValTotale = 70,          // ValTotale: "Importo"
  kValLire = 290,           // ValLire: the amount in lire, a hidden label
  kValEuro = 300,           // ValEuro: the amount in euro, a hidden label
  kFlScontoPag = 75,        // FlScontoPag: subject to the payment discount (check box)
  kScontoTot = 80,          // ScontoTot: the discount chain
  kScontoTab = 90,          // ScontoTab: the table's discount
  kScontoCli = 100,         // ScontoCli: the customer's discount
  kScontoArt = 110,         // ScontoArt: the article's discount
  kScontoQuant = 120,       // ScontoQuant: the quantity discount
  kIva = 130,               // Iva: the VAT code
  kUM = 140,                // UM: the unit of measure
  kFatCon = 150,            // FatCon: the conversion factor
  kContoRicavo = 160,       // GruppoVen, MastroVen, ContoVen in one box: "C/merce"
  kCentroDiCosto = 165,     // CentroDiCosto
  kOmaggio = 170,           // Omaggio: N, S or I (combo)
  kPromozione = 175,        // Promozione (check box)
  kPercProvv1 = 180,        // PercProvv1: the main agent's commission
  kPercProvv2 = 190,        // PercProvv2: the second agent's commission
  kBeneUsato = 195,         // BeneUsato: only on a margin-scheme document
  kDoveStampoDesLung = 400, // DoveStampoDesLung: where the long description prints (combo)
  kNotaSopraStamp = 410,    // NotaSopraStamp: how the note above prints (combo)
  kNotaSopra = 420,         // NotaSopra: the note above the line
  kNotaSottoStamp = 430,    // NotaSottoStamp: how the note below prints (combo)
  kNotaSotto = 440,         // NotaSotto: the note below the line
  kFattDocumentoProv = 540, // FattDocumentoProv: the source document's type
  kAnnoRifProv = 500,       // AnnoRifProv: the source document's year
  kNumRifProv = 510,        // NumRifProv: the source document's number
  kRigaRifProv = 520,       // RigaRifProv: the source line
  kQtaProv = 530,           // QtaProv: the source quantity
  kCompGiornMens = 119,     // CompGiornMens: accrual by day or month, hidden
  kDataCompDa = 117,        // DataCompDa: accrual from, hidden
  kDataCompA = 118,         // DataCompA: accrual to, hidden
  kDescPers1 = 220,         // DescPers1..4: the terminal's own descriptions
  kDescPers2 = 230,
  kDescPers3 = 265,
  kDescPers4 = 267,
  kTipoProv = 240,          // TipoProv: the commission's kind, hidden
  kSoggRitAcc = 205,        // SoggRitAcc: subject to withholding tax (check box)
  kRigLivRAEE = 215,        // RigLivRAEE: the eco-fee line of this line, hidden
  kContratto = 830,         // Contratto
  // Lunghezza, Larghezza, Altezza: the column goes to the main page's boxes
  // when the quantity comes from the dimensions, else to page "(&4) Altro";
  // each box copies itself into its twin (the same field 550 further on).
  kLunghezza = 250,
  kLarghezza = 260,
  kAltezza = 270,
  kLunghezzaAltro = 800,
  kLarghezzaAltro = 810,
  kAltezzaAltro = 820,

  // ---- bound to no column
  kGruppoLiv1 = 21,         // "Gruppo Liv.1": the level code 1 (level panel)
  kGruppoLiv2 = 22,         // "Gruppo Liv.2": the level code 2 (level panel)
  kDescrMostrata = 26,      // the description shown beside the article
  kPezziPerConf = 50,       // "Pezzi x Conf.:", a label
  kDisponibilita = 200,     // "Disponib.:", a label
  kGiacenza = 210,          // "Giacenza:", a label
  kTotaleValuta = 275,      // "Totale in Lire:" / "Totale in Euro:" (totals strip)
  kTotaleMerce = 280,       // "Totale Merce:" (totals strip)
  kTotaleQta = 285,         // "Totale Quantità:" (totals strip)
  kRigaDescrittiva = 425,   // the text of a descriptive line, kept in NotaSopra
  kDoveStampaDescr = 435,   // "Dove viene stampata:" of a descriptive line (combo)
  kParametro = 910,         // "Parametro:" of a command line, kept in NotaSopra
  kSottosezione = 920,      // "Tipo Sottosezine:" of a command line (combo)
  // The header panel's boxes the line reads (TestataFissa draws them).
  kIntestatario = 670,      // "Cliente/Fornit.:"
  kListino = 700,           // "Listino:"

  // The highest field number: the per-field tables have one more entry.
  kUltimoCampo = kSottosezione,
};

// The captions `label1`(n) that are not the caption of field n: the
// article's own caption and the markers, shown when what they say holds.
enum Didascalia : int {
  kDidascaliaArticolo = 19,   // "Articolo"
  kMarcaLivelli = 20,         // "Livelli": the article has levels
  kMarcaDescrModificata = 23, // "Descr.Modificata"
  kMarcaRaee = 24,            // "RAEE": the article carries an eco-fee
  kMarcaArtManuale = 26,      // "Articolo Manuale"
  kMarcaSolaLettura = 28,     // "Solo Visualizzazione"
  kMarcaGiacNegativa = 210,   // "Giacenza negativa"
  kMarcaPrezziIvati = 700,    // "Prezzi Ivati" (totals strip)
  kMarcaContratto = 832,      // "*": the contract differs from the header's
};

}  // namespace CampiDett
