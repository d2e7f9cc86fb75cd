// UTF-8 as the font library must get it: well formed, whatever bytes a script or a file gave.
#pragma once

#include <string>

// What stands for each cut or invalid sequence: a question mark, which every font renders.
constexpr char kUtf8Replacement = '?';

// The text up to its terminator with every ill-formed part replaced by kUtf8Replacement:
// a byte that starts no sequence (0x80-0xC1, 0xF5-0xFF, a lone continuation byte), and the
// longest start of a sequence that cannot be completed (cut by the end or by a byte that does
// not fit, an overlong form, a surrogate, a code point past U+10FFFF), each one replacement;
// the byte that did not fit is read again as the start of what follows. Well-formed one- to
// four-byte sequences are kept as they are. Null gives an empty text.
std::string ValidUtf8(const char* text);

// The UTF-8 bytes of one character (1 to 4 of them); empty for 0, for a surrogate (U+D800 to
// U+DFFF, half of a pair, no character) and past U+10FFFF.
std::string Utf8Character(unsigned long codePoint);

// Where the last character of a text of `length` bytes begins: before the last well-formed
// sequence when the text ends with one, else before its last byte (a stray byte goes alone);
// 0 for an empty text.
size_t LastCharacterStart(const char* text, size_t length);
