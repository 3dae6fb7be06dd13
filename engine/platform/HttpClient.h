#pragma once
// HTTP over libcurl on worker threads. Nothing here blocks a frame: Send returns at once and its
// callback runs on the main thread during a later frame (through MainThreadQueue). Only http and
// https are spoken, every transfer has bounded time-outs, and replies are capped in size, so a slow
// or hostile server costs a worker thread for a bounded time and never the game.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    // Posted url-encoded ("application/x-www-form-urlencoded") when not empty; `body` is ignored then.
    std::vector<std::pair<std::string, std::string>> form;
    std::string body;
    std::string contentType = "application/octet-stream";
    float connectTimeoutSeconds = 5.0f;  // seconds to establish the connection, > 0
    float timeoutSeconds = 10.0f;        // seconds for the whole transfer, > 0
    size_t maxReplyBytes = 1u << 20;     // longer replies fail with an error instead of filling memory
};

struct HttpResponse {
    bool transportOk = false;  // a complete HTTP reply arrived (of any status)
    long status = 0;           // HTTP status code when transportOk
    std::string body;
    std::string error;  // transport error text when !transportOk, or the reason a reply was refused
    bool ok() const { return transportOk && status >= 200 && status < 300; }
};

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient& Get();

    // Queues the request for a worker thread; `done` runs on the main thread. An empty address means
    // no service: nothing is sent, `done` never runs and Send returns false.
    bool Send(HttpRequest request, Callback done);

    // The transfer itself, blocking the calling thread. For worker threads only (never the main
    // thread). `cancel`, when given and set, aborts the transfer within a few hundredths of a second,
    // also while it waits on a server that does not answer.
    static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

    // Requests queued or running.
    size_t inFlight() const;

    // Aborts running transfers and stops the workers; later Sends are refused. Called at exit.
    void Shutdown();

    ~HttpClient();

  private:
    HttpClient();
    struct Job {
        HttpRequest request;
        Callback done;
    };
    void WorkerLoop();

    static constexpr int kWorkers = 3;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> workers_;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> inFlight_{0};
};

}  // namespace engine
