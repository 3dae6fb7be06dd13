/*
 * Builds three end-of-run interfaces from code: the results panel, the revive popup and the popup
 * for an unlocked boat. The builders follow one path: make sure the sprites exist, give the screen
 * its popup motion, add a panel with its widgets, and store the parts that change later in the
 * GuiControl. From then on the controller drives them, and button presses go back to it through
 * listeners that hold a Ref and test it. The sprites have to come first, because icons are asked
 * for by name.
 */
#include "content/ui/GameOverScreen.h"

#include <string>

#include "content/ui/GameSprites.h"
#include "content/ui/detail/ScreenMotion.h"
#include "engine/core/GameObject.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"
#include "ui/MenuScreen.h"
#include "ui/UiStyle.h"

namespace content {

using engine::GameObject;
using engine::Ref;
using engine::UiKit;
using engine::Vector2;

namespace {

// The results panel on the reference canvas: centred a little above the middle, room for the
// place, the cup, the reward and two rows of buttons.
constexpr Vector2 kPanelSize{936, 1240};
constexpr float kPanelY = 60;

// All the result blocks get the same place and size, so two shown at once would overlap. Each one
// is stored in a holder field of gui, through which it can be shown or hidden as a whole.
GameObject* Block(GameObject* parent, const char* name) {
    return UiKit::Element(parent, name, {0.5f, 1}, {0, -250}, {840, 250}, {0.5f, 1}).gameObject();
}

// y is relative to the block passed as parent, so a line moves and hides with its block.
engine::Text* Line(GameObject* parent, const char* name, const char* text, float y, float height,
                   const engine::LabelStyle& style) {
    return UiKit::Label(parent, name, text, {0.5f, 1}, {0, y}, {800, height}, style);
}

}  // namespace

void BuildGameOverScreen(GameObject* screen, GuiControl& gui) {
    // Has to run before the icons below and the atlas lookups at the end of this function, which
    // ask for sprites by name. When the sprites are already there, it paints nothing.
    AddGameSprites();
    detail::GivePopupMotion(screen);
    const engine::UiKitTheme theme = ui::Theme();

    engine::Image* panel = UiKit::Panel(screen, "Contents", {0.5f, 0.5f}, {0, kPanelY}, kPanelSize, theme.panel);
    GameObject* contents = panel->gameObject();
    gui.gameOverContents = contents->GetComponent<engine::RectTransform>();

    // The place, big, under its caption.
    gui.posiTxt = UiKit::Label(contents, "PositionCaption", "POSITION", {0.5f, 1}, {0, -40}, {600, 60},
                               ui::Label(ui::kBodySize, true, true));
    // The field's name says distance, but it holds the label of the place. The text 1st stands
    // until something writes another.
    gui.GameOverDistance = UiKit::Label(contents, "Position", "1st", {0.5f, 1}, {0, -100}, {600, 140},
                                        ui::Label(ui::kTitleSize * 1.25f, true, true));

    // One of four result blocks shows under the place.
    GameObject* crash = Block(contents, "CrashBlock");
    gui.crashed = Line(crash, "Title", "WHOOPS", 0, 90, theme.heading);
    gui.gameOverCrashDesc = Line(crash, "Hint", "DRAG TO CONTROL BOAT IN AIR", -100, 130, theme.body);
    gui.gameOverCrashedHolder = crash;

    GameObject* place = Block(contents, "PlaceBlock");
    gui.GameOverSimplePlaceDesc = Line(place, "Hint", "WIN THE RACE TO ADVANCE", -40, 150, theme.body);
    gui.gameOverPlaceHolder = place;

    GameObject* first = Block(contents, "FirstPlaceBlock");
    UiKit::Icon(first, "StarLeft", "star", {0.5f, 1}, {-120, -30}, {80, 80});
    UiKit::Icon(first, "Crown", "crown", {0.5f, 1}, {0, -10}, {120, 120});
    UiKit::Icon(first, "StarRight", "star", {0.5f, 1}, {120, -30}, {80, 80});
    engine::LabelStyle unlocked = ui::Label(ui::kHeadingSize, true, true);
    // Changes a style made for this one line, so the other headings keep their colour.
    unlocked.color = ui::kCoin;
    gui.GameOverFirstPlaceDesc = Line(first, "NewTrack", "NEW TRACK UNLOCKED", -130, 110, unlocked);
    gui.gameOverFirstPlaceHolder = first;

    GameObject* practice = Block(contents, "PracticeBlock");
    UiKit::Icon(practice, "Check", "check", {0.5f, 1}, {0, -10}, {120, 120});
    gui.TutDesc = Line(practice, "Done", "PRACTICE COMPLETE", -140, 100, theme.heading);
    gui.gameOverTutorialHolder = practice;

    // The trophy cup that pours the reward into the number beside it.
    engine::Image* cup = UiKit::Icon(contents, "Cup", "trophy", {0.5f, 0.5f}, {-250, -40}, {230, 230});
    gui.gameOverCupAnimator = detail::AddUiAnimator(cup->gameObject(), detail::CupMotion());
    // A child of the cup, so this point follows the cup while the animator moves it.
    gui.GameOverCupCenter = UiKit::Element(cup->gameObject(), "Mouth", {0.5f, 1}, {0, -20}, {10, 10}).gameObject();
    gui.totalEarnings = UiKit::Label(contents, "RewardCaption", "REWARD", {0.5f, 0.5f}, {110, 30}, {520, 60},
                                     ui::Label(ui::kBodySize, true, true));
    engine::CounterParts reward = UiKit::Counter(contents, "Reward", "coin", "0", {0.5f, 0.5f}, {150, -60},
                                                 {440, 110}, theme.counterPill, theme.counter);
    // Only the number is handed over; the rest of the counter stays as built.
    gui.GameOverTotalScore = reward.count;

    // COLLECT, and doubling the reward for a video beside it.
    engine::PushButton* collect =
        UiKit::Button(contents, "Collect", "COLLECT", {0.5f, 0}, {-130, 250}, {560, 170}, theme.mainButton);
    // The handler keeps a Ref and tests it, so a press does nothing once the controller is gone. A
    // plain C++ reference to gui could not be tested.
    collect->onClick.AddListener([g = Ref<GuiControl>(&gui)] {
        if (g) g->CollectPoints(false);
    });
    gui.GameOverPointsButton = collect;
    // The caption is handed over apart from the button, so its text can change while the button
    // stays.
    gui.resetTxt = collect->label;
    gui.gameOverCoinStart = collect->gameObject();
    engine::PushButton* twice =
        UiKit::Button(contents, "Double", "x2", {0.5f, 0}, {270, 250}, {200, 170}, theme.secondaryButton);
    UiKit::Icon(twice->face->gameObject(), "Video", "video", {0.5f, 1}, {0, 10}, {70, 70});
    twice->onClick.AddListener([g = Ref<GuiControl>(&gui)] {
        if (g) g->DoublePoints();
    });
    gui.gameOverDoubleButton = twice;
    gui.gameOverDoubleCoinStart = twice->gameObject();

    // The small row: the rating or social button; the offers that the results keep hidden.
    GameObject* small = UiKit::Element(contents, "SmallButtons", {0.5f, 0}, {0, 90}, {840, 130}).gameObject();
    engine::PushButton* social =
        UiKit::Button(small, "Social", "", {0.5f, 0.5f}, {0, 0}, {130, 130}, theme.positiveButton);
    gui.gameOverSocialButton = social;
    // The button has no caption, and its icon is handed over separately so that the sprite can be
    // swapped. It starts on the star, the same sprite as rateIcon below.
    gui.gameOverSocialButtonIcon = UiKit::Icon(social->face->gameObject(), "Icon", "star", {0.5f, 0.5f}, {0, 0},
                                               {84, 84});
    // Builds one square offer button, hides it and returns its object. With the social button at
    // 0, the x values form five slots 155 apart: buttons 130 wide leave gaps of 25 and take 4 ×
    // 155 + 130 = 750 of the row's 840.
    auto offer = [&](const char* name, const char* icon, float x) {
        engine::PushButton* b = UiKit::Button(small, name, "", {0.5f, 0.5f}, {x, 0}, {130, 130}, theme.mainButton);
        UiKit::Icon(b->face->gameObject(), "Icon", icon, {0.5f, 0.5f}, {0, 0}, {84, 84});
        b->gameObject()->SetActive(false);
        return Ref<GameObject>(b->gameObject());
    };
    gui.gameOverBuyBoatButton = offer("BuyBoat", "cart", -310);
    gui.gameOverTryBoatButton = offer("TryBoat", "boat", -155);
    gui.gameOverGemsForAdsButton = offer("GemsForAds", "video", 155);
    gui.gameOverGemsForFollowButton = offer("GemsForFollow", "icon_like", 310);
    // Both fields refer to the same object, so showing or hiding it through one does the same for
    // the other.
    gui.gameOverGemsForAdsGem = gui.gameOverGemsForAdsButton;
    gui.gameOverSmallButtonHolder = small;

    // The social icons the results choose from.
    auto& atlas = engine::SpriteAtlas::Get();
    // Looked up once while building, so a later change of the social icon needs no search by name.
    // The names must match the table in GameSprites.cpp.
    gui.rateIcon = atlas.Find("star");
    gui.facebookIcon = atlas.Find("icon_like");
    gui.instagramIcon = atlas.Find("icon_share");
}

void BuildRevivePopup(GameObject* screen, GuiControl& gui) {
    AddGameSprites();
    detail::GivePopupMotion(screen);
    const engine::UiKitTheme theme = ui::Theme();
    engine::Image* panel = UiKit::Panel(screen, "Panel", {0.5f, 0.5f}, {0, 0}, {840, 640}, theme.panel);
    GameObject* p = panel->gameObject();
    UiKit::Icon(p, "Boat", "boat", {0.5f, 1}, {0, -150}, {200, 200});
    engine::FillBar* bar = UiKit::Bar(p, "Countdown", {0.5f, 0.5f}, {0, -20}, {640, 48}, theme.bar, 1.0f);
    // gui gets the fill and not the FillBar, so code that runs the countdown works on the fill
    // directly.
    gui.reviveBar = bar->fill;
    // The keys run from empty to full: a full bar has the positive colour, a half-full one the
    // coin colour, an empty one the negative. They replace the keys of a gradient that gui owns,
    // so other readers of fuelGradient get these colours too.
    gui.fuelGradient.keys = {{0.0f, ui::kNegative}, {0.5f, ui::kCoin}, {1.0f, ui::kPositive}};
    engine::PushButton* watch =
        UiKit::Button(p, "Revive", "WATCH", {0.5f, 0}, {0, 120}, {520, 160}, theme.secondaryButton);
    UiKit::Icon(watch->face->gameObject(), "Video", "video", {0, 0.5f}, {70, 0}, {80, 80});
    watch->onClick.AddListener([g = Ref<GuiControl>(&gui)] {
        if (g) g->DoRevive();
    });
    engine::PushButton* close =
        UiKit::Button(p, "Close", "", {1, 1}, {-20, -20}, {120, 120}, theme.negativeButton);
    UiKit::Icon(close->face->gameObject(), "Cross", "cross", {0.5f, 0.5f}, {0, 0}, {70, 70});
    // Neither handler of this popup hides it; each one only passes the press on to the controller.
    close->onClick.AddListener([g = Ref<GuiControl>(&gui)] {
        if (g) g->CancelRevive();
    });
}

void BuildChallengeCompletePopup(GameObject* screen, GuiControl& gui) {
    AddGameSprites();
    detail::GivePopupMotion(screen);
    const engine::UiKitTheme theme = ui::Theme();
    engine::Image* panel = UiKit::Panel(screen, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 1000}, theme.panel);
    GameObject* p = panel->gameObject();
    UiKit::Label(p, "Title", "SHIP UNLOCKED", {0.5f, 1}, {0, -50}, {800, 110}, theme.title);
    // The unlocked boat's model is built under this holder and grows in from nothing.
    gui.challangeCompleteShipPos = UiKit::Element(p, "Boat", {0.5f, 0.5f}, {0, 60}, {600, 420}).gameObject();
    // Either button goes on with the flow; the positive one also takes the boat.
    engine::PushButton* equip =
        UiKit::Button(p, "Equip", "OK", {0.5f, 0}, {-160, 90}, {380, 160}, theme.positiveButton);
    equip->onClick.AddListener([g = Ref<GuiControl>(&gui)] {
        if (!g) return;
        // The boat popup is closed first and this one second. Both calls get the same flag, true
        // here and false from the other button, so keep the two in step.
        g->CloseBoatPopup(true);
        g->CloseChallengeCompletePopup(true);
    });
    engine::PushButton* later =
        UiKit::Button(p, "Later", "NEXT", {0.5f, 0}, {230, 90}, {300, 160}, theme.secondaryButton);
    later->onClick.AddListener([g = Ref<GuiControl>(&gui)] {
        if (!g) return;
        g->CloseBoatPopup(false);
        g->CloseChallengeCompletePopup(false);
    });
}

}  // namespace content
