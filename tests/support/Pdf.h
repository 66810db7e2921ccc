#pragma once
// A printed PDF read back as a reader would: its text with pdftotext, its
// pages with pdfinfo (poppler-utils, installed with the tests' tools).
#include <cstdio>
#include <cstdlib>
#include <string>

namespace prova {

// What a shell command writes on its standard output; empty when it
// cannot be started.
inline std::string UscitaComando(const std::string& comando) {
  std::string out;
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// The text of a PDF, with pdftotext's options ("-layout", "-f 2 -l 2").
inline std::string TestoPdf(const std::string& file, const std::string& opzioni = "-layout") {
  return UscitaComando("pdftotext " + opzioni + (opzioni.empty() ? "" : " ") + "'" + file + "' -");
}

// How many pages the PDF has; -1 when it cannot be read.
inline int PaginePdf(const std::string& file) {
  const std::string info = UscitaComando("pdfinfo '" + file + "'");
  const size_t i = info.find("Pages:");
  return i == std::string::npos ? -1 : std::atoi(info.c_str() + i + 6);
}

}  // namespace prova
