/*
 * Runs HTTP transfers with libcurl on up to three worker threads. Send queues a job and starts a
 * worker when the load calls for one; the worker takes the job, runs the blocking transfer and
 * posts the callback to the main-thread queue. Perform runs the same transfer directly on the
 * calling thread. The job queue and the worker list are guarded by one mutex, while a file-wide
 * stop flag reaches transfers already running.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {

namespace {

// What the curl callbacks need of one transfer. It lives on the stack of PerformWith, which
// outlasts the transfer; either flag pointer may be null.
struct Transfer {
    std::string body;
    size_t limit = 0;
    bool overflow = false;
    const std::atomic<bool>* cancel = nullptr;
    const std::atomic<bool>* stopping = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The block is refused whole, before it is stored. With a limit of 1048576 and 1040000 bytes
    // held, a block of 16384 would make 1056384 and stops the transfer; reaching the limit exactly
    // is still allowed.
    if (t->body.size() + n > t->limit) {
        t->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

bool Cancelled(const Transfer& t) {
    return (t.cancel && t.cancel->load()) || (t.stopping && t.stopping->load());
}

// A non-zero return makes curl end with CURLE_ABORTED_BY_CALLBACK, the same code RunCancellable
// sets itself, so both ways of cancelling read alike to the caller.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return Cancelled(*static_cast<Transfer*>(user)) ? 1 : 0;
}

// How often a transfer that is waiting on the network looks at its cancel flags. libcurl's own
// progress callback slows to about once a second while nothing arrives, which is what a slow server
// gives; an exit must not wait that long for a transfer it has already given up on.
constexpr int kCancelPollMs = 25;

// Runs the transfer on a multi handle so the wait for the network wakes every kCancelPollMs.
CURLcode RunCancellable(CURL* curl, const Transfer& t) {
    CURLM* multi = curl_multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        curl_multi_cleanup(multi);
        return CURLE_FAILED_INIT;
    }
    CURLcode rc = CURLE_OK;
    bool done = false;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            rc = CURLE_RECV_ERROR;
            break;
        }
        int left = 0;
        // On a multi handle the result of a transfer comes only through these messages, so they
        // are read before the loop decides whether to stop.
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) {
                rc = msg->data.result;
                done = true;
            }
        if (done || running == 0) break;
        // Looked at after the messages, so a transfer that has just finished keeps its own result.
        if (Cancelled(t)) {
            rc = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, kCancelPollMs, nullptr) != CURLM_OK) {
            rc = CURLE_RECV_ERROR;
            break;
        }
    }
    // The easy handle is detached before the multi handle goes; it still belongs to the caller,
    // which reads the status from it and frees it.
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return rc;
}

// Percent-encodes one form name or value, so "a b&c" becomes "a%20b%26c" and cannot be taken for a
// separator. A failed escape gives an empty string.
std::string Escape(CURL* curl, const std::string& s) {
    char* e = curl_easy_escape(curl, s.c_str(), static_cast<int>(s.size()));
    std::string out = e ? e : "";
    curl_free(e);
    return out;
}

// Seconds to whole milliseconds, capped at an hour: 0.5 gives 500, 0 or a negative value gives the
// fallback, and 9999 gives 3600000. The result matters because curl reads a time-out of 0 as its
// own default, not as "at once".
long Millis(float seconds, float fallback) {
    if (!(seconds > 0.0f)) seconds = fallback;  // also catches NaN
    return static_cast<long>(std::min(seconds, 3600.0f) * 1000.0f);
}

// Outside the class because Perform is static and its transfers must also end when the client
// shuts down.
std::atomic<bool> g_stopping{false};

HttpResponse PerformWith(const HttpRequest& req, const std::atomic<bool>* cancel) {
    HttpResponse res;
    CURL* curl = curl_easy_init();
    if (!curl) {
        res.error = "cannot start a transfer";
        return res;
    }
    Transfer t;
    t.limit = req.maxReplyBytes;
    t.cancel = cancel;
    t.stopping = &g_stopping;
    char errbuf[CURL_ERROR_SIZE] = {0};
    std::string formBody;

    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    // Only the web protocols: an address from a setting must not reach file:// or anything else.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required with threads
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(req.connectTimeoutSeconds, 5.0f));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(req.timeoutSeconds, 10.0f));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Wakeflip");

    curl_slist* headers = nullptr;
    if (req.method == HttpRequest::Method::Post) {
        if (!req.form.empty()) {
            // The fields {"name", "A&B"} and {"n", "3"} become "name=A%26B&n=3".
            for (const auto& [k, v] : req.form) {
                if (!formBody.empty()) formBody += '&';
                formBody += Escape(curl, k) + "=" + Escape(curl, v);
            }
            headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        } else {
            formBody = req.body;
            headers = curl_slist_append(headers, ("Content-Type: " + req.contentType).c_str());
        }
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying the text, which is why formBody is declared
        // outside the branch and left alone until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, formBody.c_str());
        // An explicit size lets a body that contains zero bytes go out whole.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(formBody.size()));
        // Servers that do not answer "100 Continue" would otherwise cost a second per post.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    CURLcode rc = RunCancellable(curl, t);
    if (rc == CURLE_OK) {
        // Any complete reply counts here, a 404 included; ok() is what looks at the status.
        res.transportOk = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &res.status);
        res.body = std::move(t.body);
    } else if (t.overflow) {
        // Tested ahead of the curl code, which for a refused block is just a general write error.
        res.error = "reply larger than " + std::to_string(req.maxReplyBytes) + " bytes";
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        res.error = "cancelled";
    } else {
        res.error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
    }
    // curl does not copy the header list either, so it is freed only now, after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return res;
}

}  // namespace

HttpClient& HttpClient::Get() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // Made first, so it is destroyed after the workers that post into it have stopped.
    MainThreadQueue::Get();
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    Shutdown();
    curl_global_cleanup();
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
    if (request.url.empty()) {
        HttpResponse r;
        r.error = "no address";
        return r;
    }
    return PerformWith(request, cancel);
}

// When this returns false the callback is dropped without being called.
bool HttpClient::Send(HttpRequest request, Callback done) {
    if (request.url.empty()) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
        Log::Warning("HTTP: shutting down, request to ", request.url, " not sent");
        return false;
    }
    jobs_.push_back({std::move(request), std::move(done)});
    // Counts this job before the check below. With one worker busy, a second job makes 2 > 1 and
    // starts another worker; with three workers the job waits in the queue.
    inFlight_++;
    // One more worker while there is queued work, so one slow server does not hold up the rest.
    if (workers_.size() < static_cast<size_t>(kWorkers) && inFlight_ > workers_.size()) {
        workers_.emplace_back([this] { WorkerLoop(); });
    }
    wake_.notify_one();
    return true;
}

void HttpClient::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over queued work: the jobs still waiting are not started.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run without the lock, so Send and the other workers go on during a slow transfer.
        HttpResponse res = PerformWith(job.request, nullptr);
        if (job.done) {
            // Shared, so copying the posted closure copies a pointer and not the whole reply.
            auto shared = std::make_shared<HttpResponse>(std::move(res));
            MainThreadQueue::Get().Post([done = std::move(job.done), shared] { done(*shared); });
        }
        // Lowered after the post, so a count of zero means the callbacks have been handed over,
        // though they may not have run yet.
        inFlight_--;
    }
}

size_t HttpClient::inFlight() const {
    return inFlight_.load();
}

void HttpClient::Shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        g_stopping = true;
        // Queued jobs leave the count here, since no worker will do it for them; their callbacks
        // do not run. Running jobs are still counted down by their own workers.
        inFlight_ -= jobs_.size();
        jobs_.clear();
    }
    wake_.notify_all();
    // Joined without the lock, which a worker needs in order to wake and see the flag. The list
    // cannot grow meanwhile, because Send refuses once stopping_ is set.
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
}

}  // namespace engine
