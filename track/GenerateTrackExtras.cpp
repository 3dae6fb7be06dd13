// The generator's operations that scene bindings call: the coin arc and the animated change of look.

#include "boats/PlayerControl.h"
#include "camera/GameCamera.h"
#include "core/The.h"
#include "core/Var.h"
#include "track/Background.h"
#include "track/CoinArc.h"
#include "track/GenerateTrack.h"

void GenerateTrack::GenerateCoinJump() {
    // The handle from the last arc is stopped first, so a second call replaces that arc instead of
    // running beside it with the same previousCoinShapeName.
    engine::StopSequence(coinJump_);
    coinJump_ = CoinArc::Start(this, CoinArc::Content{coinPrefab, coinShapes, &previousCoinShapeName});
}

void GenerateTrack::ChangeLevelColors() {
    if (!currentlevel) return;
    Var::SaveData();
    if (GameCamera* cam = The::gameCamera.get()) cam->CreateEffect(cam->levelUpEffect);
    // MysteryBox::LevelProgress reads both values together, so they are reset as a pair from one
    // player. With no boat both keep their old values, while the sky still changes below.
    if (PlayerControl* player = The::playerControl.get()) {
        Var::levelDistanceStart = player->transform().position().z;
        Var::levelCompleteDistance = player->distance + static_cast<double>(Var::tileLength) * levelLength;
    }
    if (Background* sky = The::background.get()) sky->TweenToLook(LookOf(*currentlevel));
}
