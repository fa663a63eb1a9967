// The state blob a host hands back to the processor: any bytes at all. Whatever they hold, the
// processor must neither crash nor hang, and every value it keeps stays a number within its range.
#include "FuzzSupport.h"

#include "processor/CvZunMusicAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
CvZunMusicAudioProcessor& processor()
{
    // One instance for the whole run: building a processor per input would spend the time on
    // filter design instead of the state reader.
    static auto* const instance = new CvZunMusicAudioProcessor;
    return *instance;
}

void requireWithinRange(const ProcessorParameter& record)
{
    const double value = record.value.load();
    if (! std::isfinite(value) || value < record.minValue || value > record.maxValue)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zunfuzz::initialiseJuce();
    processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& p = processor();
    p.setStateInformation(data, static_cast<int>(size));

    for (const auto* record : { &p.distanceParameter, &p.distanceAttParameter, &p.gainParameter })
        requireWithinRange(*record);
    return 0;
}
