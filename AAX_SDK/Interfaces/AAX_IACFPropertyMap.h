// The host's property map component (AAXCompID_AAXPropertyMap), as the host implements it.
#pragma once

#include "AAX_Enums.h"
#include "ACF/ACFComponentModel.h"

class AAX_IACFPropertyMap : public IACFUnknown
{
public:
    // Non-zero when the property exists (then *value holds it).
    virtual AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) = 0;
    virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
    virtual AAX_Result RemoveProperty(AAX_EProperty property) = 0;

protected:
    ~AAX_IACFPropertyMap() = default;
};

class AAX_IACFPropertyMap_V2 : public AAX_IACFPropertyMap
{
public:
    virtual AAX_Result AddPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                              uint32_t count) = 0;
    virtual AAX_CBoolean GetPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                                uint32_t* count) = 0;

protected:
    ~AAX_IACFPropertyMap_V2() = default;
};

// Pointer-valued properties (procedure pointers do not fit a 32-bit value).
class AAX_IACFPropertyMap_V3 : public AAX_IACFPropertyMap_V2
{
public:
    virtual AAX_CBoolean GetPointerProperty(AAX_EProperty property, const void** value) = 0;
    virtual AAX_Result AddPointerProperty(AAX_EProperty property, const void* value) = 0;

protected:
    ~AAX_IACFPropertyMap_V3() = default;
};
