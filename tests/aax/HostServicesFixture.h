// Starts the module over a fake host for one test, so traces and assertion reports reach fake host services,
// and shuts it down afterwards.
#pragma once

#include "FakeHost.h"

#include "ACF/ACFPluginExports.h"

#include <gtest/gtest.h>

class HostServicesFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(ACFStartup(&env.host), ACF_OK); }
    void TearDown() override { ACFShutdown(nullptr); }

    const std::vector<FakeHostServices::TraceRecord>& Traces() const { return env.hostServices.traces; }
    const std::vector<FakeHostServices::Assertion>& Assertions() const { return env.hostServices.assertions; }

    FakeHostEnvironment env;
};
