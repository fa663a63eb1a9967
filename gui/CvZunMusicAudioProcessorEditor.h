#pragma once

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/CvDisplay.h"
#include "gui/CvKnob.h"
#include "gui/CvLabel.h"
#include "gui/CvSwitch.h"
#include "gui/VuMeter.h"
#include "processor/CvZunMusicAudioProcessor.h"

// The plug-in's window, 750 x 520: information panel with the response plot, level meter, the
// Distance, Distance Att and Gain knobs with their value labels, and the units switch.
// It follows the processor by polling every 100 ms and turns the widgets' reports into host
// parameter changes, gestures and unit system changes. The processor's announcements (a restored
// state, a new unit system) reach it on the message thread while it is the processor's open editor.
class CvZunMusicAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::AudioProcessorListener,
                                       public CvSwitchListener,
                                       public CvKnobDelegate,
                                       private virtual CvLabelDelegate,
                                       private virtual juce::Timer
{
public:
    explicit CvZunMusicAudioProcessorEditor(CvZunMusicAudioProcessor& owner);
    ~CvZunMusicAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    int getControlParameterIndex(juce::Component& component) override;

    void audioProcessorParameterChanged(juce::AudioProcessor* changedProcessor, int parameterIndex,
                                        float newValue) override;
    void audioProcessorChanged(juce::AudioProcessor* changedProcessor,
                               const juce::AudioProcessorListener::ChangeDetails& details) override;
    void cvSwitchChanged(CvSwitch* sender) override;
    void cvKnobChanged(CvKnob* knob) override;
    void cvKnobDefault(CvKnob* knob) override;
    void cvKnobBeginTouch(CvKnob* knob) override;
    void cvKnobEndTouch(CvKnob* knob) override;

    // Installs the distance units of a unit system and refreshes the widgets.
    void updateUnits(UnitSystem unitSystem);
    // Compares every knob and label with the processor and refreshes what differs.
    void updateKnobsAndLabels();
    // Reads every host parameter into its record and sets every widget from it.
    void updateFromProcessor();

    CvZunMusicAudioProcessor& pluginProcessor;
    CvDisplay display;
    VuMeter levelMeter;
    CvKnob distanceKnob;
    CvLabel distanceLabel;
    CvSwitch unitsSwitch;
    CvKnob distanceAttKnob;
    CvLabel distanceAttLabel;
    CvKnob gainKnob;
    CvLabel gainLabel;
    std::vector<double> responseCurve;
    int curvePoints = 201;
    std::unique_ptr<std::thread> updateThread;

private:
    // A knob, its label, the host parameter it drives and the record it shows.
    struct ControlPair
    {
        CvKnob& knob;
        CvLabel& label;
        HostParameter& hostParameter;
        ProcessorParameter& record;
    };

    void labelChanged(CvLabel* label) override;
    void timerCallback() override;

    void addControlPair(CvKnob& knob, CvLabel& label, bool smallArt);
    ControlPair pair(int index);
    std::optional<ControlPair> pairOf(const juce::Component* widget);
    // Ends every open label edit, so the typed value reaches the record and the host first.
    void commitOpenEdits();
    void computeResponseCurve();
    void refreshDisplay();
    void startUpdateCheck();
    static void notifySet(HostParameter& parameter, float normalisedValue);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CvZunMusicAudioProcessorEditor)
};
