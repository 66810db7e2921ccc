// The printed delivery note of DocumentoDdt.h: the DDT read from its header,
// lines, levels, serials and lots, the captions in the customer's language
// where the document type asks, and Componi, which lays out header, lines,
// totals and signatures on the print library's pages, repeating the header on
// each page. StampaDdt.cpp decides when and where a DDT is printed.
#include "tools/stampaddt/DocumentoDdt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/dati/GestDatabase.h"
#include "platform/dati/GestRecordset.h"
#include "platform/funzioni/Confronti.h"
#include "platform/funzioni/FunzioniComuni.h"
#include "platform/linguaggio/Date.h"
#include "platform/linguaggio/Errore.h"
#include "platform/linguaggio/TestiMessaggi.h"
#include "platform/linguaggio/Testo.h"
#include "services/Impostazioni.h"
#include "tools/stampaddt/StampaDdt.h"
#include "tools/stampaddt/StampaDdt_Messaggi.h"

namespace stampaddt {

namespace {

using vb::FC;

std::string Sql(const vb::Variant& v, int tipo) { return FC().ValoreSql(v, tipo); }
std::string SqlTesto(const std::string& s) { return Sql(vb::Variant(s), vb::vbString); }
std::string SqlAnno(int anno) { return Sql(vb::Variant(static_cast<int16_t>(anno)), vb::vbInteger); }
std::string SqlLungo(long n) { return Sql(vb::Variant(static_cast<int32_t>(n)), vb::vbLong); }

// Fields padded to their width read as the bare text.
std::string TestoSenzaSpazi(const vb::Variant& v) { return vb::Trim(vb::TestoNullVuoto(v)); }

using vb::Vuoto;

// One row of a query as texts by column name (the values kept as read, for
// the numbers and dates).
class Riga {
 public:
  Riga() = default;
  bool Trovata() const { return trovata_; }
  std::string operator[](const std::string& c) const { return TestoSenzaSpazi(Valore(c)); }
  vb::Variant Valore(const std::string& c) const {
    auto it = valori_.find(vb::UCase(c));
    return it == valori_.end() ? vb::Variant() : it->second;
  }
  static std::vector<Riga> Leggi(dati::GestDatabase& db, const std::string& conn, const std::string& sql,
                                 const std::vector<std::string>& colonne) {
    std::vector<Riga> out;
    dati::GestRecordset rs;
    const std::string k = rs.ApriRecordset(db, conn, "", sql);
    while (!rs.NessunRecord(k) && !rs.FineRec(k)) {
      Riga r;
      r.trovata_ = true;
      for (const auto& c : colonne) r.valori_[vb::UCase(c)] = rs.LeggiCampo(k, c);
      out.push_back(std::move(r));
      rs.ProssimoRec(k);
    }
    rs.ChiudiRecordset(k);
    return out;
  }
  static Riga Prima(dati::GestDatabase& db, const std::string& conn, const std::string& sql,
                    const std::vector<std::string>& colonne) {
    auto v = Leggi(db, conn, sql, colonne);
    return v.empty() ? Riga() : v.front();
  }

 private:
  bool trovata_ = false;
  std::map<std::string, vb::Variant> valori_;
};

std::string Data(const vb::Variant& v) {
  if (Vuoto(v)) return "";
  try {
    const vb::Date d = v.ToDate();
    char b[16];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", d.Day(), d.Month(), d.Year());
    return b;
  } catch (const vb::Errore&) {
    return TestoSenzaSpazi(v);
  }
}

std::string Ora(const vb::Variant& v) {
  if (Vuoto(v)) return "";
  try {
    const vb::Date d = v.ToDate();
    char b[8];
    std::snprintf(b, sizeof b, "%02d:%02d", d.Hour(), d.Minute());
    return b;
  } catch (const vb::Errore&) {
    return TestoSenzaSpazi(v);
  }
}

// Quantities show their decimals only as far as they go; amounts always
// show the currency's.
std::string Quantita(const vb::Variant& v, int decimali) {
  if (Vuoto(v)) return "";
  return FC().MascheraNum(v, decimali, {.schemaIntero = "#,##0"});
}

std::string Importo(const vb::Variant& v, int decimali) {
  if (Vuoto(v)) return "";
  return FC().MascheraNum(v, decimali, {.schemaIntero = "#,##0", .segnoDecimale = "0"});
}

double Numero(const vb::Variant& v) { return Vuoto(v) ? 0.0 : FC().ValDouble(v); }

// A field of one line on the screen, on one line on paper: a line break
// stored in it (pasted before the boxes took it out) prints as the space
// the box showed.
std::string UnaRiga(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    out += (s[i] == '\r' || s[i] == '\n') ? ' ' : s[i];
  }
  return out;
}

std::string Unisci(const std::vector<std::string>& parti, const std::string& sep) {
  std::string out;
  for (const auto& p : parti) {
    if (vb::Trim(p).empty()) continue;
    out += (out.empty() ? "" : sep) + vb::Trim(p);
  }
  return out;
}

// "37135 Verona (VR)".
std::string Localita(const std::string& cap, const std::string& localita, const std::string& pr) {
  return Unisci({cap, localita, pr.empty() ? std::string() : "(" + pr + ")"}, " ");
}

// A note is printed on this document unless it is kept off the print ("N")
// or meant only for the invoice that evades the DDT ("E").
bool NotaStampata(const std::string& modo) {
  const std::string m = vb::UCase(vb::Trim(modo));
  return m != "N" && m != "E";
}

// A level code that stands for "no such level" is not printed.
bool LivelloVero(const std::string& l) { return !l.empty() && l != "~ç~" && l != "~ç"; }

enum class Lingua { Italiano, Inglese, Tedesco };

Lingua LinguaDa(const std::string& codice) {
  const std::string c = vb::UCase(vb::Trim(codice));
  for (const char* x : {"EN", "IN", "ING", "ENG", "UK", "GB", "US", "INGLESE", "ENGLISH"})
    if (c == x) return Lingua::Inglese;
  for (const char* x : {"DE", "TE", "TED", "DEU", "GER", "TEDESCO", "DEUTSCH"})
    if (c == x) return Lingua::Tedesco;
  return Lingua::Italiano;
}

// The column of the headings' file a language reads.
std::string_view CodiceLingua(Lingua l) {
  switch (l) {
    case Lingua::Inglese: return "en";
    case Lingua::Tedesco: return "de";
    case Lingua::Italiano: break;
  }
  return "it";
}

// A column of kColonneStampate as this DDT prints it.
// How a text sits in its box besides place, width and font, by name: its
// alignment (as the column's) and the box's height (a line's when not given).
struct PosaTesto {
  int allinea = 0;
  std::optional<double> altezza = std::nullopt;
};

struct ColonnaPagina {
  const ColonnaStampata* colonna;
  double larghezza;
};

class Componi {
 public:
  Componi(dati::GestDatabase& db, const std::string& conn, int anno, long numRif, const DatiDitta& ditta)
      : db_(db), conn_(conn), anno_(anno), numRif_(numRif), ditta_(ditta) {
    normale_ = d_.Font(fNormale_);
    grassetto_ = d_.Font(fGrassetto_);
    piccolo_ = d_.Font(fPiccolo_);
    corsivo_ = d_.Font(fCorsivo_);
    titolo_ = d_.Font(stampa::FontStampa{"Arial", 13, true});
    nome_ = d_.Font(stampa::FontStampa{"Arial", 11, true});
  }

  stampa::Documento Esegui() {
    Leggi();
    // What a PDF reader shows in its title bar and file lists.
    d_.titolo = TitoloDocumento(testa_["PreDoc"], FC().ValLong(testa_.Valore("NumDoc")), Data(testa_.Valore("DataDoc")),
                                anno_, numRif_, Data(testa_.Valore("DataRif")), ditta_.sepPrefisso);
    NuovaPagina();
    Righe();
    Piede();
    NumeraPagine();
    return std::move(d_);
  }

 private:
  static constexpr double kMargine = 36;
  static constexpr double kRiga = 11;

  // A heading in the customer's language, its values filled in.
  std::string T(DidascalieDdt nome, std::initializer_list<std::string_view> parti = {}) const {
    return messaggi::TestoIn(nome, CodiceLingua(LinguaDa(lingua_)), parti);
  }
  double Larghezza() const { return d_.larghezza - 2 * kMargine; }
  double Fondo() const { return d_.altezza - kMargine - 18; }

  std::string Chiave(const char* numero = "NumRif") const {
    return " Where Anno = " + SqlAnno(anno_) + " AND " + numero + " = " + SqlLungo(numRif_);
  }

  void Leggi() {
    testa_ = Riga::Prima(db_, conn_, "Select * from DdtTest" + Chiave(),
                         {"PreDoc", "NumDoc", "DataDoc", "DataRif", "FattDocumento", "GruppoCli", "MastroCli",
                          "ContoCli", "RifCli", "PrezzoDDT", "Moneta", "MagazzDest", "Lingua", "IndSped", "RagSoc",
                          "RagSoc2", "IndirizzoSped", "CAPSped", "LocalitaSped", "PrSped", "StatoSped",
                          "DescAspetto", "DescCauTrasporto", "DescResa", "DescTrasporto", "Trasporto", "Vettore",
                          "CauTrasporto", "AspettoBene", "Resa",
                          "RagSocVett", "IndirizzoVett", "CAPVett", "LocalitaVett", "PrVett", "TargaVett", "Nota",
                          "StampoNota", "DataInizioTrasp", "OraInizioTrasp", "Colli", "Peso", "Interno",
                          "TotMerce", "TotSpese", "TotImpon", "TotIva", "TotDocum", "PdcDicIntenti"});
    if (!testa_.Trovata())
      vb::Solleva(dati::ErrNessunRecordCorrente,
                  messaggi::Testo(MsgStampaDdt::DdtNonTrovato, {std::to_string(anno_), std::to_string(numRif_)}));
    const std::string contoWhere = " Where Gruppo = " + SqlTesto(testa_["GruppoCli"]) +
                                   " AND Mastro = " + SqlTesto(testa_["MastroCli"]) +
                                   " AND Conto = " + SqlTesto(testa_["ContoCli"]);
    cliente_ = Riga::Prima(db_, conn_, "Select * from PianoConti" + contoWhere,
                           {"Descrizione", "RagSoc", "RagSoc2", "Indirizzo", "CAP", "Localita", "Pr", "Stato",
                            "PartIva", "CodFisc", "Lingua"});
    tipo_ = Riga::Prima(db_, conn_,
                        "Select * from FattDocumenti Where FattDocumento = " + SqlTesto(testa_["FattDocumento"]),
                        {"Descrizione", "PrezzoDDT", "Interno", "StampaLingua"});
    // Prices: the document type may keep them off every DDT of its kind;
    // otherwise the DDT's own choice ("0" none, "2" prices, "3" net
    // prices, the others prices and discounts).
    const std::string prezzoTipo = vb::UCase(tipo_["PrezzoDDT"]);
    modoPrezzi_ = vb::UCase(testa_["PrezzoDDT"]);
    prezzi_ = prezzoTipo != "N" && prezzoTipo != "0" && modoPrezzi_ != "N" && modoPrezzi_ != "0";
    sconti_ = prezzi_ && modoPrezzi_ != "2" && modoPrezzi_ != "3";
    if (vb::UgualeTesto(tipo_["StampaLingua"], "S")) {
      lingua_ = testa_["Lingua"].empty() ? cliente_["Lingua"] : testa_["Lingua"];
      if (LinguaDa(lingua_) == Lingua::Italiano && !lingua_.empty()) {
        // A code of the company's own: its name tells the language.
        const Riga l = Riga::Prima(db_, conn_, "Select Descrizione from Lingue Where Lingua = " + SqlTesto(lingua_),
                                   {"Descrizione"});
        if (l.Trovata() && LinguaDa(l["Descrizione"]) != Lingua::Italiano) lingua_ = l["Descrizione"];
      }
    }
    const Riga moneta = Riga::Prima(db_, conn_, "Select NumDec, NumDecGest from Monete Where Moneta = " +
                                                    SqlTesto(testa_["Moneta"]),
                                    {"NumDec", "NumDecGest"});
    if (moneta.Trovata()) {
      decImporti_ = FC().ValInt(moneta.Valore("NumDec"));
      decPrezzi_ = std::max(decImporti_, static_cast<int>(FC().ValInt(moneta.Valore("NumDecGest"))));
    }
    const vb::Variant dq = servizi::ParamDitta("Mag.NumDecQta", vb::Variant("2"));
    decQta_ = Vuoto(dq) ? 2 : FC().ValInt(dq);

    if (const int n = FC().ValInt(testa_.Valore("PdcDicIntenti")); n > 0) {
      dichiarazione_ = Riga::Prima(
          db_, conn_,
          "Select * from PdcDicIntenti" + contoWhere + " AND PdcDicIntenti = " +
              Sql(vb::Variant(static_cast<int16_t>(n)), vb::vbInteger),
          {"NrDichIntenti", "DataDichIntenti", "ProtRicezione", "NrPrgIntenti", "Descrizione"});
    }
    if (!testa_["MagazzDest"].empty() && vb::UgualeTesto(testa_["Interno"], "S")) {
      const Riga m = Riga::Prima(db_, conn_,
                                 "Select Descrizione from Magazzini Where Magazzino = " + SqlTesto(testa_["MagazzDest"]),
                                 {"Descrizione"});
      magazzino_ = m.Trovata() ? m["Descrizione"] : testa_["MagazzDest"];
    }
    LeggiTrasporto(contoWhere);
    // The columns this DDT prints, at their widths with or without prices.
    for (const ColonnaStampata& c : kColonneStampate)
      if (const double w = prezzi_ ? c.conPrezzi : c.senzaPrezzi; w > 0) colonne_.push_back({&c, w});
  }

  // The transport data as the header shows them: a group with a code shows
  // its master's data (nothing when the master has no such row), a group
  // without one the DDT's own texts.
  std::vector<std::string> Gruppo(const std::string& codice, const std::string& sql,
                                  const std::vector<std::string>& master, const std::vector<std::string>& propri) {
    std::vector<std::string> out;
    if (codice.empty()) {
      for (const auto& c : propri) out.push_back(testa_[c]);
      return out;
    }
    const Riga r = Riga::Prima(db_, conn_, sql, master);
    for (const auto& c : master) out.push_back(r.Trovata() ? r[c] : std::string());
    return out;
  }
  std::string Descritto(const char* colCodice, const char* tabella, const char* colDesc) {
    const std::string codice = testa_[colCodice];
    return Gruppo(codice,
                  std::string("Select Descrizione from ") + tabella + " Where " + colCodice + " = " + SqlTesto(codice),
                  {"Descrizione"}, {colDesc})[0];
  }

  void LeggiTrasporto(const std::string& contoWhere) {
    causale_ = Descritto("CauTrasporto", "CauTrasporti", "DescCauTrasporto");
    aspetto_ = Descritto("AspettoBene", "AspettoBeni", "DescAspetto");
    resa_ = Descritto("Resa", "Rese", "DescResa");
    trasporto_ = Descritto("Trasporto", "Trasporti", "DescTrasporto");
    // A destination belongs to the DDT's own customer.
    destinazione_ = Gruppo(testa_["IndSped"],
                           "Select * from IndSped" + contoWhere + " AND IndSped = " + SqlTesto(testa_["IndSped"]),
                           {"RagSoc", "RagSoc2", "Indirizzo", "CAP", "Localita", "Pr", "Stato"},
                           {"RagSoc", "RagSoc2", "IndirizzoSped", "CAPSped", "LocalitaSped", "PrSped", "StatoSped"});
    vettore_ = Gruppo(testa_["Vettore"], "Select * from Vettori Where Vettore = " + SqlTesto(testa_["Vettore"]),
                      {"RagSoc", "Indirizzo", "CAP", "Localita", "Pr", "Targa"},
                      {"RagSocVett", "IndirizzoVett", "CAPVett", "LocalitaVett", "PrVett", "TargaVett"});
    // The plate typed on the DDT stands when the user keeps plates per DDT.
    if (!testa_["Vettore"].empty() &&
        vb::UgualeTesto(vb::Trim(vb::TestoOVuoto(servizi::ParPers("DDT", "MemTargaVet"))), "S"))
      vettore_[5] = testa_["TargaVett"];
  }

  // ---- drawing

  void TestoSenzaSpazi(double x, double y, double w, const std::string& t, int font, const PosaTesto& posa = {}) {
    if (t.empty()) return;
    stampa::ElementoPagina e;
    e.tipo = stampa::TipoElemento::Testo;
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = posa.altezza.value_or(kRiga);
    e.testo = t;
    e.font = font;
    e.allinea = posa.allinea;
    d_.pagine.back().elementi.push_back(e);
  }
  void Linea(double x, double y, double w, double h = 0) {
    stampa::ElementoPagina e;
    e.tipo = stampa::TipoElemento::Linea;
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    d_.pagine.back().elementi.push_back(e);
  }
  void Riquadro(double x, double y, double w, double h) {
    stampa::ElementoPagina e;
    e.tipo = stampa::TipoElemento::Riquadro;
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    d_.pagine.back().elementi.push_back(e);
  }
  // A captioned box: the caption small above, the texts below.
  double Casella(double x, double y, double w, const std::string& didascalia, const std::vector<std::string>& righe,
                 double h = 0) {
    std::vector<std::string> testi;
    for (const auto& r : righe)
      for (const auto& s : Spezza(r, fNormale_, w - 8)) testi.push_back(s);
    const double alto = std::max(h, 13 + kRiga * static_cast<double>(testi.size()) + 4);
    Riquadro(x, y, w, alto);
    TestoSenzaSpazi(x + 4, y + 2, w - 8, didascalia, piccolo_, {.altezza = 9});
    double yy = y + 12;
    for (const auto& s : testi) {
      TestoSenzaSpazi(x + 4, yy, w - 8, s, normale_);
      yy += kRiga;
    }
    return alto;
  }

  // ---- the header every page repeats

  void NuovaPagina() {
    d_.pagine.emplace_back();
    y_ = kMargine;
    const double w = Larghezza(), x0 = kMargine, meta = (w - 12) / 2;
    // Sender, left; title and number, right.
    double ys = y_;
    TestoSenzaSpazi(x0, ys, meta, ditta_.ragSoc, nome_, {.altezza = 14});
    ys += 15;
    for (const std::string& r :
         {ditta_.indirizzo, Localita(ditta_.cap, ditta_.localita, ditta_.pr),
          NumeriFiscali(ditta_.partIva, ditta_.codFisc)}) {
      if (r.empty()) continue;
      TestoSenzaSpazi(x0, ys, meta, r, normale_);
      ys += kRiga;
    }
    const double xd = x0 + meta + 12;
    double yd = y_;
    TestoSenzaSpazi(xd, yd, meta, T(DidascalieDdt::DocumentoDiTrasporto), titolo_, {.altezza = 16});
    yd += 17;
    const long numDoc = FC().ValLong(testa_.Valore("NumDoc"));
    const std::string numero = numDoc > 0 ? NumeroStampato(testa_["PreDoc"], numDoc, ditta_.sepPrefisso) : "";
    if (!numero.empty()) {
      TestoSenzaSpazi(xd, yd, meta, T(DidascalieDdt::NumeroDel, {numero, Data(testa_.Valore("DataDoc"))}), grassetto_);
      yd += kRiga + 1;
    }
    TestoSenzaSpazi(xd, yd, meta,
                    T(DidascalieDdt::RifDel,
                      {std::to_string(anno_), std::to_string(numRif_), Data(testa_.Valore("DataRif"))}),
                    normale_);
    yd += kRiga;
    // The document type's own name, when it says more than the title.
    if (lingua_.empty() && !tipo_["Descrizione"].empty() &&
        !vb::UgualeTesto(tipo_["Descrizione"], T(DidascalieDdt::DocumentoDiTrasporto))) {
      TestoSenzaSpazi(xd, yd, meta, tipo_["Descrizione"], piccolo_, {.altezza = 9});
      yd += 10;
    }
    y_ = std::max(ys, yd) + 8;

    // Addressee, left; place of delivery, right, when it is another.
    std::vector<std::string> destinatario = {Nome(cliente_["RagSoc"], cliente_["Descrizione"]), cliente_["RagSoc2"],
                                             cliente_["Indirizzo"],
                                             Localita(cliente_["CAP"], cliente_["Localita"], cliente_["Pr"])};
    if (!cliente_["Stato"].empty() && !vb::UgualeTesto(cliente_["Stato"], "IT"))
      destinatario.back() = Unisci({destinatario.back(), cliente_["Stato"]}, " - ");
    destinatario.push_back(NumeriFiscali(cliente_["PartIva"], cliente_["CodFisc"]));
    const std::vector<std::string> destinazione = Destinazione();
    const double h = std::max(Altezza(destinatario, meta), destinazione.empty() ? 0 : Altezza(destinazione, meta));
    Casella(x0, y_, meta, T(DidascalieDdt::Destinatario), destinatario, h);
    if (!destinazione.empty()) Casella(xd, y_, meta, T(DidascalieDdt::LuogoDestinazione), destinazione, h);
    y_ += h + 6;
    Trasporto();
    Intestazione();
    corpo_ = y_;
  }

  // "P.IVA 01234567890 - C.F. RSSMRA80A01L781X": the numbers it has, each
  // under its heading.
  std::string NumeriFiscali(const std::string& partIva, const std::string& codFisc) const {
    return Unisci({partIva.empty() ? "" : T(DidascalieDdt::PartitaIva, {partIva}),
                   codFisc.empty() ? "" : T(DidascalieDdt::CodiceFiscale, {codFisc})},
                  " - ");
  }

  static std::string Nome(const std::string& ragSoc, const std::string& descrizione) {
    return ragSoc.empty() ? descrizione : ragSoc;
  }

  double Altezza(const std::vector<std::string>& righe, double w) const {
    size_t n = 0;
    for (const auto& r : righe) n += Spezza(r, fNormale_, w - 8).size();
    return 13 + kRiga * static_cast<double>(n) + 4;
  }

  // The place of delivery: the destination written on the DDT, or for a
  // transfer the company's own store; nothing when the goods go to the
  // addressee's own address.
  std::vector<std::string> Destinazione() const {
    if (!magazzino_.empty())
      return {Nome(ditta_.ragSoc, ""), magazzino_};
    std::vector<std::string> s = destinazione_;  // RagSoc, RagSoc2, address, CAP, place, Pr, country
    for (auto& r : s) r = UnaRiga(r);
    std::vector<std::string> d = {s[0], s[1], s[2], Localita(s[3], s[4], s[5])};
    if (!s[6].empty() && !vb::UgualeTesto(s[6], "IT")) d.back() = Unisci({d.back(), s[6]}, " - ");
    // A destination named without its address is printed all the same:
    // the place the user wrote is never left off the paper.
    if (vb::Trim(s[0]).empty() && vb::Trim(s[1]).empty() && s[2].empty() && s[4].empty()) return {};
    const bool uguale = vb::UgualeTesto(s[2], cliente_["Indirizzo"]) && vb::UgualeTesto(s[4], cliente_["Localita"]) &&
                        (s[0].empty() || vb::UgualeTesto(s[0], cliente_["RagSoc"]));
    if (uguale) return {};
    std::vector<std::string> out;
    for (auto& r : d)
      if (!r.empty()) out.push_back(r);
    return out;
  }

  // A row of captioned boxes across the page: only those with something in
  // them, sharing the width. Its height; 0 when every box is empty.
  double Caselle(const std::vector<std::pair<std::string, std::string>>& caselle) {
    std::vector<std::pair<std::string, std::string>> piene;
    for (const auto& c : caselle)
      if (!vb::Trim(c.second).empty()) piene.push_back(c);
    if (piene.empty()) return 0;
    const double c = Larghezza() / static_cast<double>(piene.size());
    double h = 0;
    for (const auto& [d, v] : piene) h = std::max(h, Altezza({v}, c));
    for (size_t i = 0; i < piene.size(); ++i)
      Casella(kMargine + c * static_cast<double>(i), y_, c, piene[i].first, {piene[i].second}, h);
    return h;
  }

  // Cause, who carries the goods and from when; the carrier. On every page,
  // so that each sheet travels with its transport data.
  void Trasporto() {
    std::string inizio = Data(testa_.Valore("DataInizioTrasp"));
    if (const std::string ora = Ora(testa_.Valore("OraInizioTrasp")); !inizio.empty() && !ora.empty())
      inizio = T(DidascalieDdt::DataOra, {inizio, ora});
    y_ += Caselle({{T(DidascalieDdt::CausaleTrasporto), causale_},
                   {T(DidascalieDdt::TrasportoACura), trasporto_},
                   {T(DidascalieDdt::InizioTrasporto), inizio},
                   {T(DidascalieDdt::VsRiferimento), testa_["RifCli"]}});
    if (!vettore_[0].empty()) {
      const std::string v = Unisci({vettore_[0], vettore_[1], Localita(vettore_[2], vettore_[3], vettore_[4]),
                                    vettore_[5].empty() ? "" : T(DidascalieDdt::Targa, {vettore_[5]})},
                                   " - ");
      y_ += Casella(kMargine, y_, Larghezza(), T(DidascalieDdt::Vettore), {v});
    }
    y_ += 6;
  }

  void Intestazione() {
    double x = kMargine;
    Linea(kMargine, y_, Larghezza());
    y_ += 2;
    for (const ColonnaPagina& c : colonne_) {
      TestoSenzaSpazi(x + 2, y_, c.larghezza - 4, T(c.colonna->titolo), grassetto_, {.allinea = c.colonna->allinea});
      x += c.larghezza;
    }
    y_ += kRiga + 2;
    Linea(kMargine, y_, Larghezza());
    y_ += 3;
  }

  // ---- lines

  struct Cella {
    std::optional<ColonnaStampa> colonna;  // none: from the description to the last column
    std::string testo;
    int font;
  };
  using Blocco = std::vector<std::vector<Cella>>;
  static constexpr std::nullopt_t kAttraverso = std::nullopt;

  // Where a column starts on this DDT's page: after the columns it prints
  // before it.
  double Inizio(ColonnaStampa colonna) const {
    double x = kMargine;
    for (const ColonnaPagina& c : colonne_) {
      if (c.colonna->nome == colonna) break;
      x += c.larghezza;
    }
    return x;
  }
  // The column as this DDT prints it; none for a column it leaves off (the
  // prices' without prices).
  const ColonnaPagina* Stampata(ColonnaStampa colonna) const {
    for (const ColonnaPagina& c : colonne_)
      if (c.colonna->nome == colonna) return &c;
    return nullptr;
  }

  const stampa::FontStampa& FontDi(int font) const {
    if (font == grassetto_) return fGrassetto_;
    if (font == piccolo_) return fPiccolo_;
    if (font == corsivo_) return fCorsivo_;
    return fNormale_;
  }

  // One row of cells, each text clear of the next one by a gutter: the
  // description wrapped inside its column, as many printed rows as it
  // needs; a code, a quantity, a price, a discount chain kept whole on the
  // row, smaller where its column is too narrow for it.
  void Incolonna(Blocco& b, const std::vector<Cella>& riga) {
    constexpr double kStacco = 10;
    std::vector<std::vector<Cella>> righe;
    for (const Cella& c : riga) {
      if (c.colonna && !Stampata(*c.colonna)) continue;
      const double w = !c.colonna ? d_.larghezza - kMargine - Inizio(ColonnaStampa::Descrizione) - 4
                                  : Stampata(*c.colonna)->larghezza - 4 - kStacco;
      if (c.colonna && *c.colonna != ColonnaStampa::Descrizione) {
        // On one row the text needs a narrower gutter: it never runs into
        // a piece of its own on the next row.
        const std::string intero = vb::Trim(UnaRiga(c.testo));
        if (righe.empty()) righe.emplace_back();
        righe[0].push_back({c.colonna, intero, Stretto(c.font, intero, Stampata(*c.colonna)->larghezza - 8)});
        continue;
      }
      // An indent (the rows under a line) stays on the first piece.
      const std::string rientro = c.testo.substr(0, c.testo.find_first_not_of(' ') == std::string::npos
                                                        ? 0
                                                        : c.testo.find_first_not_of(' '));
      std::vector<std::string> pezzi = Spezza(c.testo, FontDi(c.font), w - stampa::LarghezzaTesto(FontDi(c.font), rientro));
      if (!pezzi.empty()) pezzi[0] = rientro + pezzi[0];
      for (size_t i = 0; i < pezzi.size(); ++i) {
        if (righe.size() <= i) righe.emplace_back();
        righe[i].push_back({c.colonna, pezzi[i], c.font});
      }
    }
    if (righe.empty()) righe.emplace_back();
    for (auto& r : righe) b.push_back(std::move(r));
  }

  // The font `font`, smaller when `testo` is wider than `w` in it: the
  // largest size (in quarter points) that holds it.
  int Stretto(int font, const std::string& testo, double w) {
    stampa::FontStampa f = d_.fonts[static_cast<size_t>(font)];
    const double largo = stampa::LarghezzaTesto(f, testo);
    if (testo.empty() || largo <= w) return font;
    f.punti = std::floor(f.punti * w / largo * 4) / 4;
    while (f.punti > 1 && stampa::LarghezzaTesto(f, testo) > w) f.punti -= 0.25;
    return d_.Font(f);
  }

  // Texts under the description, across the rest of the row.
  void Sotto(Blocco& b, const std::string& testo, int font, const stampa::FontStampa& f) {
    const double w = d_.larghezza - kMargine - Inizio(ColonnaStampa::Descrizione) - 4;
    for (const auto& s : Spezza(testo, f, w)) b.push_back({{kAttraverso, s, font}});
  }

  // A block on this page, or on a new one when it does not fit (with
  // `riserva` points more below it).
  void Stampa(const Blocco& b, double riserva = 0) {
    const double h = kRiga * static_cast<double>(b.size());
    if (y_ + h + riserva > Fondo()) Salto();
    for (const auto& riga : b) {
      // A block taller than a page (a long note on a line) goes on over
      // the next ones rather than off the sheet.
      if (y_ + kRiga > Fondo()) Salto();
      for (const Cella& c : riga) {
        if (!c.colonna) {
          const double x = Inizio(ColonnaStampa::Descrizione);
          TestoSenzaSpazi(x + 2, y_, d_.larghezza - kMargine - x - 4, c.testo, c.font);
        } else {
          const ColonnaPagina& col = *Stampata(*c.colonna);
          TestoSenzaSpazi(Inizio(*c.colonna) + 2, y_, col.larghezza - 4, c.testo, c.font,
              {.allinea = col.colonna->allinea});
        }
      }
      y_ += kRiga;
    }
    y_ += 2;
  }

  // What the lines carry under them, read for the whole DDT at once (one
  // statement a table, not one a line: on a server each is a round trip),
  // by the line's key.
  void LeggiSottoRighe() {
    const std::string dove = " Where DdtDett.Anno = " + SqlAnno(anno_) + " AND DdtDett.NumRif = " + SqlLungo(numRif_);
    for (Riga& r : Riga::Leggi(db_, conn_,
                               "Select RigLiv, Livello1, Livello2, Qta from DdtLiv" + Chiave() +
                                   " Order By RigLiv, Livello1, Livello2",
                               {"RigLiv", "Livello1", "Livello2", "Qta"}))
      livelliRiga_[FC().ValLong(r.Valore("RigLiv"))].push_back(std::move(r));
    for (Riga& r : Riga::Leggi(
             db_, conn_,
             "Select DdtRintraccia.RigLiv, DdtRintraccia.Lotto, DdtRintraccia.NrProgLotto, DdtRintraccia.Qta,"
             " Lotti.DataScadenza from DdtRintraccia Left Join Lotti ON (Lotti.Articolo = DdtRintraccia.Articolo)"
             " AND (Lotti.GruppoCliFor = DdtRintraccia.GruppoCliFor) AND (Lotti.MastroCliFor ="
             " DdtRintraccia.MastroCliFor) AND (Lotti.ContoCliFor = DdtRintraccia.ContoCliFor) AND (Lotti.Lotto ="
             " DdtRintraccia.Lotto) AND (Lotti.NrProgLotto = DdtRintraccia.NrProgLotto) Where DdtRintraccia.Anno = " +
                 SqlAnno(anno_) + " AND DdtRintraccia.NumReg = " + SqlLungo(numRif_) +
                 " Order By DdtRintraccia.RigLiv, DdtRintraccia.Lotto, DdtRintraccia.NrProgLotto",
             {"RigLiv", "Lotto", "NrProgLotto", "Qta", "DataScadenza"}))
      lottiRiga_[FC().ValLong(r.Valore("RigLiv"))].push_back(std::move(r));
    for (Riga& r : Riga::Leggi(db_, conn_,
                               "Select RigLiv, Matricola from DdtMatr" + Chiave() + " Order By RigLiv, Matricola",
                               {"RigLiv", "Matricola"}))
      matricoleRiga_[FC().ValLong(r.Valore("RigLiv"))].push_back(r["Matricola"]);
    for (const Riga& r : Riga::Leggi(db_, conn_,
                                     "Select Distinct Articoli.Articolo, Articoli.Descrizione from DdtDett Inner Join"
                                     " Articoli ON DdtDett.Articolo = Articoli.Articolo" + dove,
                                     {"Articolo", "Descrizione"}))
      descArticolo_[r["Articolo"]] = r["Descrizione"];
    if (!lingua_.empty()) {
      const std::string lingua = testa_["Lingua"].empty() ? cliente_["Lingua"] : testa_["Lingua"];
      for (const Riga& r : Riga::Leggi(db_, conn_,
                                       "Select Distinct ArtLingue.Articolo, ArtLingue.DesLunga from DdtDett Inner Join"
                                       " ArtLingue ON DdtDett.Articolo = ArtLingue.Articolo" + dove +
                                           " AND ArtLingue.Lingua = " + SqlTesto(lingua),
                                       {"Articolo", "DesLunga"}))
        descLingua_[r["Articolo"]] = r["DesLunga"];
    }
  }

  void Righe() {
    LeggiSottoRighe();
    const auto righe = Riga::Leggi(
        db_, conn_, "Select * from DdtDett" + Chiave() + " Order By RigDet",
        std::vector<std::string>(std::begin(kColonneRighe), std::end(kColonneRighe)));
    const bool partite =
        vb::UgualeTesto(vb::Trim(vb::TestoOVuoto(servizi::ParPers("DDT", "RicPartLotti"))), "S");
    for (const Riga& r : righe) {
      const std::string tipo = vb::UCase(r["TipoRiga"]);
      if (tipo == "C") {
        Comando(vb::UCase(r["Comando"]), r["NotaSopra"]);
        continue;
      }
      if (tipo != "D") parziale_ += Numero(r.Valore("ValTotale"));
      Blocco b;
      if (tipo == "D") {
        // A descriptive line says what its note says, or its description.
        std::string t = NotaStampata(r["NotaSopraStamp"]) ? r["NotaSopra"] : std::string();
        if (t.empty()) t = r["Descrizione"];
        if (t.empty()) continue;
        Sotto(b, t, normale_, fNormale_);
        Accoda(std::move(b));
        continue;
      }
      const long rigLiv = FC().ValLong(r.Valore("RigLiv"));
      if (!r["NotaSopra"].empty() && NotaStampata(r["NotaSopraStamp"])) Sotto(b, r["NotaSopra"], corsivo_, fCorsivo_);
      std::vector<Cella> prima = {{ColonnaStampa::Codice, r["Articolo"], normale_},
                                  {ColonnaStampa::Descrizione, DescrizioneRiga(r), normale_},
                                  {ColonnaStampa::UM, r["UM"], normale_},
                                  {ColonnaStampa::Quantita, Quantita(r.Valore("Qta"), decQta_), normale_}};
      if (prezzi_) {
        vb::Variant prezzo = r.Valore("ValUnitario");
        if (modoPrezzi_ == "3" && Numero(r.Valore("Qta")) != 0) {
          // Net price: the amount over the quantity, in fixed point.
          const vb::Currency netto = vb::Currency::FromDouble(Numero(r.Valore("ValTotale")) / Numero(r.Valore("Qta")));
          prezzo = vb::Variant(netto);
        }
        if (Numero(prezzo) != 0) prima.push_back({ColonnaStampa::Prezzo, Prezzo(prezzo), normale_});
        if (sconti_) prima.push_back({ColonnaStampa::Sconti, Sconto(r["ScontoTot"]), normale_});
        if (Numero(r.Valore("ValTotale")) != 0)
          prima.push_back({ColonnaStampa::Importo, Importo(r.Valore("ValTotale"), decImporti_), normale_});
        prima.push_back({ColonnaStampa::Iva, r["Iva"], normale_});
      }
      Incolonna(b, prima);
      if (partite && (!r["DescPers1"].empty() || !r["DescPers3"].empty()))
        Incolonna(b, {{ColonnaStampa::Descrizione, "  " + PartitaLotto(r["DescPers1"], r["DescPers3"]), piccolo_}});
      Livelli(b, rigLiv);
      Lotti(b, rigLiv);
      Matricole(b, rigLiv);
      if (!r["NotaSotto"].empty() && NotaStampata(r["NotaSottoStamp"])) Sotto(b, r["NotaSotto"], corsivo_, fCorsivo_);
      Accoda(std::move(b));
    }
    // The last line goes on the page of the foot: never a foot alone.
    if (sospeso_) Stampa(*sospeso_, RiservaPiede());
    sospeso_.reset();
  }

  // The batch and the lot typed on a line, those it has.
  std::string PartitaLotto(const std::string& partita, const std::string& lotto) const {
    if (partita.empty()) return T(DidascalieDdt::Lotto, {lotto});
    if (lotto.empty()) return T(DidascalieDdt::Partita, {partita});
    return T(DidascalieDdt::PartitaLotto, {partita, lotto});
  }

  // A line's block is printed when the next one comes (or a command): the
  // last one waits to see whether the foot fits with it.
  void Accoda(Blocco b) {
    if (sospeso_) Stampa(*sospeso_);
    sospeso_ = std::move(b);
  }

  // What a command line asks of the print: the column headings again
  // ("TD"), a new page ("PA"), n empty rows ("SR"), no totals at the foot
  // ("NS"), the subtotal of the lines since the last reset printed ("TT"),
  // then a new page ("PT"), then reset ("TZ"), reset and a new page ("PZ"),
  // or only reset ("AZ").
  void Comando(const std::string& comando, const std::string& parametro) {
    const std::string c = vb::Trim(comando);
    if (sospeso_) Stampa(*sospeso_);
    sospeso_.reset();
    if (c == "NS") {
      senzaTotali_ = true;
    } else if (c == "TD") {
      if (y_ + 2 * kRiga + 7 > Fondo()) Salto();
      Intestazione();
    } else if (c == "PA") {
      Salto();
    } else if (c == "SR") {
      const double n = std::max(0.0, Numero(vb::Variant(parametro)));
      if (y_ + n * kRiga > Fondo()) Salto();
      else y_ += n * kRiga;
    } else if (c == "TT" || c == "PT" || c == "TZ" || c == "PZ") {
      if (prezzi_) {
        Blocco b;
        b.push_back({{kAttraverso,
                      T(DidascalieDdt::TotaleParziale,
                        {testa_["Moneta"], Importo(vb::Variant(vb::Currency::FromDouble(parziale_)), decImporti_)}),
                      grassetto_}});
        Stampa(b);
      }
      if (c == "TZ" || c == "PZ") parziale_ = 0;
      if (c == "PT" || c == "PZ") Salto();
    } else if (c == "AZ") {
      parziale_ = 0;
    }
  }

  // The rest on a new page.
  void Salto() {
    TestoSenzaSpazi(kMargine, Fondo() + 2, Larghezza() / 2, T(DidascalieDdt::Segue), corsivo_);
    NuovaPagina();
  }

  // A discount chain as the user reads it: "10+5%"; nothing for none.
  static std::string Sconto(const std::string& catena) {
    const std::string c = vb::Replace(vb::Trim(catena), " ", "");
    if (c.empty() || c == "0") return "";
    return c.back() == '%' ? c : c + "%";
  }

  // A unit price with the decimals it has, at least those of the amounts.
  std::string Prezzo(const vb::Variant& v) const {
    std::string p = Importo(v, decPrezzi_);
    const size_t virgola = p.find(',');
    if (virgola == std::string::npos) return p;
    while (p.size() > virgola + 1 + static_cast<size_t>(decImporti_) && p.back() == '0') p.pop_back();
    if (p.back() == ',') p.pop_back();
    return p;
  }

  // The line's own description, else the article's; in the customer's
  // language when the article has a text in it.
  std::string DescrizioneRiga(const Riga& r) {
    const std::string articolo = r["Articolo"];
    if (!lingua_.empty() && !articolo.empty()) {
      const auto l = descLingua_.find(articolo);
      if (l != descLingua_.end() && !l->second.empty()) return l->second;
    }
    if (!r["Descrizione"].empty() || articolo.empty()) return r["Descrizione"];
    const auto a = descArticolo_.find(articolo);
    return a == descArticolo_.end() ? std::string() : a->second;
  }

  std::string NomeLivello(const std::string& codice) {
    auto it = livelli_.find(codice);
    if (it != livelli_.end()) return it->second;
    const Riga l = Riga::Prima(db_, conn_, "Select Descrizione from Livelli Where Livello = " + SqlTesto(codice),
                               {"Descrizione"});
    const std::string n = l["Descrizione"].empty() ? codice : l["Descrizione"];
    livelli_[codice] = n;
    return n;
  }

  template <class T>
  static const std::vector<T>& DellaRiga(const std::map<long, std::vector<T>>& m, long rigLiv) {
    static const std::vector<T> nessuna;
    const auto it = m.find(rigLiv);
    return it == m.end() ? nessuna : it->second;
  }

  void Livelli(Blocco& b, long rigLiv) {
    for (const Riga& l : DellaRiga(livelliRiga_, rigLiv)) {
      std::vector<std::string> nomi;
      for (const char* c : {"Livello1", "Livello2"})
        if (LivelloVero(l[c])) nomi.push_back(NomeLivello(l[c]));
      if (nomi.empty()) continue;
      Incolonna(b, {{ColonnaStampa::Descrizione, "  " + Unisci(nomi, " / "), piccolo_},
                    {ColonnaStampa::Quantita, Quantita(l.Valore("Qta"), decQta_), piccolo_}});
    }
  }

  void Lotti(Blocco& b, long rigLiv) {
    for (const Riga& l : DellaRiga(lottiRiga_, rigLiv)) {
      const std::string scadenza = Data(l.Valore("DataScadenza"));
      const std::string lotto = "  " + (scadenza.empty() ? T(DidascalieDdt::Lotto, {l["Lotto"]})
                                                         : T(DidascalieDdt::LottoScadenza, {l["Lotto"], scadenza}));
      Incolonna(b, {{ColonnaStampa::Descrizione, lotto, piccolo_},
                    {ColonnaStampa::Quantita, Quantita(l.Valore("Qta"), decQta_), piccolo_}});
    }
  }

  void Matricole(Blocco& b, long rigLiv) {
    const std::vector<std::string>& v = DellaRiga(matricoleRiga_, rigLiv);
    if (v.empty()) return;
    const double w = d_.larghezza - kMargine - Inizio(ColonnaStampa::Descrizione) - 4;
    for (const auto& s : Spezza("  " + T(DidascalieDdt::Matricole, {Unisci(v, ", ")}), fPiccolo_, w))
      b.push_back({{kAttraverso, s, piccolo_}});
  }

  // ---- the foot: goods, totals, declaration, signatures

  void Piede() {
    const double w = Larghezza(), x0 = kMargine;
    const std::string nota = NotaPiede(), dichiarazione = Dichiarazione();
    if (y_ + RiservaPiede() > Fondo()) Salto();
    Linea(x0, y_, w);
    y_ += 4;
    if (!nota.empty()) {
      Nota(nota, AltezzaResto());
      if (y_ + AltezzaResto() > Fondo()) Salto();
    }
    const double pesoNetto = PesoNetto();
    const double h = Caselle(
        {{T(DidascalieDdt::Colli), Numero(testa_.Valore("Colli")) != 0 ? Quantita(testa_.Valore("Colli"), 2) : ""},
         {T(DidascalieDdt::AspettoBeni), aspetto_},
         {T(DidascalieDdt::PesoLordo), Numero(testa_.Valore("Peso")) != 0 ? Quantita(testa_.Valore("Peso"), 3) : ""},
         {T(DidascalieDdt::PesoNetto), pesoNetto != 0 ? Quantita(vb::Variant(pesoNetto), 3) : ""},
         {T(DidascalieDdt::Porto), resa_}});
    if (h > 0) y_ += h + 6;
    if (prezzi_ && !senzaTotali_) {
      const std::pair<DidascalieDdt, const char*> totali[] = {{DidascalieDdt::TotaleMerce, "TotMerce"},
                                                              {DidascalieDdt::TotaleSpese, "TotSpese"},
                                                              {DidascalieDdt::Imponibile, "TotImpon"},
                                                              {DidascalieDdt::TotaleIva, "TotIva"},
                                                              {DidascalieDdt::TotaleDocumento, "TotDocum"}};
      for (const auto& [etichetta, campo] : totali) {
        const bool fine = std::string(campo) == "TotDocum";
        const std::string valore = Importo(testa_.Valore(campo), decImporti_);
        TestoSenzaSpazi(x0 + w - 280, y_, 160, T(etichetta), fine ? grassetto_ : normale_);
        TestoSenzaSpazi(x0 + w - 150, y_, 60, testa_["Moneta"], fine ? grassetto_ : normale_, {.allinea = 1});
        TestoSenzaSpazi(x0 + w - 80, y_, 80, valore.empty() ? "0" : valore, fine ? grassetto_ : normale_,
            {.allinea = 1});
        y_ += kRiga;
      }
      y_ += 6;
    }
    if (!dichiarazione.empty()) {
      for (const auto& s : Spezza(dichiarazione, fNormale_, w)) {
        TestoSenzaSpazi(x0, y_, w, s, normale_);
        y_ += kRiga;
      }
      y_ += 4;
    }
    // The signatures: room to sign under each caption.
    const double f = (w - 24) / 2;
    y_ += 6;
    TestoSenzaSpazi(x0, y_, f, T(DidascalieDdt::FirmaConducente), piccolo_, {.altezza = 9});
    TestoSenzaSpazi(x0 + f + 24, y_, f, T(DidascalieDdt::FirmaDestinatario), piccolo_, {.altezza = 9});
    y_ += 34;
    Linea(x0, y_, f);
    Linea(x0 + f + 24, y_, f);
    y_ += 6;
  }

  std::string NotaPiede() const {
    return vb::UgualeTesto(testa_["StampoNota"], "S") ? testa_["Nota"] : std::string();
  }
  std::string Dichiarazione() const {
    if (!dichiarazione_.Trovata()) return "";
    const std::string numero = dichiarazione_["NrDichIntenti"], data = Data(dichiarazione_.Valore("DataDichIntenti"));
    if (dichiarazione_["ProtRicezione"].empty()) return T(DidascalieDdt::DichiarazioneIntento, {numero, data});
    return T(DidascalieDdt::DichiarazioneIntentoProtocollo, {numero, data, dichiarazione_["ProtRicezione"]});
  }
  // The room the foot takes (the goods boxes counted at their usual three
  // rows of text).
  double AltezzaPiede() const {
    const std::string nota = NotaPiede();
    return AltezzaResto() + (nota.empty() ? 0 : Altezza({nota}, Larghezza()) + 4);
  }
  // The foot after its note: goods, totals, declaration, signatures.
  double AltezzaResto() const {
    const std::string dichiarazione = Dichiarazione();
    return 13 + 3 * kRiga + 10 + (prezzi_ && !senzaTotali_ ? 5 * kRiga + 6 : 0) +
           (dichiarazione.empty() ? 0 : kRiga * static_cast<double>(Spezza(dichiarazione, fNormale_, Larghezza()).size()) + 4) +
           4 + 52;
  }
  // What the foot needs under the last line to start on its page: the
  // whole foot when a page holds it; the note's first row when the note is
  // longer than that (the note then goes on over the next pages).
  double RiservaPiede() const {
    const double tutto = AltezzaPiede();
    return tutto <= Fondo() - corpo_ ? tutto : 4 + 13 + kRiga + 4;
  }

  // The note of the foot, whole: the rows a page cannot hold go on in a
  // box of their own on the next page, and its last rows stay with the
  // `dopo` points of the foot that follow it.
  void Nota(const std::string& nota, double dopo) {
    const std::vector<std::string> righe = Spezza(nota, fNormale_, Larghezza() - 8);
    size_t i = 0;
    while (i < righe.size()) {
      const size_t rimaste = righe.size() - i;
      size_t stanno = static_cast<size_t>(std::max(0.0, (Fondo() - y_ - 17) / kRiga));
      // An empty page takes a row whatever: the note always moves on.
      if (y_ <= corpo_) stanno = std::max<size_t>(stanno, 1);
      if (stanno == 0) {
        Salto();
        continue;
      }
      const bool ultime = rimaste <= stanno && y_ + 17 + kRiga * static_cast<double>(rimaste) + 4 + dopo <= Fondo();
      size_t n = std::min(stanno, rimaste);
      // The last row goes on with the rest of the foot rather than the
      // foot alone on the next page.
      if (!ultime && n == rimaste && n > 1) --n;
      y_ += Casella(kMargine, y_, Larghezza(), T(DidascalieDdt::Note),
                    std::vector<std::string>(righe.begin() + static_cast<std::ptrdiff_t>(i),
                                             righe.begin() + static_cast<std::ptrdiff_t>(i + n))) +
            4;
      i += n;
      if (!ultime) Salto();
    }
  }

  // What the goods weigh without packing: the lines sold by weight.
  double PesoNetto() {
    const auto r = Riga::Leggi(db_, conn_,
                               "Select UM, Qta, FatCon from DdtDett" + Chiave() + " AND TipoRiga <> " + SqlTesto("D"),
                               {"UM", "Qta", "FatCon"});
    double kg = 0;
    for (const Riga& x : r) {
      const std::string um = vb::UCase(x["UM"]);
      const double q = Numero(x.Valore("Qta"));
      if (um == "KG") kg += q;
      else if (um == "G" || um == "GR") kg += q / 1000;
      else if (um == "T" || um == "TON" || um == "Q") kg += q * (um == "Q" ? 100 : 1000);
    }
    return kg;
  }

  void NumeraPagine() {
    const int n = d_.NumPagine();
    for (int i = 0; i < n; ++i) {
      stampa::ElementoPagina e;
      e.tipo = stampa::TipoElemento::Testo;
      e.x = kMargine;
      e.y = d_.altezza - kMargine - 10;
      e.w = Larghezza();
      e.h = 10;
      e.testo = T(DidascalieDdt::Pagina, {std::to_string(i + 1), std::to_string(n)});
      e.font = piccolo_;
      e.allinea = 1;
      d_.pagine[static_cast<size_t>(i)].elementi.push_back(e);
    }
  }

  dati::GestDatabase& db_;
  const std::string conn_;
  const int anno_;
  const long numRif_;
  const DatiDitta ditta_;
  stampa::Documento d_;
  const stampa::FontStampa fNormale_{"Arial", 8.5};
  const stampa::FontStampa fGrassetto_{"Arial", 8.5, true};
  const stampa::FontStampa fPiccolo_{"Arial", 7};
  const stampa::FontStampa fCorsivo_{"Arial", 8, false, true};
  int normale_ = 0, grassetto_ = 0, piccolo_ = 0, corsivo_ = 0, titolo_ = 0, nome_ = 0;
  double y_ = 0;
  // Where the lines start on a page, under the header it repeats.
  double corpo_ = 0;
  Riga testa_, cliente_, tipo_, dichiarazione_;
  std::string lingua_, modoPrezzi_, magazzino_;
  std::vector<std::string> vettore_, destinazione_;
  std::string causale_, aspetto_, resa_, trasporto_;
  std::map<std::string, std::string> livelli_;
  std::map<long, std::vector<Riga>> livelliRiga_, lottiRiga_;
  std::map<long, std::vector<std::string>> matricoleRiga_;
  std::map<std::string, std::string> descArticolo_, descLingua_;
  bool prezzi_ = false, sconti_ = false, senzaTotali_ = false;
  double parziale_ = 0;
  std::optional<Blocco> sospeso_;
  int decImporti_ = 2, decPrezzi_ = 2, decQta_ = 2;
  std::vector<ColonnaPagina> colonne_;
};

}  // namespace

DatiDitta LeggiDatiDitta() {
  auto par = [](const char* nome) { return vb::Trim(vb::TestoOVuoto(servizi::ParamDitta(nome))); };
  DatiDitta d;
  d.ragSoc = par("Ditta.RagSoc");
  if (d.ragSoc.empty()) d.ragSoc = par("DescAzie");
  d.indirizzo = par("Ditta.Indirizzo");
  d.cap = par("Ditta.CAP");
  d.localita = par("Ditta.Localita");
  d.pr = par("Ditta.Pr");
  d.partIva = par("Ditta.PartIva");
  d.codFisc = par("Ditta.CodFisc");
  const std::string sep = vb::TestoOVuoto(servizi::ParamDitta("Fat.SepPrefDdt"));
  if (!sep.empty()) d.sepPrefisso = sep;
  return d;
}

std::string NumeroStampato(const std::string& prefisso, long numero, const std::string& separatore) {
  const std::string p = vb::Trim(prefisso);
  return p.empty() ? std::to_string(numero) : p + separatore + std::to_string(numero);
}

std::string TitoloDocumento(const std::string& prefisso, long numDoc, const std::string& dataDoc, int anno,
                            long numRif, const std::string& dataRif, const std::string& separatore) {
  if (numDoc > 0) {
    const std::string numero = NumeroStampato(prefisso, numDoc, separatore);
    return dataDoc.empty() ? messaggi::Testo(MsgStampaDdt::TitoloNumero, {numero})
                           : messaggi::Testo(MsgStampaDdt::TitoloNumeroData, {numero, dataDoc});
  }
  const std::string a = std::to_string(anno), n = std::to_string(numRif);
  return dataRif.empty() ? messaggi::Testo(MsgStampaDdt::TitoloRif, {a, n})
                         : messaggi::Testo(MsgStampaDdt::TitoloRifData, {a, n, dataRif});
}

std::string Didascalia(DidascalieDdt nome, const std::string& lingua) {
  return messaggi::TestoIn(nome, CodiceLingua(LinguaDa(lingua)));
}

std::vector<std::string> Spezza(const std::string& testo, const stampa::FontStampa& font, double larghezza) {
  std::vector<std::string> out;
  for (std::string paragrafo : vb::Split(vb::Replace(testo, "\r\n", "\n"), "\n")) {
    paragrafo = vb::Replace(paragrafo, "\r", "");
    if (vb::Trim(paragrafo).empty()) continue;
    std::string riga;
    // A word wider than the line goes on cut by characters.
    auto emetti = [&](std::string r) {
      while (!r.empty() && stampa::LarghezzaTesto(font, r) > larghezza) {
        size_t n = r.size();
        while (n > 1 && stampa::LarghezzaTesto(font, r.substr(0, n)) > larghezza) {
          --n;
          while (n > 1 && (static_cast<unsigned char>(r[n]) & 0xC0) == 0x80) --n;
        }
        out.push_back(r.substr(0, n));
        r = r.substr(n);
      }
      if (!r.empty()) out.push_back(r);
    };
    for (const std::string& parola : vb::Split(paragrafo)) {
      if (parola.empty()) continue;
      const std::string prova = riga.empty() ? parola : riga + " " + parola;
      if (riga.empty() || stampa::LarghezzaTesto(font, prova) <= larghezza) {
        riga = prova;
        continue;
      }
      emetti(riga);
      riga = parola;
    }
    emetti(riga);
  }
  return out;
}

stampa::Documento ComponiDocumentoDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif,
                                      const DatiDitta& ditta) {
  return Componi(db, conn, anno, numRif, ditta).Esegui();
}

stampa::Documento ComponiDdt(dati::GestDatabase& db, const std::string& conn, int anno, long numRif) {
  return ComponiDocumentoDdt(db, conn, anno, numRif, LeggiDatiDitta());
}

}  // namespace stampaddt
