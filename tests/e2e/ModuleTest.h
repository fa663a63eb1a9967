#pragma once

#include "ChildProcess.h"
#include "OfflineNetwork.h"
#include "audio/AudioData.h"
#include "module/Renderer.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Tests of the built module, in this process through the host's classes or through zunhost as a
// child process. Each test has a fresh HOME (the effect keeps a settings file there) that also
// holds its files, and no network.
class ModuleTest : public testing::Test
{
protected:
    static std::string bundle() { return ZUN_MODULE_BUNDLE; }

    // input: what zunhost reads from a pipe on its standard input, when given.
    ChildProcess zunhost(const std::vector<std::string>& arguments,
                         const std::optional<std::string>& input = std::nullopt) const
    {
        return run(ZUNHOST_PATH, arguments, input);
    }

    // zunhost with a terminal of its own as stderr, as a person watching runs it.
    ChildProcess zunhostOnTerminal(const std::vector<std::string>& arguments) const
    {
        return run(ZUNHOST_PATH, arguments, std::nullopt, ChildProcess::ErrorOutput::terminal);
    }

    // What zunhost told on stderr besides the status line that names the file it wrote.
    static std::string notices(const std::string& err)
    {
        std::string kept;
        for (std::size_t start = 0, end = 0; start < err.size(); start = end)
        {
            end = std::min(err.find('\n', start), err.size() - 1) + 1;
            if (err.compare(start, 15, "zunhost: wrote ") != 0)
                kept += err.substr(start, end - start);
        }
        return kept;
    }

    // zunhost with no HOME at all, as a service may start it.
    static ChildProcess zunhostWithoutHome(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), ZUNHOST_PATH);
        return ChildProcess::run(arguments, std::nullopt);
    }

    // The processor driven directly, in a process of its own (see ReferenceRender.cpp).
    ChildProcess reference(const std::vector<std::string>& arguments) const
    {
        return run(ZUN_REFERENCE_PATH, arguments);
    }

    std::string file(const std::string& name) const { return home.file(name); }

    static bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

    // The settings file the effect reads its unit system from, as the editor's switch leaves it.
    std::string settingsFile() const { return file(".config/Corvath/ZunMusic/ZunMusic.settings"); }

    void useUnits(const char* units) const
    {
        std::filesystem::create_directories(std::filesystem::path(settingsFile()).parent_path());
        std::ofstream(settingsFile())
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"units\" val=\"" << units
            << "\"/>\n</PROPERTIES>\n";
    }

    TemporaryHome home;
    OfflineNetwork network;

private:
    ChildProcess run(const std::string& program, std::vector<std::string> arguments,
                     const std::optional<std::string>& input = std::nullopt,
                     ChildProcess::ErrorOutput errorOutput = ChildProcess::ErrorOutput::pipe) const
    {
        arguments.insert(arguments.begin(), program);
        return ChildProcess::run(arguments, home.path.string(), input, errorOutput);
    }
};

// Signals for the tests, all of them within full scale.
namespace Signals
{
AudioData constant(int numChannels, double sampleRate, std::size_t frames, float level);
AudioData noise(int numChannels, double sampleRate, std::size_t frames, unsigned seed);
} // namespace Signals

// Writes the audio with libsndfile itself, in one of its formats (SF_FORMAT_...).
void writeWithLibsndfile(const std::string& path, int format, const AudioData& audio);

// The largest difference between two signals of the same shape, over every channel and frame.
float largestDifference(const AudioData& a, const AudioData& b);

// What the host's renderer gives for the input through the instance, in this process.
AudioData renderInProcess(PluginInstance& instance, const AudioData& input, const Renderer::Options& options);
