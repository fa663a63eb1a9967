// The identifiers an AAX host knows each pair of main layouts by. The framework numbers the layouts its
// AAX support knew (up to 7.1.2 and third-order Ambisonics); the module's wrapper offers the immersive
// beds and higher-order scenes as well (plugin/AAXWrapperFormats.patch), which the framework would all
// number 0, so that every pair of them shared one identifier. They are numbered on after the framework's
// layouts, in the wrapper's format order: each pair gets an identifier of its own, and the pairs of the
// framework's layouts keep theirs, which saved sessions hold.
#include "processor/CvZunMusicAudioProcessor.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace
{
using Set = juce::AudioChannelSet;

// The framework's set of the same bed with the LFE or the side heights, less those channel types.
Set without(Set set, std::initializer_list<Set::ChannelType> types)
{
    for (auto type : types)
        set.removeChannel(type);

    return set;
}

// The layouts after the framework's, in the wrapper's format order: 5.0.2, 5.1.2, 5.0.4, 5.1.4, 7.0.4,
// 7.1.4, 7.0.6, 7.1.6, 9.0.4, 9.1.4, 9.0.6, 9.1.6 and Ambisonics of orders 4 to 7. The framework's
// ambisonic channel types end at fifth order: orders 6 and 7 are discrete channels in ACN order.
const std::array<Set, 16>& immersiveLayouts()
{
    static const std::array<Set, 16> layouts {
        without(Set::create5point1point2(), { Set::LFE }),
        Set::create5point1point2(),
        without(Set::create5point1point4(), { Set::LFE }),
        Set::create5point1point4(),
        Set::create7point0point4(),
        Set::create7point1point4(),
        without(Set::create7point1point6(), { Set::LFE }),
        Set::create7point1point6(),
        without(Set::create9point1point6(), { Set::LFE, Set::topSideLeft, Set::topSideRight }),
        without(Set::create9point1point6(), { Set::topSideLeft, Set::topSideRight }),
        without(Set::create9point1point6(), { Set::LFE }),
        Set::create9point1point6(),
        Set::ambisonic(4),
        Set::ambisonic(5),
        Set::discreteChannels(49),
        Set::discreteChannels(64),
    };
    return layouts;
}

// The number after the framework's: it numbers "disabled" and its 18 layouts from 0.
constexpr int firstImmersiveNumber = 19;

// The layout's number when it is one of the immersive layouts, else 0.
int immersiveNumber(const Set& layout)
{
    const auto& layouts = immersiveLayouts();
    const auto found = std::find(layouts.begin(), layouts.end(), layout);
    return found != layouts.end() ? firstImmersiveNumber + static_cast<int>(found - layouts.begin()) : 0;
}
} // namespace

juce::int32 CvZunMusicAudioProcessor::getAAXPluginIDForMainBusConfig(const juce::AudioChannelSet& mainInputLayout,
                                                                     const juce::AudioChannelSet& mainOutputLayout,
                                                                     bool idForAudioSuite) const
{
    const int input = immersiveNumber(mainInputLayout);
    const int output = immersiveNumber(mainOutputLayout);

    // An immersive side counts as disabled (0) for the framework, and its own number takes that place.
    const auto framework = juce::AudioProcessor::getAAXPluginIDForMainBusConfig(
        input != 0 ? Set::disabled() : mainInputLayout, output != 0 ? Set::disabled() : mainOutputLayout,
        idForAudioSuite);
    return framework + (input << 8) + output;
}
