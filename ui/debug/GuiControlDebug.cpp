// The debug half of GuiControl: the tuning sliders, the cheat buttons and switches, the on-screen
// debug text and the progress reset.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "boats/Pawn.h"
#include "boats/PlayerControl.h"
#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/SaveFiles.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "text/Lang.h"
#include "track/JumpRamp.h"
#include "ui/Cheats.h"
#include "ui/GuiControl.h"
#include "ui/debug/Console.h"
#include "ui/debug/DevTools.h"

namespace {

// Default stream formatting keeps six significant digits and drops trailing zeros: 0.5 gives "0.5"
// and 12.345678 gives "12.3457".
std::string DefaultFormat(float v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// Fixed two decimals, so 1.5 gives "1.50". The largest float needs 39 digits before the point, so
// 64 bytes hold any value.
std::string F2(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

void Label(const engine::Ref<engine::Text>& text, const char* key, const std::string& value) {
    if (text) text->text = Lang::Instance().getWord(key) + ": " + value;
}

// Moves the handle without raising the slider's change event; SetupDebugMenu calls the matching
// setters itself.
void PutSlider(const engine::Ref<engine::Slider>& slider, float value) {
    if (slider) slider->SetValueWithoutNotify(value);
}

bool SameName(const std::string& a, const std::string& b) {
    // The size test has to come first, since std::equal reads as many characters from b as a has.
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The boat collection after the cheat changed it. The shop screen reads Var::boughtShips when it
// opens, so saving is all it needs today.
void SaveBoatCollection() {
    Var::SaveShopData();
}

}  // namespace

bool GuiControl::ConsoleEnabled() const {
    return Brindle::Console::isEnabled;
}

bool GuiControl::AlwaysPerfect() const {
    return Cheats::alwaysPerfect;
}

// Runs in two passes over the same tuning values: the first places the slider handles, the second
// calls the setters. The setters write back the value they were given, so the tuning stays as it
// was and the pass serves to fill in the labels.
void GuiControl::SetupDebugMenu() {
    if (!ui::DevTools::enabled()) return;
    if (debugMenu) debugMenu->SetActive(true);
    PutSlider(debugSensitivitySlider, Var::controlSensitivity);
    PutSlider(debugAirSensitivitySlider, Var::airControlSensitivity);
    PutSlider(debugDragSlider, Pawn::drag);
    PutSlider(debugSpeedMultiplierSlider, Pawn::speedMultiplier);
    PutSlider(debugMinSpeedSlider, PlayerControl::playerStartingSpeed);
    PutSlider(debugAccelerationSlider, Pawn::acceleration);
    PutSlider(debugBoostSlider, PlayerControl::boostMultiplier);
    PutSlider(debugTutorialSlowdownSlider, ShipSkin::tutorialSlowdown);
    PutSlider(debugJumpMultiplierSlider, JumpRamp::jumpBoostMultiplier);
    PutSlider(debugMaxAngleSlider, static_cast<float>(Pawn::maxAngle));

    SetSensitivity(Var::controlSensitivity);
    SetAirSensitivity(Var::airControlSensitivity);
    SetDrag(Pawn::drag);
    SetSpeedMultiplier(Pawn::speedMultiplier);
    SetMinSpeed(PlayerControl::playerStartingSpeed);
    SetAcceleration(Pawn::acceleration);
    SetBoost(PlayerControl::boostMultiplier);
    SetSlowdown(ShipSkin::tutorialSlowdown);
    SetJumpBoost(JumpRamp::jumpBoostMultiplier);
    SetMaxAngle(static_cast<float>(Pawn::maxAngle));

    // Set without notification, so showing the stored flag does not count as the user switching
    // it.
    if (disableAdsToggle) disableAdsToggle->SetIsOnWithoutNotify(Cheats::noAds);
    CheckGdprState();
}

void GuiControl::SetSensitivity(float value) {
    Var::controlSensitivity = value;
    Label(debugSensitivityText, "SENSITIVITY", DefaultFormat(value));
}

void GuiControl::SetAirSensitivity(float value) {
    Var::airControlSensitivity = value;
    Label(debugAirSensitivityText, "AIR SENSITIVITY", DefaultFormat(value));
}

void GuiControl::SetDrag(float value) {
    Pawn::drag = value;
    Label(debugDragText, "DRAG", F2(value));
}

void GuiControl::SetSpeedMultiplier(float value) {
    Pawn::speedMultiplier = value;
    Label(debugSpeedMultiplierText, "SPEED MULTIPLIER", F2(value));
}

void GuiControl::SetMinSpeed(float value) {
    PlayerControl::playerStartingSpeed = value;
    // A player keeps its own normalSpeed, so one that already exists is updated along with the
    // shared starting speed.
    if (PlayerControl* player = The::playerControl.get()) player->normalSpeed = value;
    Label(debugminSpeedText, "MINIMUM SPEED", F2(value));
}

void GuiControl::SetAcceleration(float value) {
    Pawn::acceleration = value;
    Label(debugAccelerationText, "ACCELERATION", F2(value));
}

void GuiControl::SetBoost(float value) {
    PlayerControl::boostMultiplier = value;
    Label(debugBoostText, "BOOST", F2(value));
}

void GuiControl::SetSlowdown(float value) {
    ShipSkin::tutorialSlowdown = value;
    Label(debugTutorialSlowdownText, "TUTORIAL SLOWDOWN", F2(value));
}

void GuiControl::SetJumpBoost(float value) {
    JumpRamp::jumpBoostMultiplier = value;
    Label(debugJumpMultiplierText, "RAMP JUMP BOOST", F2(value));
}

void GuiControl::SetMaxAngle(float value) {
    // The cast drops the fraction, so 44.9 is stored as 44. The label is built from the stored
    // integer and shows the angle actually in use.
    Pawn::maxAngle = static_cast<int>(value);
    Label(debugMaxAngleText, "MAX TURN ANGLE", std::to_string(Pawn::maxAngle));
}

void GuiControl::ToggleDebugConsole() {
    if (debugConsole) debugConsole->SetActive(!debugConsole->activeSelf());
}

void GuiControl::ClearDebugConsole() {
    // Both copies are emptied. If only the label were cleared, the next print or RestoreDebugText
    // would bring the old text back.
    debugText.clear();
    if (debugConsloeText) debugConsloeText->text.clear();
}

// Appends a line made of the seconds since startup and the message. The text is collected even
// while there is no label, and it grows until ClearDebugConsole empties it.
void GuiControl::PrintDebugConsole(const std::string& text) {
    // The static copy is kept current, so a reload at any moment finds the latest text.
    debugText += "\n" + DefaultFormat(engine::Time::realtimeSinceStartup()) + " " + text;
    if (debugConsloeText) debugConsloeText->text = debugText;
}

// Fills the current label from the kept text, for a label that was created after the lines were
// printed.
void GuiControl::RestoreDebugText() {
    if (debugConsloeText) debugConsloeText->text = debugText;
}

void GuiControl::AddCoinsCheat() {
    // The highest of the four upgrade levels sets the price, so the gift keeps pace with progress.
    // At a price of 200 it adds 6000 coins, and the total stops at kMaxCoins.
    const int level = std::max({Var::speedLevel, Var::boostLevel, Var::earningLevel, Var::offlinePointLevel});
    Var::totalScore = std::min(Var::totalScore + 30.0 * Var::GetUpgradePrice(level), Var::kMaxCoins);
    Refresh();
}

void GuiControl::AddSecondCurrencyCheat() {
    // The balance is limited before the 1000 is added, so the sum never passes kMaxGems even for a
    // moment. With 300 gems of room left, min picks kMaxGems - 1000 and the result is exactly
    // kMaxGems.
    Var::secondCurrency = std::min(Var::secondCurrency, Var::kMaxGems - 1000) + 1000;
    Refresh();
}

void GuiControl::AddAllShips() {
    GameLogic* logic = The::gameLogic.get();
    if (!logic) return;
    engine::Log::Info("Bought ships CHEAT!");
    for (const ShipSkinEntry& entry : logic->shipSkins) {
        // Ownership is looked up ignoring case, so a saved "raft" counts as the catalogue's
        // "Raft". The search covers names added earlier in this loop, which keeps a repeated
        // catalogue entry from being added twice.
        const bool owned = std::any_of(Var::boughtShips.begin(), Var::boughtShips.end(),
                                       [&](const std::string& n) { return SameName(n, entry.name); });
        if (!owned && !entry.name.empty()) Var::boughtShips.push_back(entry.name);
    }
    SaveBoatCollection();
}

void GuiControl::DebugSkipLevel() {
    // At kMaxLevel the level stays put, but the game is still reset.
    Var::startingLevel = std::min(Var::startingLevel + 1, Var::kMaxLevel);
    ResetGame();
}

// AlwaysPerfect reads this flag back.
void GuiControl::TogglePerfectCheat(bool on) {
    Cheats::alwaysPerfect = on;
}

void GuiControl::ToggleGodmodeCheat(bool on) {
    Cheats::godmode = on;
}

void GuiControl::ToggleAds(bool on) {
    Cheats::noAds = on;
}

void GuiControl::CheckGdprState() {
    // Green means the player opted in, red that they did not.
    if (gdprState)
        gdprState->color = Var::harrowGdprOptIn ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
}

// The order matters: the data is reset, pending saves are flushed, the leftover files are deleted,
// and only then is the scene loaded, so it starts after the cleanup is done.
void GuiControl::ResetProgress() {
    Var::ResetData();
    // Old files that the reset of the save files does not rewrite: the challenges of an older
    // version, and the mission set, which would otherwise come back with its old progress. A mission
    // save still on its way to the disk would land after the delete.
    SaveFiles::Flush();
    if (engine::DataFolder::Exists(SaveFiles::kChallengesFile))
        engine::DataFolder::Delete(SaveFiles::kChallengesFile);
    if (engine::DataFolder::Exists(Var::missionSaveString))
        engine::DataFolder::Delete(Var::missionSaveString);
    engine::SceneManager::LoadScene("Game");
}
