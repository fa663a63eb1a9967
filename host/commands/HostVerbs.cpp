#include "HostVerbs.h"

#include "CpuTimeLimit.h"
#include "DescriptionJson.h"
#include "HostError.h"
#include "ParameterListJson.h"
#include "PngWriter.h"
#include "StateFile.h"
#include "audio/AudioFileReader.h"
#include "audio/AudioFileWriter.h"
#include "audio/FilePlace.h"
#include "audio/MemoryAudioSource.h"
#include "audio/OutputFile.h"
#include "audio/OutputFormat.h"
#include "audio/StandardStream.h"
#include "audio/TestSignal.h"
#include "module/PluginEditor.h"
#include "module/Renderer.h"
#include "window/X11Window.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>

namespace
{
constexpr auto editorSettleTime = std::chrono::milliseconds(1500);
constexpr auto editorPaintWait = std::chrono::milliseconds(250);
constexpr int maxEditorPaintWaits = 40;
constexpr auto idleStep = std::chrono::milliseconds(10);

// Far more processor time than any header takes to read, hundreds of megabytes of chunks included.
constexpr auto headerReadLimit = std::chrono::seconds(2);

bool isBlank(const RgbImage& image)
{
    for (std::size_t i = 3; i < image.pixels.size(); ++i)
        if (image.pixels[i] != image.pixels[i % 3])
            return false;

    return true;
}

void warnAboutLiveObjects(const PluginModule& module)
{
    if (const auto live = module.activeObjects(); live != 0)
        std::fprintf(stderr, "zunhost: warning: the module still holds %d objects after its instances were released\n",
                     live);
}

void applySettings(PluginInstance& instance, const HostCommand& command, std::uint64_t inputFrames)
{
    for (const auto& setting : command.settings)
    {
        const auto value = setting.isText ? instance.normalizedFromText(setting.id, setting.text) : setting.normalised;
        instance.setNormalized(setting.id, value);
    }

    for (const auto& setting : command.scheduled)
    {
        instance.requireParameter(setting.id);

        if (setting.sample >= inputFrames)
            throw HostError("--at " + std::to_string(setting.sample) + " lies beyond the end of the input ("
                            + std::to_string(inputFrames) + " samples)");
    }
}

// The input file, or the built-in test signal when none is given.
class RenderInput
{
public:
    explicit RenderInput(const std::string& path)
    {
        if (path.empty())
        {
            source = std::make_unique<MemoryAudioSource>(testSignal = TestSignal::make());
        }
        else
        {
            // libsndfile's walk of some headers turns for ever without reading on (LIST sub-chunks
            // whose sizes wrap, say): no input may keep zunhost from ending. It opens the input before
            // anything exists that would need removing.
            const CpuTimeLimit limit(headerReadLimit, "zunhost: error: cannot read " + StandardStream::inputName(path)
                                                          + ": its header could not be read within "
                                                          + std::to_string(headerReadLimit.count())
                                                          + " s of processor time");
            auto reader = std::make_unique<AudioFileReader>(path);
            file = reader.get();
            source = std::move(reader);
        }
    }

    AudioSource& operator*() noexcept { return *source; }
    AudioSource* operator->() noexcept { return source.get(); }

    // Tells on stderr that the input file ended before its header said, once it has been read.
    void warnIfCut() const
    {
        const auto promised = file != nullptr ? file->framesPromised() : std::nullopt;

        if (promised && file->framesRead() < *promised)
            std::fprintf(stderr, "zunhost: warning: %s ends after %llu of the %llu samples its header gives\n",
                         file->name().c_str(), static_cast<unsigned long long>(file->framesRead()),
                         static_cast<unsigned long long>(*promised));
    }

private:
    AudioData testSignal;
    std::unique_ptr<AudioSource> source;
    const AudioFileReader* file = nullptr;
};

// Integer samples beyond full scale are clipped; the user hears it, so is told how much.
void tellClipping(const AudioFileWriter& writer)
{
    if (const auto clipped = writer.clippedSamples(); clipped != 0)
        std::fprintf(stderr, "zunhost: %llu sample%s clipped (peak %+.1f dBFS)\n",
                     static_cast<unsigned long long>(clipped), clipped == 1 ? "" : "s",
                     20.0 * std::log10(static_cast<double>(writer.peak())));
}

// The file written, for the status line: as an absolute name, or the stream in words.
std::string writtenName(const std::string& path)
{
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return StandardStream::isNamedBy(path) ? StandardStream::outputName(path) : error ? path : absolute.string();
}
} // namespace

void HostVerbs::pump(PluginInstance& instance, PluginEditor* editor, X11Window* window,
                     std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;

    do
    {
        instance.idle();

        if (editor != nullptr)
            editor->idle();

        if (window != nullptr)
            window->processEvents();

        std::this_thread::sleep_for(idleStep);
    } while (std::chrono::steady_clock::now() < end);
}

void HostVerbs::describe(const HostCommand& command)
{
    PluginModule module(command.module, command.stemFormatAnswer);
    const InstanceOptions setup;
    std::string description;

    {
        PluginInstance instance(module, setup);
        const auto parameters = ParameterListJson::of(instance);
        const auto timing = InstanceTiming::of(instance, setup.sampleRate);
        description = DescriptionJson::of(module, setup, timing, parameters);
    }

    warnAboutLiveObjects(module);
    std::fputs(description.c_str(), stdout);
}

void HostVerbs::render(const HostCommand& command)
{
    // An output zunhost cannot write, or cannot write as named, is refused before any work.
    const auto format = OutputFormat::forPath(command.outputPath, command.bits, command.encoding, command.type);
    AudioFileWriter::check(command.outputPath, format);

    if (!command.saveStatePath.empty())
    {
        OutputFile::check(command.saveStatePath);

        // The one put in place last would replace the other, after a render told as written.
        if (OutputFile::sameFile(command.outputPath, command.saveStatePath))
            throw HostError("cannot write " + StandardStream::outputName(command.saveStatePath)
                            + ": --out and --save-state name the same file");

        // The state would replace the user's audio. (--out may name the input: the render reads
        // on from the file it opened while the output is put in place only when complete.)
        if (!command.inputPath.empty()
            && FilePlace::of(StandardStream::openedFile(command.inputPath, STDIN_FILENO))
                   == FilePlace::of(StandardStream::openedFile(command.saveStatePath, STDOUT_FILENO)))
            throw HostError("cannot write " + StandardStream::outputName(command.saveStatePath)
                            + ": --in and --save-state name the same file, and the input is never written");
    }

    RenderInput input(command.inputPath);

    if (input->numChannels() == 0)
        throw HostError("the input has no channels");

    format.checkHolds(input->numChannels(), input->sampleRate());

    PluginModule module(command.module);
    std::optional<AudioFileWriter> wav;
    std::optional<OutputFile> state;
    std::uint64_t rendered = 0;

    {
        PluginInstance instance(module, { input->numChannels(), input->sampleRate(), command.offline });

        if (!command.loadStatePath.empty())
            instance.loadChunks(StateFile::read(command.loadStatePath));

        applySettings(instance, command, input->numFrames());

        // Both outputs or neither: each is written beside its place before either takes it.
        wav.emplace(command.outputPath, input->sampleRate(), input->numChannels(), format, input->metadata());
        // Progress is for a person watching: a log file or a pipe gets none.
        rendered = Renderer::render(instance, *input, *wav,
                                    { command.blockSize, command.scheduled, ::isatty(STDERR_FILENO) != 0 });
        wav->finish();

        if (!command.saveStatePath.empty())
            state.emplace(command.saveStatePath, StateFile::encode(instance.saveChunks()));
    }

    warnAboutLiveObjects(module);
    wav->commit();

    if (state)
        state->commit();

    // Standard output carries only what was asked for: what zunhost has to say goes to stderr.
    input.warnIfCut();
    tellClipping(*wav);
    std::fprintf(stderr, "zunhost: wrote %s (%s, %.2f s, %d channel%s, %.0f Hz)\n",
                 writtenName(command.outputPath).c_str(), format.description().c_str(),
                 static_cast<double>(rendered) / input->sampleRate(), input->numChannels(),
                 input->numChannels() == 1 ? "" : "s", input->sampleRate());
}

void HostVerbs::editor(const HostCommand& command)
{
    PluginModule module(command.module);
    RgbImage screenshot;

    {
        PluginInstance instance(module, {});

        // The window first: it readies the display for the editor (see X11Window).
        X11Window window(1, 1, module.effect().names.empty() ? "zunhost" : module.effect().names.front());
        PluginEditor editor(instance);
        const auto [width, height] = editor.viewSize();
        window.resize(width, height);
        editor.attach(window);
        pump(instance, &editor, &window, editorSettleTime);
        screenshot = window.capture();

        // A busy machine may take longer to show the view; give it a while before taking a blank picture.
        for (int wait = 0; wait < maxEditorPaintWaits && isBlank(screenshot); ++wait)
        {
            pump(instance, &editor, &window, editorPaintWait);
            screenshot = window.capture();
        }
        editor.detach();
        pump(instance, &editor, &window, idleStep);
    }

    warnAboutLiveObjects(module);
    PngWriter::write(command.screenshotPath, screenshot);
    std::fprintf(stderr, "zunhost: wrote %s (%d x %d)\n", command.screenshotPath.c_str(), screenshot.width,
                 screenshot.height);
}
