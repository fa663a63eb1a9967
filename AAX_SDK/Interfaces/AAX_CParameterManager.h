// The parameters of one effect instance, in order of addition and by identifier. Owns them.
#pragma once

#include "AAX.h"

#include <map>
#include <string>
#include <vector>

class AAX_IAutomationDelegate;
class AAX_IParameter;

class AAX_CParameterManager
{
public:
    AAX_CParameterManager() = default;
    ~AAX_CParameterManager();

    AAX_CParameterManager(const AAX_CParameterManager&) = delete;
    AAX_CParameterManager& operator=(const AAX_CParameterManager&) = delete;

    // The delegate handed to parameters added from now on.
    void Initialize(AAX_IAutomationDelegate* automationDelegate);

    // Takes ownership, unless the parameter is null or its identifier is already registered (then the
    // caller keeps it).
    void AddParameter(AAX_IParameter* parameter);
    void RemoveAllParameters();

    int32_t NumParameters() const;
    AAX_IParameter* GetParameterByID(AAX_CParamID identifier);
    const AAX_IParameter* GetParameterByID(AAX_CParamID identifier) const;
    int32_t GetParameterIndex(AAX_CParamID identifier) const; // -1 when not registered
    AAX_IParameter* GetParameter(int32_t index);
    const AAX_IParameter* GetParameter(int32_t index) const;

private:
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
    std::vector<AAX_IParameter*> mParameters;
    std::map<std::string, AAX_IParameter*> mParametersByID;
};
