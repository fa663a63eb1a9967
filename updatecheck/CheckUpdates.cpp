#include "CheckUpdates.h"

#include "processor/CvZunMusicAudioProcessor.h"
#include "processor/NumberText.h"
#include "processor/UntrustedXml.h"
#include "updatecheck/FeedDownload.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <memory>
#include <tuple>

namespace
{
constexpr int connectionTimeoutMs = 5000;
constexpr int maxRedirectsToFollow = 5;

// A feed is a few hundred bytes: a longer reply is not one, and is not read on.
constexpr std::size_t maxFeedBytes = 64 * 1024;

// Headers, a proxy's replies, TLS and the like take a few KiB; a request that brings more than
// this beside the body is not read on.
constexpr std::size_t maxBytesBesideFeed = 32 * 1024;

// However slowly the server, a proxy or the name resolver answers, the check (and an editor
// closing meanwhile) waits no longer than the connection time-out plus 10 s to read the reply.
constexpr FeedDownload::Bounds feedBounds { std::chrono::milliseconds(connectionTimeoutMs),
                                            std::chrono::milliseconds(connectionTimeoutMs + 10000), maxFeedBytes,
                                            maxBytesBesideFeed, maxRedirectsToFollow };

// The feed is never written back, so ordinary markup in its texts is welcome.
constexpr UntrustedXml::Limits feedLimits { maxFeedBytes, UntrustedXml::defaultLimits.maxDepth,
                                            UntrustedXml::WriteBack::never };

// Element names inside the feed are matched ignoring case (the root's is not).
const juce::XmlElement* firstChildNamed(const juce::XmlElement& parent, const juce::String& name)
{
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(name))
            return child;

    return nullptr;
}

// A plain cast of NaN, an infinity or a value beyond int is undefined: NaN reads as "no number"
// and everything else is held to the int range before truncation.
int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;

    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}
} // namespace

FeedDownload::Reply CheckUpdates::fetchFeed(const juce::String& feedUrl)
{
    // The status code is not looked at: whatever body arrives is parsed.
    return FeedDownload::fetch(feedUrl.toStdString(), feedBounds);
}

bool CheckUpdates::feedNamesNewerVersion(const juce::String& feedText, const juce::String& productTag,
                                         const juce::String& currentVersion)
{
    const auto root = UntrustedXml::parse(feedText, feedLimits);

    if (root == nullptr || root->getTagName() != productTag)
        return false;

    const auto* version = firstChildNamed(*root, "version");

    // The download address must be there, though nothing uses it.
    if (version == nullptr || firstChildNamed(*root, "download_url") == nullptr)
        return false;

    int a = 0, b = 0, c = 0, x = 0, y = 0, z = 0;
    versionFromString(currentVersion, &a, &b, &c);
    versionFromString(version->getAllSubText(), &x, &y, &z);

    return std::tie(a, b, c) < std::tie(x, y, z);
}

void CheckUpdates::checkForUpdatesThread(void* request)
{
    const std::unique_ptr<CheckUpdates> owned(static_cast<CheckUpdates*>(request));

    if (owned == nullptr)
        return;

    bool newer = false;

    // An exception leaving a thread's body ends the whole host, so any failure here is simply
    // "no update".
    try
    {
        const auto reply = fetchFeed(owned->feedUrl);
        newer = reply.ending == FeedDownload::Ending::complete
             && feedNamesNewerVersion(
                    juce::String::createStringFromData(reply.body.data(), static_cast<int>(reply.body.size())),
                    owned->productTag, owned->currentVersion);
    }
    catch (...)
    {
        newer = false;
    }

    if (auto* processor = owned->processor)
    {
        // Done first, then the answer: the editor's next tick picks up the answer.
        processor->updateCheckDone.store(true);
        processor->updateAvailable.store(newer);
    }
}

void CheckUpdates::versionFromString(juce::String text, int* major, int* minor, int* patch)
{
    juce::StringArray tokens;
    tokens.addTokens(text, ".", "");

    const auto part = [&tokens](int index) {
        return tokens.size() < 3 ? -1 : truncateToInt(NumberText::leadingDouble(tokens[index]));
    };

    if (major != nullptr)
        *major = part(0);
    if (minor != nullptr)
        *minor = part(1);
    if (patch != nullptr)
        *patch = part(2);
}
