// The delivery-note program. The suite's menu server starts it with its
// switches (/M menu, /P key and window, /F form) and drives it from then on.
#include "Programma.h"

int main(int argc, char** argv) { return ProgrammaDdt(argc, argv); }
