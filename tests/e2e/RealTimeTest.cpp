// The module's process call as a host's audio thread makes it, through the host's own instance:
// once the instance is prepared, a block neither allocates nor frees memory nor takes a lock but
// the framework's one callback lock, at every channel count up to 64, with the bypass switched and
// the parameters automated on the way. What is counted are the calls of the C allocator and the
// mutex locks on the calling thread inside the call, wherever they are made: the framework, the
// effect or the libraries under them.
#include "ModuleTest.h"
#include "tests/support/AllocationCounter.h"

#include <AAX_Enums.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
// The framework prepares the effect for blocks of up to this length when the host initialises it.
constexpr int preparedBlock = 1 << AAX_eAudioBufferLength_Max;
constexpr int longBlock = 2 * preparedBlock;
constexpr int blocks = 200;

struct BlockCounts
{
    long long allocations = 0;
    long long frees = 0;
    long long mutexLocks = 0;
};

// An instance with noise at its inputs, run block by block.
class CountedInstance
{
public:
    CountedInstance(PluginModule& module, int numChannels)
        : instance(module, { numChannels, rate, false }),
          inputs(static_cast<std::size_t>(numChannels), std::vector<float>(longBlock)),
          outputs(inputs)
    {
        std::mt19937 random(static_cast<unsigned>(numChannels));
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (auto& channel : inputs)
        {
            for (auto& sample : channel)
                sample = noise(random);
            inputPointers.push_back(channel.data());
        }
        for (auto& channel : outputs)
            outputPointers.push_back(channel.data());
    }

    // The host's work before the block is not counted; the process call is.
    BlockCounts run(int frames)
    {
        instance.beginBlock(position);
        const AllocationCounter counter;
        instance.processCall(inputPointers.data(), outputPointers.data(), frames);
        position += frames;
        return { counter.allocations(), counter.frees(), counter.mutexLocks() };
    }

    PluginInstance instance;

private:
    std::vector<std::vector<float>> inputs, outputs;
    std::vector<const float*> inputPointers;
    std::vector<float*> outputPointers;
    int64_t position = 0;
};

// What many blocks did beyond what they may: allocator calls, and blocks that took another number
// of locks than the callback lock.
struct Excess
{
    long long allocations = 0;
    long long frees = 0;
    int blocksWithOtherLocks = 0;

    void add(const BlockCounts& counts)
    {
        allocations += counts.allocations;
        frees += counts.frees;
        if (counts.mutexLocks != 1)
            ++blocksWithOtherLocks;
    }
};

// Blocks of several lengths up to maxBlock, one parameter moved before each and the bypass
// switched every eighth block, so that the filter ramps and crossfades and the bypass fades in and out.
Excess runAutomatedBlocks(CountedInstance& counted, int maxBlock, std::mt19937& random)
{
    static const std::array<std::string, 3> parameters { "D", "DA", "G" };
    const std::array<int, 6> lengths { 512, maxBlock, 1, 64, 333, 0 };
    std::uniform_real_distribution<double> value(0.0, 1.0);
    Excess excess;

    for (int block = 0; block < blocks; ++block)
    {
        counted.instance.setNormalized(parameters[static_cast<std::size_t>(block) % parameters.size()], value(random));
        if (block % 8 == 0)
            counted.instance.setNormalized("MasterBypassID", (block / 8) % 2 == 0 ? 1.0 : 0.0);
        excess.add(counted.run(lengths[static_cast<std::size_t>(block) % lengths.size()]));
    }
    return excess;
}

class RealTimeTest : public ModuleTest, public testing::WithParamInterface<int>
{};
} // namespace

TEST_P(RealTimeTest, ProcessCallAllocatesNothingAndLocksOnlyTheCallbackLock)
{
    PluginModule module(bundle());
    CountedInstance counted(module, GetParam());
    std::mt19937 random(7);

    const auto prepared = runAutomatedBlocks(counted, preparedBlock, random);
    EXPECT_EQ(prepared.allocations, 0) << "allocations in " << blocks << " blocks";
    EXPECT_EQ(prepared.frees, 0) << "frees in " << blocks << " blocks";
    EXPECT_EQ(prepared.blocksWithOtherLocks, 0) << "blocks that took another lock than the callback lock";

    // A block longer than any before: the framework prepares the effect again within the call. That
    // allocates, and the counter must see it (the module's allocations reach it); then the longer
    // blocks allocate nothing either.
    const auto longer = counted.run(longBlock);
    EXPECT_GT(longer.allocations, 0) << "the counter did not see the module prepare itself again";

    const auto afterLonger = runAutomatedBlocks(counted, longBlock, random);
    EXPECT_EQ(afterLonger.allocations, 0) << "allocations in " << blocks << " blocks after a longer one";
    EXPECT_EQ(afterLonger.frees, 0) << "frees in " << blocks << " blocks after a longer one";
    EXPECT_EQ(afterLonger.blocksWithOtherLocks, 0) << "blocks that took another lock than the callback lock";
}

// Stereo, 16 channels and Ambisonics of the orders 4 to 7 (25 to 64 channels).
INSTANTIATE_TEST_SUITE_P(ChannelCounts, RealTimeTest, testing::Values(2, 16, 25, 36, 49, 64),
                         [](const testing::TestParamInfo<int>& count) {
                             return std::to_string(count.param) + "Channels";
                         });
