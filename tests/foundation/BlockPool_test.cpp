#include "foundation/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(BlockPool, BlocksAreDistinctAlignedAndReused)
{
    BlockPool pool(24);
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
    for (int i = 0; i < 3000; i++)
        blocks[i] = static_cast<char*>(pool.Take(24));
    for (char* block : blocks)
        pool.Give(block, 24);

    // A larger request is served by the heap and given back there.
    void* big = pool.Take(100);
    std::memset(big, 1, 100);
    pool.Give(big, 100);
    pool.Give(nullptr, 24);
}

}  // namespace
