// Pointer arrays: raw arrays of element pointers with a separate count, owned by the
// object that declares them.
//
// Rules kept by every operation:
//  - the array is allocated with new T*[] (free it with delete[]) and is null exactly when
//    count is 0. It has room for at least ArrayCapacity(count) slots, the next power of two,
//    so appending is amortised constant time (an array grows by doubling; removing never
//    reallocates but when the array empties). Only these operations may allocate an array
//    that they are later given;
//  - adding, inserting, removing and swapping never create, copy or delete elements; only
//    ArrayResize, when it empties the array, deletes the elements (plain delete, which runs
//    the virtual destructor of polymorphic types);
//  - out-of-range positions are ignored.
//
// ArraySort orders with the element type's precedence test, an overload
//     bool ArrayPrecedes(const T* pivot, const T* element);
// declared beside the element type: true when element belongs before pivot (the test may
// also hold for elements equal in its keys; those keep their order).
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

template <class T> struct ArrayElementOf { using type = T; };

// The slots an array of count elements has room for: the smallest power of two >= count
// (0 for none).
inline size_t ArrayCapacity(int count)
{
    if (count <= 0)
        return 0;
    size_t capacity = 1;
    while (capacity < static_cast<size_t>(count))
        capacity *= 2;
    return capacity;
}

// Makes room for newCount slots, keeping the first count; new slots are null.
template <class T>
void ArrayReserve(T**& array, int count, int newCount)
{
    if (array != nullptr && static_cast<size_t>(newCount) <= ArrayCapacity(count)) {
        for (int i = count; i < newCount; i++)
            array[i] = nullptr;
        return;
    }
    T** grown = new T*[ArrayCapacity(newCount)]();
    for (int i = 0; i < count; i++)
        grown[i] = array[i];
    delete[] array;
    array = grown;
}

// Changes the number of slots by delta. Emptying deletes every non-null element; new slots
// are null; a partial shrink only drops the slots past the new count (their elements are not
// deleted).
template <class T>
void ArrayResize(T**& array, int& count, int delta)
{
    if (array == nullptr) {
        if (delta > 0) {
            ArrayReserve(array, 0, delta);
            count = delta;
        }
        return;
    }
    int newCount = count + delta;
    if (newCount < 1) {
        for (int i = 0; i < count; i++)
            delete array[i];
        delete[] array;
        array = nullptr;
        count = 0;
        return;
    }
    if (newCount > count)
        ArrayReserve(array, count, newCount);
    count = newCount;
}

template <class T>
void ArrayInsert(T**& array, typename ArrayElementOf<T>::type* element, int& count, int position)
{
    if (position < 0 || position > count)
        return;
    ArrayReserve(array, count, count + 1);
    for (int i = count; i > position; i--)
        array[i] = array[i - 1];
    array[position] = element;
    count++;
}

template <class T>
void ArrayAdd(T**& array, typename ArrayElementOf<T>::type* element, int& count)
{
    ArrayInsert(array, element, count, count);
}

template <class T>
void ArrayPrepend(T**& array, typename ArrayElementOf<T>::type* element, int& count)
{
    ArrayInsert(array, element, count, 0);
}

// Index of the first slot holding that very pointer, or -1.
template <class T>
int ArrayFind(T* const* array, int count, const typename ArrayElementOf<T>::type* element)
{
    if (array == nullptr)
        return -1;
    for (int i = 0; i < count; i++)
        if (array[i] == element)
            return i;
    return -1;
}

template <class T>
bool ArrayContains(T* const* array, int count, const typename ArrayElementOf<T>::type* element)
{
    return ArrayFind(array, count, element) != -1;
}

// Removes the slot at position; the element is not deleted. The array is freed when it
// empties.
template <class T>
void ArrayRemoveAt(T**& array, int& count, int position)
{
    if (array == nullptr || position < 0 || position >= count)
        return;
    if (count == 1) {
        delete[] array;
        array = nullptr;
        count = 0;
        return;
    }
    for (int i = position; i < count - 1; i++)
        array[i] = array[i + 1];
    count--;
    array[count] = nullptr;
}

// Removes the first slot holding the element; the element is not deleted.
template <class T>
void ArrayRemove(T**& array, int& count, const typename ArrayElementOf<T>::type* element)
{
    int position = ArrayFind(array, count, element);
    if (position != -1)
        ArrayRemoveAt(array, count, position);
}

template <class T>
void ArraySwap(T& a, T& b)
{
    T held = a;
    a = b;
    b = held;
}

// Sorts the half-open range [low, high) by the precedence test, keeping the order of elements
// that are equal to it (neither strictly before the other; a test that also answers true for
// equal elements counts them as equal): O(n log n) whatever the keys, equal ones included.
// An empty or reversed range is left alone.
template <class T>
void ArraySort(int low, int high, T** array)
{
    if (array == nullptr || low < 0 || high - low < 2)
        return;
    std::stable_sort(array + low, array + high, [](const T* a, const T* b) {
        return ArrayPrecedes(b, a) && !ArrayPrecedes(a, b);
    });
}
