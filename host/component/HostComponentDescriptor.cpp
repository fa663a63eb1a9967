/*
 * Turns a module's component-descriptor calls into a ComponentDescription. Each Add call builds a
 * FieldDescription through field and, except for aux stems, passes it through addField, which
 * keeps field indices unique and non-negative. addProcedure stamps each process procedure, native
 * or accelerated, with a selector and appends it with its property set read through
 * HostPropertyMap. Clear empties the description but leaves the selector counter running.
 */
#include "HostComponentDescriptor.h"

#include "HostPropertyMap.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

#include <algorithm>
#include <atomic>

namespace
{
using Kind = FieldDescription::Kind;

// Fills the shape every field shares. size and option carry whatever number each kind needs, and a
// null name is stored as an empty string.
FieldDescription field(AAX_CFieldIndex index, Kind kind, uint32_t size = 0, int32_t option = 0,
                       const char* name = nullptr)
{
    FieldDescription result;
    result.index = index;
    result.kind = kind;
    result.size = size;
    result.option = option;
    result.name = name != nullptr ? name : "";
    return result;
}

// Reads a C string argument or property, giving an empty string for null.
std::string textOf(const void* pointer)
{
    return pointer != nullptr ? static_cast<const char*>(pointer) : "";
}
} // namespace

AAX_Result HostComponentDescriptor::addField(FieldDescription newField)
{
    const bool taken = std::any_of(description.fields.begin(), description.fields.end(),
                                   [&](const auto& f) { return f.index == newField.index; });

    // Negative indices are refused, and so are indices already used by any field, aux stems
    // included. A refused field leaves the description unchanged.
    if (newField.index < 0 || taken)
        return AAX_ERROR_INVALID_FIELD_INDEX;

    description.fields.push_back(std::move(newField));
    return AAX_SUCCESS;
}

AAX_CSelector HostComponentDescriptor::addProcedure(ProcessProcDescription procedure)
{
    // One counter serves every descriptor in the process. It starts at 1, so in a fresh process
    // two procedures in one descriptor and one in the next get 1, 2 and 3. The counter is not
    // reset by Clear.
    static std::atomic<AAX_CSelector> nextSelector { 1 };
    procedure.selector = nextSelector++;
    description.processProcs.push_back(std::move(procedure));
    return description.processProcs.back().selector;
}

AAX_Result HostComponentDescriptor::Clear()
{
    description = {};
    return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddReservedField(AAX_CFieldIndex index, uint32_t fieldType)
{
    // The field type is kept in option.
    return addField(field(index, Kind::reserved, 0, static_cast<int32_t>(fieldType)));
}

AAX_Result HostComponentDescriptor::AddAudioIn(AAX_CFieldIndex index)
{
    return addField(field(index, Kind::audioIn));
}
AAX_Result HostComponentDescriptor::AddAudioOut(AAX_CFieldIndex index)
{
    return addField(field(index, Kind::audioOut));
}
AAX_Result HostComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex index)
{
    return addField(field(index, Kind::audioBufferLength));
}
AAX_Result HostComponentDescriptor::AddSampleRate(AAX_CFieldIndex index)
{
    return addField(field(index, Kind::sampleRate));
}
AAX_Result HostComponentDescriptor::AddClock(AAX_CFieldIndex index)
{
    return addField(field(index, Kind::clock));
}
AAX_Result HostComponentDescriptor::AddSideChainIn(AAX_CFieldIndex index)
{
    return addField(field(index, Kind::sideChainIn));
}

AAX_Result HostComponentDescriptor::AddDataInPort(AAX_CFieldIndex index, uint32_t packetSize, AAX_EDataInPortType type)
{
    // The packet size goes in size and the port type in option.
    return addField(field(index, Kind::dataInPort, packetSize, type));
}

AAX_Result HostComponentDescriptor::AddAuxOutputStem(AAX_CFieldIndex index, int32_t stemFormat, const char* name)
{
    // Aux stems are described by stem, not by field: several may name the same field.
    description.fields.push_back(field(index, Kind::auxOutputStem, 0, stemFormat, name));
    return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddPrivateData(AAX_CFieldIndex index, int32_t size, uint32_t options)
{
    // Checked before the cast, so -1 cannot turn into a size of 4294967295.
    if (size < 0)
        return AAX_ERROR_INVALID_ARGUMENT;

    return addField(field(index, Kind::privateData, static_cast<uint32_t>(size), static_cast<int32_t>(options)));
}

AAX_Result HostComponentDescriptor::AddTemporaryData(AAX_CFieldIndex index, uint32_t size)
{
    return addField(field(index, Kind::temporaryData, size));
}

AAX_Result HostComponentDescriptor::AddDmaInstance(AAX_CFieldIndex index, AAX_IDma::EMode mode)
{
    return addField(field(index, Kind::dmaInstance, 0, mode));
}

AAX_Result HostComponentDescriptor::AddMeters(AAX_CFieldIndex index, const AAX_CTypeID* meterIDs, uint32_t meterCount)
{
    // A null list is accepted only with a count of zero. The count is stored as the size and the
    // identifiers are copied.
    if (meterIDs == nullptr && meterCount > 0)
        return AAX_ERROR_NULL_ARGUMENT;

    auto meters = field(index, Kind::meters, meterCount);
    meters.meterIDs.assign(meterIDs, meterIDs + meterCount);
    return addField(std::move(meters));
}

AAX_Result HostComponentDescriptor::AddMIDINode(AAX_CFieldIndex index, AAX_EMIDINodeType type, const char* name,
                                                uint32_t channelMask)
{
    // The channel mask goes in size and the node type in option.
    return addField(field(index, Kind::midiNode, channelMask, type, name));
}

AAX_Result HostComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc processProc, IACFUnknown* properties,
                                                          AAX_CInstanceInitProc instanceInitProc,
                                                          AAX_CBackgroundProc backgroundProc, AAX_CSelector* procID)
{
    if (processProc == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    ProcessProcDescription procedure;
    procedure.process = processProc;
    procedure.instanceInit = instanceInitProc;
    procedure.background = backgroundProc;
    procedure.properties = HostPropertyMap::contentsOf(properties);
    const auto selector = addProcedure(std::move(procedure));

    // procID is optional; the procedure is recorded either way.
    if (procID != nullptr)
        *procID = selector;

    return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddProcessProc_TI(const char* libraryFile, const char* processProc,
                                                      IACFUnknown* properties, const char* instanceInitProc,
                                                      const char* backgroundProc, AAX_CSelector* procID)
{
    // Recorded so that the description is complete; this host runs native procedures only.
    ProcessProcDescription procedure;
    // Marked non-native and stored by name only; null names become empty strings.
    procedure.native = false;
    procedure.acceleratedNames = { textOf(libraryFile), textOf(processProc), textOf(instanceInitProc),
                                   textOf(backgroundProc) };
    procedure.properties = HostPropertyMap::contentsOf(properties);
    const auto selector = addProcedure(std::move(procedure));

    if (procID != nullptr)
        *procID = selector;

    return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddProcessProc(IACFUnknown* properties, AAX_CSelector* procIDs, int32_t procIDsSize)
{
    // One property set can yield both a native and an accelerated procedure; the plug-in
    // identifiers present in it decide which are added.
    if (properties == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    const auto set = HostPropertyMap::contentsOf(properties);
    const auto pointer = [&set](AAX_EProperty p) {
        const auto f = set.pointers.find(p);
        return f != set.pointers.end() ? f->second : nullptr;
    };
    std::vector<AAX_CSelector> selectors;

    // An AudioSuite identifier on its own also yields a native procedure, with its entry points
    // taken from the native properties.
    if (set.find(AAX_eProperty_PlugInID_Native) != nullptr || set.find(AAX_eProperty_PlugInID_AudioSuite) != nullptr)
    {
        ProcessProcDescription procedure;
        procedure.process =
            reinterpret_cast<AAX_CProcessProc>(const_cast<void*>(pointer(AAX_eProperty_NativeProcessProc)));
        procedure.instanceInit =
            reinterpret_cast<AAX_CInstanceInitProc>(const_cast<void*>(pointer(AAX_eProperty_NativeInstanceInitProc)));
        procedure.background =
            reinterpret_cast<AAX_CBackgroundProc>(const_cast<void*>(pointer(AAX_eProperty_NativeBackgroundProc)));
        procedure.properties = set;

        // Without a process pointer the call fails before anything is added, and an accelerated
        // procedure in the same set is never reached.
        if (procedure.process == nullptr)
            return AAX_ERROR_NULL_ARGUMENT;

        selectors.push_back(addProcedure(std::move(procedure)));
    }

    if (set.find(AAX_eProperty_PlugInID_TI) != nullptr)
    {
        ProcessProcDescription procedure;
        procedure.native = false;
        procedure.acceleratedNames = { textOf(pointer(AAX_eProperty_TIDLLFileName)),
                                       textOf(pointer(AAX_eProperty_TIProcessProc)),
                                       textOf(pointer(AAX_eProperty_TIInstanceInitProc)),
                                       textOf(pointer(AAX_eProperty_TIBackgroundProc)) };
        procedure.properties = set;
        selectors.push_back(addProcedure(std::move(procedure)));
    }

    if (procIDs == nullptr)
        return AAX_SUCCESS;

    // The list needs one slot more than there are selectors, for its terminating 0: two selectors
    // need procIDsSize of at least 3. The procedures stay recorded whatever this returns.
    if (static_cast<int64_t>(selectors.size()) >= procIDsSize)
        return AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;

    std::copy(selectors.begin(), selectors.end(), procIDs);
    procIDs[selectors.size()] = 0;
    return AAX_SUCCESS;
}

void* HostComponentDescriptor::findInterface(const acfIID& iid)
{
    // Every descriptor version is answered by the one V3 subobject.
    if (iid == IID_IACFUnknown || iid == IID_IAAXComponentDescriptorV1 || iid == IID_IAAXComponentDescriptorV2
        || iid == IID_IAAXComponentDescriptorV3)
        return static_cast<AAX_IACFComponentDescriptor_V3*>(this);

    // Lets the host recover this descriptor from a pointer the module passes back.
    if (iid == ownIID)
        return this;

    return nullptr;
}
