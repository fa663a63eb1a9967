// Result names, the exceptions' messages and the checked result.
#include "HostServicesFixture.h"

#include "AAX_Exception.h"

namespace
{
// The table covers three kinds of code: named ones, the plug-in range from -20600 to -21000 (both
// ends included), and everything else. Codes just outside each end of that range, a positive code,
// and -20047 just past the last named code all give the unknown text.
TEST(ResultNames, NamedCodesPluginRangeAndUnknownCodes)
{
    const std::pair<AAX_Result, const char*> cases[] = {
        {0, "AAX_SUCCESS"},
        {-20001, "AAX_ERROR_INVALID_PARAMETER_ID"},
        {-20004, "AAX_ERROR_NULL_OBJECT"},
        {-20022, "AAX_RESULT_PACKET_STREAM_NOT_EMPTY"},
        {-20028, "AAX_RESULT_NEW_PACKET_POSTED"},
        {-20046, "AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW"},
        {-20600, "plug-in defined error"},
        {-20800, "plug-in defined error"},
        {-21000, "plug-in defined error"},
        {-20599, "<unknown error code>"},
        {-21001, "<unknown error code>"},
        {-20047, "<unknown error code>"},
        {1, "<unknown error code>"},
        {-20051, "<unknown error code>"},
    };
    // The code is streamed after each failure so a mismatch names its row.
    for (const auto& [code, name] : cases)
        EXPECT_EQ(AAX::AsStringResult(code), name) << code;
}

TEST(ResultNames, EveryCodeFromMinus20001ToMinus20046HasItsOwnName)
{
    std::set<std::string> names;
    // Codes are negative, so the loop counts down; -20001 to -20046 is 46 codes.
    for (AAX_Result code = -20001; code >= -20046; --code)
    {
        const std::string name = AAX::AsStringResult(code);
        // rfind with start position 0 only tests a prefix: it returns 0 exactly when the name
        // begins with "AAX_", which the plug-in and unknown texts do not.
        EXPECT_EQ(name.rfind("AAX_", 0), 0u) << code;
        names.insert(name);
    }
    // A set drops duplicates, so 46 distinct names means no two codes in the range share one.
    EXPECT_EQ(names.size(), 46u);
}

TEST(Exceptions, ResultErrorNamesItsCode)
{
    const AAX::Exception::ResultError error(AAX_ERROR_UNIMPLEMENTED);
    // What() is the code's name followed by the number in parentheses.
    EXPECT_EQ(error.What(), "AAX_ERROR_UNIMPLEMENTED (-20009)");
    EXPECT_EQ(error.Result(), -20009);

    // A code in the plug-in range gets the generic text, still followed by its number.
    const AAX::Exception::ResultError pluginError(-20700);
    EXPECT_EQ(pluginError.What(), "plug-in defined error (-20700)");
}

TEST(Exceptions, AnyComposesFunctionAndLineOnlyWhenGiven)
{
    // "func:" and "line:" parts are added only for non-empty arguments; an empty function string
    // counts as absent.
    EXPECT_EQ(AAX::Exception::Any("broken").What(), "broken");
    EXPECT_EQ(AAX::Exception::Any("broken", "Describe").What(), "broken func:Describe");
    EXPECT_EQ(AAX::Exception::Any("broken", "", "12").What(), "broken line:12");
    EXPECT_EQ(AAX::Exception::Any("broken", "Describe", "12").What(), "broken func:Describe line:12");
}

using CheckedResult = HostServicesFixture;

TEST_F(CheckedResult, SuccessPassesQuietly)
{
    AAX_CheckedResult result(AAX_SUCCESS);
    EXPECT_NO_THROW(result = AAX_SUCCESS);
    EXPECT_EQ(result.Result(), AAX_SUCCESS);
    EXPECT_EQ(result.LastError(), AAX_SUCCESS);
    // A success writes no trace.
    EXPECT_TRUE(Traces().empty());
}

TEST_F(CheckedResult, FailureTracesThrowsAndKeepsTheCodeAsLastError)
{
    AAX_CheckedResult result(AAX_SUCCESS);
    try
    {
        // Assigning a failing code throws from inside the assignment.
        result = AAX_ERROR_NULL_OBJECT;
        FAIL() << "no exception";
    }
    catch (const AAX::Exception::ResultError& error)
    {
        EXPECT_EQ(error.Result(), AAX_ERROR_NULL_OBJECT);
    }
    // Result() still reports success after the throw; the failing code is kept only as LastError.
    EXPECT_EQ(result.Result(), AAX_SUCCESS);
    EXPECT_EQ(result.LastError(), AAX_ERROR_NULL_OBJECT);
    // ASSERT stops the test before indexing an empty trace list.
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_EQ(Traces()[0].priority, 0x04000000);
    EXPECT_EQ(Traces()[0].message, "AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)");
}

TEST_F(CheckedResult, ConstructionChecksAndAcceptedResultsPass)
{
    // The constructor checks too: building a temporary with a plug-in defined code throws.
    EXPECT_THROW(AAX_CheckedResult(-20700), AAX::Exception::ResultError);

    AAX_CheckedResult result(AAX_SUCCESS);
    // An accepted result passes until ResetAcceptedResults clears the set.
    result.AddAcceptedResult(AAX_RESULT_NEW_PACKET_POSTED);
    EXPECT_NO_THROW(result = AAX_RESULT_NEW_PACKET_POSTED);
    result.ResetAcceptedResults();
    EXPECT_THROW(result = AAX_RESULT_NEW_PACKET_POSTED, AAX::Exception::ResultError);
}
} // namespace
