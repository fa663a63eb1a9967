/*
 * Encodes audio with libsndfile through virtual I/O callbacks that write into an OutputFile, which
 * stages the file until commit. The constructor checks the path and format, opens the encoder on
 * the OutputFile, and then sets the WAV options, channel map and texts. write interleaves each
 * block, converting it to integers when the format asks. finish closes libsndfile before the
 * OutputFile is finished, and commit puts the file in place. A failure closes libsndfile and
 * throws with the system's error when the OutputFile recorded one.
 */
#include "AudioFileWriter.h"

#include "HostError.h"
#include "SoundFileReason.h"
#include "StandardStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// libsndfile reads and writes the output through the OutputFile.
OutputFile& outputOf(void* user)
{
    // user is the output member given to sf_open_virtual; the destructor closes libsndfile before
    // that member is destroyed.
    return *static_cast<OutputFile*>(user);
}

sf_count_t outputLength(void* user)
{
    return outputOf(user).size();
}

sf_count_t outputSeek(sf_count_t offset, int whence, void* user)
{
    return outputOf(user).seek(offset, whence);
}

sf_count_t outputRead(void*, sf_count_t, void*)
{
    return 0; // nothing written is read back
}

sf_count_t outputWrite(const void* data, sf_count_t size, void* user)
{
    return outputOf(user).put(data, size);
}

sf_count_t outputTell(void* user)
{
    return outputOf(user).tell();
}

SF_VIRTUAL_IO outputAccess { outputLength, outputSeek, outputRead, outputWrite, outputTell };

// Runs the static check inside the member initialiser, so a refused path throws before the
// OutputFile is constructed and anything is staged.
const std::string& checked(const std::string& path, const OutputFormat& format)
{
    AudioFileWriter::check(path, format);
    return path;
}
} // namespace

AudioFileWriter::AudioFileWriter(const std::string& path, double sampleRate, int numChannels)
    : AudioFileWriter(path, sampleRate, numChannels, OutputFormat::floatWav(path))
{
}

AudioFileWriter::AudioFileWriter(const std::string& path, double sampleRate, int numChannels,
                                 const OutputFormat& format, const AudioMetadata& metadata)
    : output(checked(path, format)),
      channels(numChannels)
{
    // Only integer formats get a converter; 0 bits means float or codec samples, which go to
    // libsndfile as floats.
    if (const int bits = format.integerBits(); bits != 0)
        toIntegers.emplace(bits);

    format.checkHolds(numChannels, sampleRate);

    SF_INFO info {};
    // SF_INFO holds the rate as an int, so it is truncated to whole hertz: 44100.7 becomes 44100.
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = numChannels;
    info.format = format.sndfileFormat();

    file = sf_open_virtual(&outputAccess, SFM_WRITE, &info, &output);

    // fail throws; with file still null, its close does nothing.
    if (file == nullptr)
        fail(soundFileReason(nullptr));

    if (format.isWav())
    {
        // A plain WAV file while the audio fits one, as most readers expect; no peak chunk, which
        // would cost a pass over the samples.
        sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
        sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    }

    // Where the format has no room for them, libsndfile refuses them; the audio is what matters.
    if (static_cast<int>(metadata.channelMap.size()) == numChannels)
        sf_command(file, SFC_SET_CHANNEL_MAP_INFO, const_cast<int*>(metadata.channelMap.data()),
                   static_cast<int>(metadata.channelMap.size() * sizeof(int)));

    for (const auto& [kind, text] : metadata.texts)
        sf_set_string(file, kind, text.c_str());
}

AudioFileWriter::~AudioFileWriter()
{
    close();
}

void AudioFileWriter::check(const std::string& path, const OutputFormat& format)
{
    OutputFile::check(path);

    // A format that streams skips the stream check. Otherwise a non-empty kind from
    // OutputFile::streamKind names the stream the path would write to, and the path is refused.
    if (const auto stream = format.streams() ? std::string() : OutputFile::streamKind(path); !stream.empty())
        throw HostError("cannot write " + StandardStream::outputName(path) + ": " + format.containerName()
                        + " cannot be written to " + stream + ", which takes only " + OutputFormat::streamingFormats());
}

void AudioFileWriter::close()
{
    // exchange clears file first, so a second close does nothing, such as the destructor's after
    // finish or fail.
    if (file != nullptr)
        sf_close(std::exchange(file, nullptr));
}

void AudioFileWriter::fail(const std::string& libraryReason)
{
    // The system's reason where the output failed; libsndfile's then tells only that its encoder did.
    const auto reason = output.failure() != 0 ? std::string(std::strerror(output.failure())) : libraryReason;
    // Closing before the throw releases libsndfile, and a later write then finds file null and
    // reports the file as finished.
    close();
    throw HostError("cannot write " + output.name() + ": " + reason);
}

void AudioFileWriter::write(const float* const* channelData, std::size_t frames)
{
    if (file == nullptr)
        throw HostError("cannot write " + output.name() + ": the file is already finished");

    const auto count = frames * static_cast<std::size_t>(channels);
    interleaved.resize(std::max(interleaved.size(), count));
    auto* out = interleaved.data();

    for (std::size_t frame = 0; frame < frames; ++frame)
        for (int c = 0; c < channels; ++c)
            *out++ = channelData[c][frame];

    sf_count_t written = 0;

    if (!toIntegers)
    {
        written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    }
    else if (toIntegers->bits() == 16)
    {
        // Rounded to the nearest step here, since libsndfile's own conversion rounds down; 16-bit steps
        // go as shorts, which it writes with no conversion of its own.
        shorts.resize(std::max(shorts.size(), count));
        toIntegers->convert(interleaved.data(), shorts.data(), count);
        written = sf_writef_short(file, shorts.data(), static_cast<sf_count_t>(frames));
    }
    else
    {
        integers.resize(std::max(integers.size(), count));
        toIntegers->convert(interleaved.data(), integers.data(), count);
        // Other widths go as 32-bit ints, with the converter placing each step in the top bits,
        // scaled by 2^(32 - bits).
        written = sf_writef_int(file, integers.data(), static_cast<sf_count_t>(frames));
    }

    // A short count fails the write, and so does an error recorded by the OutputFile even when the
    // count is full.
    if (written != static_cast<sf_count_t>(frames) || output.failure() != 0)
        fail(soundFileReason(file));
}

void AudioFileWriter::finish()
{
    // Only the first call closes libsndfile, so commit after finish does not close it twice;
    // OutputFile::finish still runs each time.
    if (file != nullptr)
        if (const int result = sf_close(std::exchange(file, nullptr));
            result != SF_ERR_NO_ERROR || output.failure() != 0)
            fail(soundFileReason(result));

    output.finish();
}

void AudioFileWriter::commit()
{
    // The header is completed when libsndfile closes, so finish must come before the staged file
    // is moved into place.
    finish();
    output.commit();
}
