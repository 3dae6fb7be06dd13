/*
 * Stamps game events as JSON, keeps them in a file with one event per line, and posts that file in
 * batches to a configured address. Callers go through Emit or CustomEvent to Service::Record,
 * which only puts a string in a memory queue, so game code waits for neither disk nor network. One
 * background thread runs the rest: Run swaps the queue out, Append adds it to the file, and
 * UploadAll sends lines and cuts them from the file once the server accepts them. Events recorded
 * before Start wait in the queue for the first round, and lines left from an earlier launch go out
 * with later uploads.
 */
#include "engine/platform/Analytics.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr size_t kMaxQueued = 10000;  // events held in memory while the thread is busy or absent
// Real seconds an exit may spend on the last upload. Kept under a second with room for the HTTP
// workers' own shutdown, which follows.
constexpr double kExitNetworkSeconds = 0.75;

// UTC time with milliseconds. The remainder of the whole millisecond count gives the fraction: a
// count ending in 1234567 prints .567.
std::string NowIso() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// Sixteen hex digits, zero-padded, so the text has a fixed length; with the terminator it needs 17
// of the 20 bytes.
std::string NewSessionId() {
    std::random_device rd;
    std::uniform_int_distribution<unsigned long long> d;
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", d(rd));
    return buf;
}

// Skips empty lines, so counts and indexes taken from the result refer to events and not to raw
// lines of the file. A file that cannot be opened gives an empty list.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Writes lines[from] onwards to a temporary file and renames it over the old one, so a crash
// midway leaves the old file whole. A from equal to the size leaves an empty file. False means the
// file at path was not replaced.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines, size_t from) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (size_t i = from; i < lines.size(); ++i)
            out << lines[i] << '\n';
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// The single owner of queue, file and thread. The file is touched only by the background thread,
// so it needs no lock; what callers and the thread share sits behind mutex_, except cancel_, which
// is atomic because it is raised while an upload runs unlocked.
class Service {
  public:
    static Service& Get() {
        static Service s;
        return s;
    }
    ~Service() { Stop(); }

    void Record(json event) {
        std::lock_guard<std::mutex> lock(mutex_);
        event["time"] = NowIso();
        event["session"] = session_;
        // At the limit the oldest event makes room, so the queue stays at 10000. The dropped one
        // remains counted in recorded_, which does no harm to Flush: it compares totals, not queue
        // lengths. The warning appears once per process, as its flag is not reset.
        if (queue_.size() >= kMaxQueued) {
            if (!overflowLogged_) Log::Warning("Analytics: too many events waiting; dropping the oldest");
            overflowLogged_ = true;
            queue_.pop_front();
        }
        // Replace invalid UTF-8 rather than throw: an odd boat name must not lose the event.
        queue_.push_back(event.dump(-1, ' ', false, json::error_handler_t::replace));
        recorded_++;
        wake_.notify_all();
    }

    // Stop comes before the lock because it takes the same mutex and joins the old thread. After
    // that nothing else reads config_ and path_, so they can be replaced here and then read by the
    // new thread without locking.
    void Start(Analytics::Config config) {
        Stop();
        std::string path = DataFolder::FullPath(Analytics::kEventsFile);
        std::lock_guard<std::mutex> lock(mutex_);
        if (path.empty()) {
            Log::Warning("Analytics: no data folder; events are not kept");
            return;
        }
        // Keeps a batch between 1 and 1000: 0 becomes 1, since an empty batch would never shorten
        // the file.
        config.batchSize = std::clamp(config.batchSize, 1, 1000);
        // Written as a negated comparison so that NaN falls back to the default along with zero
        // and negative values.
        if (!(config.uploadIntervalSeconds > 0.0f)) config.uploadIntervalSeconds = 60.0f;
        if (!(config.requestTimeoutSeconds > 0.0f)) config.requestTimeoutSeconds = 10.0f;
        config_ = std::move(config);
        path_ = std::move(path);
        stop_ = false;
        cancel_ = false;
        forceUpload_ = false;
        thread_ = std::thread([this] { Run(); });
    }

    // Does nothing when no thread runs, so repeated calls and the destructor are fine. The
    // deadline is set under the lock together with stop_, so the thread that sees one sees the
    // other.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!thread_.joinable()) return;
            stop_ = true;
            // An upload under way is given up at once: its lines stay in the file for the next
            // launch, and a slow server must not hold the exit for a whole request time-out.
            cancel_ = true;
            stopDeadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(kExitNetworkSeconds));
        }
        wake_.notify_all();
        // Joined with the mutex released: Run must take it again to finish its round, and holding
        // it here would deadlock.
        thread_.join();
    }

    // Waits until a round begun after this call has finished. The event total alone is not enough:
    // with an empty queue it is already met, yet an upload was asked for. If round 4 is running
    // when this call makes the count 5, only the following round satisfies it. True does not mean
    // the server accepted anything; false means no thread or no time left.
    bool Flush(float seconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable()) return false;
        uint64_t target = recorded_;
        uint64_t round = ++flushRequests_;
        forceUpload_ = true;
        wake_.notify_all();
        return done_.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return written_ >= target && flushesServed_ >= round; });
    }

    bool running() {
        std::lock_guard<std::mutex> lock(mutex_);
        return thread_.joinable();
    }

  private:
    // Made first, so they outlive the thread that uses them at exit.
    Service() : session_(NewSessionId()) {
        HttpClient::Get();
        (void)Log::stderrLevel();
    }

    void Run() {
        // Already due, so the first round starts without waiting for an interval or an event.
        auto nextUpload = Clock::now();
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            auto interval = std::chrono::duration<double>(config_.uploadIntervalSeconds);
            wake_.wait_until(lock, nextUpload, [&] { return stop_ || !queue_.empty() || forceUpload_; });
            std::deque<std::string> batch;
            batch.swap(queue_);
            // Taken under the same lock as the swap, so these totals match the batch exactly.
            // Events and flush requests arriving during the file and network work belong to the
            // next round.
            uint64_t upTo = recorded_;
            bool force = forceUpload_ || stop_;
            uint64_t servingRound = flushRequests_;
            forceUpload_ = false;
            bool stopping = stop_;
            // Stop raised it to abort the upload that was running; the last one gets its own try.
            if (stopping) cancel_ = false;
            // Disk and network work runs unlocked, so Record never waits for a slow server.
            lock.unlock();

            size_t lines = Append(batch);
            // Three reasons to upload: a flush or stop, the interval running out, or a full batch
            // in the file. With a batch size of 50, the fiftieth stored line triggers one early.
            if (!config_.uploadUrl.empty() &&
                (force || Clock::now() >= nextUpload || lines >= static_cast<size_t>(config_.batchSize))) {
                UploadAll(stopping);
                nextUpload = Clock::now() + std::chrono::duration_cast<Clock::duration>(interval);
            } else if (Clock::now() >= nextUpload) {
                // Without an upload address the time must still move on; a wait on a past moment
                // returns at once and the loop would spin.
                nextUpload = Clock::now() + std::chrono::duration_cast<Clock::duration>(interval);
            }

            lock.lock();
            written_ = std::max(written_, upTo);
            flushesServed_ = std::max(flushesServed_, servingRound);
            done_.notify_all();
            // Events recorded during the last round get another one: stop_ is still set, so the
            // wait returns immediately and the queue is drained before the thread ends.
            if (stopping && queue_.empty()) return;
        }
    }

    // Appends the lines and returns how many the file holds now.
    size_t Append(const std::deque<std::string>& batch) {
        if (!batch.empty()) {
            std::ofstream out(path_, std::ios::app);
            for (const auto& l : batch)
                out << l << '\n';
            out.flush();
            if (!out) Log::Error("Analytics: cannot write \"", path_, "\"");
        }
        std::error_code ec;
        auto size = std::filesystem::file_size(path_, ec);
        // No size usually means no file yet, which counts as no lines.
        if (ec) return 0;
        // The lines are counted only when there is somewhere to send them; without an address the
        // count is not used, so reading the file is spared.
        if (size <= config_.maxFileBytes) return config_.uploadUrl.empty() ? 0 : ReadLines(path_).size();
        auto lines = ReadLines(path_);
        // Halving makes room for many more events before the next rewrite. Of 7 lines, 3 are
        // dropped and the newest 4 kept.
        size_t drop = lines.size() / 2;
        Log::Warning("Analytics: event file over ", config_.maxFileBytes, " bytes; dropping the oldest ",
                     drop, " events");
        WriteLines(path_, lines, drop);
        return lines.size() - drop;
    }

    // Sends the file's lines in batches until it is empty or the server fails; when stopping, only
    // until the exit's network time is spent.
    void UploadAll(bool stopping) {
        // The bound ends the loop even if the file does not shrink. With batches of 50, one call
        // sends at most 50,000 lines.
        for (int rounds = 0; rounds < 1000; ++rounds) {
            float seconds = config_.requestTimeoutSeconds;
            if (stopping) {
                // The deadline is shared by all requests of the exit, so each gets only what is
                // left: a 10 second limit with 0.3 seconds remaining becomes 0.3.
                seconds =
                    std::min(seconds, std::chrono::duration<float>(stopDeadline_ - Clock::now()).count());
                if (seconds < 0.05f) {
                    Log::Info("Analytics: no time left at exit; the events wait for the next launch");
                    return;
                }
            }
            auto lines = ReadLines(path_);
            // Lines a crash cut short are not events; drop them rather than send garbage forever.
            size_t before = lines.size();
            // Parsing with exceptions off yields a discarded value for broken text, which is what
            // the test looks for.
            std::erase_if(lines, [](const std::string& l) {
                json j = json::parse(l, nullptr, false);
                return j.is_discarded() || !j.is_object();
            });
            if (lines.size() != before) {
                Log::Warning("Analytics: dropped ", before - lines.size(), " damaged lines");
                WriteLines(path_, lines, 0);
            }
            if (lines.empty()) return;
            size_t n = std::min(lines.size(), static_cast<size_t>(config_.batchSize));
            std::string body;
            for (size_t i = 0; i < n; ++i)
                body += lines[i] + '\n';
            HttpRequest req;
            req.method = HttpRequest::Method::Post;
            req.url = config_.uploadUrl;
            req.body = std::move(body);
            req.contentType = "application/x-ndjson";
            req.timeoutSeconds = seconds;
            req.connectTimeoutSeconds = std::min(req.timeoutSeconds, 5.0f);
            req.maxReplyBytes = 16 * 1024;
            HttpResponse res = HttpClient::Perform(req, &cancel_);
            // Nothing is cut from the file before this check, so a failed or cancelled request
            // leaves the whole batch in place.
            if (!res.ok()) {
                Log::Warning("Analytics: upload failed (",
                             res.transportOk ? "server answered " + std::to_string(res.status) : res.error,
                             "); ", lines.size(), " events wait for the next attempt");
                return;
            }
            // Events recorded meanwhile were appended after these lines, so they survive the cut.
            auto now = ReadLines(path_);
            // Removes just the lines sent: 120 lines in batches of 50 leave 70, then 20, then
            // none. The minimum keeps the start index within the list if the second read returned
            // fewer lines.
            WriteLines(path_, now, std::min(n, now.size()));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::string> queue_;
    std::thread thread_;
    Analytics::Config config_;
    std::string path_;
    std::string session_;
    // Running totals that only grow. recorded_ and flushRequests_ are raised by callers; the
    // thread copies their values into written_ and flushesServed_ when a round ends.
    uint64_t recorded_ = 0, written_ = 0, flushRequests_ = 0, flushesServed_ = 0;
    bool stop_ = false, forceUpload_ = false, overflowLogged_ = false;
    Clock::time_point stopDeadline_{};
    std::atomic<bool> cancel_{false};
};

void Emit(const char* name, json params) {
    json e = json::object();
    e["event"] = name;
    e["params"] = std::move(params);
    Service::Get().Record(std::move(e));
}

// The nested braces make an object, not an array: level 3 becomes {"level":3}.
json Level(int level) {
    return json{{"level", level}};
}

}  // namespace

void Analytics::Start() {
    Service::Get().Start(Config{});
}
void Analytics::Start(Config config) {
    Service::Get().Start(std::move(config));
}
void Analytics::Stop() {
    Service::Get().Stop();
}
bool Analytics::Flush(float seconds) {
    return Service::Get().Flush(seconds);
}
bool Analytics::running() {
    return Service::Get().running();
}

void Analytics::LevelStart(int level) {
    Emit("level_start", Level(level));
}
void Analytics::LevelComplete(int level) {
    Emit("level_complete", Level(level));
}
void Analytics::LevelFail(int level) {
    Emit("level_fail", Level(level));
}
void Analytics::LevelUp(int level) {
    Emit("level_up", Level(level));
}
void Analytics::TutorialStart() {
    Emit("tutorial_start", json::object());
}
void Analytics::TutorialComplete() {
    Emit("tutorial_complete", json::object());
}
void Analytics::StoreOpened() {
    Emit("store_opened", json::object());
}

// Any currency other than Soft is reported as premium. The views are copied into strings, so the
// caller's text need not outlive the call.
void Analytics::ItemAcquired(AnalyticsCurrency currency, std::string_view context, double amount,
                             std::string_view item) {
    Emit("item_acquired", json{{"currency", currency == AnalyticsCurrency::Soft ? "soft" : "premium"},
                               {"context", std::string(context)},
                               {"amount", amount},
                               {"item", std::string(item)}});
}

void Analytics::SocialShare(std::string_view network) {
    Emit("social_share", json{{"network", std::string(network)}});
}

// Accepts names of 1 to 64 characters in printable ASCII. Bytes from 0x80 up fail whether char is
// signed or not: they are either negative or above the upper limit.
void Analytics::CustomEvent(std::string_view name, const nlohmann::json& params) {
    bool printable = std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    if (name.empty() || name.size() > 64 || !printable) {
        Log::Warning("Analytics: custom event with an unusable name dropped");
        return;
    }
    if (!params.is_null() && !params.is_object()) {
        Log::Warning("Analytics: custom event \"", name, "\" dropped: parameters are not an object");
        return;
    }
    // Built here and not through Emit, which wants a null-terminated name; a string_view need not
    // be one. Null parameters become an empty object, so each stored event has an object under
    // "params".
    json e = json::object();
    e["event"] = std::string(name);
    e["params"] = params.is_null() ? json::object() : params;
    Service::Get().Record(std::move(e));
}

}  // namespace engine
