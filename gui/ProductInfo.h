#pragma once

#include <juce_core/juce_core.h>

// Facts about the product that the editor shows, opens in the browser and checks for updates.
namespace ProductInfo
{
inline constexpr const char* version = "1.0.2";
inline constexpr const char* productTag = "corvath_zunmusic";
inline constexpr const char* webDomain = "www.corvath.com";

inline constexpr const char* manualPath = "/assets/files/support/ZunMusicManual.pdf";
inline constexpr const char* purchasesPath = "/mypurchases";
inline constexpr const char* updateFeedPath = "/version/corvath_zunmusic.xml";

// The HTTPS address of a path on the maker's web site.
inline juce::String webAddress(const char* path)
{
    return juce::String("https://") + webDomain + path;
}
} // namespace ProductInfo
