#include "content/GameScene.h"

#include "ads/AdsManagerInfo.h"
#include "boats/BotBoat.h"
#include "boats/PlayerControl.h"
#include "boats/RacingControl.h"
#include "camera/GameCamera.h"
#include "content/BoatAssembly.h"
#include "content/Layers.h"
#include "content/boats/BoatCatalogue.h"
#include "content/levels/Levels.h"
#include "content/scenery/SceneryContent.h"
#include "content/sounds/SoundLibrary.h"
#include "content/economy/MissionPools.h"
#include "content/ui/InterfaceScene.h"
#include "core/GameLogic.h"
#include "economy/Challenges.h"
#include "ui/GuiControl.h"
#include "core/The.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "track/GenerateTrack.h"

namespace content {

namespace {

using namespace engine;

// Opponents in a race, the player not counted, and the pieces before the finish within which no
// further bot is spread (so late bots do not appear right at the line).
constexpr int kRacers = 5;
constexpr int kLastSpawnFromFinish = 6;
// The track starts half a piece behind the start line, so the camera never looks past its first
// edge and nothing laid on the first piece is already behind the camera.
constexpr float kTrackStartZ = -14.0f;

TemplatePtr BotTemplate() {
    static const TemplatePtr bot = std::make_shared<ObjectTemplate>(
        "Bot", [] { return BoatAssembly::MakeBoat<BotBoat>(Vector3(0, 1, 0), "Bot")->gameObject(); });
    return bot;
}

void BuildGameScene() {
    Engine::BuildScope scope;
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 60.0f;
    RenderSettings::fogEndDistance = 320.0f;
    RenderSettings::ambientLight = Color(0.32f, 0.36f, 0.42f, 1.0f);

    // The run's spine first: everything below reads its layers and tables when it wakes.
    auto* logic = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
    ApplyLayers(*logic);
    // The real game: every listener of The belongs here, and a missing one is logged.
    logic->checkListeners = true;
    logic->shipSkins = BoatCatalogue();
    logic->perfectBoostValues = PerfectBoostValues();
    content::FillMissionPools(*logic);
    // The challenge vocabulary and the streak's boat unlocks; the interface finds it in The.
    auto* challenges = GameObject::Create("Challenges")->AddComponent<Challenges>();
    content::sounds::CreateSoundObject();
    // The advertising bridge survives reloads and ignores every copy after the first.
    GameObject::Create("AdsManagerInfo")->AddComponent<AdsManagerInfo>();

    // The sky camera draws the level's gradient behind everything; the main camera follows the boat.
    scenery::BuildBackground();
    GameObject* camGo = scenery::BuildGameCamera({0, 6, -10});
    camGo->AddComponent<AudioListener>();
    auto* gameCamera = camGo->GetComponent<GameCamera>();
    scenery::BuildCurvedWorld();

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().setRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 0.95f;

    // Before the generator, so in the tutorial it has dropped its racer count when the track starts.
    auto* racing = GameObject::Create("Racing Control")->AddComponent<RacingControl>();
    racing->racerCount = kRacers;
    racing->lastSpawnFormFinish = kLastSpawnFromFinish;
    racing->botPrefab = BotTemplate();
    racing->racerParent = &GameObject::Create("Racers")->transform();

    auto* player = BoatAssembly::MakeBoat<PlayerControl>(Vector3(0, 0.5f, 0), "Player");
    if (gameCamera) gameCamera->SetTarget(player);

    GameObject* track = GameObject::Create("Track");
    track->transform().setPosition({0, 0, kTrackStartZ});
    GameObject* clouds = GameObject::Create("Clouds");
    auto* generator = GameObject::Create("Track Generator")->AddComponent<GenerateTrack>();
    generator->trackParent = &track->transform();
    generator->cloudParent = &clouds->transform();
    levels::ConfigureGenerator(*generator);

    // Last: the interface controller reads the loaded progress and finds the player when it wakes.
    engine::Ref<GuiControl> gui(ui::BuildInterface());
    challenges->showUnlockedBoat = [gui] {
        if (gui) gui->ShowUnlockedBoat();
    };
}

}  // namespace

void RegisterScenes() {
    content::sounds::StartMakingGameClips();  // meanwhile the launch goes on
    engine::SceneManager::Register(kGameScene, BuildGameScene);
}

}  // namespace content
