#include "foundation/xqVector.h"

#include <cctype>
#include <climits>
#include <string>

#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"
#include "foundation/ValueFiles.h"

namespace vectorvalue {

bool Same(int a, int b)
{
    return a == b;
}

bool Same(float a, float b)
{
    return a == b;
}

bool Same(const xqString& a, const xqString& b)
{
    return a.Equals(b);
}

// The exact difference b - a, limited to the int range (a plain 32-bit difference would
// wrap around and misorder values far apart).
int Order(int a, int b)
{
    long long difference = static_cast<long long>(b) - a;
    if (difference > INT_MAX)
        return INT_MAX;
    if (difference < INT_MIN)
        return INT_MIN;
    return static_cast<int>(difference);
}

int Order(float a, float b)
{
    return b - a < 0 ? -1 : 1;
}

int Order(const xqString& a, const xqString& b)
{
    const char* other = a.GetText();
    return b.Compare(other != nullptr ? other : "");
}

void Write(std::FILE* file, int value)
{
    std::fprintf(file, "%d\n", value);
}

void Write(std::FILE* file, float value)
{
    std::fprintf(file, "%f\n", static_cast<double>(value));
}

void Write(std::FILE* file, const xqString& value)
{
    if (value.GetText() != nullptr)
        std::fputs(value.GetText(), file);
    std::fputc('\n', file);
}

bool Read(std::FILE* file, int& out)
{
    char line[kValueLineKeep + 1];
    bool present = ReadFileLine(file, line, kValueLineKeep);
    out = present ? TextToInt(line) : 0;
    return present;
}

bool Read(std::FILE* file, float& out)
{
    char line[kValueLineKeep + 1];
    bool present = ReadFileLine(file, line, kValueLineKeep);
    out = present ? TextToFloat(line) : 0.0f;
    return present;
}

// One word as "%s" reads it (white space in the C library's sense separates words), of
// any length.
bool Read(std::FILE* file, xqString& out)
{
    std::string word;
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(file);
    while (c != EOF && !std::isspace(c)) {
        word += static_cast<char>(c);
        c = std::fgetc(file);
    }
    out = word.c_str();
    return !word.empty();
}

std::FILE* OpenForLoad(const char* path, int& count)
{
    count = 0;
    // Regular files only: on Linux a folder opens for reading.
    std::FILE* file = path != nullptr && FileExists(path) ? std::fopen(path, "r") : nullptr;
    if (file == nullptr)
        return nullptr;
    char line[kValueLineKeep + 1];
    ReadFileLine(file, line, kValueLineKeep);
    count = TextToInt(line);
    return file;
}

std::FILE* OpenForSave(const char* path, int count)
{
    std::FILE* file = path != nullptr ? std::fopen(path, "w") : nullptr;
    if (file == nullptr) {
        std::perror("Error opening file");
        return nullptr;
    }
    std::fprintf(file, "%d\n", count);
    return file;
}

void Print(xqString* const* cells, int count)
{
    std::fputs("xqvector : ", stdout);
    for (int i = 0; i < count; i++) {
        if (cells[i]->GetText() != nullptr)
            std::fputs(cells[i]->GetText(), stdout);
        std::fputs(", ", stdout);
    }
    std::fputs("\n", stdout);
}

void WrongPosition(int position)
{
    std::printf("\nxqvector::get wrong pos %d\n", position);
    EndProcess(1);
}

} // namespace vectorvalue
