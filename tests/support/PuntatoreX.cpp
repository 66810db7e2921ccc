// The mouse pointer as the X server draws it, for the desktop tests: a
// client of the server of its own, so that it answers while the program
// under test is busy and cannot turn its event loop.
//
//   ddt-puntatore-x leggi [MS]   prints the pointer's picture (its size, hot
//                                spot and a digest of its pixels); with MS,
//                                every picture it showed in that many
//                                milliseconds, looked at over and over (the
//                                frames of an animated pointer, which the
//                                server turns by itself), one a line, sorted
//   ddt-puntatore-x sposta X Y   moves the pointer to X, Y of the screen
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// The picture shown now; empty when the server tells none.
std::string Immagine(Display* d) {
  XFixesCursorImage* c = XFixesGetCursorImage(d);
  if (!c) return {};
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned long i = 0; i < static_cast<unsigned long>(c->width) * c->height; ++i) {
    h ^= static_cast<uint32_t>(c->pixels[i]);
    h *= 1099511628211ull;
  }
  char buf[80];
  std::snprintf(buf, sizeof buf, "%ux%u+%u+%u %016llx", c->width, c->height, c->xhot, c->yhot,
                static_cast<unsigned long long>(h));
  XFree(c);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "ddt-puntatore-x: nessun display\n");
    return 2;
  }
  int evento = 0, errore = 0;
  if (!XFixesQueryExtension(d, &evento, &errore)) {
    std::fprintf(stderr, "ddt-puntatore-x: il server non ha XFIXES\n");
    return 2;
  }
  int esito = 0;
  if (argc == 4 && std::strcmp(argv[1], "sposta") == 0) {
    XWarpPointer(d, 0, DefaultRootWindow(d), 0, 0, 0, 0, std::atoi(argv[2]), std::atoi(argv[3]));
    XSync(d, False);
  } else if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "leggi") == 0) {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(argc == 3 ? std::atoi(argv[2]) : 0);
    std::set<std::string> viste;
    do {
      const std::string i = Immagine(d);
      if (i.empty()) {
        std::fprintf(stderr, "ddt-puntatore-x: nessun puntatore\n");
        esito = 1;
        break;
      }
      viste.insert(i);
    } while (std::chrono::steady_clock::now() < fine);
    for (const std::string& i : viste) std::printf("%s\n", i.c_str());
  } else {
    std::fprintf(stderr, "uso: ddt-puntatore-x leggi [MS] | sposta X Y\n");
    esito = 2;
  }
  XCloseDisplay(d);
  return esito;
}
