// The parameter implementation and its value record. Only the float parameter is provided (the library
// instantiates AAX_CParameter<float> and AAX_CParameterValue<float>).
#pragma once

#include "AAX_CString.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_IParameter.h"
#include "AAX_IParameterValue.h"
#include "AAX_ITaperDelegate.h"

#include <atomic>
#include <map>

// An identifier (cut to 31 bytes) and a value.
template <typename T> class AAX_CParameterValue : public AAX_IParameterValue
{
public:
    AAX_CParameterValue(AAX_CParamID identifier, T value);

    AAX_CParameterValue* Clone() const override;
    // The pointer refers to this object's own buffer, so it stays valid only as long as this value
    // object does.
    AAX_CParamID Identifier() const override { return mIdentifier; }
    bool GetValueAsBool(bool* value) const override;
    bool GetValueAsInt32(int32_t* value) const override;
    bool GetValueAsFloat(float* value) const override;
    bool GetValueAsDouble(double* value) const override;
    bool GetValueAsString(AAX_IString* value) const override;

    // The host's update thread sets the value while its other threads read it (chunks, value texts).
    T Get() const { return mValue.load(std::memory_order_relaxed); }
    // Relaxed order makes each load and store whole, so a reader sees the old or the new value and
    // never a torn one. It orders nothing else, so a reader may still see the old value for a
    // while after another field has changed.
    void Set(T value) { mValue.store(value, std::memory_order_relaxed); }

private:
    // 32 bytes hold at most 31 characters and the terminating NUL, which is why the identifier is
    // cut to 31 bytes.
    char mIdentifier[eParemeterDefaultMaxIdentifierSize];
    std::atomic<T> mValue;
};

// A primary name and at most one shortened name per length.
class AAX_CStringAbbreviations
{
public:
    // Starts without shortened names, so Get returns the primary name for every length until Add
    // is called.
    explicit AAX_CStringAbbreviations(const AAX_CString& primary) : mPrimary(primary) {}

    void SetPrimary(const AAX_CString& primary) { mPrimary = primary; }
    const AAX_CString& Primary() const { return mPrimary; }
    // Keyed by the text's length, so a second abbreviation of the same length replaces the first:
    // adding "Vol" and then "Lvl" keeps only "Lvl" under length 3.
    void Add(const AAX_CString& abbreviation) { mAbbreviations[abbreviation.Length()] = abbreviation; }
    // Removes only the shortened names; the primary name stays.
    void Clear() { mAbbreviations.clear(); }
    // The primary name when it fits (or for a negative length, or with no shortened names); else the longest
    // shortened name that fits, else the shortest one.
    const AAX_CString& Get(int32_t length) const;

private:
    AAX_CString mPrimary;
    // A std::map keeps its keys in ascending order, so the entries run from the shortest name to
    // the longest. Get relies on that order to find the longest name that fits, or else the
    // shortest one.
    std::map<uint32_t, AAX_CString> mAbbreviations;
};

// A parameter whose current value lives in mValue, with the taper delegate mapping between that
// value and the normalised 0 to 1 range, and the display delegate turning values into text and
// back.
template <typename T> class AAX_CParameter : public AAX_IParameter
{
public:
    // The delegates are taken by const reference, while the members that use them are non-const
    // pointers of the same types.
    AAX_CParameter(AAX_CParamID identifier, const AAX_CString& name, T defaultValue,
                   const AAX_ITaperDelegate<T>& taperDelegate, const AAX_IDisplayDelegate<T>& displayDelegate,
                   bool automatable);
    ~AAX_CParameter() override;

    AAX_CParameter(const AAX_CParameter&) = delete;
    AAX_CParameter& operator=(const AAX_CParameter&) = delete;

    AAX_IParameterValue* CloneValue() const override;
    AAX_CParamID Identifier() const override;
    void SetName(const AAX_CString& name) override;
    const AAX_CString& Name() const override;
    void AddShortenedName(const AAX_CString& name) override;
    const AAX_CString& ShortenedName(int32_t length) const override;
    void ClearShortenedNames() override;
    bool Automatable() const override;
    void SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate) override;
    void Touch() override;
    void Release() override;
    void SetNormalizedValue(double normalizedValue) override;
    double GetNormalizedValue() const override;
    void SetNormalizedDefaultValue(double normalizedDefault) override;
    double GetNormalizedDefaultValue() const override;
    void SetToDefaultValue() override;
    void SetNumberOfSteps(uint32_t numSteps) override;
    uint32_t GetNumberOfSteps() const override;
    uint32_t GetStepValue() const override;
    double GetNormalizedValueFromStep(uint32_t step) const override;
    uint32_t GetStepValueFromNormalizedValue(double normalizedValue) const override;
    void SetStepValue(uint32_t step) override;
    bool GetValueString(AAX_CString* text) const override;
    bool GetValueString(int32_t maxNumChars, AAX_CString* text) const override;
    bool GetNormalizedValueFromBool(bool value, double* normalizedValue) const override;
    bool GetNormalizedValueFromInt32(int32_t value, double* normalizedValue) const override;
    bool GetNormalizedValueFromFloat(float value, double* normalizedValue) const override;
    bool GetNormalizedValueFromDouble(double value, double* normalizedValue) const override;
    bool GetNormalizedValueFromString(const AAX_CString& text, double* normalizedValue) const override;
    bool GetBoolFromNormalizedValue(double normalizedValue, bool* value) const override;
    bool GetInt32FromNormalizedValue(double normalizedValue, int32_t* value) const override;
    bool GetFloatFromNormalizedValue(double normalizedValue, float* value) const override;
    bool GetDoubleFromNormalizedValue(double normalizedValue, double* value) const override;
    bool GetStringFromNormalizedValue(double normalizedValue, AAX_CString& text) const override;
    bool GetStringFromNormalizedValue(double normalizedValue, int32_t maxNumChars, AAX_CString& text) const override;
    bool SetValueFromString(const AAX_CString& text) override;
    bool GetValueAsBool(bool* value) const override;
    bool GetValueAsInt32(int32_t* value) const override;
    bool GetValueAsFloat(float* value) const override;
    bool GetValueAsDouble(double* value) const override;
    bool GetValueAsString(AAX_IString* value) const override;
    bool SetValueWithBool(bool value) override;
    bool SetValueWithInt32(int32_t value) override;
    bool SetValueWithFloat(float value) override;
    bool SetValueWithDouble(double value) override;
    bool SetValueWithString(const AAX_IString& value) override;
    void SetType(AAX_EParameterType type) override;
    AAX_EParameterType GetType() const override;
    void SetOrientation(AAX_EParameterOrientation orientation) override;
    AAX_EParameterOrientation GetOrientation() const override;
    void SetTaperDelegate(AAX_ITaperDelegateBase& taperDelegate, bool preserveValue) override;
    void SetDisplayDelegate(AAX_IDisplayDelegateBase& displayDelegate) override;
    void UpdateNormalizedValue(double normalizedValue) override;

private:
    // With a delegate: touch, set-value request, release (the host applies it later). Without: applied now.
    void RequestChange(double normalizedValue);
    template <typename Value> bool SetValueOfType(Value value);
    template <typename Value> bool NormalizedValueOfType(Value value, double* normalizedValue) const;
    template <typename Value> bool ValueOfTypeFromNormalized(double normalizedValue, Value* value) const;
    bool IsInTaperRange(T value) const;

    AAX_CStringAbbreviations mNames;
    bool mAutomatable;
    uint32_t mNumSteps = 0;
    AAX_EParameterType mType = AAX_eParameterType_Continuous;
    AAX_EParameterOrientation mOrientation = 0;
    AAX_ITaperDelegate<T>* mTaperDelegate;
    AAX_IDisplayDelegate<T>* mDisplayDelegate;
    // Stays null until SetAutomationDelegate is called. While it is null, RequestChange applies a
    // requested change at once instead of sending touch, request and release to the host.
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
    // Starts true, so the first update after construction is stored and reported even when it
    // equals the current value.
    std::atomic<bool> mForceNotify{true}; // the next update stores and reports even an unchanged value
    AAX_CParameterValue<T> mValue;
    T mDefaultValue;
};

// Declares that the float instantiation is compiled elsewhere, so files that include this header
// do not instantiate its members themselves.
extern template class AAX_CParameterValue<float>;
// Most members are declared here without bodies, so a parameter of any type other than float has
// no definitions to instantiate from this header.
extern template class AAX_CParameter<float>;
