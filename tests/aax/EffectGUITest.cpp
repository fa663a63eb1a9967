// The effect GUI object: its link to the effect through the host, the view container's arrival and
// departure, and parameter updates.
#include "EffectFixture.h"

#include "AAX_CEffectGUI.h"

namespace
{
// Shaped like the framework's GUI: builds nothing, records what the base asks of it, and takes down its
// view in its own destructor.
class RecordingGUI : public AAX_CEffectGUI
{
public:
    explicit RecordingGUI(std::vector<std::string>& log) : mLog(log) {}
    ~RecordingGUI() override { DeleteViewContainer(); }

    void CreateViewContents() override { mLog.push_back("contents"); }
    void CreateViewContainer() override
    {
        mLog.push_back("container " + std::to_string(GetViewContainerType()));
        mViewShown = true;
    }
    void DeleteViewContainer() override
    {
        if (!mViewShown)
            mLog.push_back("delete");
        else
            mLog.push_back(GetEffectParameters() != nullptr ? "delete while linked" : "delete unlinked");
        mViewShown = false;
    }
    AAX_Result ParameterUpdated(AAX_CParamID id) override
    {
        mLog.push_back(std::string("updated ") + id);
        return AAX_SUCCESS;
    }

private:
    std::vector<std::string>& mLog;
    bool mViewShown = false;
};

class EffectGUI : public EffectFixture
{
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        Initialize();
        env.host.Route(IID_IAAXEffectParametersV1, static_cast<AAX_IACFEffectParameters*>(effect));
        gui = new RecordingGUI(log);
        void* reference = nullptr;
        gui->QueryInterface(IID_IAAXEffectGUIV1, &reference);
        effectReferences = CountReferences();
        controllerReferences = env.controller.RefCount(); // the effect's own
        transportReferences = env.transport.RefCount();
    }

    void TearDown() override
    {
        if (gui != nullptr)
            gui->Release();
        EffectFixture::TearDown();
    }

    // The effect's references, read by taking one more and giving it back.
    acfUInt32 CountReferences()
    {
        effect->AddRef();
        return effect->Release();
    }

    RecordingGUI* gui = nullptr;
    std::vector<std::string> log;
    acfUInt32 effectReferences = 0;
    int controllerReferences = 0;
    int transportReferences = 0;
    RecordingViewContainer container;
};

TEST_F(EffectGUI, InitializeLinksTheEffectAndBuildsTheContents)
{
    EXPECT_EQ(gui->GetEffectParameters(), nullptr);
    ASSERT_EQ(gui->Initialize(&env.host), AAX_SUCCESS);
    EXPECT_EQ(gui->GetEffectParameters(), static_cast<AAX_IEffectParameters*>(effect));
    EXPECT_EQ(static_cast<const RecordingGUI*>(gui)->GetEffectParameters(), effect);
    EXPECT_EQ(CountReferences(), effectReferences + 1);
    EXPECT_EQ(log, std::vector<std::string>{"contents"});

    EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ(gui->GetEffectParameters(), nullptr);
    EXPECT_EQ(CountReferences(), effectReferences);
    EXPECT_EQ(env.controller.RefCount(), controllerReferences);
    EXPECT_EQ(env.transport.RefCount(), transportReferences);
}

TEST_F(EffectGUI, ANullHostIsNotInitialized)
{
    EXPECT_EQ(gui->Initialize(nullptr), AAX_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(gui->GetEffectParameters(), nullptr);
    EXPECT_TRUE(log.empty()) << "no contents without a host";
    EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
}

TEST_F(EffectGUI, WithoutItsEffectTheGUIHasNoLink)
{
    RecordingTransport stranger; // answers the query with something that is no effect of this module
    env.host.Route(IID_IAAXEffectParametersV1, static_cast<AAX_IACFTransport*>(&stranger));
    stranger.Answer(IID_IAAXEffectParametersV1, static_cast<AAX_IACFTransport*>(&stranger));
    ASSERT_EQ(gui->Initialize(&env.host), AAX_SUCCESS);
    EXPECT_EQ(gui->GetEffectParameters(), nullptr);
    EXPECT_EQ(stranger.RefCount(), 0) << "the stranger's reference was given back";

    gui->SetViewContainer(&container);
    EXPECT_EQ(log, (std::vector<std::string>{"contents", "container 2"})) << "no parameters to update";
}

TEST_F(EffectGUI, TheContainerComesAndGoes)
{
    ASSERT_EQ(gui->Initialize(&env.host), AAX_SUCCESS);
    EXPECT_EQ(gui->GetViewContainer(), nullptr);
    EXPECT_EQ(gui->GetViewContainerType(), 0);
    EXPECT_EQ(gui->GetViewContainerPtr(), nullptr);
    log.clear();

    EXPECT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
    EXPECT_EQ(gui->GetViewContainerType(), AAX_eViewContainer_Type_HWND);
    EXPECT_EQ(gui->GetViewContainerPtr(), container.nativeView());
    ASSERT_NE(gui->GetViewContainer(), nullptr);
    EXPECT_EQ(gui->GetViewContainer()->HandleParameterMouseDown("D", 0), AAX_ERROR_UNIMPLEMENTED)
        << "the host's answer: it leaves mouse events to the view";
    EXPECT_EQ(container.log.calls.back(), "MouseDown D");
    const std::vector<std::string> opened = {"container 2", "updated D", "updated DA", "updated G",
                                             "updated MasterBypassID"};
    EXPECT_EQ(log, opened);

    RecordingViewContainer second;
    log.clear();
    EXPECT_EQ(gui->SetViewContainer(&second), AAX_SUCCESS);
    EXPECT_EQ(log, opened) << "a second container replaces the first";
    EXPECT_EQ(gui->GetViewContainerPtr(), second.nativeView());

    log.clear();
    EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    EXPECT_EQ(log, std::vector<std::string>{"delete while linked"});
    EXPECT_EQ(gui->GetViewContainerType(), 0);
    EXPECT_EQ(gui->GetViewContainerPtr(), nullptr);

    log.clear();
    EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    EXPECT_EQ(log, std::vector<std::string>{"delete"}) << "asked even without a container";
}

TEST_F(EffectGUI, UninitializeTakesTheViewDownBeforeTheEffectLinkGoes)
{
    ASSERT_EQ(gui->Initialize(&env.host), AAX_SUCCESS);
    gui->SetViewContainer(&container);
    log.clear();
    EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ(log, std::vector<std::string>{"delete while linked"});
    EXPECT_EQ(gui->GetViewContainer(), nullptr);
    EXPECT_EQ(CountReferences(), effectReferences);
}

TEST_F(EffectGUI, ReleasingWithTheViewOpenLeavesNothingBehind)
{
    ASSERT_EQ(gui->Initialize(&env.host), AAX_SUCCESS);
    gui->SetViewContainer(&container);
    log.clear();
    gui->Release();
    gui = nullptr;
    EXPECT_EQ(log, std::vector<std::string>{"delete while linked"}) << "taken down once, by the GUI itself";
    EXPECT_EQ(CountReferences(), effectReferences);
    EXPECT_EQ(env.controller.RefCount(), controllerReferences);
    EXPECT_EQ(env.transport.RefCount(), transportReferences);
}

TEST_F(EffectGUI, FixedAnswersOfTheBase)
{
    ASSERT_EQ(gui->Initialize(&env.host), AAX_SUCCESS);
    AAX_IEffectGUI& base = *gui;
    AAX_Point size(1.0f, 2.0f);
    EXPECT_EQ(base.GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.vert, 1.0f);
    EXPECT_EQ(size.horz, 2.0f);
    AAX_Rect area;
    EXPECT_EQ(base.Draw(&area), AAX_SUCCESS);
    EXPECT_EQ(base.TimerWakeup(), AAX_SUCCESS);
    EXPECT_EQ(base.NotificationReceived(AAX_FourCC("ASPv"), nullptr, 0), AAX_SUCCESS);
    AAX_CString label("keep");
    EXPECT_EQ(base.GetCustomLabel(AAX_ePlugInStrings_Analysis, &label), AAX_ERROR_NULL_OBJECT);
    EXPECT_STREQ(label.Get(), "keep");
    EXPECT_EQ(base.SetControlHighlightInfo("D", 1, AAX_eHighlightColor_Red), AAX_SUCCESS);
    EXPECT_EQ(static_cast<AAX_CEffectGUI*>(gui)->AAX_CEffectGUI::ParameterUpdated("D"), AAX_SUCCESS);
}
} // namespace
