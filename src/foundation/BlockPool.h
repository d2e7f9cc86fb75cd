// BlockPool: equal blocks of memory for many small objects of one size, handed out from
// large chunks with no per-block bookkeeping. A block given back is reused by the next
// Take; chunks live as long as the pool. Main thread only.
// A pool may start with a small chunk (for pools that often stay small, such as one
// document's): each chunk after it is twice as large, up to the common chunk size.
#pragma once

#include <cstddef>
#include <vector>

class BlockPool {
public:
    // Under AddressSanitizer a pool normally hands each block out as a heap allocation of
    // its own, so that the sanitizer sees every block's life and leaks; kAlwaysPool keeps
    // pooling there too (the pool's own tests).
    enum Mode { kPoolUnlessSanitized, kAlwaysPool };
    explicit BlockPool(size_t blockSize, Mode mode = kPoolUnlessSanitized,
                       size_t firstChunkBlocks = kBlocksPerChunk);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of the pool's size (a larger request gets its own heap allocation).
    void* Take(size_t size);
    // Gives back a block that Take returned for that size.
    void Give(void* block, size_t size);

    static constexpr size_t kBlocksPerChunk = 1024;  // the common chunk size

private:
    size_t blockSize_;
    size_t nextChunkBlocks_;  // blocks in the next chunk
    bool pooled_;
    std::vector<char*> chunks_;  // owned (new[])
    void* freeList_ = nullptr;   // blocks given back, linked through their first bytes
    char* unused_ = nullptr;     // never handed out yet, in the last chunk
    size_t unusedLeft_ = 0;
};

// Blocks for small arrays, from pools by size (8, 16, 32, 64 and 128 bytes); a larger size
// is a heap allocation of its own. Give back with the size the block was taken with.
void* TakeArrayBlock(size_t bytes);
void GiveArrayBlock(void* block, size_t bytes);

// A std::allocator that takes arrays of exactly N elements from a pool of such blocks and
// everything else from the heap: for containers that usually stay at their first capacity.
template <class T, size_t N>
struct FirstBlockAllocator {
    using value_type = T;
    FirstBlockAllocator() = default;
    template <class U>
    FirstBlockAllocator(const FirstBlockAllocator<U, N>&) {}
    template <class U>
    struct rebind {
        using other = FirstBlockAllocator<U, N>;
    };
    T* allocate(size_t n)
    {
        if (n == N)
            return static_cast<T*>(Pool().Take(sizeof(T) * N));
        return static_cast<T*>(::operator new(sizeof(T) * n));
    }
    void deallocate(T* p, size_t n)
    {
        if (n == N)
            Pool().Give(p, sizeof(T) * N);
        else
            ::operator delete(p);
    }
    bool operator==(const FirstBlockAllocator&) const { return true; }
    bool operator!=(const FirstBlockAllocator&) const { return false; }

private:
    static BlockPool& Pool()
    {
        static BlockPool* pool = new BlockPool(sizeof(T) * N);
        return *pool;
    }
};

