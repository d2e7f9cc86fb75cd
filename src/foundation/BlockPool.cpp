/*
 * Hands out fixed-size blocks cut in order from chunks, and reuses given-back blocks first through
 * a list threaded through their own bytes. Chunk sizes double up to kBlocksPerChunk. Oversized
 * requests, and all requests of a pool bypassed under AddressSanitizer, go straight to operator
 * new and delete, so Take and Give must see the same size. Shared pools serve small arrays by size
 * class.
 */
#include "foundation/BlockPool.h"

#include <algorithm>
#include <new>

// Under AddressSanitizer blocks are heap allocations of their own (see Mode).
#if defined(__SANITIZE_ADDRESS__)
#define RUV_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUV_POOL_BYPASS 1
#endif
#endif

#ifdef RUV_POOL_BYPASS
static const bool kSanitized = true;
#else
static const bool kSanitized = false;
#endif

// A free block holds the list link, so a block is at least one pointer and then rounded up: 12
// bytes with 8-byte pointers becomes 16. A first chunk of 0 blocks becomes 1, and one of 5000
// becomes 1024.
BlockPool::BlockPool(size_t blockSize, Mode mode, size_t firstChunkBlocks)
    : blockSize_(blockSize < sizeof(void*) ? sizeof(void*) : blockSize),
      nextChunkBlocks_(firstChunkBlocks < 1 ? 1 : std::min(firstChunkBlocks, kBlocksPerChunk)),
      pooled_(mode == kAlwaysPool || !kSanitized)
{
    // Every block keeps the alignment of a pointer.
    blockSize_ = (blockSize_ + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*);
}

BlockPool::~BlockPool()
{
    for (char* chunk : chunks_)
        delete[] chunk;
}

void* BlockPool::Take(size_t size)
{
    if (!pooled_ || size > blockSize_)
        return ::operator new(size);
    if (freeList_ != nullptr) {
        void* block = freeList_;
        freeList_ = *static_cast<void**>(block);
        return block;
    }
    if (unusedLeft_ == 0) {
        unused_ = new char[blockSize_ * nextChunkBlocks_];
        chunks_.push_back(unused_);
        unusedLeft_ = nextChunkBlocks_;
        // With a first chunk of 4 blocks the chunks hold 4, 8, 16 and so on up to 1024, then 1024
        // each.
        nextChunkBlocks_ = std::min(2 * nextChunkBlocks_, kBlocksPerChunk);
    }
    void* block = unused_;
    unused_ += blockSize_;
    unusedLeft_--;
    return block;
}

void BlockPool::Give(void* block, size_t size)
{
    if (block == nullptr)
        return;
    if (!pooled_ || size > blockSize_) {
        ::operator delete(block);
        return;
    }
    *static_cast<void**>(block) = freeList_;
    freeList_ = block;
}

namespace {

// The pool for a size up to 128 bytes (in 8, 16, 32, 64, 128), or null.
BlockPool* ArrayPool(size_t bytes)
{
    static BlockPool* pools[5] = {new BlockPool(8), new BlockPool(16), new BlockPool(32),
                                  new BlockPool(64), new BlockPool(128)};
    // A request of 20 bytes skips 8 and 16 and gets the 32-byte pool; 129 bytes gets null.
    for (int i = 0; i < 5; i++)
        if (bytes <= (size_t{8} << i))
            return pools[i];
    return nullptr;
}

}  // namespace

void* TakeArrayBlock(size_t bytes)
{
    BlockPool* pool = ArrayPool(bytes);
    return pool != nullptr ? pool->Take(bytes) : ::operator new(bytes);
}

void GiveArrayBlock(void* block, size_t bytes)
{
    BlockPool* pool = ArrayPool(bytes);
    if (pool != nullptr)
        pool->Give(block, bytes);
    else
        ::operator delete(block);
}

