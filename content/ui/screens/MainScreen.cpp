#include <memory>

#include "content/ui/ScreenAnimations.h"
#include "content/ui/screens/Screens.h"
#include "economy/UpgradeButton.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"
#include "ui/UiStyle.h"

namespace content::ui {

using engine::GameObject;
using engine::UiKit;

namespace {

// A round-cornered square button with an icon and a word under it, for the menu's bottom row.
engine::PushButton* MenuButton(const ScreenContext& c, GameObject* row, const char* name, const char* icon,
                               const std::string& word, float x, const engine::ButtonStyle& style) {
    engine::PushButton* b = UiKit::Button(row, name, "", {0.5f, 0.5f}, {x, 0}, {190, 190}, style);
    GameObject* face = b->face->gameObject();
    UiKit::Icon(face, "Icon", icon, {0.5f, 0.5f}, {0, 22}, {110, 110});
    engine::LabelStyle small = c.theme.small;
    small.bold = true;
    small.shadow = true;
    UiKit::Label(face, "Label", word, {0.5f, 0}, {0, 30}, {180, 44}, small);
    return b;
}

// The red dot on a button that tells the player something waits there.
GameObject* Mark(const ScreenContext& c, engine::PushButton* button) {
    engine::Image* dot = UiKit::Icon(button->gameObject(), "Mark", "circle", {1, 1}, {-18, -18}, {54, 54},
                                     c.theme.negativeButton.on.faceTop);
    UiKit::Label(dot->gameObject(), "Label", "!", {0.5f, 0.5f}, {0, 2}, {50, 50}, c.theme.small);
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

// The upgrade button's animation: the parameters its code sets, and a gentle beat on a layer of its
// own whose weight is "PulsingAmount", so a pulse fades in and out rather than jumping.
std::shared_ptr<const engine::AnimatorController> UpgradeController() {
    static const auto controller = [] {
        auto beat = std::make_shared<engine::AnimationClip>("Pulse", 0.9f);
        beat->AddCurve("", {engine::Prop::ScaleX, engine::Prop::ScaleY},
                       engine::AnimationCurve(std::vector<engine::Keyframe>{{0, 1}, {0.45f, 1.06f}, {0.9f, 1}}));
        beat->SetLoop(true);
        auto c = std::make_shared<engine::AnimatorController>("Upgrade");
        c->AddBool("Disabled").AddFloat("PulsingAmount").AddTrigger("Normal");
        c->AddState("Normal");
        c->AddLayer("Pulse", 0.0f);
        c->SetLayerWeightParameter(1, "PulsingAmount");
        c->AddState("Pulse", beat, 1);
        return c;
    }();
    return controller;
}

// A card-shaped button: the upgrade's icon and name, its strength as a big percentage, and the
// price on a coin. Greyed (the button's off look) when the player cannot afford it.
UpgradeButton* Upgrade(const ScreenContext& c, GameObject* row, const char* name, UpgradeType type,
                       const char* icon, const std::string& word, float x) {
    engine::PushButton* b = UiKit::Button(row, name, "", {0.5f, 0.5f}, {x, 0}, {300, 330}, c.theme.mainButton);
    GameObject* face = b->face->gameObject();
    // Top to bottom: icon, name, strength, price; each in its own band so long names cannot touch.
    UiKit::Icon(face, "Icon", icon, {0.5f, 1}, {0, -60}, {90, 90});
    engine::LabelStyle small = c.theme.small;
    small.bold = true;
    small.shadow = true;
    UiKit::Label(face, "Name", word, {0.5f, 1}, {0, -128}, {270, 44}, small);
    engine::LabelStyle big = c.theme.counter;
    big.shadow = true;
    engine::Text* level = UiKit::Label(face, "Level", "", {0.5f, 0.5f}, {0, -38}, {270, 72}, big);
    GameObject* contents = UiKit::Element(face, "Price", {0.5f, 0}, {0, 55}, {270, 70}).gameObject();
    UiKit::Icon(contents, "Coin", "coin", {0, 0.5f}, {40, 0}, {60, 60});
    engine::LabelStyle price = c.theme.body;
    price.bold = true;
    engine::Text* priceText = UiKit::Label(contents, "Amount", "", {0, 0.5f}, {165, 0}, {190, 64}, price);

    GameObject* go = b->gameObject();
    go->SetActive(false);  // the button wakes with its fields in place
    AddUiAnimator(go, UpgradeController());
    auto* upgrade = go->AddComponent<UpgradeButton>();
    upgrade->type = type;
    upgrade->levelText = level;
    upgrade->priceText = priceText;
    upgrade->contentsGroup = contents->AddComponent<engine::CanvasGroup>();
    upgrade->normalGraphics = face;
    go->SetActive(true);
    return upgrade;
}

}  // namespace

// The screen a run starts from: the level, the hint that a touch starts the race, and the row of
// menu buttons. A touch anywhere outside the buttons starts the race.
GameObject* BuildMainScreen(const ScreenContext& c) {
    auto* menu = MakeScreen<::ui::MainMenu>(c, "MainScreen");
    UpgradeButton::ClaimSlot(*menu);
    GameObject* s = menu->gameObject();
    GuiControl* gui = &c.gui;

    engine::LabelStyle hint = c.theme.heading;
    hint.shadow = true;
    GameObject* bar = UiKit::Element(s, "TutorialBar", {0.5f, 0.5f}, {0, 80}, {900, 260}).gameObject();
    UiKit::Label(bar, "TapToPlay", Word("TAP TO PLAY"), {0.5f, 1}, {0, -55}, {900, 110}, hint);
    UiKit::Icon(bar, "Hand", "hand", {0.5f, 0}, {40, 0}, {130, 130});
    menu->tutorialBar = bar;

    // Flip boost, coin value and offline earnings; the fuel capacity raises nothing, so it is not sold.
    GameObject* upgrades = UiKit::Element(s, "Upgrades", {0.5f, 0}, {0, c.theme.safeMargin + 120 + 200 + 40 + 165},
                                          {984, 330}).gameObject();
    const float card = 300 + 42;
    Upgrade(c, upgrades, "FlipBoost", UpgradeType::FlipBoost, "arrow_up", Word("FLIP BOOST"), -card);
    Upgrade(c, upgrades, "Earnings", UpgradeType::Earnings, "coin", Word("COIN VALUE"), 0);
    Upgrade(c, upgrades, "OfflineEarnings", UpgradeType::OfflineEarnings, "clock", Word("OFFLINE EARNINGS"), card);
    // What the offline level pays now, over its card.
    engine::LabelStyle rate = c.theme.small;
    rate.bold = true;
    rate.shadow = true;
    rate.color = ::ui::kCoin;
    gui->offlineCoinsPerH = UiKit::Label(upgrades, "OfflinePerHour", "", {0.5f, 1}, {card, 40}, {300, 56}, rate);

    GameObject* row = UiKit::Element(s, "Buttons", {0.5f, 0}, {0, c.theme.safeMargin + 120},
                                     {984, 200}).gameObject();
    const float step = 190 + 24;
    engine::PushButton* shop =
        MenuButton(c, row, "Shop", "boat", Word("BOAT COLLECTION"), -1.5f * step, c.theme.secondaryButton);
    shop->onClick.AddListener([gui] { gui->OpenShopButton(); });
    engine::PushButton* missions =
        MenuButton(c, row, "Missions", "calendar", Word("MISSIONS"), -0.5f * step, c.theme.secondaryButton);
    missions->onClick.AddListener([gui] { gui->OpenMissionButton(); });
    engine::PushButton* store = MenuButton(c, row, "Store", "gem", Word("STORE"), 0.5f * step, c.theme.secondaryButton);
    store->onClick.AddListener([gui] { gui->OpenStoreButton(); });
    engine::PushButton* options =
        MenuButton(c, row, "Options", "gear", Word("SETTINGS"), 1.5f * step, c.theme.secondaryButton);
    options->onClick.AddListener([gui] { gui->OpenOptionsButton(); });
    menu->shopExclamationMark = Mark(c, shop);
    menu->storeExclamationMark = Mark(c, store);
    menu->defaultSelectable = shop;
    return s;
}

}  // namespace content::ui
