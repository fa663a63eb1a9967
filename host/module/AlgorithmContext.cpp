/*
 * Builds and runs the context record an algorithm's process procedure reads: one void pointer per
 * field index, each aimed at storage the host owns. The constructor makes two passes over the
 * component's fields. The first refuses unsupported kinds and allocates zeroed blocks, and the
 * second points each slot at its storage, so every address is final before any is recorded.
 * deliverPacket copies posted packets into data-in blocks, and process fills the channel pointers
 * and block length before calling the procedure and advancing the clock.
 */
#include "AlgorithmContext.h"

#include "HostError.h"
#include "ModuleProcedures.h"

#include <AAX_Errors.h>

#include <algorithm>
#include <cstring>

namespace
{
using Kind = FieldDescription::Kind;

std::unique_ptr<std::max_align_t[]> zeroedStorage(uint32_t size)
{
    // Rounds up to whole max_align_t units and keeps at least one, so a zero-size field still gets
    // a pointer. With 16-byte units, 20 bytes become 2 units. make_unique on an array
    // value-initialises it, which zeroes the storage.
    const auto count = (static_cast<std::size_t>(size) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    return std::make_unique<std::max_align_t[]>(std::max<std::size_t>(count, 1));
}

const char* kindText(Kind kind)
{
    switch (kind)
    {
        case Kind::auxOutputStem: return "auxiliary output stems";
        case Kind::dmaInstance: return "DMA fields";
        case Kind::midiNode: return "MIDI nodes";
        default: return "a field type";
    }
}
} // namespace

AlgorithmContext::AlgorithmContext(const ComponentDescription& component, int numInputs, int numOutputs, float rate)
    : inputPointers(static_cast<std::size_t>(numInputs), nullptr),
      outputPointers(static_cast<std::size_t>(numOutputs), nullptr),
      sampleRate(rate)
{
    // Starts below every index, so a component with no fields gives an empty record (highest + 1
    // is 0).
    AAX_CFieldIndex highest = -1;

    for (const auto& field : component.fields)
    {
        if (field.kind == Kind::auxOutputStem || field.kind == Kind::dmaInstance || field.kind == Kind::midiNode)
            throw HostError(std::string("the effect needs ") + kindText(field.kind)
                            + ", which this host does not offer");

        highest = std::max(highest, field.index);

        if (field.kind == Kind::dataInPort || field.kind == Kind::privateData || field.kind == Kind::temporaryData)
            blocks.push_back({ field.index, field.kind, field.size, zeroedStorage(field.size) });

        if (field.kind == Kind::meters)
            meterTaps.assign(field.meterIDs.size(), 0.0f);
    }

    meterTapPointer = meterTaps.data();
    // Fields with indices 0 and 3 give four slots; slots 1 and 2 stay null, as do slots of
    // reserved fields.
    fields.assign(static_cast<std::size_t>(highest + 1), nullptr);

    for (const auto& field : component.fields)
    {
        void*& slot = fields[static_cast<std::size_t>(field.index)];

        switch (field.kind)
        {
            case Kind::audioIn: slot = inputPointers.data(); break;
            case Kind::audioOut: slot = outputPointers.data(); break;
            case Kind::audioBufferLength: slot = &bufferLength; break;
            case Kind::sampleRate: slot = &sampleRate; break;
            case Kind::clock: slot = &clock; break;
            case Kind::sideChainIn: slot = &sideChainIndex; break;
            // The meters slot points at a pointer to the taps, not at the taps themselves.
            case Kind::meters: slot = &meterTapPointer; break;
            case Kind::dataInPort:
            case Kind::privateData:
            // The first pass created a block for each of these three kinds, so findBlock finds one
            // here.
            case Kind::temporaryData: slot = findBlock(field.index, field.kind)->data(); break;
            default: break;
        }
    }
}

AlgorithmContext::Block* AlgorithmContext::findBlock(AAX_CFieldIndex field, Kind kind) noexcept
{
    for (auto& block : blocks)
        if (block.field == field && block.kind == kind)
            return &block;

    return nullptr;
}

std::vector<const AlgorithmContext::Block*> AlgorithmContext::privateData() const
{
    std::vector<const Block*> result;

    for (const auto& block : blocks)
        if (block.kind == Kind::privateData)
            result.push_back(&block);

    return result;
}

AAX_Result AlgorithmContext::deliverPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    auto* port = findBlock(field, Kind::dataInPort);

    if (port == nullptr)
        return AAX_ERROR_INVALID_FIELD_INDEX;

    // A packet may be shorter than its port, in which case only its bytes are overwritten and the
    // rest keep earlier contents; an 8-byte port refuses a 12-byte packet.
    if (size > port->size)
        return AAX_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS;

    std::memcpy(port->data(), data, size);
    return AAX_SUCCESS;
}

void AlgorithmContext::process(AAX_CProcessProc procedure, const float* const* inputs, float* const* outputs,
                               int numFrames) noexcept
{
    // inputs and outputs must hold at least as many pointers as the channel counts given at
    // construction; the const_cast is needed because the record's input array holds float*.
    for (std::size_t i = 0; i < inputPointers.size(); ++i)
        inputPointers[i] = const_cast<float*>(inputs[i]);

    for (std::size_t i = 0; i < outputPointers.size(); ++i)
        outputPointers[i] = outputs[i];

    bufferLength = numFrames;
    // The record goes to the procedure as a one-element array of instance pointers, with the end
    // one past that element.
    AAXClasses::JUCEAlgorithmContext* const instances[] = { reinterpret_cast<AAXClasses::JUCEAlgorithmContext*>(
        fields.data()) };
    reinterpret_cast<AlgorithmProcess>(procedure)(instances, instances + 1);
    // Advanced after the call, so the procedure sees the clock at the start of its block.
    clock += numFrames;
}
