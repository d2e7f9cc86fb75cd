// TextArena: texts copied into large blocks and freed all at once. For the many small,
// equally long-lived texts of a compiled program (names, literals): copying one costs no
// allocation of its own, and freeing them all costs one release per block.
#pragma once

#include <cstddef>
#include <vector>

class TextArena {
public:
    TextArena() = default;
    ~TextArena() { Clear(); }
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of the length bytes at text, with a terminator after them; valid until Clear.
    const char* Copy(const char* text, size_t length);
    // Frees every copy.
    void Clear();

private:
    static const size_t kBlockSize = 64 * 1024;
    std::vector<char*> blocks_;  // owned (new[])
    char* free_ = nullptr;       // next free byte of the last block
    size_t left_ = 0;            // bytes free there
};
