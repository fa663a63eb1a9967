#include "ModuleTest.h"
#include "module/PluginInstance.h"
#include "module/PluginModule.h"

#include <unistd.h>

#include <fstream>

namespace
{
// A sanitizer's allocator keeps freed memory aside and maps shadow memory: resident memory then
// says nothing about leaks (the sanitizer's own leak check covers them).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool residentMemoryMeansSomething = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool residentMemoryMeansSomething = false;
#else
constexpr bool residentMemoryMeansSomething = true;
#endif
#else
constexpr bool residentMemoryMeansSomething = true;
#endif

// Resident memory of this process, in bytes.
long long residentBytes()
{
    long long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Loads the module, describes its effect, runs an instance for a few blocks and unloads it all
// again, as a host does when a session opens and closes.
void loadRunAndUnload(const std::string& bundle)
{
    PluginModule module(bundle);
    PluginInstance instance(module, {});
    std::vector<float> left(512, 0.25f), right(512, -0.25f);
    float* channels[] = { left.data(), right.data() };
    for (int block = 0; block < 4; ++block)
        instance.process(channels, channels, 512, block * 512);
}
} // namespace

// A host may load and unload a module many times in one session. Memory that stays behind with
// every unload adds up: here by the FFT library's planner state, which is lost with the library
// when nothing else in the process holds it, 224 kB a time before it was kept loaded.
TEST_F(ModuleTest, LoadingAndUnloadingOverAndOverKeepsMemoryFlat)
{
    if (!residentMemoryMeansSomething)
        GTEST_SKIP() << "resident memory is no measure of leaks under a sanitizer";

    for (int cycle = 0; cycle < 10; ++cycle) // let allocators and caches settle
        loadRunAndUnload(bundle());

    const long long before = residentBytes();
    constexpr int cycles = 100;
    for (int cycle = 0; cycle < cycles; ++cycle)
        loadRunAndUnload(bundle());
    const long long growth = residentBytes() - before;

    RecordProperty("growthPerCycleBytes", std::to_string(growth / cycles));
    EXPECT_LT(growth, 6LL << 20) << growth / cycles << " bytes per cycle";
}
