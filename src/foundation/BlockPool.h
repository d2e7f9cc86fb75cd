// BlockPool: equal blocks of memory for many small objects of one size, handed out from
// large chunks with no per-block bookkeeping. A block given back is reused by the next
// Take; chunks live as long as the pool. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

class BlockPool {
public:
    explicit BlockPool(size_t blockSize);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of the pool's size (a larger request gets its own heap allocation).
    void* Take(size_t size);
    // Gives back a block that Take returned for that size.
    void Give(void* block, size_t size);

private:
    static const size_t kBlocksPerChunk = 1024;
    size_t blockSize_;
    std::vector<char*> chunks_;  // owned (new[])
    void* freeList_ = nullptr;   // blocks given back, linked through their first bytes
    char* unused_ = nullptr;     // never handed out yet, in the last chunk
    size_t unusedLeft_ = 0;
};
