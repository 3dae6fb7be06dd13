#include "track/MysteryBox.h"

#include <vector>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "boats/ShipSkin.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

MysteryBox::MysteryBox() {
    radius = 1.0f;
}

void MysteryBox::Awake() {
    // Whatever the spot held as a stand-in goes; the box model is made fresh under it.
    for (engine::Transform* child : transform().children())
        if (child->gameObject() != createdObject.get()) Destroy(child->gameObject());
    if (!createdObject && boxObject) {
        engine::GameObject* box = boxObject->Instantiate(gameObject());
        if (box) {
            box->transform().setLocalPosition(engine::Vector3::zero());
            createdObject = box;
        }
    }
}

void MysteryBox::Collect() {
    if (Gone()) return;
    Item::Collect();
    ++Var::luckyFindCount;
    ++Var::luckyFindCountTotal;
    Var::mysteryBoxCollected = true;
    if (Sound* sound = The::sound.get()) Audio::PlayClip(sound->luckyFindCollect, 1.0f);
}

void MysteryBox::RollRun(const ShipSkin* playerSkin) {
    const bool lucky = playerSkin && playerSkin->HasSpecificPower(BoatPower::Type::LuckyFind);
    const int chance = lucky ? Var::mysteryBoxPowerChance : Var::mysteryBoxChance;
    Var::mysteryBoxRun = engine::Random::value() * 100.0f <= static_cast<float>(chance);
    Var::mysteryBoxSpawned = false;
}

void MysteryBox::RollForLuckyFindBoat() {
    Var::mysteryBoxRun = static_cast<float>(Var::mysteryBoxPowerChance) >= engine::Random::value() * 100.0f;
}

float MysteryBox::LevelProgress() {
    const std::optional<engine::Vector3> player = PlayerPosition();
    if (!player || !(Var::levelCompleteDistance > 0.0)) return 0.0f;
    const double done = (player->z - Var::levelDistanceStart) / Var::levelCompleteDistance;
    return engine::Mathf::Clamp01(static_cast<float>(done));
}

MysteryBox* MysteryBox::PlaceOnPiece(std::span<const engine::Ref<MysteryBox>> boxes,
                                     std::string_view pieceName) {
    std::vector<MysteryBox*> live;
    for (const engine::Ref<MysteryBox>& ref : boxes)
        if (MysteryBox* box = ref.get()) {
            box->gameObject()->SetActive(false);
            live.push_back(box);
        }
    // Checked in this order so the piece's draw is only made when it can matter: a seeded run
    // draws the same numbers whatever the boxes' fate.
    // A piece without spots takes no part: it neither draws nor uses up the run's box.
    if (live.empty() || !Var::mysteryBoxRun || Var::mysteryBoxSpawned) return nullptr;
    const bool finishPiece = pieceName.find("WaterPiece_Finishline") != std::string_view::npos;
    if (!finishPiece && !(engine::Random::value() > kPieceChance)) return nullptr;
    if (!(LevelProgress() > kMinProgress) || !Var::tutorialCompleted) return nullptr;
    Var::mysteryBoxSpawned = true;
    MysteryBox* chosen = live[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(live.size())))];
    chosen->gameObject()->SetActive(true);
    return chosen;
}
