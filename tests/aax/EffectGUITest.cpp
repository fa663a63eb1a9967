// The effect GUI object: its link to the effect through the host, the view container's arrival and
// departure, and parameter updates.
#include "EffectFixture.h"

#include "AAX_CEffectGUI.h"
#include "AAX_IACFEffectParameters.h"

namespace
{
// Shaped like the framework's GUI: builds nothing, records what the base asks of it, and takes down its
// view in its own destructor.
class RecordingGUI : public AAX_CEffectGUI
{
public:
    // Keeps a reference to the fixture's log vector, so that vector must outlive the GUI. The
    // fixture holds both as members and releases the GUI in TearDown.
    explicit RecordingGUI(std::vector<std::string>& log) : mLog(log) {}
    // The tests expect exactly one "delete while linked" entry after Release. That shows the
    // effect link is still in place when this destructor runs, and that nothing else logs a second
    // take-down.
    ~RecordingGUI() override { DeleteViewContainer(); }

    void CreateViewContents() override { mLog.push_back("contents"); }
    void CreateViewContainer() override
    {
        // The logged number is whatever container type the base already holds when it asks for the
        // container. So "container 2" in the tests shows that the type is stored before this call.
        mLog.push_back("container " + std::to_string(GetViewContainerType()));
        mViewShown = true;
    }
    void DeleteViewContainer() override
    {
        // mViewShown separates a real take-down from a call made with no view open. The entry also
        // says whether the effect link was still present, which lets tests check that the view
        // goes before the link.
        if (!mViewShown)
            mLog.push_back("delete");
        else
            mLog.push_back(GetEffectParameters() != nullptr ? "delete while linked" : "delete unlinked");
        // Cleared so that a later call without a new container logs a plain "delete".
        mViewShown = false;
    }
    AAX_Result ParameterUpdated(AAX_CParamID id) override
    {
        // Only the identifier is recorded. Tests read the order of these entries to see which
        // parameters the base refreshes after a container arrives.
        mLog.push_back(std::string("updated ") + id);
        return AAX_SUCCESS;
    }

private:
    std::vector<std::string>& mLog;
    bool mViewShown = false;
};

// Another module's effect: it speaks the host's effect-parameters interface, but is no object of this library,
// so a GUI handed it has no effect to link to. It answers nothing.
class ForeignEffect : public TestObject<AAX_IACFEffectParameters>
{
public:
    using Id = AAX_CParamID;

    // Each method answers AAX_ERROR_UNIMPLEMENTED through No(). Any call the GUI made into the
    // stranger would fail instead of handing it data.
    AAX_Result Initialize(IACFUnknown*) override { return No(); }
    AAX_Result Uninitialize() override { return No(); }
    AAX_Result NotificationReceived(AAX_CTypeID, const void*, uint32_t) override { return No(); }
    AAX_Result GetNumberOfParameters(int32_t*) const override { return No(); }
    AAX_Result GetMasterBypassParameter(AAX_IString*) const override { return No(); }
    AAX_Result GetParameterIsAutomatable(Id, AAX_CBoolean*) const override { return No(); }
    AAX_Result GetParameterNumberOfSteps(Id, int32_t*) const override { return No(); }
    AAX_Result GetParameterName(Id, AAX_IString*) const override { return No(); }
    AAX_Result GetParameterNameOfLength(Id, AAX_IString*, int32_t) const override { return No(); }
    AAX_Result GetParameterDefaultNormalizedValue(Id, double*) const override { return No(); }
    AAX_Result SetParameterDefaultNormalizedValue(Id, double) override { return No(); }
    AAX_Result GetParameterType(Id, AAX_EParameterType*) const override { return No(); }
    AAX_Result GetParameterOrientation(Id, AAX_EParameterOrientation*) const override { return No(); }
    AAX_Result GetParameter(Id, AAX_IParameter**) override { return No(); }
    AAX_Result GetParameterIndex(Id, int32_t*) const override { return No(); }
    AAX_Result GetParameterIDFromIndex(int32_t, AAX_IString*) const override { return No(); }
    AAX_Result GetParameterValueInfo(Id, int32_t, int32_t*) const override { return No(); }
    AAX_Result GetParameterValueFromString(Id, double*, const AAX_IString&) const override { return No(); }
    AAX_Result GetParameterStringFromValue(Id, double, AAX_IString*, int32_t) const override { return No(); }
    AAX_Result GetParameterValueString(Id, AAX_IString*, int32_t) const override { return No(); }
    AAX_Result GetParameterNormalizedValue(Id, double*) const override { return No(); }
    AAX_Result SetParameterNormalizedValue(Id, double) override { return No(); }
    AAX_Result SetParameterNormalizedRelative(Id, double) override { return No(); }
    AAX_Result TouchParameter(Id) override { return No(); }
    AAX_Result ReleaseParameter(Id) override { return No(); }
    AAX_Result UpdateParameterTouch(Id, AAX_CBoolean) override { return No(); }
    AAX_Result UpdateParameterNormalizedValue(Id, double, AAX_EUpdateSource) override { return No(); }
    AAX_Result UpdateParameterNormalizedRelative(Id, double) override { return No(); }
    AAX_Result GenerateCoefficients() override { return No(); }
    AAX_Result ResetFieldData(AAX_CFieldIndex, void*, uint32_t) const override { return No(); }
    AAX_Result GetNumberOfChunks(int32_t*) const override { return No(); }
    AAX_Result GetChunkIDFromIndex(int32_t, AAX_CTypeID*) const override { return No(); }
    AAX_Result GetChunkSize(AAX_CTypeID, uint32_t*) const override { return No(); }
    AAX_Result GetChunk(AAX_CTypeID, AAX_SPlugInChunk*) const override { return No(); }
    AAX_Result SetChunk(AAX_CTypeID, const AAX_SPlugInChunk*) override { return No(); }
    AAX_Result CompareActiveChunk(const AAX_SPlugInChunk*, AAX_CBoolean*) const override { return No(); }
    AAX_Result GetNumberOfChanges(int32_t*) const override { return No(); }
    AAX_Result TimerWakeup() override { return No(); }

private:
    static AAX_Result No() { return AAX_ERROR_UNIMPLEMENTED; }
};

class EffectGUI : public EffectFixture
{
protected:
    // Order matters here. The effect is initialised first, with automation applied, so that its
    // parameters exist before the GUI looks for them.
    void SetUp() override
    {
        EffectFixture::SetUp();
        Initialize();
        // With this route, the host's query for the effect-parameters interface returns the
        // fixture's effect. That query is how the GUI finds its effect during Initialize.
        env.host.Route(IID_IAAXEffectParametersV1, static_cast<AAX_IACFEffectParameters*>(effect));
        gui = new RecordingGUI(log);
        void* reference = nullptr;
        // As in EffectFixture, this query takes the reference that TearDown's Release gives back.
        gui->QueryInterface(IID_IAAXEffectGUIV1, &reference);
        // The baselines are read after the effect's own Initialize, so later checks measure only
        // what the GUI adds or gives back.
        effectReferences = CountReferences();
        controllerReferences = env.controller.RefCount(); // the effect's own
        transportReferences = env.transport.RefCount();
    }

    void TearDown() override
    {
        // Null when a test has already released the GUI itself.
        if (gui != nullptr)
            gui->Release();
        EffectFixture::TearDown();
    }

    // The effect's references, read by taking one more and giving it back.
    acfUInt32 CountReferences()
    {
        // Taking a reference and giving it back leaves the count unchanged. Release returns the
        // count as it stood before the AddRef.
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

// Covers a full Initialize and Uninitialize round trip, checking the link and every reference
// count against the SetUp baselines.
TEST_F(EffectGUI, InitializeLinksTheEffectAndBuildsTheContents)
{
    EXPECT_EQ(gui->GetEffectParameters(), nullptr);
    ASSERT_EQ(gui->Initialize(&env.host), AAX_SUCCESS);
    EXPECT_EQ(gui->GetEffectParameters(), static_cast<AAX_IEffectParameters*>(effect));
    // The const overload returns the same pointer as the non-const one.
    EXPECT_EQ(static_cast<const RecordingGUI*>(gui)->GetEffectParameters(), effect);
    // While linked, the GUI holds exactly one extra reference on the effect.
    EXPECT_EQ(CountReferences(), effectReferences + 1);
    EXPECT_EQ(log, std::vector<std::string>{"contents"});

    // Uninitialize drops the link and gives back the effect reference. The controller and
    // transport counts also return to baseline, so the GUI keeps none of those either.
    EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ(gui->GetEffectParameters(), nullptr);
    EXPECT_EQ(CountReferences(), effectReferences);
    EXPECT_EQ(env.controller.RefCount(), controllerReferences);
    EXPECT_EQ(env.transport.RefCount(), transportReferences);
}

TEST_F(EffectGUI, ANullHostIsNotInitialized)
{
    // A null host fails before any contents are created. Uninitialize on such a GUI still
    // succeeds.
    EXPECT_EQ(gui->Initialize(nullptr), AAX_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(gui->GetEffectParameters(), nullptr);
    EXPECT_TRUE(log.empty()) << "no contents without a host";
    EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
}

TEST_F(EffectGUI, WithoutItsEffectTheGUIHasNoLink)
{
    // The stranger lives on the stack, so every reference the GUI takes on it must be given back
    // before the test ends.
    ForeignEffect stranger; // the host's answer to the query is no effect of this module
    env.host.Route(IID_IAAXEffectParametersV1, &stranger);
    // The stranger answers the query with itself, so the GUI does receive an interface pointer. It
    // still links to nothing, because the object is not an effect of this library.
    stranger.Answer(IID_IAAXEffectParametersV1, static_cast<AAX_IACFEffectParameters*>(&stranger));
    ASSERT_EQ(gui->Initialize(&env.host), AAX_SUCCESS);
    EXPECT_EQ(gui->GetEffectParameters(), nullptr);
    EXPECT_EQ(stranger.RefCount(), 0) << "the stranger's reference was given back";

    gui->SetViewContainer(&container);
    EXPECT_EQ(log, (std::vector<std::string>{"contents", "container 2"})) << "no parameters to update";
}

TEST_F(EffectGUI, TheContainerComesAndGoes)
{
    // Checks the container's whole life cycle: arrival, replacement, removal, and a removal with
    // nothing open.
    ASSERT_EQ(gui->Initialize(&env.host), AAX_SUCCESS);
    // Before any container arrives, the type reads 0 and both pointers are null.
    EXPECT_EQ(gui->GetViewContainer(), nullptr);
    EXPECT_EQ(gui->GetViewContainerType(), 0);
    EXPECT_EQ(gui->GetViewContainerPtr(), nullptr);
    log.clear();

    EXPECT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
    EXPECT_EQ(gui->GetViewContainerType(), AAX_eViewContainer_Type_HWND);
    EXPECT_EQ(gui->GetViewContainerPtr(), container.nativeView());
    ASSERT_NE(gui->GetViewContainer(), nullptr);
    // The container the GUI hands back forwards the call to the recording container, which logs
    // it.
    EXPECT_EQ(gui->GetViewContainer()->HandleParameterMouseDown("D", 0), AAX_ERROR_UNIMPLEMENTED)
        << "the host's answer: it leaves mouse events to the view";
    EXPECT_EQ(container.log.calls.back(), "MouseDown D");
    // After the view is created, the base sends ParameterUpdated for each of the effect's four
    // parameters in index order: D, DA, G, MasterBypassID.
    const std::vector<std::string> opened = {"container 2", "updated D", "updated DA", "updated G",
                                             "updated MasterBypassID"};
    EXPECT_EQ(log, opened);

    RecordingViewContainer second;
    log.clear();
    // The log repeats the arrival with no delete entry. So replacing a container builds the view
    // again without taking the first one down through DeleteViewContainer.
    EXPECT_EQ(gui->SetViewContainer(&second), AAX_SUCCESS);
    EXPECT_EQ(log, opened) << "a second container replaces the first";
    EXPECT_EQ(gui->GetViewContainerPtr(), second.nativeView());

    log.clear();
    // A null container takes the view down and resets the type and native pointer.
    EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    EXPECT_EQ(log, std::vector<std::string>{"delete while linked"});
    EXPECT_EQ(gui->GetViewContainerType(), 0);
    EXPECT_EQ(gui->GetViewContainerPtr(), nullptr);

    log.clear();
    // mViewShown is false by now, so the call logs a plain "delete".
    EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    EXPECT_EQ(log, std::vector<std::string>{"delete"}) << "asked even without a container";
}

// Checks order: the view is taken down while GetEffectParameters is still set, and only then are
// the link and its reference dropped.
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
    // Release without Uninitialize runs the destructor. Setting gui to null keeps TearDown from
    // releasing it a second time.
    gui->Release();
    gui = nullptr;
    EXPECT_EQ(log, std::vector<std::string>{"delete while linked"}) << "taken down once, by the GUI itself";
    // The effect, controller and transport counts all return to their baselines, so destruction
    // gives back everything Initialize took.
    EXPECT_EQ(CountReferences(), effectReferences);
    EXPECT_EQ(env.controller.RefCount(), controllerReferences);
    EXPECT_EQ(env.transport.RefCount(), transportReferences);
}

TEST_F(EffectGUI, FixedAnswersOfTheBase)
{
    ASSERT_EQ(gui->Initialize(&env.host), AAX_SUCCESS);
    AAX_IEffectGUI& base = *gui;
    // AAX_Point takes vert first, so the point starts as vert 1, horz 2. The checks below show
    // GetViewSize leaves it untouched.
    AAX_Point size(1.0f, 2.0f);
    EXPECT_EQ(base.GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.vert, 1.0f);
    EXPECT_EQ(size.horz, 2.0f);
    AAX_Rect area;
    EXPECT_EQ(base.Draw(&area), AAX_SUCCESS);
    EXPECT_EQ(base.TimerWakeup(), AAX_SUCCESS);
    EXPECT_EQ(base.NotificationReceived(AAX_FourCC("ASPv"), nullptr, 0), AAX_SUCCESS);
    AAX_CString label("keep");
    // The base gives no custom label. It returns an error and leaves the string as it was.
    EXPECT_EQ(base.GetCustomLabel(AAX_ePlugInStrings_Analysis, &label), AAX_ERROR_NULL_OBJECT);
    EXPECT_STREQ(label.Get(), "keep");
    EXPECT_EQ(base.SetControlHighlightInfo("D", 1, AAX_eHighlightColor_Red), AAX_SUCCESS);
    // The qualified call reaches the base version past RecordingGUI's override, so nothing is
    // logged.
    EXPECT_EQ(static_cast<AAX_CEffectGUI*>(gui)->AAX_CEffectGUI::ParameterUpdated("D"), AAX_SUCCESS);
}
} // namespace
