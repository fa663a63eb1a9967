#pragma once

#include <sndfile.h>

#include <algorithm>
#include <string>

// libsndfile's reason for the last failure on file (or of the last open, for null) as one line:
// its texts end with a full stop and a few span lines, which read badly after a colon.
inline std::string soundFileReason(SNDFILE* file)
{
    std::string reason = sf_strerror(file);
    std::replace(reason.begin(), reason.end(), '\n', ' ');

    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();

    return reason;
}
