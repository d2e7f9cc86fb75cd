#include "foundation/TextArena.h"

#include <cstring>

const char* TextArena::Copy(const char* text, size_t length)
{
    size_t needed = length + 1;
    if (needed > left_) {
        // A text longer than a block gets a block of its own; the current one stays in use.
        if (needed > kBlockSize / 4) {
            char* own = new char[needed];
            blocks_.push_back(own);
            std::memcpy(own, text, length);
            own[length] = 0;
            return own;
        }
        free_ = new char[kBlockSize];
        blocks_.push_back(free_);
        left_ = kBlockSize;
    }
    char* copy = free_;
    std::memcpy(copy, text, length);
    copy[length] = 0;
    free_ += needed;
    left_ -= needed;
    return copy;
}

void TextArena::Clear()
{
    for (char* block : blocks_)
        delete[] block;
    blocks_.clear();
    free_ = nullptr;
    left_ = 0;
}
