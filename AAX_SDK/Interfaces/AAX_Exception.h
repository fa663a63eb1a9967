// The library's exceptions, used inside it only: every host-facing operation catches them and returns a code.
#pragma once

#include "AAX_Errors.h"

#include <set>
#include <string>

namespace AAX
{
namespace Exception
{
class Any
{
public:
    explicit Any(std::string description, std::string function = {}, std::string line = {});
    virtual ~Any();

    // The description, then " func:" and the function, then " line:" and the line, each only when given.
    const std::string& What() const noexcept { return mMessage; }
    const std::string& Description() const noexcept { return mDescription; }
    const std::string& Function() const noexcept { return mFunction; }
    const std::string& Line() const noexcept { return mLine; }

private:
    std::string mDescription;
    std::string mFunction;
    std::string mLine;
    std::string mMessage;
};

// Reports a result code; its description is the code's name and the code, e.g. "AAX_ERROR_NULL_OBJECT (-20004)".
class ResultError : public Any
{
public:
    explicit ResultError(AAX_Result result);
    ~ResultError() override;

    AAX_Result Result() const noexcept { return mResult; }

private:
    AAX_Result mResult;
};
} // namespace Exception
} // namespace AAX

// Holds a result and throws AAX::Exception::ResultError (after a trace) when it is not an accepted one.
class AAX_CheckedResult
{
public:
    AAX_CheckedResult(AAX_Result result); // implicit: a result becomes checked where it is stored

    AAX_CheckedResult& operator=(AAX_Result result);

    void Check();
    void ResetAcceptedResults();
    void AddAcceptedResult(AAX_Result result);

    AAX_Result Result() const noexcept { return mCurrentResult; }
    AAX_Result LastError() const noexcept { return mLastError; }

private:
    AAX_Result mCurrentResult = AAX_SUCCESS;
    AAX_Result mLastError = AAX_SUCCESS;
    std::set<AAX_Result> mAcceptedResults{AAX_SUCCESS};
};
