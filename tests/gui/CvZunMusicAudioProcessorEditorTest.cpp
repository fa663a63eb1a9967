/*
 * Tests the plug-in editor against a real processor from ProcessorFixture, with a ListenerRecorder
 * logging the parameter begin, set and end events a host would receive. Widgets push user changes
 * straight into the processor's records and host parameters. Processor changes reach the widgets
 * on the editor's 100 ms timer tick, while state restores, unit changes and resets reach them at
 * once or through a message posted to the message thread. Most tests call the tick directly
 * instead of waiting, and pump the message loop only when a timer or a posted message must run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "../processor/ProcessorFixture.h"
#include "GuiTestSupport.h"
#include "gui/CvZunMusicAudioProcessorEditor.h"
#include "tests/support/ListenerRecorder.h"
#include "tests/support/TypedValues.h"

namespace
{
using Events = std::vector<juce::String>;

juce::String setEvent(int index, double normalised)
{
    // Matches the recorder's text for a value change: the normalised value is narrowed to float,
    // as host parameters hold it, then printed with six decimals.
    return "set " + juce::String(index) + " " + juce::String(static_cast<float>(normalised), 6);
}

class EditorTest : public ProcessorFixture
{
protected:
    EditorTest()
    {
        // Let the processor's start-up touch of every parameter pass before anything records.
        static_cast<juce::Timer&>(*processor).timerCallback();
        processor->updateCheckDone = true; // no network from these tests
        // Opened as the framework opens it, so that it is the processor's open editor.
        editor.reset(dynamic_cast<CvZunMusicAudioProcessorEditor*>(processor->createEditorIfNeeded()));
        // The recorder is attached after the window opens, so everything it logs comes from the
        // test's own actions.
        processor->addListener(&host);
    }

    ~EditorTest() override
    {
        // The editor goes first, while the processor and recorder it reports to still exist.
        editor.reset();
        processor->removeListener(&host);
    }

    // The editor's 100 ms timer, a private base of the editor.
    juce::Timer& timer() { return (juce::Timer&)*editor; }
    // One tick, without waiting for it.
    void tick() { timer().timerCallback(); }

    // A state blob of a processor with the given values.
    juce::MemoryBlock stateWith(double distance, double distanceAtt, double gain)
    {
        // A second processor that shares the settings folder; its state blob is what a host would
        // pass back to restore these values.
        CvZunMusicAudioProcessor other(settingsFolder());
        other.distanceParameter.storeValue(distance);
        other.distanceAttParameter.storeValue(distanceAtt);
        other.gainParameter.storeValue(gain);
        juce::MemoryBlock blob;
        other.getStateInformation(blob);
        return blob;
    }

    ListenerRecorder host; // what the host would see of the plug-in's parameters
    std::unique_ptr<CvZunMusicAudioProcessorEditor> editor;
};
} // namespace

TEST_F(EditorTest, IsAFixedSizeWindow)
{
    EXPECT_EQ(editor->getWidth(), 750);
    EXPECT_EQ(editor->getHeight(), 520);
    EXPECT_FALSE(editor->isResizable());
}

TEST_F(EditorTest, TabMovesThroughTheValueLabelsFromDistanceToGain)
{
    // Left to their places alone, tab would visit Distance Att first and Distance last.
    const auto traverser = editor->createKeyboardFocusTraverser();
    EXPECT_EQ(traverser->getDefaultComponent(editor.get()), &editor->distanceLabel);
    EXPECT_EQ(traverser->getNextComponent(&editor->distanceLabel), &editor->distanceAttLabel);
    EXPECT_EQ(traverser->getNextComponent(&editor->distanceAttLabel), &editor->gainLabel);
    EXPECT_EQ(traverser->getPreviousComponent(&editor->distanceLabel), nullptr);
}

TEST_F(EditorTest, TellsTheFrameworkWhichParameterEachKnobControls)
{
    EXPECT_EQ(editor->getControlParameterIndex(editor->distanceKnob), 0);
    EXPECT_EQ(editor->getControlParameterIndex(editor->distanceAttKnob), 1);
    EXPECT_EQ(editor->getControlParameterIndex(editor->gainKnob), 2);
    for (juce::Component* other :
         { (juce::Component*)&editor->distanceLabel, (juce::Component*)&editor->unitsSwitch,
           (juce::Component*)&editor->display, (juce::Component*)&editor->levelMeter, (juce::Component*)editor.get() })
        EXPECT_EQ(editor->getControlParameterIndex(*other), -1);
}

TEST_F(EditorTest, ShowsTheProcessorsValuesFromTheStart)
{
    EXPECT_EQ(editor->distanceKnob.value,
              processor->distanceParameter.toNormalised(processor->distanceParameter.value));
    EXPECT_EQ(editor->gainKnob.value, processor->gainParameter.toNormalised(processor->gainParameter.value));
    // The raw value is in feet, the units the window opens in here, and the curve already holds
    // 201 points.
    EXPECT_EQ(editor->distanceLabel.rawValue, "90.0");
    EXPECT_EQ(editor->distanceLabel.getText(), "90.0 ft");
    EXPECT_EQ(editor->distanceAttLabel.getText(), "1.5 dB");
    EXPECT_EQ(editor->gainLabel.getText(), "0.0 dB");
    EXPECT_EQ(editor->display.distanceText(), "90");
    EXPECT_EQ(editor->display.distanceUnitText(), "feet");
    EXPECT_FLOAT_EQ(editor->display.shownDistanceAtt, 1.5f);
    EXPECT_EQ(editor->display.plotView.numPoints, 201);
    EXPECT_TRUE(editor->display.messageList.isEmpty());
    EXPECT_TRUE(host.take().empty()) << "opening the window changes nothing in the host";
}

TEST_F(EditorTest, OneTickFollowsAHostParameterChange)
{
    processor->hostGain->setValueNotifyingHost(0.75f);
    processor->hostDistance->setValueNotifyingHost(1.0f);
    host.take();
    // 0.75 has reached the host parameter, but the window hasn't read the processor yet.
    EXPECT_NE(editor->gainKnob.value, 0.75); // nothing but the tick updates the window

    tick();
    EXPECT_EQ(editor->gainKnob.value, processor->gainParameter.toNormalised(processor->gainParameter.value));
    EXPECT_NEAR(editor->gainKnob.value, 0.75, 1e-6);
    EXPECT_EQ(editor->gainLabel.rawValue, processor->gainParameter.valueToText(processor->gainParameter.value));
    EXPECT_EQ(editor->distanceKnob.value,
              processor->distanceParameter.toNormalised(processor->distanceParameter.value));
    // Normalised 1.0 is the top of the distance range, 500 ft.
    EXPECT_EQ(editor->distanceLabel.getText(), "500.0 ft");
    EXPECT_EQ(editor->display.distanceText(), "500");
    EXPECT_FLOAT_EQ(editor->display.shownGain,
                    float(processor->gainParameter.displayValue(processor->gainParameter.value)));
    EXPECT_TRUE(host.take().empty()) << "following the host sends nothing back";
}

TEST_F(EditorTest, TheRunningTimerFollowsAutomation)
{
    processor->hostDistanceAtt->setValueNotifyingHost(1.0f);
    // Here the running timer, not tick(), moves the label; normalised 1.0 is 18 dB, the top of the
    // range.
    guitest::pumpUntil([this] { return editor->distanceAttLabel.rawValue == "18.0"; });
    EXPECT_EQ(editor->distanceAttLabel.getText(), "18.0 dB");
    EXPECT_EQ(editor->distanceAttKnob.value, 1.0);
}

TEST_F(EditorTest, AStateRestoreReachesTheWindowAtOnce)
{
    // 100 m, 6 dB of attenuation and a linear gain of 2.0, shown as 328.1 ft and about 6.0 dB.
    const auto blob = stateWith(100.0, 6.0, 2.0);
    processor->setStateInformation(blob.getData(), int(blob.getSize()));

    EXPECT_EQ(editor->distanceLabel.getText(), "328.1 ft");
    EXPECT_EQ(editor->distanceAttLabel.getText(), "6.0 dB");
    EXPECT_EQ(editor->gainLabel.getText(), "6.0 dB");
    EXPECT_EQ(editor->distanceKnob.value,
              processor->distanceParameter.toNormalised(processor->distanceParameter.value));
    // The last point lies at 2 * 10^(3 * 200 / 201 + 1) Hz, about 19.3 kHz, scaled by the restored
    // distance of 100 m.
    EXPECT_NEAR(editor->display.plotView.points[200],
                -100.0 * EqManager::freqToAbsor(14, 74, 2.0 * std::pow(10.0, 600.0 / 201 + 1)), 1e-3);
}

TEST_F(EditorTest, AStateRestoreOnAHostThreadReachesTheWindowOnTheMessageThread)
{
    timer().stopTimer(); // only the re-read may update the widgets here
    const auto blob = stateWith(10.0, 3.0, 0.5);
    // A restore off the message thread doesn't touch widgets; the editor's re-read arrives as a
    // posted message.
    std::thread hostThread([&] { processor->setStateInformation(blob.getData(), int(blob.getSize())); });
    hostThread.join();
    EXPECT_EQ(editor->distanceAttLabel.getText(), "1.5 dB") << "widgets are touched on the message thread only";

    EXPECT_TRUE(guitest::pumpUntil([this] { return editor->distanceLabel.getText() != "90.0 ft"; }));
    // 10 m is 32.8 ft, and a linear gain of 0.5 is about -6.0 dB.
    EXPECT_EQ(editor->distanceLabel.getText(), "32.8 ft");
    EXPECT_EQ(editor->distanceAttLabel.getText(), "3.0 dB");
    EXPECT_EQ(editor->gainLabel.getText(), "-6.0 dB");
}

TEST_F(EditorTest, AnOpenEditEndsBeforeARestoreSoLabelRecordAndHostAgree)
{
    guitest::clickLabel(editor->distanceAttLabel);
    // The text is set in the open editor without committing it, so when the restore comes the
    // value exists only in the editor.
    editor->distanceAttLabel.getCurrentTextEditor()->setText("5", false);

    const auto blob = stateWith(10.0, 3.0, 0.5);
    processor->setStateInformation(blob.getData(), int(blob.getSize()));

    EXPECT_FALSE(editor->distanceAttLabel.isBeingEdited());
    // The edit is committed when the restore arrives: 5 reaches the record, the label and the host
    // parameter, and the test expects it to stand rather than the blob's 3.0.
    EXPECT_NEAR(processor->distanceAttParameter.value, 5.0, 1e-5);
    EXPECT_EQ(editor->distanceAttLabel.rawValue, "5.0");
    EXPECT_EQ(processor->hostDistanceAtt->getValue(), float(processor->distanceAttParameter.toNormalised(5.0)));
    EXPECT_EQ(editor->gainLabel.getText(), "-6.0 dB") << "the rest of the restore still lands";
}

TEST_F(EditorTest, TicksMoveTheLatestPeaksIntoTheMeter)
{
    auto& peaks = processor->vuManager.levels[VuManager::outputRow];
    peaks[0]->store(0.5);
    peaks[1]->store(1.0);

    tick();
    EXPECT_EQ(editor->levelMeter.numChannels, 2);
    EXPECT_EQ(editor->levelMeter.level[0], 0.5);
    // A peak of 1.0 marks its channel as clipped.
    EXPECT_TRUE(editor->levelMeter.clipped.test(1));
    EXPECT_EQ(peaks[0]->load(), 0.0) << "each peak is taken once";

    tick(); // no new block: the held levels halve
    EXPECT_EQ(editor->levelMeter.level[0], 0.25);
    EXPECT_EQ(editor->levelMeter.level[1], 0.5);
}

TEST_F(EditorTest, MeterShowsAtMostSixteenOutputs)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        int channels;
        long long columns;
    };
    // 24 channels show 16 columns, one channel shows one column, and a disabled bus shows none.
    for (const auto& c : { Case { 24, 16 }, Case { 16, 16 }, Case { 1, 1 }, Case { 0, 0 } })
    {
        juce::AudioProcessor::BusesLayout layout;
        if (c.channels > 0)
        {
            layout.inputBuses.add(Set::discreteChannels(c.channels));
            layout.outputBuses.add(Set::discreteChannels(c.channels));
        }
        else
        {
            layout.inputBuses.add(Set::disabled());
            layout.outputBuses.add(Set::disabled());
        }
        ASSERT_TRUE(processor->setBusesLayout(layout)) << c.channels;

        // All peaks are filled, including those beyond the layout's channels, so the check below
        // can tell which ones the tick took.
        for (auto& peak : processor->vuManager.levels[VuManager::outputRow])
            peak->store(0.25);
        tick();
        EXPECT_EQ(editor->levelMeter.numChannels, c.columns) << c.channels;
        // Peaks the tick read are reset to 0; peaks past the channel count keep the 0.25 they were
        // given.
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(processor->vuManager.levels[VuManager::outputRow][size_t(k)]->load(), k < c.channels ? 0.0 : 0.25)
                << c.channels << " " << k;
    }
}

TEST_F(EditorTest, DraggingAKnobDrivesItsHostParameterInsideAGesture)
{
    auto& knob = editor->distanceAttKnob;
    const double start = knob.value;
    knob.mouseDown(guitest::mouseAt(knob, { 35, 35 }));
    knob.mouseDrag(guitest::mouseAt(knob, { 45, 35 }));
    knob.mouseUp(guitest::mouseAt(knob, { 45, 35 }));

    // 10 px to the right adds 10 / 200 = 0.05, as on a bare knob.
    const double moved = start + 10.0 / 200.0;
    EXPECT_EQ(host.take(), (Events { "begin 1", setEvent(1, moved), "end 1" }));
    EXPECT_EQ(processor->hostDistanceAtt->getValue(), float(moved));
    const auto& record = processor->distanceAttParameter;
    // The record holds the float normalised value mapped back and narrowed to float, so the
    // comparison can be exact.
    EXPECT_EQ(record.value, double(float(record.fromNormalised(float(moved)))));

    // The label and the display wait for the next tick.
    tick();
    EXPECT_EQ(editor->distanceAttLabel.rawValue, record.valueToText(record.value));
    EXPECT_EQ(editor->display.shownDistanceAtt, float(record.value));
}

TEST_F(EditorTest, WheelStepsFormOneGestureOnTheirParameter)
{
    auto& knob = editor->gainKnob;
    const double start = knob.value;
    knob.mouseWheelMove(guitest::mouseAt(knob, { 35, 35 }), guitest::wheel(0.5f));
    knob.mouseWheelMove(guitest::mouseAt(knob, { 35, 35 }), guitest::wheel(-0.25f));
    const double first = start + double(0.5f / 10.0f);
    const double second = first + double(-0.25f / 10.0f);
    // The two wheel steps share one begin; 0.5 / 10 and -0.25 / 10 are divided in float as the
    // knob does.
    EXPECT_EQ(host.take(), (Events { "begin 2", setEvent(2, first), setEvent(2, second) }));

    // The end comes from the knob's timer, so the message loop has to run.
    EXPECT_TRUE(guitest::pumpUntil([this] { return !host.events.empty(); }));
    EXPECT_EQ(host.take(), Events { "end 2" });
    EXPECT_EQ(processor->hostGain->getValue(), float(second));
}

TEST_F(EditorTest, AltClickResetsToTheDefaultAndTheWidgetsFollowAtOnce)
{
    processor->hostGain->setValueNotifyingHost(0.9f);
    tick();
    host.take();

    auto& knob = editor->gainKnob;
    knob.mouseDown(guitest::mouseAt(knob, { 35, 35 }, guitest::altKey));
    // The gain's default is set at once as normalised 0.5623348, and the gesture stays open until
    // the knob's timer ends it.
    EXPECT_EQ(host.take(), (Events { "begin 2", setEvent(2, 0.5623348) }));
    EXPECT_FLOAT_EQ(processor->hostGain->getValue(), 0.5623348f);
    EXPECT_EQ(knob.value, processor->gainParameter.toNormalised(processor->gainParameter.value));
    // The label and the knob follow without a tick.
    EXPECT_EQ(editor->gainLabel.getText(), "0.0 dB");

    EXPECT_TRUE(guitest::pumpUntil([this] { return !host.events.empty(); }));
    EXPECT_EQ(host.take(), Events { "end 2" });
}

TEST_F(EditorTest, TypedValuesReachRecordHostAndKnobOnTheSameCall)
{
    processor->setUnitSystem(UnitSystem::Metric);
    editor->updateUnits(UnitSystem::Metric);
    host.take();

    struct Case
    {
        CvLabel* label;
        int index;
        const char* typed;
        const char* rawValue;
        double record;
    };
    // Metric distance tops out at 152.4 m (500 ft), so 200 and 0,5 km clamp to it, and -5 clamps
    // to 0. Gain in decibels is stored as linear amplitude: 6 dB gives 10^(6/20) ≈ 1.995, and -inf
    // gives 0. Distance attenuation clamps 30 to 18.
    const Case cases[] = {
        { &editor->distanceLabel, 0, "200", "152.4", 152.4000000006 },
        { &editor->distanceLabel, 0, "0,5 km", "152.4", 152.4000000006 },
        { &editor->distanceLabel, 0, "40", "40.0", 40.0 },
        { &editor->distanceLabel, 0, "-5", "0.00", 0.0 },
        { &editor->gainLabel, 2, "-inf", "-\xe2\x88\x9e", 0.0 },
        { &editor->gainLabel, 2, "6", "6.0", double(float(std::pow(10.0f, 6.0f / 20.0f))) },
        { &editor->distanceAttLabel, 1, "30 db", "18.0", 18.0 },
        { &editor->distanceAttLabel, 1, "2,5", "2.5", 2.5 },
    };

    for (const auto& c : cases)
    {
        guitest::clickLabel(*c.label);
        guitest::typeIntoLabel(*c.label, c.typed);

        // The three arrays share the order distance, distance attenuation, gain, so c.index picks
        // matching members.
        const auto& record = *std::array { &processor->distanceParameter, &processor->distanceAttParameter,
                                           &processor->gainParameter }[size_t(c.index)];
        auto* hostParameter =
            std::array { processor->hostDistance, processor->hostDistanceAtt, processor->hostGain }[size_t(c.index)];
        auto* knob = std::array { &editor->distanceKnob, &editor->distanceAttKnob, &editor->gainKnob }[size_t(c.index)];
        const float normalised = float(record.toNormalised(c.record));

        EXPECT_NEAR(record.value, c.record, 1e-5) << c.typed;
        EXPECT_EQ(c.label->rawValue, juce::String::fromUTF8(c.rawValue)) << c.typed;
        EXPECT_EQ(hostParameter->getValue(), normalised) << c.typed;
        // A typed value reaches the host as a single set event, with no begin or end around it.
        EXPECT_EQ(host.take(), Events { setEvent(c.index, normalised) }) << c.typed;
        EXPECT_EQ(knob->value, record.toNormalised(record.value)) << c.typed;
    }
}

// A distance typed with its unit is that distance whichever units the editor shows; a bare
// number is in the units shown; the label keeps showing the editor's own units.
TEST_F(EditorTest, DistancesTypedWithAUnitMeanThatUnitInEitherSystem)
{
    // Metres per foot, from 3.280839895 feet per metre.
    const double foot = 1.0 / 3.280839895;
    struct Case
    {
        UnitSystem units;
        const char* typed;
        double metres;
        const char* shown;
    };
    // 30 m is 98.4 ft, 100 ft is 30.5 m, and 0.01 mi is 52.8 ft or 16.1 m. The typeset minus in
    // the last case reads as a negative, which clamps to 0.
    const Case cases[] = {
        { UnitSystem::Imperial, "30 m", 30.0, "98.4 ft" },
        { UnitSystem::Imperial, "30m", 30.0, "98.4 ft" },
        { UnitSystem::Imperial, "0,1 km", 100.0, "328.1 ft" },
        { UnitSystem::Imperial, "100 metres", 100.0, "328.1 ft" },
        { UnitSystem::Imperial, "100 ft", 100.0 * foot, "100.0 ft" },
        { UnitSystem::Imperial, "100", 100.0 * foot, "100.0 ft" },
        { UnitSystem::Imperial, "0.01 mi", 52.8 * foot, "52.8 ft" },
        { UnitSystem::Metric, "100 ft", 100.0 * foot, "30.5 m" },
        { UnitSystem::Metric, "100 feet", 100.0 * foot, "30.5 m" },
        { UnitSystem::Metric, "0,01mi", 52.8 * foot, "16.1 m" },
        { UnitSystem::Metric, "40", 40.0, "40.0 m" },
        { UnitSystem::Metric, "0.1 km", 100.0, "100.0 m" },
        { UnitSystem::Metric,
          "\xe2\x88\x92"
          "5 m",
          0.0, "0.00 m" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        processor->setUnitSystem(c.units);
        // Both the processor and the editor are switched, so the label's unit table matches the
        // system under test.
        editor->updateUnits(c.units);
        guitest::clickLabel(editor->distanceLabel);
        guitest::typeIntoLabel(editor->distanceLabel, juce::String::fromUTF8(c.typed));

        EXPECT_NEAR(processor->distanceParameter.value.load(), c.metres, 1e-4);
        EXPECT_EQ(editor->distanceLabel.getText(), c.shown);
    }

    // The gain reads a typeset minus too.
    guitest::clickLabel(editor->gainLabel);
    guitest::typeIntoLabel(editor->gainLabel, juce::String::fromUTF8("\xe2\x88\x92"
                                                                     "6"));
    EXPECT_EQ(editor->gainLabel.getText(), "-6.0 dB");
}

// Every text of the shared table means the same typed into a value label as read by the effect for
// its host: the same stored value, or, when the effect cannot read it, no change at all and the label
// showing the value as it stands. (zunhost's --set-text is held to the same table end to end.)
TEST_F(EditorTest, TypedTextsMeanWhatTheEffectReadsAndUnreadableOnesChangeNothing)
{
    struct Control
    {
        CvLabel& label;
        HostParameter* hostParameter;
        ProcessorParameter& record;
        float start; // normalised, away from every value of the table
    };
    // Keyed by the ids of the shared table; each control starts at normalised 0.3.
    const std::map<std::string, Control> controls {
        { "D", { editor->distanceLabel, processor->hostDistance, processor->distanceParameter, 0.3f } },
        { "DA", { editor->distanceAttLabel, processor->hostDistanceAtt, processor->distanceAttParameter, 0.3f } },
        { "G", { editor->gainLabel, processor->hostGain, processor->gainParameter, 0.3f } },
    };

    for (const auto& c : TypedValues::cases())
    {
        const auto control = controls.find(c.id);
        if (control == controls.end())
            continue; // the editor has no bypass field
        const auto& [label, hostParameter, record, start] = control->second;
        const auto text = juce::String::fromUTF8(c.text);
        SCOPED_TRACE(testing::Message() << c.id << (c.metric ? " metric '" : " imperial '") << c.text << "'");

        const auto units = c.metric ? UnitSystem::Metric : UnitSystem::Imperial;
        processor->setUnitSystem(units);
        editor->updateUnits(units);
        // Moves the host parameter and the window to the start value with a tick, and returns the
        // resulting record value, the baseline for an unreadable text.
        const auto startAt = [&] {
            hostParameter->setValueNotifyingHost(start);
            tick();
            return record.value.load();
        };
        // The tolerance is relative for values above 1 and an absolute 1e-5 below.
        const auto near = [&](double value) {
            return testing::DoubleNear(value, 1e-5 * std::max(1.0, std::abs(value)));
        };

        // The effect's reader, as a host asks it.
        const double before = startAt();
        // The effect's reader may return a normalised value outside 0 to 1; setValue gets it
        // clamped, as a host would do.
        const float normalised = hostParameter->getValueForText(text);
        hostParameter->setValue(std::clamp(normalised, 0.0f, 1.0f));
        if (c.outcome == TypedValues::Outcome::unreadable)
        {
            EXPECT_EQ(normalised, start) << "the effect answers with the value it has";
            EXPECT_EQ(record.value.load(), before);
        }
        else
        {
            EXPECT_THAT(record.value.load(), near(c.stored)) << "through the host";
            // An outcome is clamped exactly when the reading falls outside the normalised range.
            EXPECT_EQ(normalised < 0.0f || normalised > 1.0f, c.outcome == TypedValues::Outcome::clamped);
        }

        // The editor's label.
        startAt();
        const auto shownBefore = label.getText();
        // Drops the events startAt caused, so the check below sees only the label's.
        host.take();
        guitest::clickLabel(label);
        guitest::typeIntoLabel(label, text);
        if (c.outcome == TypedValues::Outcome::unreadable)
        {
            EXPECT_EQ(record.value.load(), before);
            EXPECT_EQ(hostParameter->getValue(), start);
            EXPECT_TRUE(host.take().empty()) << "the host hears of no change";
            EXPECT_EQ(label.getText(), shownBefore) << "the label shows the value as it stands again";
        }
        else
        {
            EXPECT_THAT(record.value.load(), near(c.stored)) << "typed into the label";
            // A readable text leaves the label showing the stored value as the record formats it.
            EXPECT_EQ(label.rawValue, record.valueToText(record.value.load()));
        }
    }
}

TEST_F(EditorTest, TheUnitsSwitchChangesTheUnitSystemAndTheDistanceUnits)
{
    const auto settingsFile = settingsFolder().getChildFile("Corvath/ZunMusic/ZunMusic.settings");

    auto& sw = editor->unitsSwitch;
    // The switch starts off, in imperial; one press turns it on and switches to metric, which is
    // also written to the settings file.
    sw.mouseDown(guitest::mouseAt(sw, { 10, 10 }));

    EXPECT_EQ(processor->unitSystem.load(), UnitSystem::Metric);
    EXPECT_TRUE(settingsFile.loadFileAsString().contains("metric"));
    EXPECT_TRUE(sw.on);
    EXPECT_FALSE(processor->distanceParameter.useImperial);
    // Metres and kilometres shown; feet and miles are still read when typed (see the typed units test).
    ASSERT_EQ(editor->distanceLabel.units.size(), 2u);
    EXPECT_EQ(editor->distanceLabel.units[0].name, "m");
    EXPECT_EQ(editor->distanceLabel.units[0].factor, -1.0);
    EXPECT_EQ(editor->distanceLabel.units[1].name, "km");
    EXPECT_EQ(editor->distanceLabel.units[1].factor, 1000.0);
    // 90 ft is 27.4 m, shown in metres because it is below 1000.
    EXPECT_EQ(editor->distanceLabel.getText(), "27.4 m");
    EXPECT_FALSE(editor->display.imperial);
    EXPECT_EQ(editor->display.distanceText(), "27.4");
    EXPECT_TRUE(host.take().empty()) << "units change no parameter";

    // A positive wheel delta turns the switch off, back to imperial.
    sw.mouseWheelMove(guitest::mouseAt(sw, { 10, 10 }), guitest::wheel(0.5f));
    EXPECT_EQ(processor->unitSystem.load(), UnitSystem::Imperial);
    EXPECT_TRUE(settingsFile.loadFileAsString().contains("imperial"));
    EXPECT_EQ(editor->distanceLabel.getText(), "90.0 ft");
    ASSERT_EQ(editor->distanceLabel.units.size(), 2u);
    EXPECT_EQ(editor->distanceLabel.units[0].name, "ft");
    EXPECT_EQ(editor->distanceLabel.units[1].name, "mi");
    EXPECT_EQ(editor->distanceLabel.units[1].factor, 5280.0);
    EXPECT_TRUE(editor->display.imperial);

    // Miles typed in are taken as 5280 feet each.
    guitest::clickLabel(editor->distanceLabel);
    guitest::typeIntoLabel(editor->distanceLabel, "0.05 mi");
    // 0.05 * 5280 = 264 ft.
    EXPECT_EQ(editor->distanceLabel.getText(), "264.0 ft");
    EXPECT_NEAR(processor->distanceParameter.value, 264.0 / 3.280839895, 1e-4);
}

TEST_F(EditorTest, ResponseCurveIsTheAbsorptionOverTheDistanceAt201Frequencies)
{
    // Normalised 1.0 is 500 ft; the other two give shorter distances.
    for (const float normalisedDistance : { 1.0f, 0.5f, 0.37f })
    {
        processor->hostDistance->setValueNotifyingHost(normalisedDistance);
        tick();

        const double distance = processor->getDistance();
        const auto& points = editor->display.plotView.points;
        ASSERT_EQ(editor->display.plotView.numPoints, 201);
        ASSERT_EQ(editor->responseCurve.size(), 201u);

        // From 20 Hz in steps of 3/201 decade, so the last point lies near 19.3 kHz.
        for (int i = 0; i < 201; ++i)
        {
            // At i = 0 this gives 2 * 10^1 = 20 Hz.
            const double frequency = 2.0 * std::pow(10.0, 3.0 / 201.0 * i + 1.0);
            const double expected = -distance * EqManager::freqToAbsor(14.0, 74.0, frequency);
            EXPECT_NEAR(points[size_t(i)], expected, 1e-9 * std::max(1.0, std::abs(expected))) << i;
        }
        // The curve ends lower than it starts.
        EXPECT_LT(points[200], points[0]);
    }

    // At zero distance every point is exactly 0.
    processor->hostDistance->setValueNotifyingHost(0.0f);
    tick();
    for (double point : editor->display.plotView.points)
        EXPECT_EQ(point, 0.0);
}

TEST_F(EditorTest, TheCurveIsRecomputedOnlyWhenAWidgetChanged)
{
    auto& plot = editor->display.plotView;
    plot.numPoints = 0; // marks whether the next tick hands over a curve

    // With nothing changed, the tick hands over no curve and numPoints stays at 0.
    tick();
    EXPECT_EQ(plot.numPoints, 0);

    processor->hostDistanceAtt->setValueNotifyingHost(0.8f); // changes no point, but a label
    tick();
    // A changed label alone is enough to hand over a freshly computed curve of 201 points.
    EXPECT_EQ(plot.numPoints, 201);
}

TEST_F(EditorTest, ShowsTheUpdateNoticeOnTheTickAfterTheFlag)
{
    tick();
    EXPECT_TRUE(editor->display.messageList.isEmpty());
    processor->updateAvailable = true;
    // The notice appears on the first tick after the processor raises updateAvailable.
    tick();
    EXPECT_EQ(editor->display.messageList, juce::StringArray("Update available at www.corvath.com"));
}

TEST_F(ProcessorFixture, CreateEditorOpensTheWindowInTheProcessorsUnits)
{
    // Set before createEditorIfNeeded, so the window opens in metric.
    processor->updateCheckDone = true;
    processor->setUnitSystem(UnitSystem::Metric);
    std::unique_ptr<juce::AudioProcessorEditor> created(processor->createEditorIfNeeded());
    auto* editor = dynamic_cast<CvZunMusicAudioProcessorEditor*>(created.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(&editor->pluginProcessor, processor.get());
    // The switch is on in metric.
    EXPECT_TRUE(editor->unitsSwitch.on);
    EXPECT_EQ(editor->distanceLabel.getText(), "27.4 m");

    // A unit change made elsewhere (another window of the same instance) reaches this one at once.
    processor->setUnitSystem(UnitSystem::Imperial);
    EXPECT_FALSE(editor->unitsSwitch.on);
    EXPECT_EQ(editor->distanceLabel.getText(), "90.0 ft");
    EXPECT_TRUE(editor->display.imperial);
}

TEST_F(ProcessorFixture, AnOpenDistanceEditIsTakenInTheUnitsItWasTypedInWhenTheUnitsSwitchFlips)
{
    processor->updateCheckDone = true;
    std::unique_ptr<juce::AudioProcessorEditor> created(processor->createEditorIfNeeded());
    auto& editor = dynamic_cast<CvZunMusicAudioProcessorEditor&>(*created);

    guitest::clickLabel(editor.distanceLabel);
    editor.distanceLabel.getCurrentTextEditor()->setText("100", false); // feet, as the label shows
    auto& sw = editor.unitsSwitch;
    // Flipping to metric ends the open edit first, so 100 is read as feet: 100 / 3.280839895 =
    // 30.48 m, shown as 30.5 m.
    sw.mouseDown(guitest::mouseAt(sw, { 10, 10 }));

    const auto& record = processor->distanceParameter;
    EXPECT_EQ(processor->unitSystem.load(), UnitSystem::Metric);
    EXPECT_FALSE(editor.distanceLabel.isBeingEdited());
    EXPECT_NEAR(record.value, 100.0 / 3.280839895, 1e-4);
    EXPECT_EQ(editor.distanceLabel.getText(), "30.5 m");
    // The record and the host parameter agree after the commit.
    EXPECT_EQ(record.value, double(float(record.fromNormalised(processor->hostDistance->getValue()))));
}

TEST_F(ProcessorFixture, AClosedWindowHearsNothingMore)
{
    processor->updateCheckDone = true;
    juce::MemoryBlock blob;
    processor->getStateInformation(blob);
    // The thread is joined, so any message the restore posts is already queued when this returns.
    const auto restoreOnAHostThread = [&] {
        std::thread([&] { processor->setStateInformation(blob.getData(), int(blob.getSize())); }).join();
    };
    // Messages arrive in the order they were posted: once this one has, so has what came before it.
    const auto deliverPending = [] {
        const auto delivered = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([delivered] { *delivered = true; });
        EXPECT_TRUE(guitest::pumpUntil([delivered] { return *delivered; }));
    };

    // A restore announced on a host thread while the window is open, still on its way when it closes.
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
    restoreOnAHostThread();
    // The window is closed while the posted message is still queued; delivering it must not reach
    // the deleted window.
    editor.reset();
    deliverPending();

    // The window is no longer the processor's open editor: announcing a change reaches no dead window.
    processor->setStateInformation(blob.getData(), int(blob.getSize()));
    // With no editor open, restores on the message thread and on a host thread must post nothing
    // that needs one.
    restoreOnAHostThread();
    deliverPending();
    // Passing means nothing failed along the way.
    SUCCEED();
}

TEST_F(EditorTest, WidgetsThatAreNotItsOwnChangeNothing)
{
    CvKnob strayKnob;
    CvLabel strayLabel;
    CvSwitch straySwitch;
    strayKnob.value = 0.9;
    strayLabel.rawValue = "3";
    straySwitch.on = true;

    // Each delegate callback given a widget the editor doesn't own must be ignored.
    editor->cvKnobChanged(&strayKnob);
    editor->cvKnobDefault(&strayKnob);
    editor->cvKnobBeginTouch(&strayKnob);
    editor->cvKnobEndTouch(&strayKnob);
    ((CvLabelDelegate&)*editor).labelChanged(&strayLabel); // a private role of the editor
    editor->cvSwitchChanged(&straySwitch);

    EXPECT_TRUE(host.take().empty());
    // The unit system and the distance attenuation keep their starting values.
    EXPECT_EQ(processor->unitSystem.load(), UnitSystem::Imperial);
    EXPECT_EQ(processor->distanceAttParameter.value, 1.5);
}

// The window follows the processor on a 100 ms tick, and a tick leaves a value being typed alone:
// the knob follows the host meanwhile, the label keeps its value and the typing.
TEST_F(EditorTest, TicksEvery100MillisecondsAndLeavesTypingAlone)
{
    EXPECT_EQ(timer().getTimerInterval(), 100);

    const auto shown = editor->gainLabel.rawValue;
    guitest::clickLabel(editor->gainLabel);
    ASSERT_NE(editor->gainLabel.getCurrentTextEditor(), nullptr);
    // Typed but not committed, so the label is still being edited when the tick comes.
    editor->gainLabel.getCurrentTextEditor()->setText("-3", false);

    processor->hostGain->setValueNotifyingHost(0.75f);
    tick();
    EXPECT_NEAR(editor->gainKnob.value, 0.75, 1e-6);
    ASSERT_TRUE(editor->gainLabel.isBeingEdited());
    EXPECT_EQ(editor->gainLabel.getCurrentTextEditor()->getText(), "-3");
    // rawValue keeps the value from before the host change.
    EXPECT_EQ(editor->gainLabel.rawValue, shown);
}

// Miles typed after a number are taken as 5280 feet however they are written (within the 500 ft range).
TEST_F(EditorTest, MilesAreTakenInEveryWrittenForm)
{
    // Each shown value is the typed miles times 5280 ft: 0.04 gives 211.2 ft and 0.02 gives 105.6
    // ft.
    const std::pair<const char*, const char*> cases[] = {
        { "0.05 miles", "264.0 ft" },
        { "0.04 mile", "211.2 ft" },
        { "0.03 mi", "158.4 ft" },
        { "0.02miles", "105.6 ft" },
    };
    for (const auto& [typed, shown] : cases)
    {
        guitest::clickLabel(editor->distanceLabel);
        guitest::typeIntoLabel(editor->distanceLabel, typed);
        EXPECT_EQ(editor->distanceLabel.getText(), shown) << typed;
    }
}
