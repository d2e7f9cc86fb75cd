// Pointer arrays: raw arrays of element pointers with a separate count, owned by the
// object that declares them.
//
// Rules kept by every operation:
//  - the array is allocated with new T*[] (free it with delete[]) and is null exactly when
//    count is 0; it never holds spare slots;
//  - adding, inserting, removing and swapping never create, copy or delete elements; only
//    ArrayResize, when it empties the array, deletes the elements (plain delete, which runs
//    the virtual destructor of polymorphic types);
//  - out-of-range positions are ignored.
//
// ArraySort orders with the element type's precedence test, an overload
//     bool ArrayPrecedes(const T* pivot, const T* element);
// declared beside the element type: true when element belongs before pivot.
#pragma once

#include <utility>

template <class T> struct ArrayElementOf { using type = T; };

// Changes the number of slots by delta. Emptying deletes every non-null element; new slots
// are null.
template <class T>
void ArrayResize(T**& array, int& count, int delta)
{
    if (array == nullptr) {
        if (delta > 0) {
            array = new T*[delta]();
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
    T** grown = new T*[newCount]();
    int kept = count < newCount ? count : newCount;
    for (int i = 0; i < kept; i++)
        grown[i] = array[i];
    delete[] array;
    array = grown;
    count = newCount;
}

template <class T>
void ArrayInsert(T**& array, typename ArrayElementOf<T>::type* element, int& count, int position)
{
    if (position < 0 || position > count)
        return;
    T** grown = new T*[count + 1];
    for (int i = 0; i < position; i++)
        grown[i] = array[i];
    grown[position] = element;
    for (int i = position; i < count; i++)
        grown[i + 1] = array[i];
    delete[] array;
    array = grown;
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

// Removes the slot at position; the element is not deleted.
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
    T** shrunk = new T*[count - 1];
    for (int i = 0, j = 0; i < count; i++)
        if (i != position)
            shrunk[j++] = array[i];
    delete[] array;
    array = shrunk;
    count--;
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

// Quicksort of the half-open range [low, high) with the middle slot as pivot (Lomuto
// partition); not stable. The smaller side is sorted by recursion, the larger by the
// loop, so the stack stays logarithmic whatever the order.
template <class T>
void ArraySort(int low, int high, T** array)
{
    while (low < high) {
        int middle = low + (high - low) / 2;
        ArraySwap(array[middle], array[low]);
        const T* pivot = array[low];
        int i = low;
        for (int j = low + 1; j < high; j++) {
            if (ArrayPrecedes(pivot, static_cast<const T*>(array[j]))) {
                i++;
                ArraySwap(array[i], array[j]);
            }
        }
        ArraySwap(array[low], array[i]);
        if (i - low < high - (i + 1)) {
            ArraySort(low, i, array);
            low = i + 1;
        } else {
            ArraySort(i + 1, high, array);
            high = i;
        }
    }
}
