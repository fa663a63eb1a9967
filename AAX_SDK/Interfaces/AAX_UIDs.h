// Every interface and component identifier of the host interface, in one place.
//
// The component-model base and the plug-in objects' own interfaces keep their fixed values. All other
// identifiers are this project's own values (numbered through AAX_OwnUID): the host they are written for is
// our own, and a host built against other values would not recognise them.
#pragma once

#include "ACF/ACFComponentModel.h"

using AAX_Feature_UID = _acfUID;

// Our identifier number n: "zun" + n, "AA", "X" + n, "Corvath" + n.
constexpr _acfUID AAX_OwnUID(uint8_t n) noexcept
{
    return {0x7A756E00u | n, 0x4141, static_cast<uint16_t>(0x5800u | n), {'C', 'o', 'r', 'v', 'a', 't', 'h', n}};
}

// Component model.
inline constexpr _acfUID IID_IACFUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr _acfUID IID_IACFDefinition = AAX_OwnUID(1);
inline constexpr _acfUID IID_IACFPluginDefinition = AAX_OwnUID(2);
inline constexpr _acfUID IID_IACFComponentFactory = AAX_OwnUID(3);

// Host services.
inline constexpr _acfUID AAXCompID_HostServices = AAX_OwnUID(10);
inline constexpr _acfUID IID_IAAXHostServicesV1 = AAX_OwnUID(11);
inline constexpr _acfUID IID_IAAXHostServicesV2 = AAX_OwnUID(12);
inline constexpr _acfUID IID_IAAXHostServicesV3 = AAX_OwnUID(13);

// Description.
inline constexpr _acfUID AAXCompID_AAXCollection = AAX_OwnUID(20);
inline constexpr _acfUID IID_IAAXCollectionV1 = AAX_OwnUID(21);
inline constexpr _acfUID AAXCompID_AAXEffectDescriptor = AAX_OwnUID(22);
inline constexpr _acfUID IID_IAAXEffectDescriptorV1 = AAX_OwnUID(23);
inline constexpr _acfUID IID_IAAXEffectDescriptorV2 = AAX_OwnUID(24);
inline constexpr _acfUID AAXCompID_AAXComponentDescriptor = AAX_OwnUID(25);
inline constexpr _acfUID IID_IAAXComponentDescriptorV1 = AAX_OwnUID(26);
inline constexpr _acfUID IID_IAAXComponentDescriptorV2 = AAX_OwnUID(27);
inline constexpr _acfUID IID_IAAXComponentDescriptorV3 = AAX_OwnUID(28);
inline constexpr _acfUID AAXCompID_AAXPropertyMap = AAX_OwnUID(29);
inline constexpr _acfUID IID_IAAXPropertyMapV1 = AAX_OwnUID(30);
inline constexpr _acfUID IID_IAAXPropertyMapV2 = AAX_OwnUID(31);
inline constexpr _acfUID IID_IAAXPropertyMapV3 = AAX_OwnUID(32);
inline constexpr _acfUID IID_IAAXDescriptionHostV1 = AAX_OwnUID(33);
inline constexpr _acfUID IID_IAAXFeatureInfoV1 = AAX_OwnUID(34);
inline constexpr AAX_Feature_UID AAXATTR_ClientFeature_StemFormat =
    AAX_OwnUID(35); // which stem formats the host supports

// Services of a running instance.
inline constexpr _acfUID IID_IAAXAutomationDelegateV1 = AAX_OwnUID(40);
inline constexpr _acfUID IID_IAAXControllerV1 = AAX_OwnUID(41);
inline constexpr _acfUID IID_IAAXControllerV2 = AAX_OwnUID(42);
inline constexpr _acfUID IID_IAAXControllerV3 = AAX_OwnUID(43);
inline constexpr _acfUID IID_IAAXPageTableController = AAX_OwnUID(44);
inline constexpr _acfUID IID_IAAXPageTableControllerV2 = AAX_OwnUID(45);
inline constexpr _acfUID IID_IAAXViewContainerV1 = AAX_OwnUID(46);
inline constexpr _acfUID IID_IAAXViewContainerV2 = AAX_OwnUID(47);
inline constexpr _acfUID IID_IAAXViewContainerV3 = AAX_OwnUID(48);
inline constexpr _acfUID IID_IAAXTransportV1 = AAX_OwnUID(49);
inline constexpr _acfUID IID_IAAXTransportV2 = AAX_OwnUID(50);
inline constexpr _acfUID IID_IAAXTransportV3 = AAX_OwnUID(51);
inline constexpr _acfUID AAXCompID_PageTable = AAX_OwnUID(52);
inline constexpr _acfUID IID_IAAXPageTableV1 = AAX_OwnUID(53);
inline constexpr _acfUID IID_IAAXPageTableV2 = AAX_OwnUID(54);

// The interfaces the plug-in's own objects answer.
inline constexpr _acfUID IID_IAAXEffectParametersV1 = {
    0x964E333D, 0x334C, 0x533F, {0xC2, 0xC7, 0x38, 0x34, 0xC3, 0xC2, 0x3E, 0x3E}};
inline constexpr _acfUID IID_IAAXEffectParametersV2 = {
    0xF1F47D06, 0x308F, 0x4CC5, {0x9C, 0x7C, 0x50, 0xA8, 0x3F, 0x8A, 0xB8, 0x13}};
inline constexpr _acfUID IID_IAAXEffectParametersV3 = {
    0xD2540E9D, 0x9163, 0x42BB, {0xA6, 0xFD, 0x81, 0xE1, 0x0E, 0xA3, 0x24, 0x98}};
inline constexpr _acfUID IID_IAAXEffectParametersV4 = {
    0x2E485536, 0x31A3, 0x4697, {0x9C, 0x16, 0xE5, 0x9B, 0xF6, 0xB2, 0x8A, 0x41}};
inline constexpr _acfUID IID_IAAXEffectGUIV1 = {
    0x964E323D, 0x424C, 0x5E1A, {0x22, 0x27, 0x28, 0x24, 0x23, 0x22, 0x2E, 0x1E}};
