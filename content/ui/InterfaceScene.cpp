#include "content/ui/InterfaceScene.h"

#include <memory>
#include <string>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "camera/CoinAddEffect.h"
#include "camera/WorldToCanvasRect.h"
#include "content/ui/GameSprites.h"
#include "content/ui/TutorialOverlay.h"
#include "content/ui/ScreenAnimations.h"
#include "content/ui/debug/DebugTools.h"
#include "content/ui/screens/Screens.h"
#include "core/The.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiKit.h"
#include "ui/CurrencyParticle.h"
#include "ui/GuiControl.h"
#include "ui/Tutorial.h"
#include "ui/UiStyle.h"

namespace content::ui {

using engine::Color;
using engine::GameObject;
using engine::UiKit;

namespace {

constexpr const char* kScreenNames[] = {"MainScreen",     "InGame",           "GameOver",         "Store",
                                        "Shop",           "MissionScreen",    "Options",          "LuckyFind",
                                        "ChallengeCompletePopup", "SpecialBoatPopup", "RateUs",
                                        "IntegrationLoading",     "ExitPopup",        "RevivePopup",
                                        "PowerUpPopup",           "OfflineCoins"};

// Every push button clicks through the game's own sound and a light tap; one listener for all.
class ButtonSounds : public engine::ButtonSoundListener {
  public:
    void OnButtonPressed(const engine::PushButton&) override {}
    void OnButtonReleased(const engine::PushButton&) override {}
};

// The coin and gem counters in the bar along the top; the bar slides up out of the way in a race.
void BuildCurrencyBar(const ScreenContext& c) {
    const float m = c.theme.safeMargin;
    // The slide animates the bar's own position from 0, so the bar sits at 0 inside its slot.
    GameObject* slot = UiKit::Element(c.root, "CurrencySlot", {0.5f, 1}, {0, -m}, {1080 - 2 * m, 120}, {0.5f, 1})
                           .gameObject();
    GameObject* bar = UiKit::Fill(slot, "Currency").gameObject();
    c.gui.currencyAnimator = AddUiAnimator(bar, SlideController(260));
    engine::CounterParts coins = UiKit::Counter(bar, "Coins", "coin", "0", {0, 0.5f}, {230, 0}, {340, 96},
                                                c.theme.counterPill, c.theme.counter);
    engine::CounterParts gems = UiKit::Counter(bar, "Gems", "gem", "0", {1, 0.5f}, {-210, 0}, {300, 96},
                                               c.theme.counterPill, c.theme.counter);
    c.gui.primaryCurrencyText = coins.count;
    c.gui.secondaryCurrencyText = gems.count;
    c.gui.primaryCurencyImage = coins.icon;
    c.gui.SecondaryCurrencyImage = gems.icon;
    c.gui.primaryCurrencyAnimator = AddUiAnimator(coins.pill->gameObject(), FlashController());
    c.gui.secondaryCurrencyAnimator = AddUiAnimator(gems.pill->gameObject(), FlashController());
    auto& atlas = engine::SpriteAtlas::Get();
    c.gui.activeCoinSprite = c.gui.inactiveCoinSprite = atlas.Find("coin");
    c.gui.activeGemSprite = c.gui.inactiveGemSprite = atlas.Find("gem");
}

// The level's progress: the level number at each end, the bar filling with the player's progress
// and the marker of the best distance reached in this level.
void BuildProgressBar(const ScreenContext& c) {
    const float m = c.theme.safeMargin;
    GameObject* slot = UiKit::Element(c.root, "ProgressSlot", {0.5f, 1}, {0, -m - 150}, {820, 90}, {0.5f, 1})
                           .gameObject();
    GameObject* group = UiKit::Fill(slot, "Progress").gameObject();
    // Far enough up to leave the screen whole, from under the counters.
    c.gui.progressBarAnimator = AddUiAnimator(group, SlideController(480));
    engine::Image* track = UiKit::Panel(group, "Track", {0.5f, 0.5f}, {}, {600, 40}, {::ui::kTrack, "bar"});
    track->raycastTarget = false;
    engine::RectTransform& fill = UiKit::Fill(track->gameObject(), "Fill", 6, 6, 6, 6);
    UiKit::AddImage(fill, "bar", ::ui::kCoin)->raycastTarget = false;
    fill.setOffsetMax({-588, fill.offsetMax().y});  // empty until the race moves it
    c.gui.distanceFillArea = track->rectTransform();
    c.gui.distanceSlider = &fill;
    engine::Image* best =
        UiKit::Icon(track->gameObject(), "Best", "star", {0.5f, 0.5f}, {0, 0}, {56, 56});
    c.gui.bestPositionRect = best->rectTransform();
    engine::LabelStyle level = c.theme.counter;
    level.size = 52;
    for (int side : {-1, 1}) {
        engine::Image* disc = UiKit::Icon(group, side < 0 ? "Level" : "NextLevel", "circle", {0.5f, 0.5f},
                                          {side * 360.0f, 0}, {96, 96}, side < 0 ? ::ui::kMainTop : ::ui::kCard);
        engine::Text* t = UiKit::Label(disc->gameObject(), "Number", "0", {0.5f, 0.5f}, {0, 2}, {84, 70}, level);
        if (side < 0) c.gui.stageText = t;
        else c.gui.nextStageText = t;
    }
}

// A floating "+N" that rides above the boat after a pickup and ends itself.
engine::TemplatePtr CoinAddEffectTemplate(const ScreenContext& c) {
    engine::LabelStyle style = c.theme.counter;
    style.color = Color::FromHex(0xFFD54F);
    return std::make_shared<engine::ObjectTemplate>("CoinAddEffect", [style] {
        GameObject* go = GameObject::Create("CoinAddEffect");
        engine::RectTransform& rt = *go->AddComponent<engine::RectTransform>();
        UiKit::Place(rt, {0.5f, 0.5f}, {}, {300, 90});
        UiKit::AddText(rt, "+0", style);
        auto* follow = go->AddComponent<WorldToCanvasRect>();
        follow->followType = WorldToCanvasRect::FollowType::Vector3;
        auto* effect = go->AddComponent<CoinAddEffect>();
        effect->worldToCanvasRect = follow;
        effect->lifetime = 1.0f;
        return go;
    });
}

// One flying coin or gem on a canvas of its own, so it draws above the panel it flies out of.
engine::TemplatePtr CurrencyParticleTemplate() {
    return std::make_shared<engine::ObjectTemplate>("CurrencyParticle", [] {
        GameObject* go = GameObject::Create("CurrencyParticle");
        engine::RectTransform& rt = *go->AddComponent<engine::RectTransform>();
        UiKit::Place(rt, {0, 0}, {}, {84, 84});
        go->AddComponent<engine::Canvas>()->overrideSorting = true;
        auto* p = go->AddComponent<::ui::CurrencyParticle>();
        p->canvas = go->GetComponent<engine::Canvas>();
        engine::RectTransform& shadow = UiKit::Fill(go, "Shadow", 6, -6, -6, 6);
        p->shadowImage = UiKit::AddImage(shadow, "coin", Color(0, 0, 0, 0.1f));
        p->image = UiKit::AddImage(UiKit::Fill(go, "Icon"), "coin", Color::white());
        p->image->raycastTarget = p->shadowImage->raycastTarget = false;
        // Out first, then drawn in hard at the end; a small pop while it flies.
        p->targetCurve = engine::AnimationCurve({{0, 0}, {0.55f, 0.15f}, {1, 1}});
        p->scaleCurve = engine::AnimationCurve({{0, 0.6f}, {0.25f, 1.1f}, {0.85f, 1}, {1, 0.7f}});
        return go;
    });
}

void BuildOverlays(const ScreenContext& c) {
    GuiControl& gui = c.gui;
    // The screen flash after a perfect landing, and the black fade between runs.
    engine::Image* flash = UiKit::AddImage(UiKit::Fill(c.root, "ScreenFlash"), "white", Color(1, 1, 1, 0));
    flash->raycastTarget = false;
    flash->gameObject()->SetActive(false);
    gui.screenFlash = flash;
    gui.screenFlashCurve = engine::AnimationCurve({{0, 0}, {0.1f, 0.7f}, {1, 0}});

    // Loading screen, first load of a launch only.
    GameObject* loading = UiKit::Fill(c.root, "LoadingScreen").gameObject();
    loading->AddComponent<engine::CanvasGroup>();
    engine::Image* back = UiKit::AddImage(UiKit::Fill(loading, "Back"), "white", Color::FromHex(0x1AA6C4));
    back->gradient = true;
    back->gradientBottom = Color::FromHex(0x0B5F7E);
    UiKit::Label(loading, "Title", "WAKEFLIP", {0.5f, 0.5f}, {0, 240}, {900, 200}, c.theme.title);
    UiKit::Icon(loading, "Boat", "boat", {0.5f, 0.5f}, {0, 20}, {260, 260});
    engine::Image* track = UiKit::Panel(loading, "BarTrack", {0.5f, 0.5f}, {0, -220}, {720, 44}, {::ui::kTrack, "bar"});
    engine::RectTransform& fill = UiKit::Fill(track->gameObject(), "Bar", 6, 6, 6, 6);
    UiKit::AddImage(fill, "bar", ::ui::kCoin);
    gui.loadingBar = &fill;
    UiKit::Label(loading, "Loading", Word("LOADING"), {0.5f, 0.5f}, {0, -310}, {600, 70}, c.theme.body);
    loading->SetActive(false);
    gui.loadingScreen = loading;

    GameObject* fade = UiKit::Fill(c.root, "Fade").gameObject();
    fade->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    fade->GetComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    gui.fadeImage = UiKit::AddImage(fade->GetComponent<engine::RectTransform>() ? *fade->GetComponent<engine::RectTransform>()
                                                                                : UiKit::Fill(fade, "Black"),
                                    "white", Color::black());
    gui.fadeImage->raycastTarget = false;
    gui.fadeAnimator = AddUiAnimator(fade, FadeController());

    // Swallows every touch while a reward or a reload is under way.
    engine::Image* blocker = UiKit::AddImage(UiKit::Fill(c.root, "InteractivityBlocker"), "white", Color(0, 0, 0, 0));
    gui.interactivityBlocker = blocker->gameObject();
}

}  // namespace

const char* const* ScreenNames(int* count) {
    *count = static_cast<int>(std::size(kScreenNames));
    return kScreenNames;
}

GuiControl* BuildInterface() {
    content::AddGameSprites();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Canvas* canvas = engine::Canvas::Create("Interface", 10);
    GameObject* root = canvas->gameObject();
    // Built asleep: GuiControl wakes with every screen already below it.
    root->SetActive(false);
    GuiControl* gui = root->AddComponent<GuiControl>();
    gui->mainCanvas = canvas;
    static const engine::UiKitTheme theme = ::ui::Theme();
    const ScreenContext c{root, *gui, theme};

    // The practice race's overlay first, so every screen draws over its hints.
    auto* tutorial = GameObject::Create("Tutorial", root)->AddComponent<Tutorial>();
    content::BuildTutorialOverlay(root, *gui, *tutorial);
    BuildMainScreen(c);
    BuildInGame(c);
    // Behind every screen but the two the race is seen through: dims the scene under menus.
    GameObject* dim = UiKit::Dim(root, theme.dim)->gameObject();
    dim->GetComponent<engine::Image>()->raycastTarget = false;
    dim->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    gui->backgroundFadeAnimator = AddUiAnimator(dim, DimController(1.0f));
    BuildGameOver(c);
    BuildStore(c);
    BuildShop(c);
    BuildMissionScreen(c);
    BuildOptions(c);
    BuildLuckyFind(c);
    BuildChallengeCompletePopup(c);
    BuildSpecialBoatPopup(c);
    BuildRateUs(c);
    BuildIntegrationLoading(c);
    BuildExitPopup(c);
    BuildRevivePopup(c);
    BuildPowerUpPopup(c);
    BuildOfflineCoins(c);

    BuildProgressBar(c);
    BuildCurrencyBar(c);
    gui->coinAddEffect = CoinAddEffectTemplate(c);
    gui->currencyParticle = CurrencyParticleTemplate();
    // Developer tools: the menu only where they are reachable, the console in every build (it
    // outlives the scene; later loads find it and make no other).
    debug::BuildDebugMenu(root, *gui, theme);
    BuildOverlays(c);
    root->SetActive(true);
    debug::BuildConsole(theme);
    return gui;
}

}  // namespace content::ui
