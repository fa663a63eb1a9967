#pragma once

class CvLabel;

// Told once per finished edit of a value label; the owner reads the label's rawValue.
class CvLabelDelegate
{
public:
    virtual ~CvLabelDelegate() {}

    virtual void labelChanged(CvLabel* label) = 0;
};
