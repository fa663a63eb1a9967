#include "gui/CvZunMusicAudioProcessorEditor.h"

#include <algorithm>
#include <cmath>

#include <gsl/pointers>

#include "BinaryData.h"
#include "gui/ProductInfo.h"
#include "processor/DistanceUnits.h"
#include "updatecheck/CheckUpdates.h"

namespace
{
constexpr int tickMilliseconds = 100;
constexpr int meteredChannels = VuManager::numMeteredChannels;
} // namespace

CvZunMusicAudioProcessorEditor::CvZunMusicAudioProcessorEditor(CvZunMusicAudioProcessor& owner)
    : juce::AudioProcessorEditor(owner),
      pluginProcessor(owner),
      display(owner.wrapperType)
{
    responseCurve.assign(static_cast<size_t>(curvePoints), 0.0);

    // One check per processor: the first editor starts it, and the worker marks it done.
    if (!pluginProcessor.updateCheckDone.load())
        startUpdateCheck();

    // The editor does not add itself to the processor's listeners: the processor's announcements
    // reach it through the processor's own relay, on the message thread only, once the framework has
    // made it the open editor and until it stops being that, before anything of it is torn down.
    setSize(750, 520);

    addAndMakeVisible(display);
    levelMeter.setNumChannels(1);
    addAndMakeVisible(levelMeter);
    addControlPair(distanceKnob, distanceLabel, false);
    unitsSwitch.listener = this;
    addAndMakeVisible(unitsSwitch);
    addControlPair(distanceAttKnob, distanceAttLabel, true);
    addControlPair(gainKnob, gainLabel, true);

    distanceAttLabel.addUnit(pluginProcessor.distanceAttParameter.unitText(), 0.0f);
    gainLabel.addUnit(pluginProcessor.gainParameter.unitText(), 0.0f);

    updateFromProcessor();
    startTimer(tickMilliseconds);

    distanceLabel.setExplicitFocusOrder(1);
    distanceAttLabel.setExplicitFocusOrder(4);
    gainLabel.setExplicitFocusOrder(6);
}

CvZunMusicAudioProcessorEditor::~CvZunMusicAudioProcessorEditor()
{
    stopTimer();

    // Closing the window waits for a running check: it owns nothing the editor frees.
    if (updateThread != nullptr)
    {
        updateThread->join();
        updateThread.reset();
    }
}

void CvZunMusicAudioProcessorEditor::addControlPair(CvKnob& knob, CvLabel& label, bool smallArt)
{
    knob.delegate = this;
    if (smallArt)
    {
        knob.knobSize = 0.5;
        knob.repaint();
    }
    addAndMakeVisible(knob);

    label.delegate = this;
    addAndMakeVisible(label);
}

void CvZunMusicAudioProcessorEditor::startUpdateCheck()
{
    // The request belongs to the worker once its thread runs; if the thread cannot start, the
    // request is freed here and the error ends the construction.
    auto request = std::make_unique<CheckUpdates>();
    request->feedUrl = ProductInfo::webAddress(ProductInfo::updateFeedPath);
    request->productTag = ProductInfo::productTag;
    request->currentVersion = ProductInfo::version;
    request->processor = &pluginProcessor;

    updateThread = std::make_unique<std::thread>(CheckUpdates::checkForUpdatesThread, request.get());
    request.release();
}

void CvZunMusicAudioProcessorEditor::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));

    const auto background = juce::ImageCache::getFromMemory(BinaryData::background_png, BinaryData::background_pngSize);
    g.drawImage(background, 0, 0, 750, 520, 0, 0, 1500, 1040);
}

void CvZunMusicAudioProcessorEditor::resized()
{
    const int w = getWidth();
    display.setBounds(5, 40, w - 30, 230);
    levelMeter.setBounds(w - 77, 61, 48, 126);
    distanceKnob.setBounds(89, 302, 152, 152);
    distanceLabel.setBounds(90, 478, 150, 15);
    unitsSwitch.setBounds(259, 286, 60, 40);
    distanceAttKnob.setBounds(580, 280, 70, 70);
    distanceAttLabel.setBounds(644, 310, 67, 15);
    gainKnob.setBounds(580, 433, 70, 70);
    gainLabel.setBounds(644, 463, 67, 15);
}

int CvZunMusicAudioProcessorEditor::getControlParameterIndex(juce::Component& component)
{
    for (int i = 0; i < 3; ++i)
        if (&component == &pair(i).knob)
            return pair(i).hostParameter.getParameterIndex();

    return -1;
}

CvZunMusicAudioProcessorEditor::ControlPair CvZunMusicAudioProcessorEditor::pair(int index)
{
    auto& p = pluginProcessor;
    switch (index)
    {
        case 0: return { distanceKnob, distanceLabel, *p.hostDistance, p.distanceParameter };
        case 1: return { distanceAttKnob, distanceAttLabel, *p.hostDistanceAtt, p.distanceAttParameter };
        default: return { gainKnob, gainLabel, *p.hostGain, p.gainParameter };
    }
}

std::optional<CvZunMusicAudioProcessorEditor::ControlPair>
CvZunMusicAudioProcessorEditor::pairOf(const juce::Component* widget)
{
    for (int i = 0; i < 3; ++i)
    {
        const auto candidate = pair(i);
        if (widget == &candidate.knob || widget == &candidate.label)
            return candidate;
    }
    return std::nullopt;
}

void CvZunMusicAudioProcessorEditor::notifySet(HostParameter& parameter, float normalisedValue)
{
    parameter.setValue(normalisedValue);
    parameter.sendValueChangedMessageToListeners(normalisedValue);
}

void CvZunMusicAudioProcessorEditor::timerCallback()
{
    const int outputs = pluginProcessor.getTotalNumOutputChannels();
    levelMeter.setNumChannels(std::min(outputs, meteredChannels));

    auto& peaks = pluginProcessor.vuManager.levels[VuManager::outputRow];
    for (int c = 0; c < outputs; ++c)
    {
        const double peak =
            c < meteredChannels ? peaks[static_cast<size_t>(c)]->exchange(0.0, std::memory_order_acq_rel) : 0.0;
        levelMeter.setValue(peak, c);
    }

    updateKnobsAndLabels();
}

void CvZunMusicAudioProcessorEditor::updateKnobsAndLabels()
{
    bool changed = false;

    for (int i = 0; i < 3; ++i)
    {
        auto p = pair(i);

        const double normalised = p.record.toNormalised(p.record.value.load());
        if (normalised != p.knob.value)
        {
            p.knob.setValue(normalised);
            changed = true;
        }

        // The user's typing is left alone; the curve follows the record meanwhile.
        const auto text = p.record.valueToText(p.record.value.load());
        if (text != p.label.rawValue)
        {
            if (!p.label.isBeingEdited())
                p.label.setText(text);
            changed = true;
        }
    }

    if (changed)
    {
        computeResponseCurve();
        display.plotView.setCurve(responseCurve.data(), curvePoints);
        display.repaint();
    }

    refreshDisplay();
    repaint();
}

void CvZunMusicAudioProcessorEditor::computeResponseCurve()
{
    const gsl::not_null<EqManagerDelegate*> delegate = pluginProcessor.eqManager.delegate;

    if (delegate->getWetRatio() == 0.0)
    {
        std::fill(responseCurve.begin(), responseCurve.end(), 0.0);
        return;
    }

    // 20 Hz upwards in equal steps of 3/201 decade.
    for (int i = 0; i < curvePoints; ++i)
    {
        const double frequency = 2.0 * std::pow(10.0, (3.0 / curvePoints) * i + 1.0);
        const double temperature = delegate->getTemperature();
        const double humidity = delegate->getHumidity();
        const double absorption = EqManager::freqToAbsor(temperature, humidity, frequency);
        const double attenuation = delegate->getDistance() * absorption;
        const double wet = delegate->getWetRatio();
        const double gain = std::pow(10.0, attenuation / -20.0);
        const double y = (1.0 - wet) + wet * gain;
        responseCurve[static_cast<size_t>(i)] = y == 0.0 ? -10000.0 : 20.0 * std::log10(y);
    }
}

void CvZunMusicAudioProcessorEditor::refreshDisplay()
{
    const auto shown = [](const ProcessorParameter& record) {
        return static_cast<float>(record.displayValue(record.value.load()));
    };

    display.setDistance(shown(pluginProcessor.distanceParameter));
    display.setDistanceAtt(shown(pluginProcessor.distanceAttParameter));
    display.setGain(shown(pluginProcessor.gainParameter));
    display.setImperial(pluginProcessor.unitSystem.load() == UnitSystem::Imperial);
    display.setUpdateAvailable(pluginProcessor.updateAvailable.load());
}

void CvZunMusicAudioProcessorEditor::updateFromProcessor()
{
    // An edit still open would land in the middle of the re-read; let it land first, so the
    // label, the record and the host parameter agree afterwards.
    commitOpenEdits();

    updateUnits(pluginProcessor.unitSystem.load());

    for (int i = 0; i < 3; ++i)
    {
        auto p = pair(i);
        p.record.storeValue(p.record.fromNormalised(p.hostParameter.getValue()));
        p.knob.setValue(p.record.toNormalised(p.record.value.load()));
        p.label.setText(p.record.valueToText(p.record.value.load()));
    }

    refreshDisplay();
}

void CvZunMusicAudioProcessorEditor::commitOpenEdits()
{
    // The label takes the typed text as it hides its editor, whatever the discard flag says.
    for (int i = 0; i < 3; ++i)
        if (pair(i).label.isBeingEdited())
            pair(i).label.hideEditor(true);
}

void CvZunMusicAudioProcessorEditor::updateUnits(UnitSystem unitSystem)
{
    const bool metric = unitSystem == UnitSystem::Metric;
    pluginProcessor.distanceParameter.useImperial = unitSystem == UnitSystem::Imperial;

    // The system's own units, metres or feet being the base the record's texts are in; a distance
    // typed in any unit is read by the record.
    distanceLabel.units.clear();
    for (const auto* unit : { &DistanceUnits::base(!metric), &DistanceUnits::large(!metric) })
        distanceLabel.addUnit(unit->name, unit->baseUnits == 1.0 ? -1.0f : static_cast<float>(unit->baseUnits));

    unitsSwitch.setOn(metric);
    updateKnobsAndLabels();
    refreshDisplay();
}

void CvZunMusicAudioProcessorEditor::audioProcessorParameterChanged(juce::AudioProcessor*, int, float)
{
    // The tick polls the records; nothing to do here.
}

void CvZunMusicAudioProcessorEditor::audioProcessorChanged(juce::AudioProcessor*,
                                                           const juce::AudioProcessorListener::ChangeDetails&)
{
    // Called on the message thread only (by the processor's relay).
    updateFromProcessor();
}

void CvZunMusicAudioProcessorEditor::cvSwitchChanged(CvSwitch* sender)
{
    if (sender != &unitsSwitch)
        return;

    // A distance being typed belongs to the units it was typed in: take it before they change.
    commitOpenEdits();

    const auto unitSystem = unitsSwitch.on ? UnitSystem::Metric : UnitSystem::Imperial;
    pluginProcessor.setUnitSystem(unitSystem);
    updateUnits(unitSystem);
}

void CvZunMusicAudioProcessorEditor::cvKnobChanged(CvKnob* knob)
{
    if (const auto p = pairOf(knob))
        notifySet(p->hostParameter, static_cast<float>(knob->value));
}

void CvZunMusicAudioProcessorEditor::cvKnobDefault(CvKnob* knob)
{
    if (const auto p = pairOf(knob))
        notifySet(p->hostParameter, static_cast<float>(p->record.toNormalised(p->record.defaultValue)));

    updateKnobsAndLabels();
}

void CvZunMusicAudioProcessorEditor::cvKnobBeginTouch(CvKnob* knob)
{
    if (const auto p = pairOf(knob))
        p->hostParameter.beginChangeGesture();
}

void CvZunMusicAudioProcessorEditor::cvKnobEndTouch(CvKnob* knob)
{
    if (const auto p = pairOf(knob))
        p->hostParameter.endChangeGesture();
}

void CvZunMusicAudioProcessorEditor::labelChanged(CvLabel* label)
{
    if (const auto p = pairOf(label))
    {
        // An unreadable text changes nothing: the label shows the value as it stands again.
        const bool read = p->record.setValueFromLabel(label->typedText, label->typedUnit);
        label->setText(p->record.valueToText(p->record.value.load()));
        if (read)
            notifySet(p->hostParameter, static_cast<float>(p->record.toNormalised(p->record.value.load())));
    }

    updateKnobsAndLabels();
}
