// An effect as the plug-in side describes it: names, category, creation procedures, components.
#pragma once

#include "AAX_Enums.h"

class AAX_IComponentDescriptor;
class AAX_IPropertyMap;

// An effect gathers components made by NewComponentDescriptor and added with AddComponent,
// together with its names, categories and creation procedures.
class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;

    // Owned by this descriptor.
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
    virtual AAX_Result AddName(const char* name) = 0;
    virtual AAX_Result AddCategory(uint32_t category) = 0;
    virtual AAX_Result AddCategoryBypassParameter(uint32_t category, AAX_CParamID parameterID) = 0;
    // procedureID says which procedure is given: for example,
    // kAAX_ProcPtrID_Create_EffectParameters with a function of type
    // AAX_CreateEffectParametersProc.
    virtual AAX_Result AddProcPtr(void* procedure, AAX_CProcPtrID procedureID) = 0;
    // Owned by this descriptor.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result SetProperties(AAX_IPropertyMap* properties) = 0;
    virtual AAX_Result AddResourceInfo(AAX_EResourceType type, const char* info) = 0;
    // meterID ties this description to the identifier used in AAX_IComponentDescriptor::AddMeters.
    virtual AAX_Result AddMeterDescription(AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties) = 0;
    virtual AAX_Result AddControlMIDINode(AAX_CTypeID nodeID, AAX_EMIDINodeType type, const char* name,
                                          uint32_t channelMask) = 0;
};
