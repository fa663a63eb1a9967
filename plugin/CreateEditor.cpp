// The processor's window, made here where the processor and the editor meet, so that the processor
// library knows nothing of its editor.
#include "gui/CvZunMusicAudioProcessorEditor.h"
#include "processor/CvZunMusicAudioProcessor.h"

#include <memory>

juce::AudioProcessorEditor* CvZunMusicAudioProcessor::createEditor()
{
    auto editor = std::make_unique<CvZunMusicAudioProcessorEditor>(*this);
    editor->updateUnits(unitSystem.load());
    return editor.release();
}
