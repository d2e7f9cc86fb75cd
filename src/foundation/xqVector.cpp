#include "foundation/xqVector.h"

#include <cctype>
#include <climits>
#include <string>

#include "foundation/FileReplacement.h"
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
    if (!ReadFileLine(file, line, kValueLineKeep))
        return false;
    out = TextToInt(line);
    return true;
}

bool Read(std::FILE* file, float& out)
{
    char line[kValueLineKeep + 1];
    if (!ReadFileLine(file, line, kValueLineKeep))
        return false;
    out = TextToFloat(line);
    return true;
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
    if (word.empty())
        return false;
    out = word.c_str();
    return true;
}

std::FILE* OpenForLoad(const char* path, int& count)
{
    count = 0;
    // Regular files only: on Linux a folder opens for reading, and a named pipe waits.
    std::FILE* file = OpenFileToRead(path);
    if (file == nullptr)
        return nullptr;
    char line[kValueLineKeep + 1];
    ReadFileLine(file, line, kValueLineKeep);
    count = TextToInt(line);
    return file;
}

void Save(const char* path, int count, const std::function<void(std::FILE* file)>& values)
{
    std::string why;
    const bool saved = ReplaceFile(
        path,
        [count, &values](std::FILE* file) {
            std::fprintf(file, "%d\n", count);
            values(file);
            return true;
        },
        why);
    if (!saved && !CutByQuit(why))  // a save a quit cut short was named then
        std::fprintf(stderr, "Error opening file: %s\n", why.c_str());
}

void Print(const xqString* elements, int count)
{
    std::fputs("xqvector : ", stdout);
    for (int i = 0; i < count; i++) {
        if (elements[i].GetText() != nullptr)
            std::fputs(elements[i].GetText(), stdout);
        std::fputs(", ", stdout);
    }
    std::fputs("\n", stdout);
}

// A tournament over the positions: leaf p holds p while the element there is still to be
// placed (-1 once placed, or for an element that stays), each inner node the winner of its
// two children: the right one only when its element is strictly before the left one's, so
// the first of equal minima wins, as the selection sort's scan finds it.
std::vector<int> SelectionOrder(int count, const std::vector<bool>& fixed,
                                bool (*before)(const void* context, int a, int b), const void* context)
{
    std::vector<int> partner(static_cast<size_t>(count));
    std::vector<int> at(static_cast<size_t>(count));  // the element (first position) now at each position
    for (int i = 0; i < count; i++) {
        partner[static_cast<size_t>(i)] = i;
        at[static_cast<size_t>(i)] = i;
    }
    size_t leaves = 1;
    while (leaves < static_cast<size_t>(count))
        leaves *= 2;
    std::vector<int> tree(2 * leaves, -1);
    for (int i = 0; i < count; i++)
        if (!fixed[static_cast<size_t>(i)])
            tree[leaves + static_cast<size_t>(i)] = i;
    auto winner = [&](int left, int right) {
        if (left < 0)
            return right;
        if (right < 0)
            return left;
        return before(context, at[static_cast<size_t>(right)], at[static_cast<size_t>(left)]) ? right : left;
    };
    for (size_t node = leaves - 1; node >= 1; node--)
        tree[node] = winner(tree[2 * node], tree[2 * node + 1]);
    auto update = [&](size_t position) {
        for (size_t node = (leaves + position) / 2; node >= 1; node /= 2)
            tree[node] = winner(tree[2 * node], tree[2 * node + 1]);
    };
    for (int i = 0; i < count; i++) {
        if (i % kQuitCheckElements == 0)
            EndIfQuitPending();
        if (fixed[static_cast<size_t>(i)])
            continue;
        int best = tree[1];
        partner[static_cast<size_t>(i)] = best;
        std::swap(at[static_cast<size_t>(i)], at[static_cast<size_t>(best)]);
        tree[leaves + static_cast<size_t>(i)] = -1;
        update(static_cast<size_t>(i));
        if (best != i)
            update(static_cast<size_t>(best));
    }
    return partner;
}

void WrongPosition(int position)
{
    FatalEnd("\nxqvector::get wrong pos %d\n", position);
}

void TooLong(long long size)
{
    FatalEnd("\nxqvector too long: %lld, at most %d\n", size, kMaxVectorSize);
}

} // namespace vectorvalue
