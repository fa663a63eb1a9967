#pragma once

class CvKnob;

// What a knob tells its owner: value changes from the user, requests for the default value, and
// the start and end of each change gesture.
class CvKnobDelegate
{
public:
    virtual ~CvKnobDelegate() = default;

    virtual void cvKnobChanged(CvKnob* knob) = 0;
    virtual void cvKnobDefault(CvKnob* knob) = 0;
    virtual void cvKnobBeginTouch(CvKnob* knob) = 0;
    virtual void cvKnobEndTouch(CvKnob* knob) = 0;
};
