// The missions screen after a run and the lucky find before and after opening, drawn through the
// real renderer at a phone's size and at the reference size. With WAKEFLIP_SHOTS set to a folder
// the frames are also written there as PNG files, to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "content/economy/EconomyScreenLayouts.h"
#include "content/ui/GameSprites.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/LuckyFindScreen.h"
#include "economy/MissionData.h"
#include "economy/MissionObjectUI.h"
#include "economy/MissionScreen.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/UiKit.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/ScratchDataFolder.h"
#include "text/Lang.h"
#include "ui/MenuScreen.h"
#include "ui/UiStyle.h"

namespace {

using engine::GameObject;
using engine::UiKit;

// The test bodies are free function templates that take the fixture from outside, so the base
// members they use are brought into the public part here.
template <int W, int H>
class EconomyScreensGallery : public testing_support::GalleryTest<W, H> {
  public:
    using Base = testing_support::GalleryTest<W, H>;
    using Base::Changed;
    using Base::kH;
    using Base::kW;
    // A public forwarder, for the same reason: the free test bodies call it on the fixture they
    // are given.
    static void Simulate(float seconds) { Base::Simulate(seconds); }

    void SetUp() override {
        testing_support::GalleryTest<W, H>::SetUp();
        data_ = std::make_unique<testing_support::ScratchDataFolder>("economy-gallery");
        ui::MenuScreen::ClearRegistry();
        content::AddGameSprites();
        // 2026-06-10 07:41:40 UTC in the countdown, whatever the machine's clock says.
        setenv("TZ", "UTC", 1);
        // The C library takes up the changed variable for local time when tzset runs, so the call
        // has to follow setenv.
        tzset();
        GameLogic::clock = [] { return std::time_t{1781077300}; };
        logic = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
        Lang::Instance().isCn = true;
        canvas = engine::Canvas::Create("Interface", 0);
        // A sea-blue backdrop standing in for the 3D scene behind the popup.
        UiKit::AddImage(UiKit::Fill(canvas->gameObject(), "Scene"), "panel", engine::Color::FromHex(0x2E86C1));
    }
    // The scene goes first, while its data folder still exists; the menu registry and the clock
    // are shared beyond this fixture and are reset for the next test.
    void TearDown() override {
        testing_support::GalleryTest<W, H>::TearDown();
        GameLogic::clock = [] { return std::time(nullptr); };
        ui::MenuScreen::ClearRegistry();
        data_.reset();
    }

    // The frame the interface scene gives a popup: dim layer and panel, with its title.
    GameObject* Popup(const char* name, const char* title, engine::Vector2 size) {
        const engine::UiKitTheme theme = ::ui::Theme();
        GameObject* screenGo = UiKit::Fill(canvas->gameObject(), name).gameObject();
        screenGo->AddComponent<engine::CanvasGroup>();
        UiKit::Dim(screenGo, theme.dim);
        engine::Image* panel = UiKit::Panel(screenGo, "Panel", {0.5f, 0.5f}, {}, size, theme.panel);
        UiKit::Label(panel->gameObject(), "Title", Lang::Instance().getWord(title), {0.5f, 1}, {0, -80},
                     {size.x - 200, 110}, theme.title);
        // Hands back the panel, not the screen. Callers fill the panel and reach the screen
        // object, which carries the canvas group, through the panel's parent.
        return panel->gameObject();
    }

    // Always draws and keeps the frame in last, even when no folder is set, because the lucky find
    // test compares two kept frames. Only the writing to disk depends on the variable.
    void Shot(const std::string& name) {
        std::vector<uint8_t> px = this->Frame();
        last = px;
        if (const char* dir = std::getenv("WAKEFLIP_SHOTS"))
            engine::Screenshot::WritePng(std::string(dir) + "/" + name + "-" + std::to_string(W) + "x" +
                                             std::to_string(H) + ".png",
                                         px, W, H);
    }

    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    GameLogic* logic = nullptr;
    engine::Canvas* canvas = nullptr;
    std::vector<uint8_t> last;
};

// Plays a run by setting the counters directly, then checks one mission part done, one completed
// and one untouched.
template <class Gallery>
void MissionsAfterARun(Gallery& g) {
    Var::tutorialCompleted = true;
    Var::missionDate = 500;
    Var::missionsSeen = 0;
    // Each pool holds a single mission, so whichever way a pool is drawn from, the three rows are
    // known.
    g.logic->easyMissions = {std::make_shared<MissionData>(ChallengeType::TotalFlips, 10, 10)};
    g.logic->mediumMissions = {std::make_shared<MissionData>(ChallengeType::DoubleFlips, 5, 15)};
    g.logic->hardMissions = {std::make_shared<MissionData>(ChallengeType::Wins, 3, 25)};
    GameObject* panel = g.Popup("MissionScreen", "TODAY'S MISSIONS", {960, 1300});
    GameObject* screenGo = panel->transform().parent()->gameObject();
    auto* screen = screenGo->AddComponent<MissionScreen>();
    content::BuildMissionScreenBody(*screen, panel, ::ui::Theme());
    screen->GenerateMissions();
    screen->CheckNewMissions();
    // The rows are indexed from here on, so a wrong count must end the test.
    ASSERT_EQ(screen->missions.size(), 3u);
    // The rows are set up while the counters still lack this run's results, so the progress
    // appears only when the screen opens after it.
    for (int i = 0; i < 3; ++i) screen->missions[i]->Setup(i + 1, false);
    // The run: six flips, all five double flips, no win.
    Var::flipCount = 6;
    Var::doubleFlips = 5;
    g.logic->gameState = GameState::GameOver;
    screen->resetAlphaOnOpen = false;
    screen->Open(false, true);
    // Long enough for the progress and the payout to play through before the values are read.
    g.Simulate(5.0f);
    EXPECT_EQ(screen->missions[0]->completionPercent->text, "6/10");
    EXPECT_TRUE(screen->missions[1]->complete);
    // Of the three rewards, 10, 15 and 25, only the double flips one is due: five of five are
    // done, against six flips of ten and no win of three.
    EXPECT_EQ(Var::secondCurrency, 15);
    g.Shot("missions-after-run");
    // The medium row shows its tick where the reward was; the easy row's bar is part filled.
    EXPECT_TRUE(screen->missions[1]->completedObjects[0]->activeInHierarchy());
    EXPECT_TRUE(screen->closeButton->gameObject()->activeInHierarchy());
    // The clock stands still at 07:41:40, and adding 16:18:19 gives 23:59:59, the last second of
    // the day. The simulated five seconds do not change it.
    EXPECT_EQ(screen->bottomText->text, Lang::Instance().getWord("NEW MISSIONS IN") + " 16:18:19");
}

// Opens the box through its button and compares the frames from before and after.
template <class Gallery>
void LuckyFindBeforeAndAfter(Gallery& g) {
    Var::tutorialCompleted = true;
    Var::luckyFindCountTotal = 1;
    g.logic->gameState = GameState::GameOver;
    GameObject* panel = g.Popup("LuckyFind", "LUCKY FIND", {960, 1300});
    GameObject* screenGo = panel->transform().parent()->gameObject();
    auto* lucky = screenGo->AddComponent<LuckyFindScreen>();
    content::BuildLuckyFindBody(*lucky, panel, ::ui::Theme());
    // A single starting reward fixes the result, which is why the value text can be expected to
    // read 20.
    lucky->startingRewards = {{RewardType::secondCurrency, 20}};
    lucky->resetAlphaOnOpen = false;
    lucky->Open(false, true);
    g.Simulate(0.5f);
    g.Shot("luckyfind-closed");
    // A copy is needed, since the next shot overwrites the kept frame.
    const std::vector<uint8_t> closed = g.last;
    // Tap the box.
    auto* tap = lucky->boxLayer->gameObject()->template GetComponent<engine::PushButton>();
    ASSERT_NE(tap, nullptr);
    // Fires the button's handler directly, so the test does not depend on where a pointer would
    // have to land.
    tap->onClick.Invoke();
    g.Simulate(2.0f);
    EXPECT_TRUE(lucky->openingBox());
    EXPECT_EQ(lucky->valueText->text, "20");
    g.Shot("luckyfind-open");
    const int w = Gallery::kW, h = Gallery::kH;
    // The compared area scales with the frame: at 540 by 960 it is centred on (270, 528) with a
    // radius of 90 pixels, and at 1080 by 1920 all three numbers double.
    EXPECT_GT(Gallery::Changed(closed, g.last, {w * 0.5f, h * 0.55f, 0}, w / 6), 100)
        << "the box gives way to the reward";
}

using Phone = EconomyScreensGallery<540, 960>;
using Reference = EconomyScreensGallery<1080, 1920>;

TEST_F(Phone, MissionsAfterARun) { MissionsAfterARun(*this); }
TEST_F(Reference, MissionsAfterARun) { MissionsAfterARun(*this); }
TEST_F(Phone, LuckyFindBeforeAndAfterOpening) { LuckyFindBeforeAndAfter(*this); }
TEST_F(Reference, LuckyFindBeforeAndAfterOpening) { LuckyFindBeforeAndAfter(*this); }

}  // namespace
