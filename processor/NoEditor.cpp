// For programs that run the processor without a window (the reference renderer, the benchmarks):
// linked in place of the plug-in's editor, so that they carry neither the editor nor its artwork.
#include "processor/CvZunMusicAudioProcessor.h"

juce::AudioProcessorEditor* CvZunMusicAudioProcessor::createEditor()
{
    return nullptr;
}
