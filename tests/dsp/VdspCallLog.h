#pragma once

// Counts the FFT set-ups made and the complex transforms run, per length (log2), in this test binary.

#include <array>
#include <cstddef>

struct VdspCallLog
{
    std::array<int, 32> setupsCreated {};
    std::array<int, 32> complexTransforms {};

    int totalSetups() const;
    void clear() { *this = VdspCallLog {}; }

    static VdspCallLog& get();
};
