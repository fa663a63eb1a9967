/*
 * Does ConvolutionAlgorithm's work. admit places a block after the kept samples of its channel.
 * convolve runs either a direct FIR sum or overlap-save, and retain shifts the tail to the front.
 * fftPrepare builds every table transform up to fftSize. fftCompute picks the smallest one that
 * fits each block and caches impulse-response spectra in irSpectra.
 */
#include "audio/dsp/ConvolutionImpl.h"

#include "audio/dsp/Contract.h"
#include "audio/dsp/VectorKernels.h"
#include "platform/vdsp/vDSP.h"

#include <algorithm>
#include <cstring>

namespace cv::audio::dsp
{
namespace
{
constexpr std::size_t smallestFftLength = 256;

std::size_t nextPowerOfTwo(std::size_t value) noexcept
{
    // For example, 1023 gives 1024, and 0 or 1 give 1.
    std::size_t power = 1;
    while (power < value)
        power <<= 1;
    return power;
}
} // namespace

void ConvolutionImpl::reset() noexcept
{
    timeLength = 0;
    history.clear();
    history.shrink_to_fit();
    fftSize = 0;
    irPadded = {};
    inputSpectrum = {};
    irSpectra.reset();
    productSpectrum = {};
    timeResult = {};
    for (auto& fft : forwardFfts)
        fft.reset();
    for (auto& fft : inverseFfts)
        fft.reset();
}

void ConvolutionImpl::fftPrepare() noexcept
{
    // The table's smallest transform is 256 points, so the buffers (and, through fftSize, the
    // histories) are never smaller than that, even for a tiny block and impulse response.
    fftSize = std::max(nextPowerOfTwo(maxBlock + irLength - 1), smallestFftLength);

    irPadded.assign(fftSize, 0.0);
    inputSpectrum.resize(fftSize / 2 + 1);
    irSpectra.prepare(irLength, fftSize);
    productSpectrum.resize(fftSize / 2 + 1);
    timeResult.resize(fftSize);

    fftSizes.back() = static_cast<std::int64_t>(fftSize);

    // For maxBlock 512 and irLength 512, fftSize is nextPowerOfTwo(1023) = 1024, so the last entry
    // becomes 1024 and the 256, 512 and 1024-point transforms are prepared.
    const std::size_t last = fftIndexFor(fftSize);
    for (std::size_t i = 0; i <= last; ++i)
    {
        forwardFfts[i].prepare(static_cast<std::size_t>(fftSizes[i]));
        inverseFfts[i].prepare(static_cast<std::size_t>(fftSizes[i]));
    }
}

std::size_t ConvolutionImpl::fftIndexFor(std::size_t length) const noexcept
{
    // The first seven entries are sorted; the last (fftSize) is found only when it is the longest.
    const auto found = std::lower_bound(fftSizes.begin(), fftSizes.end(), static_cast<std::int64_t>(length));
    return std::min(static_cast<std::size_t>(found - fftSizes.begin()), fftSizes.size() - 1);
}

void ConvolutionImpl::fftCompute(std::size_t n, std::span<double> channelHistory, const std::vector<double>& ir,
                                 std::uint64_t irTag, std::vector<double>& output, bool historyTransformed) noexcept
{
    const std::size_t L = ir.size();
    // W is the window: the kept L - 1 samples plus the block. For L = 512 and n = 64, W = 575, so
    // the 1024-point transform is used with 513 bins.
    const std::size_t W = L + n - 1;
    const std::size_t idx = fftIndexFor(W);
    const auto N = static_cast<std::size_t>(fftSizes[idx]);
    const std::size_t bins = N / 2 + 1;

    if (!historyTransformed)
    {
        // The zeros past the window pad it to N. They overwrite only room that admit and retain do
        // not use.
        if (N > W)
            std::fill(channelHistory.begin() + static_cast<std::ptrdiff_t>(W),
                      channelHistory.begin() + static_cast<std::ptrdiff_t>(N), 0.0);
        forwardFfts[idx].computeHalf(channelHistory.first(N), inputSpectrum);
    }

    // find and replace take the taps, the tag and N, since a response has a different spectrum at
    // each transform length. On a miss the spectrum is computed once into the slot that replace
    // returns.
    const IrSpectrumCache::Spectrum* irSpectrum = irSpectra.find(ir, irTag, N);
    if (irSpectrum == nullptr)
    {
        IrSpectrumCache::Spectrum& fresh = irSpectra.replace(ir, irTag, N);
        // Only the first irLength entries are ever written: the rest stay the zeros of the prepare.
        std::copy(ir.begin(), ir.end(), irPadded.begin());
        forwardFfts[idx].computeHalf(std::span<const double>(irPadded).first(N), fresh);
        irSpectrum = &fresh;
    }

    // The product of the two lower halves; the upper half is their conjugate and is not needed.
    multiplySpectra(inputSpectrum.data(), irSpectrum->data(), productSpectrum.data(), bins);
    inverseFfts[idx].computeFromHalf(std::span(productSpectrum).first(bins), std::span(timeResult).first(N));
    // With N >= W, samples L - 1 to W - 1 of the circular result equal the linear convolution,
    // while the earlier samples hold wrap-around. Those n samples are divided by N, which the
    // inverse leaves unscaled.
    scaleSamples(timeResult.data() + (L - 1), 1.0 / static_cast<double>(N), output.data(), output.size());
}

bool ConvolutionImpl::accepts(std::size_t n, std::size_t channel) const noexcept
{
    // history is empty until a prepare succeeds, so this also rejects an unprepared engine.
    return channel < history.size() && n <= maxBlock;
}

std::span<double> ConvolutionImpl::admit(std::span<const double> input, std::size_t channel) noexcept
{
    std::span<double> channelHistory = history[channel];
    std::copy(input.begin(), input.end(), channelHistory.begin() + static_cast<std::ptrdiff_t>(irLength - 1));
    return channelHistory;
}

void ConvolutionImpl::convolve(std::size_t n, std::span<double> channelHistory, const std::vector<double>& ir,
                               std::uint64_t irTag, std::vector<double>& output, int line,
                               bool historyTransformed) noexcept
{
    bool byFft = false;
    switch (domain)
    {
        // The choice is made per block: even with an FFT prepared, blocks shorter than 256 take
        // the direct sum.
        case ConvolutionDomain::Auto: byFft = std::min(irLength, n) >= smallestFftLength; break;
        case ConvolutionDomain::Time: byFft = false; break;
        case ConvolutionDomain::Frequency: byFft = true; break;
        default: reportInvalidDomain(line);
    }

    if (byFft)
    {
        fftCompute(n, channelHistory, ir, irTag, output, historyTransformed);
        return;
    }

    // The correlation of the history with the reversed taps is the causal FIR sum.
    const std::size_t L = irLength;
    // output[i] sums history[i + k] * ir[L - 1 - k] for k below L, so block sample i, at history
    // index i + L - 1, meets tap 0.
    vDSP_convD(channelHistory.data(), 1, ir.data() + (L - 1), -1, output.data(), 1, n, L);
}

void ConvolutionImpl::retain(std::size_t n, std::span<double> channelHistory) noexcept
{
    if (irLength > 1 && n > 0)
        std::memmove(channelHistory.data(), channelHistory.data() + n, (irLength - 1) * sizeof(double));
}

void ConvolutionImpl::reportInvalidDomain(int line)
{
    // The message names ConvolutionAlgorithm together with the line given by prepare or process.
    detail::contract_unreachable_impl("Invalid ConvolutionDomain enum", "ConvolutionAlgorithm", line);
}
} // namespace cv::audio::dsp
