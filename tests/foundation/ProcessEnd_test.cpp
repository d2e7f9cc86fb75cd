#include "foundation/ProcessEnd.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>

#include "support/ChildRun.h"

namespace {

// Once installed, an allocation that fails ends the process with "out of memory" and exit
// code 1 (through EndProcess, so a host's hook sees it too), never with an exception that
// aborts.
TEST(ProcessEnd, AFailedAllocationEndsWithAMessageAndCodeOne)
{
    ruvtest::ChildResult r = ruvtest::RunInChild([] {
        InstallAllocationFailureEnd();
        std::new_handler handler = std::get_new_handler();
        if (handler != nullptr)
            handler();  // what operator new calls when the allocator has nothing left
        std::printf("returned");
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "\nout of memory\n");

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's allocator reports such a size itself
    r = ruvtest::RunInChild([] {
        InstallAllocationFailureEnd();
        volatile size_t huge = static_cast<size_t>(-1) / 2;
        char* block = new char[huge];
        std::printf("returned %p", static_cast<void*>(block));
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "\nout of memory\n");
#endif

    r = ruvtest::RunInChild([] {
        EndProcessHook = [](int code) { std::printf("hook %d", code); };
        EndOnAllocationFailure();
    });
    EXPECT_EQ(r.exitCode, 1) << "a hook that returns still ends the process";
    EXPECT_EQ(r.out, "\nout of memory\nhook 1");
}

} // namespace
