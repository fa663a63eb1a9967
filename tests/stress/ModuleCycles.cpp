// Loads and unloads the plug-in module many times in one process, as a host does when a session
// opens and closes: each cycle loads it, makes an instance, processes a few blocks (so the filter
// engine sets itself up) and unloads it again. Reports how the process's resident memory grows.
//   module_cycles MODULE CYCLES
// Prints the resident size after the warm-up cycles and at the end, and the growth per cycle in
// between, as "growth-per-cycle-kB N" on the last line.
#include "module/PluginInstance.h"
#include "module/PluginModule.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int warmUpCycles = 20; // caches of the system's libraries fill up in the first cycles
constexpr int blockSize = 512;
constexpr int blocksPerCycle = 8;

long residentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void oneCycle(const std::string& bundle)
{
    PluginModule module(bundle);
    PluginInstance instance(module, {});
    std::vector<float> left(blockSize), right(blockSize);
    for (int i = 0; i < blockSize; ++i)
        left[i] = right[i] = (i % 64 == 0) ? 1.0f : 0.0f;
    const float* inputs[] = { left.data(), right.data() };
    std::vector<float> outLeft(blockSize), outRight(blockSize);
    float* outputs[] = { outLeft.data(), outRight.data() };
    for (int block = 0; block < blocksPerCycle; ++block)
        instance.process(inputs, outputs, blockSize, static_cast<int64_t>(block) * blockSize);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: module_cycles MODULE CYCLES\n");
        return 2;
    }
    const std::string bundle = argv[1];
    const int cycles = std::max(warmUpCycles + 1, std::atoi(argv[2]));

    try
    {
        long afterWarmUp = 0;
        for (int cycle = 1; cycle <= cycles; ++cycle)
        {
            oneCycle(bundle);
            if (cycle == warmUpCycles)
                afterWarmUp = residentKilobytes();
        }
        const long atEnd = residentKilobytes();
        const double perCycle = static_cast<double>(atEnd - afterWarmUp) / (cycles - warmUpCycles);
        std::printf("resident-kB after %d cycles %ld, after %d cycles %ld\n", warmUpCycles, afterWarmUp, cycles, atEnd);
        std::printf("growth-per-cycle-kB %.1f\n", perCycle);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "module_cycles: %s\n", error.what());
        return 1;
    }
    return 0;
}
