// The host's effect descriptor (AAXCompID_AAXEffectDescriptor), as the host implements it.
#pragma once

#include "AAX_Enums.h"
#include "ACF/ACFComponentModel.h"

// Each Add call declares one more part of the effect: a component, a name, a category, a procedure
// or a meter.
class AAX_IACFEffectDescriptor : public IACFUnknown
{
public:
    virtual AAX_Result AddComponent(IACFUnknown* componentDescriptor) = 0;
    virtual AAX_Result AddName(const char* name) = 0;
    virtual AAX_Result AddCategory(uint32_t category) = 0;
    // Ties the effect's bypass, within one category, to the parameter with this identifier.
    virtual AAX_Result AddCategoryBypassParameter(uint32_t category, AAX_CParamID parameterID) = 0;
    // procedure: an AAX_CreateEffectParametersProc or AAX_CreateEffectGUIProc, as a plain pointer.
    virtual AAX_Result AddProcPtr(void* procedure, AAX_CProcPtrID procedureID) = 0;
    virtual AAX_Result SetProperties(IACFUnknown* properties) = 0;
    virtual AAX_Result AddResourceInfo(AAX_EResourceType type, const char* info) = 0;
    // meterID is an AAX_CTypeID, the type AddMeters takes, and name and properties describe that
    // meter.
    virtual AAX_Result AddMeterDescription(AAX_CTypeID meterID, const char* name, IACFUnknown* properties) = 0;

protected:
    ~AAX_IACFEffectDescriptor() = default;
};

class AAX_IACFEffectDescriptor_V2 : public AAX_IACFEffectDescriptor
{
public:
    // The MIDI node takes the same kind of type, name and channel mask that AddMIDINode on the
    // component descriptor takes.
    virtual AAX_Result AddControlMIDINode(AAX_CTypeID nodeID, AAX_EMIDINodeType type, const char* name,
                                          uint32_t channelMask) = 0;

protected:
    ~AAX_IACFEffectDescriptor_V2() = default;
};
