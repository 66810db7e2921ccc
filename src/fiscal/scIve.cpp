// The VAT summary of one footer calculation, on three nested levels: the code
// behind scIve.h, where its purpose is told.
#include "fiscal/scIve.h"

#include <memory>

#include "fiscal/Ambiente.h"
#include "platform/linguaggio/Errore.h"

// ---- scControP

bool scControP::obCdcCompEsiste(const std::string& psCentroDiCosto,
                                const std::string& psCompetenza) const {
  // Existence test, lookup and insertion all build the key through ChiaveCdcComp, so the three
  // agree on what counts as the same split.
  return ocCdcCompetenza.Esiste(fiscal::ChiaveCdcComp(psCentroDiCosto, psCompetenza));
}

// Creates a split with default amounts and stores its composed key on the row as well as in the
// collection.
void scControP::AddCdcComp(const std::string& psCentroDiCosto, const std::string& psCompetenza) {
  auto riga = std::make_shared<scControPCDCComp>();
  riga->osKey = fiscal::ChiaveCdcComp(psCentroDiCosto, psCompetenza);
  riga->osCentroDiCosto = psCentroDiCosto;
  riga->osCompetenza = psCompetenza;
  // The key is copied out first: the next call moves riga, and the order in which arguments are
  // evaluated would not guarantee that riga->osKey is read before the move.
  const std::string chiave = riga->osKey;
  ocCdcCompetenza.Add(chiave, std::move(riga));
}

scControPCDCComp& scControP::ogCdcComp(const std::string& psCentroDiCosto,
                                       const std::string& psCompetenza) const {
  return ocCdcCompetenza.Item(fiscal::ChiaveCdcComp(psCentroDiCosto, psCompetenza));
}

// ---- scIva

ImportiRiepilogo& scIva::Livello(const std::string& psConto, bool pbConto,
                                 const std::string& psCentroDiCosto,
                                 const std::string& psCompetenza) const {
  scControP& conto = ocCollControPte.Item(psConto);
  // For the account itself the cost centre and the accrual are ignored, so callers may pass
  // anything there.
  if (pbConto) return conto;
  return conto.ogCdcComp(psCentroDiCosto, psCompetenza);
}

bool scIva::obCPEsiste(const std::string& psConto) const noexcept {
  return ocCollControPte.Esiste(psConto);
}

// An unknown account raises instead of answering false; a caller that is not sure of it asks
// obCPEsiste first.
bool scIva::obCdcCompEsiste(const std::string& psConto, const std::string& psCentroDiCosto,
                            const std::string& psCompetenza) const {
  return ocCollControPte.Item(psConto).obCdcCompEsiste(psCentroDiCosto, psCompetenza);
}

// Drops the accounts together with their splits; the VAT row's own amounts and its discount steps
// stay.
void scIva::CPClear() { ocCollControPte.Clear(); }

// An account is born with its first split already inside; further splits of the same account go
// through AddCdcComp.
void scIva::AddControP(const std::string& psConto, const std::string& psCentroDiCosto,
                       const std::string& psCompetenza) {
  auto conto = std::make_shared<scControP>();
  conto->osConto = psConto;
  conto->AddCdcComp(psCentroDiCosto, psCompetenza);
  ocCollControPte.Add(psConto, std::move(conto));
}

void scIva::AddCdcComp(const std::string& psConto, const std::string& psCentroDiCosto,
                       const std::string& psCompetenza) {
  ocCollControPte.Item(psConto).AddCdcComp(psCentroDiCosto, psCompetenza);
}

scControP& scIva::ogControp(const std::string& psControP) const {
  return ocCollControPte.Item(psControP);
}

scControPCDCComp& scIva::ogCdcComp(const std::string& psControP, const std::string& psCentroDiCosto,
                                   const std::string& psCompetenza) const {
  return ocCollControPte.Item(psControP).ogCdcComp(psCentroDiCosto, psCompetenza);
}

// Widens the table of discounted values. Preparing 2 steps on a new row gives indexes 0 to 2 at
// zero; if step 2 then holds 90, preparing 4 sets steps 3 and 4 to 90 as well.
void scIva::PrepMerceSco(int16_t piIndSconto) {
  // The table does not shrink: after 4 steps, a request for 2 changes nothing.
  if (piIndSconto <= oiNumSconti) return;
  const size_t n = static_cast<size_t>(piIndSconto) + 1;
  if (oiNumSconti == 0) {
    // A table never prepared starts anew: what index 0 held is dropped.
    mdMerceSco.assign(n, 0.0);
  } else {
    // A line with a shorter chain counts its whole chain at the further
    // steps, so the new steps start from the last one.
    const double ultimo = mdMerceSco[static_cast<size_t>(oiNumSconti)];
    mdMerceSco.resize(n, ultimo);
  }
  // Updated last, because the code above needs the old count to find the last filled step.
  oiNumSconti = piIndSconto;
}

// A step beyond the prepared ones falls back on the full goods value: with 2 steps prepared, index
// 1 reads the table and index 3 gives odMerce. On an unprepared row every index does so.
double scIva::odMerceSco(int16_t piIndSconto) const {
  if (oiNumSconti > 0 && piIndSconto <= oiNumSconti) {
    if (piIndSconto < 0) vb::Solleva(vb::ErrIndice);
    return mdMerceSco[static_cast<size_t>(piIndSconto)];
  }
  return odMerce.ToDouble();
}

// Writing does not widen the table: PrepMerceSco must come first for index 1 and above, or the
// index error is raised.
void scIva::odMerceSco(int16_t piIndSconto, double pdImpScontato) {
  if (piIndSconto < 0 || static_cast<size_t>(piIndSconto) >= mdMerceSco.size())
    vb::Solleva(vb::ErrIndice);
  mdMerceSco[static_cast<size_t>(piIndSconto)] = pdImpScontato;
}

// ---- scIve

void scIve::AddIva(const std::string& psIva) {
  // The new row has no accounts yet; AddControP must run before the amounts by account can be
  // reached.
  auto iva = std::make_shared<scIva>();
  iva->osIva = psIva;
  ocCollIva.Add(psIva, std::move(iva));
}
