#pragma once

#include <sndfile.h>

#include <algorithm>
#include <string>

// libsndfile's reason for a failure as one line, in zunhost's words for the kinds it names: its
// own texts end with a full stop and may span lines, which read badly after a colon, and asked
// about a number outside its table it prints a complaint to standard output, which may be
// carrying audio.
inline std::string soundFileReason(int code)
{
    switch (code)
    {
        case SF_ERR_NO_ERROR: return "the audio library gave no reason";
        case SF_ERR_UNRECOGNISED_FORMAT: return "not a format the audio library knows";
        case SF_ERR_MALFORMED_FILE: return "the file is damaged or cut short";
        case SF_ERR_UNSUPPORTED_ENCODING: return "its samples are in an encoding the audio library does not read";
        default: break;
    }

    if (code < 0)
        return "the audio library failed without a reason";

    std::string reason = sf_error_number(code);
    std::replace(reason.begin(), reason.end(), '\n', ' ');

    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();

    if (const auto prefix = reason.find("rror : "); prefix != std::string::npos && prefix < 8)
        reason.erase(0, prefix + 7);

    return reason;
}

// The reason for the last failure on file (or of the last open, for null). A failure of the
// system has its own text, the system's reason.
inline std::string soundFileReason(SNDFILE* file)
{
    const int code = sf_error(file);

    if (code != SF_ERR_SYSTEM)
        return soundFileReason(code);

    std::string reason = sf_strerror(file);

    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();

    if (const auto prefix = reason.find(" : "); prefix != std::string::npos)
        reason.erase(0, prefix + 3);

    return reason;
}
