#pragma once

class CvSwitch;

// Told of every click or wheel step on a switch; the listener reads the switch's state.
class CvSwitchListener
{
public:
    virtual ~CvSwitchListener() = default;

    virtual void cvSwitchChanged(CvSwitch* sender) = 0;
};
