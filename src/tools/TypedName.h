// File names as the editors' users type them into their fields.
#pragma once

#include <string>

// The typed text without the blanks, tabs and line ends before and after it (xqString::Trim):
// "out/walk.ptf " names out/walk.ptf.
std::string TrimmedName(const char* typed);
// Why a (trimmed) name names no file, in the editors' words: "no file name" for none, "only a
// folder, no file name" for a name that ends in '/'; empty when it names a file.
std::string NoFileName(const std::string& name);
