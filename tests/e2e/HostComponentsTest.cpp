// The parts of the host's components that the module does not reach, against what a module may ask.
#include "component/HostComponentDescriptor.h"
#include "component/HostController.h"
#include "component/HostPageTable.h"
#include "component/HostPropertyMap.h"
#include "component/HostString.h"
#include "component/HostViewContainer.h"
#include "module/AlgorithmContext.h"
#include "module/ModuleProcedures.h"

#include <gtest/gtest.h>

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

#include <memory>

namespace
{
// Counts calls to countBlock; the test that checks it resets it first.
int processedBlocks = 0;

// A process procedure of the module's own type, which is how the host calls it; the description
// interfaces carry it as the generic one.
void countBlock(AAXClasses::JUCEAlgorithmContext* const[], const void*)
{
    ++processedBlocks;
}
// Wraps the typed function in AlgorithmProcess and casts it to the generic AAX_CProcessProc. The
// descriptor test expects a pointer property to &countBlock to come back as this same value, and
// the context test calls through it.
const auto countBlockProc = reinterpret_cast<AAX_CProcessProc>(AlgorithmProcess { &countBlock });
} // namespace

TEST(HostComponents, PageTableKeepsPagesMappingsAndNameVariations)
{
    auto table = ComponentRef<HostPageTable>::share(new HostPageTable());
    int32_t count = -1;
    AAX_CBoolean empty = 0;

    EXPECT_EQ(table->Empty(empty), AAX_SUCCESS);
    EXPECT_EQ(empty, 1);
    // After two inserts at 0 there are two pages, so only places 0 to 2 are valid and 5 is
    // refused.
    EXPECT_EQ(table->InsertPage(0), AAX_SUCCESS);
    EXPECT_EQ(table->InsertPage(0), AAX_SUCCESS);
    EXPECT_EQ(table->InsertPage(5), AAX_ERROR_INVALID_ARGUMENT) << "pages go in at an existing place or at the end";
    EXPECT_EQ(table->MapParameterID("D", 1, 3), AAX_SUCCESS);
    // There is no page 2 among two pages, so mapping onto it is refused.
    EXPECT_EQ(table->MapParameterID("G", 2, 0), AAX_ERROR_INVALID_ARGUMENT);

    HostString id;
    EXPECT_EQ(table->GetMappedParameterID(1, 3, id), AAX_SUCCESS);
    EXPECT_EQ(id.str(), "D");
    // Page 0 holds no mapping, because D went to page 1.
    EXPECT_EQ(table->GetNumMappedParameterIDs(0, count), AAX_SUCCESS);
    EXPECT_EQ(count, 0);
    // Removing page 0 moves page 1 down, so D is then found at page 0, slot 3.
    EXPECT_EQ(table->RemovePage(0), AAX_SUCCESS);
    EXPECT_EQ(table->GetMappedParameterID(0, 3, id), AAX_SUCCESS) << "the mapping moves with its page";

    EXPECT_EQ(table->SetParameterNameVariation("DA", HostString("DAtt"), 4), AAX_SUCCESS);
    EXPECT_EQ(table->SetParameterNameVariation("DA", HostString("Dist Att"), 8), AAX_SUCCESS);
    HostString name;
    int32_t length = 0;
    // With variations of lengths 4 and 8 stored, index 1 gives the 8-character one together with
    // its length.
    EXPECT_EQ(table->GetParameterNameVariationAtIndex("DA", 1, name, length), AAX_SUCCESS);
    EXPECT_EQ(name.str(), "Dist Att");
    EXPECT_EQ(length, 8);
    // A request for length 5 matches neither stored variation (4 or 8) and is refused rather than
    // given the shorter one.
    EXPECT_EQ(table->GetParameterNameVariationOfLength("DA", 5, name), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(table->ClearNameVariationsForParameter("DA"), AAX_SUCCESS);
    EXPECT_EQ(table->GetNumParametersWithNameVariations(count), AAX_SUCCESS);
    EXPECT_EQ(count, 0);
}

TEST(HostComponents, ComponentDescriptorRegistersProceduresFromPropertiesAndRefusesClashingFields)
{
    auto descriptor = ComponentRef<HostComponentDescriptor>::share(new HostComponentDescriptor());
    auto map = ComponentRef<HostPropertyMap>::share(new HostPropertyMap());
    map->AddProperty(AAX_eProperty_PlugInID_Native, 1234);
    map->AddPointerProperty(AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*>(&countBlock));

    // Field 0 is now an audio input, so private data at 0 clashes, and a negative index is refused
    // as well.
    EXPECT_EQ(descriptor->AddAudioIn(0), AAX_SUCCESS);
    EXPECT_EQ(descriptor->AddPrivateData(0, 8, 0), AAX_ERROR_INVALID_FIELD_INDEX);
    EXPECT_EQ(descriptor->AddPrivateData(-1, 8, 0), AAX_ERROR_INVALID_FIELD_INDEX);

    // One slot cannot hold a new selector plus the terminating zero, so the call fails before
    // writing anything.
    AAX_CSelector one[1] = { 99 };
    EXPECT_EQ(descriptor->AddProcessProc(static_cast<AAX_IACFPropertyMap_V3*>(map.get()), one, 1),
              AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);
    EXPECT_EQ(one[0], 99u) << "nothing written when the identifiers and their end do not fit";

    // With two slots, the first gets a non-zero selector and the second the terminating zero.
    AAX_CSelector two[2] = { 0, 99 };
    EXPECT_EQ(descriptor->AddProcessProc(static_cast<AAX_IACFPropertyMap_V3*>(map.get()), two, 2), AAX_SUCCESS);
    EXPECT_NE(two[0], 0u);
    EXPECT_EQ(two[1], 0u);

    const auto& procedures = descriptor->contents().processProcs;
    // Two procedures are recorded; the last is the one built from the property map, matched by its
    // process pointer and its selector.
    ASSERT_EQ(procedures.size(), 2u);
    EXPECT_EQ(procedures.back().process, countBlockProc);
    EXPECT_EQ(procedures.back().selector, two[0]);
}

TEST(HostComponents, ContextTakesPacketsOnlyIntoItsDataPortsAndRunsBlocks)
{
    ComponentDescription component;
    component.fields = { { 0, FieldDescription::Kind::audioIn },
                         { 1, FieldDescription::Kind::audioOut },
                         { 2, FieldDescription::Kind::audioBufferLength },
                         { 3, FieldDescription::Kind::dataInPort, 4 },
                         { 4, FieldDescription::Kind::privateData, 12 } };
    AlgorithmContext context(component, 1, 1, 48000.0f);

    const float bypass = 1.0f;
    // Port 3 was declared with 4 bytes: a 4-byte packet fits, and an 8-byte one is out of bounds.
    EXPECT_EQ(context.deliverPacket(3, &bypass, 4), AAX_SUCCESS);
    EXPECT_EQ(context.deliverPacket(3, &bypass, 8), AAX_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS);
    EXPECT_EQ(context.deliverPacket(4, &bypass, 4), AAX_ERROR_INVALID_FIELD_INDEX)
        << "private data is the effect's own";

    // The record is an array of pointers indexed by field index, so slot 3 now points at the
    // delivered float.
    const auto* record = static_cast<void* const*>(context.record());
    EXPECT_EQ(*static_cast<const float*>(record[3]), 1.0f);
    ASSERT_EQ(context.privateData().size(), 1u);
    // The 12-byte private data field gets one block, and slot 4 of the record points at it.
    EXPECT_EQ(context.privateData().front()->data(), record[4]);

    float in[3] = {}, out[3] = {};
    const float* inputs[] = { in };
    float* outputs[] = { out };
    processedBlocks = 0;
    // Process fills slot 2 with the block length (3) and slot 1 with the output pointers, and
    // calls the procedure once.
    context.process(countBlockProc, inputs, outputs, 3);
    EXPECT_EQ(processedBlocks, 1);
    EXPECT_EQ(*static_cast<const int32_t*>(record[2]), 3);
    EXPECT_EQ(static_cast<float* const*>(record[1])[0], out);

    component.fields.push_back({ 5, FieldDescription::Kind::midiNode });
    // A MIDI node field is refused when the context is built.
    EXPECT_THROW(AlgorithmContext(component, 1, 1, 48000.0f), std::exception);
}

// The module's library keeps the references it takes to a view container, so the host frees the
// container itself; until then, a container the view has left must not reach the window.
TEST(HostComponents, ViewContainerOutlivesItsCountAndLeavesItsWindow)
{
    // Counts resizes and gives the address of its own int as the native view.
    struct Window : ViewWindow
    {
        void* nativeView() const noexcept override { return const_cast<int*>(&view); }
        void resize(int, int) override { ++resizes; }

        int view = 0;
        int resizes = 0;
    } window;

    // Ownership sits with unique_ptr rather than with references. The query takes a reference and
    // Release brings the count to 0, yet the container stays usable.
    auto container = std::make_unique<HostViewContainer>(window);
    void* queried = nullptr;
    ASSERT_EQ(container->QueryInterface(IID_IAAXViewContainerV3, &queried), ACF_OK);
    EXPECT_EQ(container->Release(), 0u);

    AAX_Point size(300.0f, 400.0f);
    EXPECT_EQ(container->GetPtr(), &window.view) << "still there with no references left";
    EXPECT_EQ(container->SetViewSize(size), AAX_SUCCESS);
    EXPECT_EQ(window.resizes, 1);

    // After leaving, GetPtr gives null, and SetViewSize reports a null object without reaching the
    // window, so resizes stays at 1.
    container->leaveWindow();
    EXPECT_EQ(container->GetPtr(), nullptr);
    EXPECT_EQ(container->SetViewSize(size), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(window.resizes, 1);
}

namespace
{
// Accepts and discards every packet, which satisfies the controller's need for a packet delegate.
struct DroppedPackets : PacketDelegate
{
    AAX_Result deliverPacket(AAX_CFieldIndex, const void*, uint32_t) override { return AAX_SUCCESS; }
};
} // namespace

// A latency is a count of samples: a negative one is refused and the last good one stays.
TEST(HostComponents, ControllerTakesALatencyOfZeroOrMoreSamples)
{
    DroppedPackets packets;
    // Created with new and balanced by AddRef and Release, so the reference count, not the scope,
    // ends its life.
    auto* controller = new HostController({}, packets);
    controller->AddRef();

    EXPECT_EQ(controller->SetSignalLatency(0), AAX_SUCCESS);
    EXPECT_EQ(controller->SetSignalLatency(512), AAX_SUCCESS);
    EXPECT_EQ(controller->SetSignalLatency(-1), AAX_ERROR_INVALID_ARGUMENT);
    // Starts at -7 so that the read is seen to overwrite it; the refused -1 left 512 in place.
    int32_t latency = -7;
    EXPECT_EQ(controller->GetSignalLatency(&latency), AAX_SUCCESS);
    EXPECT_EQ(latency, 512);

    controller->Release();
}
