/*
 * Collects packet handlers per parameter and, on Dispatch, has each dirty packet filled by its
 * handler and posted through the controller. Registrations live in a multimap keyed by parameter
 * ID, while packets are created once per field and shared by every registration of that field. The
 * dispatcher owns both the packets and the cloned handlers. SetDirty marks a parameter's packets
 * and Dispatch fills, posts and clears them; without a controller from Initialize, posting reports
 * a null object.
 */
#include "AAX_CPacketDispatcher.h"

#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IParameter.h"

#include <cstring>

void* AAX_CPacket::SPacketData::Get(std::size_t size)
{
    if (size == 0)
        return nullptr;
    // Keeps the existing bytes and zero-fills any added ones.
    mData.resize(size, 0);
    return mData.data();
}

AAX_CPacketDispatcher::~AAX_CPacketDispatcher()
{
    AAX_StLock_Guard guard(mMutex);
    for (auto& [field, packet] : mPacketsByField)
        delete packet;
    for (auto& [parameterID, registration] : mHandlersByParameter)
        delete registration.handler;
}

void AAX_CPacketDispatcher::Initialize(AAX_IController* controller, AAX_IEffectParameters* effectParameters)
{
    mController = controller;
    mEffectParameters = effectParameters;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket(AAX_CParamID parameterID, AAX_CFieldIndex field,
                                                 const AAX_IPacketHandler* handler)
{
    if (handler == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    AAX_StLock_Guard guard(mMutex);
    AAX_CPacket* packet = nullptr;
    // A negative field gets no packet, so that registration is never marked dirty or dispatched.
    if (field >= 0)
    {
        AAX_CPacket*& fieldPacket = mPacketsByField[field];
        if (fieldPacket == nullptr)
            fieldPacket = new AAX_CPacket(field);
        packet = fieldPacket;
    }
    // The handler is cloned, so callers may pass a temporary such as the one built below.
    mHandlersByParameter.emplace(parameterID, Registration{packet, handler->Clone()});
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket(AAX_CParamID parameterID, AAX_CFieldIndex field)
{
    const AAX_CPacketHandler<AAX_CPacketDispatcher> handler(this, &AAX_CPacketDispatcher::GenerateSingleValuePacket);
    return RegisterPacket(parameterID, field, &handler);
}

AAX_Result AAX_CPacketDispatcher::SetDirty(AAX_CParamID parameterID, bool dirty)
{
    AAX_StLock_Guard guard(mMutex);
    const auto [first, last] = mHandlersByParameter.equal_range(parameterID);
    for (auto entry = first; entry != last; ++entry)
        if (entry->second.packet != nullptr)
            entry->second.packet->SetDirty(dirty);
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::Dispatch()
{
    AAX_StLock_Guard guard(mMutex);
    AAX_Result result = AAX_SUCCESS;
    for (auto& [parameterID, registration] : mHandlersByParameter)
    {
        AAX_CPacket* packet = registration.packet;
        if (packet == nullptr || !packet->IsDirty())
            continue;
        // A failed handler posts nothing, but its dirty flag is still cleared below, so it waits
        // for the next SetDirty. The value returned is that of the last packet posted, or success
        // when none was.
        if (registration.handler->Call(parameterID.c_str(), *packet) == AAX_SUCCESS)
            result = mController != nullptr ? mController->PostPacket(packet->GetID(), packet->GetPtr(),
                                                                      static_cast<uint32_t>(packet->GetSize()))
                                            : AAX_ERROR_NULL_OBJECT;
        // Clearing the flag here also makes other registrations that share this field's packet
        // skip it in the same pass.
        packet->SetDirty(false);
    }
    return result;
}

namespace
{
template <typename Value> void WriteSingleValue(AAX_CPacket& packet, Value value)
{
    std::memcpy(packet.GetPtr<Value>(), &value, sizeof(Value));
}
} // namespace

AAX_Result AAX_CPacketDispatcher::GenerateSingleValuePacket(AAX_CParamID parameterID, AAX_CPacket& packet)
{
    AAX_IParameter* parameter = nullptr;
    if (mEffectParameters == nullptr || mEffectParameters->GetParameter(parameterID, &parameter) != AAX_SUCCESS ||
        parameter == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    bool boolValue = false;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    double doubleValue = 0.0;
    // The getters are tried in this order, so a parameter answers through the one that matches its
    // stored type; a bool goes out as a 32-bit 1 or 0.
    if (parameter->GetValueAsBool(&boolValue))
        WriteSingleValue<int32_t>(packet, boolValue ? 1 : 0);
    else if (parameter->GetValueAsFloat(&floatValue))
        WriteSingleValue(packet, floatValue);
    else if (parameter->GetValueAsInt32(&intValue))
        WriteSingleValue(packet, intValue);
    else if (parameter->GetValueAsDouble(&doubleValue))
        WriteSingleValue(packet, doubleValue);
    else
        return AAX_ERROR_NULL_OBJECT;
    return AAX_SUCCESS;
}
