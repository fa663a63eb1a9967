#include "CvSwitch.h"

#include "BinaryData.h"

CvSwitch::CvSwitch()
{
    setSize(60, 40);
}

CvSwitch::~CvSwitch() = default;

void CvSwitch::setOn(bool newState)
{
    on = newState;
    repaint();
}

void CvSwitch::report()
{
    if (listener != nullptr)
        listener->cvSwitchChanged(this);

    repaint();
}

void CvSwitch::mouseDown(const juce::MouseEvent&)
{
    on = !on;
    report();
}

void CvSwitch::mouseUp(const juce::MouseEvent&)
{
    repaint();
}

void CvSwitch::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY < 0.0f)
        on = true;
    else if (wheel.deltaY > 0.0f)
        on = false;

    // Reported even when the state did not change, so the listener always sees the wheel.
    report();
}

void CvSwitch::paint(juce::Graphics& g)
{
    const auto track = juce::ImageCache::getFromMemory(BinaryData::switch_track_png, BinaryData::switch_track_pngSize);
    const auto thumb = juce::ImageCache::getFromMemory(BinaryData::switch_thumb_png, BinaryData::switch_thumb_pngSize);

    // The source is taller than the track image; the framework clips it and keeps the scale.
    g.drawImage(track, 5, 3, 30, 20, 0, 0, 222, 146);
    g.drawImage(thumb, on ? 20 : 0, 0, 20, 20, 0, 0, 141, 146);
}

void CvSwitch::resized()
{
}
