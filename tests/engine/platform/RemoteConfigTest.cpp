// Remote tuning values from a local server: good replies, garbage, failures, and the cache of the
// last good reply that takes over on a later offline start.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/RemoteConfig.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

using namespace engine;
using testing_support::LocalHttpServer;
using testing_support::PumpFramesUntil;

namespace {

// RemoteConfig keeps its state in statics, so it is reset both before and after each test. The
// /config route answers with whatever Serve stored last.
class RemoteConfigTest : public testing_support::EngineTest {
  protected:
    LocalHttpServer server;
    // The test thread writes the reply while a server thread may be reading it.
    std::mutex replyMutex;
    std::string reply;
    std::atomic<int> hits{0};
    // Each case its own folder: a late background write of one cannot land in the next.
    testing_support::ScratchDataFolder dataFolder{
        "rc-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};

    void SetUp() override {
        EngineTest::SetUp();
        RemoteConfig::ResetForTests();
        server.server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            hits++;
            std::lock_guard<std::mutex> lock(replyMutex);
            res.set_content(reply, "application/json");
        });
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            hits++;
            server.HoldReply();
            // The value 99 appears nowhere else, so a late reply that was wrongly accepted would
            // be recognisable.
            res.set_content("{\"gems_for_ad\": 99}", "application/json");
        });
        ASSERT_TRUE(server.Start());
    }
    // The server is stopped first because its handlers use the mutex, reply and counter of this
    // fixture. The server member is declared before them and so destroyed after them; its
    // destructor alone would join the handlers too late.
    void TearDown() override {
        server.Stop();
        RemoteConfig::ResetForTests();
        EngineTest::TearDown();
    }
    void Serve(std::string text) {
        std::lock_guard<std::mutex> lock(replyMutex);
        reply = std::move(text);
    }
    // Returns once the fetch is over, whether it succeeded or failed; callers tell which from the
    // values. The 10 s limit leaves ample room beyond the default 2 s time-out.
    void FetchAndWait(const std::string& url, float timeout = 2.0f) {
        RemoteConfig::Fetch(url, timeout);
        EXPECT_TRUE(PumpFramesUntil([] { return !RemoteConfig::fetching(); }, 10.0));
    }
    // A later launch: values from this run are gone, only the data folder remains.
    static void NewLaunch() { RemoteConfig::ResetForTests(); }
};

TEST_F(RemoteConfigTest, GoodReplyIsReadByTypeAndCachedForOfflineStarts) {
    Serve(R"({"gems_for_ad": 30, "free_gems_wait_hours": 2.5, "neg": -3})");
    EXPECT_EQ(RemoteConfig::GetSettingsCount(), 0);
    FetchAndWait(server.Url("/config"));
    EXPECT_EQ(RemoteConfig::GetSettingsCount(), 3);
    EXPECT_EQ(RemoteConfig::GetInt("gems_for_ad", 20), 30);
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("free_gems_wait_hours", 4.0f), 2.5f);
    // A whole number may be read as a float. The reverse works only for values without a fraction,
    // as a later test shows.
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("gems_for_ad", 0.0f), 30.0f);
    EXPECT_EQ(RemoteConfig::GetInt("neg", 0), -3);
    EXPECT_EQ(RemoteConfig::GetInt("absent", 7), 7);
    EXPECT_TRUE(DataFolder::Exists(RemoteConfig::kCacheFile));

    NewLaunch();
    // The server refuses and memory is empty after the reset, so the three settings can only come
    // from the cache file.
    FetchAndWait("http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/config");
    EXPECT_EQ(RemoteConfig::GetSettingsCount(), 3);
    EXPECT_EQ(RemoteConfig::GetInt("gems_for_ad", 20), 30);

    // A fresh good reply replaces the cache as a whole.
    NewLaunch();
    Serve(R"({"rate_us_level": 4})");
    FetchAndWait(server.Url("/config"));
    // The new reply lacks this key, so the default 20 comes back. Had the cache been merged, it
    // would still be 30.
    EXPECT_EQ(RemoteConfig::GetInt("gems_for_ad", 20), 20);
    NewLaunch();
    FetchAndWait(server.Url("/no-such-page"));  // a 404 counts as a failed fetch
    EXPECT_EQ(RemoteConfig::GetInt("rate_us_level", 1), 4);
}

TEST_F(RemoteConfigTest, GarbageRepliesChangeNothingAndKeepTheCache) {
    Serve(R"({"gems_for_ad": 30})");
    FetchAndWait(server.Url("/config"));
    // Besides broken text, the list has valid JSON that yields no setting: an array, a string that
    // merely contains an object, null, an empty object, and one whose members have the wrong
    // types. 1e400 is well-formed but exceeds the range of a double.
    const char* garbage[] = {"",
                             "not json at all",
                             "[1, 2, 3]",
                             "\"{\\\"gems_for_ad\\\": 5}\"",
                             "{\"gems_for_ad\": NaN}",
                             "{\"gems_for_ad\": 5",
                             "null",
                             "{\"gems_for_ad\": 1e400}",
                             "{}",
                             "{\"gems_for_ad\": \"5\", \"rate_us_level\": [4]}"};
    for (const char* g : garbage) {
        // Clears the values in memory, so the 30 expected below must come from the cache. A
        // garbage reply that overwrote the cache would give 20 in this or a later round.
        NewLaunch();
        Serve(g);
        FetchAndWait(server.Url("/config"));
        EXPECT_EQ(RemoteConfig::GetInt("gems_for_ad", 20), 30) << g;
    }
    // Without a cache, garbage means no settings at all.
    ASSERT_TRUE(DataFolder::Delete(RemoteConfig::kCacheFile));
    NewLaunch();
    Serve("<html>");
    FetchAndWait(server.Url("/config"));
    EXPECT_EQ(RemoteConfig::GetSettingsCount(), 0);
    EXPECT_EQ(RemoteConfig::GetInt("gems_for_ad", 20), 20);
}

TEST_F(RemoteConfigTest, ValuesOfTheWrongTypeReadAsTheDefault) {
    Serve(R"({"text": "5", "flag": true, "nested": {"a": 1}, "list": [1], "none": null,
              "fraction": 2.5, "huge": 1e12, "beyond_float": 1e39, "ok": 6})");
    int warnings = 0;
    int sub = Log::Subscribe([&](LogLevel l, const std::string&) { warnings += l == LogLevel::Warning; });
    FetchAndWait(server.Url("/config"));
    // Checked before the reads below, because a refused read can log a warning too.
    EXPECT_EQ(warnings, 1) << "one line names every dropped member";
    Log::Unsubscribe(sub);
    // Four of the nine members are numbers and are kept: fraction, huge, beyond_float and ok.
    // Whether a number suits the requested type is decided on reading.
    EXPECT_EQ(RemoteConfig::GetSettingsCount(), 4);
    // The first five were dropped on arrival. The last two are stored but do not fit an int: 2.5
    // has a fraction and 1e12 exceeds 2147483647.
    for (const char* key : {"text", "flag", "nested", "list", "none", "fraction", "huge"})
        EXPECT_EQ(RemoteConfig::GetInt(key, 11), 11) << key;
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("fraction", 0.0f), 2.5f);
    // 1e39 is a valid double but lies above the largest float, about 3.4e38, so the default is
    // returned and not infinity.
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("beyond_float", 0.2f), 0.2f);
    EXPECT_EQ(RemoteConfig::GetInt("ok", 0), 6);
}

TEST_F(RemoteConfigTest, RefusedReadsAreReportedOncePerFetch) {
    Serve(R"({"fraction": 2.5, "ok": 1})");
    FetchAndWait(server.Url("/config"));
    int warnings = 0;
    // Subscribed after the fetch, so only warnings caused by the reads are counted.
    int sub = Log::Subscribe([&](LogLevel l, const std::string&) { warnings += l == LogLevel::Warning; });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RemoteConfig::GetInt("fraction", 11), 11);
    EXPECT_EQ(warnings, 1);
    Log::Unsubscribe(sub);
}

TEST_F(RemoteConfigTest, RulesScreenRepliesAndOnlyAUsableOneReplacesTheCache) {
    // The rules have to be set before the fetch whose reply they screen. The flag asks for a whole
    // number and the last two values are the permitted range: "chance" must be whole within 0 to
    // 100, "hours" may be a fraction within 0.25 to 168.
    RemoteConfig::SetRules({{"chance", true, 0, 100}, {"hours", false, 0.25, 168}});
    Serve(R"({"chance": 150, "hours": 2.5, "other": 3})");
    FetchAndWait(server.Url("/config"));
    EXPECT_EQ(RemoteConfig::GetSettingsCount(), 2) << "keys without a rule are not kept";
    // A number out of range is clamped, not dropped: 150 becomes 100.
    EXPECT_EQ(RemoteConfig::GetInt("chance", 50), 100);
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("hours", 4.0f), 2.5f);
    EXPECT_EQ(RemoteConfig::GetInt("other", 7), 7);

    // None of these leaves a usable setting: a fraction where a whole number is required, a key
    // without a rule, and nothing at all. The cache from the first reply must survive each one.
    for (const char* unusable : {R"({"chance": 2.5})", R"({"other": 3})", "{}"}) {
        NewLaunch();
        RemoteConfig::SetRules({{"chance", true, 0, 100}, {"hours", false, 0.25, 168}});
        Serve(unusable);
        FetchAndWait(server.Url("/config"));
        EXPECT_EQ(RemoteConfig::GetInt("chance", 50), 100) << unusable;
        EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("hours", 4.0f), 2.5f) << unusable;
    }
    NewLaunch();
    RemoteConfig::SetRules({{"chance", true, 0, 100}, {"hours", false, 0.25, 168}});
    // Extreme values are clamped to the nearer limit as well: the smallest 32-bit int becomes 0
    // and a number near the largest float becomes 168.
    Serve(R"({"chance": -2147483648, "hours": 3.4e38})");
    FetchAndWait(server.Url("/config"));
    EXPECT_EQ(RemoteConfig::GetInt("chance", 50), 0);
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloat("hours", 4.0f), 168.0f);
}

TEST_F(RemoteConfigTest, DamagedCacheIsIgnored) {
    // The closing brace is missing. The readable start of the text must not be used, so the count
    // stays 0.
    ASSERT_TRUE(DataFolder::WriteText(RemoteConfig::kCacheFile, "{\"gems_for_ad\": 3"));
    FetchAndWait("http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/config");
    EXPECT_EQ(RemoteConfig::GetSettingsCount(), 0);
}

TEST_F(RemoteConfigTest, SlowServerTimesOutAndTheCacheTakesOver) {
    ASSERT_TRUE(DataFolder::WriteText(RemoteConfig::kCacheFile, R"({"gems_for_ad": 31})"));
    auto start = std::chrono::steady_clock::now();
    // Calls Fetch directly and not through FetchAndWait, so the state during the transfer can be
    // checked.
    RemoteConfig::Fetch(server.Url("/slow"), 0.5f);
    EXPECT_TRUE(RemoteConfig::fetching());
    // The cache is not consulted while the request is still running; its value appears only after
    // the failure.
    EXPECT_EQ(RemoteConfig::GetSettingsCount(), 0);
    EXPECT_TRUE(PumpFramesUntil([] { return !RemoteConfig::fetching(); }, 10.0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(RemoteConfig::GetInt("gems_for_ad", 20), 31);
}

TEST_F(RemoteConfigTest, EmptyAddressMeansNoServiceAndNoRequest) {
    // A usable cache is present on purpose: with an empty address even that is not loaded, so the
    // count below stays 0.
    ASSERT_TRUE(DataFolder::WriteText(RemoteConfig::kCacheFile, R"({"gems_for_ad": 31})"));
    RemoteConfig::Fetch("");
    EXPECT_FALSE(RemoteConfig::fetching());
    // Several frames pass so that a request started by mistake has a chance to reach the server
    // and raise the hit count.
    Step(5);
    EXPECT_EQ(hits.load(), 0);
    EXPECT_EQ(RemoteConfig::GetSettingsCount(), 0);
}

}  // namespace
