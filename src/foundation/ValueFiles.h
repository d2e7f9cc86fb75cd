// Single-value files: one int, real or text per file, through which scripts load and save
// their values and the tools keep their settings; the number conversions that every value
// file reader shares; and Clamp.
//
// Numbers are written whole ("%d", "%f") and read like atoi/atof ("%d"/"%f" for the first
// number of a file), except that an int beyond the int range reads as the nearest int
// instead of being undefined, and nothing read ever overruns a buffer. An existing file
// that holds no number changes nothing: the value keeps what it held.
#pragma once

#include <cstdio>

class xqString;

// Replaces the file with the text (empty for null), whole (FileReplacement): 1; when it cannot
// be written, the old file stays as it was, the line of ReportNotSaved says why, and 0.
int WriteTextFile(const char* text, const char* path);
int WriteIntFile(int value, const char* path);
int WriteFloatFile(float value, const char* path);

// When the file can be read: out := its first number (out unchanged when it holds none).
// Otherwise out := defaultValue, which is also written to the file.
void LoadIntSetting(int& out, const char* path, int defaultValue);
void LoadFloatSetting(float& out, const char* path, float defaultValue);
// When the file exists: out := its whole content, byte for byte. Otherwise out :=
// defaultValue, which is also written to the file.
void LoadStringSetting(xqString& out, const char* path, const char* defaultValue);

// out := the file's first number; 0 when the file is missing, unchanged when it holds none.
void ReadIntFile(int& out, const char* path);
void ReadFloatFile(float& out, const char* path);
// LoadIntSetting with default 0; a stored value below min is replaced by min.
void RaiseIntSetting(int min, const char* path);
// Frees buffer (delete[]) and replaces it with ReadWholeFile(path): null when missing.
void ReadWholeFileInto(char*& buffer, const char* path);

// atoi and atof without undefined results: digits beyond the int range give INT_MAX or
// INT_MIN; a text that is not a number gives 0. Null reads as 0.
int TextToInt(const char* text);
float TextToFloat(const char* text);
// Reads the rest of the current line (its line end consumed, not kept), keeping at most
// keep characters; false at the end of the file before any character.
bool ReadFileLine(std::FILE* file, char* out, int keep);
constexpr int kValueLineKeep = 1023;

// value unchanged when high < low; otherwise value limited to [low, high].
template <class T>
T Clamp(T value, T low, T high)
{
    if (high < low)
        return value;
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
