/*
 * Forwards each call to a ConvolutionImpl that holds all the state. prepare sizes it and sets up
 * the transforms. Every process call checks the block against those limits, admits it to the
 * channel's history, convolves it and then keeps the tail for the next block. The plain forms
 * delegate to the tagged ones with tag 0 or with no tags. A block that fails the check yields
 * silence and leaves the history untouched.
 */
#include "audio/dsp/ConvolutionAlgorithm.h"

#include "audio/dsp/ConvolutionImpl.h"

#include <algorithm>

namespace cv::audio::dsp
{
namespace
{
// Where the engine reports a domain outside the three, as its callers know the messages.
constexpr int prepareLine = 510;
constexpr int oneIrProcessLine = 868;
constexpr int severalIrProcessLine = 926;

void silence(std::vector<double>& output) noexcept
{
    std::fill(output.begin(), output.end(), 0.0);
}
} // namespace

template <ConvolutionMode Mode, ConvolutionOptimization Optimization, typename Sample>
ConvolutionAlgorithm<Mode, Optimization, Sample>::ConvolutionAlgorithm() noexcept
    : impl(std::make_unique<ConvolutionImpl>())
{
}

template <ConvolutionMode Mode, ConvolutionOptimization Optimization, typename Sample>
ConvolutionAlgorithm<Mode, Optimization, Sample>::~ConvolutionAlgorithm()
{
    // Releases the transforms and buffers before the impl itself is destroyed.
    impl->reset();
}

template <ConvolutionMode Mode, ConvolutionOptimization Optimization, typename Sample>
bool ConvolutionAlgorithm<Mode, Optimization, Sample>::prepare(std::size_t maxBlock, std::size_t numChannels,
                                                               std::size_t irLength, ConvolutionDomain domain)
{
    ConvolutionImpl& s = *impl;
    const bool ok = maxBlock != 0 && irLength != 0 && numChannels != 0;

    // Reset comes before the size check, so a failed prepare also discards the earlier
    // configuration.
    s.reset();
    if (!ok)
        return false;

    s.domain = domain;
    s.maxBlock = maxBlock;
    s.irLength = irLength;
    s.numChannels = numChannels;

    switch (domain)
    {
        case ConvolutionDomain::Frequency: s.fftPrepare(); break;
        case ConvolutionDomain::Time: s.timeLength = maxBlock + 2 * irLength - 2; break;
        case ConvolutionDomain::Auto:
            s.timeLength = maxBlock + 2 * irLength - 2;
            // This is the same test convolve makes per block, so an FFT is prepared whenever Auto
            // can choose it: a block reaches 256 only if maxBlock does.
            if (std::min(maxBlock, irLength) >= 256)
                s.fftPrepare();
            break;
        // Domain and sizes are already stored, but history stays empty, so accepts rejects every
        // later block.
        default: ConvolutionImpl::reportInvalidDomain(prepareLine);
    }

    // Each history must span the longest window either path reads. For maxBlock 512 and irLength
    // 512 in Auto, timeLength 1534 exceeds fftSize 1024, so each channel gets 512 + 1534 - 1 =
    // 2045 samples.
    s.history.assign(numChannels, AlignedVector<double>(irLength + std::max(s.timeLength, s.fftSize) - 1, 0.0));
    return true;
}

template <ConvolutionMode Mode, ConvolutionOptimization Optimization, typename Sample>
void ConvolutionAlgorithm<Mode, Optimization, Sample>::process(std::span<const Sample> input, std::size_t channel,
                                                               const std::vector<Sample>& ir,
                                                               std::vector<Sample>& output) noexcept
{
    // Tag 0 marks the response as untagged, so its taps are compared.
    process(input, channel, ir, 0, output);
}

template <ConvolutionMode Mode, ConvolutionOptimization Optimization, typename Sample>
void ConvolutionAlgorithm<Mode, Optimization, Sample>::process(std::span<const Sample> input, std::size_t channel,
                                                               const std::vector<std::vector<Sample>>& irs,
                                                               std::vector<std::vector<Sample>>& outputs) noexcept
{
    // An empty tag list leaves every response untagged.
    process(input, channel, irs, {}, outputs);
}

template <ConvolutionMode Mode, ConvolutionOptimization Optimization, typename Sample>
void ConvolutionAlgorithm<Mode, Optimization, Sample>::process(std::span<const Sample> input, std::size_t channel,
                                                               const std::vector<Sample>& ir, std::uint64_t irTag,
                                                               std::vector<Sample>& output) noexcept
{
    ConvolutionImpl& s = *impl;
    const std::size_t n = input.size();
    // The output is resized first, so even a rejected block yields an output of the block's
    // length.
    output.resize(n);

    if (!s.accepts(n, channel) || ir.size() != s.irLength)
    {
        silence(output);
        return;
    }

    const std::span<double> channelHistory = s.admit(input, channel);
    // convolve reads the history that admit just filled. retain must follow it, since shifting
    // first would drop the oldest samples the block needs.
    s.convolve(n, channelHistory, ir, irTag, output, oneIrProcessLine, false);
    s.retain(n, channelHistory);
}

template <ConvolutionMode Mode, ConvolutionOptimization Optimization, typename Sample>
void ConvolutionAlgorithm<Mode, Optimization, Sample>::process(std::span<const Sample> input, std::size_t channel,
                                                               const std::vector<std::vector<Sample>>& irs,
                                                               std::span<const std::uint64_t> irTags,
                                                               std::vector<std::vector<Sample>>& outputs) noexcept
{
    ConvolutionImpl& s = *impl;
    const std::size_t n = input.size();
    outputs.resize(irs.size());
    for (auto& output : outputs)
        output.resize(n);

    // One response of the wrong length silences all outputs, not only its own.
    const bool irsFit = std::all_of(irs.begin(), irs.end(), [&](const auto& ir) { return ir.size() == s.irLength; });
    if (!s.accepts(n, channel) || !irsFit)
    {
        for (auto& output : outputs)
            silence(output);
        return;
    }

    const std::span<double> channelHistory = s.admit(input, channel);
    // Every impulse response meets the same history window: its spectrum is made once.
    for (std::size_t j = 0; j < irs.size(); ++j)
        s.convolve(n, channelHistory, irs[j], j < irTags.size() ? irTags[j] : 0, outputs[j], severalIrProcessLine,
                   j > 0);
    s.retain(n, channelHistory);
}

// This is the one instantiation the header allows, and its code exists only here.
template class ConvolutionAlgorithm<ConvolutionMode::DynamicIR, ConvolutionOptimization::Standard, double>;
} // namespace cv::audio::dsp
