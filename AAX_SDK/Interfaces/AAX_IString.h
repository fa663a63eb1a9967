// The one string type that crosses the host boundary: a byte string, no encoding interpreted.
#pragma once

#include "AAX.h"

class AAX_IString
{
public:
    virtual ~AAX_IString() = default;

    virtual uint32_t Length() const = 0;    // bytes of the text
    virtual uint32_t MaxLength() const = 0; // the longest text the string accepts
    virtual const char* Get() const = 0;    // NUL-terminated, valid until the string changes
    virtual void Set(const char* text) = 0; // text must be a valid NUL-terminated text
    virtual AAX_IString& operator=(const AAX_IString& other) = 0;
    virtual AAX_IString& operator=(const char* text) = 0;

protected:
    AAX_IString() = default;
    AAX_IString(const AAX_IString&) = default;
};
