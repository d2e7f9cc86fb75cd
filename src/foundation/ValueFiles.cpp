/*
 * Reads and writes single-value files. Numbers are read from the first whitespace-free token,
 * converted with strtol or strtof and held at the int limits, and written whole through
 * ReplaceFileWith, so a failed write leaves the old file as it was. The Load*Setting functions try
 * the file first and, when it cannot be opened, use the default and write it out; Read*File gives
 * 0 instead. A file that opens but holds no number leaves the caller's value untouched.
 */
#include "foundation/ValueFiles.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/FileReplacement.h"
#include "foundation/TextHelpers.h"
#include "foundation/xqString.h"

namespace {

// The first whitespace-free token of a file, as "%d" and "%f" would start reading it;
// longer tokens are cut (no number needs more).
bool ReadToken(std::FILE* file, char* out, int keep)
{
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(file);
    if (c == EOF)
        return false;
    // n stops at keep, so out needs keep + 1 bytes, but the rest of a long token is still
    // consumed: with keep 3, "12345" gives "123" and reading resumes after the 5.
    int n = 0;
    while (c != EOF && !std::isspace(c)) {
        if (n < keep)
            out[n++] = static_cast<char>(c);
        c = std::fgetc(file);
    }
    out[n] = 0;
    return true;
}

// The first number of an open file: true when it starts with one; out is untouched
// otherwise.
bool ScanInt(std::FILE* file, int& out)
{
    char token[kValueLineKeep + 1];
    if (!ReadToken(file, token, kValueLineKeep))
        return false;
    char* end = nullptr;
    long value = std::strtol(token, &end, 10);
    if (end == token)
        return false;
    // Where long is 64 bits, "9999999999" reads as INT_MAX instead of wrapping; where it is 32
    // bits, strtol already stops at LONG_MAX, which equals INT_MAX.
    out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return true;
}

bool ScanFloat(std::FILE* file, float& out)
{
    char token[kValueLineKeep + 1];
    if (!ReadToken(file, token, kValueLineKeep))
        return false;
    char* end = nullptr;
    float value = std::strtof(token, &end);
    if (end == token)
        return false;
    out = value;
    return true;
}

// Opens a regular file for reading; null otherwise (on Linux a folder opens for reading).
std::FILE* OpenForReading(const char* path)
{
    return OpenFileToRead(path);
}

template <class T, class Scan>
void ReadNumberFile(T& out, const char* path, Scan scan)
{
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        out = 0;
        return;
    }
    // The scan result is ignored on purpose: an open file without a number keeps out unchanged,
    // while only a missing file sets 0.
    scan(file, out);
    std::fclose(file);
}

} // namespace

int TextToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    long value = std::strtol(text, nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

float TextToFloat(const char* text)
{
    if (text == nullptr)
        return 0.0f;
    // As atof: read as a double, then narrowed (strtof can round differently).
    return static_cast<float>(std::strtod(text, nullptr));
}

bool ReadFileLine(std::FILE* file, char* out, int keep)
{
    int n = 0;
    int c = std::fgetc(file);
    // Only a file already at its end gives false; an empty line "\n" gives true with an empty out.
    if (c == EOF) {
        out[0] = 0;
        return false;
    }
    // Only '\n' ends the line, so a '\r' before it is kept in out.
    while (c != EOF && c != '\n') {
        if (n < keep)
            out[n++] = static_cast<char>(c);
        c = std::fgetc(file);
    }
    out[n] = 0;
    return true;
}

int WriteTextFile(const char* text, const char* path)
{
    std::string why;
    if (ReplaceFileWith(path, text, text != nullptr ? std::strlen(text) : 0, why))
        return 1;
    ReportNotSaved(path, why);
    return 0;
}

int WriteIntFile(int value, const char* path)
{
    char number[32];
    std::snprintf(number, sizeof number, "%d", value);
    return WriteTextFile(number, path);
}

int WriteFloatFile(float value, const char* path)
{
    // "%f" of the largest float has 39 digits before the point.
    char number[64];
    std::snprintf(number, sizeof number, "%f", static_cast<double>(value));
    return WriteTextFile(number, path);
}

void LoadIntSetting(int& out, const char* path, int defaultValue)
{
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        out = defaultValue;
        // The default is written so that the file exists on the next load; if writing fails, the
        // failure is reported, but out still holds the default.
        WriteIntFile(defaultValue, path);
        return;
    }
    ScanInt(file, out);
    std::fclose(file);
}

void LoadFloatSetting(float& out, const char* path, float defaultValue)
{
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        out = defaultValue;
        WriteFloatFile(defaultValue, path);
        return;
    }
    ScanFloat(file, out);
    std::fclose(file);
}

void LoadStringSetting(xqString& out, const char* path, const char* defaultValue)
{
    // Existence is checked rather than opening for numbers, so an existing empty file gives an
    // empty text, not the default.
    if (path == nullptr || !FileExists(path)) {
        out = defaultValue;
        WriteTextFile(defaultValue, path);
        return;
    }
    char* content = ReadWholeFile(path);
    out = content != nullptr ? content : "";
    delete[] content;
}

void ReadIntFile(int& out, const char* path)
{
    ReadNumberFile(out, path, ScanInt);
}

void ReadFloatFile(float& out, const char* path)
{
    ReadNumberFile(out, path, ScanFloat);
}

void RaiseIntSetting(int min, const char* path)
{
    int stored = 0;
    // A missing file is first written as "0" and then, for a min of 5, rewritten as "5".
    LoadIntSetting(stored, path, 0);
    if (stored < min)
        WriteIntFile(min, path);
}

void ReadWholeFileInto(char*& buffer, const char* path)
{
    // buffer must be null or come from new[], since it is freed before the read; a null path
    // leaves it null.
    delete[] buffer;
    buffer = path != nullptr ? ReadWholeFile(path) : nullptr;
}
