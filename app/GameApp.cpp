#include "app/GameApp.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "app/PlayCalendar.h"
#include "app/RaceSession.h"
#include "content/GameScene.h"
#include "content/TestCourse.h"
#include "content/autoplay/Autopilot.h"
#include "content/autoplay/TestCourseRace.h"
#include "content/sounds/SoundCache.h"
#include "content/ui/InterfaceScene.h"
#include "content/ui/UiDemoContent.h"
#include "core/The.h"
#include "ui/GuiControl.h"
#include "ui/MenuScreen.h"
#include "core/RemoteTuning.h"
#include "core/SaveFiles.h"
#include "core/Var.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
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

#ifndef WAKEFLIP_BUILD_ID
#define WAKEFLIP_BUILD_ID "unknown build"
#endif

namespace app {

namespace {

constexpr const char* kBuildId = WAKEFLIP_BUILD_ID;
// Written by the folder lock of the process that holds it; no run depends on it.
constexpr const char* kLockFileName = "wakeflip.lock";

// A new, empty folder under the system's temporary folder; empty when none can be made.
std::string MakeScratchFolder(const char* kind = "autoplay") {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string pattern = (tmp / (std::string("wakeflip-") + kind + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return ::mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

}  // namespace

int GameApp::Run() {
    using namespace engine;
    // A replay brings its own seed, options and starting files, and plays in a folder of its own.
    std::string scratch;
    if (!options_.replay.empty() && !LoadReplay(scratch)) return 1;
    uint64_t seed = replay_ ? replay_->header.seed : options_.seed ? *options_.seed : std::random_device{}();
    Random::InitState(seed);
    ui::DevTools::SetDevFlag(options_.dev);
    // The computer plays through saves as it goes; on a person's own folder it would mark their
    // tutorial done and write over their progress. Without a folder named for it, it plays in a
    // fresh one that goes when it stops.
    if (scratch.empty() && options_.dataDir.empty() && options_.autoplay) {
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
    // The frames do not wait for the disk's flushes; the saves are all on the disk before the end.
    SaveFiles::WriteInBackground(true);
    if (replay_) {
        for (const ReplayHeader::File& f : replay_->header.files)
            if (!DataFolder::WriteFile(f.name, f.bytes)) {
                Log::Error("Replay: cannot put the recorded run's file \"", f.name, "\" into the data folder");
                return 1;
            }
    }
    // A run that must come out the same when played again keeps its own calendar: days, missions
    // and timed gifts follow the frames, not the machine's clock. A recording carries its start.
    if (options_.clockStart || options_.autoplay || !options_.record.empty() || replay_) {
        if (!options_.clockStart) options_.clockStart = static_cast<int64_t>(std::time(nullptr));
        PlayCalendar::Install(static_cast<std::time_t>(*options_.clockStart));
    }
    if (!options_.record.empty() && !StartRecording()) return 1;
    // Background services read and write the data folder, so they start once it is settled. The
    // tuning rules go first: a reply is judged by them before it may replace the cached one.
    RemoteTuning::InstallRules();
    // A replay fetches no tuning: a reply arriving at another frame than in the recorded run would
    // change the run. It plays on the tuning the recorded run started with.
    PlatformServices::Start(replay_ ? PlatformServices::Settings{} : PlatformServices::Settings::FromEnvironment());
    // Headless runs never touch a sound card (no ALSA noise, same bookkeeping).
    AudioSystem::Get().Open(options_.headless ? AudioBackend::Null : AudioBackend::Device);
    content::RegisterScenes();
    content::RegisterTestCourseRace();
    RegisterUiDemoScene(ui::Theme(), options_.uiDemo ? content::MakeUiDemoContent() : UiDemoContent{});
    int code = options_.headless ? RunHeadless() : RunWindowed();
    PlayCalendar::Uninstall();
    if (!FinishRecording() && code == 0) code = 1;
    Engine::Get().NotifyQuit();
    Engine::Get().Reset();
    SaveFiles::WriteInBackground(false);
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
    InstallInput(nullptr);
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
    const bool paced = options_.frames < 0 && !(options_.autoplay && options_.races > 0) && !replay_;
    auto next = std::chrono::steady_clock::now();
    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        float dt = 0.0f;
        if (!NextStep(options_.frameTime, dt)) break;
        engine.Frame(dt);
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
    InstallInput(std::make_unique<SdlInputSource>());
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
    // A replay shows each recorded frame for as long as it lasted.
    const bool fixed = options_.fixedFrameTime;
    const bool paceFixed = (fixed && options_.frames < 0) || replay_;
    for (int64_t frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        auto now = Clock::now();
        // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump.
        float dt =
            fixed ? options_.frameTime : std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
        last = now;
        if (!NextStep(dt, dt)) break;
        if (frame + 1 == shotFrame) backend->RequestScreenshot(options_.screenshot);
        engine.Frame(dt);
        // A phone may stop or end a paused app at any moment: its saves must be on the disk first.
        if (engine.applicationPaused()) SaveFiles::Flush();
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
        const double step = replay_ ? dt : options_.frameTime;
        const double frameSeconds = paceFixed ? std::max<double>(step, 1.0 / fps) : 1.0 / fps;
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

bool GameApp::LoadReplay(std::string& scratch) {
    using namespace engine;
    auto replay = std::make_shared<Replay>();
    std::string error;
    if (!Replay::Load(options_.replay, *replay, error)) {
        Log::Error("Replay: ", error, "; nothing was played");
        return false;
    }
    if (replay->header.build != kBuildId) {
        Log::Error("Replay: \"", options_.replay, "\" was recorded by the build \"", replay->header.build,
                   "\"; this is \"", kBuildId, "\", and a run plays the same only on the build that recorded it");
        return false;
    }
    if (!options_.TakeRecorded(replay->header.args, error)) {
        Log::Error("Replay: \"", options_.replay, "\": ", error, "; nothing was played");
        return false;
    }
    if (!options_.dataDir.empty()) {
        // The recorded run's files go in; on a folder with saves they would overwrite a person's.
        std::error_code ec;
        if (std::filesystem::exists(options_.dataDir, ec) && !std::filesystem::is_empty(options_.dataDir, ec)) {
            Log::Error("Replay: the data folder \"", options_.dataDir,
                       "\" is not empty; a replay starts from the recorded run's files in an empty folder");
            return false;
        }
    } else {
        scratch = MakeScratchFolder("replay");
        if (scratch.empty()) {
            Log::Error("Replay: no scratch folder could be made in the temporary folder; give an empty one "
                       "with --data-dir DIR");
            return false;
        }
        DataFolder::SetOverride(scratch);
    }
    Log::Info("Replay: playing \"", options_.replay, "\": ", replay->steps.size(), " frames, ",
              replay->events.size(), " input events, seed ", replay->header.seed);
    replay_ = std::move(replay);
    return true;
}

bool GameApp::StartRecording() {
    using namespace engine;
    ReplayHeader header;
    header.build = kBuildId;
    header.seed = Random::seed();
    header.args = options_.ShapingArgs();
    // The run starts from the saves and settings in its folder, so they travel with it.
    std::error_code ec;
    uint64_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder::Path(), ec)) {
        const std::string name = entry.path().filename().string();
        // The sound cache is this build's own and is made again where the run is played.
        if (name == kLockFileName || name == content::sounds::kSoundCacheFile) continue;
        if (!entry.is_regular_file(ec)) {
            Log::Warning("Recording: \"", name, "\" in the data folder is not a file; the recording leaves it out");
            continue;
        }
        // Sized before reading: the folder's reader moves a far too large file aside.
        total += entry.file_size(ec);
        if (ec || total > ReplayLimits::kMaxHeaderBytes / 2 || header.files.size() >= ReplayLimits::kMaxFiles) {
            Log::Error("Recording: the data folder holds more than a recording can carry; record from a "
                       "fresh --data-dir");
            return false;
        }
        FileRead read = DataFolder::Read(name);
        if (read.state != FileState::Loaded) {
            Log::Error("Recording: cannot read \"", name, "\" from the data folder; nothing is recorded");
            return false;
        }
        header.files.push_back({name, std::move(read.bytes)});
    }
    std::string error;
    recorder_ = ReplayWriter::Create(options_.record, header, error);
    if (!recorder_) {
        Log::Error("Recording: ", error);
        return false;
    }
    Log::Info("Recording: writing the run to \"", options_.record, "\" (seed ", header.seed, ", ",
              header.files.size(), " starting files)");
    return true;
}

void GameApp::InstallInput(std::unique_ptr<engine::InputSource> live) {
    using namespace engine;
    std::unique_ptr<InputSource> source;
    if (replay_) {
        // The autopilot still looks at the race as it did when recorded; only the recorded inputs
        // reach the game. Its looks are not free of effect on the run: its ray down to the water
        // makes the physics world take up moved transforms earlier than it would (Raycast syncs
        // them), and a race replayed without that comes out a coin or so apart.
        if (options_.autoplay) live = std::make_unique<content::Autopilot>(std::move(live));
        auto r = std::make_unique<ReplayInputSource>(replay_, std::move(live));
        replaySource_ = r.get();
        source = std::move(r);
    } else if (options_.autoplay) {
        source = std::make_unique<content::Autopilot>(std::move(live));
    } else {
        source = std::move(live);
    }
    if (recorder_) source = std::make_unique<RecordingInputSource>(std::move(source), recorder_.get());
    if (source) InputSystem::Install(std::move(source));
}

bool GameApp::NextStep(float wanted, float& dt) {
    dt = wanted;
    if (replaySource_ && !replaySource_->NextFrame(dt)) {
        engine::Log::Info("Replay: all ", replaySource_->framesPlayed(), " recorded frames played");
        return false;
    }
    if (recorder_) recorder_->Frame(dt);
    return true;
}

bool GameApp::FinishRecording() {
    if (!recorder_) return true;
    const bool ok = recorder_->Finish();
    if (ok)
        engine::Log::Info("Recording: the run is in \"", recorder_->path(), "\"; play it with --replay");
    else
        engine::Log::Error("Recording: \"", recorder_->path(), "\" is incomplete and will not play");
    return ok;
}

}  // namespace app
