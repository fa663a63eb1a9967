// A host-visible parameter. Its value lives in real units; the host speaks normalised values (0 to 1).
// While an automation delegate is connected, changes made on the plug-in side go to the host as
// touch, set-value request and release; the host applies them through UpdateNormalizedValue.
#pragma once

#include "AAX_CString.h"
#include "AAX_Enums.h"

class AAX_IAutomationDelegate;
class AAX_IDisplayDelegateBase;
class AAX_IParameterValue;
class AAX_ITaperDelegateBase;

// Holds its value in real units and converts to and from normalised values. The const
// GetNormalizedValueFrom and Get...FromNormalizedValue families only convert between bool, int32,
// float, double or string and the normalised form. The SetValueWith family changes the stored
// value.
class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() = default;

    virtual AAX_IParameterValue* CloneValue() const = 0; // owned by the caller
    virtual AAX_CParamID Identifier() const = 0;
    virtual void SetName(const AAX_CString& name) = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual void AddShortenedName(const AAX_CString& name) = 0;
    // length selects among the names added with AddShortenedName; ClearShortenedNames removes them
    // all.
    virtual const AAX_CString& ShortenedName(int32_t length) const = 0;
    virtual void ClearShortenedNames() = 0;
    virtual bool Automatable() const = 0;
    virtual void SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate) = 0;
    virtual void Touch() = 0;
    // Ends the gesture begun by Touch; it does not release a reference to the parameter.
    virtual void Release() = 0;
    // While a delegate is set, this goes to the host as a set-value request, and the stored value
    // changes when the host calls UpdateNormalizedValue.
    virtual void SetNormalizedValue(double normalizedValue) = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedDefaultValue(double normalizedDefault) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void SetToDefaultValue() = 0;
    // numSteps sets how many discrete positions the parameter has; the step calls below convert
    // between those positions and normalised values.
    virtual void SetNumberOfSteps(uint32_t numSteps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual uint32_t GetStepValue() const = 0;
    virtual double GetNormalizedValueFromStep(uint32_t step) const = 0;
    virtual uint32_t GetStepValueFromNormalizedValue(double normalizedValue) const = 0;
    virtual void SetStepValue(uint32_t step) = 0;
    virtual bool GetValueString(AAX_CString* text) const = 0;
    // The maxNumChars overload bounds the text length for narrow displays.
    virtual bool GetValueString(int32_t maxNumChars, AAX_CString* text) const = 0;
    // These calls are const: each computes a normalised value from a typed one without changing
    // the stored value. The bool result says whether the conversion succeeded.
    virtual bool GetNormalizedValueFromBool(bool value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromInt32(int32_t value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromFloat(float value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromDouble(double value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromString(const AAX_CString& text, double* normalizedValue) const = 0;
    virtual bool GetBoolFromNormalizedValue(double normalizedValue, bool* value) const = 0;
    virtual bool GetInt32FromNormalizedValue(double normalizedValue, int32_t* value) const = 0;
    virtual bool GetFloatFromNormalizedValue(double normalizedValue, float* value) const = 0;
    virtual bool GetDoubleFromNormalizedValue(double normalizedValue, double* value) const = 0;
    virtual bool GetStringFromNormalizedValue(double normalizedValue, AAX_CString& text) const = 0;
    virtual bool GetStringFromNormalizedValue(double normalizedValue, int32_t maxNumChars, AAX_CString& text) const = 0;
    // Non-const counterpart of GetNormalizedValueFromString: it changes the value, and its bool
    // result reports whether it did.
    virtual bool SetValueFromString(const AAX_CString& text) = 0;
    virtual bool GetValueAsBool(bool* value) const = 0;
    virtual bool GetValueAsInt32(int32_t* value) const = 0;
    virtual bool GetValueAsFloat(float* value) const = 0;
    virtual bool GetValueAsDouble(double* value) const = 0;
    virtual bool GetValueAsString(AAX_IString* value) const = 0;
    // Each SetValueWith call changes the value from a typed real value, whereas the
    // GetNormalizedValueFrom calls only convert.
    virtual bool SetValueWithBool(bool value) = 0;
    virtual bool SetValueWithInt32(int32_t value) = 0;
    virtual bool SetValueWithFloat(float value) = 0;
    virtual bool SetValueWithDouble(double value) = 0;
    virtual bool SetValueWithString(const AAX_IString& value) = 0;
    virtual void SetType(AAX_EParameterType type) = 0;
    virtual AAX_EParameterType GetType() const = 0;
    virtual void SetOrientation(AAX_EParameterOrientation orientation) = 0;
    virtual AAX_EParameterOrientation GetOrientation() const = 0;
    // preserveValue chooses whether the current value is kept when the taper changes.
    virtual void SetTaperDelegate(AAX_ITaperDelegateBase& taperDelegate, bool preserveValue) = 0;
    // Takes a reference to the base class, so any AAX_IDisplayDelegate<T> can be passed.
    virtual void SetDisplayDelegate(AAX_IDisplayDelegateBase& displayDelegate) = 0;
    // The host applying a normalised value (after a request, or from its own automation).
    virtual void UpdateNormalizedValue(double normalizedValue) = 0;
};
