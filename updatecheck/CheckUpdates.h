#pragma once

#include "updatecheck/FeedDownload.h"

#include <juce_core/juce_core.h>

class CvZunMusicAudioProcessor;

// One update check: the editor fills a request on the heap and hands it to a worker thread
// running checkForUpdatesThread, which owns and deletes it. The worker asks the feed whether
// a newer version than currentVersion exists and leaves the answer in the processor's
// updateCheckDone and updateAvailable flags. Every failure counts as "no update".
struct CheckUpdates
{
    juce::String feedUrl;                          // address of the XML update feed
    juce::String productTag;                       // required name of the feed's root element
    juce::String currentVersion;                   // the running version, "major.minor.patch"
    CvZunMusicAudioProcessor* processor = nullptr; // whose flags the worker writes; not owned

    // Thread body: request is a CheckUpdates* allocated with new. Ends within 15 s whatever a
    // server, a proxy or the name resolver does: the 5000 ms connection time-out plus 10 s to read
    // a reply of at most 64 KiB of feed and 32 KiB of anything else.
    static void checkForUpdatesThread(void* request);

    // The feed's bytes as the check fetches them, and why the fetch ended.
    static FeedDownload::Reply fetchFeed(const juce::String& feedUrl);

    // True only for a well-formed, safe feed whose root is productTag and whose version is newer
    // than currentVersion. Any text at all may be given: it is checked before it is parsed.
    static bool feedNamesNewerVersion(const juce::String& feedText, const juce::String& productTag,
                                      const juce::String& currentVersion);

    // "1.0.10" gives(1, 0, 10); fewer than three dot-separated parts give(-1, -1, -1).
    static void versionFromString(juce::String text, int* major, int* minor, int* patch);
};
