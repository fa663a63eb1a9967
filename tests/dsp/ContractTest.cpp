/*
 * Checks that detail::contract_unreachable_impl throws std::runtime_error whose text joins the
 * given name, line and message in one fixed format.
 */
#include "audio/dsp/Contract.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
TEST(Contract, ThrowsRuntimeErrorWithFileLineAndMessage)
{
    try
    {
        detail::contract_unreachable_impl("Invalid knob state", "CvKnob", 42);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Unreachable code violation(CvKnob@42): Invalid knob state");
    }
}
} // namespace
