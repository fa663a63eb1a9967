#pragma once

#include "audio/dsp/AlignedVector.h"
#include "audio/dsp/ConvolutionAlgorithm.h"
#include "audio/dsp/FFTAlgorithm.h"
#include "audio/dsp/IrSpectrumCache.h"

#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace cv::audio::dsp
{
// The state of one ConvolutionAlgorithm and the work behind it.
//
// The FFT path works on real signals throughout: the transforms keep only the lower half of each
// spectrum (bins 0 to N/2), the product is formed there, and a real inverse turns it back. Every
// buffer a transform touches is aligned, so the platform transforms run on it where it lies.
struct ConvolutionImpl
{
    ConvolutionDomain domain = ConvolutionDomain::Auto;
    std::size_t numChannels = 0;
    std::size_t maxBlock = 0;
    std::size_t irLength = 0;
    // Per channel: the last irLength - 1 input samples, then room for the block and the FFT's zero tail.
    std::vector<AlignedVector<double>> history;
    std::size_t timeLength = 0;
    std::size_t fftSize = 0;
    AlignedVector<double> irPadded;                      // fftSize samples
    AlignedVector<std::complex<double>> inputSpectrum;   // of the history window, fftSize / 2 + 1 bins
    IrSpectrumCache irSpectra;                           // of the impulse responses
    AlignedVector<std::complex<double>> productSpectrum; // fftSize / 2 + 1 bins
    AlignedVector<double> timeResult;                    // fftSize samples, N times the block's result
    // The FFT lengths on offer; the last entry is fftSize once an FFT is prepared.
    std::vector<std::int64_t> fftSizes { 256, 512, 1024, 2048, 4096, 8192, 16384, 0 };
    std::vector<FFTAlgorithm<double, false>> forwardFfts = std::vector<FFTAlgorithm<double, false>>(8);
    std::vector<FFTAlgorithm<double, true>> inverseFfts = std::vector<FFTAlgorithm<double, true>>(8);

    void reset() noexcept;
    void fftPrepare() noexcept;
    // One block by overlap-save. With historyTransformed, inputSpectrum already holds the spectrum
    // of this block's history window (another impulse response of the same block came first).
    // irTag as for ConvolutionAlgorithm::process (0: untagged).
    void fftCompute(std::size_t n, std::span<double> channelHistory, const std::vector<double>& ir, std::uint64_t irTag,
                    std::vector<double>& output, bool historyTransformed) noexcept;

    // Whether a block of n samples on `channel` is within the limits of the last prepare.
    bool accepts(std::size_t n, std::size_t channel) const noexcept;

    // Appends the block after the kept samples of its channel and returns that channel's history.
    std::span<double> admit(std::span<const double> input, std::size_t channel) noexcept;

    // One block of n samples, already admitted to `channelHistory`, convolved with `ir`.
    // `line` is reported if the stored domain is not one of the three; historyTransformed as for
    // fftCompute.
    void convolve(std::size_t n, std::span<double> channelHistory, const std::vector<double>& ir, std::uint64_t irTag,
                  std::vector<double>& output, int line, bool historyTransformed) noexcept;

    // Keeps the last irLength - 1 samples at the front for the next block.
    void retain(std::size_t n, std::span<double> channelHistory) noexcept;

    // Throws the engine's broken-contract error for a domain outside the three, from `line`.
    [[noreturn]] static void reportInvalidDomain(int line);

    // The first table position whose length is not below `length` (a lower-bound search).
    std::size_t fftIndexFor(std::size_t length) const noexcept;
};
} // namespace cv::audio::dsp
