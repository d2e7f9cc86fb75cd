#include "foundation/BlockPool.h"

#include <new>

// Under AddressSanitizer every block is a heap allocation of its own, so the sanitizer
// still sees each block's life.
#if defined(__SANITIZE_ADDRESS__)
#define RUV_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUV_POOL_BYPASS 1
#endif
#endif

BlockPool::BlockPool(size_t blockSize)
    : blockSize_(blockSize < sizeof(void*) ? sizeof(void*) : blockSize)
{
    // Every block keeps the alignment of a pointer.
    blockSize_ = (blockSize_ + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*);
}

BlockPool::~BlockPool()
{
    for (char* chunk : chunks_)
        delete[] chunk;
}

#ifdef RUV_POOL_BYPASS

void* BlockPool::Take(size_t size) { return ::operator new(size); }

void BlockPool::Give(void* block, size_t) { ::operator delete(block); }

#else

void* BlockPool::Take(size_t size)
{
    if (size > blockSize_)
        return ::operator new(size);
    if (freeList_ != nullptr) {
        void* block = freeList_;
        freeList_ = *static_cast<void**>(block);
        return block;
    }
    if (unusedLeft_ == 0) {
        unused_ = new char[blockSize_ * kBlocksPerChunk];
        chunks_.push_back(unused_);
        unusedLeft_ = kBlocksPerChunk;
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
    if (size > blockSize_) {
        ::operator delete(block);
        return;
    }
    *static_cast<void**>(block) = freeList_;
    freeList_ = block;
}

#endif
