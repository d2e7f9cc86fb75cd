#include "foundation/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(BlockPool, BlocksAreDistinctAlignedAndReused)
{
    BlockPool pool(24, BlockPool::kAlwaysPool);
    std::vector<char*> blocks;
    for (int i = 0; i < 3000; i++) {  // more than one chunk
        char* block = static_cast<char*>(pool.Take(24));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % sizeof(void*), 0u);
        std::memset(block, i & 0xFF, 24);
        blocks.push_back(block);
    }
    for (size_t i = 0; i < blocks.size(); i++)
        for (int j = 0; j < 24; j++)
            ASSERT_EQ(static_cast<unsigned char>(blocks[i][j]), i & 0xFF) << i;
    for (char* block : blocks)
        pool.Give(block, 24);
    // Given back, the blocks are handed out again before any new one.
    std::vector<char*> again;
    for (int i = 0; i < 3000; i++)
        again.push_back(static_cast<char*>(pool.Take(24)));
    std::sort(blocks.begin(), blocks.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, blocks);
    for (char* block : again)
        pool.Give(block, 24);

    // A larger request is served by the heap and given back there.
    void* big = pool.Take(100);
    std::memset(big, 1, 100);
    pool.Give(big, 100);
    pool.Give(nullptr, 24);
}

// A pool that starts with a chunk of one block grows chunk by chunk without handing a block
// out twice.
TEST(BlockPool, ASmallFirstChunkGrows)
{
    BlockPool pool(16, BlockPool::kAlwaysPool, 1);
    std::vector<char*> blocks;
    for (int i = 0; i < 5000; i++) {
        char* block = static_cast<char*>(pool.Take(16));
        std::memset(block, i & 0xFF, 16);
        blocks.push_back(block);
    }
    for (size_t i = 0; i < blocks.size(); i++)
        ASSERT_EQ(static_cast<unsigned char>(blocks[i][15]), i & 0xFF) << i;
    std::vector<char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    BlockPool none(16, BlockPool::kAlwaysPool, 0);  // taken as one block
    EXPECT_NE(none.Take(16), nullptr);
}

TEST(BlockPool, ArrayBlocksOfEverySize)
{
    for (size_t bytes : {size_t{8}, size_t{16}, size_t{24}, size_t{128}, size_t{129}, size_t{4096}}) {
        char* block = static_cast<char*>(TakeArrayBlock(bytes));
        std::memset(block, 7, bytes);
        GiveArrayBlock(block, bytes);
    }
}

}  // namespace
