/*
 * Computes the reference transforms and the reference convolution. splitForward and splitInverse
 * each build a fresh radix-2 set-up for their length and release it on return.
 * ReferenceConvolution joins a channel's stored history with the new block into one window,
 * convolves that window with every impulse response, and only then slides the history on. For each
 * block, byFft chooses between overlapSave and timeDomain.
 */
#include "tests/dsp/ReferenceConvolution.h"

#include "platform/vdsp/vDSP.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

namespace reference
{
namespace
{
using Spectrum = std::vector<std::complex<double>>;

struct SetupDeleter
{
    void operator()(vDSPFftSetup* setup) const { vDSP_destroy_fftsetupD(setup); }
};

std::unique_ptr<vDSPFftSetup, SetupDeleter> setupFor(std::size_t n, vDSP_Length& log2n)
{
    // Truncates log2 to a whole number, which is exact only for powers of two: 1024 gives 10.
    log2n = static_cast<vDSP_Length>(std::log2(static_cast<double>(n)));
    return std::unique_ptr<vDSPFftSetup, SetupDeleter>(vDSP_create_fftsetupD(log2n, kFFTRadix2));
}

// Returns the smallest power of two at or above samples: 300 gives 512, and 0 or 1 gives 1.
std::size_t powerOfTwoFrom(std::size_t samples)
{
    std::size_t n = 1;
    while (n < samples)
        n *= 2;
    return n;
}
} // namespace

// The packed real transform halved, Nyquist unpacked and the upper half mirrored.
Spectrum splitForward(const std::vector<double>& x)
{
    const std::size_t n = x.size();
    const std::size_t half = n / 2;
    vDSP_Length log2n = 0;
    const auto setup = setupFor(n, log2n);
    std::vector<double> re(half), im(half);
    const DSPDoubleSplitComplex split { re.data(), im.data() };
    vDSP_ctozD(reinterpret_cast<const DSPDoubleComplex*>(x.data()), 2, &split, 1, half);
    vDSP_fft_zripD(setup.get(), &split, 1, log2n, kFFTDirection_Forward);

    Spectrum X(n);
    for (std::size_t k = 0; k < half; ++k)
        X[k] = { 0.5 * re[k], 0.5 * im[k] };
    // Nyquist is moved out of X[0].imag() before that slot is cleared; the other order would lose
    // it.
    X[half] = { X[0].imag(), 0.0 };
    X[0].imag(0.0);
    // A real signal's spectrum is conjugate-symmetric: with n = 8, X[5] = conj(X[3]) and X[7] =
    // conj(X[1]).
    for (std::size_t j = 1; j < half; ++j)
        X[half + j] = std::conj(X[half - j]);
    return X;
}

Spectrum splitInverse(const Spectrum& X)
{
    const std::size_t n = X.size();
    vDSP_Length log2n = 0;
    const auto setup = setupFor(n, log2n);
    std::vector<double> re(n), im(n);
    for (std::size_t k = 0; k < n; ++k)
    {
        re[k] = X[k].real();
        im[k] = X[k].imag();
    }
    const DSPDoubleSplitComplex split { re.data(), im.data() };
    vDSP_fft_zipD(setup.get(), &split, 1, log2n, kFFTDirection_Inverse);

    // The complex inverse is unscaled, hence the 1/n.
    const double scale = 1.0 / static_cast<double>(n);
    Spectrum y(n);
    for (std::size_t k = 0; k < n; ++k)
        y[k] = { scale * re[k], scale * im[k] };
    return y;
}

// longestFft covers the largest block plus the response's tail and is at least 256: maxBlock 512
// with irLength 1000 needs 1511 and gets 2048. Each history starts as irLength - 1 zeros, so the
// first block is convolved as if silence came before it.
ReferenceConvolution::ReferenceConvolution(std::size_t maxBlock, std::size_t numChannels, std::size_t irLength_,
                                           Domain domain_)
    : irLength(irLength_),
      domain(domain_),
      longestFft(std::max(powerOfTwoFrom(maxBlock + irLength_ - 1), std::size_t { 256 })),
      kept(numChannels, std::vector<double>(irLength_ - 1, 0.0))
{
}

bool ReferenceConvolution::byFft(std::size_t n) const
{
    switch (domain)
    {
        // Auto uses the FFT only when both the response and the block have at least 256 samples:
        // irLength 1000 with n 128 stays in the time domain.
        case Domain::Auto: return std::min(irLength, n) >= 256;
        case Domain::Time: return false;
        case Domain::Frequency: return true;
    }
    return false;
}

std::vector<std::vector<double>> ReferenceConvolution::process(const std::vector<double>& block, std::size_t channel,
                                                               const std::vector<std::vector<double>>& irs)
{
    std::vector<double>& history = kept[channel];
    std::vector<double> window = history;
    window.insert(window.end(), block.begin(), block.end());

    std::vector<std::vector<double>> outputs;
    for (const auto& ir : irs)
        outputs.push_back(byFft(block.size()) ? overlapSave(window, ir, block.size())
                                              : timeDomain(window, ir, block.size()));

    // The window's last irLength - 1 samples become the next history. When the block is shorter
    // than that, some come from the old history: irLength 4 with a block of 2 keeps one old and
    // two new samples.
    std::copy(window.end() - static_cast<std::ptrdiff_t>(history.size()), window.end(), history.begin());
    return outputs;
}

std::vector<double> ReferenceConvolution::timeDomain(const std::vector<double>& window, const std::vector<double>& ir,
                                                     std::size_t n) const
{
    // Every output adds its terms from the oldest sample on, starting from zero.
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        double sum = 0.0;
        for (std::size_t p = 0; p < irLength; ++p)
            sum += window[i + p] * ir[irLength - 1 - p];
        y[i] = sum;
    }
    return y;
}

std::vector<double> ReferenceConvolution::overlapSave(const std::vector<double>& window, const std::vector<double>& ir,
                                                      std::size_t n) const
{
    // The table offers 256 to 16384 points; longer windows take the longest length prepared.
    const std::size_t W = irLength + n - 1;
    const std::size_t N = W <= 16384 ? std::max(powerOfTwoFrom(W), std::size_t { 256 }) : longestFft;

    // With N at least W, the circular convolution wraps only onto its first irLength - 1 outputs,
    // and those are skipped when the output is read.
    std::vector<double> padded(window);
    padded.resize(N, 0.0);
    std::vector<double> irPadded(ir);
    irPadded.resize(N, 0.0);

    const Spectrum a = splitForward(padded);
    const Spectrum b = splitForward(irPadded);
    Spectrum product(N);
    // Only bins 0 to N/2 are multiplied; the upper bins are mirrored from them as conjugates.
    for (std::size_t k = 0; k <= N / 2; ++k)
        product[k] = { a[k].real() * b[k].real() - a[k].imag() * b[k].imag(),
                       a[k].real() * b[k].imag() + a[k].imag() * b[k].real() };
    for (std::size_t k = N / 2 + 1; k < N; ++k)
        product[k] = std::conj(product[N - k]);

    const Spectrum y = splitInverse(product);
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = y[irLength - 1 + i].real();
    return out;
}
} // namespace reference
