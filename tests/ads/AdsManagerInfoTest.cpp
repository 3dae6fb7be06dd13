// The advertising bridge against an in-process host that answers from its own thread: start-up,
// pending callbacks, strict checking of host messages, and the no-host (desktop) case.

#include <gtest/gtest.h>

#include <thread>

#include "ads/AdsManagerInfo.h"
#include "ads/Const.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HostBridge.h"
#include "tests/ads/InProcessHost.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::InProcessHost;

namespace {

// The scope ends on return, so the bridge has been through Awake with the given isOpen by the time
// the caller has the pointer; tests read hasInit straight away.
AdsManagerInfo* MakeBridge(bool isOpen = true) {
    Engine::BuildScope scope;  // fields first, as the editor would set them, then Awake
    auto* bridge = GameObject::Create("AdsManagerInfo")->AddComponent<AdsManagerInfo>();
    bridge->isOpen = isOpen;
    return bridge;
}

// Attaches the host before a test makes its bridge, so the bridge finds it at start-up. Tests
// queue callbacks that bump the counters, let the host answer, and step a frame to have the answer
// delivered.
class AdsBridgeTest : public testing_support::EngineTest {
  protected:
    std::shared_ptr<InProcessHost> host;
    AdsManagerInfo* bridge = nullptr;
    int success = 0, fail = 0;
    std::thread::id callbackThread;

    void SetUp() override {
        EngineTest::SetUp();
        // The switches are static, so a value such as forceToExit set by one test would otherwise
        // carry over into the next.
        Const::ResetSwitches();
        host = InProcessHost::Attach();
    }
    void TearDown() override {
        // The host's thread stops first, so it cannot still be answering while the link and the
        // engine are taken down.
        host->StopThread();
        HostBridge::ResetForTests();
        EngineTest::TearDown();
    }
    // The host answers on its thread; the game sees it at the next frame's drain.
    void HostSays(const std::string& message) {
        host->Reply(message);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(host->Flush());
        Step();
    }
    // The callback captures the fixture and also records the thread it ran on, for the test that
    // checks delivery on the main thread.
    std::function<void()> CountSuccess() {
        return [this] {
            success++;
            callbackThread = std::this_thread::get_id();
        };
    }
};

TEST_F(AdsBridgeTest, StartUpRegistersTheListenerAndSendsInitOnce) {
    // Set before the bridge exists, because the init message goes out during start-up and carries
    // the switch as "exit":"1".
    Const::forceToExit = true;
    bridge = MakeBridge();
    EXPECT_EQ(AdsManagerInfo::Instance.get(), bridge);
    EXPECT_TRUE(bridge->isOpen);
    EXPECT_TRUE(bridge->hasInit);
    ASSERT_TRUE(host->listener());
    // Only the last part of the dotted interface name is checked; its package may change freely.
    const std::string name = host->listener()->interfaceName();
    EXPECT_EQ(name.substr(name.rfind('.') + 1), "ExActivityListener");
    EXPECT_EQ(host->received(), (std::vector<std::string>{R"({"cmd":"2","exit":"1"})"}));
    // Init has already been sent, so asking again must add no second message.
    bridge->checkInit();
    EXPECT_EQ(host->received().size(), 1u);

    // Null callbacks still send their commands. The five calls add four messages, because
    // PlayAdsVideoFail only takes a handler and tells the host nothing.
    bridge->PlayAdsVideo(nullptr);
    bridge->AddInsertScreenAds(nullptr);
    bridge->ShowBanner(nullptr);
    bridge->HideBanner(nullptr);
    bridge->PlayAdsVideoFail([] {});
    EXPECT_EQ(host->received(),
              (std::vector<std::string>{R"({"cmd":"2","exit":"1"})", R"({"cmd":"6"})", R"({"cmd":"7"})",
                                        R"({"cmd":"10"})", R"({"cmd":"11"})"}));
}

TEST_F(AdsBridgeTest, VideoRewardFromTheHostThreadRunsOnceOnTheMainThread) {
    bridge = MakeBridge();
    bridge->PlayAdsVideo(CountSuccess());
    // Spelled out instead of using HostSays, to look at the counter between the host's reply and
    // the frame that delivers it.
    host->Reply(R"({"cmd":"8","flag":"1"})");
    ASSERT_TRUE(host->Flush());
    EXPECT_EQ(success, 0) << "nothing runs on the host's thread";
    Step();
    EXPECT_EQ(success, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // The first reward emptied the pending slot, so a repeated reply finds nothing to run.
    HostSays(R"({"cmd":"8","flag":"1"})");
    EXPECT_EQ(success, 1);
}

TEST_F(AdsBridgeTest, OnlyTheLatestRequestsCallbackRuns) {
    bridge = MakeBridge();
    int first = 0;
    bridge->PlayAdsVideo([&] { first++; });
    // The second request replaces the callback of the first, so a single reward pays out once, and
    // to the newer one.
    bridge->PlayAdsVideo(CountSuccess());
    HostSays(R"({"cmd":"8","flag":"1"})");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(success, 1);
}

// Each row gives a message, the callbacks it should run and whether the success callback stays
// pending. For "8" a flag other than "1" does nothing, while for "9" a missing or "0" flag counts
// as a failure and keeps the success callback. Values must be JSON strings: "9" with a null flag
// is refused outright, not read as a missing flag.
TEST_F(AdsBridgeTest, HostMessagesDecideWhatRuns) {
    struct Case {
        const char* message;
        int success, fail;
        bool stillPending;
    };
    const Case cases[] = {
        {R"({"cmd":"8","flag":"1"})", 1, 0, false},
        {R"({"cmd":"8","flag":"0"})", 0, 0, true},
        {R"({"cmd":"8"})", 0, 0, true},
        {R"({"cmd":"8","flag":"true"})", 0, 0, true},
        {R"({"cmd":"9","flag":"1"})", 1, 0, false},
        {R"({"cmd":"9","flag":"0"})", 0, 1, true},
        {R"({"cmd":"9"})", 0, 1, true},
        {R"({"flag":"1","cmd":"9","extra":"x"})", 1, 0, false},
        // Garbage and strays change nothing.
        {R"({})", 0, 0, true},
        {R"({"cmd":"5","flag":"1"})", 0, 0, true},
        {R"({"cmd":"6","flag":"1"})", 0, 0, true},
        {R"({"cmd":"abc","flag":"1"})", 0, 0, true},
        {R"({"cmd":"8.0","flag":"1"})", 0, 0, true},
        {R"({"cmd":"99999999999","flag":"1"})", 0, 0, true},
        {R"({"cmd":8,"flag":"1"})", 0, 0, true},
        {R"({"cmd":"8","flag":1})", 0, 0, true},
        {R"({"cmd":"9","flag":null})", 0, 0, true},
        {R"(["cmd","8"])", 0, 0, true},
        {R"("{\"cmd\":\"8\",\"flag\":\"1\"}")", 0, 0, true},
        {"not json", 0, 0, true},
        {"", 0, 0, true},
    };
    bridge = MakeBridge();
    for (const Case& c : cases) {
        // All rows share one bridge, so the counts and failure handlers start afresh. A success
        // callback left pending by the previous row is replaced by the new request, which keeps
        // the expected count at 1.
        success = fail = 0;
        bridge->onRewardedFail.Clear();
        bridge->AddInsertScreenAds(CountSuccess());
        int id = bridge->onRewardedFail.Add([this] { fail++; });
        HostSays(c.message);
        EXPECT_EQ(success, c.success) << c.message;
        EXPECT_EQ(fail, c.fail) << c.message;
        EXPECT_EQ(!bridge->onRewardedSuccessful.empty(), c.stillPending) << c.message;
        bridge->onRewardedFail.Remove(id);
    }
}

TEST_F(AdsBridgeTest, OversizedHostMessageIsRefusedUnread) {
    bridge = MakeBridge();
    bridge->PlayAdsVideo(CountSuccess());
    // The padding alone is as long as the limit, so the whole message exceeds it. The rest is a
    // valid reward, which leaves size as the reason for refusal.
    std::string padded =
        R"({"cmd":"8","flag":"1","pad":")" + std::string(AdsManagerInfo::kMaxHostMessageBytes, 'x') + "\"}";
    HostSays(padded);
    EXPECT_EQ(success, 0);
    EXPECT_FALSE(bridge->onRewardedSuccessful.empty());
}

TEST_F(AdsBridgeTest, ClosedBridgeSendsNothingAndRunsNothing) {
    bridge = MakeBridge(/*isOpen=*/false);
    bridge->PlayAdsVideo(CountSuccess());
    bridge->AddInsertScreenAds(CountSuccess());
    bridge->checkInit();  // hasInit is set, but nothing may reach a closed host link
    EXPECT_TRUE(host->received().empty());
    EXPECT_EQ(host->listenerCalls(), 0);
    // Calls the entry point directly, past the host link, to show that the closed bridge itself
    // ignores a valid reward.
    bridge->ReceiveJavaMessage(R"({"cmd":"8","flag":"1"})");
    EXPECT_EQ(success, 0);
}

TEST_F(AdsBridgeTest, WithoutAHostEveryRequestIsANoOp) {
    // Drops the host that SetUp attached; this must come before MakeBridge, as the bridge looks
    // for one at start-up.
    HostBridge::ResetForTests();
    bridge = MakeBridge();
    // MakeBridge asked for an open bridge, so it closed itself on finding no host. The request
    // below is then dropped, not kept pending for a reply that cannot come.
    EXPECT_FALSE(bridge->isOpen);
    EXPECT_FALSE(bridge->hasInit);
    bridge->PlayAdsVideo(CountSuccess());
    EXPECT_TRUE(bridge->onRewardedSuccessful.empty());
    EXPECT_TRUE(host->received().empty());
}

TEST_F(AdsBridgeTest, OneBridgeSurvivesSceneLoadsAndTalksToTheHostOnce) {
    // Every load of this scene builds another bridge, so the second load tests that the newcomer
    // gives way to the one that survived.
    SceneManager::Register("Game", [] { MakeBridge(); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Game"));
    AdsManagerInfo* first = AdsManagerInfo::Instance.get();
    ASSERT_TRUE(first);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Game"));
    Step();
    EXPECT_EQ(AdsManagerInfo::Instance.get(), first);
    EXPECT_EQ(Engine::Get().FindObjectsOfType<AdsManagerInfo>().size(), 1u);
    // One listener call and one message in total: the duplicate must neither register nor send
    // init before it goes.
    EXPECT_EQ(host->listenerCalls(), 1);
    EXPECT_EQ(host->received().size(), 1u);
}

TEST_F(AdsBridgeTest, HostCanCallTheRewardEntryPointsByName) {
    bridge = MakeBridge();
    bridge->PlayAdsVideo(CountSuccess());
    bridge->onRewardedFail.Add([this] { fail++; });
    // The entry points are looked up by string, so renaming either method breaks this without a
    // compile error. Each one runs its own slot and leaves it empty.
    bridge->Invoke("ReceiveVideoReward", 0.0f);
    bridge->Invoke("ReceiveVideoFail", 0.0f);
    Step(2);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 1);
    EXPECT_TRUE(bridge->onRewardedSuccessful.empty());
    EXPECT_TRUE(bridge->onRewardedFail.empty());
}

}  // namespace
