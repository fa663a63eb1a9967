#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "gui/CvZunMusicAudioProcessorEditor.h"
#include "tests/support/TemporaryFolder.h"

// The editor's look: the whole window painted in each state a user meets, compared with the
// committed references in tests/gui/golden (scripts/golden regenerates them).
namespace
{
// The typeface the references were drawn with, the one scripts/setup installs. The framework
// would pick another sans-serif face first where one is installed.
constexpr const char* referenceTypeface = "DejaVu Sans";

// An instance as the AAX wrapper makes it, with its window open and nothing moving on its own:
// the timers are stopped and each state is reached by the calls a host, the processor or the
// user would make, ticks included.
class EditorPicture
{
public:
    EditorPicture()
    {
        lookAndFeel().setDefaultSansSerifTypefaceName(referenceTypeface);

        savedWrapperType = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_AAX);
        processor = std::make_unique<CvZunMusicAudioProcessor>(juce::File(settings.path.string()));
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
        processor->updateCheckDone = true; // no network for a picture
        editor = std::make_unique<CvZunMusicAudioProcessorEditor>(*processor);

        editorTimer().stopTimer();
        editor->display.stopTimer();
    }

    ~EditorPicture()
    {
        editor.reset();
        processor.reset();
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = savedWrapperType;
        lookAndFeel().setDefaultSansSerifTypefaceName({}); // the framework's own choice again
    }

    // One tick of the editor's 100 ms timer.
    void tick() { editorTimer().timerCallback(); }

    juce::Image paint() { return guitest::render(*editor); }

    TemporaryFolder settings;
    std::unique_ptr<CvZunMusicAudioProcessor> processor;
    std::unique_ptr<CvZunMusicAudioProcessorEditor> editor;

private:
    static juce::LookAndFeel& lookAndFeel() { return juce::LookAndFeel::getDefaultLookAndFeel(); }
    juce::Timer& editorTimer() { return (juce::Timer&)*editor; } // a private base of the editor

    juce::AudioProcessor::WrapperType savedWrapperType {};
};

struct State
{
    const char* name;
    void (*reach)(EditorPicture&);
};

void PrintTo(const State& state, std::ostream* out)
{
    *out << state.name;
}

void openedAsAHostFirstShowsIt(EditorPicture&)
{
}

void switchedToMetric(EditorPicture& p)
{
    auto& units = p.editor->unitsSwitch;
    units.mouseDown(guitest::mouseAt(units, { 10, 10 }));
}

void withTheUpdateNotice(EditorPicture& p)
{
    p.processor->updateAvailable = true; // as the update worker leaves it
    p.tick();
}

void allSixteenOutputsClipped(EditorPicture& p)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::discreteChannels(16));
    layout.outputBuses.add(juce::AudioChannelSet::discreteChannels(16));
    ASSERT_TRUE(p.processor->setBusesLayout(layout));

    // Every output reaches full scale once, then each settles at its own level: a staircase of
    // columns under sixteen red clip strips.
    auto& peaks = p.processor->vuManager.levels[VuManager::outputRow];
    for (auto& peak : peaks)
        peak->store(1.0);
    p.tick();
    for (int tick = 0; tick < 4; ++tick)
    {
        for (size_t k = 0; k < peaks.size(); ++k)
            peaks[k]->store(double(k + 1) / 16.0);
        p.tick();
    }
}

void typingADistance(EditorPicture& p)
{
    auto& label = p.editor->distanceLabel;
    guitest::clickLabel(label);
    auto* field = label.getCurrentTextEditor();
    ASSERT_NE(field, nullptr);
    for (auto character : juce::String("1250"))
        field->keyPressed(juce::KeyPress(static_cast<int>(character), {}, character));
}

void gainAtMinusInfinity(EditorPicture& p)
{
    p.processor->hostGain->setValueNotifyingHost(0.0f); // automation from the host
    p.tick();
}

void helpButtonHovered(EditorPicture& p)
{
    // The pointer enters the button, delivered as the framework delivers it to any component.
    juce::Component& button = p.editor->display.helpButton.imageButton;
    button.mouseEnter(guitest::mouseAt(button, { 17, 9 }));
}

const State states[] = {
    { "default", openedAsAHostFirstShowsIt }, { "metric", switchedToMetric },
    { "update_notice", withTheUpdateNotice }, { "meters_clipped", allSixteenOutputsClipped },
    { "label_editing", typingADistance },     { "gain_minus_infinity", gainAtMinusInfinity },
    { "help_hovered", helpButtonHovered },
};

class EditorLook : public ::testing::TestWithParam<State>
{};

TEST_P(EditorLook, MatchesItsReference)
{
    ASSERT_TRUE(juce::Font::findAllTypefaceNames().contains(referenceTypeface))
        << referenceTypeface << " is missing (scripts/setup installs it)";

    EditorPicture picture;
    GetParam().reach(picture);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    EXPECT_TRUE(GoldenImage::matchesReference(picture.paint(), GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(States, EditorLook, ::testing::ValuesIn(states),
                         [](const testing::TestParamInfo<State>& state) { return std::string(state.param.name); });
} // namespace
