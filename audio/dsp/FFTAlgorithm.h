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
// Set up once by prepare (which allocates), then compute allocates nothing and throws nothing.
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

private:
    std::unique_ptr<FFTState> state;
};

extern template class FFTAlgorithm<double, false>;
extern template class FFTAlgorithm<double, true>;
}  // namespace cv::audio::dsp
