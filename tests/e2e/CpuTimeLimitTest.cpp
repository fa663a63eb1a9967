#include "commands/CpuTimeLimit.h"

#include <gtest/gtest.h>

#include <thread>

// A limit on the work of a call, not on its wait: a thread that sleeps (as one reading a slow pipe
// blocks) far past the limit keeps this process alive. Its other side, a thread that turns for ever,
// is the hostile-header test through zunhost.
TEST(CpuTimeLimit, CountsOnlyTheTimeTheThreadWorks)
{
    for (int run = 0; run < 3; ++run)
    {
        const CpuTimeLimit limit(std::chrono::milliseconds(50), "zunhost: error: the limit counted a wait");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    SUCCEED();
}
