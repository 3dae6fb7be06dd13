#include "content/ui/screens/Screens.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"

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

}  // namespace

// The screen a run starts from: the level, the hint that a touch starts the race, and the row of
// menu buttons. A touch anywhere outside the buttons starts the race.
GameObject* BuildMainScreen(const ScreenContext& c) {
    auto* menu = MakeScreen<::ui::MainMenu>(c, "MainScreen");
    GameObject* s = menu->gameObject();
    GuiControl* gui = &c.gui;

    engine::LabelStyle hint = c.theme.heading;
    UiKit::Label(s, "TapToPlay", Word("TAP TO PLAY"), {0.5f, 0}, {0, 620}, {900, 110}, hint);
    UiKit::Icon(s, "Hand", "hand", {0.5f, 0}, {40, 470}, {130, 130});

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
