// Writes a surface as a PNG file: 8-bit RGBA, not compressed (stored deflate blocks), so that
// the editor's exports need no library of their own.
#pragma once

#include <SDL/SDL.h>

// 1 when the whole file was written; 0 for a null surface or a file that cannot be written.
int SavePng(SDL_Surface* surface, const char* path);
