// Connects parameters to the fields of the algorithm's context: each field has one packet, each parameter
// one or more handlers that fill a packet from its value. Updated parameters mark their packets dirty;
// Dispatch fills the dirty packets and posts them through the host's controller.
#pragma once

#include "AAX_CMutex.h"
#include "AAX_Errors.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class AAX_IController;
class AAX_IEffectParameters;

class AAX_CPacket
{
public:
    // The payload: a byte buffer, 8 zero bytes to begin with.
    class SPacketData
    {
    public:
        SPacketData() : mData(8, 0) {}
        // The payload after resizing it to exactly size bytes (new bytes zero); null for size 0.
        void* Get(std::size_t size);
        const void* Get() const { return mData.data(); }

    private:
        std::vector<unsigned char> mData;
    };

    explicit AAX_CPacket(AAX_CFieldIndex field) : mField(field) {}

    AAX_CFieldIndex GetID() const { return mField; }
    bool IsDirty() const { return mDirty; }
    void SetDirty(bool dirty) { mDirty = dirty; }
    uint64_t GetSize() const { return mSize; }
    const void* GetPtr() const { return mData.Get(); }

    // Room for one value of type Value; the packet's size becomes sizeof(Value).
    template <typename Value> Value* GetPtr()
    {
        mSize = sizeof(Value);
        return static_cast<Value*>(mData.Get(sizeof(Value)));
    }

private:
    AAX_CFieldIndex mField;
    bool mDirty = true; // a new packet goes out on the first Dispatch
    uint64_t mSize = 0;
    SPacketData mData;
};

class AAX_IPacketHandler
{
public:
    virtual ~AAX_IPacketHandler() = default;

    virtual AAX_IPacketHandler* Clone() const = 0; // owned by the caller
    virtual AAX_Result Call(AAX_CParamID parameterID, AAX_CPacket& packet) const = 0;
};

// A handler bound to a member operation of Target, taking the packet or the parameter and the packet.
template <typename Target> class AAX_CPacketHandler : public AAX_IPacketHandler
{
public:
    using PacketOperation = AAX_Result (Target::*)(AAX_CPacket&);
    using ParameterPacketOperation = AAX_Result (Target::*)(AAX_CParamID, AAX_CPacket&);

    AAX_CPacketHandler(Target* target, PacketOperation operation) : mTarget(target), mPacketOperation(operation) {}
    AAX_CPacketHandler(Target* target, ParameterPacketOperation operation)
        : mTarget(target), mParameterPacketOperation(operation)
    {
    }

    AAX_CPacketHandler* Clone() const override { return new AAX_CPacketHandler(*this); }

    AAX_Result Call(AAX_CParamID parameterID, AAX_CPacket& packet) const override
    {
        if (mParameterPacketOperation != nullptr)
            return (mTarget->*mParameterPacketOperation)(parameterID, packet);
        if (mPacketOperation != nullptr)
            return (mTarget->*mPacketOperation)(packet);
        return AAX_ERROR_NULL_OBJECT; // nothing bound
    }

private:
    Target* mTarget;
    PacketOperation mPacketOperation = nullptr;
    ParameterPacketOperation mParameterPacketOperation = nullptr;
};

class AAX_CPacketDispatcher
{
public:
    AAX_CPacketDispatcher() = default;
    ~AAX_CPacketDispatcher();

    AAX_CPacketDispatcher(const AAX_CPacketDispatcher&) = delete;
    AAX_CPacketDispatcher& operator=(const AAX_CPacketDispatcher&) = delete;

    void Initialize(AAX_IController* controller, AAX_IEffectParameters* effectParameters);

    // A negative field has no packet. The handler is cloned.
    AAX_Result RegisterPacket(AAX_CParamID parameterID, AAX_CFieldIndex field, const AAX_IPacketHandler* handler);
    // The parameter's value as a single-value packet (GenerateSingleValuePacket).
    AAX_Result RegisterPacket(AAX_CParamID parameterID, AAX_CFieldIndex field);
    AAX_Result SetDirty(AAX_CParamID parameterID, bool dirty = true);
    // Fills and posts every dirty packet; the result of the last post (0 when nothing was posted).
    AAX_Result Dispatch();

    // The parameter's value in the machine's byte order: a bool as a 32-bit 0 or 1, a float, an int32, a double.
    AAX_Result GenerateSingleValuePacket(AAX_CParamID parameterID, AAX_CPacket& packet);

private:
    struct Registration
    {
        AAX_CPacket* packet;
        AAX_IPacketHandler* handler;
    };

    std::map<AAX_CFieldIndex, AAX_CPacket*> mPacketsByField;
    std::multimap<std::string, Registration> mHandlersByParameter;
    AAX_IController* mController = nullptr;
    AAX_IEffectParameters* mEffectParameters = nullptr;
    AAX_CMutex mMutex;
};
