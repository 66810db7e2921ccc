// The give-back of a deleted DDT to its source documents.
#include "stock/DisAggProvFat.h"

#include <functional>
#include <vector>

#include "common/Comuni_Messaggi.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Registro.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Currency.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/CambiDdt.h"
#include "services/ComLock.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"
#include "services/LatoMenu.h"
#include "stock/DisAggProvFat_Messaggi.h"
#include "stock/OrdEvaUt.h"

namespace DisAggProvFat {

namespace {

using vb::FC;
// These three turn a value into an SQL literal of its type, and the queries below build their
// conditions from them. A value joined to the SQL text without one would lose the treatment
// ValoreSql gives that type.
std::string Tx(const std::string& v) { return FC().ValoreSql(v, vb::vbString); }
std::string In(int16_t v) { return FC().ValoreSql(v, vb::vbInteger); }
std::string Lg(int32_t v) { return FC().ValoreSql(v, vb::vbLong); }

// A source document as the DDT's lines name it, and what was found of it.
struct Fonte {
  // anno and numRif are the key written on the DDT's lines, so they are filled even when the
  // document itself is gone.
  int16_t anno = 0;
  int32_t numRif = 0;
  // True when the join found the header. Callers must test it before locking or updating the
  // source.
  bool esiste = false;
  // 0 when the header is missing as well as when the document carries no number; DisAggDocProv
  // leaves both alone for source DDTs.
  long numDoc = 0;
};

// Gives one entry per source document, however many lines of the DDT came from it: five lines
// taken from two orders give two entries. The lines are grouped by source year and number, and the
// left join keeps a group whose header no longer exists. psTestata must be the header table that
// matches psTipo.
std::vector<Fonte> LeggiFonti(const std::string& psTestata, const std::string& psTipo, int16_t piAnno,
                              int32_t plNumRif) {
  const std::string d = G().gsTabDett;
  const std::string h = psTestata;
  const std::string sql = "Select " + d + ".AnnoRifProv as AnnoRiferim, " + d +
                          ".NumRifProv as NumRiferim, First(" + h + ".Anno) as AnnoDocOrg, First(" + h +
                          ".NumRif) as NumrifDocOrg, First(" + h + ".PreDoc) as PrefDoc, First(" + h +
                          ".NumDoc) as NumDoc, First(" + h + ".DataDoc) as DataDoc From " + d + " Left Join " + h +
                          " On " + d + ".AnnoRifProv = " + h + ".Anno And " + d + ".NumRifProv = " + h +
                          ".NumRif Where " + d + ".TipoProv = " + Tx(psTipo) + " And " + d + ".Anno = " +
                          In(piAnno) + " And " + d + ".NumRif = " + Lg(plNumRif) + " Group By " + d +
                          ".AnnoRifProv, " + d + ".NumRifProv, " + d + ".TipoProv";
  std::vector<Fonte> v;
  dati::GestRecordset rs;
  const std::string k = rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
  while (!rs.FineRec(k)) {
    Fonte f;
    f.anno = FC().ValInt(rs.LeggiCampo(k, "AnnoRiferim"));
    f.numRif = FC().ValLong(rs.LeggiCampo(k, "NumRiferim"));
    // A missing header gives a null year from the left join, which ValInt reads as 0; a year other
    // than 0 is therefore the proof that the document exists.
    f.esiste = FC().ValInt(rs.LeggiCampo(k, "AnnoDocOrg")) != 0;
    f.numDoc = FC().ValLong(rs.LeggiCampo(k, "NumDoc"));
    v.push_back(f);
    rs.ProssimoRec(k);
  }
  rs.ChiudiRecordset(k);
  return v;
}

// Puts the warning inside the question on whether to go on with the deletion. True means the user
// chose to continue.
bool Continua(const std::string& psAvviso) {
  return frmMsgCom::Conferma(messaggi::Testo(MsgDisAggProvFat::ContinuoCancellazione, {psAvviso}),
                             messaggi::Testo(MsgDisAggProvFat::ComSiMaiuscolo),
                             messaggi::Testo(MsgDisAggProvFat::ComNoMaiuscolo),
                             messaggi::Testo(MsgDisAggProvFat::TitoloAttenzione));
}

// A null or empty field counts as zero, so a line never evaded can enter the subtractions below.
// Callers read with LeggiCampoNull so that the null arrives here as such.
vb::Currency Qta(const vb::Variant& v) {
  return v.IsNull() || v.IsEmpty() ? vb::Currency() : vb::Currency::FromDouble(v.ToDouble());
}

// What the order's committed quantities need to know of it.
struct DatiOrdine {
  int16_t anno = 0;
  // Apart from magazzino and prezziIvati, which come from the order header, these are filled by
  // LeggiCausali and stay blank when the document type has no warehouse cause.
  std::string magazzino, prezziIvati, carScar, causaleDiBa, magComp;
};

// The arguments of Restituisci, named at the call; the levels "" (a line
// without levels) unless named.
struct ParRestituisci {
  // Most members are references, some bound to temporaries built at the call, so the structure
  // must not be kept after Restituisci returns.
  dati::GestRecordset& rs;
  const std::string& k;
  vb::Currency qta;
  // A descriptive line has no quantity to give back: its evaded quantity goes to zero and the
  // committed quantities are not touched.
  bool descrittiva;
  // True when k stands on a level row (OrdVenLiv), false when it stands on an order line
  // (OrdVenDett).
  bool livello;
  const DatiOrdine& o;
  const std::string& articolo;
  const std::string& artMag;
  const std::string& tipoIva;
  const vb::Variant& aliquota;
  const vb::Variant& qtaOrd;
  const vb::Variant& valEuro;
  const vb::Variant& valLire;
  std::string l1 = "";
  std::string l2 = "";
};

// An order line, or one of its level rows, gives back a quantity; the
// committed quantity of its article follows.
void Restituisci(const ParRestituisci& a) {
  dati::GestRecordset& rs = a.rs;
  const std::string& k = a.k;
  // The old quantity and state are read before the record is changed, because AggImpegni needs
  // both and the writes below replace them.
  const vb::Currency prima = Qta(rs.LeggiCampoNull(k, "QtaEvasa"));
  const bool eraEvasa = vb::UgualeTesto(vb::Trim(vb::TestoOVuoto(rs.LeggiCampoNull(k, "StatoRiga"))), "E");
  rs.ModificaRecord(k);
  // With 10 evaded and 4 given back, 6 stays evaded and the state becomes "P"; with all 10 given
  // back, 0 is left and the state becomes blank, that is, open again. The subtraction is done in
  // Currency, so decimal quantities do not pick up binary rounding that would spoil the test for
  // zero.
  const vb::Currency evasa = a.descrittiva ? vb::Currency() : prima - a.qta;
  rs.ScriviCampo(k, "QtaEvasa", evasa.ToDouble());
  // A level row opens again at zero or below, an order line only at exactly zero.
  const bool aperta = a.livello ? evasa.ToDouble() <= 0 : evasa.ToDouble() == 0;
  rs.ScriviCampo(k, "StatoRiga", aperta ? vb::Variant("") : vb::Variant("P"));
  rs.SalvaRecord(k);
  if (a.descrittiva) return;
  // Passes the evaded quantity after and before the change together with the quantity moved, for
  // example 6, 10 and 4. pbEvasa tells whether the row was fully evaded before, with -1 as true in
  // the Visual Basic manner. For a level row the bill-of-materials cause and the components
  // warehouse are passed blank.
  OrdEvaUt::AggImpegni({.pbEvasione = 0, .piAnno = a.o.anno, .psMagazzino = a.o.magazzino, .psArticolo = a.articolo,
                        .psLivello1 = a.l1, .psLivello2 = a.l2, .pvQta = a.qtaOrd,
                        .pvQtaEvasa = vb::Variant(evasa.ToDouble()), .pvQtaEvasaPrec = vb::Variant(prima.ToDouble()),
                        .pvQtaMov = a.qta, .pvValEuro = a.valEuro, .pvValLire = a.valLire, .psSaldo = "N",
                        .pbEvasa = int16_t(eraEvasa ? -1 : 0), .psTipoIva = a.tipoIva, .pvAliquota = a.aliquota,
                        .psPrezziIvati = a.o.prezziIvati, .psArtMag = a.artMag, .psCarScar = a.o.carScar,
                        .psCausaleDiBa = a.livello ? "" : a.o.causaleDiBa, .psMagComp = a.livello ? "" : a.o.magComp,
                        .pbFornitore = 0, .pbCreaProg = 0});
}

// The article, its stock flag and the VAT of an order line.
struct DatiRiga {
  std::string articolo, artMag, tipoIva;
  vb::Variant aliquota, qta, valEuro, valLire;
};
// Reads from the order line on which kr stands, then looks up the article and the VAT code. A code
// not found in its table leaves the matching fields blank instead of stopping the give-back.
DatiRiga LeggiRiga(dati::GestRecordset& rs, const std::string& kr) {
  DatiRiga d;
  d.articolo = vb::TestoOVuoto(rs.LeggiCampo(kr, "Articolo"));
  d.qta = rs.LeggiCampo(kr, "Qta");
  d.valEuro = rs.LeggiCampo(kr, "ValEuro");
  d.valLire = rs.LeggiCampo(kr, "ValLire");
  const std::string iva = vb::TestoOVuoto(rs.LeggiCampo(kr, "Iva"));
  dati::GestRecordset x;
  const std::string ka = x.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                                         "Select ArtMag from Articoli Where Articolo = " + Tx(d.articolo));
  if (!x.NessunRecord(ka)) d.artMag = vb::TestoOVuoto(x.LeggiCampo(ka, "ArtMag"));
  x.ChiudiRecordset(ka);
  const std::string ki = x.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "",
                                         "Select TipoIva, Aliquota from TabIva Where Iva = " + Tx(iva));
  if (!x.NessunRecord(ki)) {
    d.tipoIva = vb::TestoOVuoto(x.LeggiCampo(ki, "TipoIva"));
    d.aliquota = x.LeggiCampo(ki, "Aliquota");
  }
  x.ChiudiRecordset(ki);
  return d;
}

// The warehouse cause of the order's document type, its bill-of-materials
// cause and that cause's components warehouse.
void LeggiCausali(const std::string& fattDocumento, DatiOrdine& o) {
  dati::GestRecordset x;
  // Returns one field of the first record, or "" when there is none, and closes the recordset
  // before the next lookup. The lookups can then be chained, each one using the answer of the one
  // before.
  auto leggi = [&x](const std::string& sql, const char* campo) {
    const std::string k = x.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", sql);
    std::string v = x.NessunRecord(k) ? "" : vb::TestoOVuoto(x.LeggiCampo(k, campo));
    x.ChiudiRecordset(k);
    return v;
  };
  const std::string causale =
      leggi("Select MagCausale from FattDocumenti Where FattDocumento = " + Tx(fattDocumento), "MagCausale");
  // Without a warehouse cause the remaining lookups have no key, so the three fields of the order
  // stay blank.
  if (causale.empty()) return;
  o.carScar = leggi("Select CarScar from MagCausali Where MagCausale = " + Tx(causale), "CarScar");
  o.causaleDiBa = leggi("Select MagCausaleDiBa from MagCausali Where MagCausale = " + Tx(causale), "MagCausaleDiBa");
  if (!o.causaleDiBa.empty())
    o.magComp =
        leggi("Select MagScaricoComp from MagCausali Where MagCausale = " + Tx(o.causaleDiBa), "MagScaricoComp");
}

// The evaded quantities the DDT took from one order, given back, with the
// states of the order's lines, level rows and header.
void RestituisciOrdine(const Fonte& o, int16_t piAnno, int32_t plNumRif, bool pbTaglie,
                       const std::function<void()>& dopoCommit) {
  // The work goes in three steps: the header is opened for update, the lines and level rows are
  // changed in one transaction, and the header state is worked out from the saved lines. The
  // caller must hold the lock on the order. dopoCommit runs between the second and third steps,
  // and is not reached if a line fails.
  Globali& g = G();
  dati::GestDatabase& db = servizi::DbDitta();
  const std::string chiaveOrd = " Where Anno = " + In(o.anno) + " And NumRif = " + Lg(o.numRif);
  dati::GestRecordset rs;
  const std::string kt = rs.ApriRecordset(db, g.gsConnAzienda, "", "Select * from OrdVenTest" + chiaveOrd,
      dati::kAggiornabile);
  // Nothing is given back, and no line is read, when the header is not found or when OrdAperto is
  // "S".
  if (rs.NessunRecord(kt) || vb::UgualeTesto(vb::TestoOVuoto(rs.LeggiCampo(kt, "OrdAperto")), "S")) return;
  DatiOrdine ord;
  ord.anno = o.anno;
  ord.magazzino = vb::TestoOVuoto(rs.LeggiCampo(kt, "MagazzProv"));
  ord.prezziIvati = vb::TestoOVuoto(rs.LeggiCampo(kt, "PrezziIvati"));
  LeggiCausali(vb::TestoOVuoto(rs.LeggiCampo(kt, "FattDocumento")), ord);
  // The lines of the DDT that came from this order. RigLiv is the line's own number in the DDT,
  // while RigaRifProv is the number of the order line it was taken from; the two must not be
  // swapped in the queries below.
  const std::string kd = rs.ApriRecordset(
      db, g.gsConnAzienda, "",
      "Select RigLiv, RigaRifProv, QtaProv from " + g.gsTabDett + " Where Anno = " + In(piAnno) + " And NumRif = " +
          Lg(plNumRif) + " And TipoProv = " + Tx("O") + " And AnnoRifProv = " + In(o.anno) +
          " And NumRifProv = " + Lg(o.numRif));
  {
    // Covers all the lines of this order, so that an error at the third line also undoes the first
    // two. Each order has its own transaction: those given back earlier stay given back.
    utilprg::Transazione trans;
    while (!rs.FineRec(kd)) {
      const int32_t rigLiv = FC().ValLong(rs.LeggiCampo(kd, "RigLiv"));
      const int32_t rigaOrd = FC().ValLong(rs.LeggiCampo(kd, "RigaRifProv"));
      const std::string kr = rs.ApriRecordset(db, g.gsConnAzienda, "",
                                              "Select * from OrdVenDett" + chiaveOrd + " And RigLiv = " + Lg(rigaOrd),
                                              dati::kAggiornabile);
      // An order line that no longer exists is passed over, and the other lines are still given
      // back.
      if (!rs.NessunRecord(kr)) {
        const bool descrittiva = vb::UgualeTesto(vb::TestoOVuoto(rs.LeggiCampo(kr, "TipoRiga")), "D");
        const DatiRiga riga = LeggiRiga(rs, kr);
        // The level rows the DDT line took, each from the order's row of
        // the same levels.
        std::string kl;
        // kl stays empty when sizes are not managed or the line is descriptive. Both the choice of
        // branch below and the closing of the recordset rely on that.
        if (pbTaglie && !descrittiva) {
          kl = rs.ApriRecordset(db, g.gsConnAzienda, "",
                                "Select Livello1, Livello2, QtaProv from " + g.gsTabLiv + " Where Anno = " +
                                    In(piAnno) + " And NumRif = " + Lg(plNumRif) + " And RigLiv = " + Lg(rigLiv));
        }
        // A line without level rows takes the other branch and gives back its whole QtaProv, even
        // when sizes are managed.
        if (!kl.empty() && !rs.NessunRecord(kl)) {
          vb::Currency totale;
          while (!rs.FineRec(kl)) {
            const vb::Currency q = Qta(rs.LeggiCampoNull(kl, "QtaProv"));
            const std::string kv =
                rs.ApriRecordset(db, g.gsConnAzienda, "",
                                 "Select * from OrdVenLiv" + chiaveOrd + " And RigLiv = " + Lg(rigaOrd) +
                                     " And Livello1 = " + Tx(vb::TestoOVuoto(rs.LeggiCampo(kl, "Livello1"))) +
                                     " And Livello2 = " + Tx(vb::TestoOVuoto(rs.LeggiCampo(kl, "Livello2"))),
                                 dati::kAggiornabile);
            // Only a level row still present in the order adds to totale, so the line below is
            // lowered by exactly what its level rows gave back.
            if (!rs.NessunRecord(kv)) {
              totale += q;
              Restituisci({.rs = rs, .k = kv, .qta = q, .descrittiva = false, .livello = true, .o = ord,
                           .articolo = riga.articolo, .artMag = riga.artMag, .tipoIva = riga.tipoIva,
                           .aliquota = riga.aliquota, .qtaOrd = rs.LeggiCampo(kv, "Qta"),
                           .valEuro = rs.LeggiCampo(kv, "ValEuro"), .valLire = rs.LeggiCampo(kv, "ValLire"),
                           .l1 = vb::TestoOVuoto(rs.LeggiCampo(kv, "Livello1")),
                           .l2 = vb::TestoOVuoto(rs.LeggiCampo(kv, "Livello2"))});
            }
            rs.ChiudiRecordset(kv);
            rs.ProssimoRec(kl);
          }
          // Must run after the level rows are saved, since it counts those still evaded in full or
          // in part. The state of the line depends on this count and not on its own quantity.
          const std::string kp = rs.ApriRecordset(db, g.gsConnAzienda, "",
                                                  "Select Count(*) as N from OrdVenLiv" + chiaveOrd +
                                                      " And RigLiv = " + Lg(rigaOrd) + " And (StatoRiga = " +
                                                      Tx("E") + " Or StatoRiga = " + Tx("P") + ")");
          const bool parziale = rs.LeggiCampo(kp, "N").ToLong() > 0;
          rs.ChiudiRecordset(kp);
          rs.ModificaRecord(kr);
          // With 12 evaded on the line and level rows giving back 3 and 2, totale is 5 and the
          // line goes to 7. Restituisci is not called for the line itself: each level row has
          // already moved the committed quantity, and a second call would move it twice.
          rs.ScriviCampo(kr, "QtaEvasa", (Qta(rs.LeggiCampoNull(kr, "QtaEvasa")) - totale).ToDouble());
          rs.ScriviCampo(kr, "StatoRiga", parziale ? vb::Variant("P") : vb::Variant(""));
          rs.SalvaRecord(kr);
        } else {
          // Without levels, the quantity taken by the DDT line goes back to the order line in one
          // step, and Restituisci sets the state and the committed quantity too.
          Restituisci({.rs = rs, .k = kr, .qta = Qta(rs.LeggiCampoNull(kd, "QtaProv")), .descrittiva = descrittiva,
                       .livello = false, .o = ord, .articolo = riga.articolo, .artMag = riga.artMag,
                       .tipoIva = riga.tipoIva, .aliquota = riga.aliquota, .qtaOrd = riga.qta, .valEuro = riga.valEuro,
                       .valLire = riga.valLire});
        }
        if (!kl.empty()) rs.ChiudiRecordset(kl);
      }
      rs.ChiudiRecordset(kr);
      rs.ProssimoRec(kd);
    }
    trans.Conferma();
    // Called only once the commit has succeeded, so the lock row cannot read "M" over quantities
    // that were rolled back.
    dopoCommit();
  }
  rs.ChiudiRecordset(kd);
  // Counts the lines of type "A" or "M" still evaded in full or in part, now that their new states
  // are stored. Descriptive lines are left out, so they cannot keep the order partly evaded.
  const std::string kc = rs.ApriRecordset(db, g.gsConnAzienda, "",
                                          "Select Count(*) as N from OrdVenDett" + chiaveOrd + " And (TipoRiga = " +
                                              Tx("A") + " Or TipoRiga = " + Tx("M") + ") And (StatoRiga = " +
                                              Tx("E") + " Or StatoRiga = " + Tx("P") + ")");
  const bool parziale = rs.LeggiCampo(kc, "N").ToLong() > 0;
  rs.ChiudiRecordset(kc);
  rs.ModificaRecord(kt);
  // One such line is enough for "P"; with none left the order goes back to the blank state.
  rs.ScriviCampo(kt, "Stato", parziale ? vb::Variant("P") : vb::Variant(""));
  rs.SalvaRecord(kt);
}

// The source orders locked, given back one by one, unlocked. kNonProseguire
// when the user gave up at an order in use.
int16_t DisAggOrdVen(const std::vector<Fonte>& fonti, const std::string& psTipoDoc, int16_t piAnno,
                     int32_t plNumRif, bool pbTaglie) {
  // Holds the keys of the locks taken, in the order of the existing sources. The second loop pairs
  // them by position, so both loops must skip the same sources.
  std::vector<std::string> chiavi;
  auto sblocca = [&chiavi] {
    for (std::string& k : chiavi) ComLock::SbloccaDoc(&k);
    chiavi.clear();
  };
  // All the locks are taken before any order is changed. If the user gives up at the third order,
  // the first two are unlocked with their quantities untouched.
  for (const Fonte& o : fonti) {
    if (!o.esiste) continue;
    // Repeats for the same order until the lock is taken, an error occurs or the user gives up.
    for (;;) {
      // The number is the count of locks already held: the first order gets "DisAggOrd0", the
      // second "DisAggOrd1". A failed attempt adds nothing to the list, so the retry uses the same
      // key again.
      std::string chiave = "DisAggOrd" + std::to_string(chiavi.size());
      int16_t nuovo = -1;
      std::string utente, gestione = psTipoDoc, varie, causa, chi;
      long errore = 0;
      const int16_t esito = ComLock::BloccaDoc({.psStato = "D", .psTipo = "O", .piAnno = o.anno, .plNumReg = o.numRif,
                                                .piNuovo = nuovo, .piMsg = 0, .psKey = chiave,
                                                .psNomeDoc = messaggi::Testo(MsgDisAggProvFat::NomeOrdiniClienti), .psUtente = utente,
                                                .psGestione = gestione, .psVarie = varie, .psPadreTipo = psTipoDoc,
                                                .piPadreAnno = piAnno, .plPadreNumReg = plNumRif,
                                                .plErrore = &errore, .psDescErrore = &causa,
                                                .psDetentore = &chi});
      if (esito == ComLock::kBloccoPreso) {
        chiavi.push_back(chiave);
        break;
      }
      // The key is released after a failed attempt too, before the outcome is examined, because a
      // retry will use it again.
      ComLock::SbloccaDoc(&chiave);
      if (esito == ComLock::kBloccoErrore) {
        // What kept the lock from being taken, after the text that leads to it.
        frmMsgCom::msgCom(
            messaggi::Testo(MsgDisAggProvFat::OrdineErroreBlocco, {std::to_string(o.anno), std::to_string(o.numRif)}) +
            causa);
        sblocca();
        return kNonProseguire;
      }
      const int r = frmMsgCom::msgCom(
          messaggi::Testo(MsgDisAggProvFat::OrdineInUso, {std::to_string(o.anno), std::to_string(o.numRif), chi}),
          messaggi::Testo(MsgComuni::ComRiprova), messaggi::Testo(MsgComuni::ComEsci));
      // 1 is the first button, the retry; any other answer unlocks the orders taken so far and
      // refuses the deletion.
      if (r != 1) {
        sblocca();
        return kNonProseguire;
      }
    }
  }
  // One order at a time: its lock row reads "L" while its lines are given
  // back in one transaction, "M" while its header state is set, then goes.
  size_t i = 0;
  for (const Fonte& o : fonti) {
    if (!o.esiste) continue;
    // The index moves only for sources that exist. With the second of three sources missing, the
    // third one takes key 1.
    std::string& chiave = chiavi[i++];
    // The lock row's state only tells the utility of interrupted work where
    // the give-back stood: the order stays locked whatever it says. One the
    // database refuses to write (a statement cancelled, the disk full) goes
    // to the log and the give-back goes on, rather than showing the user a
    // failure over a deletion that is then stored all the same.
    auto stato = [&chiave, &o](const char* st) {
      int16_t nuovo = 0;
      std::string utente, gestione, varie, causa;
      long errore = 0;
      // The key already names the lock row, so year and number are passed as 0, and nuovo is 0
      // where taking the lock passed -1.
      if (ComLock::BloccaDoc({.psStato = st, .psTipo = "O", .piAnno = 0, .plNumReg = 0, .piNuovo = nuovo, .piMsg = 0,
                              .psKey = chiave, .psNomeDoc = messaggi::Testo(MsgDisAggProvFat::NomeOrdiniClienti),
                              .psUtente = utente, .psGestione = gestione, .psVarie = varie, .plErrore = &errore,
                              .psDescErrore = &causa}) == ComLock::kBloccoErrore)
        dati::RegistraGuasto("Restituzione ordine " + std::to_string(o.anno) + "/" + std::to_string(o.numRif),
                             std::string("stato del blocco ") + st + " non registrato", causa);
    };
    stato("L");
    try {
      RestituisciOrdine(o, piAnno, plNumRif, pbTaglie, [&] { stato("M"); });
    } catch (const vb::Errore& e) {
      // Rolled back: the order keeps its quantities and its lock row at "L",
      // which tells where the give-back stopped; the deletion is refused.
      frmMsgCom::MsgErrfrm(
          e, messaggi::Testo(MsgDisAggProvFat::Ordine, {std::to_string(o.anno), std::to_string(o.numRif)}));
      // Closes the recordset held under the key without calling SbloccaDoc, which would take the
      // row away. goRecLock may be null, hence the test.
      vb::ChiudiComunque([&] { if (G().goRecLock) G().goRecLock->ChiudiRecordset(chiave); });
      // Takes the failed order's key off the list so that sblocca does not release it. i has
      // already moved on: when the second order fails i is 2, and the element to remove is 1.
      chiavi.erase(chiavi.begin() + static_cast<long>(i - 1));
      sblocca();
      return kNonProseguire;
    }
    ComLock::SbloccaDoc(&chiave);
  }
  sblocca();
  return kRestituito;
}

}  // namespace

// Finds the source documents of the DDT, asks the user about those that are gone, then acts by
// type: source DDTs get their state set again, orders get their quantities back, and for type "P"
// only the existence is checked. The outcome tells the caller whether to go on with the deletion:
// kNonProseguire and kInUso mean stop, kFontiMancanti means the user accepted that sources are
// missing. psMsg receives the text of the warning, if there was one.
int16_t DisAggDocProv(const ParDisAggDocProv& a) {
  const bool taglie = vb::UgualeTesto(vb::TestoOVuoto(servizi::ParamDitta("Mag.GesTaglie")), "S");
  const std::string tipo = vb::UCase(vb::Trim(a.psProvenienza));
  std::string testata;
  // The type of source chooses the header table that LeggiFonti joins. Any other type, blank
  // included, has nothing to give back and ends here, before a lock is taken.
  if (tipo == "D") testata = G().gsTabTest;
  else if (tipo == "O") testata = "OrdVenTest";
  else if (tipo == "P") testata = "PrevTest";
  else return kRestituito;

  // The DDT itself is locked here only on request; otherwise the lock is left to the caller. The
  // lock taken is not released by this function when it succeeds, so it stays with the caller
  // under psKeyLock.
  if (a.pbNuovoBlocco) {
    int16_t nuovo = -1;
    std::string utente, gestione = vb::Trim(a.psTipoDoc), varie;
    if (ComLock::BloccaDoc({.psStato = "D", .psTipo = a.psTipoLock, .piAnno = a.piAnno, .plNumReg = a.plNumRif,
                            .piNuovo = nuovo, .piMsg = -1, .psKey = a.psKeyLock, .psNomeDoc = messaggi::Testo(MsgDisAggProvFat::NomeMovimento),
                            .psUtente = utente, .psGestione = gestione, .psVarie = varie}) > 0) {
      // No lock of this call is left, and the key stands on nobody's row.
      ComLock::SbloccaDoc(&a.psKeyLock);
      // The text is set even when pbNoMsg suppresses the window, so a silent caller can still show
      // or store it.
      a.psMsg = messaggi::Testo(MsgDisAggProvFat::DocumentoInUso);
      if (!a.pbNoMsg) frmMsgCom::msgCom(a.psMsg);
      return kInUso;
    }
  }

  std::vector<Fonte> fonti = LeggiFonti(testata, tipo, a.piAnno, a.plNumRif);
  int16_t esito = kRestituito;
  // No line of the DDT names a source of this type. There is nothing to give back, so the user's
  // consent leads straight to the end.
  if (fonti.empty()) {
    a.psMsg = messaggi::Testo(MsgDisAggProvFat::FontiTutteCancellate);
    return Continua(a.psMsg) ? kFontiMancanti : kNonProseguire;
  }
  // The first missing source raises the question and the loop stops there, so the user is asked
  // once even if several are gone. Refusing here leaves every source as it was.
  for (const Fonte& f : fonti) {
    if (f.esiste) continue;
    a.psMsg = messaggi::Testo(MsgDisAggProvFat::FontiAlcuneCancellate);
    if (!Continua(a.psMsg)) return kNonProseguire;
    // The user goes on: what still exists is given back all the same.
    esito = kFontiMancanti;
    break;
  }
  if (tipo == "D") {
    for (const Fonte& f : fonti) {
      if (!f.esiste || f.numDoc == 0) continue;
      const std::string dove = " Where Anno = " + In(f.anno) + " And NumRif = " + Lg(f.numRif);
      // The state it leaves, for the record of who changed it: a window
      // that shows the source DDT evaded names this user.
      dati::GestRecordset rs;
      const std::string k =
          rs.ApriRecordset(servizi::DbDitta(), G().gsConnAzienda, "", "Select Stato from " + G().gsTabTest + dove);
      const bool trovata = !rs.NessunRecord(k);
      // Must be read before the update, which replaces it. It is brought to upper case and trimmed
      // so that "s " and "S" do not count as a change.
      const std::string prima = trovata ? vb::UCase(vb::Trim(vb::TestoNullVuoto(rs.LeggiCampoNull(k, "Stato")))) : "";
      rs.ChiudiRecordset(k);
      if (!trovata) continue;
      servizi::DbDitta().EseguiSql(G().gsConnAzienda, "Update " + G().gsTabTest + " Set Stato = " + Tx("S") + dove);
      // A source DDT already at "S" gets no entry, since its state has not changed.
      if (prima != "S") CambiDdt::Registra(CambiDdt::DiStato(f.anno, f.numRif, prima, "S"));
    }
  } else if (tipo == "O") {
    // A failure or refusal in the orders overrides the outcome. Otherwise esito keeps its value:
    // with one of three orders missing and two given back, the answer is still kFontiMancanti.
    if (DisAggOrdVen(fonti, a.psTipoDoc, a.piAnno, a.plNumRif, taglie) == kNonProseguire) esito = kNonProseguire;
  }
  return esito;
}

}  // namespace DisAggProvFat
