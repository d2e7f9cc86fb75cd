// TextBlocks: texts copied side by side into blocks that never move, and freed all at once.
// For the many small texts of one tag-tree document (names and texts of its nodes): a copy
// costs no allocation of its own, stays where it is and stays writable (a reader may shorten
// it in place) until the blocks are cleared. A block read from elsewhere (a whole file) can
// be handed over and is freed with the others. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class TextBlocks {
public:
    TextBlocks() = default;
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;

    // A copy of text with its terminator; null for null.
    char* Copy(const char* text);
    // A copy of the length bytes at text, terminated.
    char* Copy(const char* text, size_t length);
    // Takes over an array made with new[]: it is freed with the blocks.
    void Adopt(char* block);
    // Frees every copy and every block taken over.
    void Clear();

private:
    static constexpr size_t kFirstBlock = 256;
    static constexpr size_t kLargestBlock = 64 * 1024;

    std::vector<std::unique_ptr<char[]>> blocks_;  // owned
    char* unused_ = nullptr;  // the rest of the block being filled
    size_t unusedLeft_ = 0;
    size_t nextBlock_ = kFirstBlock;  // size of the next block to fill
};
