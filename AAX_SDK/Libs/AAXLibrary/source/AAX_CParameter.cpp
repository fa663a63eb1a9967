/*
 * Implements a typed parameter value, and a parameter that wraps it with a taper, a display
 * format, shortened names and an optional automation delegate. Values pass through the taper
 * between real and normalized form, and the display delegate turns real values into text and back.
 * Without an automation delegate, RequestChange stores the value at once. With one, it posts
 * touch, set and release requests and leaves the stored value unchanged. The bool, int32, float
 * and double accessors succeed only when that type is exactly T. The parameter owns clones of its
 * taper and display delegates.
 */
#include "AAX_CParameter.h"

#include "AAX_Assert.h"
#include "AAX_IAutomationDelegate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace
{
// The source that assertion reports name for the parameter's checks.
constexpr const char* kParameterSource = "AAX_SDK/Interfaces/AAX_CParameter";

// Copies the identifier, cut to what the record holds (with an assertion when it does not fit).
void CopyIdentifier(char (&destination)[eParemeterDefaultMaxIdentifierSize], AAX_CParamID identifier)
{
    const std::size_t len = identifier != nullptr ? std::strlen(identifier) : 0;
    AAX_ASSERT_AT(kParameterSource, 191, len < eParemeterDefaultMaxIdentifierSize);
    // Keeps at most size minus one characters so the terminator always fits; a null identifier
    // yields an empty string.
    const std::size_t kept = std::min<std::size_t>(len, eParemeterDefaultMaxIdentifierSize - 1);
    if (kept > 0)
        std::memcpy(destination, identifier, kept);
    destination[kept] = '\0';
}

// Writes value to out when Value is the stored type.
template <typename Stored, typename Value> bool WriteIfSameType(Stored stored, Value* out)
{
    // The branch is chosen at compile time: with Stored float, only a float out is written, and
    // the bool, int32 and double cases return false and leave out unchanged.
    if constexpr (std::is_same_v<Stored, Value>)
    {
        *out = stored;
        return true;
    }
    else
    {
        (void)stored;
        (void)out;
        return false;
    }
}
} // namespace

template <typename T> AAX_CParameterValue<T>::AAX_CParameterValue(AAX_CParamID identifier, T value) : mValue(value)
{
    CopyIdentifier(mIdentifier, identifier);
}

template <typename T> AAX_CParameterValue<T>* AAX_CParameterValue<T>::Clone() const
{
    return new AAX_CParameterValue(mIdentifier, Get());
}

template <typename T> bool AAX_CParameterValue<T>::GetValueAsBool(bool* value) const
{
    return WriteIfSameType(Get(), value);
}

template <typename T> bool AAX_CParameterValue<T>::GetValueAsInt32(int32_t* value) const
{
    return WriteIfSameType(Get(), value);
}

template <typename T> bool AAX_CParameterValue<T>::GetValueAsFloat(float* value) const
{
    return WriteIfSameType(Get(), value);
}

template <typename T> bool AAX_CParameterValue<T>::GetValueAsDouble(double* value) const
{
    return WriteIfSameType(Get(), value);
}

// The value alone produces no text; AAX_CParameter answers string requests through its display
// delegate instead.
template <typename T> bool AAX_CParameterValue<T>::GetValueAsString(AAX_IString*) const { return false; }

const AAX_CString& AAX_CStringAbbreviations::Get(int32_t length) const
{
    // The primary name is returned for a negative length, when there are no abbreviations, or when
    // the primary already fits within length.
    if (length < 0 || mAbbreviations.empty() || mPrimary.Length() <= static_cast<uint32_t>(length))
        return mPrimary;
    // upper_bound finds the first key above length, so its predecessor is the longest key not
    // above it. With keys 4 and 8, length 6 picks 4, while length 3 finds none that fits.
    auto fitting = mAbbreviations.upper_bound(static_cast<uint32_t>(length));
    if (fitting == mAbbreviations.begin())
        return fitting->second; // none fits: the shortest
    return std::prev(fitting)->second;
}

template <typename T>
AAX_CParameter<T>::AAX_CParameter(AAX_CParamID identifier, const AAX_CString& name, T defaultValue,
                                  const AAX_ITaperDelegate<T>& taperDelegate,
                                  const AAX_IDisplayDelegate<T>& displayDelegate, bool automatable)
    : mNames(name), mAutomatable(automatable), mTaperDelegate(taperDelegate.Clone()),
      mDisplayDelegate(displayDelegate.Clone()), mValue(identifier, T()), mDefaultValue(defaultValue)
{
    // A new parameter starts continuous; its default step count still follows the type it holds.
    if (mNumSteps == 0)
    {
        if (mType == AAX_eParameterType_Continuous)
            SetNumberOfSteps(128);
        else if (mType == AAX_eParameterType_Discrete)
            SetNumberOfSteps(2);
        else
            AAX_ASSERT_AT(kParameterSource, 696, 0);
    }
    // The forced notify in RequestChange stores the default even when it equals the T()
    // placeholder that mValue starts with.
    SetToDefaultValue(); // no automation delegate yet: stored at once
}

template <typename T> AAX_CParameter<T>::~AAX_CParameter()
{
    // Unregisters by identifier so the delegate drops this parameter before it is destroyed.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->UnregisterParameter(Identifier());
    delete mTaperDelegate;
    delete mDisplayDelegate;
}

template <typename T> AAX_IParameterValue* AAX_CParameter<T>::CloneValue() const { return mValue.Clone(); }

template <typename T> AAX_CParamID AAX_CParameter<T>::Identifier() const { return mValue.Identifier(); }

template <typename T> void AAX_CParameter<T>::SetName(const AAX_CString& name) { mNames.SetPrimary(name); }

template <typename T> const AAX_CString& AAX_CParameter<T>::Name() const { return mNames.Primary(); }

template <typename T> void AAX_CParameter<T>::AddShortenedName(const AAX_CString& name) { mNames.Add(name); }

template <typename T> const AAX_CString& AAX_CParameter<T>::ShortenedName(int32_t length) const
{
    return mNames.Get(length);
}

template <typename T> void AAX_CParameter<T>::ClearShortenedNames() { mNames.Clear(); }

template <typename T> bool AAX_CParameter<T>::Automatable() const { return mAutomatable; }

template <typename T> void AAX_CParameter<T>::SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate)
{
    // The old delegate is released before the switch, so the parameter is registered with at most
    // one delegate at a time.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->UnregisterParameter(Identifier());
    mAutomationDelegate = automationDelegate;
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->RegisterParameter(Identifier());
}

template <typename T> void AAX_CParameter<T>::Touch()
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostTouchRequest(Identifier());
}

template <typename T> void AAX_CParameter<T>::Release()
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostReleaseRequest(Identifier());
}

template <typename T> void AAX_CParameter<T>::RequestChange(double normalizedValue)
{
    // Touch, set and release are posted as one gesture, and mValue is not changed here.
    if (mAutomationDelegate != nullptr)
    {
        Touch();
        mAutomationDelegate->PostSetValueRequest(Identifier(), normalizedValue);
        Release();
        return;
    }
    // Forcing makes UpdateNormalizedValue store the value even when the real value is unchanged.
    mForceNotify = true;
    UpdateNormalizedValue(normalizedValue);
}

template <typename T> void AAX_CParameter<T>::UpdateNormalizedValue(double normalizedValue)
{
    // The comparison is on real values, so two normalized inputs that the taper maps to the same
    // real value count as no change unless forced.
    const T real = mTaperDelegate->NormalizedToReal(normalizedValue);
    if (!mForceNotify && real == mValue.Get())
        return;
    mValue.Set(real);
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostCurrentValue(Identifier(), normalizedValue);
    mForceNotify = false;
}

template <typename T> void AAX_CParameter<T>::SetNormalizedValue(double normalizedValue)
{
    // The round trip through the taper snaps the request to a value the taper can produce before
    // it is requested.
    RequestChange(mTaperDelegate->RealToNormalized(mTaperDelegate->NormalizedToReal(normalizedValue)));
}

template <typename T> double AAX_CParameter<T>::GetNormalizedValue() const
{
    return mTaperDelegate->RealToNormalized(mValue.Get());
}

template <typename T> void AAX_CParameter<T>::SetNormalizedDefaultValue(double normalizedDefault)
{
    // The default is stored as a constrained real value, so its normalized form follows whatever
    // taper is current. Nothing is requested, so the current value stays.
    mDefaultValue = mTaperDelegate->ConstrainRealValue(mTaperDelegate->NormalizedToReal(normalizedDefault));
}

template <typename T> double AAX_CParameter<T>::GetNormalizedDefaultValue() const
{
    return mTaperDelegate->RealToNormalized(mDefaultValue);
}

template <typename T> void AAX_CParameter<T>::SetToDefaultValue()
{
    RequestChange(mTaperDelegate->RealToNormalized(mDefaultValue));
}

template <typename T> void AAX_CParameter<T>::SetNumberOfSteps(uint32_t numSteps)
{
    AAX_ASSERT_AT(kParameterSource, 831, 0 < numSteps);
    // After the assertion, a zero step count is ignored and mNumSteps keeps its prior value.
    if (numSteps > 0)
        mNumSteps = numSteps;
}

template <typename T> uint32_t AAX_CParameter<T>::GetNumberOfSteps() const { return mNumSteps; }

template <typename T> uint32_t AAX_CParameter<T>::GetStepValue() const
{
    return GetStepValueFromNormalizedValue(GetNormalizedValue());
}

template <typename T> double AAX_CParameter<T>::GetNormalizedValueFromStep(uint32_t step) const
{
    const uint32_t steps = GetNumberOfSteps();
    // Fewer than two steps have no spacing, so zero is returned.
    if (steps < 2)
        return 0.0;
    // Steps are evenly spaced from 0 to 1. With 5 steps, step 2 gives 0.25 × 2 = 0.5, and steps
    // past the end clamp to 1.
    const double value = (1.0 / static_cast<double>(steps - 1)) * static_cast<double>(step);
    return std::clamp(value, 0.0, 1.0);
}

template <typename T> uint32_t AAX_CParameter<T>::GetStepValueFromNormalizedValue(double normalizedValue) const
{
    const uint32_t steps = GetNumberOfSteps();
    if (steps < 2)
        return 0;
    // Adding 0.5 rounds to the nearest step: with 5 steps, 0.6 / 0.25 + 0.5 = 2.9, which truncates
    // to step 2.
    const double step = normalizedValue / (1.0 / static_cast<double>(steps - 1)) + 0.5;
    if (std::isnan(step))
        return 0; // a NaN from the host has no step, and no integer conversion
    // Clamping first keeps negative or oversized inputs within 0 to steps minus one before the
    // unsigned cast.
    return static_cast<uint32_t>(std::clamp(step, 0.0, static_cast<double>(steps - 1)));
}

template <typename T> void AAX_CParameter<T>::SetStepValue(uint32_t step)
{
    if (GetNumberOfSteps() < 2)
        return;
    // This goes through SetNormalizedValue, so the step is snapped by the taper and posted like
    // any other change.
    SetNormalizedValue(GetNormalizedValueFromStep(step));
}

template <typename T> bool AAX_CParameter<T>::GetValueString(AAX_CString* text) const
{
    return mDisplayDelegate->ValueToString(mValue.Get(), text);
}

template <typename T> bool AAX_CParameter<T>::GetValueString(int32_t maxNumChars, AAX_CString* text) const
{
    return mDisplayDelegate->ValueToString(mValue.Get(), maxNumChars, text);
}

template <typename T>
template <typename Value>
bool AAX_CParameter<T>::NormalizedValueOfType(Value value, double* normalizedValue) const
{
    // Only a Value equal to T is normalized; any other type returns false and leaves
    // normalizedValue unchanged.
    if constexpr (std::is_same_v<T, Value>)
    {
        *normalizedValue = mTaperDelegate->RealToNormalized(value);
        return true;
    }
    else
    {
        (void)value;
        (void)normalizedValue;
        return false;
    }
}

template <typename T> bool AAX_CParameter<T>::GetNormalizedValueFromBool(bool value, double* normalizedValue) const
{
    return NormalizedValueOfType(value, normalizedValue);
}

template <typename T> bool AAX_CParameter<T>::GetNormalizedValueFromInt32(int32_t value, double* normalizedValue) const
{
    return NormalizedValueOfType(value, normalizedValue);
}

template <typename T> bool AAX_CParameter<T>::GetNormalizedValueFromFloat(float value, double* normalizedValue) const
{
    return NormalizedValueOfType(value, normalizedValue);
}

template <typename T> bool AAX_CParameter<T>::GetNormalizedValueFromDouble(double value, double* normalizedValue) const
{
    return NormalizedValueOfType(value, normalizedValue);
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromString(const AAX_CString& text, double* normalizedValue) const
{
    T value = T();
    // On a parse failure, normalizedValue is left untouched and false is returned.
    const bool parsed = mDisplayDelegate->StringToValue(text, &value);
    if (parsed)
        *normalizedValue = mTaperDelegate->RealToNormalized(value);
    return parsed;
}

template <typename T>
template <typename Value>
bool AAX_CParameter<T>::ValueOfTypeFromNormalized(double normalizedValue, Value* value) const
{
    // Converts through the taper, then writes only when Value is T, as the stored-value getters
    // do.
    return WriteIfSameType(mTaperDelegate->NormalizedToReal(normalizedValue), value);
}

template <typename T> bool AAX_CParameter<T>::GetBoolFromNormalizedValue(double normalizedValue, bool* value) const
{
    return ValueOfTypeFromNormalized(normalizedValue, value);
}

template <typename T> bool AAX_CParameter<T>::GetInt32FromNormalizedValue(double normalizedValue, int32_t* value) const
{
    return ValueOfTypeFromNormalized(normalizedValue, value);
}

template <typename T> bool AAX_CParameter<T>::GetFloatFromNormalizedValue(double normalizedValue, float* value) const
{
    return ValueOfTypeFromNormalized(normalizedValue, value);
}

template <typename T> bool AAX_CParameter<T>::GetDoubleFromNormalizedValue(double normalizedValue, double* value) const
{
    return ValueOfTypeFromNormalized(normalizedValue, value);
}

// Between the taper's ends, whichever way round they are.
template <typename T> bool AAX_CParameter<T>::IsInTaperRange(T value) const
{
    // Both ends are inclusive: with ends 10 and 0, the value 10 is in range and 10.5 is not.
    const T low = std::min(mTaperDelegate->GetMinimumValue(), mTaperDelegate->GetMaximumValue());
    const T high = std::max(mTaperDelegate->GetMinimumValue(), mTaperDelegate->GetMaximumValue());
    return !(value > high) && !(value < low);
}

template <typename T>
bool AAX_CParameter<T>::GetStringFromNormalizedValue(double normalizedValue, AAX_CString& text) const
{
    const T real = mTaperDelegate->NormalizedToReal(normalizedValue);
    // text is filled whenever the display succeeds, but the result is false for a real value
    // outside the taper's ends.
    return mDisplayDelegate->ValueToString(real, &text) && IsInTaperRange(real);
}

template <typename T>
bool AAX_CParameter<T>::GetStringFromNormalizedValue(double normalizedValue, int32_t maxNumChars,
                                                     AAX_CString& text) const
{
    const T real = mTaperDelegate->NormalizedToReal(normalizedValue);
    return mDisplayDelegate->ValueToString(real, maxNumChars, &text) && IsInTaperRange(real);
}

template <typename T> bool AAX_CParameter<T>::SetValueFromString(const AAX_CString& text)
{
    T value = T();
    // On a parse failure nothing is requested and the parameter stays unchanged.
    if (!mDisplayDelegate->StringToValue(text, &value))
        return false;
    RequestChange(mTaperDelegate->RealToNormalized(value));
    return true;
}

template <typename T> bool AAX_CParameter<T>::GetValueAsBool(bool* value) const { return mValue.GetValueAsBool(value); }

template <typename T> bool AAX_CParameter<T>::GetValueAsInt32(int32_t* value) const
{
    return mValue.GetValueAsInt32(value);
}

template <typename T> bool AAX_CParameter<T>::GetValueAsFloat(float* value) const
{
    return mValue.GetValueAsFloat(value);
}

template <typename T> bool AAX_CParameter<T>::GetValueAsDouble(double* value) const
{
    return mValue.GetValueAsDouble(value);
}

template <typename T> bool AAX_CParameter<T>::GetValueAsString(AAX_IString* value) const
{
    // The string is written only when the display conversion succeeds.
    if (value == nullptr)
        return false;
    AAX_CString text;
    const bool converted = GetValueString(&text);
    if (converted)
        *value = text;
    return converted;
}

template <typename T> template <typename Value> bool AAX_CParameter<T>::SetValueOfType(Value value)
{
    // Real values go through RequestChange, so with an automation delegate the change is posted
    // instead of stored.
    if constexpr (std::is_same_v<T, Value>)
    {
        RequestChange(mTaperDelegate->RealToNormalized(value));
        return true;
    }
    else
    {
        (void)value;
        return false;
    }
}

template <typename T> bool AAX_CParameter<T>::SetValueWithBool(bool value) { return SetValueOfType(value); }

template <typename T> bool AAX_CParameter<T>::SetValueWithInt32(int32_t value) { return SetValueOfType(value); }

template <typename T> bool AAX_CParameter<T>::SetValueWithFloat(float value) { return SetValueOfType(value); }

template <typename T> bool AAX_CParameter<T>::SetValueWithDouble(double value) { return SetValueOfType(value); }

template <typename T> bool AAX_CParameter<T>::SetValueWithString(const AAX_IString& value)
{
    return SetValueFromString(AAX_CString(value));
}

// Changing the type does not adjust mNumSteps; only the constructor picks a step count from the
// type.
template <typename T> void AAX_CParameter<T>::SetType(AAX_EParameterType type) { mType = type; }

template <typename T> AAX_EParameterType AAX_CParameter<T>::GetType() const { return mType; }

template <typename T> void AAX_CParameter<T>::SetOrientation(AAX_EParameterOrientation orientation)
{
    mOrientation = orientation;
}

template <typename T> AAX_EParameterOrientation AAX_CParameter<T>::GetOrientation() const { return mOrientation; }

template <typename T>
void AAX_CParameter<T>::SetTaperDelegate(AAX_ITaperDelegateBase& taperDelegate, bool preserveValue)
{
    auto* typedTaper = dynamic_cast<AAX_ITaperDelegate<T>*>(&taperDelegate);
    AAX_ASSERT(NULL != typedTaper);
    if (typedTaper == nullptr)
        return; // a taper for another value type cannot serve this parameter
    // This is read before the swap, because the old taper is what gives the current normalized
    // position.
    const double normalizedValue = GetNormalizedValue();
    AAX_ITaperDelegate<T>* oldTaper = mTaperDelegate;
    // The parameter keeps its own clone, so the caller's delegate may go away afterward.
    mTaperDelegate = typedTaper->Clone();
    delete oldTaper;
    mForceNotify = true;
    // With preserveValue, the real value is kept and its position is recomputed under the new
    // taper. Otherwise the old normalized position is kept and mapped to a new real value, which
    // is stored at once even with an automation delegate. For linear tapers, replacing 0–10 with
    // 0–20 while the value is 5 gives position 0.25 when preserving, or value 10 when not.
    if (preserveValue)
        RequestChange(mTaperDelegate->RealToNormalized(mValue.Get()));
    else
        UpdateNormalizedValue(normalizedValue);
}

template <typename T> void AAX_CParameter<T>::SetDisplayDelegate(AAX_IDisplayDelegateBase& displayDelegate)
{
    auto* typedDisplay = dynamic_cast<AAX_IDisplayDelegate<T>*>(&displayDelegate);
    AAX_ASSERT(NULL != typedDisplay);
    if (typedDisplay == nullptr)
        return; // a display for another value type cannot serve this parameter
    AAX_IDisplayDelegate<T>* oldDisplay = mDisplayDelegate;
    mDisplayDelegate = typedDisplay->Clone();
    delete oldDisplay;
    // After the swap, the current normalized value is posted again; the stored value itself is
    // unchanged.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostCurrentValue(Identifier(), GetNormalizedValue());
}

// Explicitly instantiates the float versions of every template member defined above in this file.
template class AAX_CParameterValue<float>;
template class AAX_CParameter<float>;
