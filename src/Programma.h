#pragma once
// The delivery-note program as it runs, behind main(): the switches of its
// command line in, its exit code out. Kept apart from main() so that the
// scenario tests run the very same start-up, windows and message routing as
// the program the menu starts.
int ProgrammaDdt(int argc, char** argv);
