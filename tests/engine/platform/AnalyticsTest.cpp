// Analytics events as JSON lines in the data folder, and their batched upload to a local server
// that accepts, fails, refuses or stalls.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/platform/Analytics.h"
#include "engine/platform/DataFolder.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/support/ScratchDataFolder.h"

using namespace engine;
using nlohmann::json;
using testing_support::LocalHttpServer;

namespace {

// Runs Analytics against a real HTTP server in the same process, with one route that accepts, one
// that answers 500 and one that stalls. TearDown stops both before the members are destroyed, so
// the data folder and the server outlive the background work that uses them.
class AnalyticsTest : public ::testing::Test {
  protected:
    LocalHttpServer server;
    // Guards batches, which the server's handler threads fill while the test thread reads.
    std::mutex mutex;
    std::vector<std::vector<json>> batches;  // what the server took, batch by batch
    // Each case its own folder: a late background write of one cannot land in the next.
    testing_support::ScratchDataFolder dataFolder{
        "an-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};

    void SetUp() override {
        // Parses the whole body before taking the lock, so the lock is held just for the move and
        // a batch appears in the list complete or not at all.
        server.server().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            std::vector<json> batch;
            std::istringstream in(req.body);
            for (std::string line; std::getline(in, line);)
                batch.push_back(json::parse(line));
            std::lock_guard<std::mutex> lock(mutex);
            batches.push_back(std::move(batch));
            res.set_content("ok", "text/plain");
        });
        server.server().Post("/broken",
                             [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // The failing-server test relies on this reply coming later than the 0.5 s time-out set in
        // Upload.
        server.server().Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.HoldReply();
            res.set_content("ok", "text/plain");
        });
        // Start comes after the routes are registered, and a failure here skips the test body.
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        // Analytics goes first because stopping makes one last upload attempt, which should still
        // find the server running.
        Analytics::Stop();
        server.Stop();
    }
    // Reads what is on disk now, so call it after Flush or Stop. A missing file gives an empty
    // list, while a line that is not valid JSON throws and fails the test.
    static std::vector<json> FileEvents() {
        std::vector<json> out;
        std::ifstream in(DataFolder::FullPath(Analytics::kEventsFile));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(json::parse(line));
        return out;
    }
    // Flattens the batches in order of arrival into a copy. It takes the mutex itself, and
    // std::mutex is not recursive, so a test must not already hold the lock when calling it.
    std::vector<json> Uploaded() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<json> all;
        for (auto& b : batches)
            all.insert(all.end(), b.begin(), b.end());
        return all;
    }
    Analytics::Config Upload(const std::string& path, int batch = 50) {
        Analytics::Config c;
        c.uploadUrl = server.Url(path);
        c.batchSize = batch;
        c.uploadIntervalSeconds = 600.0f;  // only batches and flushes upload during a test
        c.requestTimeoutSeconds = 0.5f;
        return c;
    }
};

TEST_F(AnalyticsTest, EventsBecomeJsonLines) {
    Analytics::Start();
    Analytics::LevelStart(3);
    Analytics::LevelComplete(3);
    Analytics::LevelFail(4);
    Analytics::LevelUp(4);
    Analytics::TutorialStart();
    Analytics::TutorialComplete();
    Analytics::StoreOpened();
    Analytics::ItemAcquired(AnalyticsCurrency::Soft, "Speedy", 1, "boat_speedy");
    Analytics::SocialShare("Instagram");
    Analytics::CustomEvent("mission_completed", {{"Set number", 2}, {"Mission number", "1"}});
    Analytics::CustomEvent("rate_click");
    ASSERT_TRUE(Analytics::Flush());

    // Listed in the order of the calls above, since the file must keep it. An event without
    // parameters is still expected to carry an empty object rather than null. The amount passed as
    // 1 matches 1.0 because nlohmann compares numbers by value.
    const std::pair<const char*, json> want[] = {
        {"level_start", {{"level", 3}}},
        {"level_complete", {{"level", 3}}},
        {"level_fail", {{"level", 4}}},
        {"level_up", {{"level", 4}}},
        {"tutorial_start", json::object()},
        {"tutorial_complete", json::object()},
        {"store_opened", json::object()},
        {"item_acquired",
         {{"currency", "soft"}, {"context", "Speedy"}, {"amount", 1.0}, {"item", "boat_speedy"}}},
        {"social_share", {{"network", "Instagram"}}},
        {"mission_completed", {{"Set number", 2}, {"Mission number", "1"}}},
        {"rate_click", json::object()},
    };
    auto events = FileEvents();
    // Stops the test on a mismatch, so the loop cannot index past the end of want.
    ASSERT_EQ(events.size(), std::size(want));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["event"], want[i].first);
        EXPECT_EQ(events[i]["params"], want[i].second) << want[i].first;
        EXPECT_TRUE(events[i]["time"].is_string());
        EXPECT_EQ(events[i]["session"], events[0]["session"]);
    }
}

TEST_F(AnalyticsTest, UnusableCustomEventsAreDropped) {
    Analytics::Start();
    Analytics::CustomEvent("");
    Analytics::CustomEvent(std::string(65, 'x'));
    Analytics::CustomEvent("bad\nname");
    Analytics::CustomEvent("list_params", json::array({1, 2}));
    Analytics::CustomEvent("text_params", "x");
    // nlohmann's dump throws on invalid UTF-8 by default, so the text has to be repaired for the
    // line to be written. Coming last, this event also shows that the five refused ones did not
    // stop the log.
    Analytics::CustomEvent("odd_text", {{"item", "\xff\xfe"}});  // invalid UTF-8 is kept, repaired
    ASSERT_TRUE(Analytics::Flush());
    auto events = FileEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "odd_text");
}

TEST_F(AnalyticsTest, EventsBeforeStartAreWrittenOnStart) {
    Analytics::LevelStart(7);
    // With nothing started to write the event, Flush gives up after its 0.1 s and returns false.
    // The event stays queued, as the file shows after Start.
    EXPECT_FALSE(Analytics::Flush(0.1f));
    Analytics::Start();
    ASSERT_TRUE(Analytics::Flush());
    auto events = FileEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["level"], 7);
}

TEST_F(AnalyticsTest, UploadsInBatchesAndEmptiesTheFile) {
    Analytics::Start(Upload("/events", 3));
    for (int i = 1; i <= 7; ++i)
        Analytics::LevelStart(i);
    ASSERT_TRUE(Analytics::Flush());
    // Fetched before the lock below is taken, because Uploaded locks the same mutex. Seven events
    // at three per batch need at least three requests, for example 3, 3 and 1.
    auto sent = Uploaded();
    ASSERT_EQ(sent.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sent[i]["params"]["level"], i + 1) << "order kept";
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& b : batches)
        EXPECT_LE(b.size(), 3u);
    EXPECT_TRUE(FileEvents().empty());
}

TEST_F(AnalyticsTest, FailingServersKeepTheEventsForLater) {
    const std::string failing[] = {"/broken", "/slow", ""};  // "" stands for a refused connection
    for (const std::string& path : failing) {
        auto config = Upload(path);
        if (path.empty())
            config.uploadUrl = "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort());
        Analytics::Start(config);
        Analytics::LevelFail(1);
        // True although the upload fails: Flush reports that the events are on disk, not that a
        // server took them.
        ASSERT_TRUE(Analytics::Flush()) << path;
        Analytics::Stop();
    }
    // One event per round, and each later round starts with those left by the earlier ones. Three
    // therefore means that no failed attempt lost or doubled an event.
    EXPECT_EQ(FileEvents().size(), 3u);
    EXPECT_TRUE(Uploaded().empty());

    Analytics::Start(Upload("/events"));
    ASSERT_TRUE(Analytics::Flush());
    EXPECT_EQ(Uploaded().size(), 3u);
    EXPECT_TRUE(FileEvents().empty());
}

TEST_F(AnalyticsTest, DamagedLinesAreNotUploaded) {
    // Written before Start, so it stands for a file left by an earlier run whose last line was cut
    // short.
    ASSERT_TRUE(DataFolder::WriteText(
        Analytics::kEventsFile, "{\"event\":\"level_start\",\"params\":{\"level\":1}}\n{\"event\":\"lev\n"));
    Analytics::Start(Upload("/events"));
    ASSERT_TRUE(Analytics::Flush());
    auto sent = Uploaded();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["event"], "level_start");
    // The damaged line must go as well; left in place it would be met again at the next upload,
    // and FileEvents would throw on it.
    EXPECT_TRUE(FileEvents().empty());
}

TEST_F(AnalyticsTest, FileIsCappedByDroppingTheOldest) {
    Analytics::Config c;
    c.maxFileBytes = 4000;
    Analytics::Start(c);
    for (int i = 0; i < 200; ++i) {
        Analytics::LevelStart(i);
        // Flushes after every 20th event, at i = 19, 39 and so on up to 199, so the cap is met
        // repeatedly while the file grows and the last event is on disk before the checks.
        if (i % 20 == 19) {
            ASSERT_TRUE(Analytics::Flush());
        }
    }
    auto events = FileEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_LE(std::filesystem::file_size(DataFolder::FullPath(Analytics::kEventsFile)), 4000u);
    EXPECT_EQ(events.back()["params"]["level"], 199);
    // Event and parameters alone take over 40 bytes a line, so 200 lines exceed 8000 bytes and the
    // 4000 byte cap must have pushed out the first ones.
    EXPECT_GT(events.front()["params"]["level"], 0);
}

// A server that takes the upload and never answers must not hold the exit: the old exit waited out
// the running upload's whole time-out (10 s) and then tried once more for 2 s.
TEST_F(AnalyticsTest, ExitGivesUpAnUploadToAServerThatNeverAnswers) {
    testing_support::SilentListener silent;
    ASSERT_TRUE(silent.ok());
    Analytics::Config c;
    c.uploadUrl = silent.Url("/events");
    c.batchSize = 1;  // the first event starts an upload
    c.uploadIntervalSeconds = 600.0f;
    c.requestTimeoutSeconds = 10.0f;  // as the game runs
    Analytics::Start(c);
    Analytics::LevelStart(1);
    // Makes sure that Stop meets a request in progress; without the wait it might run before the
    // upload began and test the idle case instead.
    ASSERT_TRUE(silent.WaitForClient()) << "the upload is under way";

    auto start = std::chrono::steady_clock::now();
    Analytics::Stop();
    auto took = std::chrono::steady_clock::now() - start;
    // Half the 10 s request time-out, so Stop can pass only by cutting the running upload short.
    EXPECT_LT(took, std::chrono::seconds(5));
    RecordProperty("stop_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    EXPECT_FALSE(Analytics::running());
    ASSERT_EQ(FileEvents().size(), 1u) << "the event waits for the next launch";

    // Stopping while idle: only the last attempt meets the silent server.
    c.batchSize = 50;
    // The event kept from the first round is still in the file, which is why two are expected at
    // the end.
    Analytics::Start(c);
    Analytics::LevelStart(2);
    start = std::chrono::steady_clock::now();
    Analytics::Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(FileEvents().size(), 2u);
}

}  // namespace
