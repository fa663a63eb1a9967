/*
 * Turns AAX_Result codes into readable names and builds the exception types that carry them.
 * AsStringResult feeds ResultError, whose message is the name followed by the number, and Any
 * joins a description with optional function and line text. AAX_CheckedResult tests each result it
 * is given against its set of accepted codes. When a code is not accepted, it records that code as
 * the last error, traces the message through host services and throws a ResultError.
 */
#include "AAX_Exception.h"

#include "AAX_CHostServices.h"

namespace AAX
{
std::string AsStringResult(AAX_Result result)
{
// Stringizing makes each case return the enumerator's own spelling. The macro is undefined after
// the switch so it does not reach other code.
#define AAX_NAMED_RESULT(code)                                                                                         \
    case code:                                                                                                         \
        return #code
    switch (result)
    {
        AAX_NAMED_RESULT(AAX_SUCCESS);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_PARAMETER_ID);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_STRING_CONVERSION);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_METER_INDEX);
        AAX_NAMED_RESULT(AAX_ERROR_NULL_OBJECT);
        AAX_NAMED_RESULT(AAX_ERROR_OLDER_VERSION);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_CHUNK_INDEX);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_CHUNK_ID);
        AAX_NAMED_RESULT(AAX_ERROR_INCORRECT_CHUNK_SIZE);
        AAX_NAMED_RESULT(AAX_ERROR_UNIMPLEMENTED);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_PARAMETER_INDEX);
        AAX_NAMED_RESULT(AAX_ERROR_NOT_INITIALIZED);
        AAX_NAMED_RESULT(AAX_ERROR_ACF_ERROR);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_METER_TYPE);
        AAX_NAMED_RESULT(AAX_ERROR_CONTEXT_ALREADY_HAS_METERS);
        AAX_NAMED_RESULT(AAX_ERROR_NULL_COMPONENT);
        AAX_NAMED_RESULT(AAX_ERROR_PORT_ID_OUT_OF_RANGE);
        AAX_NAMED_RESULT(AAX_ERROR_FIELD_TYPE_DOES_NOT_SUPPORT_DIRECT_ACCESS);
        AAX_NAMED_RESULT(AAX_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS);
        AAX_NAMED_RESULT(AAX_ERROR_FIFO_FULL);
        AAX_NAMED_RESULT(AAX_ERROR_INITIALIZING_PACKET_STREAM_THREAD);
        AAX_NAMED_RESULT(AAX_ERROR_POST_PACKET_FAILED);
        AAX_NAMED_RESULT(AAX_RESULT_PACKET_STREAM_NOT_EMPTY);
        AAX_NAMED_RESULT(AAX_RESULT_ADD_FIELD_UNSUPPORTED_FIELD_TYPE);
        AAX_NAMED_RESULT(AAX_ERROR_MIXER_THREAD_FALLING_BEHIND);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_FIELD_INDEX);
        AAX_NAMED_RESULT(AAX_ERROR_MALFORMED_CHUNK);
        AAX_NAMED_RESULT(AAX_ERROR_TOD_BEHIND);
        AAX_NAMED_RESULT(AAX_RESULT_NEW_PACKET_POSTED);
        AAX_NAMED_RESULT(AAX_ERROR_PLUGIN_NOT_AUTHORIZED);
        AAX_NAMED_RESULT(AAX_ERROR_PLUGIN_NULL_PARAMETER);
        AAX_NAMED_RESULT(AAX_ERROR_NOTIFICATION_FAILED);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_VIEW_SIZE);
        AAX_NAMED_RESULT(AAX_ERROR_SIGNED_INT_OVERFLOW);
        AAX_NAMED_RESULT(AAX_ERROR_NO_COMPONENTS);
        AAX_NAMED_RESULT(AAX_ERROR_DUPLICATE_EFFECT_ID);
        AAX_NAMED_RESULT(AAX_ERROR_DUPLICATE_TYPE_ID);
        AAX_NAMED_RESULT(AAX_ERROR_EMPTY_EFFECT_NAME);
        AAX_NAMED_RESULT(AAX_ERROR_UNKNOWN_PLUGIN);
        AAX_NAMED_RESULT(AAX_ERROR_PROPERTY_UNDEFINED);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_PATH);
        AAX_NAMED_RESULT(AAX_ERROR_UNKNOWN_ID);
        AAX_NAMED_RESULT(AAX_ERROR_UNKNOWN_EXCEPTION);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_ARGUMENT);
        AAX_NAMED_RESULT(AAX_ERROR_NULL_ARGUMENT);
        AAX_NAMED_RESULT(AAX_ERROR_INVALID_INTERNAL_DATA);
        AAX_NAMED_RESULT(AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);
    default:
        break;
    }
#undef AAX_NAMED_RESULT
    // Listed codes are matched first. Any other code inside the plug-in range gets a generic text,
    // and everything else is reported as unknown.
    if (result >= AAX_ERROR_PLUGIN_BEGIN && result <= AAX_ERROR_PLUGIN_END)
        return "plug-in defined error";
    return "<unknown error code>";
}

namespace Exception
{
namespace
{
// Only non-empty parts are appended. For example, "bad" with function "Foo" and an empty line
// gives "bad func:Foo".
std::string ComposeMessage(const std::string& description, const std::string& function, const std::string& line)
{
    std::string message = description;
    if (!function.empty())
        message += " func:" + function;
    if (!line.empty())
        message += " line:" + line;
    return message;
}
} // namespace

// mMessage is composed from the members, not the moved-from parameters. This holds only while
// mMessage is declared after the three members it reads, because members are initialized in
// declaration order.
Any::Any(std::string description, std::string function, std::string line)
    : mDescription(std::move(description)), mFunction(std::move(function)), mLine(std::move(line)),
      mMessage(ComposeMessage(mDescription, mFunction, mLine))
{
}

Any::~Any() = default;

// The message is the result's name with its number in parentheses. mResult keeps the code so
// handlers can return it unchanged.
ResultError::ResultError(AAX_Result result)
    : Any(AsStringResult(result) + " (" + std::to_string(result) + ")"), mResult(result)
{
}

ResultError::~ResultError() = default;
} // namespace Exception
} // namespace AAX

// The check runs at construction, so building one from a code that is not accepted already throws.
AAX_CheckedResult::AAX_CheckedResult(AAX_Result result) : mCurrentResult(result) { Check(); }

AAX_CheckedResult& AAX_CheckedResult::operator=(AAX_Result result)
{
    mCurrentResult = result;
    Check();
    return *this;
}

// The error is built while mCurrentResult still holds the failing code. The current result is then
// reset to AAX_SUCCESS, so an object caught and reused does not carry the failure; the code is
// kept in mLastError. The trace happens before the throw, so the failure is logged even if the
// handler stays silent.
void AAX_CheckedResult::Check()
{
    if (mAcceptedResults.count(mCurrentResult) != 0)
        return;
    const AAX::Exception::ResultError error(mCurrentResult);
    mLastError = mCurrentResult;
    mCurrentResult = AAX_SUCCESS;
    AAX_CHostServices::Trace(AAX_eTracePriorityHost_Normal, "AAX_CheckedResult - throwing %s", error.What().c_str());
    throw error;
}

// Leaves AAX_SUCCESS as the only accepted code. Codes added later with AddAcceptedResult persist
// across assignments until the next reset.
void AAX_CheckedResult::ResetAcceptedResults()
{
    mAcceptedResults.clear();
    mAcceptedResults.insert(AAX_SUCCESS);
}

// Inserting into a set, so adding a code twice has no further effect.
void AAX_CheckedResult::AddAcceptedResult(AAX_Result result) { mAcceptedResults.insert(result); }
