// Starts the module over the test host for one test, so traces and assertion reports reach its host services,
// and shuts it down afterwards.
#pragma once

#include "RecordingHost.h"

#include "ACF/ACFPluginExports.h"

#include <gtest/gtest.h>

class HostServicesFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(ACFStartup(&env.host), ACF_OK); }
    void TearDown() override { ACFShutdown(nullptr); }

    const std::vector<RecordingHostServices::TraceRecord>& Traces() const { return env.hostServices.traces; }
    const std::vector<RecordingHostServices::Assertion>& Assertions() const { return env.hostServices.assertions; }

    TestHost env;
};
