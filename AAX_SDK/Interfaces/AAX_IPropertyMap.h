// A property map as the plug-in side writes it: numbered 32-bit and pointer properties.
#pragma once

#include "AAX_Enums.h"

class IACFUnknown;

class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;

    // Non-zero when the property exists (then *value holds it).
    virtual AAX_CBoolean GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const = 0;
    virtual AAX_CBoolean GetPointerProperty(AAX_EProperty property, const void** value) const = 0;
    virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
    virtual AAX_Result AddPointerProperty(AAX_EProperty property, const void* value) = 0;
    virtual AAX_Result AddPointerProperty(AAX_EProperty property, const char* value) = 0;
    virtual AAX_Result RemoveProperty(AAX_EProperty property) = 0;
    virtual AAX_Result AddPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad* ids,
                                              uint32_t count) = 0;
    virtual AAX_CBoolean GetPropertyWithIDArray(AAX_EProperty property, const AAX_SPlugInIdentifierTriad** ids,
                                                uint32_t* count) const = 0;
    // The host object behind the map, to pass back to the host.
    virtual IACFUnknown* GetIUnknown() = 0;
};
