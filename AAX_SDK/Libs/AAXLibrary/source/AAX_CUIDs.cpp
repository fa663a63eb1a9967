// The identifiers live in AAX_UIDs.h; this file proves once that no two of them are equal.
#include "AAX_UIDs.h"

namespace
{
// Component identifiers and interface identifiers share one table, so a component identifier equal
// to any interface identifier also fails the check. A new identifier in the header is covered only
// once it is appended here and the expected count below is raised with it.
constexpr _acfUID kAllUIDs[] = {IID_IACFUnknown,
                                IID_IACFDefinition,
                                IID_IACFPluginDefinition,
                                IID_IACFComponentFactory,
                                AAXCompID_HostServices,
                                IID_IAAXHostServicesV1,
                                IID_IAAXHostServicesV2,
                                IID_IAAXHostServicesV3,
                                AAXCompID_AAXCollection,
                                IID_IAAXCollectionV1,
                                AAXCompID_AAXEffectDescriptor,
                                IID_IAAXEffectDescriptorV1,
                                IID_IAAXEffectDescriptorV2,
                                AAXCompID_AAXComponentDescriptor,
                                IID_IAAXComponentDescriptorV1,
                                IID_IAAXComponentDescriptorV2,
                                IID_IAAXComponentDescriptorV3,
                                AAXCompID_AAXPropertyMap,
                                IID_IAAXPropertyMapV1,
                                IID_IAAXPropertyMapV2,
                                IID_IAAXPropertyMapV3,
                                IID_IAAXDescriptionHostV1,
                                IID_IAAXFeatureInfoV1,
                                AAXATTR_ClientFeature_StemFormat,
                                IID_IAAXAutomationDelegateV1,
                                IID_IAAXControllerV1,
                                IID_IAAXControllerV2,
                                IID_IAAXControllerV3,
                                IID_IAAXPageTableController,
                                IID_IAAXPageTableControllerV2,
                                IID_IAAXViewContainerV1,
                                IID_IAAXViewContainerV2,
                                IID_IAAXViewContainerV3,
                                IID_IAAXTransportV1,
                                IID_IAAXTransportV2,
                                IID_IAAXTransportV3,
                                AAXCompID_PageTable,
                                IID_IAAXPageTableV1,
                                IID_IAAXPageTableV2,
                                IID_IAAXEffectParametersV1,
                                IID_IAAXEffectParametersV2,
                                IID_IAAXEffectParametersV3,
                                IID_IAAXEffectParametersV4,
                                IID_IAAXEffectGUIV1};

// Compares every entry with each later one while compiling. With 44 entries that is 44 × 43 / 2 =
// 946 comparisons. It relies on _acfUID equality being usable in a constant expression.
constexpr bool AllDistinct()
{
    // The count comes from the array size, so the loops follow the table without a separate
    // constant.
    constexpr auto count = sizeof(kAllUIDs) / sizeof(kAllUIDs[0]);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (kAllUIDs[i] == kAllUIDs[j])
                return false;
    return true;
}

// Pins the table length, so an entry that is dropped or added without updating 44 stops the build.
static_assert(sizeof(kAllUIDs) / sizeof(kAllUIDs[0]) == 44, "the host interface has 44 identifiers");
// A collision becomes a build error, not a runtime failure.
static_assert(AllDistinct(), "every identifier is distinct");
} // namespace
