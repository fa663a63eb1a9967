// The state blob a host hands back to the processor: any bytes at all. Whatever they hold, the
// processor must neither crash nor hang, and every value it keeps stays a number within its range.
#include "FuzzSupport.h"
#include "ProcessorHarness.h"

#include "processor/CvZunMusicAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zunfuzz::initialiseJuce();
    zunfuzz::sharedProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& p = zunfuzz::sharedProcessor();
    p.setStateInformation(data, static_cast<int>(size));

    for (const auto* record : { &p.distanceParameter, &p.distanceAttParameter, &p.gainParameter })
        zunfuzz::requireWithinRange(*record);
    return 0;
}
