/*
 * Carries completions from whatever thread finishes them to the main thread, and keeps track of
 * which game service client is in use. Posted functions gather in one mutex-guarded list, which a
 * system added to the engine empties at the start of a frame. The installed client is owned here
 * and made on first use if none was set, while the active one is a plain pointer that may or may
 * not refer to it.
 */
#include "engine/platform/GameService.h"

#include <mutex>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/platform/LocalGameService.h"

namespace engine {

namespace {

// Runs completions first thing in a frame, so handlers see the state the last frame left.
class CompletionSystem final : public EngineSystem {
  public:
    int order() const override { return -100; }
    void BeginFrame() override { GameService::RunPendingCompletions(); }
};

struct ServiceState {
    std::mutex mutex;  // guards `pending` only; everything else is main-thread
    std::vector<std::function<void()>> pending;
    std::unique_ptr<GameService> platform;
    GameService* active = nullptr;
    CompletionSystem system;
    bool systemAdded = false;
};

ServiceState& State() {
    // Never destroyed: a client's worker may still post while the process exits.
    static ServiceState* s = new ServiceState();
    return *s;
}

void EnsureSystem() {
    ServiceState& s = State();
    if (s.systemAdded) return;
    // Set before the call, so a nested EnsureSystem cannot add the system twice.
    s.systemAdded = true;
    Engine::Get().AddSystem(&s.system);
}

}  // namespace

GameService::GameService() {
    EnsureSystem();
}

GameService& GameService::Platform() {
    ServiceState& s = State();
    EnsureSystem();
    if (!s.platform) s.platform = std::make_unique<LocalGameService>();
    return *s.platform;
}

void GameService::SetPlatform(std::unique_ptr<GameService> client) {
    ServiceState& s = State();
    EnsureSystem();
    // The assignment below destroys the old client, so an active pointer to it must go first; a
    // client activated from elsewhere stays active.
    if (s.active == s.platform.get()) s.active = nullptr;
    s.platform = std::move(client);
}

void GameService::Activate(GameService& client) {
    EnsureSystem();
    State().active = &client;
}

GameService* GameService::Active() {
    return State().active;
}

void GameService::PostToMainThread(std::function<void()> fn) {
    if (!fn) return;
    ServiceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.pending.push_back(std::move(fn));
}

size_t GameService::PendingCompletions() {
    ServiceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.pending.size();
}

void GameService::RunPendingCompletions() {
    ServiceState& s = State();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Swapping under the lock and running outside it lets a completion post again without
        // deadlock. With two waiting and the first posting a third, this batch still runs two.
        batch.swap(s.pending);
    }
    for (auto& fn : batch)
        fn();
}

void GameService::ResetForTests() {
    ServiceState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.pending.clear();
    }
    s.active = nullptr;
    s.platform.reset();
}

}  // namespace engine
