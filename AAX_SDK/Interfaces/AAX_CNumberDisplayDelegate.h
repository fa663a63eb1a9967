// Shows a value as a number with Precision decimals and reads typed numbers back.
#pragma once

#include "AAX_IDisplayDelegate.h"

// Reserved keeps the three-argument spelling the framework uses; only 0 is used and it changes nothing.
template <typename T, uint32_t Precision = 2, uint32_t Reserved = 0>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CNumberDisplayDelegate* Clone() const override { return new AAX_CNumberDisplayDelegate(*this); }

    bool ValueToString(T value, AAX_CString* text) const override
    {
        text->Clear();
        text->AppendNumber(value, static_cast<int>(Precision));
        return true;
    }

    // Cut to maxNumChars bytes; a point left dangling at the end of a cut text goes too.
    bool ValueToString(T value, int32_t maxNumChars, AAX_CString* text) const override
    {
        ValueToString(value, text);
        const uint32_t limit = maxNumChars > 0 ? static_cast<uint32_t>(maxNumChars) : 0u;
        if (text->Length() > limit)
            text->Erase(limit, text->Length() - limit);
        if (maxNumChars >= 1 && text->Length() == limit && (*text)[limit - 1] == '.')
            text->Erase(limit - 1, 1);
        return true;
    }

    bool StringToValue(const AAX_CString& text, T* value) const override
    {
        double parsed = 0.0;
        const bool ok = text.ToDouble(&parsed);
        *value = ok ? static_cast<T>(parsed) : T(0);
        return ok;
    }
};
