// Table-driven checks of versioned wrappers: which host version each operation needs and what it answers
// when that version is missing.
#pragma once

#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

inline constexpr AAX_Result kHostResult = -20777; // what the host is made to answer, to see results pass through

template <typename Wrapper> struct Operation
{
    const char* name; // the host operation it must reach
    int version;
    std::function<AAX_Result(Wrapper&)> call;
    AAX_Result missing;
};

// Over a host offering versions 1 to `offered`: operations of those versions are forwarded and answer the
// host's result; newer ones answer their fallback and never reach the host.
template <typename Wrapper>
void ExpectVersions(const std::vector<Operation<Wrapper>>& operations, Wrapper& wrapper, CallLog& log, int offered)
{
    log.result = kHostResult;
    for (const Operation<Wrapper>& operation : operations)
    {
        log.calls.clear();
        const AAX_Result result = operation.call(wrapper);
        if (operation.version <= offered)
        {
            EXPECT_EQ(result, kHostResult) << operation.name;
            ASSERT_EQ(log.calls.size(), 1u) << operation.name;
            EXPECT_EQ(log.calls[0].rfind(operation.name, 0), 0u) << operation.name << " reached " << log.calls[0];
        }
        else
        {
            EXPECT_EQ(result, operation.missing) << operation.name;
            EXPECT_TRUE(log.calls.empty()) << operation.name;
        }
    }
}

// For each count of offered versions, from none to all: a fresh host that refuses the newer ones, a wrapper over
// it, the operations checked against the host's service, and every reference given back afterwards.
template <typename Wrapper, typename ServiceOf>
void ExpectVersionsOverHosts(const std::vector<Operation<Wrapper>>& operations, const std::vector<acfIID>& versions,
                             ServiceOf serviceOf)
{
    for (std::size_t offered = 0; offered <= versions.size(); ++offered)
    {
        TestHost env;
        for (std::size_t version = offered; version < versions.size(); ++version)
            env.host.Refuse(versions[version]);
        auto& service = serviceOf(env);
        {
            Wrapper wrapper(&env.host);
            ExpectVersions(operations, wrapper, service.log, static_cast<int>(offered));
        }
        EXPECT_EQ(service.RefCount(), 0) << offered << " versions: every query is given back";
        EXPECT_EQ(env.factory.RefCount(), 0) << offered << " versions";
    }
}
