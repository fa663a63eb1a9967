#pragma once

#include "audio/dsp/AlignedVector.h"

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cv::audio::dsp
{
// The spectra of the last two impulse responses transformed, so that an impulse response that
// comes again (every block while the filter stands still, and every channel of a block) is not
// transformed again. A hit needs the very same taps, bit for bit, and the same transform length,
// so the spectrum is exactly the one a new transform would give; an impulse response with a
// non-zero tag is found by its tag alone, its caller having promised that a tag always comes with
// the same taps. A spectrum is the lower half of the transform, bins 0 to N/2, aligned for the
// platform's transforms.
class IrSpectrumCache
{
public:
    using Spectrum = AlignedVector<std::complex<double>>;

    // Room for impulse responses of irLength taps and transforms of up to fftSize points; all
    // entries empty.
    void prepare(std::size_t irLength, std::size_t fftSize);
    void reset() noexcept;

    // The cached spectrum of `ir` (tagged `tag`, 0 for none) for a transform of `fftLength` points,
    // or null.
    const Spectrum* find(const std::vector<double>& ir, std::uint64_t tag, std::size_t fftLength) noexcept;

    // Takes the entry used longest ago for `ir` (tagged `tag`) at `fftLength` points and returns its
    // spectrum buffer (fftLength / 2 + 1 bins or more), which the caller fills.
    Spectrum& replace(const std::vector<double>& ir, std::uint64_t tag, std::size_t fftLength) noexcept;

private:
    struct Entry
    {
        std::vector<double> taps;
        Spectrum spectrum;
        std::uint64_t tag = 0;
        std::size_t fftLength = 0; // 0: empty
        std::uint64_t lastUse = 0;
    };

    Entry entries[2];
    std::uint64_t uses = 0;
};
} // namespace cv::audio::dsp
