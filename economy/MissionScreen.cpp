/*
 * Builds the rows of the day's missions, fills them with a set and shows them, as a plain list in
 * the menu or as an animated tally after a run. GenerateMissions has to make the rows first;
 * CheckNewMissions then loads the saved set or draws a new one, and each row's Setup puts it on
 * screen. Open picks the menu or the after-run path and starts the countdown, which swaps the set
 * when the day turns. The set's date, the count of sets drawn and the gem balance live in Var.
 */
#include "economy/MissionScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/Challenges.h"
#include "economy/MissionData.h"
#include "economy/MissionObjectUI.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "text/Lang.h"
#include "ui/CurrencyParticle.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"
#include "util/Math.h"

using engine::Ref;

namespace {

const std::string& Word(const char* key) { return Lang::Instance().getWord(key); }

void SetShown(const Ref<engine::Button>& b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}

void SetInteractable(const Ref<engine::Button>& b, bool on) {
    if (b) b->interactable = on;
}

}  // namespace

MissionScreen::MissionScreen() = default;
MissionScreen::~MissionScreen() = default;

void MissionScreen::Awake() {
    MenuScreen::Awake();
    The::missionScreen = this;
    The::missions.Register(*this);
    if (titleText) titleText->text = Word("TODAY'S MISSIONS");
}

void MissionScreen::OnDestroy() {
    The::missions.Unregister(*this);
}

// Without a GameLogic the screen behaves as if it were in the main menu.
bool MissionScreen::InMainMenu() const {
    return !The::gameLogic || The::gameLogic->gameState == GameState::MainMenu;
}

// Replaces all rows. A row that cannot be made is skipped, so the list may end up shorter than
// three; SetMissions checks for that before it draws.
void MissionScreen::GenerateMissions() {
    for (auto& row : missions)
        if (row) engine::Object::Destroy(row->gameObject());
    missions.clear();
    if (!missionTemplate) {
        engine::Log::Error("Missions: the screen has no row template; no missions are shown");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = missionTemplate->Instantiate(missionHolder ? missionHolder->gameObject() : nullptr);
        auto* row = go ? go->GetComponent<MissionObjectUI>() : nullptr;
        if (!row) {
            engine::Log::Error("Missions: the row template makes no mission row");
            if (go) engine::Object::Destroy(go);
            continue;
        }
        go->transform().setLocalScale({1, 1, 1});
        go->SetActive(true);
        row->screen = this;
        missions.push_back(row);
    }
}

// Null means there is no GameLogic. Any slot other than 0 and 1 gets the hard pool.
const std::vector<std::shared_ptr<MissionData>>* MissionScreen::Pool(int slot) const {
    GameLogic* logic = The::gameLogic.get();
    if (!logic) return nullptr;
    switch (slot) {
        case 0: return &logic->easyMissions;
        case 1: return &logic->mediumMissions;
        default: return &logic->hardMissions;
    }
}

// Does nothing until the tutorial is done. The saved set is kept when its date is today and at
// least one set has been counted; any other date, earlier or later, draws a new one.
void MissionScreen::CheckNewMissions() {
    if (!Var::tutorialCompleted) return;
    const int today = GameLogic::DayOfYear(GameLogic::clock());
    if (today == Var::missionDate && Var::missionsSeen != 0) {
        LoadMissions();
        return;
    }
    // Set before SetMissions, whose save should already carry the new date.
    Var::missionDate = today;
    SetMissions(true);
}

void MissionScreen::SetMissions(bool save) {
    if (missions.size() < 3) {
        // Without its rows the set could not be shown or saved; drawing one would only reset the
        // counters and write a file of empty missions.
        engine::Log::Error("Missions: the screen has ", missions.size(), " rows of 3; no set is drawn");
        return;
    }
    // Comes before the rows take their missions, so the new set starts from reset counters.
    Challenges::ResetChallenges();
    for (int slot = 0; slot < 3 && slot < static_cast<int>(missions.size()); ++slot) {
        const auto* pool = Pool(slot);
        MissionObjectUI* row = missions[static_cast<size_t>(slot)].get();
        if (!pool || pool->empty() || !row) {
            engine::Log::Error("Missions: no mission pool for slot ", slot, "; the row keeps its mission");
            continue;
        }
        const int size = static_cast<int>(pool->size());
        // The pools are played through in order, one entry a day, then drawn at random.
        const int index = Var::missionsSeen < size ? Var::missionsSeen : engine::Random::Range(0, size);
        // With 10 entries, missionsSeen 3 takes entry 3, while missionsSeen 12 takes a random one.
        // A null entry leaves the row as it was.
        if (const MissionData* m = (*pool)[static_cast<size_t>(index)].get()) row->SetNewMission(*m);
    }
    if (!save) return;
    // Moved after the loop, so all three slots are drawn with the same count.
    Var::missionsSeen += 1;
    Var::SaveData();
    Var::SaveMissionData(ToSaveData());
}

// When no set can be loaded, the count goes back to 0 and the first entry of each pool is shown
// without saving. A count of 0 also makes the next CheckNewMissions draw and save a set, even on
// the same day.
void MissionScreen::LoadMissions() {
    std::optional<CurrentMissions> saved = Var::LoadMissionData();
    if (!saved) {
        Var::missionsSeen = 0;
        SetMissions(false);
        return;
    }
    for (size_t i = 0; i < missions.size() && i < saved->missions.size(); ++i)
        if (missions[i]) missions[i]->LoadMission(saved->missions[i]);
}

// A slot without a row keeps the default entry of CurrentMissions.
CurrentMissions MissionScreen::ToSaveData() const {
    CurrentMissions out;
    for (size_t i = 0; i < out.missions.size() && i < missions.size(); ++i)
        if (missions[i]) out.missions[i] = missions[i]->ToSaveData();
    return out;
}

// Missing rows count as complete, so an empty list gives true.
bool MissionScreen::AllMissionsComplete() const {
    return std::all_of(missions.begin(), missions.end(), [](const Ref<MissionObjectUI>& row) {
        return !row || row->challangeCurrentValue >= row->challangeCompleteValue;
    });
}

// The set is settled before Setup shows it. Rows are numbered from 1, so slot 0 becomes row 1.
void MissionScreen::HardRefresh() {
    CheckNewMissions();
    for (size_t i = 0; i < missions.size(); ++i)
        if (missions[i]) missions[i]->Setup(static_cast<int>(i) + 1, true);
}

void MissionScreen::Open(bool useAnimation, bool setPreviousMenu) {
    MenuScreen::Open(useAnimation, setPreviousMenu);
    GuiControl* gui = The::guiControl.get();
    if (gui) {
        gui->RefreshCurrency();
        gui->HideProgressBar();
        // Has to come before the menu branch below, which shows the back button according to
        // needsBack.
        if (gui->missionNeedsBack) needsBack = true;
    }
    if (!InMainMenu()) {
        if (gui) gui->HideCurrency();
        SetShown(backButton, false);
        // Stays hidden until MissionUpdateSequence has played every moved bar and shows it again.
        SetShown(closeButton, false);
        if (closeButtonText) closeButtonText->text = Word("NEXT");
        for (size_t i = 0; i < missions.size(); ++i)
            if (missions[i]) missions[i]->Setup(static_cast<int>(i) + 1, false);
        // Started after the rows are set up, because its first step compares their old and current
        // progress.
        engine::StartSequence(this, MissionUpdateSequence());
    } else {
        SetShown(backButton, needsBack);
        SetShown(closeButton, true);
        HardRefresh();
        if (gui) gui->UnhideCurrency();
        if (closeButtonText) closeButtonText->text = Word("OK");
        if (closeButton)
            if (auto* a = closeButton->gameObject()->GetComponent<engine::Animator>()) a->Play("Idle");
    }
    // Stopping the former countdown first keeps a second Open from leaving two of them writing the
    // same text.
    timer_.Stop();
    timer_ = engine::StartSequence(this, IncrementTimer());
}

void MissionScreen::Close(bool useAnimation) {
    MenuScreen::Close(useAnimation);
    timer_.Stop();
    if (InMainMenu())
        if (GuiControl* gui = The::guiControl.get()) gui->UnhideProgressBar();
}

void MissionScreen::Back() {
    MenuScreen::Back();
    if (GuiControl* gui = The::guiControl.get()) MenuScreen::Open(gui->mainScreen.get(), true);
}

void MissionScreen::CloseButton() {
    if (InMainMenu()) {
        if (GuiControl* gui = The::guiControl.get()) gui->CloseMissionButton();
        return;
    }
    if (nextAfterRun) nextAfterRun();
}

// Plays the moved rows one after another, then reveals the close button. If no row moved, the
// button appears after a tenth of a second.
engine::Sequence MissionScreen::MissionUpdateSequence() {
    const bool progressed = std::any_of(missions.begin(), missions.end(), [](const Ref<MissionObjectUI>& r) {
        return r && r->challangeCurrentValue > r->challangeOldValue;
    });
    co_await engine::WaitForSecondsRealtime(0.1f);
    if (progressed) {
        for (size_t i = 0; i < missions.size(); ++i) {
            // Other code runs during the waits and could rebuild the list, so the loop uses an
            // index checked against the current size and holds its own reference to the row.
            Ref<MissionObjectUI> row = missions[i];
            if (!row || row->challangeCurrentValue <= row->challangeOldValue) continue;
            row->AnimateBar();
            const bool reached = row->challangeCompleteValue <= row->challangeCurrentValue;
            // With animTime at 0.25, a row that reached its target holds the queue for 1.75
            // seconds and any other for 0.45.
            co_await engine::WaitForSecondsRealtime(animTime + (reached ? 1.5f : 0.2f));
        }
        co_await engine::WaitForSecondsRealtime(0.1f);
    }
    SetShown(closeButton, true);
}

std::time_t MissionScreen::EndOfDay(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
    // Lets mktime work out whether daylight saving applies at the end of the day, which can differ
    // from `now` on a day the clocks change.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// From 14:30:10 to 23:59:59 is 34189 seconds, shown as 09:29:49. A passed deadline shows 00:00:00
// instead of a negative time.
std::string MissionScreen::CountdownText(std::time_t now, std::time_t deadline) {
    long left = std::max<long>(0, static_cast<long>(deadline - now));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", left / 3600, (left / 60) % 60, left % 60);
    return Word("NEW MISSIONS IN") + " " + buf;
}

// Updates the text once a second and leaves the loop when the deadline has passed and the day
// number differs, the same number CheckNewMissions compares. A clock set back just counts down for
// longer.
engine::Sequence MissionScreen::IncrementTimer() {
    const std::time_t deadline = EndOfDay(GameLogic::clock());
    const int day = GameLogic::DayOfYear(GameLogic::clock());
    while (true) {
        const std::time_t now = GameLogic::clock();
        if (now <= deadline) {
            if (bottomText) bottomText->text = CountdownText(now, deadline);
        } else if (GameLogic::DayOfYear(now) != day) {
            break;
        }
        co_await engine::WaitForSecondsRealtime(1.0f);
    }
    // The buttons stay off during the swap, so the player cannot press them while the rows change.
    SetInteractable(backButton, false);
    SetInteractable(closeButton, false);
    if (bottomText) bottomText->text = Word("NEW MISSIONS AVAILABLE");
    if (anim) anim->SetTrigger("Refresh");
    co_await engine::WaitForSecondsRealtime(0.5f);
    HardRefresh();
    co_await engine::WaitForSecondsRealtime(0.5f);
    // This run ends here and hands over to a new one with the next deadline. Storing it in timer_
    // lets Open and Close stop the countdown that is actually running.
    timer_ = engine::StartSequence(this, IncrementTimer());
    SetInteractable(backButton, true);
    SetInteractable(closeButton, true);
}

engine::Sequence MissionScreen::CoinFlyEffect(engine::Vector3 pos, int pointsToAdd) {
    if (Sound* s = The::sound.get()) Audio::PlayClip(s->coinExplosion, 1.0f);
    Ref<GuiControl> gui = The::guiControl;
    if (gui) {
        engine::GameObject* target = gui->SecondaryCurrencyImage ? gui->SecondaryCurrencyImage->gameObject() : nullptr;
        // Throws one particle per gem up to 15: 6 gems give 6, 40 gems give 15.
        gui->ThrowCurrencyParticles(pos, target, CurrencyType::Secondary, std::min(15, pointsToAdd), 4, 9);
    }
    co_await engine::WaitForSecondsRealtime(1.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        // Doubling the frame time makes the count-up last half a second.
        t += 2.0f * engine::Time::deltaTime();
        const float k = std::min(t, 1.0f);
        const double gems = Var::secondCurrency;
        // The gems are already in the balance, so the text climbs from the balance without them.
        // With 120 gems, 20 of them new, it reads 110 halfway.
        const double shown = std::nearbyint((gems - pointsGained) + pointsGained * k);
        if (gui && gui->secondaryCurrencyText)
            gui->secondaryCurrencyText->text =
                Brindle::Math::Math::GetNumberWithSuffix(shown, 2, false, Var::suffixSize, false);
        co_await engine::NextFrame();
    }
    // Cleared after the loop, since every frame subtracts it.
    pointsGained = 0;
    if (gui) gui->RefreshCurrency();
}
