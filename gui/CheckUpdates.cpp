#include "CheckUpdates.h"

#include "processor/CvZunMusicAudioProcessor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <tuple>

namespace
{
constexpr int connectionTimeoutMs = 5000;
constexpr int maxRedirectsToFollow = 5;

// The reply body, or an empty text when no stream could be opened. The status code is not
// looked at: whatever body arrives is parsed.
juce::String fetchFeedText(const juce::String& feedUrl)
{
    const juce::URL url(feedUrl);
    const auto options = juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs(connectionTimeoutMs)
                             .withNumRedirectsToFollow(maxRedirectsToFollow);

    if (const auto stream = url.createInputStream(options))
        return stream->readEntireStreamAsString();

    return {};
}

// Element names inside the feed are matched ignoring case(the root's is not).
const juce::XmlElement* firstChildNamed(const juce::XmlElement& parent, const juce::String& name)
{
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(name))
            return child;

    return nullptr;
}

// True only for a well-formed feed that names a newer version than the running one.
bool feedNamesNewerVersion(const CheckUpdates& request, const juce::String& feedText)
{
    const auto root = juce::XmlDocument(feedText).getDocumentElement();

    if (root == nullptr || root->getTagName() != request.productTag)
        return false;

    const auto* version = firstChildNamed(*root, "version");

    // The download address must be there, though nothing uses it.
    if (version == nullptr || firstChildNamed(*root, "download_url") == nullptr)
        return false;

    int a = 0, b = 0, c = 0, x = 0, y = 0, z = 0;
    CheckUpdates::versionFromString(request.currentVersion, &a, &b, &c);
    CheckUpdates::versionFromString(version->getAllSubText(), &x, &y, &z);

    return std::tie(a, b, c) < std::tie(x, y, z);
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
        newer = feedNamesNewerVersion(*owned, fetchFeedText(owned->feedUrl));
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

    const auto part = [&tokens](int index)
    {
        return tokens.size() < 3 ? -1 : truncateToInt(tokens[index].getDoubleValue());
    };

    if (major != nullptr) *major = part(0);
    if (minor != nullptr) *minor = part(1);
    if (patch != nullptr) *patch = part(2);
}
