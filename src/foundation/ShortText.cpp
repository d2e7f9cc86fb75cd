#include "foundation/ShortText.h"

#include <cstring>

void ShortText::Set(const char* text)
{
    if (text == nullptr) {
        Free();
        return;
    }
    // The text may lie in this one's own bytes: it is copied before they are given up.
    size_t length = std::strlen(text);
    if (length < static_cast<size_t>(kState)) {
        char copy[kState];
        std::memcpy(copy, text, length + 1);
        Free();
        std::memcpy(bytes_, copy, length + 1);
        bytes_[kState] = kInPlace;
        return;
    }
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    Free();
    heap_ = copy;
    bytes_[kState] = kOnHeap;
}

void ShortText::Free()
{
    if (bytes_[kState] == kOnHeap)
        delete[] heap_;
    bytes_[kState] = kAbsent;
}
