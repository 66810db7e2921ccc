#pragma once
// Company and personal parameters answered from a test's own maps instead
// of the company's tables and the user's settings; names are matched
// without case, as the program reads them. The maps are read at each call,
// so a test may change them after installing them.
#include <map>
#include <string>

#include "common/Globali.h"
#include "platform/linguaggio/Testo.h"
#include "platform/linguaggio/Variant.h"

namespace prova {

// Keys folded with vb::Piega: a company parameter by its name ("CoGe.AnnoCorr"),
// a personal one by "section.name".
using MappaParametri = std::map<std::string, std::string>;

inline void ParametriDaMappa(const MappaParametri& param) {
  G().gfLeggiParam = [&param](const std::string& nome, const vb::Variant& predefinito) {
    auto it = param.find(vb::Piega(nome));
    return it == param.end() ? predefinito : vb::Variant(it->second);
  };
}

inline void ParametriPersonaliDaMappa(const MappaParametri& parPers) {
  G().gfLeggiParPers = [&parPers](const std::string& sezione, const std::string& nome,
                                  const vb::Variant& predefinito) {
    auto it = parPers.find(vb::Piega(sezione + "." + nome));
    return it == parPers.end() ? predefinito : vb::Variant(it->second);
  };
}

}  // namespace prova
