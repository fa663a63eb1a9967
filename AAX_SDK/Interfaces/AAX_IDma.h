// Direct-memory-access fields serve only accelerated algorithms; the plug-in side names just their modes.
#pragma once

#include <cstdint>

class AAX_IDma
{
public:
    enum EMode : int32_t
    {
        eMode_Error = 0,
        eMode_Burst = 1,
        eMode_Gather = 2,
        eMode_Scatter = 3
    };
};
