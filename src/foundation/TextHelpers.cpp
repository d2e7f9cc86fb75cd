#include "foundation/TextHelpers.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/FileReplacement.h"
#include "foundation/PointerArray.h"
#include "foundation/xqString.h"

namespace {

// Comment marks of tag-tree documents, two characters each.
char openMark[3] = "<<";
char closeMark[3] = ">>";

bool IsStopByte(char c)
{
    return c == 0 || static_cast<unsigned char>(c) == 0xFF;
}

// pos moved back to the terminator when the text ends before it.
int ClampToText(const char* text, int pos)
{
    if (pos <= 0)
        return 0;
    return static_cast<int>(strnlen(text, static_cast<size_t>(pos)));
}

// SkipBlanks from a position known to lie within the text.
int SkipBlanksFrom(const char* text, int pos)
{
    while (IsBlankChar(text[pos]))
        pos++;
    return pos;
}

// The first occurrence of pattern at or after from (a position within the text), else
// the index of the first stop byte or of limit, whichever comes first.
int FindWithin(const char* text, int limit, const char* pattern, int from)
{
    if (pattern[0] == 0)
        return from;
    int i = from;
    for (; i < limit; i++) {
        const char c = text[i];
        if (IsStopByte(c))
            break;
        if (c != pattern[0])
            continue;
        int j = 1;
        while (pattern[j] != 0 && i + j < limit && text[i + j] == pattern[j])
            j++;
        if (pattern[j] == 0)
            return i;
    }
    return i;
}

// FindWithin over a buffer of known length, for a search that moves forward through it (comment
// removal): the places of the next byte 0 and the next 0xFF are remembered until the search
// passes them, so every byte is looked at a bounded number of times however many marks and
// stop bytes the buffer holds, and a two-character mark is looked for 16 places at a time.
class ForwardMarkSearch {
public:
    ForwardMarkSearch(const char* text, int length) : text_(text), length_(length) {}

    // FindWithin (text, length, mark, from), for a mark of at least one character and a from
    // never below that of the previous call.
    int Find(const char* mark, int from)
    {
        const int stop = NextStop(from);
        if (mark[1] == 0) {
            const void* hit = from < stop ? std::memchr(text_ + from, mark[0], static_cast<size_t>(stop - from)) : nullptr;
            return hit != nullptr ? static_cast<int>(static_cast<const char*>(hit) - text_) : stop;
        }
        int i = from;
#if defined(__SSE2__)
        // The pair's second byte at i + 16 still lies within the buffer (its terminator at the
        // length at most).
        const __m128i first = _mm_set1_epi8(mark[0]), second = _mm_set1_epi8(mark[1]);
        for (; i < stop && i + 16 <= length_; i += 16) {
            const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + i + 1));
            unsigned pairs = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(at, first), _mm_cmpeq_epi8(next, second))));
            for (; pairs != 0; pairs &= pairs - 1) {
                const int found = i + __builtin_ctz(pairs);
                if (found >= stop)
                    return stop;
                if (Matches(mark, found))
                    return found;
            }
        }
#endif
        for (; i < stop; i++)
            if (text_[i] == mark[0] && Matches(mark, i))
                return i;
        return stop;
    }

private:
    // Whether the rest of the mark follows its first character at i (as FindWithin reads it).
    bool Matches(const char* mark, int i) const
    {
        int j = 1;
        while (mark[j] != 0 && i + j < length_ && text_[i + j] == mark[j])
            j++;
        return mark[j] == 0;
    }
    // The first stop byte at or after from, else the length.
    int NextStop(int from)
    {
        if (nextZero_ < from)
            nextZero_ = Next(0, from);
        if (nextFF_ < from)
            nextFF_ = Next(static_cast<char>(0xFF), from);
        return nextZero_ < nextFF_ ? nextZero_ : nextFF_;
    }
    int Next(char c, int from) const
    {
        if (from >= length_)
            return length_;
        const void* hit = std::memchr(text_ + from, c, static_cast<size_t>(length_ - from));
        return hit != nullptr ? static_cast<int>(static_cast<const char*>(hit) - text_) : length_;
    }

    const char* text_;
    int length_;
    int nextZero_ = -1;
    int nextFF_ = -1;
};

} // namespace

bool SameText(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

bool EndsWith(const char* text, const char* suffix)
{
    if (text == nullptr || suffix == nullptr)
        return false;
    const size_t length = std::strlen(text), suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

bool IsBlankChar(char c)
{
    return c == '\t' || c == '\n' || c == ' ';
}

int SkipBlanks(const char* text, int pos)
{
    if (text == nullptr)
        return 0;
    return SkipBlanksFrom(text, ClampToText(text, pos));
}

int ReadWord(const char* text, char* out, int outSize)
{
    if (text == nullptr) {
        if (out != nullptr && outSize > 0)
            out[0] = 0;
        return 0;
    }
    int end = 0;
    while (text[end] != 0 && !IsBlankChar(text[end]))
        end++;
    if (out != nullptr && outSize > 0) {
        int kept = end < outSize - 1 ? end : outSize - 1;
        std::memcpy(out, text, static_cast<size_t>(kept));
        out[kept] = 0;
    }
    return SkipBlanksFrom(text, end);
}

int ReadWord(const char* text, xqString& out)
{
    if (text == nullptr) {
        out.Set("");
        return 0;
    }
    int end = 0;
    while (text[end] != 0 && !IsBlankChar(text[end]))
        end++;
    std::string word(text, static_cast<size_t>(end));
    out.Set(word.c_str());
    return SkipBlanksFrom(text, end);
}

int ParseInt(const char* text, int& out)
{
    out = 0;
    if (text == nullptr)
        return 0;
    int n = 0;
    while ((text[n] >= '0' && text[n] <= '9') || text[n] == '-')
        n++;
    if (n > 0) {
        // atoi's reading, with numbers beyond the int range held at its ends.
        long long number = std::strtoll(text, nullptr, 10);
        if (number > INT_MAX)
            number = INT_MAX;
        if (number < INT_MIN)
            number = INT_MIN;
        out = static_cast<int>(number);
    }
    return SkipBlanksFrom(text, n);
}

static bool IsScanSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int ScanIntValue(const char* text, int pos, int& out)
{
    out = 0;
    if (text == nullptr || pos < 0)
        return -1;
    while (IsScanSpace(text[pos]))
        pos++;
    int at = pos;
    bool negative = false;
    if (text[at] == '-' || text[at] == '+')
        negative = text[at++] == '-';
    if (text[at] < '0' || text[at] > '9')
        return -1;
    long long magnitude = 0;
    for (; text[at] >= '0' && text[at] <= '9'; at++)
        if (magnitude <= INT_MAX)
            magnitude = magnitude * 10 + (text[at] - '0');
    long long value = negative ? -magnitude : magnitude;
    out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return at;
}

int ScanWordValue(const char* text, int pos, std::string& out)
{
    out.clear();
    if (text == nullptr || pos < 0)
        return -1;
    while (IsScanSpace(text[pos]))
        pos++;
    int end = pos;
    while (text[end] != 0 && !IsScanSpace(text[end]))
        end++;
    if (end == pos)
        return -1;
    out.assign(text + pos, static_cast<size_t>(end - pos));
    return end;
}

int ScanInts(const char* text, int* out, int count, const char** rest)
{
    int read = 0;
    int pos = 0;
    while (text != nullptr && read < count) {
        int value = 0;
        const int next = ScanIntValue(text, pos, value);
        if (next < 0)
            break;
        out[read++] = value;
        pos = next;
    }
    if (rest)
        *rest = text != nullptr ? text + pos : nullptr;
    return read;
}

bool ScanWord(const char*& p, std::string& word, int maxLength)
{
    if (!p)
        return false;
    const int next = ScanWordValue(p, 0, word);
    if (next < 0)
        return false;
    if (maxLength < 0)
        maxLength = 0;
    if (word.size() > static_cast<size_t>(maxLength))
        word.resize(static_cast<size_t>(maxLength));
    p += next;
    return true;
}

int FindText(const char* text, const char* pattern, int from)
{
    if (text == nullptr || pattern == nullptr || from < 0)
        return -1;
    return FindWithin(text, INT_MAX, pattern, ClampToText(text, from));
}

int SkipPast(const char* text, const char* pattern, int from)
{
    int found = FindText(text, pattern, from);
    if (found < 0 || text[found] == 0)
        return found;
    // Past the pattern, but never past the terminator (the search may have stopped at a
    // byte 0xFF close to the end).
    int end = found;
    for (int j = 0; pattern[j] != 0 && text[end] != 0; j++)
        end++;
    return SkipBlanksFrom(text, end);
}

int WidestLine(const char* text, char separator)
{
    if (text == nullptr)
        return 0;
    int widest = 0;
    int width = 0;
    for (const char* at = text; *at != 0; at++) {
        if (*at == separator) {
            width = 0;
            continue;
        }
        width += *at == '\t' ? 3 : 1;
        if (width > widest)
            widest = width;
    }
    return widest;
}

int CountFields(const char* text, char c)
{
    if (text == nullptr)
        return 0;
    int fields = 1;
    for (const char* at = text; *at != 0; at++)
        if (*at == c)
            fields++;
    return fields;
}

int IntToText(char* buffer, int value)
{
    // The magnitude in unsigned arithmetic, so the smallest int gives 2147483648.
    unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    char reversed[kIntTextSize];
    int digits = 0;
    do {
        reversed[digits++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int i = 0; i < digits; i++)
        buffer[i] = reversed[digits - 1 - i];
    buffer[digits] = 0;
    return digits;
}

int FormatInt(char* buffer, int value)
{
    int sign = 0;
    if (value < 0)
        buffer[sign++] = '-';
    return sign + IntToText(buffer + sign, value);
}

char* IntToNewText(int value)
{
    char* text = new char[kIntTextSize];
    IntToText(text, value);
    return text;
}

void SplitPath(xqString& dir, xqString& file, const char* path)
{
    xqString whole(path);  // path may be the text of dir or file
    const char* slash = path != nullptr ? std::strrchr(whole.GetText(), '/') : nullptr;
    if (slash == nullptr) {
        file.Set(whole.GetText());
        dir.Clear();
        return;
    }
    int dirLength = static_cast<int>(slash - whole.GetText()) + 1;
    file.Set(whole.GetText());
    file.KeepBetween("/", nullptr);
    dir.AssignMid(whole, 0, dirLength);
}

namespace {

// The regular file at path opened with flags and then as a stream of mode. Opened without
// waiting (a named pipe without a writer would block the open), then looked at through the
// open descriptor, so nothing can be swapped in between.
std::FILE* OpenRegularFile(const char* path, int flags, const char* mode)
{
    if (path == nullptr || path[0] == '\0')
        return nullptr;
    const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat info;
    const int status = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || status < 0 ||
        fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, mode);
    if (file == nullptr)
        close(fd);
    return file;
}

} // namespace

std::FILE* OpenFileToRead(const char* path)
{
    return OpenRegularFile(path, O_RDONLY, "rb");
}

bool FileExists(const char* path)
{
    std::FILE* file = OpenFileToRead(path);
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

long FileLength(std::FILE* file)
{
    if (file == nullptr)
        return 0;
    std::fseek(file, 0, SEEK_SET);
    long start = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    return std::ftell(file) - start;
}

std::FILE* OpenWholeFile(const char* path, long* size)
{
    std::FILE* file = OpenFileToRead(path);
    if (file == nullptr)
        return nullptr;
    long length = FileLength(file);
    if (length < 0 || length > INT_MAX - 1) {
        std::fclose(file);
        return nullptr;
    }
    std::fseek(file, 0, SEEK_SET);
    if (size != nullptr)
        *size = length;
    return file;
}

char* ReadWholeFile(const char* path, int* length)
{
    if (length != nullptr)
        *length = 0;
    long size = 0;
    std::FILE* file = OpenWholeFile(path, &size);
    if (file == nullptr)
        return nullptr;
    char* data = new char[size + 1];
    size_t got = std::fread(data, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    data[got] = 0;
    if (length != nullptr)
        *length = static_cast<int>(got);
    return data;
}

bool ReadRestOfFile(std::FILE* file, size_t limit, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if (file == nullptr)
        return false;
    const long start = std::ftell(file);
    const long end = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (start < 0 || end < start || static_cast<unsigned long>(end - start) > limit ||
        std::fseek(file, start, SEEK_SET) != 0)
        return false;
    bytes.resize(static_cast<size_t>(end - start));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    return true;
}

bool WriteWholeFile(const char* path, const char* data, int n)
{
    std::string why;
    return ReplaceFileWith(path, data, n > 0 ? static_cast<size_t>(n) : 0, why) != 0;
}

void StripComments(char*& buffer, int& length)
{
    if (buffer == nullptr)
        return;
    if (length < 0)
        length = 0;
    // In place: what is kept moves towards the start, never past what is still to be read.
    int outLength = 0;
    int pos = 0;
    ForwardMarkSearch search(buffer, length);
    while (pos < length) {
        int open = search.Find(openMark, pos);
        std::memmove(buffer + outLength, buffer + pos, static_cast<size_t>(open - pos));
        outLength += open - pos;
        // A stop byte ends the comment search where it stands; it and the byte after it
        // are dropped.
        int close = search.Find(closeMark, open);
        pos = close + 2;
    }
    buffer[outLength] = 0;
    length = outLength;
}

void SetCommentMarks(const char* open, const char* close)
{
    if (open == nullptr || close == nullptr || strnlen(open, 2) < 2 || strnlen(close, 2) < 2)
        return;
    std::memcpy(openMark, open, 2);
    std::memcpy(closeMark, close, 2);
}

int AllocGrid(int**& grid, int rows, int cols)
{
    grid = nullptr;
    if (rows <= 0 || cols <= 0)
        return 0;
    grid = new int*[rows];
    for (int row = 0; row < rows; row++)
        grid[row] = new int[cols];
    return rows;
}

void FreeGrid(int**& grid, int rows)
{
    if (grid == nullptr)
        return;
    for (int row = 0; row < rows; row++)
        delete[] grid[row];
    delete[] grid;
    grid = nullptr;
}

int GetCell(int** grid, int row, int col, int rows, int cols)
{
    if (grid == nullptr || row < 0 || row >= rows || col < 0 || col >= cols)
        return 0;
    return grid[row][col];
}

void ShuffleInts(int* array, int n)
{
    if (array == nullptr || n <= 0)
        return;
    for (int i = 0; i < n; i++)
        ArraySwap(array[i], array[std::rand() % n]);
}
