// A straight line from the minimum (normalised 0) to the maximum (normalised 1); arithmetic in double.
#pragma once

#include "AAX_ITaperDelegate.h"

// RealPrecision names no rounding here; only 0 is used.
template <typename T, int32_t RealPrecision = 0> class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    explicit AAX_CLinearTaperDelegate(T minValue = 0, T maxValue = 1) : mMinValue(minValue), mMaxValue(maxValue) {}

    AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
    T GetMaximumValue() const override { return mMaxValue; }
    T GetMinimumValue() const override { return mMinValue; }

    // Limits to the range whichever way round its ends are; a NaN passes unchanged.
    T ConstrainRealValue(T value) const override
    {
        if (mMinValue == mMaxValue)
            return mMinValue;
        const double low = mMinValue < mMaxValue ? mMinValue : mMaxValue;
        const double high = mMinValue < mMaxValue ? mMaxValue : mMinValue;
        const double v = value;
        if (v > high)
            return static_cast<T>(high);
        if (v < low)
            return static_cast<T>(low);
        return value;
    }

    T NormalizedToReal(double normalizedValue) const override
    {
        const double min = mMinValue;
        const double max = mMaxValue;
        return ConstrainRealValue(static_cast<T>(min + normalizedValue * (max - min)));
    }

    double RealToNormalized(T realValue) const override
    {
        const double constrained = ConstrainRealValue(realValue);
        if (mMinValue == mMaxValue)
            return 0.5;
        const double min = mMinValue;
        const double max = mMaxValue;
        return (constrained - min) / (max - min);
    }

private:
    T mMinValue;
    T mMaxValue;
};
