#include "app/GameApp.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "app/RaceSession.h"
#include "content/GameScene.h"
#include "content/TestCourse.h"
#include "content/autoplay/Autopilot.h"
#include "content/autoplay/TestCourseRace.h"
#include "content/ui/InterfaceScene.h"
#include "content/ui/UiDemoContent.h"
#include "core/The.h"
#include "ui/GuiControl.h"
#include "ui/MenuScreen.h"
#include "core/RemoteTuning.h"
#include "core/Var.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDemo.h"
#include "ui/UiStyle.h"
#include "ui/debug/DevTools.h"

namespace app {

namespace {

// A new, empty folder under the system's temporary folder; empty when none can be made.
std::string MakeScratchFolder() {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string pattern = (tmp / "wakeflip-autoplay-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return ::mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

}  // namespace

int GameApp::Run() {
    using namespace engine;
    uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
    Random::InitState(seed);
    ui::DevTools::SetDevFlag(options_.dev);
    // The computer plays through saves as it goes; on a person's own folder it would mark their
    // tutorial done and write over their progress. Without a folder named for it, it plays in a
    // fresh one that goes when it stops.
    std::string scratch;
    if (options_.dataDir.empty() && options_.autoplay) {
        scratch = MakeScratchFolder();
        if (scratch.empty()) {
            Log::Error(
                "Autoplay: no scratch folder could be made in the temporary folder; give one with "
                "--data-dir DIR (never your own save folder unless you mean it)");
            return 1;
        }
        Log::Info("Autoplay: playing in the fresh scratch folder \"", scratch,
                  "\", removed at exit; your own progress is not touched (--data-dir DIR plays on the saves "
                  "in DIR)");
        DataFolder::SetOverride(scratch);
    }
    if (!options_.dataDir.empty()) DataFolder::SetOverride(options_.dataDir);
    if (!DataFolderLock::ClaimForThisProcess()) return 1;  // another copy is saving into this folder
    // Background services read and write the data folder, so they start once it is settled. The
    // tuning rules go first: a reply is judged by them before it may replace the cached one.
    RemoteTuning::InstallRules();
    PlatformServices::Start(PlatformServices::Settings::FromEnvironment());
    // Headless runs never touch a sound card (no ALSA noise, same bookkeeping).
    AudioSystem::Get().Open(options_.headless ? AudioBackend::Null : AudioBackend::Device);
    content::RegisterScenes();
    content::RegisterTestCourseRace();
    RegisterUiDemoScene(ui::Theme(), options_.uiDemo ? content::MakeUiDemoContent() : UiDemoContent{});
    // The computer plays the races proper, not the first-launch practice run. Loading the scene
    // reads the progress file, and without one it is a first launch with the practice run: so a
    // fresh data folder gets the progress file the first scene would have written, tutorial done.
    // An existing file is left as it is (a loaded save already counts the tutorial as done).
    if (options_.autoplay) {
        Var::tutorialCompleted = true;
        if (!DataFolder::Exists(Var::savePath)) Var::SaveData();
    }
    int code = options_.headless ? RunHeadless() : RunWindowed();
    Engine::Get().NotifyQuit();
    Engine::Get().Reset();
    AudioSystem::Get().Close();
    PlatformServices::Stop();
    InputSystem::Uninstall();
    RenderSystem::Uninstall();
    // The folder stays the data folder: anything written this late goes there, never to the player's.
    if (!scratch.empty()) {
        KeyValueStore::CloseShared();
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return code;
}

const char* GameApp::SceneName() const {
    if (options_.uiDemo) return engine::kUiDemoScene;
    return options_.testCourse ? content::TestCourse::kSceneName : content::kGameScene;
}

bool GameApp::Racing() const {
    // The test course has no menu to start a race from, so it always runs its races itself.
    return options_.autoplay || options_.testCourse;
}

bool GameApp::OpenRequestedScreen() {
    if (options_.open.empty() || screenOpened_) return true;
    screenOpened_ = true;
    if (::ui::MenuScreen::GetByName(options_.open)) {
        ::ui::MenuScreen::Open(options_.open, true);
        if (GuiControl* gui = The::guiControl.get()) gui->EnableInteractivity();
        return true;
    }
    int count = 0;
    const char* const* names = content::ui::ScreenNames(&count);
    std::string known;
    for (int i = 0; i < count; ++i) known += std::string(i ? ", " : "") + names[i];
    engine::Log::Error("--open: no screen is called \"", options_.open, "\"; the screens are: ", known);
    return false;
}

int GameApp::RunHeadless() {
    using namespace engine;
    Engine& engine = Engine::Get();
    // The null renderer keeps the scene's meshes and materials as data, so the game runs as it
    // would in a window without touching GL. No one sees a headless frame, so it builds no draws.
    RenderSystem::Install(
        std::make_unique<NullRenderBackend>(options_.width, options_.height, /*recordDraws=*/false));
    if (!options_.screenshot.empty()) Log::Warning("--screenshot needs a window; ignored with --headless");
    if (options_.autoplay) InputSystem::Install(std::make_unique<content::Autopilot>());
    std::unique_ptr<RaceSession> races;
    if (Racing()) {
        races = std::make_unique<RaceSession>(options_, Random::seed());
        if (!races->Begin()) return 1;
    } else if (!SceneManager::LoadSceneNow(SceneName())) {
        return 1;
    }
    Log::Info("Wakeflip started (seed ", Random::seed(), ")");
    // Headless frames advance by a fixed simulated time, so a run replays exactly; without a frame
    // or race limit we still pace them to the clock so the process does not spin.
    const bool paced = options_.frames < 0 && !(options_.autoplay && options_.races > 0);
    auto next = std::chrono::steady_clock::now();
    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        engine.Frame(options_.frameTime);
        if (!OpenRequestedScreen()) return 2;
        if (races && !races->AfterFrame()) break;
        if (Application::isQuitting()) break;
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(options_.frameTime));
            std::this_thread::sleep_until(next);
        }
    }
    Log::Info("Wakeflip stopped after ", Time::frameCount(), " frames, ", Time::unscaledTimeAsDouble(),
              " s simulated");
    return races && races->failed() ? 1 : 0;
}

int GameApp::RunWindowed() {
    using namespace engine;
    WindowOptions wo;
    wo.width = options_.width;
    wo.height = options_.height;
    wo.fullscreen = options_.fullscreen;
    std::unique_ptr<Window> window = Window::Create(wo);
    if (!window) {
        Log::Error("Wakeflip: no window could be opened; run with --headless to play without a display");
        return 1;
    }
    auto backendOwned = std::make_unique<GlRenderBackend>(*window);
    GlRenderBackend* backend = backendOwned.get();
    if (!backend->ok()) {
        Log::Error("Wakeflip: the renderer did not start; run with --headless to play without drawing");
        return 1;
    }
    RenderSystem::Install(std::move(backendOwned));
    if (options_.autoplay)
        InputSystem::Install(std::make_unique<content::Autopilot>(std::make_unique<SdlInputSource>()));
    else
        InputSystem::Install(std::make_unique<SdlInputSource>());
    std::unique_ptr<RaceSession> races;
    if (Racing()) {
        races = std::make_unique<RaceSession>(options_, Random::seed());
        if (!races->Begin()) return 1;
    } else if (!SceneManager::LoadSceneNow(SceneName())) {
        return 1;
    }
    Log::Info("Wakeflip started (seed ", Random::seed(), ")");

    Engine& engine = Engine::Get();
    const int64_t shotFrame = options_.screenshot.empty() ? -1 : (options_.frames > 0 ? options_.frames : 60);
    bool shotOk = true;
    int shotCount = 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // With --frame-time every frame is the same simulated step, so what a frame shows does not
    // depend on the machine's speed (tests, screenshots, replays). A person watching still sees it
    // at its own pace; with a frame limit it runs as fast as it draws.
    const bool fixed = options_.fixedFrameTime;
    const bool paceFixed = fixed && options_.frames < 0;
    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        auto now = Clock::now();
        // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump.
        float dt =
            fixed ? options_.frameTime : std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
        last = now;
        if (frame + 1 == shotFrame) backend->RequestScreenshot(options_.screenshot);
        engine.Frame(dt);
        if (!OpenRequestedScreen()) return 2;
        if (frame + 1 == shotFrame) shotOk = backend->lastScreenshotOk();
        const bool racesGoOn = !races || races->AfterFrame();
        if (Input::GetKeyDown(KeyCode::F11)) window->ToggleFullscreen();
        if (Input::GetKeyDown(KeyCode::F12))
            backend->RequestScreenshot("wakeflip-" + std::to_string(++shotCount) + ".png");
        window->Swap();
        if (Application::isQuitting() || !racesGoOn) break;
        if (fixed && !paceFixed) continue;
        // With a target frame rate, or when the swap does not wait for the display, sleep off the rest.
        int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 240;
        const double frameSeconds = paceFixed ? std::max<double>(options_.frameTime, 1.0 / fps) : 1.0 / fps;
        auto due =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    Log::Info("Wakeflip stopped after ", Time::frameCount(), " frames, ", Time::unscaledTimeAsDouble(),
              " s simulated");
    // Quit hooks and freeing the scene happen while the context is still there for GPU copies.
    engine.NotifyQuit();
    engine.Reset();
    RenderSystem::Uninstall();
    return shotOk && !(races && races->failed()) ? 0 : 1;
}

}  // namespace app
