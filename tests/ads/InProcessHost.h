/*
 * Messages to the game pass through a queue: Reply adds one, the host's own thread takes it in Run
 * and calls the listener, and Flush lets a test wait until that is done. Messages from the game
 * are stored as they arrive and read back as copies. One mutex guards both directions, the
 * listener and the flags. Hosts are made through Attach, which registers the host before its
 * thread starts.
 */
#pragma once
// An in-process stand-in for the phone build's native layer: it records what the game sends and
// answers from its own thread, as the real host does.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/Const.h"
#include "engine/platform/HostBridge.h"

namespace testing_support {

class InProcessHost : public engine::HostObject,
                      public engine::HostClass,
                      public std::enable_shared_from_this<InProcessHost> {
  public:
    // Joins before the members go, since Run still uses them and destroying a joinable std::thread
    // ends the program.
    ~InProcessHost() override { StopThread(); }

    // Makes this host what the bridge finds under the configured player class.
    static std::shared_ptr<InProcessHost> Attach() {
        auto host = std::make_shared<InProcessHost>();
        engine::HostBridge::RegisterClass(Const::HOST_PLAYER_CLASS, host);
        // The thread gets a plain pointer: a shared_ptr held here would keep the host alive for as
        // long as Run loops, so the destructor that stops it would never run.
        host->thread_ = std::thread([h = host.get()] { h->Run(); });
        return host;
    }

    std::shared_ptr<engine::HostObject> GetStatic(std::string_view field) override {
        return field == Const::HOST_ACTIVITY_FIELD ? shared_from_this() : nullptr;
    }
    bool setListener(std::shared_ptr<engine::HostListener> l) override {
        std::lock_guard<std::mutex> lock(mutex_);
        listener_ = std::move(l);
        listenerCalls_++;
        return true;
    }
    bool receiveGameMessage(const std::string& message) override {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(message);
        return true;
    }

    // Sends `message` to the game from the host's own thread.
    void Reply(std::string message) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            outbox_.push_back(std::move(message));
        }
        cv_.notify_all();
    }
    // Waits (bounded) until every queued reply has been handed to the listener.
    bool Flush() {
        std::unique_lock<std::mutex> lock(mutex_);
        // An empty outbox is not enough: Run takes a message out before it calls the listener, and
        // sending_ covers that gap.
        return cv_.wait_for(lock, std::chrono::seconds(5), [this] { return outbox_.empty() && !sending_; });
    }

    std::vector<std::string> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    std::shared_ptr<engine::HostListener> listener() {
        std::lock_guard<std::mutex> lock(mutex_);
        return listener_;
    }
    int listenerCalls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return listenerCalls_;
    }
    std::thread::id threadId() const { return thread_.get_id(); }

    void StopThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            cv_.wait(lock, [this] { return stop_ || !outbox_.empty(); });
            // Stopping comes before sending, so replies still queued are dropped.
            if (stop_) return;
            std::string msg = std::move(outbox_.front());
            outbox_.pop_front();
            auto l = listener_;
            sending_ = true;
            // The listener runs unlocked, so it may call receiveGameMessage or Reply from this
            // thread without blocking on a mutex already held.
            lock.unlock();
            if (l) l->sendToGame(msg);
            lock.lock();
            sending_ = false;
            cv_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::string> outbox_;
    std::vector<std::string> received_;
    std::shared_ptr<engine::HostListener> listener_;
    int listenerCalls_ = 0;
    bool sending_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace testing_support
