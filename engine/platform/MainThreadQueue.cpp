#include "engine/platform/MainThreadQueue.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

class QueueDrainer final : public EngineSystem {
  public:
    explicit QueueDrainer(MainThreadQueue& q) : queue_(q) {}
    // Before input, so replies that arrived since the last frame are seen by this frame's game code.
    int order() const override { return -100; }
    void BeginFrame() override { queue_.Drain(); }

  private:
    MainThreadQueue& queue_;
};

}  // namespace

MainThreadQueue& MainThreadQueue::Get() {
    static MainThreadQueue queue;
    static QueueDrainer drainer(queue);
    static bool registered = (Engine::Get().AddSystem(&drainer), true);
    (void)registered;
    return queue;
}

void MainThreadQueue::Post(Task task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
    std::vector<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        // One faulty handler must not take the others (or the frame) down with it.
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error("Main-thread task failed: ", e.what());
        } catch (...) {
            Log::Error("Main-thread task failed with an unknown error");
        }
    }
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
