// Enumerations shared by the host and the plug-in. All are 32 bits wide: several cross the host boundary
// through int32 fields or properties.
#pragma once

#include "AAX.h"

// Channel formats (AAX_STEM_FORMAT(index, channels)).
enum AAX_EStemFormat : int32_t
{
    AAX_eStemFormat_Mono = AAX_STEM_FORMAT(0, 1),
    AAX_eStemFormat_Stereo = AAX_STEM_FORMAT(1, 2),
    AAX_eStemFormat_LCR = AAX_STEM_FORMAT(2, 3),
    AAX_eStemFormat_LCRS = AAX_STEM_FORMAT(3, 4),
    AAX_eStemFormat_Quad = AAX_STEM_FORMAT(4, 4),
    AAX_eStemFormat_5_0 = AAX_STEM_FORMAT(5, 5),
    AAX_eStemFormat_5_1 = AAX_STEM_FORMAT(6, 6),
    AAX_eStemFormat_6_0 = AAX_STEM_FORMAT(7, 6),
    AAX_eStemFormat_6_1 = AAX_STEM_FORMAT(8, 7),
    AAX_eStemFormat_7_0_SDDS = AAX_STEM_FORMAT(9, 7),
    AAX_eStemFormat_7_1_SDDS = AAX_STEM_FORMAT(10, 8),
    AAX_eStemFormat_7_0_DTS = AAX_STEM_FORMAT(11, 7),
    AAX_eStemFormat_7_1_DTS = AAX_STEM_FORMAT(12, 8),
    AAX_eStemFormat_7_1_2 = AAX_STEM_FORMAT(13, 10),
    AAX_eStemFormat_Ambi_1_ACN = AAX_STEM_FORMAT(14, 4),
    AAX_eStemFormat_Reserved_1 = AAX_STEM_FORMAT(15, 0),
    AAX_eStemFormat_Reserved_2 = AAX_STEM_FORMAT(16, 0),
    AAX_eStemFormat_Reserved_3 = AAX_STEM_FORMAT(17, 0),
    AAX_eStemFormat_Ambi_2_ACN = AAX_STEM_FORMAT(18, 9),
    AAX_eStemFormat_Ambi_3_ACN = AAX_STEM_FORMAT(19, 16),
    AAX_eStemFormat_7_0_2 = AAX_STEM_FORMAT(20, 9),
    AAX_eStemFormat_5_0_2 = AAX_STEM_FORMAT(21, 7),
    AAX_eStemFormat_5_1_2 = AAX_STEM_FORMAT(22, 8),
    AAX_eStemFormat_5_0_4 = AAX_STEM_FORMAT(23, 9),
    AAX_eStemFormat_5_1_4 = AAX_STEM_FORMAT(24, 10),
    AAX_eStemFormat_7_0_4 = AAX_STEM_FORMAT(25, 11),
    AAX_eStemFormat_7_1_4 = AAX_STEM_FORMAT(26, 12),
    AAX_eStemFormat_9_0_4 = AAX_STEM_FORMAT(27, 13),
    AAX_eStemFormat_9_1_4 = AAX_STEM_FORMAT(28, 14),
    AAX_eStemFormat_9_0_6 = AAX_STEM_FORMAT(29, 15),
    AAX_eStemFormat_9_1_6 = AAX_STEM_FORMAT(30, 16),
    AAX_eStemFormat_Ambi_4_ACN = AAX_STEM_FORMAT(31, 25),
    AAX_eStemFormat_Ambi_5_ACN = AAX_STEM_FORMAT(32, 36),
    AAX_eStemFormat_Ambi_6_ACN = AAX_STEM_FORMAT(33, 49),
    AAX_eStemFormat_Ambi_7_ACN = AAX_STEM_FORMAT(34, 64),
    AAX_eStemFormat_7_0_6 = AAX_STEM_FORMAT(35, 13),
    AAX_eStemFormat_7_1_6 = AAX_STEM_FORMAT(36, 14),
    AAX_eStemFormatNum = AAX_STEM_FORMAT(37, 0), // one past the highest index above

    AAX_eStemFormat_None = AAX_STEM_FORMAT(-100, 0), // no audio on that side
    AAX_eStemFormat_Any = AAX_STEM_FORMAT(-1, 0),    // whatever the other side is
    AAX_eStemFormat_INT32_MAX = 0x7FFFFFFF
};

// Property numbers of property maps.
enum AAX_EProperty : int32_t
{
    AAX_eProperty_NoID = 0,
    AAX_eProperty_MinProp = 10, // lowest property number in use
    AAX_eProperty_ManufacturerID = 11,
    AAX_eProperty_ProductID = 12,
    AAX_eProperty_PlugInID_Native = 13,
    AAX_eProperty_PlugInID_AudioSuite = 14,
    AAX_eProperty_PlugInID_TI = 15,
    AAX_eProperty_NativeProcessProc = 36, // 36 to 42 hold procedure pointers
    AAX_eProperty_NativeInstanceInitProc = 37,
    AAX_eProperty_NativeBackgroundProc = 38,
    AAX_eProperty_TIDLLFileName = 39,
    AAX_eProperty_TIProcessProc = 40,
    AAX_eProperty_TIInstanceInitProc = 41,
    AAX_eProperty_TIBackgroundProc = 42,
    AAX_eProperty_InputStemFormat = 51,
    AAX_eProperty_OutputStemFormat = 52,
    AAX_eProperty_NativeAudioBufferLength = 54,
    AAX_eProperty_CanBypass = 60,
    AAX_eProperty_SupportsSideChainInput = 116,
    AAX_eProperty_Meter_Type = 200,
    AAX_eProperty_Meter_Orientation = 201,
    AAX_eProperty_Constraint_MultiMonoSupport = 304,
    AAX_eProperty_MaxProp = 401 // highest property number in use
};

enum AAX_EParameterType : int32_t
{
    AAX_eParameterType_Discrete = 0,
    AAX_eParameterType_Continuous = 1
};

// Display orientation of a parameter's control, or-ed from one choice per group (0 is the first of each).
enum AAX_EParameterOrientationBits : int32_t
{
    AAX_eParameterOrientation_LeftMinRightMax = 0x00,
    AAX_eParameterOrientation_RightMinLeftMax = 0x01,
    AAX_eParameterOrientation_BottomMinTopMax = 0x00,
    AAX_eParameterOrientation_TopMinBottomMax = 0x02,
    AAX_eParameterOrientation_RotarySingleDotMode = 0x00,
    AAX_eParameterOrientation_RotaryBoostCutMode = 0x04,
    AAX_eParameterOrientation_RotaryLeftMinRightMax = 0x00,
    AAX_eParameterOrientation_RotaryRightMinLeftMax = 0x08
};
using AAX_EParameterOrientation = int32_t;

enum AAX_EMeterType : int32_t
{
    AAX_eMeterType_Input = 0,
    AAX_eMeterType_Output = 1,
    AAX_eMeterType_CLGain = 2,
    AAX_eMeterType_EGGain = 3,
    AAX_eMeterType_Analysis = 4,
    AAX_eMeterType_Other = 5
};

enum AAX_EMeterOrientation : int32_t
{
    AAX_eMeterOrientation_BottomLeft = 0,
    AAX_eMeterOrientation_TopRight = 1
};

enum AAX_EHighlightColor : int32_t
{
    AAX_eHighlightColor_Red = 0,
    AAX_eHighlightColor_Blue = 1,
    AAX_eHighlightColor_Green = 2,
    AAX_eHighlightColor_Yellow = 3,
    AAX_eHighlightColor_Num = 4
};

// Keyboard modifiers reported by a view container, as bits.
enum AAX_EModifiers : int32_t
{
    AAX_eModifiers_None = 0,
    AAX_eModifiers_Shift = 1 << 0,
    AAX_eModifiers_Alt = 1 << 2
};

// Notifications the host sends to the plug-in's objects (NotificationReceived), as four-character codes.
enum AAX_ENotificationEvent : AAX_CTypeID
{
    AAX_eNotificationEvent_EnteringOfflineMode = AAX_FourCC("OFen"),
    AAX_eNotificationEvent_ExitingOfflineMode = AAX_FourCC("OFex"),
    AAX_eNotificationEvent_ASProcessingState = AAX_FourCC("ASPs"), // data: one AAX_EProcessingState
    AAX_eNotificationEvent_ASPreviewState = AAX_FourCC("ASPv"),    // data: one 32-bit word, non-zero while previewing
    AAX_eNotificationEvent_TrackNameChanged = AAX_FourCC("TRnm"),  // data: an AAX_IString
    AAX_eNotificationEvent_SideChainBeingConnected = AAX_FourCC("SCon"),
    AAX_eNotificationEvent_SideChainBeingDisconnected = AAX_FourCC("SCof")
};

// The offline (AudioSuite) processing state sent with AAX_eNotificationEvent_ASProcessingState.
enum AAX_EProcessingState : int32_t
{
    AAX_eProcessingState_StartPass = 0,
    AAX_eProcessingState_StopPass = 1,
    AAX_eProcessingState_BeginPassGroup = 2,
    AAX_eProcessingState_EndPassGroup = 3
};

enum AAX_EFrameRate : int32_t
{
    AAX_eFrameRate_Undeclared = 0,
    AAX_eFrameRate_24Frame = 1,
    AAX_eFrameRate_25Frame = 2,
    AAX_eFrameRate_2997NonDrop = 3,
    AAX_eFrameRate_2997DropFrame = 4,
    AAX_eFrameRate_30NonDrop = 5,
    AAX_eFrameRate_30DropFrame = 6,
    AAX_eFrameRate_23976 = 7,
    AAX_eFrameRate_47952 = 8,
    AAX_eFrameRate_48Frame = 9,
    AAX_eFrameRate_50Frame = 10,
    AAX_eFrameRate_5994NonDrop = 11,
    AAX_eFrameRate_5994DropFrame = 12,
    AAX_eFrameRate_60NonDrop = 13,
    AAX_eFrameRate_60DropFrame = 14,
    AAX_eFrameRate_100Frame = 15,
    AAX_eFrameRate_11988NonDrop = 16,
    AAX_eFrameRate_11988DropFrame = 17,
    AAX_eFrameRate_120NonDrop = 18,
    AAX_eFrameRate_120DropFrame = 19
};

enum AAX_EFeetFramesRate : int32_t
{
    AAX_eFeetFramesRate_23976 = 0,
    AAX_eFeetFramesRate_24 = 1,
    AAX_eFeetFramesRate_25 = 2
};

enum AAX_EResourceType : int32_t
{
    AAX_eResourceType_None = 0,
    AAX_eResourceType_PageTable = 1 // a page-table file of the bundle
};

// How far the host supports a feature it is asked about.
enum AAX_ESupportLevel : int32_t
{
    AAX_eSupportLevel_Uninitialized = 0,
    AAX_eSupportLevel_Unsupported = 1,
    AAX_eSupportLevel_Supported = 2,
    AAX_eSupportLevel_Disabled = 3,
    AAX_eSupportLevel_ByProperty = 4 // ask the feature's property map, item by item
};

// What a view container's native pointer is. On this platform HWND carries the X11 window id of the parent.
enum AAX_EViewContainer_Type : int32_t
{
    AAX_eViewContainer_Type_NULL = 0,
    AAX_eViewContainer_Type_NSView = 1,
    AAX_eViewContainer_Type_HWND = 2
};

// Audio buffer lengths as powers of two; the longest block the host sends is 1 << Max samples.
enum AAX_EAudioBufferLength : int32_t
{
    AAX_eAudioBufferLength_Max = 10
};

enum AAX_ECurveType : AAX_CTypeID
{
    AAX_eCurveType_None = 0,
    AAX_eCurveType_EQ = AAX_FourCC("crEQ"),
    AAX_eCurveType_Dynamics = AAX_FourCC("crDy"),
    AAX_eCurveType_Reduction = AAX_FourCC("crRd")
};

enum AAX_EDataInPortType : int32_t
{
    AAX_eDataInPortType_Unbuffered = 0,
    AAX_eDataInPortType_Buffered = 1 // the packet's last value stays in the field
};

enum AAX_EPrivateDataOptions : uint32_t
{
    AAX_ePrivateDataOptions_DefaultOptions = 0
};

enum AAX_EMIDINodeType : int32_t
{
    AAX_eMIDINodeType_LocalInput = 0,
    AAX_eMIDINodeType_LocalOutput = 1
};

enum AAX_EComponentInstanceInitAction : int32_t
{
    AAX_eComponentInstanceInitAction_AddingNewInstance = 0,
    AAX_eComponentInstanceInitAction_RemovingInstance = 1,
    AAX_eComponentInstanceInitAction_ResetInstance = 2
};

enum AAX_ETextEncoding : int32_t
{
    AAX_eTextEncoding_UTF8 = 0
};

// Where a host-applied parameter value comes from.
enum AAX_EUpdateSource : int32_t
{
    AAX_eUpdateSource_Unknown = 0,
    AAX_eUpdateSource_Parameter = 1,
    AAX_eUpdateSource_Chunk = 2,
    AAX_eUpdateSource_Delay = 3
};

// Labels a GUI may supply (GetCustomLabel).
enum AAX_EPlugInStrings : int32_t
{
    AAX_ePlugInStrings_Analysis = 0
};

// Trace priorities towards the host.
enum AAX_ETracePriorityHost : int32_t
{
    AAX_eTracePriorityHost_None = 0,
    AAX_eTracePriorityHost_Critical = 0x10000000,
    AAX_eTracePriorityHost_High = 0x08000000,   // registration, description and chunk failures
    AAX_eTracePriorityHost_Normal = 0x04000000, // failed result checks
    AAX_eTracePriorityHost_Low = 0x02000000,
    AAX_eTracePriorityHost_Lowest = 0x01000000
};

// Flags of an assertion report.
enum AAX_EAssertFlags : int32_t
{
    AAX_eAssertFlags_Log = 1 // record the failure; no dialog
};
