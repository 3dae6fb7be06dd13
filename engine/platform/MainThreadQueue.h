#pragma once
// Work handed to the main thread by worker and host threads. Posting is safe from any thread; the
// queue is drained once per frame at the start of the frame (an EngineSystem's BeginFrame), so game
// code that a posted task calls never needs a lock.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    using Task = std::function<void()>;

    // The queue that the frame loop drains; registers itself with the engine on first use.
    static MainThreadQueue& Get();

    void Post(Task task);
    // Runs every task posted before the call, in posting order. Tasks posted while draining wait for
    // the next drain, so a task that re-posts itself cannot stall a frame.
    void Drain();
    size_t pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace engine
