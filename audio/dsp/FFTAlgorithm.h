#pragma once

#include <complex>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

namespace cv::audio::dsp
{
struct FFTState;

// A power-of-two FFT over the platform's vector-DSP transforms.
//   FFTAlgorithm<double, false>: N real samples in, the full N-bin complex DFT out (unscaled,
//                                Hermitian: DC and Nyquist real).
//   FFTAlgorithm<double, true>:  N complex bins in, the inverse DFT scaled by 1/N out.
// For real signals the half-spectrum forms skip the redundant upper half: computeHalf gives bins
// 0 ... N/2 only, computeFromHalf turns such bins back into N real samples. Data on a
// zunFftAlignment boundary (AlignedVector) is transformed where it lies; other data is copied
// through the object's own buffers.
// Set up once by prepare (which allocates), then the transforms allocate nothing and throw nothing.
// One object computes on one thread at a time; it keeps its working buffers inside.
template <typename Sample, bool Inverse>
class FFTAlgorithm
{
    static_assert(std::is_same_v<Sample, double>, "only double precision is provided");

public:
    using Input = std::conditional_t<Inverse, std::complex<Sample>, Sample>;

    FFTAlgorithm();
    ~FFTAlgorithm();
    FFTAlgorithm(FFTAlgorithm&&) noexcept;
    FFTAlgorithm& operator=(FFTAlgorithm&&) noexcept;
    FFTAlgorithm(const FFTAlgorithm&) = delete;
    FFTAlgorithm& operator=(const FFTAlgorithm&) = delete;

    // Ready for N points. N equal to the present length, or not a power of two: nothing changes.
    void prepare(std::size_t N) noexcept;

    // Back to unprepared: length 0, set-up released, buffers emptied.
    void reset() noexcept;

    // The prepared length; 0 while unprepared.
    std::size_t size() const noexcept;

    // Reads the first N entries of input, writes the first N of output. Spans shorter than N, or an
    // unprepared object, leave output untouched.
    void compute(std::span<const Input> input, std::span<std::complex<Sample>> output) noexcept;

    // Forward only: bins[k] = X[k] for k = 0 ... N/2 (X unscaled, as compute gives it). Reads N
    // samples, writes N/2 + 1 bins; shorter spans or an unprepared object leave bins untouched.
    void computeHalf(std::span<const Sample> input, std::span<std::complex<Sample>> bins) noexcept requires(!Inverse);

    // Inverse only: output[m] = sum over k of X[k] e^(+2 pi i k m / N), m < N, for the Hermitian
    // spectrum X whose bins 0 ... N/2 are given: N times the inverse DFT, real. bins is overwritten.
    // Shorter spans or an unprepared object leave output untouched.
    void computeFromHalf(std::span<std::complex<Sample>> bins, std::span<Sample> output) noexcept requires Inverse;

private:
    std::unique_ptr<FFTState> state;
};

extern template class FFTAlgorithm<double, false>;
extern template class FFTAlgorithm<double, true>;
} // namespace cv::audio::dsp
