// Reference counting and interface queries of the objects handed to the host, and the unload count.
#include "TestEffect.h"

#include "AAX_CACFUnknown.h"
#include "AAX_CEffectGUI.h"
#include "AAX_UIDs.h"
#include "ACF/ACFPluginExports.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Counts its final releases and destructions in counters that outlive it.
class CountedObject : public CACFUnknown
{
public:
    // Keeps references to counters owned by the test, so the counts can still be read after the
    // object has deleted itself; those counters must outlive the object.
    CountedObject(std::atomic<int>& finalReleases, std::atomic<int>& destructions)
        : mFinalReleases(finalReleases), mDestructions(destructions)
    {
    }
    // Counted so a test can check that the object was deleted exactly once, even when many threads
    // drop references at the same time.
    ~CountedObject() override { ++mDestructions; }

    // Counted apart from destructions so the tests can check that the last Release both calls
    // FinalRelease and deletes the object.
    void FinalRelease() override { ++mFinalReleases; }

    // Asks the object's own query path for its IACFUnknown, which the tests then use for every
    // reference call. After new plus this call the tests expect one reference: the first AddRef
    // returns 2 and a lone Release returns 0.
    IACFUnknown* Identity()
    {
        void* identity = nullptr;
        InternalQueryInterface(IID_IACFUnknown, &identity);
        return static_cast<IACFUnknown*>(identity);
    }

private:
    std::atomic<int>& mFinalReleases;
    std::atomic<int>& mDestructions;
};

// Empty view hooks let the GUI base be created without building any view, so only its interface
// answers and its reference count are exercised.
class NoViewGUI : public AAX_CEffectGUI
{
    void CreateViewContents() override {}
    void CreateViewContainer() override {}
    void DeleteViewContainer() override {}
};

// Count trace: 1 after Identity, AddRef makes 2, a Release back to 1 must not delete, and the
// Release to 0 must run FinalRelease and the destructor once each.
TEST(Component, TheLastReleaseRunsFinalReleaseAndDeletes)
{
    std::atomic<int> finalReleases{0}, destructions{0};
    auto* object = new CountedObject(finalReleases, destructions);
    IACFUnknown* identity = object->Identity();
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->AddRef(), 2u);
    EXPECT_EQ(identity->Release(), 1u);
    EXPECT_EQ(destructions, 0);
    EXPECT_EQ(identity->Release(), 0u);
    EXPECT_EQ(finalReleases, 1);
    EXPECT_EQ(destructions, 1);
}

TEST(Component, QueriesForOtherIdentifiersFailWithANullResult)
{
    std::atomic<int> finalReleases{0}, destructions{0};
    auto* object = new CountedObject(finalReleases, destructions);
    IACFUnknown* identity = object->Identity();

    // Preset to a non-null value so the expectation below proves that a failed query clears the
    // output.
    void* out = identity;
    EXPECT_EQ(identity->QueryInterface(IID_IAAXEffectGUIV1, &out), static_cast<acfResult>(0x80000004));
    EXPECT_EQ(out, nullptr);
    // A null output slot is refused even for an interface the object does support.
    EXPECT_EQ(identity->QueryInterface(IID_IACFUnknown, nullptr), ACF_E_POINTER);
    EXPECT_EQ(identity->Release(), 0u) << "failed queries took no reference";
    EXPECT_EQ(destructions, 1);
}

TEST(Component, ThePluginObjectsAnswerTheirInterfacesWithThemselves)
{
    auto* effect = new TestEffect;
    for (const acfIID& iid : {IID_IAAXEffectParametersV1, IID_IAAXEffectParametersV2, IID_IAAXEffectParametersV3,
                              IID_IAAXEffectParametersV4})
    {
        void* out = nullptr;
        ASSERT_EQ(effect->QueryInterface(iid, &out), ACF_OK);
        EXPECT_EQ(static_cast<AAX_IACFEffectParameters*>(out), static_cast<AAX_IACFEffectParameters*>(effect));
    }
    void* gui = nullptr;
    EXPECT_EQ(effect->QueryInterface(IID_IAAXEffectGUIV1, &gui), ACF_E_NOINTERFACE);
    // The expectations imply the count is zero after new and each successful query adds one: four
    // queries give 4, three Releases leave 1, and the last Release returns 0 and deletes. The
    // refused GUI query added nothing.
    for (int i = 0; i < 3; ++i)
        effect->Release();
    EXPECT_EQ(effect->Release(), 0u);

    auto* view = new NoViewGUI;
    void* out = nullptr;
    // Same rule for the view: one successful query makes the count 1, the refused parameters query
    // adds nothing, and so a single Release deletes it.
    ASSERT_EQ(view->QueryInterface(IID_IAAXEffectGUIV1, &out), ACF_OK);
    EXPECT_EQ(static_cast<AAX_IACFEffectGUI*>(out), static_cast<AAX_IACFEffectGUI*>(view));
    EXPECT_EQ(view->QueryInterface(IID_IAAXEffectParametersV1, &out), ACF_E_NOINTERFACE);
    EXPECT_EQ(view->Release(), 0u);
}

TEST(Component, CanUnloadNowCountsLiveObjects)
{
    // Asserted first so that objects left alive by earlier tests cannot skew the counts below.
    ASSERT_EQ(ACFCanUnloadNow(nullptr), 0);
    auto* effect = new TestEffect;
    auto* view = new NoViewGUI;
    void* out = nullptr;
    // Each query gives its object a single reference, so each Release below deletes one object and
    // the live count drops by one.
    effect->QueryInterface(IID_IAAXEffectParametersV4, &out);
    view->QueryInterface(IID_IAAXEffectGUIV1, &out);
    EXPECT_EQ(ACFCanUnloadNow(nullptr), 2);
    view->Release();
    EXPECT_EQ(ACFCanUnloadNow(nullptr), 1);
    effect->Release();
    EXPECT_EQ(ACFCanUnloadNow(nullptr), 0);
}

TEST(Component, ReferencesFromManyThreadsBalanceAndDeleteOnce)
{
    std::atomic<int> finalReleases{0}, destructions{0};
    auto* object = new CountedObject(finalReleases, destructions);
    IACFUnknown* identity = object->Identity();

    constexpr int threads = 8;
    constexpr int rounds = 20000;
    // Workers spin until this is set, so all eight start together and their reference changes
    // overlap as much as possible.
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < rounds; ++i)
            {
                // Each round takes two references (AddRef and the query) and drops both. The
                // reference from Identity keeps the count at one or more throughout, so no round
                // may delete the object.
                identity->AddRef();
                void* again = nullptr;
                identity->QueryInterface(IID_IACFUnknown, &again);
                static_cast<IACFUnknown*>(again)->Release();
                identity->Release();
            }
        });
    go = true;
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_EQ(destructions, 0) << "the first reference still holds it";
    EXPECT_EQ(identity->Release(), 0u);
    EXPECT_EQ(finalReleases, 1);
    EXPECT_EQ(destructions, 1);
}
} // namespace
