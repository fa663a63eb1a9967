#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "HelpButton.h"
#include "PlotView.h"

// The information panel: distance, output level, attenuation and gain, the plug-in format and
// version, a line of rotating notices that links to the purchases page, the response plot and the
// help button. It shows what the editor last told it and reads nothing itself. Its 400 ms timer
// turns the notices: each is drawn for six ticks and left out for two.
class CvDisplay : public juce::Component, public juce::Timer
{
public:
    explicit CvDisplay(juce::AudioProcessor::WrapperType wrapperType);
    ~CvDisplay() override;

    void setDistance(float distance);
    void setDistanceAtt(float distanceAtt);
    void setGain(float gain);
    void setImperial(bool isImperial);
    void setUpdateAvailable(bool available);

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // The distance number and unit as drawn, and the output level text, for the current values.
    juce::String distanceText() const;
    juce::String distanceUnitText() const;
    juce::String outputLevelText() const;

    float shownDistance = 0.0f;
    float shownDistanceAtt = 0.0f;
    float shownGain = 0.0f;
    bool imperial = true;
    int tickCount = 0;
    bool updateNoticeAdded = false;
    int noticeIndex = 0;
    juce::StringArray messageList;
    HelpButton helpButton;
    PlotView plotView;
    juce::String formatName;

private:
    bool inNoticeLink(const juce::MouseEvent& event) const;
    bool distanceInLargeUnit() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CvDisplay)
};
