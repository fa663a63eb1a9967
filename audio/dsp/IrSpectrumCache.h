#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cv::audio::dsp
{
// The spectra of the last two impulse responses transformed, so that an impulse response that
// comes again (every block while the filter stands still, and every channel of a block) is not
// transformed again. A hit needs the very same taps, bit for bit, and the same transform length,
// so the spectrum is exactly the one a new transform would give.
class IrSpectrumCache
{
public:
    // Room for impulse responses of irLength taps and spectra of up to fftSize bins; all entries empty.
    void prepare(std::size_t irLength, std::size_t fftSize);
    void reset() noexcept;

    // The cached spectrum of `ir` at `fftLength` bins, or null.
    const std::vector<std::complex<double>>* find(const std::vector<double>& ir, std::size_t fftLength) noexcept;

    // Takes the entry used longest ago for `ir` at `fftLength` bins and returns its spectrum buffer,
    // which the caller fills.
    std::vector<std::complex<double>>& replace(const std::vector<double>& ir, std::size_t fftLength) noexcept;

private:
    struct Entry
    {
        std::vector<double> taps;
        std::vector<std::complex<double>> spectrum;
        std::size_t fftLength = 0;  // 0: empty
        std::uint64_t lastUse = 0;
    };

    Entry entries[2];
    std::uint64_t uses = 0;
};
}  // namespace cv::audio::dsp
