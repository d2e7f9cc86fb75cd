/*
 * A growable, NUL-terminated byte string that owns its buffer (text, length, capacity); a null
 * text means a string without text. Reserve grows the capacity in whole 32-byte steps. Set,
 * WriteAt, SetJoined, AssignRange and AppendRange copy aside any source lying inside the string's
 * own buffer before they write, so a string can take a part of itself. Searches and ReplaceAll go
 * through PatternSearch, and long runs look at a pending quit every 65536 bytes. A length that
 * would pass INT_MAX - 64 ends the process.
 */
#include "foundation/xqString.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ProcessEnd.h"
#include "foundation/TextHelpers.h"

namespace {

// Returned by Tail when there is nothing to point at.
const char kEmptyText[1] = {0};

// Only tab, newline and space count; a carriage return is not blank, so Trim and IsBlank keep it.
bool IsBlankByte(char c)
{
    return c == '\t' || c == '\n' || c == ' ';
}

// Ends the process: a text would pass the longest a string holds.
[[noreturn]] void EndTooLong()
{
    FatalEnd("\nstring too long\n");
}

// How many bytes a search or a replacement goes through between two looks at a pending
// quit: a text of any length never holds a quit up.
constexpr int kQuitCheckBytes = 1 << 16;

// Finds a pattern in a text in time linear in the text, whatever the two hold: the pattern's
// longest proper borders (Knuth-Morris-Pratt) say where a partial match goes on after a
// mismatch, and while nothing is matched memchr (memrchr backwards) skips to the next place
// of the pattern's first character. A forward search finds the first occurrence starting at
// or after a position; a backward one the last occurrence ending at or before one.
class PatternSearch {
public:
    PatternSearch(const char* pattern, int patternLength, bool backward)
        : p(pattern), m(patternLength), back(backward), border(static_cast<size_t>(patternLength), 0)
    {
        // Builds the border table over the pattern in search order, reversed when backward. b is
        // the border carried over from the previous prefix, and a mismatch falls back to shorter
        // borders. For "abab" the table is 0, 0, 1, 2.
        for (int k = 1, b = 0; k < m; k++) {
            while (b > 0 && At(k) != At(b))
                b = border[static_cast<size_t>(b - 1)];
            if (At(k) == At(b))
                b++;
            border[static_cast<size_t>(k)] = b;
        }
    }

    // Forward: the start of the first occurrence in text[from, length), else -1.
    // Backward: the start of the last occurrence within text[0, end), else -1.
    int Find(const char* text, int length, int from) const
    {
        // matched counts pattern characters matched so far in search order. i moves right forward
        // and left backward, and text[i] is the next byte to compare.
        int matched = 0;
        int steps = 0;  // bytes gone through since the last look at a pending quit
        const char first = At(0);
        for (int i = back ? from - 1 : from; back ? i >= 0 : i < length;) {
            if (steps >= kQuitCheckBytes) {
                EndIfQuitPending();
                steps = 0;
            }
            if (matched == 0) {
                // Skip to the next place of the first character, a block at a time.
                const int block = kQuitCheckBytes - steps;
                const void* hit;
                if (back) {
                    // Backward, the window is the n bytes ending at index i. A miss moves i left
                    // past all of them.
                    const int n = i + 1 < block ? i + 1 : block;
                    hit = memrchr(text + i + 1 - n, first, static_cast<size_t>(n));
                    if (hit == nullptr) {
                        i -= n;
                        steps += n;
                        continue;
                    }
                    const int at = static_cast<int>(static_cast<const char*>(hit) - text);
                    steps += i - at + 1;
                    // The hit is the pattern's first character in search order, which is its last
                    // in text order; the scan goes on leftward from the byte before it.
                    i = at - 1;
                } else {
                    // Forward, the window is text[i, i + n). A hit moves i just past the found
                    // byte.
                    const int n = length - i < block ? length - i : block;
                    hit = std::memchr(text + i, first, static_cast<size_t>(n));
                    if (hit == nullptr) {
                        i += n;
                        steps += n;
                        continue;
                    }
                    const int at = static_cast<int>(static_cast<const char*>(hit) - text);
                    steps += at - i + 1;
                    i = at + 1;
                }
                // Either branch leaves one character matched; the border step below handles the
                // rest of the pattern.
                matched = 1;
            } else {
                const char c = text[i];
                // On a mismatch, matched falls back through the borders. When it reaches 0, c is
                // tried against the first character once more.
                while (matched > 0 && c != At(matched))
                    matched = border[static_cast<size_t>(matched - 1)];
                if (c == At(matched))
                    matched++;
                i += back ? -1 : 1;
                steps++;
            }
            if (matched == m)
                return back ? i + 1 : i - m;
        }
        return -1;
    }

private:
    // The pattern's character k in the order of the search.
    char At(int k) const { return back ? p[m - 1 - k] : p[k]; }

    const char* p;
    int m;
    bool back;
    std::vector<int> border;  // border[k]: the longest proper border of the first k + 1 characters
};

} // namespace

xqString::xqString()
{
    Init();
}

xqString::xqString(const char* source)
{
    Init();
    Set(source);
}

// Goes through Set, so copying a string without text gives a string without text.
xqString::xqString(const xqString& other)
{
    Init();
    Set(other.text);
}

// Takes over the buffer and leaves other without text, so other's destructor frees nothing.
xqString::xqString(xqString&& other) noexcept : text(other.text), length(other.length), capacity(other.capacity)
{
    other.Init();
}

xqString::~xqString()
{
    delete[] text;
    text = nullptr;
}

void xqString::Init()
{
    text = nullptr;
    length = 0;
    capacity = 0;
}

void xqString::Clear()
{
    delete[] text;
    Init();
}

void xqString::Set(const char* source)
{
    if (source == nullptr) {
        Clear();
        return;
    }
    // The common case at once: a text from elsewhere that fits the buffer. Short texts
    // (names, numbers) are measured here, without a call.
    size_t n = 0;
    while (n < 16 && source[n] != 0)
        n++;
    if (n == 16)
        n += std::strlen(source + 16);
    // The fast path needs a buffer with room for the text and its terminator (n < capacity), and a
    // source outside that buffer. Every other case goes to WriteAt, which handles growth and
    // overlap.
    if (text != nullptr && n < static_cast<size_t>(capacity) && (source < text || source >= text + capacity)) {
        std::memcpy(text, source, n + 1);
        length = static_cast<int>(n);
        return;
    }
    // Writing at 0 replaces the whole text, because WriteAt sets the length to the end of what it
    // wrote.
    WriteAt(0, source, 0);
}

void xqString::Set(const xqString* other)
{
    // A null pointer clears the string, and so does a string without text, through Set(nullptr).
    if (other == nullptr)
        Clear();
    else
        Set(other->text);
}

xqString& xqString::operator=(const char* source)
{
    Set(source);
    return *this;
}

xqString& xqString::operator=(const xqString& other)
{
    Set(other.text);
    return *this;
}

xqString& xqString::operator=(xqString&& other) noexcept
{
    // Moving onto itself does nothing; otherwise the old buffer is freed before the other's is
    // taken.
    if (&other != this) {
        delete[] text;
        text = other.text;
        length = other.length;
        capacity = other.capacity;
        other.Init();
    }
    return *this;
}

void xqString::Copy(const xqString& other)
{
    // Unlike Set, a source without text leaves this string with an empty text (and a buffer), not
    // without text.
    WriteAt(0, other.text != nullptr ? other.text : kEmptyText, 0);
}

void xqString::SetJoined(const char* first, int n1, const char* second, int n2)
{
    // Summed in long long, so two large lengths cannot wrap before Reserve rejects a total past
    // INT_MAX - 64.
    long long total = static_cast<long long>(n1) + n2;
    bool inside = text != nullptr && ((first >= text && first < text + capacity) ||
                                      (second >= text && second < text + capacity));
    // If either part lies in the own buffer, both are joined into a separate string first. Reserve
    // may free that buffer, and the copies could overwrite a part before it is read.
    if (inside) {
        std::string held;
        held.reserve(static_cast<size_t>(total));
        held.append(first, static_cast<size_t>(n1));
        held.append(second, static_cast<size_t>(n2));
        Reserve(total + 1);
        std::memcpy(text, held.data(), held.size());
    } else {
        if (text == nullptr || total + 1 > capacity) {
            // Zeroing the length keeps Reserve from carrying old bytes into the new buffer.
            length = 0;  // nothing of the old text is kept
            Reserve(total + 1);
        }
        std::memcpy(text, first, static_cast<size_t>(n1));
        std::memcpy(text + n1, second, static_cast<size_t>(n2));
    }
    length = static_cast<int>(total);
    text[length] = 0;
}

void xqString::Grow()
{
    // Reserve turns this into exactly one more 32-byte step, and 32 bytes for a string without
    // text.
    Reserve(static_cast<long long>(capacity) + 32);
}

void xqString::Reserve(long long needed)
{
    // A string with text and enough room is left as it is. A string without text always gets a
    // buffer, even for needed 0.
    if (text != nullptr && needed <= capacity)
        return;
    // The limit keeps capacity + 32 * steps inside int.
    if (needed > INT_MAX - 64)
        EndTooLong();
    // Example: growing a 32-byte buffer to hold 70 bytes takes (70 - 32 + 31) / 32 = 2 steps,
    // giving 96.
    long long steps = (needed - capacity + 31) / 32;
    if (steps < 1)
        steps = 1;  // a string without text still gets its first 32 bytes
    int newCapacity = static_cast<int>(capacity + 32 * steps);
    char* buffer = new char[newCapacity];
    if (text != nullptr) {
        // Only length bytes carry over and the terminator is written again below; a string without
        // text starts empty.
        std::memcpy(buffer, text, length);
    } else {
        length = 0;
    }
    buffer[length] = 0;
    delete[] text;
    text = buffer;
    capacity = newCapacity;
}

void xqString::AssignRange(const char* source, int n)
{
    std::string held;
    // A source inside the own buffer is copied aside, because Reserve would free it.
    if (text != nullptr && source >= text && source < text + capacity) {
        held.assign(source, n);
        source = held.data();
    }
    // n is a byte count, not a search for a terminator. The length is zeroed before growing so
    // Reserve keeps nothing of the old text.
    if (n + 1 > capacity || text == nullptr) {
        length = 0;
        Reserve(static_cast<long long>(n) + 1);
    }
    std::memcpy(text, source, n);
    text[n] = 0;
    length = n;
}

void xqString::AppendRange(const char* source, int n)
{
    std::string held;
    // Copied aside for the same reason as in AssignRange. Reserve keeps the current length bytes,
    // so the append lands after them.
    if (text != nullptr && source >= text && source < text + capacity) {
        held.assign(source, n);
        source = held.data();
    }
    Reserve(static_cast<long long>(length) + n + 1);
    std::memcpy(text + length, source, n);
    length += n;
    text[length] = 0;
}

void xqString::WriteAt(int pos, const char* src, int off)
{
    if (src == nullptr)
        return;
    if (off < 0)
        off = 0;
    if (std::strlen(src) < static_cast<size_t>(off))
        return;  // off lies past the source's terminator: nothing to copy
    if (pos < 0)
        pos = 0;
    if (pos > length)
        pos = length;  // never leave unwritten bytes inside the text
    const char* rest = src + off;
    size_t restLength = std::strlen(rest);
    // Checked before the sum below, so pos + restLength + 1 fits the int capacity.
    if (restLength > static_cast<size_t>(INT_MAX - 64 - pos))
        EndTooLong();
    std::string held;
    if (text != nullptr && rest >= text && rest < text + capacity) {
        held.assign(rest, restLength);  // the source lives in our own buffer
        rest = held.c_str();
    }
    long long needed = static_cast<long long>(pos) + static_cast<long long>(restLength) + 1;
    if (text == nullptr || needed > capacity) {
        // Only the first pos bytes need to survive the growth, since everything from pos on is
        // rewritten.
        if (text != nullptr)
            length = pos;
        Reserve(needed);
    }
    // The terminator is copied too, so whatever followed is dropped: WriteAt(2, "xy", 0) on
    // "abcdef" gives "abxy".
    std::memcpy(text + pos, rest, restLength + 1);
    length = pos + static_cast<int>(restLength);
}

const char* xqString::Tail(int n) const
{
    // The pointer is into the own buffer and holds only until the string changes. An n past the
    // length gives the whole text: Tail(9) of "abc" is "abc".
    if (n <= 0 || length <= 0 || text == nullptr)
        return kEmptyText;
    if (n > length)
        return text;
    return text + length - n;
}

static char* NewArrayFrom(const char* source, int n)
{
    // The caller owns the array and frees it with delete[].
    char* copy = new char[n + 1];
    std::memcpy(copy, source, n);
    copy[n] = 0;
    return copy;
}

char* xqString::CopyMid(int start, int n) const
{
    // Gives null, not an empty array, when nothing can be copied. n is cut to what remains:
    // CopyMid(4, 10) of "abcdefg" gives "efg".
    if (text == nullptr || start < 0 || start >= length || n <= 0)
        return nullptr;
    if (n > length - start)
        n = length - start;
    return NewArrayFrom(text + start, n);
}

char* xqString::CopyFromEnd(int offset, int n) const
{
    if (text == nullptr || offset < 0 || offset >= length || n <= 0)
        return nullptr;
    // offset counts bytes skipped at the end, and the copy is the n bytes before them: offset 1
    // and n 2 on "abcdef" give "de".
    int end = length - offset;
    if (n > end)
        n = end;
    return NewArrayFrom(text + end - n, n);
}

char* xqString::CopyLast(int n) const
{
    return CopyFromEnd(0, n);
}

int xqString::Find(const char* pattern, int from) const
{
    // from must lie inside the text. An empty pattern is never found here, while FindLast reports
    // it at the end.
    if (text == nullptr || pattern == nullptr || from < 0 || from >= length)
        return -1;
    size_t patternLength = std::strlen(pattern);
    if (patternLength == 0 || patternLength > static_cast<size_t>(length - from))
        return -1;
    return PatternSearch(pattern, static_cast<int>(patternLength), false).Find(text, length, from);
}

int xqString::FindLast(const char* pattern) const
{
    if (text == nullptr || pattern == nullptr)
        return -1;
    size_t patternLength = std::strlen(pattern);
    if (patternLength > static_cast<size_t>(length))
        return -1;
    // An empty pattern counts as found at the very end, so the result is length.
    if (patternLength == 0)
        return length;
    // Searching backward from length finds the last occurrence in the whole text.
    return PatternSearch(pattern, static_cast<int>(patternLength), true).Find(text, length, length);
}

int xqString::FindChar(char c, int from) const
{
    if (text == nullptr || from < 0)
        return -1;
    for (int i = from; i < length; i++)
        if (text[i] == c)
            return i;
    return -1;
}

bool xqString::HasChar(char c) const
{
    return FindChar(c, 0) != -1;
}

bool xqString::Contains(const char* pattern) const
{
    return pattern != nullptr && Find(pattern, 0) != -1;
}

bool xqString::MatchAt(const char* pattern, int n, int pos) const
{
    if (pattern == nullptr || text == nullptr || n <= 0 || pos < 0 || pos >= length)
        return false;
    // Compared as strncmp does, stopping at either terminator.
    for (int i = 0; i < n; i++) {
        // Positions past the length read as a terminator, so the match ends true when the pattern
        // ends there: MatchAt("c", 5, 2) on "abc" is true.
        char own = pos + i < length ? text[pos + i] : 0;
        if (own != pattern[i])
            return false;
        if (own == 0)
            return true;
    }
    return true;
}

bool xqString::IsBlank() const
{
    // An empty text and a string without text both count as blank.
    for (int i = 0; i < length && text != nullptr; i++)
        if (!IsBlankByte(text[i]))
            return false;
    return true;
}

bool xqString::Equals(const char* other) const
{
    // Two strings without text are equal. A string without text equals no text, not even an empty
    // one.
    if (text == nullptr || other == nullptr)
        return text == nullptr && other == nullptr;
    return std::strcmp(text, other) == 0;
}

bool xqString::Equals(const xqString& other) const
{
    return Equals(other.text);
}

int xqString::Compare(const char* other) const
{
    // A null other gives -1. When one text is a prefix of the other, the result is 1 if other is
    // the longer and -1 if the own text is: "a" compared with "ab" gives 1.
    if (other == nullptr)
        return -1;
    const char* own = text != nullptr ? text : kEmptyText;
    int i = 0;
    for (; own[i] != 0 && other[i] != 0; i++) {
        // Bytes are compared as signed chars, so bytes from 0x80 up order before ASCII ones.
        signed char a = static_cast<signed char>(own[i]);
        signed char b = static_cast<signed char>(other[i]);
        if (a != b)
            return a - b;
    }
    if (other[i] != 0)
        return 1;
    if (own[i] != 0)
        return -1;
    return 0;
}

xqString& xqString::Append(const char* source)
{
    // A null source changes nothing. On a string without text, WriteAt at length 0 gives it the
    // source's text.
    if (source != nullptr)
        WriteAt(length, source, 0);
    return *this;
}

xqString& xqString::Append(const xqString& other)
{
    if (other.text != nullptr)
        WriteAt(length, other.text, 0);
    return *this;
}

xqString& xqString::AppendChar(char c)
{
    char area[2] = {c, 0};
    return Append(area);
}

xqString& xqString::AppendInt(int value)
{
    char area[kIntTextSize + 1];
    FormatInt(area, value);
    return Append(area);
}

xqString& xqString::AppendFloat(float value)
{
    char area[64];
    // "%f" prints six decimals, so 1.5 appends "1.500000"; even the largest float fits the 64-byte
    // area.
    std::snprintf(area, sizeof area, "%f", static_cast<double>(value));
    return Append(area);
}

void xqString::Overwrite(int pos, const char* source)
{
    if (source == nullptr || text == nullptr || pos < 0 || pos >= length)
        return;
    // Writes only up to the text's end and never its terminator, so the length stays: Overwrite(4,
    // "XYZ") on "abcdef" gives "abcdXY". memmove allows a source inside the buffer.
    size_t n = strnlen(source, static_cast<size_t>(length - pos));
    std::memmove(text + pos, source, n);
}

void xqString::OverwriteEnd(const char* source)
{
    if (source == nullptr)
        return;
    size_t n = std::strlen(source);
    // A source longer than the text changes nothing; otherwise it covers the last bytes, so "XY"
    // on "abcdef" gives "abcdXY".
    if (n > static_cast<size_t>(length))
        return;
    Overwrite(length - static_cast<int>(n), source);
}

void xqString::ReplaceChar(char from, char to)
{
    for (int i = 0; i < length && text != nullptr; i++)
        if (text[i] == from)
            text[i] = to;
}

void xqString::ReplaceAll(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr || text == nullptr)
        return;
    // A bound of length + 1 is enough to tell a pattern longer than the text without measuring all
    // of it.
    const int fromLength = static_cast<int>(strnlen(from, static_cast<size_t>(length) + 1));
    if (fromLength == 0 || fromLength > length)
        return;  // never found
    const size_t toLength = std::strlen(to);
    // Two passes over the text: the occurrences are counted, then the result is written into
    // a buffer of its final size (one allocation, each byte copied once).
    const PatternSearch search(from, fromLength, false);
    long long count = 0;
    int checkedAt = 0;  // where the last look at a pending quit was
    // Counts occurrences without overlap, each search resuming after the previous match: "aa" in
    // "aaaa" counts 2.
    for (int found = search.Find(text, length, 0); found >= 0; found = search.Find(text, length, found + fromLength)) {
        count++;
        if (found - checkedAt >= kQuitCheckBytes) {
            EndIfQuitPending();
            checkedAt = found;
        }
    }
    if (count == 0)
        return;
    // Each occurrence changes the size by toLength - fromLength. Replacing "aa" by "b" in "aaaa"
    // gives 4 + 2 × (1 - 2) = 2.
    const long long total = length + count * (static_cast<long long>(toLength) - fromLength);
    if (total > INT_MAX - 64)
        EndTooLong();
    // The result is built in a separate string and moved in at the end. The own text is read
    // unchanged throughout, and an oversized result ends the process before anything changes.
    xqString result;
    result.Reserve(total + 1);
    char* out = result.text;
    int pos = 0;
    long long copied = 0;  // bytes written since the last look at a pending quit
    // Resuming at found + fromLength repeats the first pass's matches exactly, so the output fills
    // the reserved size.
    for (int found = search.Find(text, length, 0); found >= 0; found = search.Find(text, length, pos)) {
        std::memcpy(out, text + pos, static_cast<size_t>(found - pos));
        out += found - pos;
        std::memcpy(out, to, toLength);
        out += toLength;
        copied += found - pos + static_cast<long long>(toLength);
        if (copied >= kQuitCheckBytes) {
            EndIfQuitPending();
            copied = 0;
        }
        pos = found + fromLength;
    }
    std::memcpy(out, text + pos, static_cast<size_t>(length - pos));
    result.length = static_cast<int>(total);
    result.text[result.length] = 0;
    *this = std::move(result);
}

void xqString::Trim()
{
    if (text == nullptr)
        return;
    int first = 0;
    while (first < length && IsBlankByte(text[first]))
        first++;
    // An all-blank text becomes empty but keeps its buffer; it does not become a string without
    // text.
    if (first == length) {
        AssignRange(kEmptyText, 0);
        return;
    }
    int last = length - 1;
    while (last > first && IsBlankByte(text[last]))
        last--;
    // The range lies in the own buffer; AssignRange copies it aside and then writes it to the
    // front.
    AssignRange(text + first, last - first + 1);
}

void xqString::CutEnd(const char* suffix)
{
    if (suffix == nullptr)
        return;
    // Takes off as many bytes as the suffix has; the suffix's characters are not compared with the
    // text's end.
    size_t n = std::strlen(suffix);
    // A suffix at least as long as the text leaves the string without text, not empty.
    if (n >= static_cast<size_t>(length)) {
        Clear();
        return;
    }
    length -= static_cast<int>(n);
    text[length] = 0;
}

void xqString::CutEnd(const xqString& suffix)
{
    // An empty suffix returns at once, whatever the text's length.
    if (suffix.length <= 0)
        return;
    if (suffix.length >= length) {
        Clear();
        return;
    }
    length -= suffix.length;
    text[length] = 0;
}

void xqString::AssignMid(const xqString& source, int start, int n)
{
    // Out-of-range input gives an empty text with a buffer, not a string without text.
    if (source.text == nullptr || start < 0 || start >= source.length || n <= 0) {
        AssignRange(kEmptyText, 0);
        return;
    }
    // n is cut to what the source has left: start 2 and n 10 on "abcde" give "cde".
    if (n > source.length - start)
        n = source.length - start;
    AssignRange(source.text + start, n);
}

void xqString::AssignFromEnd(const xqString& source, int offset, int n)
{
    if (source.text == nullptr || offset < 0 || offset >= source.length || n <= 0) {
        AssignRange(kEmptyText, 0);
        return;
    }
    int end = source.length - offset;
    if (n > end)
        n = end;
    AssignRange(source.text + end - n, n);
}

void xqString::AssignBetween(const char* startMark, const char* endMark, const char* source)
{
    if (source == nullptr)
        return;
    // Lengths are kept in long long for the index arithmetic below.
    long long sourceLength = static_cast<long long>(std::strlen(source));
    long long end = sourceLength;
    // end is where the first endMark starts, or the source's end when the mark is null or absent.
    if (endMark != nullptr) {
        const char* found = std::strstr(source, endMark);
        if (found != nullptr)
            end = found - source;
    }
    long long start = 0;
    if (startMark != nullptr) {
        long long markLength = static_cast<long long>(std::strlen(startMark));
        // The last occurrence whose final character lies at or before index end.
        long long candidate = end - markLength + 1;
        // Clamped so the comparison never reads past the source's terminator.
        if (candidate > sourceLength - markLength)
            candidate = sourceLength - markLength;
        // When no occurrence is found, start stays 0.
        for (; candidate >= 0; candidate--) {
            if (std::memcmp(source + candidate, startMark, markLength) == 0) {
                start = candidate + markLength;
                break;
            }
        }
    }
    // A start mark that overlaps the end mark ends past end and gives an empty text: "abc" with
    // marks "bc" and "c".
    if (start > end)
        AssignRange(kEmptyText, 0);
    else
        AssignRange(source + start, static_cast<int>(end - start));
}

void xqString::KeepBetween(const char* startMark, const char* endMark)
{
    // The source is the own text, and AssignRange copies the range aside before writing. A string
    // without text is left unchanged.
    AssignBetween(startMark, endMark, text);
}

void xqString::Shrink()
{
    if (text == nullptr)
        return;
    // Reallocates to exactly length + 1 bytes; later growth goes on in 32-byte steps from that
    // capacity.
    char* buffer = new char[length + 1];
    std::memcpy(buffer, text, length + 1);
    delete[] text;
    text = buffer;
    capacity = length + 1;
}
