#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace cv::audio::dsp
{
// The impulse response is passed with every call and may change from block to block.
enum class ConvolutionMode
{
    DynamicIR = 1,
};

enum class ConvolutionOptimization
{
    Standard = 0,
};

// Where a block is convolved: Auto picks the time domain for blocks or impulse responses shorter
// than 256 samples and one FFT block (overlap-save) otherwise.
enum class ConvolutionDomain : std::int32_t
{
    Auto = 0,
    Time = 1,
    Frequency = 2,
};

struct ConvolutionImpl;

// Multichannel block convolution of a stream with an impulse response given anew with every block.
// Each channel keeps the last irLength - 1 input samples, so consecutive blocks join seamlessly.
// Only <DynamicIR, Standard, double> exists.
template <ConvolutionMode Mode, ConvolutionOptimization Optimization, typename Sample>
class ConvolutionAlgorithm
{
    static_assert(Mode == ConvolutionMode::DynamicIR && Optimization == ConvolutionOptimization::Standard
                      && std::is_same_v<Sample, double>,
                  "only the dynamic-IR, standard, double-precision engine is provided");

public:
    ConvolutionAlgorithm() noexcept;
    ~ConvolutionAlgorithm();
    ConvolutionAlgorithm(const ConvolutionAlgorithm&) = delete;
    ConvolutionAlgorithm& operator=(const ConvolutionAlgorithm&) = delete;

    // Ready for blocks of up to maxBlock samples on numChannels channels with impulse responses of
    // irLength taps, all histories zero. Returns false, leaving the engine reset, when a size is 0.
    // Throws std::runtime_error for a domain outside Auto/Time/Frequency (the engine stays reset),
    // and lets an allocation failure through.
    bool prepare(std::size_t maxBlock, std::size_t numChannels, std::size_t irLength, ConvolutionDomain domain);

    // Convolves one block of `channel` with `ir` into `output`, resized to the block length. The
    // block enters the history before any output is written, so `input` may view the memory of
    // `output` when that already has the block's length. Allocates nothing once `output` has room.
    // Outside the engine's limits (no successful prepare, channel >= numChannels, a block longer
    // than maxBlock or an ir of another length) the output is silence and the history is kept.
    void process(std::span<const Sample> input, std::size_t channel, const std::vector<Sample>& ir,
                 std::vector<Sample>& output) noexcept;

    // The same block with each of `irs`, into the output of the same index (outputs is resized to
    // irs.size()); the channel's history advances once.
    void process(std::span<const Sample> input, std::size_t channel, const std::vector<std::vector<Sample>>& irs,
                 std::vector<std::vector<Sample>>& outputs) noexcept;

    // The same two forms for a caller that tags its impulse responses: calls (on any channel) that
    // pass the same non-zero tag must pass the very same taps, so the engine reuses the spectrum it
    // made for that tag without comparing the taps again. Tag 0, or a missing tag, leaves an impulse
    // response untagged: its taps are compared as in the plain forms.
    void process(std::span<const Sample> input, std::size_t channel, const std::vector<Sample>& ir, std::uint64_t irTag,
                 std::vector<Sample>& output) noexcept;
    void process(std::span<const Sample> input, std::size_t channel, const std::vector<std::vector<Sample>>& irs,
                 std::span<const std::uint64_t> irTags, std::vector<std::vector<Sample>>& outputs) noexcept;

private:
    std::unique_ptr<ConvolutionImpl> impl;
};

extern template class ConvolutionAlgorithm<ConvolutionMode::DynamicIR, ConvolutionOptimization::Standard, double>;
} // namespace cv::audio::dsp
