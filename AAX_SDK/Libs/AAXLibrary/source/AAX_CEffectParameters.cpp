/*
 * Default host-facing behaviour of an effect's parameters. Initialize wraps the host's controller,
 * automation delegate and transport, attaches the parameter manager and packet dispatcher to them,
 * and runs the derived EffectInit. It then keeps the master bypass out of saved chunks. Most
 * queries find the parameter by identifier through WithParameter and fail with an invalid-ID error
 * when none exists. Settings travel as one controls chunk: BuildChunkData fills the shared parser
 * from every unfiltered parameter, GetChunk insists on the size GetChunkSize last reported, and
 * SetChunk and CompareActiveChunk load into that same parser and match values by identifier.
 */
#include "AAX_CEffectParameters.h"

#include "AAX_Assert.h"
#include "AAX_VAutomationDelegate.h"
#include "AAX_VController.h"
#include "AAX_VPageTable.h"
#include "AAX_VTransport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace
{
// The source that assertion reports name for the effect's checks.
constexpr const char* kEffectParametersSource = "AAX_SDK/Libs/AAXLibrary/source/AAX_CEffectParameters";

// A parameter's value by the first conversion it supports, in the order the controls chunk tries them.
struct TypedValue
{
    // The kind decides how BuildChunkData writes a value, how SetChunk reads it back and how
    // CompareActiveChunk matches it, so the three switches must stay in step.
    enum Kind
    {
        None,
        Float,
        Int32,
        Bool,
        Double,
        String
    };

    Kind kind = None;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    bool boolValue = false;
    double doubleValue = 0.0;
    AAX_CString stringValue;
};

TypedValue ValueOf(const AAX_IParameter& parameter)
{
    TypedValue value;
    // The first conversion that succeeds wins: a parameter that answers as float is always saved
    // as float, even if it could also answer as double.
    if (parameter.GetValueAsFloat(&value.floatValue))
        value.kind = TypedValue::Float;
    else if (parameter.GetValueAsInt32(&value.intValue))
        value.kind = TypedValue::Int32;
    else if (parameter.GetValueAsBool(&value.boolValue))
        value.kind = TypedValue::Bool;
    else if (parameter.GetValueAsDouble(&value.doubleValue))
        value.kind = TypedValue::Double;
    else if (parameter.GetValueAsString(&value.stringValue))
        value.kind = TypedValue::String;
    return value;
}

// A stored double as a float; one beyond the float range becomes the range's end (a plain conversion would be
// undefined).
float NarrowedToFloat(double value)
{
    // For example 1e40 becomes the largest float and -1e40 its negative.
    return static_cast<float>(std::clamp(value, -static_cast<double>(std::numeric_limits<float>::max()),
                                         static_cast<double>(std::numeric_limits<float>::max())));
}

// Runs use on the parameter with that identifier (success, unless use answers otherwise); a missing one is an
// invalid identifier.
template <typename Manager, typename Use> AAX_Result WithParameter(Manager& manager, AAX_CParamID parameterID, Use use)
{
    // Manager is a template parameter so const methods get a const parameter and setters a mutable
    // one.
    auto* parameter = manager.GetParameterByID(parameterID);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // A use that returns nothing counts as success; any other passes its own result through.
    if constexpr (std::is_void_v<decltype(use(*parameter))>)
    {
        use(*parameter);
        return AAX_SUCCESS;
    }
    else
        return use(*parameter);
}
} // namespace

AAX_CEffectParameters::AAX_CEffectParameters() = default;

// Runs this class's Uninitialize by qualified name, because any derived part of the object is
// already destroyed here, and only while some wrapper is still held.
AAX_CEffectParameters::~AAX_CEffectParameters()
{
    // An instance released without Uninitialize still gives back the host's services.
    if (mController != nullptr || mAutomationDelegate != nullptr || mTransport != nullptr)
        AAX_CEffectParameters::Uninitialize();
}

AAX_Result AAX_CEffectParameters::Initialize(IACFUnknown* host)
{
    // The wrappers exist before EffectInit runs, so the derived setup finds the parameter manager
    // and the packet dispatcher already attached to them.
    mController = new AAX_VController(host);
    mAutomationDelegate = new AAX_VAutomationDelegate(host);
    mTransport = new AAX_VTransport(host);
    mParameterManager.Initialize(mAutomationDelegate);
    mPacketDispatcher.Initialize(mController, this);

    const AAX_Result result = EffectInit();
    // A failing EffectInit skips the bypass filter and the count below; the wrappers stay until
    // Uninitialize or the destructor.
    if (result != AAX_SUCCESS)
        return result;

    AAX_CString bypassID;
    // The master bypass is skipped by BuildChunkData, SetChunk and CompareActiveChunk.
    GetMasterBypassParameter(&bypassID);
    FilterParameterIDOnSave(bypassID.Get());

    int32_t count = 0;
    GetNumberOfParameters(&count);
    if (count >= 1)
    {
        // The number of parameters that go into the chunk: 10 parameters with the bypass filtered
        // give 9; more filtered identifiers than parameters would trip the assertion.
        mNumChunkedParameters = count - static_cast<int32_t>(mFilteredParameterIDs.size());
        AAX_ASSERT_AT(kEffectParametersSource, 125, mNumChunkedParameters >= 0);
    }
    return result;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    mParameterManager.RemoveAllParameters();
    // Neither may keep the wrappers deleted here.
    mParameterManager.Initialize(nullptr);
    mPacketDispatcher.Initialize(nullptr, this);
    // Every field is nulled, so a later call, or the destructor after this one, deletes nothing
    // twice.
    delete mController;
    mController = nullptr;
    delete mAutomationDelegate;
    mAutomationDelegate = nullptr;
    delete mTransport;
    mTransport = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived(AAX_CTypeID type, const void* data, uint32_t)
{
    // Only the preview-state notification with a payload acts: its first four bytes, read as an
    // int32_t, set the parameter named PreviewID when one exists, and memcpy avoids any alignment
    // demand on data.
    if (type == AAX_eNotificationEvent_ASPreviewState && data != nullptr)
    {
        if (AAX_IParameter* preview = mParameterManager.GetParameterByID("PreviewID"))
        {
            int32_t previewing = 0;
            std::memcpy(&previewing, data, sizeof(previewing));
            preview->SetValueWithBool(previewing != 0);
        }
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const
{
    *count = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_IString* parameterID) const
{
    // Names cDefaultMasterBypassID only when a parameter with that identifier exists.
    parameterID->Set(mParameterManager.GetParameterByID(cDefaultMasterBypassID) != nullptr ? cDefaultMasterBypassID
                                                                                           : "");
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID parameterID, AAX_CBoolean* automatable) const
{
    *automatable = false;
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    *automatable = parameter->Automatable();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID parameterID, int32_t* steps) const
{
    return WithParameter(mParameterManager, parameterID, [&](const AAX_IParameter& parameter) {
        const uint32_t numSteps = parameter.GetNumberOfSteps();
        // A count above INT32_MAX, such as 3000000000, cannot be returned in an int32_t.
        if (numSteps > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
            return AAX_ERROR_SIGNED_INT_OVERFLOW;
        *steps = static_cast<int32_t>(numSteps);
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID parameterID, AAX_IString* name) const
{
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    // Unlike most lookups here, a missing parameter gives an empty name and success.
    name->Set(parameter != nullptr ? parameter->Name().Get() : "");
    return AAX_SUCCESS;
}

// The longest line of the shortened name that fits; else the name cut to length.
AAX_Result AAX_CEffectParameters::GetParameterNameOfLength(AAX_CParamID parameterID, AAX_IString* name,
                                                           int32_t length) const
{
    if (name == nullptr)
        return AAX_ERROR_INVALID_STRING_CONVERSION;
    const AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterID);
    if (parameter == nullptr)
    {
        name->Set("");
        return AAX_SUCCESS;
    }

    const AAX_CString& shortened = parameter->ShortenedName(length);
    // At most the first 255 characters are considered.
    const std::string text(shortened.Get(), std::min<std::size_t>(shortened.Length(), 255));
    // An empty shortened name returns without setting name.
    if (text.empty())
        return AAX_SUCCESS;

    std::size_t keptLength = 0;
    // Splits at newlines and keeps the longest line no longer than length, the first of equal
    // lines winning: for the lines Gain and G, length 3 gives G and length 4 gives Gain.
    for (std::size_t start = 0; start < text.size();)
    {
        // find returns npos on the last line, which min turns into the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::size_t lineLength = end - start;
        if (lineLength > keptLength && static_cast<int64_t>(lineLength) <= length)
        {
            keptLength = lineLength;
            name->Set(text.substr(start, lineLength).c_str());
        }
        start = end + 1;
    }
    // No line fit, or every line was empty: a positive length cuts the whole shortened name, so
    // Frequency at length 4 gives Freq.
    if (keptLength == 0)
    {
        if (length < 1)
            name->Set("");
        else
            shortened.SubString(0, static_cast<uint32_t>(length), name);
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double* value) const
{
    return WithParameter(mParameterManager, parameterID,
                         [&](const AAX_IParameter& parameter) { *value = parameter.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterDefaultNormalizedValue(AAX_CParamID parameterID, double value)
{
    return WithParameter(mParameterManager, parameterID,
                         [&](AAX_IParameter& parameter) { parameter.SetNormalizedDefaultValue(value); });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID parameterID, AAX_EParameterType* type) const
{
    return WithParameter(mParameterManager, parameterID,
                         [&](const AAX_IParameter& parameter) { *type = parameter.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterOrientation(AAX_CParamID parameterID,
                                                          AAX_EParameterOrientation* orientation) const
{
    return WithParameter(mParameterManager, parameterID,
                         [&](const AAX_IParameter& parameter) { *orientation = parameter.GetOrientation(); });
}

AAX_Result AAX_CEffectParameters::GetParameter(AAX_CParamID parameterID, AAX_IParameter** parameter)
{
    *parameter = mParameterManager.GetParameterByID(parameterID);
    // The pointer is the manager's own parameter object; it is null when the identifier is
    // unknown.
    return *parameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID parameterID, int32_t* index) const
{
    *index = mParameterManager.GetParameterIndex(parameterID);
    // The manager answers -1 for an unknown identifier.
    return *index != -1 ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_IString* parameterID) const
{
    const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
    // An index out of range yields an empty identifier along with the error.
    parameterID->Set(parameter != nullptr ? parameter->Identifier() : "");
    return parameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterValueInfo(AAX_CParamID, int32_t, int32_t* value) const
{
    *value = 0;
    // The default offers no value information and always reports 0.
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID parameterID, double* value,
                                                              const AAX_IString& text) const
{
    return WithParameter(mParameterManager, parameterID, [&](const AAX_IParameter& parameter) {
        double normalized = 0.0;
        // On a failed conversion *value is left as it was.
        if (!parameter.GetNormalizedValueFromString(AAX_CString(text), &normalized))
            return AAX_ERROR_INVALID_STRING_CONVERSION;
        *value = normalized;
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID parameterID, double value, AAX_IString* text,
                                                              int32_t maxLength) const
{
    return WithParameter(mParameterManager, parameterID, [&](const AAX_IParameter& parameter) {
        AAX_CString converted;
        if (!parameter.GetStringFromNormalizedValue(value, maxLength, converted))
            return AAX_ERROR_INVALID_STRING_CONVERSION;
        text->Set(converted.Get());
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID parameterID, AAX_IString* text,
                                                          int32_t maxLength) const
{
    return WithParameter(mParameterManager, parameterID, [&](const AAX_IParameter& parameter) {
        AAX_CString converted;
        parameter.GetValueString(maxLength, &converted);
        text->Set(converted.Get());
    });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID parameterID, double* value) const
{
    return WithParameter(mParameterManager, parameterID,
                         [&](const AAX_IParameter& parameter) { *value = parameter.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID parameterID, double value)
{
    return WithParameter(mParameterManager, parameterID,
                         [&](AAX_IParameter& parameter) { parameter.SetNormalizedValue(value); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative(AAX_CParamID parameterID, double delta)
{
    double value = 0.0;
    const AAX_Result result = GetParameterNormalizedValue(parameterID, &value);
    if (result != AAX_SUCCESS)
        return result;
    // The sum is clamped to the normalized range: 0.9 plus 0.25 sets 1.0, and 0.1 minus 0.3 sets
    // 0.0.
    return SetParameterNormalizedValue(parameterID, std::clamp(value + delta, 0.0, 1.0));
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID parameterID)
{
    return WithParameter(mParameterManager, parameterID, [&](AAX_IParameter& parameter) { parameter.Touch(); });
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID parameterID)
{
    return WithParameter(mParameterManager, parameterID, [&](AAX_IParameter& parameter) { parameter.Release(); });
}

AAX_Result AAX_CEffectParameters::UpdateParameterTouch(AAX_CParamID, AAX_CBoolean) { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID parameterID, double value,
                                                                 AAX_EUpdateSource)
{
    return WithParameter(mParameterManager, parameterID, [&](AAX_IParameter& parameter) {
        // The old value is read first so that only a real change counts in mNumPlugInChanges.
        const double oldValue = parameter.GetNormalizedValue();
        parameter.UpdateNormalizedValue(value);
        // Marks the identifier dirty in the dispatcher that GenerateCoefficients runs; this result
        // is returned even when the value did not change.
        const AAX_Result result = mPacketDispatcher.SetDirty(parameterID, true);
        if (oldValue != value)
            ++mNumPlugInChanges;
        return result;
    });
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedRelative(AAX_CParamID parameterID, double delta)
{
    double value = 0.0;
    const AAX_Result result = GetParameterNormalizedValue(parameterID, &value);
    if (result != AAX_SUCCESS)
        return result;
    // Same clamping as SetParameterNormalizedRelative, reported with an unknown update source.
    return UpdateParameterNormalizedValue(parameterID, std::clamp(value + delta, 0.0, 1.0), AAX_eUpdateSource_Unknown);
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients() { return mPacketDispatcher.Dispatch(); }

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t size) const
{
    // Zero-fills size bytes; a null block is skipped.
    if (data != nullptr)
        std::memset(data, 0, size);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const
{
    *count = 1;
    return AAX_SUCCESS;
}

// The controls chunk is the only chunk: index 0 names it, and any other index is an error with a
// zero identifier.
AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const
{
    if (index != 0)
    {
        *chunkID = 0;
        return AAX_ERROR_INVALID_CHUNK_INDEX;
    }
    *chunkID = kAAX_ControlsChunkID;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const
{
    if (chunkID != kAAX_ControlsChunkID)
    {
        *size = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    // Builds the chunk from the current values and remembers its size, which GetChunk checks
    // against.
    BuildChunkData();
    mChunkSize = mChunkParser.GetChunkDataSize();
    if (mChunkSize < 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    *size = static_cast<uint32_t>(mChunkSize);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const
{
    if (chunkID != kAAX_ControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    BuildChunkData();
    const int32_t size = mChunkParser.GetChunkDataSize();
    // If a value changed between the two calls, a string that grew for example, the sizes differ
    // and the chunk is not written.
    if (size != mChunkSize || size == 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE; // not the size the host allocated for
    chunk->fVersion = mChunkParser.ChunkVersion();
    // strncpy with the last byte forced to NUL keeps a long name cut but terminated.
    std::strncpy(chunk->fName, kAAX_ControlsChunkName, sizeof(chunk->fName) - 1);
    chunk->fName[sizeof(chunk->fName) - 1] = '\0';
    // mChunkParser still holds the values BuildChunkData just added, so these are what get
    // written.
    return mChunkParser.GetChunkData(chunk);
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID != kAAX_ControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    // LoadChunk replaces the parser's list; a later GetChunk rebuilds it from the live values
    // anyway.
    if (!mChunkParser.LoadChunk(chunk))
        return AAX_ERROR_MALFORMED_CHUNK; // nothing is applied from a damaged chunk

    int32_t count = 0;
    GetNumberOfParameters(&count);
    // Each unfiltered parameter is looked up by identifier with the type it answers now; a missing
    // entry, or one of another type, leaves the parameter as it is. Entries were stored in index
    // order, so the parser's cursor finds each on its first probe.
    for (int32_t index = 0; index < count; ++index)
    {
        AAX_IParameter* parameter = mParameterManager.GetParameter(index);
        if (parameter == nullptr || IsFiltered(*parameter))
            continue;
        const AAX_CParamID identifier = parameter->Identifier();
        double storedDouble = 0.0;
        int32_t storedInt = 0;
        AAX_CString storedString;
        switch (ValueOf(*parameter).kind)
        {
        // A NaN or an infinity is no setting: taken, it would part the parameter from the processor, which
        // ignores it, and be saved again.
        case TypedValue::Float:
            // Floats are saved widened to double, so they are read as doubles and narrowed back:
            // 2.5 becomes 2.5f, and 1e40 becomes the largest float.
            if (mChunkParser.FindDouble(identifier, &storedDouble) && std::isfinite(storedDouble))
                parameter->SetValueWithFloat(NarrowedToFloat(storedDouble));
            break;
        case TypedValue::Int32:
            if (mChunkParser.FindInt32(identifier, &storedInt))
                parameter->SetValueWithInt32(storedInt);
            break;
        case TypedValue::Bool:
            // Booleans travel as Int32, saved as 1 or 0; any nonzero stored value reads as true.
            if (mChunkParser.FindInt32(identifier, &storedInt))
                parameter->SetValueWithBool(storedInt != 0);
            break;
        case TypedValue::Double:
            if (mChunkParser.FindDouble(identifier, &storedDouble) && std::isfinite(storedDouble))
                parameter->SetValueWithDouble(storedDouble);
            break;
        case TypedValue::String:
            if (mChunkParser.FindString(identifier, &storedString))
                parameter->SetValueWithString(storedString);
            break;
        case TypedValue::None:
            break;
        }
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const
{
    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    // Chunks other than the controls chunk are reported equal, since there is nothing here to
    // compare them with.
    if (chunk->fChunkID != kAAX_ControlsChunkID)
    {
        *isEqual = true;
        return AAX_SUCCESS;
    }
    *isEqual = false;
    // Its result is not needed: a damaged chunk loads as empty, so the first compared parameter
    // already differs.
    mChunkParser.LoadChunk(chunk);

    int32_t count = 0;
    GetNumberOfParameters(&count);
    for (int32_t index = 0; index < count; ++index)
    {
        const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
        AAX_ASSERT_AT(kEffectParametersSource, 664, NULL != parameter);
        if (parameter == nullptr || IsFiltered(*parameter))
            continue;
        const AAX_CParamID identifier = parameter->Identifier();
        const TypedValue live = ValueOf(*parameter);
        double storedDouble = 0.0;
        int32_t storedInt = 0;
        AAX_CString storedString;
        bool equal = true;
        switch (live.kind)
        {
        case TypedValue::Float:
            equal =
                mChunkParser.FindDouble(identifier, &storedDouble) && NarrowedToFloat(storedDouble) == live.floatValue;
            break;
        case TypedValue::Int32:
            equal = mChunkParser.FindInt32(identifier, &storedInt) && storedInt == live.intValue;
            break;
        case TypedValue::Bool:
            equal = mChunkParser.FindInt32(identifier, &storedInt) && (storedInt != 0) == live.boolValue;
            break;
        case TypedValue::Double:
            equal = mChunkParser.FindDouble(identifier, &storedDouble) &&
                    NarrowedToFloat(storedDouble) == NarrowedToFloat(live.doubleValue);
            break;
        case TypedValue::String:
            equal = mChunkParser.FindString(identifier, &storedString) && storedString == live.stringValue;
            break;
        case TypedValue::None:
            break;
        }
        // The first mismatch ends the scan; stored entries that no parameter asks for never
        // matter, and with no unfiltered parameters the chunk counts as equal.
        if (!equal)
            return AAX_SUCCESS;
    }
    *isEqual = true;
    return AAX_SUCCESS;
}

void AAX_CEffectParameters::BuildChunkData() const
{
    // Clear also resets the lookup cursor, and adding in index order here matches the order in
    // which SetChunk and CompareActiveChunk search.
    mChunkParser.Clear();
    int32_t count = 0;
    GetNumberOfParameters(&count);
    for (int32_t index = 0; index < count; ++index)
    {
        const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
        AAX_ASSERT_AT(kEffectParametersSource, 812, NULL != parameter);
        if (parameter == nullptr || IsFiltered(*parameter))
            continue;
        const AAX_CParamID identifier = parameter->Identifier();
        const TypedValue value = ValueOf(*parameter);
        switch (value.kind)
        {
        case TypedValue::Float:
            // A float is stored widened to double, which loses nothing.
            mChunkParser.AddDouble(identifier, value.floatValue);
            break;
        case TypedValue::Int32:
            mChunkParser.AddInt32(identifier, value.intValue);
            break;
        case TypedValue::Bool:
            mChunkParser.AddInt32(identifier, value.boolValue ? 1 : 0);
            break;
        case TypedValue::Double:
            mChunkParser.AddDouble(identifier, value.doubleValue);
            break;
        case TypedValue::String:
            mChunkParser.AddString(identifier, value.stringValue);
            break;
        // A parameter that answers no conversion saves nothing.
        case TypedValue::None:
            break;
        }
    }
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* count) const
{
    const int32_t changes = mNumPlugInChanges.load();
    // A negative counter leaves *count unchanged.
    if (changes >= 0)
        *count = changes;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TimerWakeup() { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::GetCurveData(AAX_CTypeID, const float*, uint32_t, float*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetCustomData(AAX_CTypeID, uint32_t, void*, uint32_t* size) const
{
    *size = 0;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetCustomData(AAX_CTypeID, uint32_t, const void*) { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::DoMIDITransfers() { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::RenderAudio_Hybrid(AAX_SHybridRenderInfo*) { return AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_CEffectParameters::UpdateMIDINodes(AAX_CFieldIndex, AAX_CMidiPacket&) { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::UpdateControlMIDINodes(AAX_CTypeID, AAX_CMidiPacket&) { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::GetCurveDataMeterIds(AAX_CTypeID, uint32_t*, uint32_t*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetCurveDataDisplayRange(AAX_CTypeID, float*, float*, float*, float*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::UpdatePageTable(uint32_t tableType, int32_t tablePageSize, IACFUnknown*,
                                                  IACFUnknown* pageTable) const
{
    // The host's page table is wrapped for the call; when the wrapper reports it unsupported the
    // call succeeds without filling anything, else the overload below, unimplemented by default,
    // does the work.
    AAX_VPageTable table(pageTable);
    if (!table.IsSupported())
        return AAX_SUCCESS;
    return UpdatePageTable(tableType, tablePageSize, table);
}

AAX_Result AAX_CEffectParameters::EffectInit() { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::UpdatePageTable(uint32_t, int32_t, AAX_IPageTable&) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

void AAX_CEffectParameters::FilterParameterIDOnSave(AAX_CParamID parameterID)
{
    // A null identifier is ignored; identifiers filtered after Initialize still drop out of chunks
    // but are not counted in mNumChunkedParameters.
    if (parameterID != nullptr)
        mFilteredParameterIDs.insert(parameterID);
}

bool AAX_CEffectParameters::IsFiltered(const AAX_IParameter& parameter) const
{
    // Matches the parameter's identifier against the identifiers collected by
    // FilterParameterIDOnSave.
    return mFilteredParameterIDs.count(parameter.Identifier()) != 0;
}
