/*
 * Turns challenge types into player-facing text and current counter values, and hands out boats
 * earned by playing on consecutive days. The figures come from static counters in Var, which
 * ResetChallenges zeroes. A boat reached by the streak goes through UnlockSkin into the owned list
 * and the shop file, then into `unlockedShips`, and the `showUnlockedBoat` callback is asked to
 * announce it. Awake registers the listener through which the interface reads and pops that queue.
 */
#include "economy/Challenges.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "text/Lang.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"

namespace {

// A target as the shortest text that reads back as the same double: 50 -> "50", 12.5 -> "12.5".
std::string NumberText(double v) {
    // Whole numbers get their own path because the shortest form may switch to an exponent: 100000
    // would come out of to_chars as "1e+05". Below 1e15 the text has at most 15 digits and a sign,
    // so it fits the 32 bytes.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room and its error code is not examined.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // of non-ASCII text can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

const std::string& Times() { return Lang::Instance().getWord("TIMES"); }

}  // namespace

void Challenges::Awake() {
    The::challanges = this;
    The::challengeListener.Register(*this, forInterface_);
}

// `forInterface_` is a member of this component, so it has to be withdrawn before the component's
// memory goes away.
void Challenges::OnDestroy() {
    The::challengeListener.Unregister(forInterface_);
}

// The target appears in the text of the counted kinds; the follow kinds and None ignore `val`.
std::string Challenges::GetDescription(ChallengeType type, double val) {
    const std::string v = NumberText(val);
    switch (type) {
        case ChallengeType::Wins: return "赢得 " + v + " 比赛";
        case ChallengeType::TotalFlips: return "进行 " + v + "  翻转";
        case ChallengeType::CoinsTotal: return "赚取 " + v + " 硬币";
        case ChallengeType::CoinsOnTrack: return "收集 " + v + " 轨道上的硬币";
        case ChallengeType::CoinsFromFlips: return "得到 " + v + " 硬币的翻转";
        case ChallengeType::DoubleFlips: return "进行 " + v + " 两次翻转";
        case ChallengeType::TripleFlips: return "进行 " + v + " 三次翻转";
        case ChallengeType::Jumps: return "进行 " + v + " 跳跃";
        case ChallengeType::WaveJumps: return "进行 " + v + " 跳上波浪";
        case ChallengeType::RampJumps: return "进行 " + v + " 跳跃坡道";
        case ChallengeType::OvertakeOpponents: return "超越 " + v + " 敌人";
        case ChallengeType::BumpOpponents: return "碰到" + v + "敌人";
        case ChallengeType::CollectXLuckyFinds: return "收集 " + v + " 幸运盒子";
        case ChallengeType::Instagram: return "在Instagram上关注我们以解锁这艘船！";
        case ChallengeType::Facebook: return "在Facebook上像我们一样解锁这艘船！";
        case ChallengeType::Twitter: return "Follow us on Twitter to unlock this ship!";
        case ChallengeType::None: return "";
        // The current streak is part of the text here, since GetProgress has no case for this kind
        // and returns 0.
        case ChallengeType::PlayDaysInARow:
            return "玩游戏 " + v + " 天 \n当前： " + std::to_string(Var::daysInARow);
        case ChallengeType::GetCrownsXTimes: return "获得王冠" + v + " " + Times();
        case ChallengeType::ReachFinishXTimes: return "到达终点线 " + v + " " + Times();
        case ChallengeType::CrashOutXTimes: return "摔坏 " + v + " " + Times();
    }
    // Reached when `type` holds a number that matches no enumerator listed above.
    return "免费";
}

double Challenges::GetProgress(ChallengeType type) {
    switch (type) {
        case ChallengeType::Wins: return Var::timesWon;
        case ChallengeType::TotalFlips: return Var::flipCount;
        case ChallengeType::CoinsTotal: return Var::coinsEarned;
        case ChallengeType::CoinsOnTrack: return Var::coinsCollectedOnTrack;
        case ChallengeType::CoinsFromFlips: return Var::coinsFromFlips;
        case ChallengeType::DoubleFlips: return Var::doubleFlips;
        case ChallengeType::TripleFlips: return Var::tripleFlips;
        case ChallengeType::Jumps: return Var::jumps;
        case ChallengeType::WaveJumps: return Var::waveJumps;
        case ChallengeType::RampJumps: return Var::rampJumps;
        case ChallengeType::OvertakeOpponents: return Var::overtakes;
        case ChallengeType::BumpOpponents: return Var::timesBumpedOppenent;
        case ChallengeType::CollectXLuckyFinds: return Var::luckyFindCount;
        case ChallengeType::GetCrownsXTimes: return Var::crownRecievedTimes;
        case ChallengeType::ReachFinishXTimes: return Var::timesFinished;
        case ChallengeType::CrashOutXTimes: return Var::timesCrashed;
        default: return 0;
    }
}

// Covers every counter that GetProgress reads, plus `secondCurrencyRecievedDaily`. A counter added
// there needs an entry here too, or its progress would carry over into the next period. Only
// memory changes; saving is left to the caller.
void Challenges::ResetChallenges() {
    for (int* counter : {&Var::crownRecievedTimes, &Var::secondCurrencyRecievedDaily, &Var::flipCount, &Var::timesWon,
                         &Var::timesFinished, &Var::timesCrashed, &Var::coinsEarned, &Var::coinsCollectedOnTrack,
                         &Var::coinsFromFlips, &Var::doubleFlips, &Var::tripleFlips, &Var::jumps, &Var::waveJumps,
                         &Var::rampJumps, &Var::overtakes, &Var::timesBumpedOppenent, &Var::luckyFindCount})
        *counter = 0;
}

// Ignores letter case, so an owned "Boat" also answers for "BOAT".
bool Challenges::Owns(const std::string& skinName) {
    const std::string wanted = Lower(skinName);
    return std::any_of(Var::boughtShips.begin(), Var::boughtShips.end(),
                       [&](const std::string& s) { return Lower(s) == wanted; });
}

void Challenges::UnlockSkin(const std::string& skinName) {
    if (!skinName.empty() && !Owns(skinName)) {
        Var::boughtShips.push_back(skinName);
        // The skin is looked up just for its title in the analytics event; without a match the
        // name itself is sent.
        const ShipSkin* skin = The::gameLogic ? The::gameLogic->GetSkinByName(skinName) : nullptr;
        engine::Analytics::ItemAcquired(engine::AnalyticsCurrency::Soft, skin ? skin->shipTitle : skinName, 1,
                                        skinName);
    }
    // Runs even for a boat already owned or an empty name, so each call rewrites the shop file and
    // refreshes the offline earnings display.
    Var::SaveShopData();
    if (GuiControl* gui = The::guiControl.get()) gui->UpdateOfflineCoinsPerH();
}

void Challenges::CheckPlaysDaysCompleteChallenges() {
    if (!Var::tutorialCompleted) return;
    GameLogic* logic = The::gameLogic.get();
    if (!logic) return;
    for (const ShipSkinEntry& entry : logic->shipSkins) {
        const ShipSkin* skin = entry.skin.get();
        // Skipping owned boats makes repeated calls harmless: a boat is queued on the call that
        // unlocks it and not again.
        if (!skin || Owns(entry.name)) continue;
        if (skin->challengeType != ChallengeType::PlayDaysInARow) continue;
        // Reaching the target is enough: with a target of 7, a streak of 7 passes and a streak of
        // 6 is skipped.
        if (skin->challengeValue > static_cast<double>(Var::daysInARow)) continue;
        UnlockSkin(entry.name);
        if (GuiControl* gui = The::guiControl.get())
            if (gui->mainScreen && gui->mainScreen->shopExclamationMark)
                gui->mainScreen->shopExclamationMark->SetActive(true);
        unlockedShips.push_back(entry.name);
        engine::Log::Info("Challenges: ", entry.name, " unlocked by ", Var::daysInARow, " days in a row");
    }
    // Also fires when this call unlocked nothing but an earlier boat is still waiting in the
    // queue.
    if (!unlockedShips.empty() && showUnlockedBoat) showUnlockedBoat();
}

void Challenges::CheckGameOverChallanges() {
    // Deliberately empty: no boat is unlocked by a run's result (streak, gems and follows unlock
    // them), but the interface calls this at every game over so a run-based unlock can go here.
}
