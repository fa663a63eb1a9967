// The update feed as the server sends it: any bytes. Deciding whether it names a newer version
// must end promptly and safely whatever the text holds.
#include "gui/ProductInfo.h"
#include "updatecheck/CheckUpdates.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto feedText = juce::String::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    (void)CheckUpdates::feedNamesNewerVersion(feedText, ProductInfo::productTag, ProductInfo::version);
    return 0;
}
