/*
 * Holds what the host answers to one plug-in instance through the controller interface: a fixed
 * InstanceSetup, the latency the instance reports, the block position the host sets before each
 * block, and the notifications the instance sends. Posted packets go to a PacketDelegate held by
 * reference, so that delegate must outlive the controller. reportedLatency and timeOfDay are
 * atomics, so one thread can write them while another reads them without the mutex. The mutex
 * covers only the notification list.
 */
#pragma once

#include "HostComponent.h"
#include "PacketDelegate.h"

#include <AAX_IACFController.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// What the host tells an instance about how it runs it.
struct InstanceSetup
{
    // Copied in by value at construction and never changed afterwards, since setup is const.
    std::string effectID;
    // Defaults to 48 kHz, in the float sample-rate type the interface uses.
    AAX_CSampleRate sampleRate = 48000.0f;
    AAX_EStemFormat inputStemFormat = AAX_eStemFormat_Stereo;
    AAX_EStemFormat outputStemFormat = AAX_eStemFormat_Stereo;
    // Set to true only when the instance runs as an offline AudioSuite process rather than in real
    // time.
    bool audioSuite = false;
};

// The controller of one instance (all three versions): answers its setup, takes its latency and
// notifications, and hands its packets to the context record. This host publishes no meters and
// streams no MIDI.
class HostController : public HostComponent<AAX_IACFController_V3>
{
public:
    // The name the host reports for itself.
    static constexpr const char* hostName = "zunhost";

    // The setup is moved in, but packets is only referenced, so the caller keeps ownership of the
    // delegate.
    HostController(InstanceSetup setupIn, PacketDelegate& packetsIn) : setup(std::move(setupIn)), packets(packetsIn) {}

    AAX_Result GetEffectID(AAX_IString* effectID) override;
    AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) override;
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) override;
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) override;
    AAX_Result GetSignalLatency(int32_t* samples) override;
    AAX_Result GetCycleCount(AAX_EProperty whichCycleCount, AAX_CPropertyValue* cycles) override;
    AAX_Result GetTODLocation(AAX_CTimeOfDay* location) override;
    AAX_Result SetSignalLatency(int32_t samples) override;
    AAX_Result SetCycleCount(AAX_EProperty* whichCycleCounts, AAX_CPropertyValue* cycles,
                             int32_t numCycleCounts) override;
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override;
    AAX_Result GetCurrentMeterValue(AAX_CTypeID meterID, float* value) override;
    AAX_Result GetMeterPeakValue(AAX_CTypeID meterID, float* value) override;
    AAX_Result ClearMeterPeakValue(AAX_CTypeID meterID) override;
    AAX_Result GetMeterCount(uint32_t* count) override;
    AAX_Result GetMeterClipped(AAX_CTypeID meterID, AAX_CBoolean* clipped) override;
    AAX_Result ClearMeterClipped(AAX_CTypeID meterID) override;
    AAX_Result GetNextMIDIPacket(AAX_CFieldIndex* port, AAX_CMidiPacket* packet) override;
    AAX_Result SendNotification(AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result GetHybridSignalLatency(int32_t* samples) override;
    AAX_Result GetCurrentAutomationTimestamp(AAX_CTimestamp* timestamp) override;
    AAX_Result GetHostName(AAX_IString* name) override;
    AAX_Result GetPlugInTargetPlatform(int32_t* platform) override;
    AAX_Result GetIsAudioSuite(AAX_CBoolean* isAudioSuite) override;

    // The position of the block being processed, in samples since the render started.
    void setTimeOfDay(AAX_CTimeOfDay samples) noexcept { timeOfDay = samples; }

    // A plain read of the atomic, so the host can call it from any thread.
    int32_t latency() const noexcept { return reportedLatency; }
    // Returns the list by value, so the caller gets a copy it can keep after the lock is released.
    std::vector<AAX_CTypeID> notifications() const;

protected:
    void* findInterface(const acfIID& iid) override;

private:
    const InstanceSetup setup;
    PacketDelegate& packets;
    // Stays 0 until the instance reports a latency.
    std::atomic<int32_t> reportedLatency { 0 };
    std::atomic<AAX_CTimeOfDay> timeOfDay { 0 };
    // Declared mutable so that the const notifications() can still lock it.
    mutable std::mutex lock;
    std::vector<AAX_CTypeID> sentNotifications;
};
