#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "../processor/ProcessorFixture.h"
#include "LocalHttpServer.h"
#include "gui/ProductInfo.h"

namespace
{
// The editor's own check asks the maker's server over HTTPS. The network library sends such a
// request through the proxy named by https_proxy, so a stand-in proxy on 127.0.0.1 sees and
// holds the editor's real request, with no network and no change to the editor.
class ScopedHttpsProxy
{
public:
    explicit ScopedHttpsProxy(const LocalHttpServer& proxy)
    {
        if (const char* value = std::getenv("https_proxy"))
            saved = value;

        ::setenv("https_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
    }

    ~ScopedHttpsProxy()
    {
        if (saved)
            ::setenv("https_proxy", saved->c_str(), 1);
        else
            ::unsetenv("https_proxy");
    }

    ScopedHttpsProxy(const ScopedHttpsProxy&) = delete;
    ScopedHttpsProxy& operator=(const ScopedHttpsProxy&) = delete;

private:
    std::optional<std::string> saved;
};

// What the proxy receives when the editor's check asks for the feed.
std::string feedTunnelRequest()
{
    return std::string("CONNECT ") + ProductInfo::webDomain + ":443 HTTP/1.1";
}

class EditorUpdateCheckTest : public ProcessorFixture
{
protected:
    // Opens the editor as the framework does when the host shows the plug-in's view.
    std::unique_ptr<juce::AudioProcessorEditor> openEditor()
    {
        return std::unique_ptr<juce::AudioProcessorEditor>(processor->createEditorIfNeeded());
    }
};

TEST_F(EditorUpdateCheckTest, OnlyTheFirstEditorOfAProcessorStartsACheck)
{
    LocalHttpServer proxy({ LocalHttpServer::reply(403, "") });    // refuses the tunnel at once
    ScopedHttpsProxy route(proxy);

    auto editor = openEditor();
    editor.reset();    // waits for the check

    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);
    EXPECT_EQ(proxy.requestLines(), std::vector<std::string> { feedTunnelRequest() });

    // Reopened: the check has ended, so no second one starts. Any worker would have been
    // joined by the time the editor is gone, so its request would be there.
    editor = openEditor();
    editor.reset();

    EXPECT_EQ(proxy.requestLines().size(), 1u);
}

TEST_F(EditorUpdateCheckTest, ClosingTheEditorWhileTheCheckIsConnectingWaitsForIt)
{
    LocalHttpServer proxy(LocalHttpServer::Behaviour::neverAnswer);
    ScopedHttpsProxy route(proxy);

    auto editor = openEditor();

    // The request has reached the proxy, which will never open the tunnel: the check is
    // connecting until its time-out.
    ASSERT_TRUE(proxy.waitForRequests(1, 4000));
    EXPECT_FALSE(processor->updateCheckDone);

    editor.reset();

    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);
}
} // namespace
