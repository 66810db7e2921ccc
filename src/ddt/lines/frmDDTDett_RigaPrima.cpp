// The line as it was before its editors, and the page's one way out of a
// line: the line's own row and the rows its child windows keep for it,
// taken as an editor opens, given back when the user drops the line's
// change, made the line's by any other way out.
#include <string>
#include <vector>

#include "common/Globali.h"
#include "common/frmMsgCom.h"
#include "common/utilprg.h"
#include "ddt/lines/frmDDTDett.h"
#include "ddt/lines/frmDDTDett_Messaggi.h"
#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/dati/Motore.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Chiusura.h"
#include "platform/linguaggio/Testo.h"

namespace {

using enum CampiDett::Campo;

// A working table that keeps rows of a line, and the column holding the
// document's number there.
struct TabellaRiga {
  const std::string& tabella;
  const char* numero;
};

std::vector<TabellaRiga> TabelleRiga(bool pbConRiga) {
  const Globali& g = G();
  std::vector<TabellaRiga> v;
  // A new line has no row of its own yet: what its editors' save stores
  // is the page's to drop.
  if (pbConRiga) v.push_back({g.gsTabDettApp, "NumRif"});
  v.push_back({g.gsTabLivApp, "NumRif"});
  v.push_back({g.gsTabMatrApp, "NumRif"});
  v.push_back({g.gsTabRintracciaApp, "NumReg"});
  return v;
}

std::string DoveRiga(const frmDDTDett& d, const std::string& tabella, const std::string& numero,
                     const std::string& rigLiv) {
  const auto& fc = vb::FunzioniComuni::Istanza();
  return " where " + tabella + ".Anno = " + fc.ValoreSql(vb::Variant(d.txt(kAnno).Text()), vb::vbInteger) + " AND " +
         tabella + "." + numero + " = " + fc.ValoreSql(vb::Variant(d.txt(kNumRif).Text()), vb::vbLong) + " AND " +
         tabella + ".RigLiv = " + fc.ValoreSql(vb::Variant(rigLiv), vb::vbLong);
}

}  // namespace

void frmDDTDett::FotografaRiga() {
  const std::string rigLiv = lab(kRigLiv).Caption();
  const bool pendente = HaPagina() && !vb::TestoOVuoto(ogLinPag().VarDati(-1)).empty();
  // An earlier editor's change to this line still waits on the user: "No"
  // goes back to before it.
  if (moRigaPrima && moRigaPrima->rigLiv == rigLiv && pendente) return;
  moRigaPrima.reset();
  if (rigLiv.empty()) return;
  const Globali& g = G();
  const dati::Catalogo& cat = g.goDbAzienda->EseguiSqlDb(g.gsConnAzienda).LeggiCatalogo();
  RigaPrima foto;
  foto.rigLiv = rigLiv;
  for (const TabellaRiga& t : TabelleRiga(HaPagina() && ogLinPag().Stato() == 1)) {
    const dati::TabellaCat* tab = t.tabella.empty() ? nullptr : cat.Tabella(t.tabella);
    if (!tab) continue;
    TabellaPrima tp;
    tp.tabella = t.tabella;
    tp.numero = t.numero;
    for (const dati::ColonnaCat& c : tab->colonne) tp.colonne.push_back(c.nome);
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "",
                                           "Select * from " + t.tabella + DoveRiga(*this, t.tabella, t.numero, rigLiv));
    try {
      for (; !rs.NessunRecord(k) && !rs.FineRec(k); rs.ProssimoRec(k)) {
        std::vector<vb::Variant> riga;
        for (const std::string& c : tp.colonne) riga.push_back(rs.LeggiCampoNull(k, c));
        tp.righe.push_back(std::move(riga));
      }
    } catch (...) {
      vb::ChiudiComunque([&] { rs.ChiudiRecordset(k); });
      throw;
    }
    rs.ChiudiRecordset(k);
    foto.tabelle.push_back(std::move(tp));
  }
  moRigaPrima = std::move(foto);
}

bool frmDDTDett::RipristinaRiga() {
  if (!moRigaPrima) return true;
  const RigaPrima& foto = *moRigaPrima;
  const Globali& g = G();
  dati::GestRecordset rs;
  std::string k;
  try {
    // All of it back, or nothing changed.
    utilprg::Transazione tr;
    for (const TabellaPrima& t : foto.tabelle) {
      const std::string dove = DoveRiga(*this, t.tabella, t.numero, foto.rigLiv);
      g.goDbAzienda->EseguiSql(g.gsConnAzienda, "Delete * from " + t.tabella + dove);
      if (t.righe.empty()) continue;
      k = rs.ApriRecordset(*g.goDbAzienda, g.gsConnAzienda, "", "Select * from " + t.tabella + dove,
                           dati::kAggiornabile);
      for (const std::vector<vb::Variant>& riga : t.righe) {
        rs.NuovoRecord(k);
        for (size_t i = 0; i < t.colonne.size(); ++i)
          if (!riga[i].IsNull()) rs.ScriviCampo(k, t.colonne[i], riga[i]);
        rs.SalvaRecord(k);
      }
      rs.ChiudiRecordset(k);
      k.clear();
    }
    tr.Conferma();
    moRigaPrima.reset();
    return true;
  } catch (const vb::Errore& e) {
    vb::ChiudiComunque([&] { if (!k.empty() && rs.Esiste(k)) rs.ChiudiRecordset(k); });
    frmMsgCom::msgCom(messaggi::Testo(MsgDDTDett::LivelliNonRipristinati, {e.Description()}));
    return false;
  }
}

void frmDDTDett::RigaDopoFiglia() {
  if (!moRigaPrima || !HaPagina()) return;
  auto& p = ogLinPag();
  if (p.Stato() == 1 && vb::TestoOVuoto(p.VarDati(-1)).empty()) moRigaPrima.reset();
}

barre::EsitoRigaLasciata frmDDTDett::RigaLasciata(bool pbTenuta) {
  using E = barre::EsitoRigaLasciata;
  if (!moRigaPrima) return E::Lasciata;
  // Kept, or the line left is not the one the editors worked on: theirs
  // is the line's.
  if (pbTenuta || moRigaPrima->rigLiv != lab(kRigLiv).Caption()) {
    moRigaPrima.reset();
    return E::Lasciata;
  }
  return RipristinaRiga() ? E::Riscritta : E::Rimasta;
}
