/*
 * Answers an instance's controller queries from the fixed setup it was created with and from a few
 * values the instance reports itself. Latency set through SetSignalLatency comes back from
 * GetSignalLatency. Notifications are collected under a mutex for the host to read, and packets
 * are passed on to packets. Meters, cycle counts and hybrid latency are reported as absent or
 * zero.
 */
#include "HostController.h"

#include "HostAnswer.h"

#include <AAX_Errors.h>
#include <AAX_IString.h>
#include <AAX_UIDs.h>

namespace
{
// Text answers are written through the caller's string object; a null object refuses the query.
AAX_Result answerText(AAX_IString* out, const std::string& value)
{
    if (out == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    out->Set(value.c_str());
    return AAX_SUCCESS;
}
} // namespace

AAX_Result HostController::GetEffectID(AAX_IString* effectID)
{
    return answerText(effectID, setup.effectID);
}
AAX_Result HostController::GetSampleRate(AAX_CSampleRate* sampleRate)
{
    return answer(sampleRate, setup.sampleRate);
}
AAX_Result HostController::GetInputStemFormat(AAX_EStemFormat* format)
{
    return answer(format, setup.inputStemFormat);
}
AAX_Result HostController::GetOutputStemFormat(AAX_EStemFormat* format)
{
    return answer(format, setup.outputStemFormat);
}
AAX_Result HostController::GetSignalLatency(int32_t* samples)
{
    // Reads the atomic value, so a latency set on another thread is seen whole.
    return answer(samples, reportedLatency.load());
}
AAX_Result HostController::GetCycleCount(AAX_EProperty, AAX_CPropertyValue* cycles)
{
    // Cycle counts are not modelled: every property reads 0, and SetCycleCount accepts anything.
    return answer(cycles, 0);
}
AAX_Result HostController::GetTODLocation(AAX_CTimeOfDay* location)
{
    return answer(location, timeOfDay.load());
}

AAX_Result HostController::SetSignalLatency(int32_t samples)
{
    // Negative latencies are refused and the previous value is kept; 0 is allowed.
    if (samples < 0)
        return AAX_ERROR_INVALID_ARGUMENT;

    reportedLatency = samples;
    return AAX_SUCCESS;
}

AAX_Result HostController::SetCycleCount(AAX_EProperty*, AAX_CPropertyValue*, int32_t)
{
    return AAX_SUCCESS;
}

AAX_Result HostController::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size)
{
    // An empty packet may come with a null pointer; data is required only when size is non-zero.
    if (data == nullptr && size > 0)
        return AAX_ERROR_NULL_ARGUMENT;

    return packets.deliverPacket(field, data, size);
}

AAX_Result HostController::GetCurrentMeterValue(AAX_CTypeID, float*)
{
    // With a meter count of 0, every meter identifier is out of range.
    return AAX_ERROR_INVALID_METER_INDEX;
}
AAX_Result HostController::GetMeterPeakValue(AAX_CTypeID, float*)
{
    return AAX_ERROR_INVALID_METER_INDEX;
}
AAX_Result HostController::ClearMeterPeakValue(AAX_CTypeID)
{
    return AAX_ERROR_INVALID_METER_INDEX;
}
AAX_Result HostController::GetMeterCount(uint32_t* count)
{
    return answer(count, 0);
}
AAX_Result HostController::GetMeterClipped(AAX_CTypeID, AAX_CBoolean*)
{
    return AAX_ERROR_INVALID_METER_INDEX;
}
AAX_Result HostController::ClearMeterClipped(AAX_CTypeID)
{
    return AAX_ERROR_INVALID_METER_INDEX;
}
AAX_Result HostController::GetNextMIDIPacket(AAX_CFieldIndex*, AAX_CMidiPacket*)
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result HostController::SendNotification(AAX_CTypeID type, const void*, uint32_t)
{
    // Only the notification type is kept; the payload and its size are ignored.
    const std::lock_guard<std::mutex> guard(lock);
    sentNotifications.push_back(type);
    return AAX_SUCCESS;
}

AAX_Result HostController::GetHybridSignalLatency(int32_t* samples)
{
    return answer(samples, 0);
}
AAX_Result HostController::GetCurrentAutomationTimestamp(AAX_CTimestamp* timestamp)
{
    return answer(timestamp, 0);
}
AAX_Result HostController::GetHostName(AAX_IString* name)
{
    return answerText(name, hostName);
}
AAX_Result HostController::GetPlugInTargetPlatform(int32_t* platform)
{
    return answer(platform, 0);
} // native
AAX_Result HostController::GetIsAudioSuite(AAX_CBoolean* isAudioSuite)
{
    // Converted to the 0 or 1 the interface expects.
    return answer(isAudioSuite, setup.audioSuite ? 1 : 0);
}

std::vector<AAX_CTypeID> HostController::notifications() const
{
    const std::lock_guard<std::mutex> guard(lock);
    // Returns a copy taken under the lock, so later notifications do not change it.
    return sentNotifications;
}

void* HostController::findInterface(const acfIID& iid)
{
    // All three controller versions are served by the V3 subobject, and there is no host-private
    // identifier.
    if (iid == IID_IACFUnknown || iid == IID_IAAXControllerV1 || iid == IID_IAAXControllerV2
        || iid == IID_IAAXControllerV3)
        return static_cast<AAX_IACFController_V3*>(this);

    return nullptr;
}
