// The publisher's switch service, served locally: the form that is posted, the twice-encoded reply,
// and every way a reply can be wrong (each leaves the switches as they were).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <mutex>

#include "ads/AdsManagerInfo.h"
#include "ads/Const.h"
#include "ads/detail/DecimalText.h"
#include "engine/core/GameObject.h"
#include "engine/sequence/Sequence.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::LocalHttpServer;
using testing_support::PumpFramesUntil;

namespace {

// The reply body as the service sends it: a JSON string whose text is the record.
std::string TwiceEncoded(const std::string& record) {
    // Dumping a string value adds the outer quotes and escapes the inner ones: {"status":"1"} goes
    // out as "{\"status\":\"1\"}".
    return nlohmann::json(record).dump();
}

struct Switches {
    bool adShow, permanent_banner, forceToExit, autoVedio;
    bool operator==(const Switches&) const = default;
};
// The values are matched to the fields of Switches by position, so both lists must keep the same
// order.
Switches Read() {
    return {Const::adShow, Const::permanent_banner, Const::forceToExit, Const::autoVedio};
}

class RequestServerTest : public testing_support::EngineTest {
  protected:
    LocalHttpServer server;
    // Guards reply and postedForm, which the server's handler uses on another thread than the
    // test.
    std::mutex mutex;
    std::string reply;
    std::string postedForm;
    AdsManagerInfo* bridge = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Const::ResetSwitches();
        server.server().Post("/switches", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            postedForm = req.get_param_value("gameid") + "," + req.get_param_value("platid") + "," +
                         req.get_param_value("versionnumber");
            res.set_content(reply, "application/json");
        });
        // The held record has status 1, so adShow would turn on if this late answer were ever
        // applied.
        server.server().Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.HoldReply();
            res.set_content(TwiceEncoded(R"({"status":"1"})"), "application/json");
        });
        ASSERT_TRUE(server.Start());
        Const::SERVER_URL = server.Url("/switches");
        bridge = GameObject::Create("AdsManagerInfo")->AddComponent<AdsManagerInfo>();  // no host: closed
    }
    void TearDown() override {
        // The handlers capture this fixture, and mutex and reply are destroyed before server is,
        // so serving has to end here.
        server.Stop();
        Const::SERVER_URL.clear();
        // The timeout is static and outlives the fixture; without this the 0.5 set by one test
        // would carry over to the next.
        AdsManagerInfo::requestTimeoutSeconds = 10.0f;
        EngineTest::TearDown();
    }
    void Serve(std::string body) {
        std::lock_guard<std::mutex> lock(mutex);
        reply = std::move(body);
    }
    // Starts the request and pumps frames until its sequence ends. Running past the bound of 10.0
    // fails the test, so the switches read afterwards are the finished result.
    void RunRequest() {
        SequenceHandle h = StartSequence(bridge, bridge->RequestServer());
        EXPECT_TRUE(PumpFramesUntil([&] { return !h.running(); }, 10.0));
    }
};

TEST_F(RequestServerTest, PostsTheGamesIdsAndAppliesTheSwitches) {
    // The record's own status 1 turns adShow on and entry 1011 turns forceToExit on. The other two
    // switches have no entry here and stay false.
    Serve(TwiceEncoded(R"({"gameid":"1032","gamename":"x","platid":"1117","platname":"y","status":"1",
                          "data":{"1011":{"status":"1"}},"Versionnumber":"1100"})"));
    RunRequest();
    EXPECT_EQ(postedForm, "1032,1117,1100");
    EXPECT_EQ(Read(), (Switches{true, false, true, false}));

    // Later replies switch placements off again, and leave absent ones alone.
    Const::permanent_banner = true;
    // Entry 1011 now says 0 and clears forceToExit, and 1014 sets autoVedio. permanent_banner was
    // set by hand and has no entry, so it must still be true.
    Serve(TwiceEncoded(R"({"status":"1","data":{"1011":{"status":"0"},"1014":{"status":"1"}}})"));
    RunRequest();
    EXPECT_EQ(Read(), (Switches{true, true, false, true}));
}

TEST_F(RequestServerTest, RepliesThatAreWrongChangeNothing) {
    const std::string goodRecord = R"({"status":"1","data":{"1002":{"status":"1"}}})";
    // Several of these records have a good status of 1 and only one bad part further in. Even
    // adShow must stay false for them, so a record is applied whole or not at all.
    const std::string cases[] = {
        goodRecord,                                                        // not twice-encoded
        TwiceEncoded(R"({"status":"0","data":{"1002":{"status":"1"}}})"),  // advertising off
        TwiceEncoded(R"({"data":{"1002":{"status":"1"}}})"),               // no status at all
        TwiceEncoded(R"({"status":"yes","data":{"1002":{"status":"1"}}})"),
        TwiceEncoded(R"({"status":1,"data":{"1002":{"status":"1"}}})"),
        TwiceEncoded(R"({"status":"1","data":{"1002":{"status":"on"}}})"),
        TwiceEncoded(R"({"status":"1","data":{"1002":{"status":1}}})"),
        TwiceEncoded(R"({"status":"1","data":{"1002":"1"}})"),
        TwiceEncoded(R"({"status":"1","data":["1002"]})"),
        TwiceEncoded(R"({"status":"1","gameid":1032})"),
        TwiceEncoded("[1,2]"),
        TwiceEncoded("not json"),
        "\"unterminated",
        "",
        "<html>502 Bad Gateway</html>",
    };
    for (const std::string& body : cases) {
        // Each case starts from cleared switches, so a reply that wrongly took effect is reported
        // once and not again by the cases after it.
        Const::ResetSwitches();
        Serve(body);
        RunRequest();
        EXPECT_EQ(Read(), (Switches{false, false, false, false})) << body;
    }
}

TEST_F(RequestServerTest, TransportFailuresKeepTheSwitches) {
    // Short enough that the held reply runs into the timeout well before RunRequest gives up
    // pumping.
    AdsManagerInfo::requestTimeoutSeconds = 0.5f;
    // In turn: a server that does not answer in time, a port that refuses the connection, and a
    // path with no handler, which answers with an error status.
    for (const std::string& url :
         {server.Url("/slow"), "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/s",
          server.Url("/no-such-page")}) {
        Const::SERVER_URL = url;
        RunRequest();
        EXPECT_EQ(Read(), (Switches{false, false, false, false})) << url;
    }
}

TEST_F(RequestServerTest, NoAddressMeansNoRequest) {
    Const::SERVER_URL.clear();
    Serve(TwiceEncoded(R"({"status":"1"})"));
    SequenceHandle h = StartSequence(bridge, bridge->RequestServer());
    // The sequence is over as soon as it is started, without a single frame pumped: the missing
    // address is noticed before anything is awaited.
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(postedForm.empty());
    EXPECT_FALSE(Const::adShow);
}

TEST(DecimalText, OnlyWholeDecimalIntegers) {
    using ads_detail::ParseDecimalInt;
    // An empty optional means the text is refused. Spaces around the number and one leading sign
    // are accepted; a fraction, a hex prefix, trailing letters or a second sign are not.
    // 2147483647 is the largest int and passes, while 99999999999 does not fit and is refused
    // instead of being cut down.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1},
        {"0", 0},
        {"-7", -7},
        {" 8 ", 8},
        {"+9", 9},
        {"", {}},
        {" ", {}},
        {"1.0", {}},
        {"0x1", {}},
        {"1a", {}},
        {"+-1", {}},
        {"--1", {}},
        {"99999999999", {}},
        {"2147483647", 2147483647},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(ParseDecimalInt(text), want) << '"' << text << '"';
}

}  // namespace
