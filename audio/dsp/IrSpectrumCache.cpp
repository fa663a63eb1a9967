/*
 * Caches the half-spectra of the two impulse responses used most recently, keyed by tag or by
 * exact taps, plus transform length. find bumps the shared use counter on a hit. replace takes the
 * entry used longer ago, records its key and returns its spectrum for the caller to fill, so
 * prepare must size the buffers first.
 */
#include "audio/dsp/IrSpectrumCache.h"

#include <algorithm>
#include <cstring>

namespace cv::audio::dsp
{
void IrSpectrumCache::prepare(std::size_t irLength, std::size_t fftSize)
{
    for (Entry& entry : entries)
    {
        entry.taps.assign(irLength, 0.0);
        // Sized for the largest transform so that replace can return fftLength / 2 + 1 bins
        // without allocating, as long as fftLength is at most fftSize.
        entry.spectrum.assign(fftSize / 2 + 1, {});
        entry.fftLength = 0;
        entry.lastUse = 0;
    }
    uses = 0;
}

void IrSpectrumCache::reset() noexcept
{
    for (Entry& entry : entries)
        entry = Entry {};
    uses = 0;
}

const IrSpectrumCache::Spectrum* IrSpectrumCache::find(const std::vector<double>& ir, std::uint64_t tag,
                                                       std::size_t fftLength) noexcept
{
    auto sameTaps = [&](const Entry& entry) {
        if (tag != 0)
            return entry.tag == tag;
        // Untagged requests compare taps bit for bit and never match a tagged entry.
        return entry.tag == 0 && entry.taps.size() == ir.size()
            && std::memcmp(entry.taps.data(), ir.data(), ir.size() * sizeof(double)) == 0;
    };
    // A length of 0 marks an empty entry, so a request for length 0 never hits.
    for (Entry& entry : entries)
        if (entry.fftLength == fftLength && fftLength != 0 && sameTaps(entry))
        {
            entry.lastUse = ++uses;
            return &entry.spectrum;
        }
    return nullptr;
}

IrSpectrumCache::Spectrum& IrSpectrumCache::replace(const std::vector<double>& ir, std::uint64_t tag,
                                                    std::size_t fftLength) noexcept
{
    // The smaller lastUse is the older entry. With a tie, such as both empty at 0, entries[0] is
    // taken.
    Entry& entry = entries[0].lastUse <= entries[1].lastUse ? entries[0] : entries[1];
    // A tagged entry is found by its tag alone, so only untagged ones need their taps kept.
    if (tag == 0)
        std::copy_n(ir.begin(), std::min(ir.size(), entry.taps.size()), entry.taps.begin());
    entry.tag = tag;
    entry.fftLength = fftLength;
    entry.lastUse = ++uses;
    return entry.spectrum;
}
} // namespace cv::audio::dsp
