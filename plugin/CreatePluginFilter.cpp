// The factory through which the framework's plug-in wrapper creates each instance.
#include "processor/CvZunMusicAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CvZunMusicAudioProcessor();
}
