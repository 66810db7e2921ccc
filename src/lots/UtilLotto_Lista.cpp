// The lots a document's editing touched, and the lot selection list of a
// line: its build, the line's own rows put into it, the spreading of a
// quantity over it and its writing back as the line's lot rows.
#include <algorithm>
#include <optional>

#include "common/AziendaUtil.h"
#include "common/Comuni_Messaggi.h"
#include "common/FunVarie.h"
#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "lots/UtilLotto.h"
#include "lots/UtilLotto_Messaggi.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/Testo.h"
#include "services/Avvisi.h"
#include "services/DbDitta.h"
#include "services/Impostazioni.h"
#include "services/LatoMenu.h"

namespace UtilLotto {

namespace {

using vb::FC;
// These four helpers write a value as an SQL literal of its type, so that the statements below can
// be built by joining text. The type constant passed must suit the column the literal is compared
// with or stored into.
std::string Tx(const std::string& v) { return FC().ValoreSql(v, vb::vbString); }
std::string In(int16_t v) { return FC().ValoreSql(v, vb::vbInteger); }
std::string Lo(int32_t v) { return FC().ValoreSql(v, vb::vbLong); }
std::string Dbl(double v) { return FC().ValoreSql(v, vb::vbDouble); }
// A Null or Empty field counts as 0, so a lot row without a quantity adds nothing to a sum and a
// missing sequence number reads as 0.
double Num(const vb::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0.0 : v.ToDouble(); }
std::string Campo(dati::GestRecordset& rs, const std::string& k, const std::string& nome) {
  return vb::TestoOVuoto(rs.LeggiCampo(k, nome));
}
int16_t CampoInt(dati::GestRecordset& rs, const std::string& k, const std::string& nome) {
  return static_cast<int16_t>(Num(rs.LeggiCampoNull(k, nome)));
}

// Two entries are the same lot when all six key columns agree, the codes compared as text without
// regard to letter case and the sequence number exactly. Quantity and set key take no part, so a
// lot whose quantity alone was edited still matches itself.
bool StessoLotto(const scLottiMod& a, const scLottiMod& b) {
  return vb::UgualeTesto(a.osArticolo, b.osArticolo) && vb::UgualeTesto(a.osGruppo, b.osGruppo) &&
         vb::UgualeTesto(a.osMastro, b.osMastro) && vb::UgualeTesto(a.osConto, b.osConto) &&
         vb::UgualeTesto(a.osLotto, b.osLotto) && a.oiNrProgLotto == b.oiNrProgLotto;
}

// The order of the initialisers is that of the fields of ChiaveLotto: a field added or moved there
// must be followed here and in the other brace-initialised keys of this file.
ChiaveLotto Chiave(const scLottiMod& m) {
  return {m.osArticolo, m.osGruppo, m.osMastro, m.osConto, m.osLotto, m.oiNrProgLotto};
}

dati::GestDatabase& Db() { return servizi::DbDitta(); }
const std::string& Conn() { return G().gsConnAzienda; }

// The rows of the user's list, with a condition and an order of their own.
std::string SqlLista(const std::string& psTipoFile, const std::string& psSelect, const std::string& psAltro) {
  // User and list name together select the rows, so one user has one list per table code, shared
  // by whatever builds, fills, spreads or writes it. psAltro is appended as it stands and must
  // bring its own leading blank, as in " AND ..." or " Order by ...".
  return psSelect + " From AppoggioTemp WHERE Utente = " + Tx(servizi::UtenteMenu()) +
         " AND IdProgramma = " + Tx(NomeListaLottiSel(psTipoFile)) + psAltro;
}

// Meant for the catch blocks, where the failure may have come before the recordset was opened or
// after it was closed: an empty key, or one the recordset object no longer knows, is passed over.
void Chiudi(dati::GestRecordset& rs, const std::string& k) {
  vb::ChiudiComunque([&] { if (!k.empty() && rs.Esiste(k)) rs.ChiudiRecordset(k); });
}

}  // namespace

// ---------------------------------------------------------------- lot sets

void AggiungiLottoMod(const std::string& psArticolo, const std::string& psGruppo, const std::string& psMastro,
                      const std::string& psConto, const std::string& psLotto, int16_t piNrProgLotto, double pdQta,
                      const std::string& psKey, LottiMod& pcLotti) {
  scLottiMod m;
  m.osArticolo = psArticolo;
  m.osGruppo = psGruppo;
  m.osMastro = psMastro;
  m.osConto = psConto;
  m.osLotto = psLotto;
  m.oiNrProgLotto = piNrProgLotto;
  m.odQta = pdQta;
  m.osKey = psKey;
  pcLotti.push_back(std::move(m));
}

// Rows are read for the whole document, not for one line, so a lot used on two lines with 3 and 2
// ends as one entry of 5. Rows are added to what pcLotti already holds; start from an empty set to
// get the document alone.
void CaricaLottiMod(LottiMod& pcLotti, int16_t piAnno, int32_t plNumReg, const std::string& psTabella) {
  dati::GestRecordset rs;
  std::string k;
  try {
    k = rs.ApriRecordset(Db(), Conn(), "",
                         "Select * from " + psTabella + " Where Anno = " + In(piAnno) + " And NumReg = " +
                             Lo(plNumReg));
    while (!rs.FineRec(k)) {
      scLottiMod riga;
      riga.osArticolo = Campo(rs, k, "Articolo");
      riga.osGruppo = Campo(rs, k, "GruppoCliFor");
      riga.osMastro = Campo(rs, k, "MastroCliFor");
      riga.osConto = Campo(rs, k, "ContoCliFor");
      riga.osLotto = Campo(rs, k, "Lotto");
      riga.oiNrProgLotto = CampoInt(rs, k, "NrProgLotto");
      const double qta = Num(rs.LeggiCampoNull(k, "Qta"));
      long chiave = 0;
      bool trovato = false;
      for (scLottiMod& m : pcLotti) {
        if (StessoLotto(m, riga)) {
          m.odQta += qta;
          trovato = true;
          break;
        }
        // Each entry passed over leaves its key plus one here, so after a full pass without a
        // match the value is one above the last key: with "0" and "1" in the set the new lot gets
        // "2", and in an empty set it gets "0". When a match ends the loop the value is not used.
        chiave = FC().ValLong(vb::Variant(m.osKey), {.secondo = true}) + 1L;
      }
      if (!trovato)
        AggiungiLottoMod(riga.osArticolo, riga.osGruppo, riga.osMastro, riga.osConto, riga.osLotto,
                         riga.oiNrProgLotto, qta, std::to_string(chiave), pcLotti);
      rs.ProssimoRec(k);
    }
    rs.ChiudiRecordset(k);
  } catch (const vb::Errore& e) {
    // The error stops here and the caller gets no sign of it beyond a set holding only the rows
    // read before the failure.
    Avvisi::MsgErrfrm(e);
    Chiudi(rs, k);
  }
}

// Example: committed A 5, B 3 and working A 5, B 4, C 2. A leaves both sets because nothing
// changed; B leaves only the working set because its quantity did; C has no committed match and
// stays. The result is committed {B} and working {C}, so no changed lot is evaluated twice.
void ConfrontaLottiMod(LottiMod& pcCommit, LottiMod& pcLavoro) {
  for (size_t i = 0; i < pcCommit.size();) {
    // Matching by lot needs one entry per lot in each set, as CaricaLottiMod builds them: a second
    // working entry of the same lot would be left behind and taken for a changed one.
    auto b = std::find_if(pcLavoro.begin(), pcLavoro.end(),
                          [&](const scLottiMod& m) { return StessoLotto(pcCommit[i], m); });
    bool togli = false;
    if (b != pcLavoro.end()) {
      // The comparison must come before the erase, which invalidates the iterator b.
      togli = FunVarie::ArrotConfronta(pcCommit[i].odQta, b->odQta, -8) == 0;
      pcLavoro.erase(b);
    }
    // After an erase the next entry moves into position i, so the index advances only when the
    // entry is kept; advancing in both cases would skip one.
    if (togli) pcCommit.erase(pcCommit.begin() + static_cast<long>(i));
    else ++i;
  }
}

// Both sets are needed: the committed one holds the lots changed or removed by the editing, the
// working one those added by it, whose state may have been set from rows that are now abandoned.
void AggStatoLottiModif(int16_t piAnno, int32_t plNumReg, const std::string& psTabTracc,
                        const std::string& psTabTraccApp, const std::string& psTipOpe, const std::string& psMagaScar,
                        const std::string& psMagaCar, const std::string& psTipoFileDoc) {
  LottiMod commit, lavoro;
  CaricaLottiMod(commit, piAnno, plNumReg, psTabTracc);
  CaricaLottiMod(lavoro, piAnno, plNumReg, psTabTraccApp);
  ConfrontaLottiMod(commit, lavoro);
  // The arguments ask for the state without the editing: line -1 means the whole document, the
  // empty table code leaves no rows out, the quantity pending is 0, and psTipoFileDoc makes the
  // document count with its committed rows.
  for (const LottiMod* insieme : {&commit, &lavoro})
    for (const scLottiMod& m : *insieme)
      AggStatoLotto(psTipOpe, psMagaScar, psMagaCar, Chiave(m), piAnno, plNumReg, -1, "", 0, psTipoFileDoc);
}

bool NessunLottoRiga(const std::string& psTabella, int16_t piAnno, int32_t plNumReg, int32_t plRigLiv) {
  dati::GestRecordset rs;
  // Only the existence of a row matters, so one key column is selected and its value is never
  // read.
  const std::string k = rs.ApriRecordset(Db(), Conn(), "",
                                         "Select Anno as NumRec from " + psTabella + " WHERE Anno = " + In(piAnno) +
                                             " AND NumReg = " + Lo(plNumReg) + " AND RigLiv = " + Lo(plRigLiv));
  const bool nessuno = rs.NessunRecord(k);
  rs.ChiudiRecordset(k);
  return nessuno;
}

// ---------------------------------------------------------- selection list

std::string NomeListaLottiSel(const std::string& psTipoFile) { return "LottiListaSel" + psTipoFile; }

// First step of the list's life: the build empties it, so CaricaLottiRiga, which marks the line's
// present choice, has to run after it, and RipartQtaLotti and ScriviLottiSel work on what the two
// have left there.
int16_t CreaListaLottiSel(const std::string& psTipoFile, const std::string& psMagaScar,
                          const std::string& psArticolo, bool pbVisLottiScad, const vb::Variant& pvDataRif,
                          const std::string& psTipoFileEscl, int16_t piAnno, int32_t plNumReg, int32_t plRigLiv) {
  const std::string utente = servizi::UtenteMenu();
  const std::string lista = NomeListaLottiSel(psTipoFile);
  AziendaUtil::SvuotaAppoggioTemp(utente, lista);
  int16_t n = 0;
  dati::GestRecordset rs;
  std::string k;
  // One commit for the whole list rather than one per lot: a file
  // database pays a write to disk at each.
  std::optional<utilprg::Transazione> trans;
  try {
    // Opened inside the try so that a failure to start is shown like the others, while the
    // optional declared outside lets the catch block see whether there is a transaction to commit.
    trans.emplace();
    // The inner join drops a lot whose owner account is not in Pianoconti. Only state "A" is read,
    // so lots closed by the program or by hand can enter the list only through CaricaLottiRiga.
    std::string sql =
        "Select lotti.*, Pianoconti.Descrizione as RagSocForn from lotti Inner Join Pianoconti"
        " On Pianoconti.Gruppo = lotti.GruppoCliFor And Pianoconti.Mastro = lotti.MastroCliFor"
        " And Pianoconti.Conto = lotti.ContoCliFor Where Articolo = " +
        Tx(psArticolo) + " And Chiuso = " + Tx("A");
    // A lot without an expiry date never counts as expired, and one expiring on the reference date
    // itself is still listed.
    if (!pbVisLottiScad)
      sql += " And (isNull(DataScadenza) or DataScadenza >= " + FC().ValoreSql(pvDataRif, vb::vbDate) + ")";
    // The stocks of all the article's lots in one statement: one query a
    // lot costs a round trip each on a server.
    const std::map<std::string, double> giacenze =
        GiacenzeArticolo(psMagaScar, psArticolo, psTipoFileEscl, piAnno, plNumReg, plRigLiv);
    k = rs.ApriRecordset(Db(), Conn(), "", sql);
    // Stands in for a missing expiry, so that a lot without one sorts after the dated ones when
    // RipartQtaLotti goes by earliest expiry.
    const vb::Variant mai = FC().ValData(vb::Variant("31/12/9999"), true);
    while (!rs.FineRec(k)) {
      ChiaveLotto l{psArticolo,           Campo(rs, k, "GruppoCliFor"), Campo(rs, k, "MastroCliFor"),
                    Campo(rs, k, "ContoCliFor"), Campo(rs, k, "Lotto"), CampoInt(rs, k, "NrProgLotto")};
      // The map is keyed by ChiaveGiacenza, so the lookup must build its key the same way. A lot
      // that never moved in this warehouse is not in the map, counts as 0 and is not listed.
      const auto trovata = giacenze.find(ChiaveGiacenza(l));
      const double giac = trovata == giacenze.end() ? 0.0 : trovata->second;
      // Stock is compared at eight decimals, so a remainder such as 0.000000001 left by sums of
      // doubles counts as zero and the lot is skipped.
      if (FunVarie::ArrotConfronta(giac, 0.0, -8) == 1) {
        ++n;
        const vb::Variant scad = rs.LeggiCampoNull(k, "DataScadenza");
        const vb::Variant prod = rs.LeggiCampoNull(k, "DataProduzione");
        // The running number becomes IdCampo, which tells the rows of one list apart. The chosen
        // quantity starts at 0 and the available one is the stock without the line's own rows. The
        // owner is stored as "G-M-C", the form CaricaLottiRiga searches for and ScriviLottiSel
        // splits again.
        std::string ins =
            "INSERT INTO AppoggioTemp(Utente,IdProgramma,IdCampo,Valorestringa,Valorenumero,Valoredata,"
            "AppoStringa0,AppoStringa1,AppoStringa2,AppoStringa3,AppoInte0,AppoDouble0,AppoData0) VALUES (" +
            Tx(utente) + "," + Tx(lista) + "," + Tx(std::to_string(n)) + "," + Tx(l.lotto) + "," + Dbl(0.0) + "," +
            FC().ValoreSql(FC().Vuoto(scad, vb::vbDate) ? mai : scad, vb::vbDate) + "," +
            Tx(psArticolo) + "," + Tx(l.gruppo + "-" + l.mastro + "-" + l.conto) + "," +
            Tx(Campo(rs, k, "RagSocForn")) + "," + Tx(Campo(rs, k, "Lotti.Descrizione")) + "," + In(l.nrProg) +
            "," + Dbl(giac) + (prod.IsNull() ? ",Null" : "," + FC().ValoreSql(prod, vb::vbDate)) + ")";
        Db().EseguiSql(Conn(), ins);
      }
      rs.ProssimoRec(k);
    }
    rs.ChiudiRecordset(k);
    trans->Conferma();
  } catch (const vb::Errore& e) {
    Chiudi(rs, k);
    // The lots listed so far stay listed.
    if (trans) {
      try {
        trans->Conferma();
      } catch (const vb::Errore&) {
        // The error below is the one the user reads; lots not committed are listed again at the next reading.
      }
    }
    // Shown last, once the recordset is closed and the commit tried, so that neither is still
    // pending when the message comes up.
    Avvisi::MsgErrfrm(e);
  }
  return n;
}

bool CaricaLottiRiga(const std::string& psTipoFile, const std::string& psTabTracc, int16_t piAnno,
                     int32_t plNumReg, int32_t plRigLiv) {
  const std::string& t = psTabTracc;
  const std::string utente = servizi::UtenteMenu();
  const std::string lista = NomeListaLottiSel(psTipoFile);
  dati::GestRecordset rs;
  std::string k, kl;
  try {
    // Left joins keep every lot row of the line even when its lot or owner account is not found;
    // the joined fields are then Null. An inner join would hide such a row, and ScriviLottiSel
    // would then delete it without writing it back.
    const std::string sql =
        "Select " + t + ".*, Lotti.*, Pianoconti.Descrizione as RagForn From (" + t + " Left Join Lotti" +
        " ON Lotti.GruppoCliFor = " + t + ".GruppoCliFor And Lotti.MastroCliFor = " + t + ".MastroCliFor" +
        " And Lotti.ContoCliFor = " + t + ".ContoCliFor And Lotti.Articolo = " + t + ".Articolo" +
        " And Lotti.Lotto = " + t + ".Lotto And Lotti.NrProgLotto = " + t + ".NrProgLotto)" +
        " Left Join Pianoconti On Pianoconti.Gruppo = " + t + ".GruppoCliFor" + " And Pianoconti.Mastro = " + t +
        ".MastroCliFor And Pianoconti.Conto = " + t + ".ContoCliFor Where " + t + ".Anno = " + In(piAnno) +
        " AND " + t + ".NumReg = " + Lo(plNumReg) + " AND " + t + ".RigLiv = " + Lo(plRigLiv);
    k = rs.ApriRecordset(Db(), Conn(), "", sql);
    // Added rows are numbered downwards from 9999, while the build numbers upwards from 1, so the
    // two ranges stay apart: the first lot added gets 9999, the second 9998.
    int prossimo = 9999;
    while (!rs.FineRec(k)) {
      // The lot-row table and Lotti share column names such as Lotto and Articolo, so fields are
      // read with their table in front. The values of the lot row are taken because those of Lotti
      // are Null when the join finds nothing.
      const std::string lotto = Campo(rs, k, t + ".Lotto");
      const int16_t nr = CampoInt(rs, k, t + ".NrProgLotto");
      const std::string articolo = Campo(rs, k, t + ".Articolo");
      const std::string conto = Campo(rs, k, t + ".GruppoCliFor") + "-" + Campo(rs, k, t + ".MastroCliFor") +
                                "-" + Campo(rs, k, t + ".ContoCliFor");
      const double qta = Num(rs.LeggiCampoNull(k, t + ".Qta"));
      kl = rs.ApriRecordset(Db(), Conn(), "",
                            SqlLista(psTipoFile, "Select *",
                                     " AND Valorestringa = " + Tx(lotto) + " AND AppoInte0 = " + In(nr) +
                                         " AND AppoStringa0 = " + Tx(articolo) + " AND AppoStringa1 = " +
                                         Tx(conto)),
                            dati::kAggiornabile);
      // A lot the build left out, for instance because it is closed, expired or without other
      // stock, is still part of the line and is added, so that saving the list again does not lose
      // it.
      if (rs.NessunRecord(kl)) {
        rs.NuovoRecord(kl);
        rs.ScriviCampo(kl, "Utente", utente);
        rs.ScriviCampo(kl, "IdProgramma", lista);
        rs.ScriviCampo(kl, "Valorestringa", lotto);
        rs.ScriviCampo(kl, "AppoInte0", nr);
        rs.ScriviCampo(kl, "AppoStringa0", articolo);
        rs.ScriviCampo(kl, "AppoStringa1", conto);
        rs.ScriviCampo(kl, "IdCampo", std::to_string(prossimo));
        const vb::Variant scad = rs.LeggiCampoNull(k, "Lotti.DataScadenza");
        rs.ScriviCampo(kl, "Valoredata",
                       FC().Vuoto(scad, vb::vbDate) ? FC().ValData(vb::Variant("31/12/9999"), true) : scad);
        rs.ScriviCampo(kl, "AppoStringa2", Campo(rs, k, "RagForn"));
        rs.ScriviCampo(kl, "AppoStringa3", Campo(rs, k, "Lotti.Descrizione"));
        const vb::Variant prod = rs.LeggiCampoNull(k, "Lotti.DataProduzione");
        if (!prod.IsNull()) rs.ScriviCampo(kl, "AppoData0", prod);
        rs.ScriviCampo(kl, "Valorenumero", qta);
        // The quantity the line already takes is also what is offered as available, so an added
        // lot can keep its quantity in a later spreading but not exceed it.
        rs.ScriviCampo(kl, "AppoDouble0", qta);
        if (vb::UgualeTesto(Campo(rs, k, "Lotti.Chiuso"), "F")) rs.ScriviCampo(kl, "AppoStringa4", "*");
        rs.SalvaRecord(kl);
        --prossimo;
      } else {
        // The lot is already listed with its stock computed without this line, so only the chosen
        // quantity is written and the available one stays as built.
        rs.ModificaRecord(kl);
        rs.ScriviCampo(kl, "Valorenumero", qta);
        rs.SalvaRecord(kl);
      }
      rs.ChiudiRecordset(kl);
      // Cleared so that the catch block does not try to close a recordset already closed when a
      // later step fails.
      kl.clear();
      rs.ProssimoRec(k);
    }
    rs.ChiudiRecordset(k);
    return true;
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e);
    Chiudi(rs, kl);
    Chiudi(rs, k);
    return false;
  }
}

// ------------------------------------------------------ spreading, writing

void RipartQtaLotti(const std::string& psTipoFile, double pdQta, const std::string& psOrdine) {
  dati::GestRecordset rs;
  std::string k;
  try {
    double resto = pdQta;
    // The remaining columns settle ties: with "Q" equal quantities go by expiry and then
    // production date, otherwise equal expiries go by production date and then the smaller
    // quantity.
    const std::string ordine = vb::UgualeTesto(psOrdine, "Q") ? " Order by AppoDouble0, Valoredata, AppoData0"
                                                              : " Order by Valoredata, AppoData0, AppoDouble0";
    // The key goes with the two quantities: the rows are written back.
    k = rs.ApriRecordset(Db(), Conn(), "",
                         SqlLista(psTipoFile, "Select Valorenumero, AppoDouble0, Utente, IdProgramma, IdCampo", ordine),
                         dati::kAggiornabile);
    // Example: 10 spread over lots with 4, 5 and 8 available gives 4, 5 and 1, the remainder going
    // 10, 6, 1, 0. Rows after the point where it reaches zero are not visited and keep the
    // quantity they had; what exceeds the total available is assigned to no lot.
    while (!rs.FineRec(k)) {
      if (FunVarie::ArrotConfronta(resto, 0.0, -8) != 1) break;
      rs.ModificaRecord(k);
      const double disp = Num(rs.LeggiCampoNull(k, "AppoDouble0"));
      if (FunVarie::ArrotConfronta(resto, disp, -8) == 1) {
        rs.ScriviCampo(k, "Valorenumero", disp);
        resto -= disp;
      } else {
        rs.ScriviCampo(k, "Valorenumero", resto);
        resto = 0;
      }
      rs.SalvaRecord(k);
      rs.ProssimoRec(k);
    }
    rs.ChiudiRecordset(k);
  } catch (const vb::Errore& e) {
    Avvisi::MsgErrfrm(e);
    Chiudi(rs, k);
  }
}

bool ScriviLottiSel(const std::string& psTipoFile, const std::string& psTabTracc, int16_t piAnno, int32_t plNumReg,
                    int32_t plRigLiv, bool pbMessaggi, const std::string& psTipOpe, const std::string& psMagaScar,
                    const std::string& psMagaCar) {
  // For the lot rows in MovProdRintraccia the rows are replaced all the same, but no lot state is
  // evaluated.
  const bool stati = !vb::UgualeTesto(psTabTracc, "MovProdRintraccia");
  dati::GestRecordset rs;
  std::string k, kr;
  try {
    // Opened before the transaction and read only after the old rows are gone. Rows with quantity
    // 0 are lots offered but not chosen.
    k = rs.ApriRecordset(Db(), Conn(), "", SqlLista(psTipoFile, "Select *", " AND Valorenumero > 0"),
        dati::kAggiornabile);
    // With nothing chosen the method ends before the transaction, so the line's present lot rows
    // are not touched. The answer is False only when messages are on and the user picks the second
    // button, which is also the default.
    if (rs.NessunRecord(k)) {
      bool esito = true;
      if (pbMessaggi &&
          frmMsgCom::msgCom(
              messaggi::Testo(MsgUtilLotto::UscitaSenzaQuantita), messaggi::Testo(MsgComuni::ComBoxOk),
              messaggi::Testo(MsgComuni::ComBoxAnnulla),
              {.titolo = vb::Variant(messaggi::Testo(MsgUtilLotto::TitoloListaLotti)), .comDefault = 2}) == 2)
        esito = false;
      rs.ChiudiRecordset(k);
      return esito;
    }
    // The old rows, the new ones and the states they give the lots stand or
    // fall together: a row half written would be stock that is not there.
    utilprg::Transazione trans;
    kr = rs.ApriRecordset(Db(), Conn(), "",
                          "Select * from " + psTabTracc + " Where Anno = " + In(piAnno) + " AND NumReg = " +
                              Lo(plNumReg) + " AND RigLiv = " + Lo(plRigLiv),
                          dati::kAggiornabile);
    // Each turn goes back to the first remaining row and deletes it, so the loop does not depend
    // on where the cursor stands after a deletion; it ends when no row is left.
    while (!rs.NessunRecord(kr)) {
      rs.PrimoRec(kr);
      if (rs.FineRec(kr)) break;
      if (stati) {
        ChiaveLotto l{Campo(rs, kr, "Articolo"), Campo(rs, kr, "GruppoCliFor"), Campo(rs, kr, "MastroCliFor"),
                      Campo(rs, kr, "ContoCliFor"), Campo(rs, kr, "Lotto"), CampoInt(rs, kr, "NrProgLotto")};
        // Evaluated while the row still exists but with the line's rows left out through
        // psTipoFile and 0 pending, which gives the state the lot has without this line. It covers
        // the lots dropped from the line, which the second loop does not meet.
        AggStatoLotto(psTipOpe, psMagaScar, psMagaCar, l, piAnno, plNumReg, plRigLiv, psTipoFile, 0, "");
      }
      rs.CancellaRecord(kr);
    }
    rs.ChiudiRecordset(kr);
    kr.clear();
    while (!rs.FineRec(k)) {
      ChiaveLotto l;
      // Splits the "G-M-C" text back into the three account codes, which the list keeps in one
      // column.
      AziendaUtil::DividiConto(Campo(rs, k, "AppoStringa1"), l.gruppo, l.mastro, l.conto);
      l.articolo = Campo(rs, k, "AppoStringa0");
      l.lotto = Campo(rs, k, "Valorestringa");
      l.nrProg = CampoInt(rs, k, "AppoInte0");
      const double qta = Num(rs.LeggiCampoNull(k, "Valorenumero"));
      Db().EseguiSql(Conn(), "INSERT INTO " + psTabTracc +
                                 "(Anno,NumReg,RigLiv,Articolo,GruppoCliFor,MastroCliFor,ContoCliFor,Lotto,"
                                 "NrProgLotto,Qta,TipOpe) VALUES (" +
                                 In(piAnno) + "," + Lo(plNumReg) + "," + Lo(plRigLiv) + "," + Tx(l.articolo) + "," +
                                 Tx(l.gruppo) + "," + Tx(l.mastro) + "," + Tx(l.conto) + "," + Tx(l.lotto) + "," +
                                 In(l.nrProg) + "," + Dbl(qta) + "," + Tx(psTipOpe) + ")");
      // The row just inserted is left out with the rest of the line, so its quantity is passed as
      // pending and counts once. A lot that was in the old rows too is evaluated again here: if
      // the first loop closed it for lack of other stock, its new quantity is now taken into
      // account.
      if (stati) AggStatoLotto(psTipOpe, psMagaScar, psMagaCar, l, piAnno, plNumReg, plRigLiv, psTipoFile, qta, "");
      rs.ProssimoRec(k);
    }
    rs.ChiudiRecordset(k);
    k.clear();
    // The commit comes after the last insert and state change; an error raised before it leaves
    // the try block with the transaction unconfirmed, and the old rows stand.
    trans.Conferma();
    return true;
  } catch (const vb::Errore& e) {
    // By the time this block runs the transaction object has already been destroyed by leaving the
    // try block, so the undoing comes before the message is shown.
    Chiudi(rs, kr);
    Chiudi(rs, k);
    Avvisi::MsgErrfrm(e);
    return false;
  }
}

}  // namespace UtilLotto
