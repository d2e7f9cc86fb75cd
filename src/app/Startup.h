// Start-up: SDL_main reads "configs/ruv_config", starts SDL, chooses and sets the video mode,
// sets the caption and icon, opens the default font, enters the programs, creates the one
// SceneManager and runs programs one at a time by name until the name is "exit".
#pragma once

// The program's own main function; the arguments are ignored. Returns 0 after the program
// loop (1 when a quit cut a save or the game's "exit" short), -1 when SDL cannot start; other
// ends go through exit (1 and 2).
int SDL_main(int argc, char** argv);

// Ctrl+C, SIGTERM and SIGHUP quit (platform::WatchQuitSignals), long work and saves look at
// the quit, and its deadline is armed: a second request or work that never ends ends the
// process, saying what it cut short. The first thing SDL_main does.
void WatchQuits();
