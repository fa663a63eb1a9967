// Loads and unloads the plug-in module many times in one process, as a host does when a session
// opens and closes: each cycle loads it, makes an instance, processes a few blocks (so the filter
// engine sets itself up) and unloads it again. Reports how the process's resident memory grows.
//   module_cycles MODULE CYCLES
// Prints the resident size after the warm-up cycles and at the end, the cycles run, and the growth
// per cycle as "growth-per-cycle-kB N" on the last line: the slope of the resident size over every
// cycle after the warm-up, fitted by least squares. One cycle can move the resident size by an
// allocator's whole arena, so a growth is judged over many: at least minimumTrendCycles after the
// warm-up, however few were asked for.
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
constexpr int minimumTrendCycles = 100;
constexpr int blockSize = 512;
constexpr int blocksPerCycle = 8;

long residentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The least-squares slope of values taken at 0, 1, 2, ...
double slope(const std::vector<double>& values)
{
    const double count = static_cast<double>(values.size());
    const double meanX = (count - 1.0) / 2.0;
    double meanY = 0.0;
    for (const double value : values)
        meanY += value / count;
    double covariance = 0.0, variance = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const double dx = static_cast<double>(i) - meanX;
        covariance += dx * (values[i] - meanY);
        variance += dx * dx;
    }
    return variance > 0.0 ? covariance / variance : 0.0;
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
    const int cycles = std::max(warmUpCycles + minimumTrendCycles, std::atoi(argv[2]));

    try
    {
        std::vector<double> resident; // after each cycle from the end of the warm-up on
        for (int cycle = 1; cycle <= cycles; ++cycle)
        {
            oneCycle(bundle);
            if (cycle >= warmUpCycles)
                resident.push_back(static_cast<double>(residentKilobytes()));
        }
        std::printf("resident-kB after %d cycles %.0f, after %d cycles %.0f\n", warmUpCycles, resident.front(), cycles,
                    resident.back());
        std::printf("cycles-run %d\n", cycles);
        std::printf("growth-per-cycle-kB %.1f\n", slope(resident));
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "module_cycles: %s\n", error.what());
        return 1;
    }
    return 0;
}
