// Renders a WAV file through the plug-in's processor driven directly, the way the framework's AAX
// wrapper drives it inside the module, so that the end-to-end tests can hold the module's output
// against it. It takes zunhost's render options (--in, --out, --block, --set, --at and
// MasterBypassID) and, like the host, plays a silent pre-roll first and hands --at values over where
// the output changes at their sample, but gives the processor's output as it comes, not compensated
// for its latency: the tests shift it themselves. It runs in a process of its own: it carries the framework, which must not meet
// the module's copy in the process that loads the module.
#include "audio/AudioFile.h"
#include "audio/TestSignal.h"
#include "commands/CommandLine.h"
#include "module/Renderer.h"

#include "processor/CvZunMusicAudioProcessor.h"

#include <AAX_Enums.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>

namespace
{
constexpr const char* bypassID = "MasterBypassID";

juce::AudioChannelSet channelSetFor(int numChannels)
{
    switch (numChannels)
    {
        case 1: return juce::AudioChannelSet::mono();
        case 2: return juce::AudioChannelSet::stereo();
        default: return juce::AudioChannelSet::discreteChannels(numChannels);
    }
}

class Reference
{
public:
    Reference(int numChannels, double sampleRateIn)
        : sampleRate(static_cast<double>(static_cast<float>(sampleRateIn))) // the host hands the rate over as a float
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_AAX);
        processor = std::make_unique<CvZunMusicAudioProcessor>(); // as the plug-in's factory makes it
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);

        auto layout = processor->getBusesLayout();
        layout.getChannelSet(true, 0) = channelSetFor(numChannels);
        layout.getChannelSet(false, 0) = channelSetFor(numChannels);

        if (!processor->setBusesLayout(layout))
            throw std::runtime_error("the processor refuses " + std::to_string(numChannels) + " channels");

        processor->setRateAndBufferSizeDetails(sampleRate, maxBlock);
        processor->prepareToPlay(sampleRate, maxBlock);
    }

    // As the wrapper applies a host value: through single precision, notified only when it changes.
    void set(const std::string& id, double normalised)
    {
        if (id == bypassID)
        {
            bypassed = normalised >= 0.5;
            return;
        }

        for (auto* parameter : processor->getParameters())
        {
            auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter);

            if (withID != nullptr && withID->paramID == juce::String(id))
            {
                const auto value = static_cast<float>(normalised);

                if (value != parameter->getValue())
                {
                    parameter->setValue(value);
                    parameter->sendValueChangedMessageToListeners(value);
                }

                return;
            }
        }

        throw std::runtime_error("unknown parameter " + id);
    }

    int latency() const { return processor->getLatencySamples(); }

    void process(float* const* channels, int numChannels, int numFrames)
    {
        if (numFrames != lastBlock)
        {
            lastBlock = numFrames;
            processor->setRateAndBufferSizeDetails(sampleRate, numFrames);

            if (numFrames > maxBlock)
            {
                maxBlock = numFrames;
                processor->prepareToPlay(sampleRate, maxBlock);
            }
        }

        juce::AudioBuffer<float> buffer(channels, numChannels, numFrames);
        juce::MidiBuffer midi;

        if (bypassed)
            processor->processBlockBypassed(buffer, midi);
        else
            processor->processBlock(buffer, midi);
    }

private:
    std::unique_ptr<juce::AudioProcessor> processor;
    double sampleRate;
    int maxBlock = 1 << AAX_eAudioBufferLength_Max;
    int lastBlock = 1 << AAX_eAudioBufferLength_Max;
    bool bypassed = false;
};
} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;

    try
    {
        std::vector<std::string> arguments { "render", "(processor)" };
        arguments.insert(arguments.end(), argv + 1, argv + argc);
        const auto command = CommandLine::parse(arguments);
        auto audio = command.inputPath.empty() ? TestSignal::make() : AudioFile::read(command.inputPath);

        Reference reference(audio.numChannels(), audio.sampleRate);

        for (const auto& setting : command.settings)
        {
            if (setting.isText)
                throw std::runtime_error("texts are the host's business; give normalised values");

            reference.set(setting.id, setting.normalised);
        }

        // The host's pre-roll, in blocks of the render's size.
        {
            const auto block = static_cast<std::size_t>(command.blockSize);
            const auto preRoll = static_cast<std::size_t>(Renderer::preRollFrames(audio.sampleRate, command.blockSize));
            AudioData silence;
            silence.channels.assign(audio.channels.size(), std::vector<float>(block, 0.0f));
            std::vector<float*> channels;
            for (auto& channel : silence.channels)
                channels.push_back(channel.data());

            for (std::size_t done = 0; done < preRoll; done += block)
            {
                for (auto& channel : silence.channels)
                    std::fill(channel.begin(), channel.end(), 0.0f);
                reference.process(channels.data(), audio.numChannels(),
                                  static_cast<int>(std::min(block, preRoll - done)));
            }
        }

        // A value for output sample n is the processor's own sample n + latency. The processor takes a
        // value at the end of the block it arrives in and moves from the sample after the next, so
        // the value arrives in a block cut to end at its own sample - 1.
        auto scheduled = command.scheduled;
        for (auto& setting : scheduled)
            setting.sample += static_cast<std::size_t>(reference.latency()) - 1;
        std::stable_sort(scheduled.begin(), scheduled.end(),
                         [](const auto& a, const auto& b) { return a.sample < b.sample; });
        auto next = scheduled.begin();
        std::vector<float*> channels(audio.channels.size());
        const auto frames = audio.numFrames();
        const auto block = static_cast<std::size_t>(command.blockSize);

        for (std::size_t position = 0; position < frames;)
        {
            auto end = std::min((position / block + 1) * block, frames);
            if (next != scheduled.end())
                end = std::min(end, static_cast<std::size_t>(next->sample));

            for (; next != scheduled.end() && next->sample <= end; ++next)
                reference.set(next->id, next->normalised);

            for (std::size_t c = 0; c < channels.size(); ++c)
                channels[c] = audio.channels[c].data() + position;

            reference.process(channels.data(), audio.numChannels(), static_cast<int>(end - position));
            position = end;
        }

        AudioFile::write(command.outputPath, audio);
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "reference: %s\n", error.what());
        return 1;
    }
}
