// Converts between a parameter's real value and the text the host shows.
#pragma once

#include "AAX_CString.h"

class AAX_IDisplayDelegateBase
{
public:
    virtual ~AAX_IDisplayDelegateBase() = default;
};

template <typename T> class AAX_IDisplayDelegate : public AAX_IDisplayDelegateBase
{
public:
    virtual AAX_IDisplayDelegate* Clone() const = 0; // owned by the caller
    virtual bool ValueToString(T value, AAX_CString* text) const = 0;
    virtual bool ValueToString(T value, int32_t maxNumChars, AAX_CString* text) const = 0;
    virtual bool StringToValue(const AAX_CString& text, T* value) const = 0;
};
