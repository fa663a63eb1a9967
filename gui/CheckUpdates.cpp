#include "CheckUpdates.h"

#include "processor/CvZunMusicAudioProcessor.h"
#include "processor/NumberText.h"
#include "processor/UntrustedXml.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

namespace
{
constexpr int connectionTimeoutMs = 5000;
constexpr int maxRedirectsToFollow = 5;

// A feed is a few hundred bytes: a longer reply is not one, and is not read on.
constexpr std::size_t maxFeedBytes = 64 * 1024;

// However slowly the server talks, the check (and an editor closing meanwhile) waits no longer.
constexpr auto checkDeadline = std::chrono::milliseconds(connectionTimeoutMs + 10000);

constexpr UntrustedXml::Limits feedLimits { maxFeedBytes, UntrustedXml::defaultLimits.maxDepth };

// Cancels a stream that is still connecting or reading when the deadline passes; the worker's
// blocking call then returns at once.
class StreamDeadline
{
public:
    StreamDeadline(juce::WebInputStream& streamToWatch, std::chrono::steady_clock::duration allowed)
        : stream(streamToWatch),
          watcher([this, allowed] { watch(allowed); })
    {
    }

    ~StreamDeadline()
    {
        {
            const std::lock_guard lock(mutex);
            ended = true;
        }
        wake.notify_one();
        watcher.join();
    }

    StreamDeadline(const StreamDeadline&) = delete;
    StreamDeadline& operator=(const StreamDeadline&) = delete;

    bool passed() const
    {
        const std::lock_guard lock(mutex);
        return expired;
    }

private:
    void watch(std::chrono::steady_clock::duration allowed)
    {
        std::unique_lock lock(mutex);
        if (wake.wait_for(lock, allowed, [this] { return ended; }))
            return;

        expired = true;
        stream.cancel();
    }

    juce::WebInputStream& stream;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool ended = false;
    bool expired = false;
    std::thread watcher;
};

// The reply body, or an empty text when no stream could be opened, the reply is longer than a
// feed can be or the deadline passed. The status code is not looked at: whatever body arrives
// is parsed.
juce::String fetchFeedText(const juce::String& feedUrl)
{
    juce::WebInputStream stream(juce::URL(feedUrl), false);
    stream.withConnectionTimeout(connectionTimeoutMs).withNumRedirectsToFollow(maxRedirectsToFollow);

    const StreamDeadline deadline(stream, checkDeadline);

    if (!stream.connect(nullptr) || stream.isError())
        return {};

    juce::MemoryOutputStream body;
    char chunk[4096];

    for (;;)
    {
        const int got = stream.read(chunk, static_cast<int>(sizeof(chunk)));
        if (got <= 0)
            break;
        if (body.getDataSize() + static_cast<std::size_t>(got) > maxFeedBytes)
            return {};
        body.write(chunk, static_cast<std::size_t>(got));
    }

    if (deadline.passed())
        return {};

    return body.toString();
}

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
        newer = feedNamesNewerVersion(fetchFeedText(owned->feedUrl), owned->productTag, owned->currentVersion);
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
