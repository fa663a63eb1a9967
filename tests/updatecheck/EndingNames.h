/*
 * Maps each FeedDownload ending to the phrase the tests print. PrintTo lets Google Test show an
 * ending by that phrase, so failed comparisons and the tests' own output name why a download
 * ended.
 */
#pragma once

#include "updatecheck/FeedDownload.h"

#include <ostream>

// Why a download ended, as the tests' messages say it.
inline const char* nameOf(FeedDownload::Ending ending)
{
    using Ending = FeedDownload::Ending;
    switch (ending)
    {
        case Ending::complete: return "complete";
        case Ending::tooLong: return "body too long";
        case Ending::tooMuchBesideBody: return "too much beside the body";
        case Ending::refusedCoding: return "transfer coding refused";
        case Ending::lookupTimedOut: return "name lookup timed out";
        case Ending::lookupFailed: return "name lookup failed";
        case Ending::lookupByLibrary: return "the library set out to look a name up";
        case Ending::connectFailed: return "connection failed";
        case Ending::timedOut: return "timed out";
        case Ending::tooManyRedirects: return "too many redirects";
        case Ending::insecureRedirect: return "redirect away from https";
        case Ending::failed: return "failed";
    }
    // Reached only for a value outside the listed endings, such as one cast back from a child
    // process's exit code.
    return "?";
}

// Google Test prints an ending by its name.
inline void PrintTo(FeedDownload::Ending ending, std::ostream* os)
{
    *os << nameOf(ending);
}
