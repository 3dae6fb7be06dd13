/*
 * Runs queued save jobs on one background thread. Submit appends under the mutex and wakes Run,
 * which takes jobs from the front and executes them unlocked, so submitters need not wait for the
 * disk.
 */
#include "core/detail/SaveWriter.h"

namespace detail {

SaveWriter::SaveWriter() {
    thread_ = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SaveWriter::Submit(Write write) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(write));
    }
    wake_.notify_one();
}

bool SaveWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    const bool ok = !failed_;
    // Reading the failure clears it, so the next Flush reports only later ones.
    failed_ = false;
    return ok;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Stopping still writes what was queued: those are the player's last saves.
        if (queue_.empty()) return;
        Write write = std::move(queue_.front());
        queue_.pop_front();
        // Marks the job that has left `queue_`; without it Flush could return during the last
        // write.
        busy_ = true;
        lock.unlock();
        const bool ok = write();
        lock.lock();
        busy_ = false;
        if (!ok) failed_ = true;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace detail
