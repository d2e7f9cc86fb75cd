// Text and file helpers shared by the readers of the engine's text formats.
//
// Blanks are exactly tab, line feed and space (a carriage return is an ordinary
// character). The byte 0xFF stops a search as the terminator does. No scanner reads past
// the terminator of its text, whatever position it is given; positions past the end are
// taken as the end and negative ones as 0 unless stated otherwise.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class xqString;

// Text comparison: both texts exist and are equal; text exists and ends with suffix.
bool SameText(const char* a, const char* b);
bool EndsWith(const char* text, const char* suffix);

// Text scanning.
bool IsBlankChar(char c);
// Index of the first character at or after pos that is not a blank (the terminator and
// the byte 0xFF stop it).
int SkipBlanks(const char* text, int pos);
// Copies the word at the start of text (up to the first blank or the end) into out, cut to
// outSize - 1 characters and terminated; returns the index of the next word.
int ReadWord(const char* text, char* out, int outSize);
int ReadWord(const char* text, xqString& out);
// Into a character array, bounded by the array's size.
template <int N>
int ReadWord(const char* text, char (&out)[N])
{
    return ReadWord(text, out, N);
}
// Reads an int (atoi) when text starts with digits or '-' (else out := 0); returns the
// index after those characters and the blanks behind them.
int ParseInt(const char* text, int& out);
// Formatted reading as scanf's "%d" and "%s" read: white space (also carriage return,
// vertical tab and form feed) is skipped first. ScanIntValue reads an optional sign and digits,
// held at the int limits; ScanWordValue the run of characters up to the next white space or the
// terminator, of any length. Both return the index after what they read, or -1 when there
// was nothing to read (out is then 0 or empty). pos must lie within the text.
int ScanIntValue(const char* text, int pos, int& out);
int ScanWordValue(const char* text, int pos, std::string& out);
// Reads up to count decimal ints with ScanIntValue, as "%d %d ..." does: reading stops at the
// first text that is not a number. Values beyond the int
// range are held at its ends. Returns how many were read; the rest of out is untouched.
// rest (when given) receives the position after the last number read.
int ScanInts(const char* text, int* out, int count, const char** rest = nullptr);
// Reads the next word the way "%s" does (a run of characters that are not white space),
// keeping at most maxLength characters of it; the rest of a longer word is skipped, never read
// as the next word. p moves past the word. False when no word is left.
bool ScanWord(const char*& p, std::string& word, int maxLength);
// Index of the first pattern at or after from; when absent, the index of the terminator or
// of the first byte 0xFF, whichever comes first; -1 for a null text or pattern or from < 0.
int FindText(const char* text, const char* pattern, int from);
// Past the pattern and the blanks behind it; the terminator's index when it is absent.
int SkipPast(const char* text, const char* pattern, int from);
// Longest run between separators, a tab counting 3; 0 for a null text.
int WidestLine(const char* text, char separator);
// 1 plus the number of occurrences of c; 0 for a null text.
int CountFields(const char* text, char c);
// Room IntToText needs: ten digits and the terminator.
constexpr int kIntTextSize = 11;
// The decimal digits of the absolute value (no sign), terminated; returns the digit count.
int IntToText(char* buffer, int value);
// The value as "%d" prints it (a minus sign before negative values), terminated, into a
// buffer of at least kIntTextSize + 1 bytes; returns the length.
int FormatInt(char* buffer, int value);
// A new array (delete[]) of kIntTextSize bytes holding IntToText of value.
char* IntToNewText(int value);

// Paths and files. Only regular files count: a directory, a named pipe or a device is neither
// found nor read (a pipe or a device would block a reader or never end).
void SplitPath(xqString& dir, xqString& file, const char* path);
// Every reader of the engine opens its files here: the regular file at path, opened for reading
// (binary) from its start, without ever waiting; null for a missing or unreadable path and for
// anything that is not a regular file.
std::FILE* OpenFileToRead(const char* path);
// Files are written only through FileReplacement (foundation/FileReplacement.h), which replaces
// a file once the new one is whole; nothing opens a file to change it in place.
bool FileExists(const char* path);
// Size of an open file; leaves it positioned at its end.
long FileLength(std::FILE* file);
// The file opened for reading from its start, when ReadWholeFile could read it (a regular
// file of fewer than 2^31 - 1 bytes); null otherwise. *size := its size (size may be null).
std::FILE* OpenWholeFile(const char* path, long* size = nullptr);
// A new array (delete[]) with every byte of the file and a terminator; *length := size.
// Null and *length := 0 when the file cannot be read. length may be null.
char* ReadWholeFile(const char* path, int* length = nullptr);
inline char* ReadWholeFile(const char* path, int& length)
{
    return ReadWholeFile(path, &length);
}
// Every byte of the open file from where it stands to its end, when there are at most limit
// of them (nothing of a larger file is read), for a reader that hands the bytes to a checker
// and then to a library: true; false, bytes emptied, when there are more or the file cannot be
// measured. A file that shrank since it was measured gives what could be read.
bool ReadRestOfFile(std::FILE* file, size_t limit, std::vector<unsigned char>& bytes);
// Replaces the file with n bytes, whole (FileReplacement); false when it cannot be written,
// and the old file is then as it was.
bool WriteWholeFile(const char* path, const char* data, int n);
// Removes every span from the open comment mark up to and including the next close mark
// (no nesting; an unclosed comment runs to the end); a byte 0 or 0xFF ends a search and is
// dropped with the byte after it. Works in place on a buffer of length + 1 bytes (as
// ReadWholeFile makes them): the kept bytes, terminated, and their length.
void StripComments(char*& buffer, int& length);
// Replaces the two-character comment marks (the first two characters of each).
void SetCommentMarks(const char* open, const char* close);

// Other.
// Allocates rows arrays of cols ints (not cleared); returns rows, or 0 (nothing allocated)
// when rows <= 0 or cols <= 0. Release with FreeGrid.
int AllocGrid(int**& grid, int rows, int cols);
void FreeGrid(int**& grid, int rows);
// grid[row][col], or 0 outside the grid.
int GetCell(int** grid, int row, int col, int rows, int cols);
// Exchanges each element i with element rand() % n.
void ShuffleInts(int* array, int n);
