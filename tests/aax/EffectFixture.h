// A TestEffect initialised over the test host, released at the end of the test.
#pragma once

#include "HostServicesFixture.h"
#include "TestEffect.h"

#include "AAX_VController.h"

#include <memory>

class EffectFixture : public HostServicesFixture
{
protected:
    void SetUp() override
    {
        HostServicesFixture::SetUp();
        effect = new TestEffect;
        void* reference = nullptr;
        effect->QueryInterface(IID_IAAXEffectParametersV4, &reference);
    }

    void TearDown() override
    {
        if (effect != nullptr)
        {
            effect->Uninitialize();
            effect->Release();
        }
        HostServicesFixture::TearDown();
    }

    // Initialises; with applyAutomation the test host answers set-value requests as a host does.
    void Initialize(bool applyAutomation = true)
    {
        if (applyAutomation)
            env.automation.applyTo = effect;
        ASSERT_EQ(effect->Initialize(&env.host), AAX_SUCCESS);
        env.automation.log.calls.clear();
        env.controller.log.calls.clear();
    }

    double Normalized(AAX_CParamID id) const
    {
        double value = -1.0;
        effect->GetParameterNormalizedValue(id, &value);
        return value;
    }

    TestEffect* effect = nullptr;
};
