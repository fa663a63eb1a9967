#include "audio/dsp/FFTAlgorithm.h"

#include "audio/dsp/FFTState.h"

#include <cmath>

namespace cv::audio::dsp
{
template <typename Sample, bool Inverse>
FFTAlgorithm<Sample, Inverse>::FFTAlgorithm() : state(std::make_unique<FFTState>())
{
}

template <typename Sample, bool Inverse>
FFTAlgorithm<Sample, Inverse>::~FFTAlgorithm()
{
    reset();
}

template <typename Sample, bool Inverse>
FFTAlgorithm<Sample, Inverse>::FFTAlgorithm(FFTAlgorithm&&) noexcept = default;

template <typename Sample, bool Inverse>
FFTAlgorithm<Sample, Inverse>& FFTAlgorithm<Sample, Inverse>::operator=(FFTAlgorithm&& other) noexcept
{
    if (this != &other)
    {
        reset();
        state = std::move(other.state);
    }
    return *this;
}

template <typename Sample, bool Inverse>
void FFTAlgorithm<Sample, Inverse>::prepare(std::size_t N) noexcept
{
    if (state == nullptr)
        state = std::make_unique<FFTState>();

    FFTState& s = *state;
    if (N == s.size || N == 0)
        return;

    const double log2N = std::log2(static_cast<double>(N));
    if (log2N != std::floor(log2N))
        return;

    const std::size_t bufferLength = Inverse ? N : N / 2;
    s.realPart.resize(bufferLength);
    s.imagPart.resize(bufferLength);
    s.size = N;
    s.log2Size = static_cast<std::size_t>(log2N);
    s.split = { s.realPart.data(), s.imagPart.data() };

    if (s.setup != nullptr)
        vDSP_destroy_fftsetupD(s.setup);
    s.setup = vDSP_create_fftsetupD(s.log2Size, kFFTRadix2);
}

template <typename Sample, bool Inverse>
void FFTAlgorithm<Sample, Inverse>::reset() noexcept
{
    if (state == nullptr)
        return;

    FFTState& s = *state;
    if (s.setup != nullptr)
        vDSP_destroy_fftsetupD(s.setup);
    s = FFTState {};
}

template <typename Sample, bool Inverse>
std::size_t FFTAlgorithm<Sample, Inverse>::size() const noexcept
{
    return state != nullptr ? state->size : 0;
}

template <typename Sample, bool Inverse>
void FFTAlgorithm<Sample, Inverse>::compute(std::span<const Input> input,
                                            std::span<std::complex<Sample>> output) noexcept
{
    if (state == nullptr)
        return;

    FFTState& s = *state;
    const std::size_t N = s.size;
    if (N == 0 || input.size() < N || output.size() < N)
        return;

    double* re = s.realPart.data();
    double* im = s.imagPart.data();

    if constexpr (Inverse)
    {
        for (std::size_t k = 0; k < N; ++k)
        {
            re[k] = input[k].real();
            im[k] = input[k].imag();
        }

        vDSP_fft_zipD(s.setup, &s.split, 1, s.log2Size, kFFTDirection_Inverse);

        const double scale = 1.0 / static_cast<double>(N);
        for (std::size_t k = 0; k < N; ++k)
            output[k] = { scale * re[k], scale * im[k] };
    }
    else
    {
        if (N == 1)
        {
            output[0] = { input[0], 0.0 };
            return;
        }

        const std::size_t half = N / 2;
        vDSP_ctozD(reinterpret_cast<const DSPDoubleComplex*>(input.data()), 2, &s.split, 1, half);
        vDSP_fft_zripD(s.setup, &s.split, 1, s.log2Size, kFFTDirection_Forward);

        // The packed result is twice the DFT, with the real Nyquist bin in bin 0's imaginary part.
        for (std::size_t k = 0; k < half; ++k)
            output[k] = { 0.5 * re[k], 0.5 * im[k] };
        output[half] = { output[0].imag(), 0.0 };
        output[0].imag(0.0);

        if (N >= 4)
            for (std::size_t j = 1; j < half; ++j)
                output[half + j] = std::conj(output[half - j]);
    }
}

template class FFTAlgorithm<double, false>;
template class FFTAlgorithm<double, true>;
}  // namespace cv::audio::dsp
