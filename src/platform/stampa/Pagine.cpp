// Pages of a print, laid out once and drawn on demand: the code behind
// Pagine.h, where its purpose is told.
#include "platform/stampa/Pagine.h"
#include "platform/stampa/OggettoStampa_Messaggi.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "platform/linguaggio/Errore.h"
#include "platform/sistema/FileCondivisi.h"
#include "platform/sistema/LibreriaCondivisa.h"

namespace stampa {

namespace {

// pango and cairo (and the libraries they bring) are opened at the first
// page measured or drawn, not by the loader at the start
// (LibreriaCondivisa.h says why): their functions through this table.
#define DDT_FUNZIONI_GRAFICA(X)                                                                                    \
  X(, cairo_close_path) X(, cairo_create) X(, cairo_destroy) X(, cairo_fill) X(, cairo_image_surface_create)       \
  X(, cairo_line_to) X(, cairo_move_to) X(, cairo_paint) X(, cairo_pdf_surface_create)                             \
  X(, cairo_pdf_surface_set_metadata) X(, cairo_rectangle) X(, cairo_scale) X(, cairo_set_line_width)              \
  X(, cairo_set_source_rgb) X(, cairo_show_page) X(, cairo_status_to_string) X(, cairo_stroke)                     \
  X(, cairo_surface_destroy) X(, cairo_surface_finish) X(, cairo_surface_flush) X(, cairo_surface_status)          \
  X(, cairo_surface_write_to_png) X(, g_object_unref) X(, pango_attr_list_insert) X(, pango_attr_list_new)         \
  X(, pango_attr_list_unref) X(, pango_attr_underline_new) X(, pango_cairo_create_layout)                          \
  X(, pango_cairo_show_layout) X(, pango_font_description_free) X(, pango_font_description_new)                    \
  X(, pango_font_description_set_absolute_size) X(, pango_font_description_set_family)                             \
  X(, pango_font_description_set_style) X(, pango_font_description_set_weight) X(, pango_layout_get_size)          \
  X(, pango_layout_set_attributes) X(, pango_layout_set_font_description)                                          \
  X(, pango_layout_set_single_paragraph_mode) X(, pango_layout_set_text) X(, pango_layout_set_width)
// The cairo, pango and GObject calls below go through this table, so a new one needs its name in
// the list above first.
DDT_TABELLA_LIB(Grafica, DDT_FUNZIONI_GRAFICA)

Grafica g_grafica;

// The table filled, once: false and `errore` when the libraries cannot be had.
bool ApriGrafica(std::string& errore) {
  // pango's cairo library brings pango, cairo and GObject with it: each
  // function is found through it.
  static vb::LibreriaCondivisa libreria("libpangocairo-1.0.so.0");
  return libreria.Apri(errore, [](std::string& e) { return g_grafica.Carica(libreria, e); });
}

// The table, opened at need: a measure has no failure to answer, so a
// library missing is raised.
const Grafica& Gr() {
  // ScriviPng and ScriviPdf call ApriGrafica themselves before anything here, so a missing library
  // comes back to their caller as false with a message; the measuring functions reach it only
  // through this raise.
  std::string errore;
  if (!ApriGrafica(errore)) vb::Solleva(vb::ErrFileNonTrovato, errore);
  return g_grafica;
}


// The caller owns the description and frees it. The size is absolute, in pango units of
// 1/PANGO_SCALE: with a page drawn in points, one unit of the drawing is one point, and cairo's
// scale alone enlarges a preview. An empty name falls back to Arial and a size of zero or less to
// 10. Underlining is not part of a pango description: Disegna adds it as an attribute.
PangoFontDescription* Descrizione(const FontStampa& f) {
  PangoFontDescription* d = Gr().pango_font_description_new();
  Gr().pango_font_description_set_family(d, f.nome.empty() ? "Arial" : f.nome.c_str());
  Gr().pango_font_description_set_absolute_size(d, (f.punti > 0 ? f.punti : 10) * PANGO_SCALE);
  Gr().pango_font_description_set_weight(d, f.grassetto ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  Gr().pango_font_description_set_style(d, f.corsivo ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

// A layout on a private surface for measuring: pango is not thread-safe,
// the print runs on the user-interface thread; the mutex keeps a
// background benchmark honest.
struct Misuratore {
  // The layout holds one font and one text at a time, so setting both and reading the size must
  // happen under a single lock.
  std::mutex m;
  cairo_surface_t* sup = nullptr;
  cairo_t* cr = nullptr;
  PangoLayout* lay = nullptr;
  Misuratore() {
    // One pixel is enough: the surface only gives the layout a context, and nothing is painted on
    // it.
    sup = Gr().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cr = Gr().cairo_create(sup);
    lay = Gr().pango_cairo_create_layout(cr);
  }
};
Misuratore& Mis() {
  // Built at the first measure and not deleted, so no destructor calls into the graphics libraries
  // while the process ends.
  static Misuratore* m = new Misuratore();
  return *m;
}

void ImpColore(cairo_t* cr, long c) {
  Gr().cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

// Leaves in the layout (unbounded, left-aligned) the text as it fits `w`
// points: whole, else cut at a character and ended with "…"; answers its
// width. Cut here rather than by pango, so that the PDF holds the text as
// printed (pango keeps the whole text behind its ellipsis, and a reader of
// the file would find what nobody sees).
double Adatta(PangoLayout* lay, const std::string& testo, double w) {
  // Measuring has a side effect the callers count on: the text measured last stays in the layout,
  // and it is the one Disegna then shows.
  auto larghezza = [lay](const std::string& s) {
    Gr().pango_layout_set_text(lay, s.data(), static_cast<int>(s.size()));
    int lw = 0, lh = 0;
    Gr().pango_layout_get_size(lay, &lw, &lh);
    return static_cast<double>(lw) / PANGO_SCALE;
  };
  const double intero = larghezza(testo);
  // A box without a width sets no limit: the text stays whole.
  if (w <= 0 || intero <= w) return intero;
  // The character boundaries of the text.
  std::vector<size_t> confini;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut is allowed only before the
  // others. "Così" is five bytes and gives 1, 2 and 3, never the middle of "ì". The full length is
  // left out, as the whole text is already known not to fit.
  for (size_t i = 1; i < testo.size(); ++i)
    if ((static_cast<unsigned char>(testo[i]) & 0xC0) != 0x80) confini.push_back(i);
  const std::string puntini = "\u2026";
  size_t basso = 0, alto = confini.size();  // how many boundaries in: the answer lies in [basso, alto]
  while (basso < alto) {
    // Rounded up so that each round shrinks the range: with basso 1 and alto 2, rounding down
    // would try 1 again without end. With three boundaries of which two fit, 2 is tried and fits,
    // 3 is tried and does not, and the search stops at 2.
    const size_t m = (basso + alto + 1) / 2;
    if (larghezza(testo.substr(0, confini[m - 1]) + puntini) <= w) basso = m;
    else alto = m - 1;
  }
  // Measured once more because the last attempt may have been one that did not fit, and the layout
  // must be left with the chosen text. When not even one character fits beside it, the ellipsis
  // stands alone, whatever its width.
  return larghezza(basso == 0 ? puntini : testo.substr(0, confini[basso - 1]) + puntini);
}

// Draws in points on whatever context it is given; ScriviPng sets the scale beforehand, ScriviPdf
// needs none. Elements are painted in list order, so a filled box must come before the text that
// stands on it.
void Disegna(cairo_t* cr, const Documento& d, const Pagina& p) {
  PangoLayout* lay = Gr().pango_cairo_create_layout(cr);
  // A line break inside a text does not start a second line, and with no width set pango does not
  // wrap: Adatta alone decides what fits.
  Gr().pango_layout_set_single_paragraph_mode(lay, TRUE);
  Gr().pango_layout_set_width(lay, -1);
  std::vector<PangoFontDescription*> desc;
  // Built once per page, in the order of the document's fonts, so that an element's font index
  // serves for both lists.
  for (const FontStampa& f : d.fonts) desc.push_back(Descrizione(f));
  int fontAttuale = -1;
  Gr().cairo_set_line_width(cr, 0.5);
  for (const ElementoPagina& e : p.elementi) {
    ImpColore(cr, e.colore);
    switch (e.tipo) {
      case TipoElemento::Testo: {
        if (e.testo.empty()) break;
        const int fi = (e.font >= 0 && e.font < static_cast<int>(desc.size())) ? e.font : -1;
        // Neighbouring elements often share a font, so the layout is touched only when it changes.
        // The attribute list is made anew each time, even if empty: that is what takes away the
        // underline of the font before.
        if (fi != fontAttuale) {
          if (fi >= 0) Gr().pango_layout_set_font_description(lay, desc[fi]);
          fontAttuale = fi;
          PangoAttrList* att = Gr().pango_attr_list_new();
          if (fi >= 0 && d.fonts[fi].sottolineato) Gr().pango_attr_list_insert(att, Gr().pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
          Gr().pango_layout_set_attributes(lay, att);
          // The layout keeps its own reference to the list, so ours is given up here.
          Gr().pango_attr_list_unref(att);
        }
        // Laid out once: the alignment within the box is the position.
        const double lw = Adatta(lay, e.testo, e.w);
        double x = e.x;
        // A box at x 100, 80 wide, with a text of 30: right-aligned it starts at 150, centred at
        // 125.
        if (e.w > 0 && e.allinea == 1) x += e.w - lw;
        else if (e.w > 0 && e.allinea == 2) x += (e.w - lw) / 2;
        // pango puts the layout's top-left corner at the current point, so y is the top of the
        // text, not its baseline.
        Gr().cairo_move_to(cr, x, e.y);
        Gr().pango_cairo_show_layout(cr, lay);
        break;
      }
      case TipoElemento::Linea:
        Gr().cairo_move_to(cr, e.x, e.y);
        Gr().cairo_line_to(cr, e.x + e.w, e.y + e.h);
        Gr().cairo_stroke(cr);
        break;
      case TipoElemento::Riquadro:
        Gr().cairo_rectangle(cr, e.x, e.y, e.w, e.h);
        Gr().cairo_stroke(cr);
        break;
      case TipoElemento::RiquadroPieno:
        Gr().cairo_rectangle(cr, e.x, e.y, e.w, e.h);
        Gr().cairo_fill(cr);
        break;
    }
  }
  for (auto* x : desc) Gr().pango_font_description_free(x);
  Gr().g_object_unref(lay);
}

std::string Stato(cairo_status_t s) { return Gr().cairo_status_to_string(s); }

}  // namespace

// Fonts are only appended here, so an index given out stays good until the list is cleared. Two
// fonts are the same when all their fields agree: the same name and size in bold takes an index of
// its own.
int Documento::Font(const FontStampa& f) {
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == f) return static_cast<int>(i);
  fonts.push_back(f);
  return static_cast<int>(fonts.size()) - 1;
}

double LarghezzaTesto(const FontStampa& f, const std::string& testo) {
  Misuratore& m = Mis();
  std::lock_guard<std::mutex> l(m.m);
  PangoFontDescription* d = Descrizione(f);
  Gr().pango_layout_set_font_description(m.lay, d);
  // The layout has taken its own copy, so the description can go before the text is measured.
  Gr().pango_font_description_free(d);
  Gr().pango_layout_set_text(m.lay, testo.data(), static_cast<int>(testo.size()));
  int w = 0, h = 0;
  Gr().pango_layout_get_size(m.lay, &w, &h);
  return static_cast<double>(w) / PANGO_SCALE;
}

double AltezzaRiga(const FontStampa& f) {
  Misuratore& m = Mis();
  std::lock_guard<std::mutex> l(m.m);
  PangoFontDescription* d = Descrizione(f);
  Gr().pango_layout_set_font_description(m.lay, d);
  Gr().pango_font_description_free(d);
  // The height read is pango's logical one, the room the font asks for a line, rather than the ink
  // of these two letters.
  Gr().pango_layout_set_text(m.lay, "Ag", 2);
  int w = 0, h = 0;
  Gr().pango_layout_get_size(m.lay, &w, &h);
  return static_cast<double>(h) / PANGO_SCALE;
}

std::string NomeProvvisorio(const std::string& file) {
  static std::atomic<int> n{0};
  // Being in the same folder, the temporary file is renamed within one file system. The process
  // number keeps two programs apart and the counter two prints of the same one: "a.pdf" becomes,
  // say, "a.pdf.~4711-1.tmp".
  return file + ".~" + std::to_string(getpid()) + "-" + std::to_string(++n) + ".tmp";
}

bool Completa(const std::string& provvisorio, const std::string& file, std::string& errore) {
  // A print put in a shared folder (the office's PDFs) is open to the
  // other accounts as the folder is.
  vb::condivisi::Adatta(provvisorio, file);
  if (std::rename(provvisorio.c_str(), file.c_str()) != 0) {
    // The message is made before the removal, which could overwrite errno.
    errore = messaggi::Testo(MsgOggettoStampa::FileNonScrittoPerche, {file, std::strerror(errno)});
    std::remove(provvisorio.c_str());
    return false;
  }
  return true;
}

bool ScriviPng(const Documento& d, int indice, double fattore, const std::string& file, std::string& errore) {
  if (indice < 0 || indice >= d.NumPagine()) {
    errore = messaggi::Testo(MsgOggettoStampa::PaginaInesistente);
    return false;
  }
  if (!ApriGrafica(errore)) return false;
  if (fattore <= 0) fattore = 1;
  // Points are 72 to the inch and pixels here 96. At factor 1 an A4 sheet of 595.28 x 841.89
  // points becomes 794 x 1123 pixels, rounded to the nearest and never below 1.
  const double scala = fattore * 96.0 / 72.0;
  const int w = std::max(1, static_cast<int>(d.larghezza * scala + 0.5));
  const int h = std::max(1, static_cast<int>(d.altezza * scala + 0.5));
  cairo_surface_t* s = Gr().cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = Gr().cairo_create(s);
  // A new image surface starts at zero, which is black in this format: without the white, black
  // text would not show.
  Gr().cairo_set_source_rgb(cr, 1, 1, 1);
  Gr().cairo_paint(cr);
  Gr().cairo_scale(cr, scala, scala);
  Disegna(cr, d, d.pagine[indice]);
  Gr().cairo_destroy(cr);
  Gr().cairo_surface_flush(s);
  const std::string tmp = NomeProvvisorio(file);
  const cairo_status_t st = Gr().cairo_surface_write_to_png(s, tmp.c_str());
  Gr().cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS) {
    errore = messaggi::Testo(MsgOggettoStampa::PaginaNonScritta, {file, Stato(st)});
    std::remove(tmp.c_str());
    return false;
  }
  return Completa(tmp, file, errore);
}

bool ScriviPdf(const Documento& d, int da, int a, const std::string& file, std::string& errore,
               bool (*continua)(void*), void* dati) {
  if (d.NumPagine() == 0) {
    errore = messaggi::Testo(MsgOggettoStampa::NessunaPagina);
    return false;
  }
  // The range is brought within the document: with three pages, -2..99 prints 0..2, while 5..9
  // becomes 5..2 and is refused as empty.
  da = std::max(0, da);
  a = std::min(a, d.NumPagine() - 1);
  if (a < da) {
    errore = messaggi::Testo(MsgOggettoStampa::NessunaPaginaNellIntervallo);
    return false;
  }
  if (!ApriGrafica(errore)) return false;
  const std::string tmp = NomeProvvisorio(file);
  cairo_surface_t* s = Gr().cairo_pdf_surface_create(tmp.c_str(), d.larghezza, d.altezza);
  // cairo answers a failure with a surface in error, not with a null pointer, so the status is
  // what must be asked.
  if (Gr().cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    errore = messaggi::Testo(MsgOggettoStampa::FileNonCreatoPerche, {file, Stato(Gr().cairo_surface_status(s))});
    Gr().cairo_surface_destroy(s);
    std::remove(tmp.c_str());
    return false;
  }
  Gr().cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "Velnor DDT");
  if (!d.titolo.empty()) Gr().cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, d.titolo.c_str());
  cairo_t* cr = Gr().cairo_create(s);
  bool fermata = false;
  for (int i = da; i <= a; ++i) {
    // Asked before the first page too, so a print can be stopped with nothing drawn.
    if (continua && !continua(dati)) {
      fermata = true;
      break;
    }
    Disegna(cr, d, d.pagine[i]);
    Gr().cairo_show_page(cr);
  }
  Gr().cairo_destroy(cr);
  Gr().cairo_surface_finish(s);
  // Finishing writes out the rest of the PDF, so a full disk may appear only now: the status is
  // read after it and before the surface is destroyed.
  const cairo_status_t st = Gr().cairo_surface_status(s);
  Gr().cairo_surface_destroy(s);
  if (fermata) {
    std::remove(tmp.c_str());
    errore = messaggi::Testo(MsgOggettoStampa::StampaInterrotta);
    return false;
  }
  if (st != CAIRO_STATUS_SUCCESS) {
    errore = messaggi::Testo(MsgOggettoStampa::FileNonScrittoPerche, {file, Stato(st)});
    std::remove(tmp.c_str());
    return false;
  }
  return Completa(tmp, file, errore);
}

}  // namespace stampa

namespace stampa {

std::string FileFreccia(int i) {
  static std::string cartella;
  static std::mutex m;
  // Held to the end, so that two calls cannot both make the folder or write the same picture.
  std::lock_guard<std::mutex> l(m);
  if (i < 1 || i > 8) return {};
  if (cartella.empty()) {
    const char* t = std::getenv("TMPDIR");
    std::string modello = std::string(t && *t ? t : "/tmp") + "/ddt-frecce-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, zero-ended buffer.
    std::vector<char> buf(modello.begin(), modello.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    // Set only once the folder exists: after a failure it stays empty and the next call tries
    // again.
    cartella = buf.data();
    // The pictures go with the process.
    static struct Pulizia {
      // Statics are destroyed in reverse order, and this one is built after the folder's name,
      // which is therefore still there to read. The error code keeps a failed removal from
      // throwing at exit.
      ~Pulizia() {
        std::error_code ec;
        std::filesystem::remove_all(cartella, ec);
      }
    } pulizia;
  }
  const std::string file = cartella + "/freccia" + std::to_string(i) + ".png";
  if (std::filesystem::exists(file)) return file;
  const int lato = 24;
  cairo_surface_t* s = Gr().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, lato, lato);
  cairo_t* cr = Gr().cairo_create(s);
  const bool attiva = i <= 4;
  // Picture 6 gives 1: the "previous" arrow, greyed because it is above 4.
  const int k = (i - 1) % 4;  // 0 first, 1 previous, 2 next, 3 last
  if (attiva) Gr().cairo_set_source_rgb(cr, 0.1, 0.25, 0.6);
  else Gr().cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
  const bool destra = k >= 2;
  auto triangolo = [&](double x) {
    if (destra) {
      Gr().cairo_move_to(cr, x, 5);
      Gr().cairo_line_to(cr, x + 10, 12);
      Gr().cairo_line_to(cr, x, 19);
    } else {
      Gr().cairo_move_to(cr, x + 10, 5);
      Gr().cairo_line_to(cr, x, 12);
      Gr().cairo_line_to(cr, x + 10, 19);
    }
    Gr().cairo_close_path(cr);
    Gr().cairo_fill(cr);
  };
  // With the bars drawn next, "first" spans 4 to 18 and "last" 6 to 20 across the 24 pixels:
  // mirror images of each other.
  triangolo(destra ? 6 : 8);
  if (k == 0) Gr().cairo_rectangle(cr, 4, 5, 3, 14), Gr().cairo_fill(cr);
  if (k == 3) Gr().cairo_rectangle(cr, 17, 5, 3, 14), Gr().cairo_fill(cr);
  Gr().cairo_destroy(cr);
  Gr().cairo_surface_write_to_png(s, file.c_str());
  Gr().cairo_surface_destroy(s);
  return file;
}

bool DimensioniPng(const std::string& file, int& larghezza, int& altezza) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  unsigned char h[24];
  const size_t n = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  // A PNG opens with 8 bytes of signature, then the length and type of its first chunk, 4 bytes
  // each; width and height follow at 16 and 20, highest byte first. The bytes 00 00 03 1A read
  // 794. On failure the two results are left untouched.
  if (n < 24 || std::memcmp(h + 1, "PNG", 3) != 0) return false;
  larghezza = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
  altezza = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
  return true;
}

}  // namespace stampa
