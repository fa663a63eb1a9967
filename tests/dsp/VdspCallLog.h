#pragma once

// Counts the FFT set-ups made and the inverse transforms run (complex or real, the kinds the
// filter design and the convolution end with), per length (log2), in this test binary.

#include <array>
#include <cstddef>

struct VdspCallLog
{
    std::array<int, 32> setupsCreated {};
    std::array<int, 32> inverseTransforms {};

    int totalSetups() const;
    void clear();

    static VdspCallLog& get();
};
