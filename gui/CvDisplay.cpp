/*
 * Draws the plug-in's information panel from values pushed in through its setters: each setter
 * stores one field and repaints, and paint turns the fields into text through distanceText,
 * distanceUnitText and outputLevelText. Most labels are placed relative to plotView's bounds,
 * which resized fixes. The notice line shares tickCount, noticeIndex and messageList with
 * timerCallback, which advances them every 400 ms. It also shares them with inNoticeLink, which
 * turns the notice area into a link to the purchases page.
 */
#include "CvDisplay.h"

#include <cmath>

#include "absorption/PhysicalConstants.h"
#include "gui/ProductInfo.h"
#include "processor/DistanceUnits.h"

namespace
{
const juce::Colour valueWhite(0xffffffffu);
const juce::Colour captionGrey(0xff787878u);
const juce::Colour unitWhite(0xffebebebu);
const juce::Colour scaleGrey(0xff999999u);

// Wrapper types not listed here give an empty name, so paint draws no format text for them.
juce::String formatNameFor(juce::AudioProcessor::WrapperType wrapperType)
{
    switch (wrapperType)
    {
        case juce::AudioProcessor::wrapperType_VST: return "VST";
        case juce::AudioProcessor::wrapperType_VST3: return "VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit: return "AU";
        case juce::AudioProcessor::wrapperType_AudioUnitv3: return "AU3";
        case juce::AudioProcessor::wrapperType_AAX: return "AAX";
        default: return {};
    }
}

// "v" and the first three dot-separated fields of the version.
juce::String versionText()
{
    auto fields = juce::StringArray::fromTokens(ProductInfo::version, ".", "");
    fields.removeRange(3, fields.size());
    return "v" + fields.joinIntoString(".");
}

void drawBox(juce::Graphics& g, const juce::String& text, float fontHeight, juce::Colour colour, int x, int y, int w,
             int h, juce::Justification justification)
{
    g.setFont(juce::Font(fontHeight));
    g.setColour(colour);
    g.drawText(text, x, y, w, h, justification, true);
}

void drawLine(juce::Graphics& g, const juce::String& text, juce::Colour colour, int x, int baseline)
{
    g.setFont(juce::Font(11.0f));
    g.setColour(colour);
    g.drawSingleLineText(text, x, baseline, juce::Justification::left);
}

juce::String decibelText(float value)
{
    return juce::String(static_cast<double>(value), 1) + " dB";
}
} // namespace

CvDisplay::CvDisplay(juce::AudioProcessor::WrapperType wrapperType) : formatName(formatNameFor(wrapperType))
{
    setSize(30, 30);
    addAndMakeVisible(helpButton);
    addAndMakeVisible(plotView);
    startTimer(400);
}

CvDisplay::~CvDisplay() = default;

void CvDisplay::setDistance(float distance)
{
    // An equal value returns early and skips the repaint; the other setters always repaint.
    if (distance == shownDistance)
        return;

    shownDistance = distance;
    repaint();
}

void CvDisplay::setDistanceAtt(float distanceAtt)
{
    shownDistanceAtt = distanceAtt;
    repaint();
}

void CvDisplay::setGain(float gain)
{
    shownGain = gain;
    repaint();
}

void CvDisplay::setImperial(bool isImperial)
{
    imperial = isImperial;
    repaint();
}

void CvDisplay::setUpdateAvailable(bool available)
{
    // The notice is appended only once and never removed, even if availability later turns false.
    if (available && !updateNoticeAdded)
    {
        messageList.add(juce::String("Update available at ") + ProductInfo::webDomain);
        updateNoticeAdded = true;
    }

    repaint();
}

bool CvDisplay::distanceInLargeUnit() const
{
    // A distance within 0.001 below a mile (a kilometre) already counts as one.
    const auto limit = static_cast<float>(DistanceUnits::large(imperial).baseUnits);
    // True when the distance is above the limit or within 0.001 of it: with a limit L, L - 0.0005
    // shows in the large unit and L - 0.01 in the base unit.
    return !(shownDistance <= limit && std::abs(shownDistance - limit) >= 0.001f);
}

juce::String CvDisplay::distanceText() const
{
    if (distanceInLargeUnit())
    {
        const auto perLargeUnit = static_cast<float>(DistanceUnits::large(imperial).baseUnits);
        // Divides by base units per large unit, so a distance of one and a half large units shows
        // "1.5".
        return juce::String::formatted("%.1f", static_cast<double>(shownDistance / perLargeUnit));
    }

    // Whole feet; metres to a tenth.
    return juce::String::formatted(imperial ? "%.0f" : "%.1f", static_cast<double>(shownDistance));
}

juce::String CvDisplay::distanceUnitText() const
{
    // Uses the same test as distanceText, so the number and its unit word always agree.
    return distanceInLargeUnit() ? DistanceUnits::large(imperial).shownWord : DistanceUnits::base(imperial).shownWord;
}

juce::String CvDisplay::outputLevelText() const
{
    // The distance law is given metres, so a distance held in feet is converted first; the level
    // is that law in dB plus the gain.
    const auto metres = static_cast<float>(DistanceUnits::base(imperial).toMetres(shownDistance));
    float level = static_cast<float>(20.0 * std::log10(PhysicalConstants::distanceLaw(metres, shownDistanceAtt)));

    level += shownGain;
    // Levels below -100 dB drop the decimal, so -120.4 shows "-120" while -12.4 shows "-12.4".
    return juce::String::formatted(level < -100.0f ? "%.0f" : "%.1f", static_cast<double>(level));
}

void CvDisplay::paint(juce::Graphics& g)
{
    const auto plot = plotView.getBounds();

    // The distance block and the scale labels hang off plotView's edges, so moving the plot in
    // resized moves them too; the output block uses fixed coordinates.
    drawBox(g, distanceText(), 40.0f, valueWhite, plot.getRight() - 335, 40, 155, 20, juce::Justification::bottomRight);
    drawBox(g, "Distance", 15.0f, captionGrey, plot.getRight() - 175, 22, 130, 20, juce::Justification::bottomLeft);
    drawBox(g, distanceUnitText(), 15.0f, unitWhite, plot.getRight() - 175, 37, 130, 20,
            juce::Justification::bottomLeft);

    drawBox(g, outputLevelText(), 30.0f, valueWhite, 425, 39, 150, 20, juce::Justification::bottomRight);
    drawBox(g, "Output", 15.0f, captionGrey, 580, 22, 130, 20, juce::Justification::bottomLeft);
    drawBox(g, "dB", 15.0f, unitWhite, 580, 37, 130, 20, juce::Justification::bottomLeft);

    // Scale labels centred on the plot's level lines (28 px = 6 dB) and frequency lines.
    const char* levelLabels[] = { "0 dB", "-6 dB", "-12 dB", "-18 dB", "-24 dB" };
    for (int k = 0; k < 5; ++k)
        drawBox(g, levelLabels[k], 11.0f, scaleGrey, plot.getRight(), plot.getY() - 2 + 28 * k, 40, 10,
                juce::Justification::centred);

    const char* frequencyLabels[] = { "20", "100", "1K", "10K", "20K" };
    const int frequencyOffsets[] = { -9, 122, 313, 502, 562 };
    for (int k = 0; k < 5; ++k)
        drawBox(g, frequencyLabels[k], 11.0f, scaleGrey, plot.getX() + frequencyOffsets[k], plot.getBottom() + 5, 40,
                10, juce::Justification::centred);

    drawLine(g, "Dist Att", captionGrey, plot.getRight() + 58, plot.getY() + 99);
    drawLine(g, "Gain", captionGrey, plot.getRight() + 58, plot.getY() + 125);
    drawLine(g, decibelText(shownDistanceAtt), unitWhite, plot.getRight() + 58, plot.getY() + 110);
    drawLine(g, decibelText(shownGain), unitWhite, plot.getRight() + 58, plot.getY() + 136);

    // isPositiveAndBelow keeps an empty list, or an index beyond the list, from being read.
    if (tickCount < 6 && juce::isPositiveAndBelow(noticeIndex, messageList.size()))
        drawBox(g, messageList[noticeIndex], 11.0f, juce::Colours::white, 300, 1, 350, 20,
                juce::Justification::centredTop);

    drawBox(g, versionText(), 12.0f, scaleGrey, 263, 6, 65, 20, juce::Justification::horizontallyCentred);
    drawBox(g, formatName, 12.0f, scaleGrey, 122, 33, 70, 20, juce::Justification::bottomLeft);
}

void CvDisplay::resized()
{
    helpButton.setBounds(278, 30, 35, 19);
    plotView.setBounds(20, 70, 590, 140);
}

void CvDisplay::timerCallback()
{
    // tickCount takes the values 1 to 7 and then resets to 0, so each cycle is eight ticks. At
    // each reset noticeIndex moves to the next message and wraps to 0, which also holds it at 0
    // while the list is empty.
    const int tick = tickCount;
    tickCount = tick + 1;

    if (tick >= 7)
    {
        tickCount = 0;
        noticeIndex = noticeIndex + 1 >= messageList.size() ? 0 : noticeIndex + 1;
    }

    repaint();
}

bool CvDisplay::inNoticeLink(const juce::MouseEvent& event) const
{
    const int x = event.getMouseDownX();
    const int y = event.getMouseDownY();
    // The rectangle matches the notice's drawBox area in paint; it counts whenever a message
    // exists, including ticks where the notice is hidden.
    return !messageList.isEmpty() && x >= 300 && x <= 650 && y >= 1 && y <= 21;
}

void CvDisplay::mouseMove(const juce::MouseEvent& event)
{
    setMouseCursor(inNoticeLink(event) ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void CvDisplay::mouseDown(const juce::MouseEvent& event)
{
    // The link target does not depend on which notice is shown.
    if (inNoticeLink(event))
        juce::URL(ProductInfo::webAddress(ProductInfo::purchasesPath)).launchInDefaultBrowser();
}
