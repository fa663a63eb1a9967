#pragma once

// The convolution as it was first written, kept beside the fast engine to check that the engine
// still gives the same output: overlap-save through the platform's split-complex transforms, with
// the full spectrum of the history window and of the impulse response, their product mirrored to
// full length and a complex inverse; short blocks by the plain FIR sum, tap by tap.
//
// Slow and allocating: a yardstick for tests, never a model for the audio thread.

#include <complex>
#include <cstddef>
#include <vector>

namespace reference
{
// All n bins of the DFT of n real samples (n a power of two), through the packed real transform.
std::vector<std::complex<double>> splitForward(const std::vector<double>& x);

// The inverse DFT scaled by 1/n, through the split-complex transform.
std::vector<std::complex<double>> splitInverse(const std::vector<std::complex<double>>& X);

class ReferenceConvolution
{
public:
    enum class Domain
    {
        Auto,
        Time,
        Frequency,
    };

    ReferenceConvolution(std::size_t maxBlock, std::size_t numChannels, std::size_t irLength, Domain domain);

    // Convolves the next block of `channel` with each of `irs`; the history advances once.
    std::vector<std::vector<double>> process(const std::vector<double>& block, std::size_t channel,
                                             const std::vector<std::vector<double>>& irs);

    // Whether a block of n samples goes through the FFT.
    bool byFft(std::size_t n) const;

private:
    std::vector<double> timeDomain(const std::vector<double>& window, const std::vector<double>& ir,
                                   std::size_t n) const;
    std::vector<double> overlapSave(const std::vector<double>& window, const std::vector<double>& ir,
                                    std::size_t n) const;

    std::size_t irLength;
    Domain domain;
    std::size_t longestFft;
    std::vector<std::vector<double>> kept; // per channel, the last irLength - 1 input samples
};
} // namespace reference
