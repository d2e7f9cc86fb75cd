// xqVector<T>: the engine's list of values, for int, float and xqString.
//
// The elements lie side by side in one block with spare room at both ends, so appending
// and inserting at position 0 take amortised constant time; get returns a reference to the
// stored element, valid until the vector next grows or loses elements. Positions count
// from 0, and every positional access (get, set, last, swap, removeAt) goes through
// checkPos: a position outside the vector prints "\nxqvector::get wrong pos " and the
// position and ends the process with exit code 1. find, contains and remove never fail.
//
// sort orders exactly as a selection sort taking the first of equal minima would (the
// order of elements that compare equal but differ, such as 0.0 and -0.0, or a string
// without text and the empty one, included), in n log n steps.
//
// Vector files are text: the count on the first line, then one value per line (ints "%d",
// floats "%f", strings as their text). Strings load back as words separated by white
// space, so a saved element with blanks comes back as several elements and an empty one
// is skipped. When the file holds fewer values than its count, every missing value repeats
// the last value read (0, 0.0 or a string without text when none was read), but only up to
// kMaxVectorFileCount elements: a count beyond it loads the values the file holds (at
// least that many elements), so a lying count never allocates for itself while a long
// vector loads back whole. Repeated strings are held to kMaxRepeatedTextBytes in all; the
// list ends where that would be passed.
//
// A vector holds at most kMaxVectorSize elements: growing past it (by add, addBegin, fill,
// reserve, +=, or a file holding more values) prints "\nxqvector too long: " and the size
// asked for, then ", at most 16777216", and ends the process with exit code 1. Loading and
// filling, copying and sorting look at a pending quit as they go (EndIfQuitPending), so
// none holds one up; saving does not, so that a file is never left half written.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/ProcessEnd.h"
#include "foundation/xqString.h"

constexpr int kMaxVectorSize = 1 << 24;
constexpr int kMaxVectorFileCount = 1 << 20;
constexpr long long kMaxRepeatedTextBytes = 64LL << 20;

// What differs between the element types: equality for find, the sort's order, and the
// text form of an element in a vector file.
namespace vectorvalue {
bool Same(int a, int b);
bool Same(float a, float b);
bool Same(const xqString& a, const xqString& b);
// Negative when b belongs before a.
int Order(int a, int b);
int Order(float a, float b);
int Order(const xqString& a, const xqString& b);
// Whether a selection sort never moves the element (a real that is not a number: nothing
// is smaller than it, and it is smaller than nothing).
inline bool StaysInPlace(int) { return false; }
inline bool StaysInPlace(float x) { return x != x; }
inline bool StaysInPlace(const xqString&) { return false; }
// Bytes a copy of the value holds beyond the element itself.
inline long long ExtraBytes(int) { return 0; }
inline long long ExtraBytes(float) { return 0; }
inline long long ExtraBytes(const xqString& s) { return s.GetText() != nullptr ? s.GetLength() + 32LL : 0; }
void Write(std::FILE* file, int value);
void Write(std::FILE* file, float value);
void Write(std::FILE* file, const xqString& value);
// The next value of a vector file: ints and floats one per line, strings one word each.
// False, with out unchanged, when the file has no further value.
bool Read(std::FILE* file, int& out);
bool Read(std::FILE* file, float& out);
bool Read(std::FILE* file, xqString& out);
// Opens a vector file and reads its count line; null when the file cannot be opened.
std::FILE* OpenForLoad(const char* path, int& count);
// Writes the count line, then the values through values, as the whole file at path.
void Save(const char* path, int count, const std::function<void(std::FILE* file)>& values);
void Print(const xqString* elements, int count);
[[noreturn]] void WrongPosition(int position);
// The size asked for passes kMaxVectorSize.
[[noreturn]] void TooLong(long long size);
// Elements made between two looks at a pending quit.
constexpr int kQuitCheckElements = 4096;
// The positions a selection sort visits, in the order it swaps them into place: for each
// position from the first, the first position of the smallest element not yet placed
// (before(a, b): element a belongs before element b; elements staying in place are skipped).
// Returns, for each position i, the position whose element the sort swaps with i.
std::vector<int> SelectionOrder(int count, const std::vector<bool>& fixed,
                                bool (*before)(const void* context, int a, int b), const void* context);
} // namespace vectorvalue

template <class T>
class xqVector {
    template <class U>
    using IfText = std::enable_if_t<std::is_same<U, xqString>::value, int>;

public:
    xqVector() = default;
    xqVector(const xqVector& other) { *this += other; }
    virtual ~xqVector()
    {
        free();
        ::operator delete(store);
    }

    // Appends a copy; returns the new size.
    int add(const T& value)
    {
        if (head + count == room) {
            T kept(value);  // value may be one of the elements about to move
            Grow(false);
            new (store + head + count) T(std::move(kept));
        } else {
            new (store + head + count) T(value);
        }
        count++;
        return count;
    }
    // Inserts a copy at position 0; returns the new size.
    int addBegin(const T& value)
    {
        if (head == 0) {
            T kept(value);
            Grow(true);
            new (store + head - 1) T(std::move(kept));
        } else {
            new (store + head - 1) T(value);
        }
        head--;
        count++;
        return count;
    }
    T& get(int i)
    {
        checkPos(i);
        return store[head + i];
    }
    const T& get(int i) const
    {
        checkPos(i);
        return store[head + i];
    }
    void set(int i, const T& value)
    {
        checkPos(i);
        store[head + i] = value;
    }
    T& last() { return get(count - 1); }
    int size() const { return count; }
    // Makes room for n elements in all without growing again.
    void reserve(int n)
    {
        if (n > kMaxVectorSize)
            vectorvalue::TooLong(n);
        if (n > room - head)
            Relocate(n > room ? n : room, 0);
    }
    // Empties the vector, then n copies of value; returns the size.
    int fill(int n, const T& value)
    {
        T kept(value);  // value may be one of the elements about to go
        free();
        if (n > 0) {
            reserve(n);
            for (int i = 0; i < n; i++) {
                if (i % vectorvalue::kQuitCheckElements == 0)
                    EndIfQuitPending();
                new (store + head + i) T(kept);
                count = i + 1;
            }
        }
        return count;
    }
    // First index >= from holding an equal element, else -1.
    int find(const T& value, int from = 0) const
    {
        for (int i = from < 0 ? 0 : from; i < count; i++)
            if (vectorvalue::Same(store[head + i], value))
                return i;
        return -1;
    }
    bool contains(const T& value) const { return find(value, 0) != -1; }
    void remove(const T& value)
    {
        int i = find(value, 0);
        if (i != -1)
            removeAt(i);
    }
    void removeAt(int i)
    {
        checkPos(i);
        RemoveSpan(i, 1);
    }
    // Removes up to n elements from position i on (fewer when the vector ends first);
    // checkPos(i) when n is positive.
    void removeRange(int i, int n)
    {
        if (n <= 0)
            return;
        checkPos(i);
        RemoveSpan(i, n > count - i ? count - i : n);
    }
    // Deletes every element (the room is kept).
    void free()
    {
        for (int i = 0; i < count; i++)
            store[head + i].~T();
        count = 0;
        head = room / 2;
    }
    // Deletes every element and gives the room back: an empty vector as a new one.
    void release()
    {
        free();
        ::operator delete(store);
        store = nullptr;
        head = 0;
        room = 0;
    }
    void swap(int i, int j)
    {
        T held(get(i));
        set(i, get(j));
        set(j, held);
    }
    void reverse()
    {
        std::reverse(store + head, store + head + count);
    }
    // Uses the C library's generator (srand seeds it).
    void shuffle()
    {
        for (int i = 0; i < count; i++)
            swap(i, std::rand() % count);
    }
    // Ascending as a selection sort taking the first of equal minima orders; descending is
    // ascending reversed.
    void sort(bool ascending)
    {
        SortAscending();
        if (!ascending)
            reverse();
    }
    // Negative when element j belongs before element i.
    int compare(int i, int j) const { return vectorvalue::Order(get(i), get(j)); }

    // Assigning or appending a vector to itself keeps (or doubles) its contents.
    xqVector& operator=(const xqVector& other)
    {
        if (&other != this) {
            free();
            *this += other;
        }
        return *this;
    }
    xqVector& operator+=(const xqVector& other)
    {
        int n = other.count;  // fixed first: other may be this vector
        if (static_cast<long long>(count) + n > kMaxVectorSize)
            vectorvalue::TooLong(static_cast<long long>(count) + n);
        reserve(count + n);
        const int first = count;
        for (int i = 0; i < n; i++) {
            if (i % vectorvalue::kQuitCheckElements == 0)
                EndIfQuitPending();
            new (store + head + first + i) T(other.store[other.head + i]);
            count = first + i + 1;
        }
        return *this;
    }

    // Writes the count and one value per line, replacing the file whole (FileReplacement).
    // When it cannot be written the old file stays as it was and standard error says
    // "Error opening file: " and why, as perror does.
    void save(const char* path) const
    {
        vectorvalue::Save(path, count, [this](std::FILE* file) {
            for (int i = 0; i < count; i++)  // never cut short by a quit: a save is written whole
                vectorvalue::Write(file, store[head + i]);
        });
    }
    // Empties the vector, then reads it; returns the count read (the size loaded when the
    // count passes kMaxVectorFileCount), or -1 when the file cannot be opened. A count that
    // is not positive leaves the vector empty. valuesRead, when given, receives the number
    // of values the file held (the elements before the repeated ones).
    int load(const char* path, int* valuesRead = nullptr)
    {
        free();
        if (valuesRead != nullptr)
            *valuesRead = 0;
        int n = 0;
        std::FILE* file = vectorvalue::OpenForLoad(path, n);
        if (file == nullptr)
            return -1;
        if (n > 0) {
            int filled = n < kMaxVectorFileCount ? n : kMaxVectorFileCount;
            reserve(filled);
            T value{};
            while (count < n && vectorvalue::Read(file, value)) {
                if (count % vectorvalue::kQuitCheckElements == 0)
                    EndIfQuitPending();
                add(value);
            }
            if (valuesRead != nullptr)
                *valuesRead = count;
            // The missing values repeat the last one read, up to the cap.
            long long extra = vectorvalue::ExtraBytes(value);
            long long most = extra > 0 ? kMaxRepeatedTextBytes / extra : filled;
            for (long long repeated = 0; count < filled && repeated < most; repeated++)
                add(value);
        }
        std::fclose(file);
        return n > count ? count : n;
    }

    void checkPos(int i) const
    {
        if (i < 0 || i >= count)
            vectorvalue::WrongPosition(i);
    }

    // Text forms of the string vector.
    template <class U = T, IfText<U> = 0>
    int add(const char* text) { return add(xqString(text)); }
    template <class U = T, IfText<U> = 0>
    int addBegin(const char* text) { return addBegin(xqString(text)); }
    template <class U = T, IfText<U> = 0>
    void set(int i, const char* text)
    {
        checkPos(i);
        store[head + i] = text;
    }
    template <class U = T, IfText<U> = 0>
    int fill(int n, const char* text) { return fill(n, xqString(text)); }
    template <class U = T, IfText<U> = 0>
    int find(const char* text, int from = 0) const
    {
        for (int i = from < 0 ? 0 : from; i < count; i++)
            if (store[head + i].Equals(text))
                return i;
        return -1;
    }
    template <class U = T, IfText<U> = 0>
    bool contains(const char* text) const { return find(text, 0) != -1; }
    template <class U = T, IfText<U> = 0>
    void remove(const char* text)
    {
        int i = find(text, 0);
        if (i != -1)
            removeAt(i);
    }
    // Standard output: "xqvector : ", each element followed by ", ", a line end.
    template <class U = T, IfText<U> = 0>
    void print() const { vectorvalue::Print(store + head, count); }

private:
    // More room: at least twice the elements, with the spare room at the front when it is
    // for inserting there, else at the back.
    void Grow(bool atFront)
    {
        if (count >= kMaxVectorSize)
            vectorvalue::TooLong(static_cast<long long>(count) + 1);
        int newRoom = count < 4 ? 8 : 2 * count;
        if (newRoom > kMaxVectorSize)
            newRoom = kMaxVectorSize;
        Relocate(newRoom, atFront ? newRoom - count : 0);
    }
    // Moves the elements into a new block of newRoom elements, starting at newHead.
    void Relocate(int newRoom, int newHead)
    {
        T* grown = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(newRoom)));
        for (int i = 0; i < count; i++) {
            new (grown + newHead + i) T(std::move(store[head + i]));
            store[head + i].~T();
        }
        ::operator delete(store);
        store = grown;
        room = newRoom;
        head = newHead;
    }
    // Removes n elements from position i on, moving the shorter side.
    void RemoveSpan(int i, int n)
    {
        T* first = store + head;
        if (i < count - i - n) {
            std::move_backward(first, first + i, first + i + n);
            for (int k = 0; k < n; k++)
                first[k].~T();
            head += n;
        } else {
            std::move(first + i + n, first + count, first + i);
            for (int k = count - n; k < count; k++)
                first[k].~T();
        }
        count -= n;
        if (count == 0)
            head = room / 2;
    }
    void SortAscending();

    T* store = nullptr;  // room elements' worth, the elements at head .. head + count - 1
    int head = 0;
    int count = 0;
    int room = 0;
};

// Ints equal in value cannot be told apart: any sort gives the selection sort's list.
template <>
inline void xqVector<int>::SortAscending()
{
    std::sort(store + head, store + head + count);
}

template <class T>
void xqVector<T>::SortAscending()
{
    if (count < 2)
        return;
    std::vector<bool> fixed(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
        fixed[static_cast<size_t>(i)] = vectorvalue::StaysInPlace(store[head + i]);
    auto before = [](const void* context, int a, int b) {
        const T* elements = static_cast<const T*>(context);
        return vectorvalue::Order(elements[b], elements[a]) < 0;
    };
    // The swaps are computed on the positions; the elements then follow them.
    std::vector<int> partner = vectorvalue::SelectionOrder(count, fixed, before, store + head);
    for (int i = 0; i < count; i++)
        if (partner[static_cast<size_t>(i)] != i)
            std::swap(store[head + i], store[head + partner[static_cast<size_t>(i)]]);
}
