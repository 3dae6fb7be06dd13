#include "app/GameApp.h"

#include <chrono>
#include <random>
#include <thread>

#include "content/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"

namespace app {

int GameApp::Run() {
    using namespace engine;
    uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
    Random::InitState(seed);
    if (!options_.dataDir.empty()) DataFolder::SetOverride(options_.dataDir);
    content::RegisterScenes();
    if (!SceneManager::LoadSceneNow(content::kGameScene)) return 1;
    Log::Info("Wakeflip started (seed ", seed, ")");
    int code = RunHeadless();
    Engine::Get().NotifyQuit();
    Engine::Get().Reset();
    return code;
}

int GameApp::RunHeadless() {
    using namespace engine;
    Engine& engine = Engine::Get();
    // Headless frames advance by a fixed simulated time, so a run replays exactly; without a frame
    // limit we still pace them to the clock so the process does not spin.
    const bool paced = options_.frames < 0;
    auto next = std::chrono::steady_clock::now();
    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        engine.Frame(options_.frameTime);
        if (Application::isQuitting()) break;
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(options_.frameTime));
            std::this_thread::sleep_until(next);
        }
    }
    Log::Info("Wakeflip stopped after ", Time::frameCount(), " frames");
    return 0;
}

}  // namespace app
