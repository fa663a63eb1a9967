/*
 * Wraps one power-of-two platform transform, forward or inverse by the template flag. prepare
 * builds the setup and scratch buffers in FFTState for a size. Each compute form runs the
 * transform straight on the caller's memory when it is aligned, else through those buffers. A null
 * state, an unprepared size or a short span makes every compute form return without writing.
 */
#include "audio/dsp/FFTAlgorithm.h"

#include "audio/dsp/FFTState.h"
#include "platform/vdsp/InterleavedFft.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cv::audio::dsp
{
namespace
{
bool aligned(const void* data) noexcept
{
    // zunFftAlignment is the boundary the interleaved transforms require, and AlignedVector
    // allocates on it.
    return reinterpret_cast<std::uintptr_t>(data) % zunFftAlignment == 0;
}

DSPDoubleComplex* platform(std::complex<double>* data) noexcept
{
    // This relies on std::complex<double> being stored as its real and then its imaginary double,
    // which the standard guarantees.
    return reinterpret_cast<DSPDoubleComplex*>(data);
}

const DSPDoubleComplex* platform(const std::complex<double>* data) noexcept
{
    return reinterpret_cast<const DSPDoubleComplex*>(data);
}

// The data itself when it is aligned, else a copy of its first n entries in `buffer`.
template <typename T, typename Buffer>
const T* alignedSource(const T* data, std::size_t n, Buffer& buffer) noexcept
{
    if (aligned(data))
        return data;
    std::copy_n(data, n, buffer.data());
    return buffer.data();
}
} // namespace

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
        // The old setup is released before the other's state is taken. The moved-from object keeps
        // a null state, which prepare recreates.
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
    // An unchanged size keeps the existing setup, and 0 is ignored.
    if (N == s.size || N == 0)
        return;

    const double log2N = std::log2(static_cast<double>(N));
    // A size that is not a power of two, such as 1000 with log2 about 9.97, is ignored and the
    // previous size stays; 1024 gives log2Size 10.
    if (log2N != std::floor(log2N))
        return;

    s.real.resize(N);
    // The forward form needs no complex input copy and only N/2 + 1 output bins; the inverse needs
    // N of each.
    s.input.resize(Inverse ? N : 0);
    s.output.resize(Inverse ? N : N / 2 + 1);
    s.size = N;
    s.log2Size = static_cast<std::size_t>(log2N);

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
    // The state goes back to size 0, so the next prepare rebuilds even for the old size.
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

    if constexpr (Inverse)
    {
        const std::complex<double>* from = alignedSource(input.data(), N, s.input);
        zunFftComplex(s.setup, platform(from), platform(s.output.data()), kFFTDirection_Inverse);

        // Unlike computeFromHalf, this full complex inverse divides by N.
        const double scale = 1.0 / static_cast<double>(N);
        for (std::size_t k = 0; k < N; ++k)
            output[k] = { scale * s.output[k].real(), scale * s.output[k].imag() };
    }
    else
    {
        if (N == 1)
        {
            // A one-point transform is the sample itself.
            output[0] = { input[0], 0.0 };
            return;
        }

        // The lower half straight into the output when it can take it; the upper half mirrored.
        const std::size_t half = N / 2;
        const double* from = alignedSource(input.data(), N, s.real);
        if (aligned(output.data()))
        {
            zunFftRealForward(s.setup, from, platform(output.data()));
        }
        else
        {
            zunFftRealForward(s.setup, from, platform(s.output.data()));
            std::copy_n(s.output.begin(), half + 1, output.begin());
        }
        // Bins 0 and N/2 of a real signal are real, so their imaginary parts are cleared.
        output[0].imag(0.0);
        output[half].imag(0.0);

        // Fills the upper half by X[N - j] = conj(X[j]); for N = 8, bins 5 to 7 mirror bins 3 to
        // 1. With N = 2 there is nothing to mirror.
        if (N >= 4)
            for (std::size_t j = 1; j < half; ++j)
                output[half + j] = std::conj(output[half - j]);
    }
}

template <typename Sample, bool Inverse>
void FFTAlgorithm<Sample, Inverse>::computeHalf(std::span<const Sample> input,
                                                std::span<std::complex<Sample>> bins) noexcept requires(!Inverse)
{
    if (state == nullptr)
        return;

    FFTState& s = *state;
    const std::size_t N = s.size;
    if (N == 0 || input.size() < N || bins.size() < N / 2 + 1)
        return;

    const double* from = alignedSource(input.data(), N, s.real);
    if (aligned(bins.data()))
    {
        zunFftRealForward(s.setup, from, platform(bins.data()));
    }
    else
    {
        zunFftRealForward(s.setup, from, platform(s.output.data()));
        // In the forward form s.output has exactly N/2 + 1 entries, just the bins copied.
        std::copy_n(s.output.begin(), N / 2 + 1, bins.begin());
    }
}

template <typename Sample, bool Inverse>
void FFTAlgorithm<Sample, Inverse>::computeFromHalf(std::span<std::complex<Sample>> bins,
                                                    std::span<Sample> output) noexcept requires Inverse
{
    if (state == nullptr)
        return;

    FFTState& s = *state;
    const std::size_t N = s.size;
    if (N == 0 || bins.size() < N / 2 + 1 || output.size() < N)
        return;

    std::complex<double>* from = bins.data();
    if (!aligned(from))
    {
        // In the inverse form s.input holds N entries, more than the N/2 + 1 bins.
        std::copy_n(bins.begin(), N / 2 + 1, s.input.begin());
        from = s.input.data();
    }
    if (aligned(output.data()))
    {
        // The result is left unscaled; ConvolutionImpl divides by N afterwards.
        zunFftRealInverse(s.setup, platform(from), output.data());
    }
    else
    {
        zunFftRealInverse(s.setup, platform(from), s.real.data());
        std::copy_n(s.real.begin(), N, output.begin());
    }
}

// These are the two forms ConvolutionImpl uses, and their code exists only here.
template class FFTAlgorithm<double, false>;
template class FFTAlgorithm<double, true>;
} // namespace cv::audio::dsp
