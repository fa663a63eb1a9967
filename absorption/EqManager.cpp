#include "absorption/EqManager.h"

#include "absorption/AtmosphericAbsorption.h"
#include "absorption/FilterWindow.h"
#include "absorption/PhysicalConstants.h"
#include "audio/dsp/VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Level factor of the distance law, its attenuation scaled by the wet ratio.
double distanceLaw(double distance, double attenuation, double wet) noexcept
{
    return PhysicalConstants::distanceLaw(distance, wet * attenuation);
}

// Sample rates are used as whole numbers; anything that is not a usable rate counts as 0.
int wholeSampleRate(double sampleRate) noexcept
{
    if (!(sampleRate >= 1.0 && sampleRate < static_cast<double>(std::numeric_limits<int>::max())))
        return 0;
    return static_cast<int>(sampleRate);
}
} // namespace

EqManager::EqManager(EqManagerDelegate* owner) : delegate(owner)
{
    inverseFft.prepare(static_cast<std::size_t>(fftSize));
    FilterWindow::fill(window);
}

void EqManager::prepare(double newSampleRate, int maxBlockSize, int newNumChannels)
{
    sampleRate = wholeSampleRate(newSampleRate);

    for (RampedValue* ramp : { &distanceRamp, &distanceAttRamp, &wetRamp, &temperatureRamp, &humidityRamp, &gainRamp })
        ramp->sampleRate = static_cast<double>(sampleRate);

    for (FirCacheSlot& slot : firCache)
        slot.valid = false;
    for (HeldFilter& filter : held)
        filter.valid = false;
    evicted.valid = false;

    numChannels = newNumChannels;

    const auto blockCapacity = static_cast<std::size_t>(std::max(maxBlockSize, 0));
    convolutionOutputs.resize(2);
    for (auto& output : convolutionOutputs)
        output.resize(blockCapacity);
    fadePositions.clear();
    fadePositions.reserve(blockCapacity);

    convolution.prepare(blockCapacity, static_cast<std::size_t>(std::max(newNumChannels, 0)),
                        static_cast<std::size_t>(numTaps), cv::audio::dsp::ConvolutionDomain::Auto);
}

double EqManager::freqToAbsor(double temperature, double humidity, double frequency) noexcept
{
    return AtmosphericAbsorption(temperature, humidity).atFrequency(frequency);
}

EqManager::FilterKeys EqManager::keysAfter(int offset) const noexcept
{
    return { distanceRamp.valueAfter(offset), temperatureRamp.valueAfter(offset), humidityRamp.valueAfter(offset),
             wetRamp.valueAfter(offset) };
}

std::size_t EqManager::matchingSlot(const FilterKeys& keys) const noexcept
{
    std::size_t index = 0;
    for (const FirCacheSlot& slot : firCache)
    {
        if (slot.valid && slot.distance == keys.distance && slot.temperature == keys.temperature
            && slot.humidity == keys.humidity)
            break;
        ++index;
    }
    return index;
}

void EqManager::fir(double* taps, int offset) noexcept
{
    lookUp(taps, offset);
}

std::size_t EqManager::lookUp(double* taps, int offset) noexcept
{
    const FilterKeys keys = keysAfter(offset);
    std::size_t index = matchingSlot(keys);

    if (index < firCache.size())
    {
        FirCacheSlot& slot = firCache[index];
        if (slot.wet != keys.wet)
        {
            // Only the dry share changed: mix again, no new design.
            slot.wet = keys.wet;
            mix(slot);
        }
    }
    else
    {
        // The block-end filter goes to slot 1, the block-start filter to slot 0, so while a value
        // moves the previous block's end filter is found again as the next block's start filter.
        index = offset != 0 ? 1 : 0;
        replaceDesign(firCache[index], keys);
    }

    if (taps != nullptr)
    {
        const FirCacheSlot& slot = firCache[index];
        std::copy(slot.mixedTaps.begin(), slot.mixedTaps.end(), taps);
    }
    return index;
}

void EqManager::replaceDesign(FirCacheSlot& slot, const FilterKeys& keys) noexcept
{
    // A design depends only on its keys and the sample rate (the evicted one is forgotten by every
    // prepare), so the evicted design for these keys has the very bits a new one would have.
    const bool designedBefore = evicted.valid && evicted.distance == keys.distance
                             && evicted.temperature == keys.temperature && evicted.humidity == keys.humidity;
    const bool hadDesign = slot.valid;

    std::swap(slot.unmixedTaps, evicted.unmixedTaps);
    evicted.valid = hadDesign;
    evicted.distance = slot.distance;
    evicted.temperature = slot.temperature;
    evicted.humidity = slot.humidity;

    slot.distance = keys.distance;
    slot.temperature = keys.temperature;
    slot.humidity = keys.humidity;
    slot.wet = keys.wet;

    if (designedBefore)
    {
        mix(slot);
        slot.valid = true;
    }
    else
    {
        design(slot);
    }
}

void EqManager::design(FirCacheSlot& slot) noexcept
{
    const std::vector<double>& dbPerMetre = absorption.at(slot.temperature, slot.humidity, sampleRate);

    // Magnitudes from 0 Hz to half the sample rate: the lower half of a real, even spectrum.
    cv::audio::dsp::magnitudesAfter(slot.distance, dbPerMetre.data(), magnitudes.data(), magnitudes.size());
    for (std::size_t j = 0; j < magnitudes.size(); ++j)
        spectrumIn[j] = { magnitudes[j], 0.0 };

    // The real inverse gives fftSize times the zero-phase response; the scale is a power of two, so
    // applying it to each tap rounds nothing.
    inverseFft.computeFromHalf(spectrumIn, realScratch);
    const double inverseScale = 1.0 / static_cast<double>(fftSize);

    // The response rotated by half the length (centred on tap 256) and windowed, into the mixed taps
    // for now; the taps are summed in index order as they are made.
    std::vector<double>& windowed = slot.mixedTaps;
    double sum = 0.0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(numTaps); ++k)
    {
        const std::size_t from = (k + centreTap) % numTaps;
        windowed[k] = window[k] * (inverseScale * realScratch[from]);
        sum += windowed[k];
    }

    // Unit gain at 0 Hz; a response summing to exactly 0 is left as it is.
    if (sum != 0.0)
        cv::audio::dsp::scaleSamples(windowed.data(), 1.0 / sum, slot.unmixedTaps.data(), windowed.size());
    else
        slot.unmixedTaps = windowed;

    mix(slot);
    slot.valid = true;
}

void EqManager::mix(FirCacheSlot& slot) noexcept
{
    // The dry signal enters as an impulse on the centre tap, delayed like the filtered part.
    const double w = slot.wet;
    cv::audio::dsp::scaleSamples(slot.unmixedTaps.data(), w, slot.mixedTaps.data(), slot.mixedTaps.size());
    slot.mixedTaps[centreTap] = (1.0 - w) + slot.mixedTaps[centreTap];
}

void EqManager::load(std::size_t index, int offset) noexcept
{
    // Every channel of a block asks for the same two filters, and a block starts with the filter the
    // block before ended with. A buffer that holds the requested filter is used as it stands while the
    // lookup would take that very slot and leave it as it is; otherwise the lookup runs, so the cache
    // sees every miss and design it would see without this shortcut.
    const FilterKeys keys = keysAfter(offset);
    const std::size_t found = matchingSlot(keys);
    const auto stillInPlace = [&](const HeldFilter& filter) {
        return filter.valid && filter.keys == keys && filter.slot == found && firCache[found].wet == keys.wet;
    };

    if (stillInPlace(held[index]))
        return;
    if (index == 0 && stillInPlace(held[1]))
    {
        std::swap(impulseResponses[0], impulseResponses[1]);
        std::swap(held[0], held[1]);
        return;
    }

    // The same keys since the last prepare give the same taps, so a buffer that already holds them
    // keeps them and its tag; the lookup still runs for what it does to the cache.
    const bool sameFilter = held[index].valid && held[index].keys == keys;
    const std::size_t slot = lookUp(sameFilter ? nullptr : impulseResponses[index].data(), offset);
    held[index] = { true, keys, slot, sameFilter ? held[index].tag : ++lastTag };
}

bool EqManager::settled() const noexcept
{
    for (const RampedValue* ramp :
         { &distanceRamp, &temperatureRamp, &humidityRamp, &distanceAttRamp, &wetRamp, &gainRamp })
        if (ramp->current != (ramp->pending ? ramp->pendingValue : ramp->target))
            return false;
    return true;
}

void EqManager::applyFir(std::vector<double>& block, int channel) noexcept
{
    if (convolutionOutputs.size() != 2)
    {
        // Never prepared: there is no history to filter with.
        std::fill(block.begin(), block.end(), 0.0);
        return;
    }

    const auto n = static_cast<int>(block.size());
    const std::size_t channelIndex =
        channel >= 0 ? static_cast<std::size_t>(channel) : std::numeric_limits<std::size_t>::max();
    std::vector<double>& y0 = convolutionOutputs[0];
    std::vector<double>& y1 = convolutionOutputs[1];
    y0.resize(block.size());
    y1.resize(block.size());

    load(0, 0);

    if (settled() || n == 1)
    {
        convolution.process(block, channelIndex, impulseResponses[0], held[0].tag, y0);
        const double g = gainRamp.current * distanceLaw(distanceRamp.current, distanceAttRamp.current, wetRamp.current);
        cv::audio::dsp::scaleSamples(y0.data(), g, block.data(), block.size());
        return;
    }

    load(1, n);
    const std::uint64_t tags[] = { held[0].tag, held[1].tag };
    convolution.process(block, channelIndex, impulseResponses, tags, convolutionOutputs);

    const double g0 = gainRamp.current * distanceLaw(distanceRamp.current, distanceAttRamp.current, wetRamp.current);
    const double g1 = gainRamp.valueAfter(n)
                    * distanceLaw(distanceRamp.valueAfter(n), distanceAttRamp.valueAfter(n), wetRamp.valueAfter(n));
    if (fadePositions.size() != block.size())
    {
        // Within the prepared maximum this allocates nothing; a longer block grows it, as it grew
        // the outputs above.
        fadePositions.resize(block.size());
        const auto last = static_cast<double>(n - 1);
        for (int i = 0; i < n; ++i)
            fadePositions[static_cast<std::size_t>(i)] = static_cast<double>(i) / last;
    }
    cv::audio::dsp::crossfade(y0.data(), g0, y1.data(), g1, fadePositions.data(), block.data(), block.size());
}
