/*
 * Copies texts end to end into one growing block, each followed by a terminator, and returns the
 * copy's offset as its 32-bit place. Offsets, unlike pointers, stay valid when the block is
 * reallocated. Clear drops the block, and the next Copy starts again at place 1.
 */
#include "foundation/TextArena.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/ProcessEnd.h"

uint32_t TextArena::Copy(const char* text, size_t length)
{
    if (used_ == 0)
        used_ = 1;  // byte 0 is no copy's
    size_t where = used_;
    // This check comes before adding, so where + length + 1 never passes UINT32_MAX and every
    // place fits the returned uint32_t.
    if (length >= UINT32_MAX - where) {
        FatalEnd("\nscript texts too long\n");
    }
    size_t needed = where + length + 1;
    if (needed > room_) {
        // The text may lie in the block, which growing moves: it is copied over first.
        size_t newRoom = room_ < 4096 ? 4096 : 2 * room_;
        // For example, with room 4096 and 20000 bytes needed, the room doubles to 8192, then
        // 16384, then 32768.
        while (newRoom < needed)
            newRoom *= 2;
        std::unique_ptr<char[]> grown(new char[newRoom]);
        if (bytes_ != nullptr)
            std::memcpy(grown.get(), bytes_.get(), used_);
        if (bytes_ != nullptr && text >= bytes_.get() && text < bytes_.get() + used_)
            text = grown.get() + (text - bytes_.get());
        bytes_ = std::move(grown);
        room_ = newRoom;
    }
    std::memmove(bytes_.get() + where, text, length);
    bytes_[where + length] = 0;
    used_ = needed;
    return static_cast<uint32_t>(where);
}

void TextArena::Clear()
{
    bytes_.reset();
    used_ = 0;
    room_ = 0;
}
