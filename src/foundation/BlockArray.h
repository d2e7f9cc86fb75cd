// BlockArray<T>: a number of objects made at once, in blocks of moderate size instead of one
// large array. A large array is memory of its own, fresh pages the system must clear and map
// one by one; moderate blocks come from memory the heap already holds, such as what a
// document read just before gave back. Objects never move. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

template <class T>
class BlockArray {
public:
    // Blocks stay below the size the C library would give memory of its own.
    static constexpr size_t kPerBlock = 64 * 1024 / sizeof(T) > 0 ? 64 * 1024 / sizeof(T) : 1;

    // Replaces the objects by count new ones, default-constructed in order.
    void Make(size_t count)
    {
        Clear();
        blocks_.reserve((count + kPerBlock - 1) / kPerBlock);
        for (size_t made = 0; made < count; made += kPerBlock)
            blocks_.emplace_back(new T[count - made < kPerBlock ? count - made : kPerBlock]);
        size_ = count;
    }
    // Destroys every object, block by block in order.
    void Clear()
    {
        blocks_.clear();
        size_ = 0;
    }
    size_t Size() const { return size_; }
    T& operator[](size_t i) const { return blocks_[i / kPerBlock][i % kPerBlock]; }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;  // owned; each full but the last
    size_t size_ = 0;
};
