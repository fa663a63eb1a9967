// A copy of a parameter's identifier and value at one moment.
#pragma once

#include "AAX.h"

class AAX_IString;

class AAX_IParameterValue
{
public:
    virtual ~AAX_IParameterValue() = default;

    virtual AAX_IParameterValue* Clone() const = 0; // owned by the caller
    virtual AAX_CParamID Identifier() const = 0;
    // Each writes the output and returns true only when the value is of that type.
    virtual bool GetValueAsBool(bool* value) const = 0;
    virtual bool GetValueAsInt32(int32_t* value) const = 0;
    virtual bool GetValueAsFloat(float* value) const = 0;
    virtual bool GetValueAsDouble(double* value) const = 0;
    virtual bool GetValueAsString(AAX_IString* value) const = 0;
};
