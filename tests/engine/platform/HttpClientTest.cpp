// The HTTP client against a real local server: replies arrive on the main thread in a later frame,
// and every failure (refused, slow, oversized, wrong scheme) ends in an error text, never a hang.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::LocalHttpServer;
using testing_support::PumpFramesUntil;

namespace {

// Each test gets its own running server. There is no TearDown here: the server member's destructor
// releases held replies and joins the serving thread.
class HttpClientTest : public testing_support::EngineTest {
  protected:
    LocalHttpServer server;
    // Routes are registered before Start, because from then on the server's thread looks them up.
    // A failed ASSERT here skips the test body.
    void SetUp() override {
        EngineTest::SetUp();
        server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi there", "text/plain");
        });
        server.server().Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("gameid") + "|" + req.get_param_value("name"), "text/plain");
        });
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks for up to 5 s, far longer than the 0.5 s time-outs used against this route,
            // so the client has to give up first.
            server.HoldReply();
            res.set_content("late", "text/plain");
        });
        server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        ASSERT_TRUE(server.Start());
    }

    // Sends the request and runs frames until the callback has stored a reply. Returns nothing if
    // none came within 10 s, so callers assert on the result before reading through it.
    std::optional<HttpResponse> Run(HttpRequest req) {
        std::optional<HttpResponse> got;
        std::thread::id callbackThread;
        EXPECT_TRUE(HttpClient::Get().Send(std::move(req), [&](const HttpResponse& r) {
            got = r;
            callbackThread = std::this_thread::get_id();
        }));
        PumpFramesUntil([&] { return got.has_value(); }, 10.0);
        if (got) {
            EXPECT_EQ(callbackThread, std::this_thread::get_id()) << "callbacks belong to the main thread";
        }
        return got;
    }
};

TEST_F(HttpClientTest, GoodRepliesArriveInALaterFrame) {
    HttpRequest get;
    get.url = server.Url("/hello");
    auto r = Run(get);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok());
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "hi there");

    HttpRequest post;
    post.method = HttpRequest::Method::Post;
    post.url = server.Url("/form");
    // Sent unescaped, the second value would split at the ampersand into name "a b" and a further
    // field c with value "d".
    post.form = {{"gameid", "1032"}, {"name", "a b&c=d"}};  // must survive url-encoding
    r = Run(post);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "1032|a b&c=d");

    HttpRequest notFound;
    notFound.url = server.Url("/missing");
    r = Run(notFound);
    ASSERT_TRUE(r);
    // A 404 is still a complete exchange: the transport succeeded, while ok() also takes the
    // status into account.
    EXPECT_TRUE(r->transportOk);
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->status, 404);
}

TEST_F(HttpClientTest, CallbackWaitsForTheNextFrameDrain) {
    HttpRequest get;
    get.url = server.Url("/hello");
    bool done = false;
    HttpClient::Get().Send(get, [&](const HttpResponse&) { done = true; });
    // Give the worker ample time without running a frame: the reply must not run on its own.
    for (int i = 0; i < 200 && HttpClient::Get().inFlight() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop above waits at most 200 * 5 ms = 1 s. Even with the transfer finished by then, only
    // a frame may run the callback.
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
}

TEST_F(HttpClientTest, FailuresEndWithAnErrorText) {
    struct Case {
        const char* what;
        std::string url;
        // 1 << 20 is 1 MiB, which no reply here reaches. Only the oversized case sets a limit
        // below its reply: 1000 against 4096 bytes.
        size_t maxBytes;
    };
    const Case cases[] = {
        {"refused connection", "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/x",
         1u << 20},
        {"slow server", server.Url("/slow"), 1u << 20},
        {"oversized reply", server.Url("/big"), 1000},
        {"not a web address", "file:///etc/hostname", 1u << 20},
    };
    for (const Case& c : cases) {
        HttpRequest req;
        req.url = c.url;
        req.timeoutSeconds = 0.5f;
        req.connectTimeoutSeconds = 0.5f;
        req.maxReplyBytes = c.maxBytes;
        auto start = std::chrono::steady_clock::now();
        auto r = Run(req);
        ASSERT_TRUE(r) << c.what;
        EXPECT_FALSE(r->transportOk) << c.what;
        EXPECT_FALSE(r->ok()) << c.what;
        EXPECT_FALSE(r->error.empty()) << c.what;
        EXPECT_TRUE(r->body.empty()) << c.what;
        // The bound lies below the 5 s for which the slow route holds its reply, so waiting for
        // that reply would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << c.what;
    }
}

TEST_F(HttpClientTest, EmptyAddressSendsNothing) {
    HttpRequest req;
    bool ran = false;
    // An empty address is refused at once by the return value, unlike the file: address above,
    // which is accepted and then fails through the callback.
    EXPECT_FALSE(HttpClient::Get().Send(req, [&](const HttpResponse&) { ran = true; }));
    Step(3);
    EXPECT_FALSE(ran);
    EXPECT_EQ(HttpClient::Get().inFlight(), 0u);
}

TEST_F(HttpClientTest, CancelEndsATransferThatWaitsOnASilentServer) {
    testing_support::SilentListener silent;
    ASSERT_TRUE(silent.ok());
    HttpRequest req;
    req.url = silent.Url("/never");
    // Much longer than the 5 s bound below, so the time-out cannot be what ends the transfer.
    req.timeoutSeconds = 30.0f;
    std::atomic<bool> cancel{false};
    std::optional<HttpResponse> got;
    // Perform blocks its caller, so it gets a thread of its own. The result is read only after
    // join, which makes the plain optional sufficient, while the flag is shared during the
    // transfer and must be atomic.
    std::thread worker([&] { got = HttpClient::Perform(req, &cancel); });
    // Cancelling before the client has connected would not test a transfer that is already under
    // way.
    ASSERT_TRUE(silent.WaitForClient());
    auto start = std::chrono::steady_clock::now();
    cancel = true;
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->transportOk);
    EXPECT_EQ(got->error, "cancelled");
}

}  // namespace
