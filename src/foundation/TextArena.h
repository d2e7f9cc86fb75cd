// TextArena: texts copied side by side into one growing block and freed all at once. For
// the many small, equally long-lived texts of a compiled program (names, literals): copying
// one costs no allocation of its own, and a copy is known by where it lies in the block (a
// 32-bit number), which stays the same while the block grows and moves. 0 is never the
// place of a copy, so it can stand for "no text".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of the length bytes at text (which may lie in the arena itself), with a
    // terminator after them; returns where it lies. The arena ends the process when its
    // texts outgrow 32-bit places.
    uint32_t Copy(const char* text, size_t length);
    // The copy at place where (valid until the arena grows or is cleared).
    const char* At(uint32_t where) const { return bytes_.get() + where; }
    // The first byte of the block (null while the arena holds nothing); moves as it grows.
    const char* Base() const { return bytes_.get(); }
    // Frees every copy.
    void Clear();

private:
    std::unique_ptr<char[]> bytes_;  // room_ bytes, used_ of them taken; byte 0 is no copy's
    size_t used_ = 0;
    size_t room_ = 0;
};
