/* Waits for a window whose title begins with the text given to be
 * viewable on the X server of $DISPLAY, and prints the moment it became so
 * (nanoseconds of CLOCK_REALTIME, as `date +%s%N`). Driven by the server's
 * own notices (a window mapped, reparented into a frame, created), not by
 * polling: the wait itself costs the machine nothing while the program
 * measured starts.
 *
 *   finestra_mostrata TITLE [SECONDS]
 *
 * "pronto" is printed first, once the server's notices are being
 * watched, so that the caller launches the program only then.
 *
 * Answers 0 when the window showed, 1 when the wait ran out (10 s unless
 * told), 2 when the server cannot be reached.
 *
 * Built by bench/avvio.sh: cc -O2 -o finestra_mostrata finestra_mostrata.c -lxcb */
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

static const char* titolo;
static size_t lunghezza;
static xcb_atom_t netWmName, utf8;

static xcb_atom_t Atomo(xcb_connection_t* c, const char* nome) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(nome), nome), NULL);
  xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
  free(r);
  return a;
}

static int TitoloUguale(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t tipo) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, tipo, 0, 256), NULL);
  int uguale = 0;
  if (r) {
    const size_t n = (size_t)xcb_get_property_value_length(r);
    uguale = n >= lunghezza && memcmp(xcb_get_property_value(r), titolo, lunghezza) == 0;
    free(r);
  }
  return uguale;
}

static int Visibile(xcb_connection_t* c, xcb_window_t w) {
  xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), NULL);
  const int si = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  free(a);
  return si;
}

/* The windows under the root and under each of its children (a window
 * manager's frames hold the programs' windows): each is watched from now
 * on, and the one looked for answers when it is viewable. */
static int Cerca(xcb_connection_t* c, xcb_window_t w, int livello) {
  const uint32_t maschera = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &maschera);
  xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), NULL);
  if (!t) return 0;
  const xcb_window_t* figli = xcb_query_tree_children(t);
  const int n = xcb_query_tree_children_length(t);
  int trovata = 0;
  for (int i = 0; i < n && !trovata; ++i) {
    if ((TitoloUguale(c, figli[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING) ||
         TitoloUguale(c, figli[i], netWmName, utf8)) &&
        Visibile(c, figli[i]))
      trovata = 1;
    else if (livello < 2)
      trovata = Cerca(c, figli[i], livello + 1);
  }
  free(t);
  return trovata;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s TITLE [SECONDS]\n", argv[0]);
    return 2;
  }
  titolo = argv[1];
  lunghezza = strlen(titolo);
  const double secondi = argc > 2 ? atof(argv[2]) : 10.0;
  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) return 2;
  const xcb_window_t radice = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  netWmName = Atomo(c, "_NET_WM_NAME");
  utf8 = Atomo(c, "UTF8_STRING");
  struct timespec inizio, ora;
  clock_gettime(CLOCK_MONOTONIC, &inizio);
  int trovata = Cerca(c, radice, 0);
  xcb_flush(c);
  printf("pronto\n");
  fflush(stdout);
  while (!trovata) {
    xcb_flush(c);
    clock_gettime(CLOCK_MONOTONIC, &ora);
    const double passati = (double)(ora.tv_sec - inizio.tv_sec) + (double)(ora.tv_nsec - inizio.tv_nsec) / 1e9;
    if (passati >= secondi) return 1;
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (!e) {
      struct pollfd p = {xcb_get_file_descriptor(c), POLLIN, 0};
      poll(&p, 1, 100);
      if (xcb_connection_has_error(c)) return 2;
      continue;
    }
    const int tipo = e->response_type & 0x7f;
    free(e);
    if (tipo == XCB_MAP_NOTIFY || tipo == XCB_REPARENT_NOTIFY || tipo == XCB_CREATE_NOTIFY ||
        tipo == XCB_PROPERTY_NOTIFY) {
      /* everything queued first: one look for a burst of notices */
      while ((e = xcb_poll_for_event(c)) != NULL) free(e);
      trovata = Cerca(c, radice, 0);
    }
  }
  clock_gettime(CLOCK_REALTIME, &ora);
  printf("%lld%09ld\n", (long long)ora.tv_sec, ora.tv_nsec);
  return 0;
}
