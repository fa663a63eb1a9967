#pragma once

#include "absorption/AbsorptionTable.h"
#include "absorption/EqManagerDelegate.h"
#include "absorption/FirCacheSlot.h"
#include "absorption/PhysicalConstants.h"
#include "absorption/RampedValue.h"
#include "audio/dsp/AlignedVector.h"
#include "audio/dsp/ConvolutionAlgorithm.h"
#include "audio/dsp/FFTAlgorithm.h"

#include <complex>
#include <cstdint>
#include <vector>

// The absorption filter: makes one channel of a block sound as if it had crossed a stretch of air.
// It designs a 512-tap FIR (centred on tap 256) from the atmospheric absorption over the distance,
// mixes the dry signal back by the wet ratio, lowers the level by a distance law beyond 1 m and
// applies a gain. Every input is ramped over 100 ms; while one moves, each block is crossfaded from
// the filter of its start to the filter of its end. The last two designs are kept in a cache.
//
// Per block the owner sets targets, calls applyFir for every channel with the same block length,
// then advances all six ramps. Nothing here locks or allocates once prepared.
class EqManager
{
public:
    using Convolution = cv::audio::dsp::ConvolutionAlgorithm<cv::audio::dsp::ConvolutionMode::DynamicIR,
                                                             cv::audio::dsp::ConvolutionOptimization::Standard, double>;

    static constexpr int numTaps = PhysicalConstants::numTaps;
    static constexpr int centreTap = numTaps / 2;

    explicit EqManager(EqManagerDelegate* owner);

    // Ready for blocks of up to maxBlockSize samples on numChannels channels at sampleRate
    // (truncated to whole Hz). Clears the cache and the channels' histories; the ramps keep their
    // values and steps.
    void prepare(double sampleRate, int maxBlockSize, int numChannels);

    // Filters `block` in place with channel's history, then applies distance law and gain.
    // Throws nothing. Before the first prepare, and for a channel outside the prepared count or a
    // block longer than the prepared maximum, the block comes out silent.
    void applyFir(std::vector<double>& block, int channel) noexcept;

    // Writes the numTaps taps for the ramp values `offset` samples ahead into taps, from the cache or
    // by a new design.
    void fir(double* taps, int offset) noexcept;

    // Atmospheric absorption in dB per metre (temperature in degrees C, humidity in %, frequency in
    // Hz). Uses no state, so any thread may call it.
    static double freqToAbsor(double temperature, double humidity, double frequency) noexcept;

    EqManagerDelegate* const delegate;

private:
    using Spectrum = cv::audio::dsp::AlignedVector<std::complex<double>>;

    int fftSize = numTaps;
    // The design's real, even response: its lower half in, the real inverse transform out, both
    // aligned so the transform works where they lie.
    Spectrum spectrumIn = Spectrum(numTaps / 2 + 1);
    cv::audio::dsp::AlignedVector<double> realScratch = cv::audio::dsp::AlignedVector<double>(numTaps);
    cv::audio::dsp::FFTAlgorithm<double, true> inverseFft;
    Convolution convolution;
    std::vector<FirCacheSlot> firCache = std::vector<FirCacheSlot>(2);
    std::vector<std::vector<double>> impulseResponses = { std::vector<double>(numTaps), std::vector<double>(numTaps) };
    std::vector<std::vector<double>> convolutionOutputs;
    // i / (n - 1) for the crossfade of a moving block of as many samples as it holds (none yet after a
    // prepare), kept while blocks keep their length.
    std::vector<double> fadePositions;
    int sampleRate = 0;
    int numChannels = 0;

public:
    RampedValue distanceRamp { PhysicalConstants::defaultDistance }; // metres
    RampedValue distanceAttRamp { 1.5 };                             // dB per doubling of distance
    RampedValue wetRamp { 1.0 };                                     // 0 to 1
    RampedValue temperatureRamp { 14.0 };                            // degrees C
    RampedValue humidityRamp { 74.0 };                               // percent
    RampedValue gainRamp { 1.0 };                                    // linear factor

private:
    std::vector<double> window = std::vector<double>(numTaps);
    std::vector<double> magnitudes = std::vector<double>(numTaps / 2 + 1); // a design's, 0 Hz to half the rate
    AbsorptionTable absorption;

    // The design a slot last gave up to a new one. With two or more channels a moving block's end
    // design replaces the filter the next channel starts with, which the lookup then designs again
    // into the other slot: that design is this one, taken back instead of computed anew.
    struct EvictedDesign
    {
        bool valid = false;
        double distance = 0.0;
        double temperature = 0.0;
        double humidity = 0.0;
        std::vector<double> unmixedTaps = std::vector<double>(numTaps);
    };
    EvictedDesign evicted;

    // The inputs a filter is designed for; a filter is found again only for exactly the same ones.
    struct FilterKeys
    {
        double distance = 0.0;
        double temperature = 0.0;
        double humidity = 0.0;
        double wet = 0.0;
        bool operator==(const FilterKeys&) const = default;
    };

    // What impulseResponses[0] and [1] hold: the filter of these keys, copied from cache slot
    // `slot`, or nothing yet. Each filling of a buffer gets a new tag, under which the convolution
    // keeps that filter's spectrum.
    struct HeldFilter
    {
        bool valid = false;
        FilterKeys keys;
        std::size_t slot = 0;
        std::uint64_t tag = 0;
    };
    HeldFilter held[2];
    std::uint64_t lastTag = 0;

    FilterKeys keysAfter(int offset) const noexcept;
    // The slot a lookup of these keys matches first, or firCache.size() for none.
    std::size_t matchingSlot(const FilterKeys& keys) const noexcept;
    // fir's lookup: copies the taps found or designed into taps (unless null) and returns their slot.
    std::size_t lookUp(double* taps, int offset) noexcept;
    // Makes impulseResponses[index] the filter for the ramp values `offset` samples ahead.
    void load(std::size_t index, int offset) noexcept;
    bool settled() const noexcept;
    // Gives slot the design for its keys, keeping the design it held as the evicted one.
    void replaceDesign(FirCacheSlot& slot, const FilterKeys& keys) noexcept;
    void design(FirCacheSlot& slot) noexcept;
    static void mix(FirCacheSlot& slot) noexcept;
};
