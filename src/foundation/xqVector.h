// xqVector<T>: the engine's list of values, for int, float and xqString.
//
// Every element is a separate heap copy owned by the vector; get returns a reference to
// the stored copy. Positions count from 0, and every positional access (get, set, last,
// swap, removeAt) goes through checkPos: a position outside the vector prints
// "\nxqvector::get wrong pos " and the position and ends the process with exit code 1.
// find, contains and remove never fail.
//
// Vector files are text: the count on the first line, then one value per line (ints "%d",
// floats "%f", strings as their text). Strings load back as words separated by white
// space, so a saved element with blanks comes back as several elements and an empty one
// is skipped. Values the file lacks read as 0, 0.0 or the empty text, but only up to
// kMaxVectorFileCount elements: a count line beyond it loads the values the file holds
// (at least that many elements), so a lying count never allocates for itself while a
// long vector loads back whole.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/PointerArray.h"
#include "foundation/xqString.h"

constexpr int kMaxVectorFileCount = 1 << 20;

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
void Write(std::FILE* file, int value);
void Write(std::FILE* file, float value);
void Write(std::FILE* file, const xqString& value);
// The next value of a vector file: ints and floats one per line, strings one word each.
// A value the file lacks reads as 0, 0.0 or the empty text, and the answer is false.
bool Read(std::FILE* file, int& out);
bool Read(std::FILE* file, float& out);
bool Read(std::FILE* file, xqString& out);
// Opens a vector file and reads its count line; null when the file cannot be opened.
std::FILE* OpenForLoad(const char* path, int& count);
std::FILE* OpenForSave(const char* path, int count);
void Print(xqString* const* cells, int count);
[[noreturn]] void WrongPosition(int position);
} // namespace vectorvalue

template <class T>
class xqVector {
    template <class U>
    using IfText = std::enable_if_t<std::is_same<U, xqString>::value, int>;

public:
    xqVector() = default;
    xqVector(const xqVector& other) { *this += other; }
    virtual ~xqVector() { free(); }

    // Appends a copy; returns the new size.
    int add(const T& value)
    {
        ArrayAdd(cells, new T(value), count);
        return count;
    }
    // Appends n elements made with new, taking them over, with one reallocation (readers
    // build long rows and lists this way in linear time).
    void adopt(T* const* elements, int n)
    {
        if (n <= 0)
            return;
        int first = count;
        ArrayResize(cells, count, n);
        for (int i = 0; i < n; i++)
            cells[first + i] = elements[i];
    }
    // Inserts a copy at position 0; returns the new size.
    int addBegin(const T& value)
    {
        ArrayPrepend(cells, new T(value), count);
        return count;
    }
    T& get(int i)
    {
        checkPos(i);
        return *cells[i];
    }
    const T& get(int i) const
    {
        checkPos(i);
        return *cells[i];
    }
    void set(int i, const T& value)
    {
        checkPos(i);
        *cells[i] = value;
    }
    T& last() { return get(count - 1); }
    int size() const { return count; }
    // Empties the vector, then n copies of value; returns the size.
    int fill(int n, const T& value)
    {
        T kept(value);  // value may be one of the elements about to go
        free();
        if (n > 0) {
            ArrayResize(cells, count, n);
            for (int i = 0; i < n; i++)
                cells[i] = new T(kept);
        }
        return count;
    }
    // First index >= from holding an equal element, else -1.
    int find(const T& value, int from = 0) const
    {
        for (int i = from < 0 ? 0 : from; i < count; i++)
            if (vectorvalue::Same(*cells[i], value))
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
        T* element = cells[i];
        ArrayRemoveAt(cells, count, i);
        delete element;
    }
    // Removes up to n elements from position i on (fewer when the vector ends first), with
    // one reallocation; checkPos(i) when n is positive.
    void removeRange(int i, int n)
    {
        if (n <= 0)
            return;
        checkPos(i);
        if (n > count - i)
            n = count - i;
        for (int k = i; k < i + n; k++) {
            delete cells[k];
            cells[k] = nullptr;
        }
        for (int k = i + n; k < count; k++) {
            cells[k - n] = cells[k];
            cells[k] = nullptr;
        }
        ArrayResize(cells, count, -n);
    }
    // Deletes every element and the array.
    void free()
    {
        if (cells == nullptr || count <= 0)
            return;
        ArrayResize(cells, count, -count);
    }
    void swap(int i, int j)
    {
        T held(get(i));
        set(i, get(j));
        set(j, held);
    }
    void reverse()
    {
        for (int i = 0; i < count / 2; i++)
            swap(i, count - 1 - i);
    }
    // Uses the C library's generator (srand seeds it).
    void shuffle()
    {
        for (int i = 0; i < count; i++)
            swap(i, std::rand() % count);
    }
    // Selection sort taking the first of equal minima; descending is ascending reversed.
    void sort(bool ascending)
    {
        if (cells != nullptr) {
            for (int i = 0; i < count; i++) {
                int best = i;
                for (int j = i + 1; j < count; j++)
                    if (compare(best, j) < 0)
                        best = j;
                if (best != i)
                    swap(i, best);
            }
        }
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
    // The copies join with one reallocation, so appending a long vector stays linear.
    xqVector& operator+=(const xqVector& other)
    {
        int n = other.count;  // fixed first: other may be this vector
        if (n <= 0)
            return *this;
        std::unique_ptr<T*[]> copies(new T*[n]);
        for (int i = 0; i < n; i++)
            copies[i] = new T(*other.cells[i]);
        adopt(copies.get(), n);
        return *this;
    }

    // Writes the count and one value per line; perror "Error opening file" when the file
    // cannot be opened.
    void save(const char* path) const
    {
        std::FILE* file = vectorvalue::OpenForSave(path, count);
        if (file == nullptr)
            return;
        for (int i = 0; i < count; i++)
            vectorvalue::Write(file, *cells[i]);
        std::fclose(file);
    }
    // Empties the vector, then reads it; returns the count read (the size loaded when the
    // count passes kMaxVectorFileCount), or -1 when the file cannot be opened. A count that
    // is not positive leaves the vector empty.
    int load(const char* path)
    {
        free();
        int n = 0;
        std::FILE* file = vectorvalue::OpenForLoad(path, n);
        if (file == nullptr)
            return -1;
        if (n > 0) {
            int filled = n < kMaxVectorFileCount ? n : kMaxVectorFileCount;
            ArrayResize(cells, count, filled);
            for (int i = 0; i < filled; i++) {
                cells[i] = new T();
                vectorvalue::Read(file, *cells[i]);
            }
            if (n > filled)
                loadPresent(file, n - filled);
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
        *cells[i] = text;
    }
    template <class U = T, IfText<U> = 0>
    int fill(int n, const char* text) { return fill(n, xqString(text)); }
    template <class U = T, IfText<U> = 0>
    int find(const char* text, int from = 0) const
    {
        for (int i = from < 0 ? 0 : from; i < count; i++)
            if (cells[i]->Equals(text))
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
    void print() const { vectorvalue::Print(cells, count); }

private:
    // Appends up to most further values, as many as the file still holds, with one
    // reallocation.
    void loadPresent(std::FILE* file, int most)
    {
        std::vector<T*> present;
        T value;
        while (static_cast<int>(present.size()) < most && vectorvalue::Read(file, value))
            present.push_back(new T(value));
        adopt(present.data(), static_cast<int>(present.size()));
    }

    int count = 0;          // number of elements
    T** cells = nullptr;    // owned, with every element; exactly count slots, null when empty
};
