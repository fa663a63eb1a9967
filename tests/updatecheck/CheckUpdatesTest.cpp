#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../processor/ProcessorFixture.h"
#include "LocalHttpServer.h"
#include "ScriptedResolver.h"
#include "tests/support/HostileInputs.h"
#include "tests/support/Uninstrumented.h"
#include "updatecheck/CheckUpdates.h"

namespace
{
const juce::String feedPath = "/version/corvath_zunmusic.xml";
const std::string expectedRequestLine = "GET /version/corvath_zunmusic.xml HTTP/1.1";

std::string feed(const std::string& children, const std::string& root = "corvath_zunmusic")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + children + "</" + root + ">\n";
}

std::string feedWithVersion(const std::string& version)
{
    return feed("<version>" + version
                + "</version>"
                  "<download_url>https://www.corvath.com/downloads/zunmusic</download_url>");
}

std::string ok(const std::string& body)
{
    return LocalHttpServer::reply(200, body);
}

// Names each generated test after its case.
struct CaseName
{
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& testInfo) const
    {
        return testInfo.param.name;
    }
};

// Runs one check on its own thread, as the editor does, and waits for it to end.
void runCheck(CvZunMusicAudioProcessor& processor, const juce::String& feedUrl)
{
    auto* request = new CheckUpdates { feedUrl, "corvath_zunmusic", "1.0.2", &processor };
    std::thread worker(CheckUpdates::checkForUpdatesThread, request);
    worker.join();
}

class CheckUpdatesTest : public ProcessorFixture
{
protected:
    // Every name is unknown: the tests' servers are reached by number, and no query leaves the machine.
    ScriptedResolver::Scope resolver { ScriptedResolver::Script::notFound };

    // Flags opposite to what the check should leave, so a flag it forgets to write shows.
    void presetFlags(bool expectedAvailable)
    {
        processor->updateCheckDone = false;
        processor->updateAvailable = !expectedAvailable;
    }
};

//==============================================================================
struct FeedCase
{
    const char* name;
    std::vector<std::string> replies; // one per request, in order
    bool available;
};

class FeedReplyTest : public CheckUpdatesTest, public testing::WithParamInterface<FeedCase>
{};

TEST_P(FeedReplyTest, EndsTheCheckAndTellsWhetherTheFeedNamesANewerVersion)
{
    const auto& param = GetParam();
    LocalHttpServer server(param.replies);
    presetFlags(param.available);

    runCheck(*processor, server.url(feedPath));

    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_EQ(processor->updateAvailable, param.available);

    const auto requests = server.requestLines();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), expectedRequestLine);
}

const std::string download = "<download_url>https://www.corvath.com/downloads/zunmusic</download_url>";

INSTANTIATE_TEST_SUITE_P(
    Feeds, FeedReplyTest,
    testing::Values(
        FeedCase { "PatchNewer", { ok(feedWithVersion("1.0.3")) }, true },
        FeedCase { "SameVersion", { ok(feedWithVersion("1.0.2")) }, false },
        FeedCase { "Older", { ok(feedWithVersion("0.9.9")) }, false },
        FeedCase { "MajorNewer", { ok(feedWithVersion("2.0.0")) }, true },
        FeedCase { "ComparedAsNumbersNotText", { ok(feedWithVersion("1.0.10")) }, true },
        FeedCase { "TwoPartsNeverNewer", { ok(feedWithVersion("1.1")) }, false },
        FeedCase { "FourthPartIgnored", { ok(feedWithVersion("1.0.3.7")) }, true },
        FeedCase { "LeadingLetterReadsAsZero", { ok(feedWithVersion("v1.2.0")) }, false },
        FeedCase { "WhiteSpaceAroundVersion", { ok(feedWithVersion("\n    1.0.3  \n  ")) }, true },
        FeedCase { "VersionTextSplitByMarkup", { ok(feed("<version>1.<b>0</b>.3</version>" + download)) }, true },
        FeedCase {
            "RootNameInOtherCase", { ok(feed("<version>2.0.0</version>" + download, "Corvath_ZunMusic")) }, false },
        FeedCase { "OtherRootName", { ok(feed("<version>2.0.0</version>" + download, "corvath_other")) }, false },
        FeedCase {
            "ChildNamesInOtherCase", { ok(feed("<VERSION>1.0.3</VERSION><Download_URL>x</Download_URL>")) }, true },
        FeedCase { "DownloadUrlMissing", { ok(feed("<version>2.0.0</version>")) }, false },
        FeedCase { "VersionMissing", { ok(feed(download)) }, false },
        FeedCase { "FirstVersionChildCounts",
                   { ok(feed("<version>1.0.2</version><version>9.0.0</version>" + download)) },
                   false },
        FeedCase { "OtherItemsIgnored",
                   { ok("  <corvath_zunmusic build=\"77\"><notes>fixes</notes>\n<version channel=\"x\">1.0.3</version>"
                        "<!-- mirror --><download_url/></corvath_zunmusic>  ") },
                   true },
        FeedCase { "NotXml", { ok("version 2.0.0 is out") }, false },
        FeedCase { "TruncatedXml", { ok("<corvath_zunmusic><version>2.0.0</version><download_url>") }, false },
        FeedCase { "EmptyBody", { ok("") }, false },
        FeedCase { "ErrorStatusBodyStillRead", { LocalHttpServer::reply(404, feedWithVersion("1.0.3")) }, true },
        FeedCase { "ErrorStatusWithoutFeed", { LocalHttpServer::reply(500, "<html>oops</html>") }, false },
        FeedCase { "RedirectFollowed",
                   { LocalHttpServer::reply(302, "", "Location: /moved.xml\r\n"), ok(feedWithVersion("1.0.3")) },
                   true },
        FeedCase { "ClosedWithoutReply", {}, false },
        // Feeds that once spun the worker forever, overflowed its stack or overflowed an int.
        FeedCase { "ProcessingInstructionThenText", { ok(HostileInputs::processingInstructionThenText) }, false },
        FeedCase { "SelfReferencingEntity", { ok(HostileInputs::selfReferencingEntity) }, false },
        FeedCase { "Nested40000Deep", { ok(HostileInputs::nested(40000, "corvath_zunmusic")) }, false },
        FeedCase { "HugeExponentIsTheEndOfTheRange", { ok(HostileInputs::feedHugeExponent) }, true },
        // Ordinary markup in release notes, and instructions the reader steps over, are the feed's own.
        FeedCase { "ReleaseNotesWithMarkup",
                   { ok(feed("<version>1.0.3</version>" + download
                             + "<notes>Fixes <b>bugs</b>, see <a href=\"https://x/notes\" target=\"_blank\">notes</a>."
                               "</notes>")) },
                   true },
        FeedCase { "ReleaseNotesAsANestedList",
                   { ok(feed("<notes>New:<ul><li>a <i>b</i></li><li>c</li></ul></notes><version>1.0.3</version>"
                             + download)) },
                   true },
        FeedCase { "ProcessingInstructionInsideTheRoot",
                   { ok(feed("<?feed-generator name=\"site\"?>\n<version>1.0.3</version>" + download)) },
                   true }),
    CaseName());

//==============================================================================
struct UnreachableCase
{
    const char* name;
    LocalHttpServer::Behaviour behaviour;
    juce::String path; // appended to the server's address; an absolute address when it has "://"
};

class UnreachableFeedTest : public CheckUpdatesTest, public testing::WithParamInterface<UnreachableCase>
{};

TEST_P(UnreachableFeedTest, EndsTheCheckWithoutAnUpdate)
{
    const auto& param = GetParam();
    LocalHttpServer server(param.behaviour);
    presetFlags(false);

    runCheck(*processor, param.path.contains("://") || param.path.isEmpty() ? param.path : server.url(param.path));

    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, UnreachableFeedTest,
    testing::Values(UnreachableCase { "NoServerOnThePort", LocalHttpServer::Behaviour::refuse, feedPath },
                    UnreachableCase { "UnknownHost", LocalHttpServer::Behaviour::refuse,
                                      "http://feed.invalid" + feedPath },
                    UnreachableCase { "EmptyAddress", LocalHttpServer::Behaviour::refuse, "" },
                    UnreachableCase { "NotAnAddress", LocalHttpServer::Behaviour::refuse, "not a feed address" }),
    CaseName());

// A server that accepts the connection and then stays silent must not hold the worker(and so
// the editor that joins it) beyond the connection time-out. The bound is loose on purpose: it
// tells a check that ends from one that hangs, and reports how long the ending took.
TEST_F(CheckUpdatesTest, ServerThatNeverAnswersEndsTheCheckAfterTheTimeOut)
{
    LocalHttpServer server(LocalHttpServer::Behaviour::neverAnswer);
    presetFlags(false);

    const auto start = std::chrono::steady_clock::now();
    runCheck(*processor, server.url(feedPath));
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();

    RecordProperty("elapsed_ms", std::to_string(elapsedMs));
    std::cout << "check against a silent server ended after " << elapsedMs << " ms\n";

    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);
    EXPECT_EQ(server.requestLines(), std::vector<std::string> { expectedRequestLine });
    EXPECT_LT(elapsedMs, 15000);
}

//==============================================================================
// A feed naming a newer version, padded with white space: still a valid feed, if it ever ends.
std::string paddedFeedPiece(size_t index, size_t pieceSize)
{
    static const auto start = feedWithVersion("1.0.3");
    std::string piece(pieceSize, ' ');
    if (index == 0)
        piece.replace(0, start.size(), start);
    return piece;
}

constexpr size_t sixtyFourKiB = 64 * 1024;

struct LongReplyCase
{
    const char* name;
    LocalHttpServer::StreamedReply reply;
    FeedDownload::Ending ending;
    bool available;
};

void PrintTo(const LongReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

class LongReplyTest : public CheckUpdatesTest, public testing::WithParamInterface<LongReplyCase>
{};

// A feed is a few hundred bytes. A reply that never ends (once 20 MB more memory a second) or
// runs to 64 MB (once a peak of 200 MB) is refused after 64 KiB: the download says so, having
// taken no more than 64 KiB and a byte of the body, and the check ends with no update. What the
// system took from the server, a few MB of socket buffers, bounds what the check can have held
// (the process's peak memory would not: a sanitizer keeps freed memory).
TEST_P(LongReplyTest, IsReadOnlyUpTo64KiBWithLittleMemory)
{
    LocalHttpServer server(GetParam().reply);
    presetFlags(GetParam().available);

    const auto reply = CheckUpdates::fetchFeed(server.url(feedPath));
    EXPECT_EQ(reply.ending, GetParam().ending);
    EXPECT_LE(reply.bodyBytes, sixtyFourKiB + 1);

    runCheck(*processor, server.url(feedPath));

    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_EQ(processor->updateAvailable, GetParam().available);
    EXPECT_LT(server.bytesSent(), size_t { 16 } << 20);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LongReplyTest,
    testing::Values(LongReplyCase { "ChunkedWithoutEnd",
                                    { "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n",
                                      [](size_t index) { return "1000\r\n" + paddedFeedPiece(index, 0x1000) + "\r\n"; },
                                      std::chrono::milliseconds(0) },
                                    FeedDownload::Ending::tooLong,
                                    false },
                    LongReplyCase { "SixtyFourMegabytes",
                                    { "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 67108864\r\n\r\n",
                                      [](size_t index) {
                                          return index < 1024 ? paddedFeedPiece(index, sixtyFourKiB) : std::string();
                                      },
                                      std::chrono::milliseconds(0) },
                                    FeedDownload::Ending::tooLong,
                                    false },
                    // Exactly as long as a feed may be, the reply is still read.
                    LongReplyCase { "AsLongAsAllowedIsRead",
                                    { LocalHttpServer::reply(200, paddedFeedPiece(0, sixtyFourKiB)),
                                      [](size_t) { return std::string(); }, std::chrono::milliseconds(0) },
                                    FeedDownload::Ending::complete,
                                    true }),
    CaseName());

// 1,828 bytes that inflate to 1 GiB when both gzip layers are undone (data/make-gzip-twice.py).
std::string gzipTwice()
{
    juce::MemoryBlock block;
    juce::File(ZUN_UPDATE_CHECK_TEST_DATA).getChildFile("gzip-twice.bin").loadFileAsData(block);
    return std::string(static_cast<const char*>(block.getData()), block.getSize());
}

// As a transfer coding, the network library would inflate the reply unasked (once 8 to 35 s and a
// GiB of memory): it is refused before a byte of its body is read. As a content coding it is left
// alone, as nobody asked for it: the bytes arrive as sent and are no feed.
TEST_F(CheckUpdatesTest, ACompressedReplyIsNeverInflated)
{
    struct Case
    {
        const char* name;
        std::string header;
        FeedDownload::Ending ending;
        size_t bodyBytes;
    };
    const auto body = gzipTwice();
    ASSERT_EQ(body.size(), 1828u);
    const Case cases[] = {
        { "transfer coding", "Transfer-Encoding: gzip, gzip\r\n", FeedDownload::Ending::refusedCoding, 0 },
        { "transfer coding after chunked", "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n",
          FeedDownload::Ending::refusedCoding, 0 },
        { "content coding", "Content-Encoding: gzip\r\nContent-Length: 1828\r\n", FeedDownload::Ending::complete,
          body.size() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto reply =
            "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n" + c.header + "\r\n" + body;
        LocalHttpServer server(std::vector<std::string> { reply });
        presetFlags(false);

        const auto fetched = CheckUpdates::fetchFeed(server.url(feedPath));
        EXPECT_EQ(fetched.ending, c.ending);
        EXPECT_EQ(fetched.bodyBytes, c.bodyBytes);

        runCheck(*processor, server.url(feedPath));
        EXPECT_TRUE(processor->updateCheckDone);
        EXPECT_FALSE(processor->updateAvailable);
    }
}

// A name server that never answers once held the check for its full 40 s, and an editor closing
// meanwhile with it. The lookup is given up at the connection time-out (not before), its request
// stays allocated while the system may still write into it, and it is freed once it ends.
TEST_F(CheckUpdatesTest, ANameLookupThatNeverEndsIsGivenUpAtTheConnectionTimeOut)
{
    std::optional<ScriptedResolver::Scope> stalled(std::in_place, ScriptedResolver::Script::neverAnswer);
    presetFlags(false);

    const auto start = std::chrono::steady_clock::now();
    const auto reply = CheckUpdates::fetchFeed("http://feed.example.test" + feedPath);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::cout << "the stalled lookup was given up after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms\n";

    EXPECT_EQ(reply.ending, FeedDownload::Ending::lookupTimedOut);
    EXPECT_GE(elapsed, std::chrono::milliseconds(5000));
    EXPECT_EQ(ScriptedResolver::hostsAsked().back(), "feed.example.test");
    EXPECT_GE(NameLookup::abandonedStillHeld(), 1u);

    runCheck(*processor, "https://feed.example.test" + feedPath);
    EXPECT_TRUE(processor->updateCheckDone);
    EXPECT_FALSE(processor->updateAvailable);

    stalled.reset(); // the lookups end
    EXPECT_EQ(NameLookup::abandonedStillHeld(), 0u);
}

// The system's own resolver, on a name every machine knows without asking the network; an address
// given by number is not looked up at all.
TEST(NameLookup, FindsAKnownNameAndPassesNumbersThrough)
{
    const auto deadline = NameLookup::Clock::now() + std::chrono::seconds(60);

    const auto local = NameLookup::lookUp("localhost", deadline);
    EXPECT_EQ(local.outcome, NameLookup::Outcome::found);
    EXPECT_THAT(local.addresses, testing::Contains(testing::AnyOf("127.0.0.1", "[::1]")));

    const auto asked = ScriptedResolver::hostsAsked().size();
    const ScriptedResolver::Scope unknown(ScriptedResolver::Script::notFound);
    EXPECT_EQ(NameLookup::lookUp("127.0.0.1", deadline).addresses, std::vector<std::string> { "127.0.0.1" });
    EXPECT_EQ(NameLookup::lookUp("::1", deadline).addresses, std::vector<std::string> { "[::1]" });
    EXPECT_EQ(NameLookup::lookUp("[::1]", deadline).addresses, std::vector<std::string> { "[::1]" });
    EXPECT_EQ(NameLookup::lookUp("feed.example.test", deadline).outcome, NameLookup::Outcome::notFound);
    EXPECT_EQ(ScriptedResolver::hostsAsked().size(), asked + 1);
}

TEST_F(CheckUpdatesTest, RequestWithoutProcessorOrNoRequestAtAllIsHarmless)
{
    LocalHttpServer server({ ok(feedWithVersion("1.0.3")) });

    CheckUpdates::checkForUpdatesThread(
        new CheckUpdates { server.url(feedPath), "corvath_zunmusic", "1.0.2", nullptr });
    CheckUpdates::checkForUpdatesThread(nullptr);

    EXPECT_EQ(server.requestLines().size(), 1u);
    EXPECT_FALSE(processor->updateCheckDone);
}

//==============================================================================
// A processor alone on its own pages, so that writes into it can be watched.
class PageAlignedProcessor
{
public:
    explicit PageAlignedProcessor(const juce::File& settingsFolder)
    {
        processor = new (memory) CvZunMusicAudioProcessor(settingsFolder);
    }

    ~PageAlignedProcessor()
    {
        processor->~CvZunMusicAudioProcessor();
        ::munmap(memory, size);
    }

    const size_t size = pageRounded(sizeof(CvZunMusicAudioProcessor));
    void* const memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    CvZunMusicAudioProcessor* processor = nullptr;

private:
    static size_t pageRounded(size_t bytes)
    {
        const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        return (bytes + page - 1) / page * page;
    }
};

// Notes the address of the first write, from any thread, into a region it makes read-only;
// the write faults, the handler notes it and opens the region again, and the write goes ahead.
class FirstWriteRecorder
{
public:
    FirstWriteRecorder(void* start, size_t size)
    {
        regionStart = static_cast<char*>(start);
        regionSize = size;
        __atomic_store_n(&firstWrite, nullptr, __ATOMIC_SEQ_CST);

        struct sigaction action
        {};
        action.sa_sigaction = onFault;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGSEGV, &action, &previous);
        ::mprotect(regionStart, regionSize, PROT_READ);
    }

    ~FirstWriteRecorder()
    {
        ::mprotect(regionStart, regionSize, PROT_READ | PROT_WRITE);
        ::sigaction(SIGSEGV, &previous, nullptr);
    }

    FirstWriteRecorder(const FirstWriteRecorder&) = delete;
    FirstWriteRecorder& operator=(const FirstWriteRecorder&) = delete;

    const void* first() const { return __atomic_load_n(&firstWrite, __ATOMIC_SEQ_CST); }

private:
    // Runs inside the faulting write. Under the thread sanitizer that write may be the runtime's own
    // atomic store, made while the runtime holds its lock for this thread, and an atomic operation of
    // the runtime here would wait for that lock for ever: the handler goes without the sanitizers'
    // instrumentation, and its atomic is the compiler's own, not a library call that would carry it.
    ZUN_UNINSTRUMENTED static void onFault(int, siginfo_t* info, void*)
    {
        auto* address = static_cast<char*>(info->si_addr);

        // A fault elsewhere is a real crash: hand it back to the previous handler.
        if (address < regionStart || address >= regionStart + regionSize)
        {
            ::sigaction(SIGSEGV, &previous, nullptr);
            return;
        }

        const void* none = nullptr;
        __atomic_compare_exchange_n(&firstWrite, &none, address, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
        ::mprotect(regionStart, regionSize, PROT_READ | PROT_WRITE);
    }

    static inline char* regionStart = nullptr;
    static inline size_t regionSize = 0;
    static inline const void* firstWrite = nullptr; // only through the compiler's atomic operations
    static inline struct sigaction previous
    {
    };
};

// Whoever sees the answer must also see that the check has ended: the worker's first write into
// the processor is updateCheckDone.
TEST(CheckUpdatesWriteOrder, DoneIsStoredBeforeTheAnswer)
{
    TemporaryFolder settings; // the processor writes its settings file on construction
    LocalHttpServer server({ ok(feedWithVersion("1.0.3")) });
    PageAlignedProcessor guarded(juce::File(settings.path.string()));
    auto& processor = *guarded.processor;
    const void* firstWrite = nullptr;

    // The processor's timer base lives in the watched pages, and the framework rewrites a timer's
    // queue position whenever any timer starts or stops; a stopped timer is out of the queue.
    processor.stopTimer();

    {
        FirstWriteRecorder recorder(guarded.memory, guarded.size);
        runCheck(processor, server.url(feedPath));
        firstWrite = recorder.first();
    }

    EXPECT_EQ(firstWrite, static_cast<const void*>(&processor.updateCheckDone));
    EXPECT_TRUE(processor.updateCheckDone);
    EXPECT_TRUE(processor.updateAvailable);
}

//==============================================================================
TEST(VersionFromString, ReadsThreeDotSeparatedNumbers)
{
    struct Case
    {
        const char* text;
        int major, minor, patch;
    };

    const Case cases[] = {
        { "1.0.2", 1, 0, 2 },
        { "1.0.10", 1, 0, 10 },
        { "1.0.3.7", 1, 0, 3 }, // further parts ignored
        { "1.1", -1, -1, -1 },  // fewer than three parts
        { "7", -1, -1, -1 },
        { "", -1, -1, -1 },
        { "1..2", 1, 0, 2 }, // an empty part reads as 0
        { "..", 0, 0, 0 },
        { "v1.2.0", 0, 2, 0 }, // no number at the start of a part reads as 0
        { "  1.0.3 \n", 1, 0, 3 },
        { "1.5beta.9x", 1, 5, 9 },   // a number followed by anything else
        { "25e-1.-0.-7", 2, 0, -7 }, // decimal values are truncated toward zero
        { "-25e-1.0.0", -2, 0, 0 },
        { "99999999999.0.0", INT_MAX, 0, 0 }, // beyond int: held to its range
        { "-1e300.inf.-inf", INT_MIN, INT_MAX, INT_MIN },
        { "nan.1.2", 0, 1, 2 },
        { "1.0.1e4294967297", 1, 0, INT_MAX }, // a wrapped exponent read this as 10
        { "1e2147483648.-1e2147483648.1e-4294967297", INT_MAX, INT_MIN, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        int major = 99, minor = 99, patch = 99;
        CheckUpdates::versionFromString(c.text, &major, &minor, &patch);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(patch, c.patch);
    }
}

// The feed's parsing on its own, as anything may call it with any text.
TEST(FeedNamesNewerVersion, JudgesTheFeedByTheGivenTagAndVersion)
{
    const auto text = juce::String(feedWithVersion("1.0.3"));

    EXPECT_TRUE(CheckUpdates::feedNamesNewerVersion(text, "corvath_zunmusic", "1.0.2"));
    EXPECT_FALSE(CheckUpdates::feedNamesNewerVersion(text, "corvath_zunmusik", "1.0.2"));
    EXPECT_FALSE(CheckUpdates::feedNamesNewerVersion(text, "corvath_zunmusic", "1.0.3"));
    EXPECT_FALSE(CheckUpdates::feedNamesNewerVersion({}, "corvath_zunmusic", "1.0.2"));

    // Bytes that are not UTF-8 at all, as a fuzzer may hand them over.
    const auto& bytes = HostileInputs::settingsMostlyFF;
    EXPECT_FALSE(CheckUpdates::feedNamesNewerVersion(
        juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size())), "corvath_zunmusic", "1.0.2"));
}

TEST(VersionFromString, WritesOnlyTheNumbersAskedFor)
{
    int minor = 99;
    CheckUpdates::versionFromString("3.4.5", nullptr, &minor, nullptr);
    EXPECT_EQ(minor, 4);
}
} // namespace
