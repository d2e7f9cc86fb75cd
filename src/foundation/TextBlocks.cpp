/*
 * Hands out terminated copies from the unused tail of the block being filled, and opens a new
 * block only when the tail is too short. Blocks never move, so copies stay put until Clear frees
 * them all and sets the block size back to its first.
 */
#include "foundation/TextBlocks.h"

#include <cstring>

char* TextBlocks::Copy(const char* text)
{
    return text != nullptr ? Copy(text, std::strlen(text)) : nullptr;
}

char* TextBlocks::Copy(const char* text, size_t length)
{
    const size_t needed = length + 1;
    char* copy;
    if (needed <= unusedLeft_) {
        copy = unused_;
        unused_ += needed;
        unusedLeft_ -= needed;
    } else if (needed > nextBlock_ / 2) {
        // A long text gets a block of its own; the block being filled stays in use.
        blocks_.emplace_back(new char[needed]);
        copy = blocks_.back().get();
    } else {
        // Block sizes double from 256 up to 64 KiB. For example, a 100-byte text with too little
        // tail left opens a 256-byte block, leaves 155 bytes unused, and makes the next block 512.
        blocks_.emplace_back(new char[nextBlock_]);
        copy = blocks_.back().get();
        unused_ = copy + needed;
        unusedLeft_ = nextBlock_ - needed;
        if (nextBlock_ < kLargestBlock)
            nextBlock_ *= 2;
    }
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

void TextBlocks::Adopt(char* block)
{
    if (block != nullptr)
        blocks_.emplace_back(block);
}

void TextBlocks::Clear()
{
    blocks_.clear();
    unused_ = nullptr;
    unusedLeft_ = 0;
    nextBlock_ = kFirstBlock;
}
