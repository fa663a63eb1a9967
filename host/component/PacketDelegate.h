#pragma once

#include <AAX.h>

// Receives the packets an instance posts through its controller, for the fields of its context record.
class PacketDelegate
{
public:
    virtual ~PacketDelegate() = default;
    virtual AAX_Result deliverPacket(AAX_CFieldIndex field, const void* data, uint32_t size) = 0;
};
