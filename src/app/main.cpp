// The process entry. On Linux standard output stays standard output: main only hands over
// to SDL_main, the program's own main function.
#include <SDL/SDL.h>

#include "app/Startup.h"

#ifdef main
#undef main
#endif

int main(int argc, char** argv) { return SDL_main(argc, argv); }
