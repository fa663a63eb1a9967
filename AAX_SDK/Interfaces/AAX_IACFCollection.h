// The host's plug-in collection (AAXCompID_AAXCollection), as the host implements it. The same object
// answers IID_IACFPluginDefinition: that is what ACFRegisterPlugin hands back to the host.
#pragma once

#include "AAX.h"
#include "ACF/ACFComponentModel.h"

class AAX_IACFCollection : public IACFUnknown
{
public:
    virtual AAX_Result AddEffect(const char* effectID, IACFUnknown* effectDescriptor) = 0;
    virtual AAX_Result SetManufacturerName(const char* name) = 0;
    virtual AAX_Result AddPackageName(const char* name) = 0;
    virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
    virtual AAX_Result SetProperties(IACFUnknown* properties) = 0;

protected:
    ~AAX_IACFCollection() = default;
};
