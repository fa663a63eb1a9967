#pragma once

#include "component/ModuleDescription.h"
#include "component/PacketDelegate.h"

#include <cstddef>
#include <memory>
#include <vector>

// The context record of one instance of an algorithm component: one pointer per field, each to
// storage the host keeps (channel pointers, the block length, data ports that take the posted
// packets, private data the effect initialises). Built once; processing allocates nothing.
class AlgorithmContext : public PacketDelegate
{
public:
    // Throws HostError when the component needs a field this host does not offer.
    AlgorithmContext(const ComponentDescription& component, int numInputs, int numOutputs, float sampleRate);

    struct Block
    {
        AAX_CFieldIndex field;
        FieldDescription::Kind kind;
        uint32_t size;
        std::unique_ptr<std::max_align_t[]> storage;

        void* data() const noexcept { return storage.get(); }
    };

    // The private-data fields, which the effect fills through ResetFieldData before the first block.
    std::vector<const Block*> privateData() const;

    AAX_Result deliverPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override;

    // Runs one block through the procedure; real-time safe.
    void process(AAX_CProcessProc procedure, const float* const* inputs, float* const* outputs, int numFrames) noexcept;

    const void* record() const noexcept { return fields.data(); }

private:
    Block* findBlock(AAX_CFieldIndex field, FieldDescription::Kind kind) noexcept;

    std::vector<void*> fields;
    std::vector<float*> inputPointers, outputPointers;
    std::vector<Block> blocks;
    std::vector<float> meterTaps;
    float* meterTapPointer = nullptr;
    int32_t bufferLength = 0;
    float sampleRate = 0.0f;
    int64_t clock = 0;
    int32_t sideChainIndex = 0; // 0: no side chain connected
};
