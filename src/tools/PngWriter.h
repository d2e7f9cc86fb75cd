// Writes a surface as a PNG file through libpng: 8-bit RGBA, compressed, put in place whole
// (FileReplacement), so a failed export leaves any old file of that name as it was.
#pragma once

#include <SDL/SDL.h>

#include <string>

// 1 when the whole file was written; 0 for a null or empty surface or a file that cannot be
// written, with the reason in why when given.
int SavePng(SDL_Surface* surface, const char* path, std::string* why = nullptr);
