#pragma once

#include <AAX_IACFComponentDescriptor.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// What a module told the host about itself during registration, in the order it said it.

// Integer properties in the order they were added (a property added again keeps its place).
using PropertyList = std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>>;

struct PropertySet
{
    PropertyList values;
    std::map<AAX_EProperty, const void*> pointers;
    std::map<AAX_EProperty, std::vector<AAX_SPlugInIdentifierTriad>> idArrays;

    // The value of an integer property, if it is there.
    const AAX_CPropertyValue* find(AAX_EProperty property) const noexcept
    {
        for (const auto& entry : values)
            if (entry.first == property)
                return &entry.second;

        return nullptr;
    }
};

// One field of an algorithm's context record.
struct FieldDescription
{
    enum class Kind
    {
        reserved,
        audioIn,
        audioOut,
        audioBufferLength,
        sampleRate,
        clock,
        sideChainIn,
        dataInPort,
        auxOutputStem,
        privateData,
        temporaryData,
        dmaInstance,
        meters,
        midiNode
    };

    AAX_CFieldIndex index = 0;
    Kind kind = Kind::reserved;
    uint32_t size = 0;  // bytes of private or temporary data, or of a data-in port's packet
    int32_t option = 0; // port type, private-data options, DMA mode, MIDI node type, stem format
    std::string name;   // of an aux output stem or a MIDI node
    std::vector<AAX_CTypeID> meterIDs;
};

struct ProcessProcDescription
{
    bool native = true;
    AAX_CProcessProc process = nullptr; // native only
    AAX_CInstanceInitProc instanceInit = nullptr;
    AAX_CBackgroundProc background = nullptr;
    std::vector<std::string> acceleratedNames; // library, process, init and background names
    AAX_CSelector selector = 0;
    PropertySet properties;
};

struct ComponentDescription
{
    std::vector<FieldDescription> fields;
    std::vector<ProcessProcDescription> processProcs;
};

struct MeterDescription
{
    AAX_CTypeID id = 0;
    std::string name;
    PropertySet properties;
};

struct EffectDescription
{
    std::string id;
    std::vector<std::string> names;
    std::vector<uint32_t> categories;
    std::vector<std::pair<uint32_t, std::string>> categoryBypassParameters;
    std::vector<std::pair<AAX_CProcPtrID, void*>> procPointers;
    std::vector<std::pair<AAX_EResourceType, std::string>> resources;
    std::vector<MeterDescription> meters;
    std::vector<std::string> controlMidiNodes;
    PropertySet properties;
    std::vector<ComponentDescription> components;

    void* procPointer(AAX_CProcPtrID procedureID) const noexcept
    {
        for (const auto& entry : procPointers)
            if (entry.first == procedureID)
                return entry.second;

        return nullptr;
    }
};

struct ModuleDescription
{
    std::string manufacturerName;
    std::vector<std::string> packageNames;
    uint32_t packageVersion = 0;
    PropertySet properties;
    std::vector<EffectDescription> effects;
};
