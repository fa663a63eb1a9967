// Host-visible parameters: taper, texts, names, steps, automation requests, and the parameter manager.
#include "HostServicesFixture.h"

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterManager.h"
#include "AAX_VAutomationDelegate.h"

#include <cmath>
#include <limits>
#include <memory>

namespace
{
using Taper = AAX_CLinearTaperDelegate<float, 0>;
using Display = AAX_CNumberDisplayDelegate<float, 3>;

// Every parameter here is named Distance and uses the three-decimal display. The last constructor
// argument makes it automatable, as the first parameter test checks. With the default taper,
// values read back unchanged within 0 to 1, for example 0.75 to 0.75.
std::unique_ptr<AAX_CParameter<float>> NewParameter(const char* identifier = "D", float defaultValue = 0.25f,
                                                    const Taper& taper = Taper())
{
    return std::make_unique<AAX_CParameter<float>>(identifier, "Distance", defaultValue, taper, Display(), true);
}

TEST(LinearTaper, MapsBothWaysAndConstrains)
{
    // The range -10 to 30 spans 40. So normalized 0.25 gives -10 + 10 = 0, and real 20 gives 30 /
    // 40 = 0.75.
    const Taper taper(-10.0f, 30.0f);
    EXPECT_EQ(taper.NormalizedToReal(0.25), 0.0f);
    EXPECT_EQ(taper.RealToNormalized(20.0f), 0.75);
    // Out-of-range inputs clamp both ways: 1.5 gives the maximum 30, and -50 gives normalized 0.
    EXPECT_EQ(taper.NormalizedToReal(1.5), 30.0f);
    EXPECT_EQ(taper.RealToNormalized(-50.0f), 0.0);
    EXPECT_EQ(taper.ConstrainRealValue(31.0f), 30.0f);
    // NaN is neither below nor above the range, so constraining passes it through.
    EXPECT_TRUE(std::isnan(taper.ConstrainRealValue(std::numeric_limits<float>::quiet_NaN())));

    // With the bounds given as 1 and -1, constraining still keeps values between them. Normalized
    // is measured from the first bound: -1 gives (-1 - 1) / (-1 - 1) = 1.
    const Taper reversed(1.0f, -1.0f);
    EXPECT_EQ(reversed.ConstrainRealValue(2.0f), 1.0f);
    EXPECT_EQ(reversed.ConstrainRealValue(-2.0f), -1.0f);
    EXPECT_EQ(reversed.RealToNormalized(-1.0f), 1.0);

    // A zero-width range maps every real value to the midpoint 0.5 and every normalized value to
    // 3, with no division by zero.
    const Taper point(3.0f, 3.0f);
    EXPECT_EQ(point.RealToNormalized(-7.0f), 0.5);
    EXPECT_EQ(point.RealToNormalized(3.0f), 0.5);
    EXPECT_EQ(point.NormalizedToReal(0.9), 3.0f);

    // The clone is a separate object owned by the unique_ptr, and it keeps both bounds.
    std::unique_ptr<AAX_ITaperDelegate<float>> clone(taper.Clone());
    EXPECT_EQ(clone->GetMinimumValue(), -10.0f);
    EXPECT_EQ(clone->GetMaximumValue(), 30.0f);
}

// ValueToString always succeeds. It writes three decimals and keeps as many leading characters as
// maxChars allows.
TEST(NumberDisplay, ThreeDecimalsCutToTheRoomGiven)
{
    const Display display;
    struct Case
    {
        float value;
        int32_t maxChars;
        const char* text;
    };
    // Cutting 0.500 to two characters gives 0 rather than "0.": the point is not kept on its own.
    // A room of 0 or less gives an empty text. Whole parts are never padded, so 12.25 in 3 gives
    // 12.
    const Case cases[] = {
        {0.5f, 100, "0.500"}, {0.5f, 5, "0.500"}, {0.5f, 4, "0.50"}, {0.5f, 2, "0"},   {0.5f, 1, "0"},
        {0.5f, 0, ""},        {0.5f, -3, ""},     {12.25f, 3, "12"}, {-1.0f, 3, "-1"}, {123.0f, 4, "123"},
    };
    for (const Case& c : cases)
    {
        // Starting from "junk" shows that every call replaces the text, even with the empty
        // result.
        AAX_CString text("junk");
        EXPECT_TRUE(display.ValueToString(c.value, c.maxChars, &text));
        EXPECT_STREQ(text.Get(), c.text) << c.value << " in " << c.maxChars;
    }
    AAX_CString text("junk");
    EXPECT_TRUE(display.ValueToString(0.5f, &text));
    EXPECT_STREQ(text.Get(), "0.500");

    float value = 7.0f;
    // Parsing reads the leading number and ignores the trailing unit.
    EXPECT_TRUE(display.StringToValue("0.125 m", &value));
    EXPECT_EQ(value, 0.125f);
    // A failed parse still writes 0, replacing the 7 stored before.
    EXPECT_FALSE(display.StringToValue("far", &value));
    EXPECT_EQ(value, 0.0f);
}

// Under the default taper, the default 0.5 is both the real and the normalized value.
TEST(Parameter, NewParameterHoldsItsDefaultAndIsContinuousWith128Steps)
{
    const auto parameter = NewParameter("DA", 0.5f);
    EXPECT_STREQ(parameter->Identifier(), "DA");
    EXPECT_STREQ(parameter->Name().Get(), "Distance");
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.5);
    EXPECT_EQ(parameter->GetNormalizedDefaultValue(), 0.5);
    EXPECT_EQ(parameter->GetType(), AAX_eParameterType_Continuous);
    // Steps default to 128, and orientation defaults to 0.
    EXPECT_EQ(parameter->GetNumberOfSteps(), 128u);
    EXPECT_EQ(parameter->GetOrientation(), 0);
    EXPECT_TRUE(parameter->Automatable());

    float value = 0.0f;
    EXPECT_TRUE(parameter->GetValueAsFloat(&value));
    EXPECT_EQ(value, 0.5f);
    // The cloned value keeps the identifier and the value at the time of cloning, in its own
    // object.
    std::unique_ptr<AAX_IParameterValue> snapshot(parameter->CloneValue());
    EXPECT_STREQ(snapshot->Identifier(), "DA");
    EXPECT_TRUE(snapshot->GetValueAsFloat(&value));
    EXPECT_EQ(value, 0.5f);
}

// Only float conversions are supported. Every bool, int32 and double getter, converter and setter
// returns false.
TEST(Parameter, OnlyFloatConversionsAreSupported)
{
    const auto parameter = NewParameter("D", 0.25f);
    bool flag = true;
    int32_t integer = 5;
    double number = 5.0;
    double normalized = 9.0;
    AAX_CString text("keep");
    EXPECT_FALSE(parameter->GetValueAsBool(&flag));
    EXPECT_FALSE(parameter->GetValueAsInt32(&integer));
    EXPECT_FALSE(parameter->GetValueAsDouble(&number));
    EXPECT_FALSE(parameter->GetNormalizedValueFromBool(true, &normalized));
    EXPECT_FALSE(parameter->GetNormalizedValueFromInt32(1, &normalized));
    EXPECT_FALSE(parameter->GetNormalizedValueFromDouble(0.5, &normalized));
    EXPECT_FALSE(parameter->GetBoolFromNormalizedValue(0.5, &flag));
    EXPECT_FALSE(parameter->GetInt32FromNormalizedValue(0.5, &integer));
    EXPECT_FALSE(parameter->GetDoubleFromNormalizedValue(0.5, &number));
    EXPECT_FALSE(parameter->SetValueWithBool(true));
    EXPECT_FALSE(parameter->SetValueWithInt32(1));
    EXPECT_FALSE(parameter->SetValueWithDouble(0.75));
    // Each refused call left its output exactly as it was, and none changed the stored value.
    EXPECT_TRUE(flag);
    EXPECT_EQ(integer, 5);
    EXPECT_EQ(number, 5.0);
    EXPECT_EQ(normalized, 9.0);
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.25);

    float real = 0.0f;
    EXPECT_TRUE(parameter->GetNormalizedValueFromFloat(0.75f, &normalized));
    EXPECT_EQ(normalized, 0.75);
    // A normalized 1.25 is clamped before conversion, so it gives the real maximum 1.
    EXPECT_TRUE(parameter->GetFloatFromNormalizedValue(1.25, &real));
    EXPECT_EQ(real, 1.0f);
    EXPECT_TRUE(parameter->GetValueAsString(&text));
    EXPECT_STREQ(text.Get(), "0.250");
    // A null output is refused rather than written.
    EXPECT_FALSE(parameter->GetValueAsString(nullptr));
}

// Text conversions pass through the display delegate, so the same room rules apply.
TEST(Parameter, TextsToAndFromValues)
{
    const auto parameter = NewParameter("D", 0.5f);
    AAX_CString text;
    EXPECT_TRUE(parameter->GetValueString(&text));
    EXPECT_STREQ(text.Get(), "0.500");
    // With four characters, 0.500 is cut to 0.50.
    EXPECT_TRUE(parameter->GetValueString(4, &text));
    EXPECT_STREQ(text.Get(), "0.50");
    EXPECT_TRUE(parameter->GetStringFromNormalizedValue(0.125, text));
    EXPECT_STREQ(text.Get(), "0.125");
    // With two characters, the trailing point is dropped, leaving 0.
    EXPECT_TRUE(parameter->GetStringFromNormalizedValue(0.125, 2, text));
    EXPECT_STREQ(text.Get(), "0");

    double normalized = 0.0;
    EXPECT_TRUE(parameter->GetNormalizedValueFromString("0.75", &normalized));
    EXPECT_EQ(normalized, 0.75);
    // Real 7 is clamped by the taper to 1, which is normalized 1.
    EXPECT_TRUE(parameter->GetNormalizedValueFromString("7", &normalized));
    EXPECT_EQ(normalized, 1.0) << "constrained to the taper";
    normalized = 3.0;
    // Unlike the display's own StringToValue, a failed parse here leaves the output untouched at
    // 3.
    EXPECT_FALSE(parameter->GetNormalizedValueFromString("loud", &normalized));
    EXPECT_EQ(normalized, 3.0);

    EXPECT_TRUE(parameter->SetValueFromString("0.125"));
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.125);
    EXPECT_FALSE(parameter->SetValueWithString(AAX_CString("quiet")));
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.125);
    EXPECT_TRUE(parameter->SetValueWithString(AAX_CString("0.5")));
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.5);
}

// Reversed bounds still give a text for every value, read from the first bound.
TEST(Parameter, AReversedTaperHasTextsForEveryValue)
{
    const auto parameter = NewParameter("D", 0.0f, Taper(1.0f, -1.0f));
    AAX_CString text;
    // Normalized 1 gives -1. Normalized 0.25 gives 1 - 0.25 * 2 = 0.5.
    EXPECT_TRUE(parameter->GetStringFromNormalizedValue(1.0, text));
    EXPECT_STREQ(text.Get(), "-1.000");
    EXPECT_TRUE(parameter->GetStringFromNormalizedValue(0.25, text));
    EXPECT_STREQ(text.Get(), "0.500");
}

TEST(Parameter, ShortenedNamesByLength)
{
    const auto parameter = NewParameter();
    parameter->SetName("Distance Att"); // 12 bytes
    parameter->AddShortenedName("DsAt");
    parameter->AddShortenedName("Dist Att");
    struct Case
    {
        int32_t length;
        const char* name;
    };
    // The result is the longest name that fits the length. 11 down to 8 fit only "Dist Att" (8
    // bytes), and 5 and 4 fit only "DsAt". Below 4 the shortest name is still returned, and a
    // negative length gives the full name.
    const Case cases[] = {{12, "Distance Att"}, {40, "Distance Att"}, {11, "Dist Att"}, {9, "Dist Att"},
                          {8, "Dist Att"},      {5, "DsAt"},          {4, "DsAt"},      {2, "DsAt"},
                          {0, "DsAt"},          {-1, "Distance Att"}};
    for (const Case& c : cases)
        EXPECT_STREQ(parameter->ShortenedName(c.length).Get(), c.name) << c.length;

    parameter->AddShortenedName("DAtt"); // same length: replaces DsAt
    EXPECT_STREQ(parameter->ShortenedName(4).Get(), "DAtt");
    parameter->ClearShortenedNames();
    // After clearing, only the full name is left, even when it does not fit.
    EXPECT_STREQ(parameter->ShortenedName(2).Get(), "Distance Att");
}

// With 128 steps, step 127 is normalized 1.0. So step = normalized × 127, rounded: 0.5 gives 63.5,
// which rounds to 64.
TEST(Parameter, StepsAndStepValues)
{
    const auto parameter = NewParameter();
    // 2.0 clamps to the last step 127. -1 and NaN clamp to step 0.
    EXPECT_EQ(parameter->GetStepValueFromNormalizedValue(0.5), 64u);
    EXPECT_EQ(parameter->GetStepValueFromNormalizedValue(2.0), 127u);
    EXPECT_EQ(parameter->GetStepValueFromNormalizedValue(-1.0), 0u);
    EXPECT_EQ(parameter->GetStepValueFromNormalizedValue(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(parameter->GetNormalizedValueFromStep(200), 1.0);
    // Step 200 is beyond the last step, so it gives 1.0 like step 127.
    EXPECT_DOUBLE_EQ(parameter->GetNormalizedValueFromStep(127), 1.0);
    // The default 0.25 gives 31.75, which rounds to step 32.
    EXPECT_EQ(parameter->GetStepValue(), 32u);

    parameter->SetStepValue(127);
    EXPECT_EQ(parameter->GetNormalizedValue(), 1.0);

    // With a single step, every normalized value is step 0, and every step is normalized 0.
    parameter->SetNumberOfSteps(1);
    EXPECT_EQ(parameter->GetStepValueFromNormalizedValue(0.5), 0u);
    EXPECT_EQ(parameter->GetNormalizedValueFromStep(1), 0.0);
    parameter->SetStepValue(0);
    // SetStepValue ignores the call here, leaving the 1.0 set by step 127 above.
    EXPECT_EQ(parameter->GetNormalizedValue(), 1.0) << "with fewer than two steps nothing changes";
}

using ParameterChecks = HostServicesFixture;

// The fixture has started the module over the test host, so the assertion lands in Assertions().
TEST_F(ParameterChecks, ZeroStepsAreRefusedWithAnAssertion)
{
    const auto parameter = NewParameter();
    parameter->SetNumberOfSteps(0);
    EXPECT_EQ(parameter->GetNumberOfSteps(), 128u);
    // Setting 0 steps is refused: the step count stays at 128, and exactly one assertion is
    // recorded.
    ASSERT_EQ(Assertions().size(), 1u);
    EXPECT_EQ(Assertions()[0].note, "0 < numSteps");
    EXPECT_EQ(Assertions()[0].flags, 1);
    EXPECT_NE(Assertions()[0].file.find("AAX_SDK/"), std::string::npos);
}

// A 40-byte identifier keeps its first 31 bytes and records one assertion.
TEST_F(ParameterChecks, LongIdentifiersAreCutTo31BytesWithAnAssertion)
{
    const std::string longID(40, 'p');
    const auto parameter = NewParameter(longID.c_str());
    EXPECT_EQ(std::string(parameter->Identifier()), std::string(31, 'p'));
    ASSERT_EQ(Assertions().size(), 1u);
    EXPECT_EQ(Assertions()[0].note, "len < eParemeterDefaultMaxIdentifierSize");

    // Exactly 31 bytes fits: it is kept whole and records no new assertion, so the count stays at
    // 1.
    const auto fits = NewParameter(std::string(31, 'q').c_str());
    EXPECT_EQ(std::string(fits->Identifier()), std::string(31, 'q'));
    EXPECT_EQ(Assertions().size(), 1u);
}

// Both value and default are clamped to the 0 to 1 range. Setting the default does not move the
// value.
TEST(Parameter, NormalizedValuesAreConstrainedAndDefaultsKeptApart)
{
    const auto parameter = NewParameter();
    parameter->SetNormalizedValue(1.7);
    EXPECT_EQ(parameter->GetNormalizedValue(), 1.0);
    parameter->SetNormalizedValue(-0.2);
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.0);

    // A default of 2.0 is clamped to 1.0, and only SetToDefaultValue copies it into the value.
    parameter->SetNormalizedDefaultValue(2.0);
    EXPECT_EQ(parameter->GetNormalizedDefaultValue(), 1.0);
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.0) << "the value stays";
    parameter->SetToDefaultValue();
    EXPECT_EQ(parameter->GetNormalizedValue(), 1.0);
}

// A parameter connected to the test host's automation service.
class AutomatedParameter : public ::testing::Test
{
protected:
    // Members are built in declaration order, so env and its host exist before the wrapper is
    // built over them.
    AutomatedParameter() : automation(&env.host) {}

    // The log is returned by mutable reference, so tests can clear it between steps.
    std::vector<std::string>& HostLog() { return env.automation.log.calls; }

    TestHost env;
    // A wrapper over env's host, so the parameter's requests land in env's recording automation
    // delegate.
    AAX_VAutomationDelegate automation;
};

// A connected parameter only asks the host for changes. UpdateNormalizedValue is what applies a
// value and reports it back.
TEST_F(AutomatedParameter, ChangesBecomeRequestsAndWaitForTheHost)
{
    auto parameter = NewParameter("D", 0.25f);
    parameter->SetAutomationDelegate(&automation);
    // Connecting registers the identifier once.
    EXPECT_EQ(HostLog(), std::vector<std::string>{"register D"});
    HostLog().clear();

    // A set is sent as touch, set, release. The stored value stays at the old 0.25.
    EXPECT_TRUE(parameter->SetValueWithFloat(0.5f));
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.25) << "not applied until the host says so";
    EXPECT_EQ(HostLog(), (std::vector<std::string>{"touch D", "set D 0.5", "release D"}));

    HostLog().clear();
    // Applying the host's value stores it and reports it as the current value.
    parameter->UpdateNormalizedValue(0.5);
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.5);
    EXPECT_EQ(HostLog(), std::vector<std::string>{"current D 0.5"});

    HostLog().clear();
    // A second update with the same value is not reported.
    parameter->UpdateNormalizedValue(0.5);
    EXPECT_TRUE(HostLog().empty()) << "an unchanged value is not reported again";

    // 1.5 is reported as given but stored clamped to 1.0.
    parameter->UpdateNormalizedValue(1.5);
    EXPECT_EQ(HostLog(), std::vector<std::string>{"current D 1.5"}) << "the host's value is echoed as given";
    EXPECT_EQ(parameter->GetNormalizedValue(), 1.0);

    HostLog().clear();
    // The request carries the clamped 1, not 1.7. A touch and a release on their own send only
    // those two calls.
    parameter->SetNormalizedValue(1.7);
    parameter->Touch();
    parameter->Release();
    EXPECT_EQ(HostLog(), (std::vector<std::string>{"touch D", "set D 1", "release D", "touch D", "release D"}));

    HostLog().clear();
    // Destroying the parameter unregisters it.
    parameter.reset();
    EXPECT_EQ(HostLog(), std::vector<std::string>{"unregister D"});
}

// A parameter with no delegate stores its value at once, and never registers, so the host log
// stays empty.
TEST_F(AutomatedParameter, WithoutADelegateChangesApplyAtOnce)
{
    const auto parameter = NewParameter("D", 0.25f);
    EXPECT_TRUE(parameter->SetValueWithFloat(0.25f));
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.25);
    EXPECT_TRUE(parameter->SetValueWithFloat(0.75f));
    EXPECT_EQ(parameter->GetNormalizedValue(), 0.75);
    parameter->Touch(); // nothing to tell
    EXPECT_TRUE(HostLog().empty());
}

// After a taper or display change, the next current value is reported even if it equals the last
// one reported.
TEST_F(AutomatedParameter, ATaperChangeReportsEvenAnUnchangedValue)
{
    const auto parameter = NewParameter("D", 0.25f);
    parameter->SetAutomationDelegate(&automation);
    HostLog().clear();

    Taper same;
    parameter->SetTaperDelegate(same, false); // keeps the position: the same value, reported all the same
    EXPECT_EQ(HostLog(), std::vector<std::string>{"current D 0.25"});

    HostLog().clear();
    Taper wider(0.0f, 2.0f);
    parameter->SetTaperDelegate(wider, false); // keeps the position 0.25: now the real value 0.5
    EXPECT_EQ(HostLog(), std::vector<std::string>{"current D 0.25"});
    float real = 0.0f;
    parameter->GetValueAsFloat(&real);
    EXPECT_EQ(real, 0.5f);

    HostLog().clear();
    Taper narrower(0.0f, 4.0f);
    // The new normalized value is the real 0.5 divided by the span 4, giving 0.125. It is sent as
    // a request, not applied.
    parameter->SetTaperDelegate(narrower, true); // keeps the real value 0.5: asks the host for 0.125
    EXPECT_EQ(HostLog(), (std::vector<std::string>{"touch D", "set D 0.125", "release D"}));
    HostLog().clear();
    parameter->UpdateNormalizedValue(0.125); // the host's answer: the same real value, still reported
    EXPECT_EQ(HostLog(), std::vector<std::string>{"current D 0.125"});
    HostLog().clear();
    parameter->UpdateNormalizedValue(0.125);
    EXPECT_TRUE(HostLog().empty());

    // Replacing the display delegate also forces the current value to be reported again.
    Display display;
    parameter->SetDisplayDelegate(display);
    EXPECT_EQ(HostLog(), std::vector<std::string>{"current D 0.125"});
}

// The parameter is registered with only one delegate at a time.
TEST_F(AutomatedParameter, ReconnectingUnregistersFromTheOldDelegate)
{
    TestHost other;
    AAX_VAutomationDelegate otherAutomation(&other.host);
    const auto parameter = NewParameter("G", 0.5f);
    parameter->SetAutomationDelegate(&automation);
    // Switching delegates unregisters from the first and registers with the second. Switching to
    // null only unregisters.
    parameter->SetAutomationDelegate(&otherAutomation);
    parameter->SetAutomationDelegate(nullptr);
    EXPECT_EQ(HostLog(), (std::vector<std::string>{"register G", "unregister G"}));
    EXPECT_EQ(other.automation.log.calls, (std::vector<std::string>{"register G", "unregister G"}));
}

// The manager connects added parameters to its delegate and looks them up by identifier or by
// insertion index.
TEST_F(AutomatedParameter, ManagerOwnsConnectsAndFindsParameters)
{
    AAX_CParameterManager manager;
    manager.Initialize(&automation);
    // Released pointers are handed to the manager, so the test does not delete them.
    auto* distance = NewParameter("D").release();
    auto* gain = NewParameter("G").release();
    manager.AddParameter(distance);
    manager.AddParameter(gain);
    // Null is refused and does not count as a parameter.
    manager.AddParameter(nullptr);
    // A second "D" is refused, so this unique_ptr still owns it and deletes it at the end of the
    // test.
    const auto duplicate = NewParameter("D");
    manager.AddParameter(duplicate.get()); // refused: the caller keeps it

    EXPECT_EQ(manager.NumParameters(), 2);
    EXPECT_EQ(manager.GetParameterByID("D"), distance);
    EXPECT_EQ(manager.GetParameterByID("X"), nullptr);
    EXPECT_EQ(manager.GetParameterByID(nullptr), nullptr);
    EXPECT_EQ(manager.GetParameterIndex("G"), 1);
    EXPECT_EQ(manager.GetParameterIndex("X"), -1);
    EXPECT_EQ(manager.GetParameterIndex(nullptr), -1);
    EXPECT_EQ(manager.GetParameter(0), distance);
    EXPECT_EQ(manager.GetParameter(-1), nullptr);
    // An index of -1 or one past the last gives null.
    EXPECT_EQ(manager.GetParameter(manager.NumParameters()), nullptr);
    EXPECT_EQ(HostLog(), (std::vector<std::string>{"register D", "register G"}));

    HostLog().clear();
    // Removing all parameters unregisters each one in insertion order and empties every lookup.
    manager.RemoveAllParameters();
    EXPECT_EQ(manager.NumParameters(), 0);
    EXPECT_EQ(manager.GetParameterByID("D"), nullptr);
    EXPECT_EQ(HostLog(), (std::vector<std::string>{"unregister D", "unregister G"}));
}
} // namespace
