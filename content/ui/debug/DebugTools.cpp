/*
 * Builds two separate sets of developer tools in code: a console on its own canvas, and a debug
 * menu with its side panels under a given root. BuildConsole hands back the console that already
 * exists if there is one, while BuildDebugMenu builds a new set on each call that passes its
 * opening check. Both create elements, store them in fields of the component that drives them, and
 * attach listeners that forward to it. Menu rows go through MenuBuilder, whose running y decides
 * where the next row lands.
 */
#include "content/ui/debug/DebugTools.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/GuiControl.h"
#include "ui/UiStyle.h"
#include "ui/debug/Console.h"
#include "ui/debug/ConsoleLogEntry.h"
#include "ui/debug/ConsoleResizeHandle.h"
#include "ui/debug/DevTools.h"
#include "ui/debug/GameSlider.h"
#include "ui/debug/SecretMenu.h"
#include "ui/debug/UnderLine.h"

namespace content::debug {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::LabelStyle;
using engine::RectTransform;
using engine::Ref;
using engine::Text;
using engine::TextAnchor;
using engine::UiKit;
using engine::Vector2;

namespace {

// The console draws over every other canvas.
constexpr int kConsoleSortOrder = 1000;
constexpr float kRowHeight = 38;
constexpr float kConsoleText = 30;
constexpr float kInputHeight = 56;
// The grip takes the bottom 22 units of the panel and the input row the next 56, so the history
// begins 78 units up. Changing either height moves the history with it.
constexpr float kGripHeight = 22;
const Color kConsoleBack(0.05f, 0.07f, 0.1f, 0.88f);
const Color kRowShade(1, 1, 1, 0.06f);

// Wrapping and best fit are both off, so the text keeps the given size on one line whatever its
// length. The debug text in BuildDebugMenu turns wrapping back on for itself.
LabelStyle Mono(float size, TextAnchor align = TextAnchor::MiddleLeft) {
    LabelStyle s;
    s.size = size;
    s.color = Color::white();
    s.alignment = align;
    s.wrap = false;
    s.bestFit = false;
    return s;
}

// Adds a flat coloured image with no sprite. It ignores pointer hits unless `catches` is true, so
// decoration does not block the control behind it; the console's back, its grip and the hidden
// version strip ask for hits.
Image* Plain(RectTransform& rt, Color c, bool catches = false) {
    Image* img = rt.gameObject()->AddComponent<Image>();
    img->color = c;
    img->raycastTarget = catches;
    return img;
}

// Wraps the row's construction in a template, so the console can make rows as it needs them. A row
// is built without a parent, and its entry component already points at its background, text and
// flash image when it is returned.
engine::TemplatePtr LogRowTemplate() {
    return std::make_shared<engine::ObjectTemplate>("LogRow", [] {
        RectTransform& rt = UiKit::Fill(nullptr, "LogRow");
        auto* entry = rt.gameObject()->AddComponent<Brindle::ConsoleLogEntry>();
        RectTransform& bg = UiKit::Fill(rt.gameObject(), "Background");
        entry->background = Plain(bg, kRowShade);
        RectTransform& label = UiKit::Fill(rt.gameObject(), "Text", 16, 0, 16, 0);
        entry->textField = UiKit::AddText(label, "", Mono(kConsoleText));
        RectTransform& flash = UiKit::Fill(rt.gameObject(), "Flash");
        entry->flashImage = Plain(flash, Color(1, 1, 1, 0));
        // The flash starts both inactive and at zero alpha, so showing it takes an activation and
        // a colour change.
        flash.gameObject()->SetActive(false);
        return rt.gameObject();
    });
}

}  // namespace

// When a console already exists it is returned untouched and `theme` is ignored, so the safe
// margin of the call that built it stays in force.
Brindle::Console* BuildConsole(const engine::UiKitTheme& theme) {
    if (Brindle::Console* existing = Brindle::Console::instance.get()) return existing;
    // The scope lives until the function returns, so the components below are added and have their
    // fields assigned inside it.
    engine::Engine::BuildScope scope;
    engine::Canvas* canvas = engine::Canvas::Create("Brindle Console", kConsoleSortOrder);
    GameObject* root = canvas->gameObject();
    auto* console = root->AddComponent<Brindle::Console>();
    console->canvas = canvas;
    console->scaler = canvas;
    console->canvasRect = canvas->rectTransform();
    console->rowHeight = kRowHeight;

    // The panel hangs from the top edge across the whole width; its height is the console's.
    RectTransform& holder = UiKit::Element(root, "Console", {0, 1}, {0, 0}, {0, 160}, {0.5f, 1});
    // Element sets a single anchor point, so the anchors are then spread from 0 to 1 across the
    // parent. With a width of 0 the panel is exactly as wide as its parent, and only the height of
    // 160 counts. The input row, the grip and the info area use the same steps.
    holder.anchorMin = {0, 1};
    holder.anchorMax = {1, 1};
    console->consoleHolder = &holder;
    console->background = Plain(holder, kConsoleBack, true);
    // Clips the children to the panel's rectangle, so log rows and the input line do not show
    // outside it when its height changes.
    holder.gameObject()->AddComponent<engine::RectMask>();

    RectTransform& history = UiKit::Fill(holder.gameObject(), "History", 0, kInputHeight + kGripHeight, 0, 0);
    console->historyHolder = &history;
    console->logHistoryTemplate = LogRowTemplate();

    RectTransform& inputRow =
        UiKit::Element(holder.gameObject(), "Input", {0, 0}, {0, kGripHeight}, {0, kInputHeight}, {0.5f, 0});
    inputRow.anchorMin = {0, 0};
    inputRow.anchorMax = {1, 0};
    Plain(inputRow, Color(0, 0, 0, 0.35f));
    RectTransform& field = UiKit::Fill(inputRow.gameObject(), "Field", 16, 0, 16, 0);
    // The literal is one backslash. The size is 30 + 4 = 34, and the cursor's offset below uses
    // the same sum: 34 * 0.6 puts it 20.4 units under the middle of the line. Change both
    // together.
    console->textField = UiKit::AddText(field, "\\", Mono(kConsoleText + 4));
    // The live input text doubles as the template for command history, so restyling the field
    // restyles the template as well.
    console->commandHistoryTemplate = console->textField;
    RectTransform& under = UiKit::Element(field.gameObject(), "Cursor", {0, 0.5f},
                                          {0, -(kConsoleText + 4) * 0.6f}, {18, 4}, {0, 0.5f});
    auto* underline = under.gameObject()->AddComponent<Brindle::UI::UnderLine>();
    underline->image = Plain(under, ::ui::kCoin);
    // Repeats the 18 of the cursor's rectangle; keep the two equal.
    underline->width = 18;
    console->textFieldUnderline = underline;

    RectTransform& grip =
        UiKit::Element(holder.gameObject(), "Grip", {0, 0}, {0, 0}, {0, kGripHeight}, {0.5f, 0});
    grip.anchorMin = {0, 0};
    grip.anchorMax = {1, 0};
    // The grip catches the pointer because the resize handle sits on this object. The knob drawn
    // on it does not, so a drag that starts on the knob still reaches the grip.
    Plain(grip, Color(1, 1, 1, 0.12f), true);
    RectTransform& knob = UiKit::Element(grip.gameObject(), "Knob", {0.5f, 0.5f}, {0, 0}, {160, 6});
    Plain(knob, Color(1, 1, 1, 0.45f));
    grip.gameObject()->AddComponent<Brindle::UI::ConsoleResizeHandle>()->console = console;

    // The info area (frame rate) sits under the panel when it is open, at the top when it is not.
    RectTransform& info = UiKit::Element(root, "Info", {0, 1}, {0, 0}, {0, 60}, {0.5f, 1});
    info.anchorMin = {0, 1};
    info.anchorMax = {1, 1};
    console->infoContents = &info;
    RectTransform& fps =
        UiKit::Element(info.gameObject(), "Fps", {0, 1}, {theme.safeMargin, -8}, {220, 48}, {0, 1});
    Plain(fps, Color(0, 0, 0, 0.5f));
    console->fpsHolder = &fps;
    RectTransform& fpsLabel = UiKit::Fill(fps.gameObject(), "Label", 12, 0, 12, 0);
    console->fpsText = UiKit::AddText(fpsLabel, "FPS", Mono(kConsoleText));
    return console;
}

namespace {

// Places controls in rows of 92 units, measured down from the top of `list`. `y` is the top edge
// of the current row and goes negative: the first row is centred at -46, the second at -138.
// SliderRow moves `y` on by itself, but ToggleRow and ButtonAt leave it alone so that several can
// share a row, and the caller must step it afterwards. `theme` is a reference and must outlive the
// builder.
struct MenuBuilder {
    GameObject* list;
    const engine::UiKitTheme& theme;
    float y = 0;
    static constexpr float kRow = 92;

    // Best fit lets a long value shrink into the given width, which matters for slider captions
    // because they are created empty and filled later.
    Text* Caption(const std::string& text, float width, float x) {
        LabelStyle s = theme.small;
        s.alignment = TextAnchor::MiddleLeft;
        s.bestFit = true;
        return UiKit::Label(list, "Label", text, {0, 1}, {x, y - kRow / 2}, {width, kRow - 8}, s);
    }

    // Writes the new caption into `label`, which is the caller's own field, and returns the
    // slider. The caption's x is the 24 margin plus 220, half of its 440 width.
    engine::Slider* SliderRow(float min, float max, Ref<Text>& label, std::function<void(float)> set) {
        label = Caption("", 440, 24 + 220);
        RectTransform& track = UiKit::Element(list, "Slider", {0, 1}, {480 + 230, y - kRow / 2}, {440, 28});
        UiKit::AddImage(track, "bar", ::ui::kTrack);
        auto* slider = track.gameObject()->AddComponent<engine::Slider>();
        slider->minValue = min;
        slider->maxValue = max;
        RectTransform& fill = UiKit::Fill(track.gameObject(), "Fill");
        // The fill lets hits through, so a press on the filled part still lands on the track that
        // holds the slider.
        UiKit::AddImage(fill, "bar", ::ui::kSecondary)->raycastTarget = false;
        RectTransform& knob = UiKit::Element(track.gameObject(), "Handle", {0, 0.5f}, {}, {64, 64});
        UiKit::AddImage(knob, "knob", Color::white());
        slider->fillRect = &fill;
        slider->handleRect = &knob;
        slider->targetGraphic = knob.gameObject()->GetComponent<Image>();
        // Attached after the limits are set, so assigning them cannot call `set`.
        slider->onValueChanged.AddListener(std::move(set));
        y -= kRow;
        return slider;
    }

    engine::Toggle* ToggleRow(const std::string& text, float x, std::function<void(bool)> set) {
        RectTransform& box = UiKit::Element(list, "Toggle", {0, 1}, {x + 40, y - kRow / 2}, {72, 72});
        UiKit::AddImage(box, "button", Color::FromHex(0xE8F1FA));
        auto* toggle = box.gameObject()->AddComponent<engine::Toggle>();
        RectTransform& check = UiKit::Element(box.gameObject(), "Check", {0.5f, 0.5f}, {0, 2}, {56, 56});
        toggle->graphic = UiKit::AddImage(check, "check", ::ui::kPositiveLip);
        // Sets the off state after the check graphic is assigned and before the listener exists,
        // so building the menu does not switch a cheat.
        toggle->SetIsOnWithoutNotify(false);
        toggle->onValueChanged.AddListener(std::move(set));
        LabelStyle s = theme.small;
        s.alignment = TextAnchor::MiddleLeft;
        UiKit::Label(list, "Label", text, {0, 1}, {x + 100 + 110, y - kRow / 2}, {220, kRow - 8}, s);
        return toggle;
    }

    engine::PushButton* ButtonAt(const std::string& text, float x, const engine::ButtonStyle& style,
                                 std::function<void()> press) {
        // Works on a copy, because the theme's styles are shared and only this menu wants the
        // small label.
        engine::ButtonStyle b = style;
        b.label.size = ::ui::kSmallSize;
        auto* button =
            UiKit::Button(list, "Button", text, {0, 1}, {x + 155, y - kRow / 2}, {300, kRow - 16}, b);
        button->onClick.AddListener(std::move(press));
        return button;
    }
};

}  // namespace

// When the tools are off or `root` is null, gui's debug fields keep the values they had, so code
// that uses them has to allow for menus that were never built.
DebugParts BuildDebugMenu(GameObject* root, GuiControl& gui, const engine::UiKitTheme& theme) {
    DebugParts parts;
    if (!ui::DevTools::enabled() || !root) return parts;
    engine::Engine::BuildScope scope;
    // The listeners hold copies of this reference and test it before calling, so a press does
    // nothing once it is empty.
    Ref<GuiControl> g(&gui);

    // The on-screen debug text: a translucent strip along the bottom, off until toggled.
    RectTransform& textPanel = UiKit::Element(root, "DebugText", {0.5f, 0}, {0, theme.safeMargin + 160},
                                              {1080 - 2 * theme.safeMargin, 360}, {0.5f, 0});
    Plain(textPanel, Color(0, 0, 0, 0.55f));
    RectTransform& textBox = UiKit::Fill(textPanel.gameObject(), "Text", 16, 12, 16, 12);
    LabelStyle textStyle = Mono(28, TextAnchor::LowerLeft);
    textStyle.wrap = true;
    // Starts from what GuiControl::debugText already holds, so text gathered before this point is
    // shown. Lower-left alignment keeps the last line at the bottom edge.
    gui.debugConsloeText = UiKit::AddText(textBox, GuiControl::debugText, textStyle);
    gui.debugConsole = textPanel.gameObject();
    textPanel.gameObject()->SetActive(false);

    // The run's state, small, under the level bar.
    LabelStyle stateStyle = theme.small;
    stateStyle.size = 28;
    Text* state =
        UiKit::Label(root, "GameState", "", {0.5f, 1}, {0, -theme.safeMargin - 300}, {400, 40}, stateStyle);
    // No slider control is made here: the component sits on the label itself and is given that
    // label and the root's transform.
    auto* slider = state->gameObject()->AddComponent<GameSlider>();
    slider->canvasTrans = &root->transform();
    slider->text = state;

    // The button that opens the menu, at the left edge under the level bar.
    engine::ButtonStyle small = theme.secondaryButton;
    small.label.size = ::ui::kSmallSize;
    auto* open = UiKit::Button(root, "DebugButton", "DEBUG", {0, 1},
                               {theme.safeMargin + 90, -theme.safeMargin - 380}, {180, 84}, small);
    open->onClick.AddListener([g] {
        if (g) g->SetupDebugMenu();
    });
    parts.openButton = open->gameObject();

    // The menu: a dim layer and a tall panel of rows.
    RectTransform& menu = UiKit::Fill(root, "DebugMenu");
    UiKit::Dim(menu.gameObject(), theme.dim);
    Image* panel = UiKit::Panel(menu.gameObject(), "Panel", {0.5f, 0.5f}, {0, 0},
                                {1080 - 2 * theme.safeMargin, 1760}, theme.panel);
    UiKit::Label(panel->gameObject(), "Title", "DEBUG", {0.5f, 1}, {0, -60}, {600, 90}, theme.heading);
    // The list starts 120 units below the panel's top to clear the title. Its 1600 units then end
    // at 1720, leaving 40 of the panel's 1760.
    RectTransform& list = UiKit::Element(panel->gameObject(), "Rows", {0, 1}, {0, -120},
                                         {1080 - 2 * theme.safeMargin, 1600}, {0, 1});
    // The builder starts with `y` at 0, the top of the list. The order of the calls below is
    // therefore the order of the rows on screen.
    MenuBuilder mb{list.gameObject(), theme};
    gui.debugSensitivitySlider = mb.SliderRow(500, 10000, gui.debugSensitivityText, [g](float v) {
        if (g) g->SetSensitivity(v);
    });
    gui.debugAirSensitivitySlider = mb.SliderRow(100, 5000, gui.debugAirSensitivityText, [g](float v) {
        if (g) g->SetAirSensitivity(v);
    });
    gui.debugDragSlider = mb.SliderRow(0, 5, gui.debugDragText, [g](float v) {
        if (g) g->SetDrag(v);
    });
    gui.debugSpeedMultiplierSlider = mb.SliderRow(0, 20, gui.debugSpeedMultiplierText, [g](float v) {
        if (g) g->SetSpeedMultiplier(v);
    });
    gui.debugMinSpeedSlider = mb.SliderRow(0, 10, gui.debugminSpeedText, [g](float v) {
        if (g) g->SetMinSpeed(v);
    });
    gui.debugAccelerationSlider = mb.SliderRow(100, 3000, gui.debugAccelerationText, [g](float v) {
        if (g) g->SetAcceleration(v);
    });
    gui.debugBoostSlider = mb.SliderRow(0, 20, gui.debugBoostText, [g](float v) {
        if (g) g->SetBoost(v);
    });
    // The only range that reaches below zero, so SetSlowdown has to accept negative values.
    gui.debugTutorialSlowdownSlider = mb.SliderRow(-5, 5, gui.debugTutorialSlowdownText, [g](float v) {
        if (g) g->SetSlowdown(v);
    });
    gui.debugJumpMultiplierSlider = mb.SliderRow(0, 5, gui.debugJumpMultiplierText, [g](float v) {
        if (g) g->SetJumpBoost(v);
    });
    gui.debugMaxAngleSlider = mb.SliderRow(5, 90, gui.debugMaxAngleText, [g](float v) {
        if (g) g->SetMaxAngle(v);
    });

    // Ten slider rows have brought `y` to -920, so the toggles are centred at -966. Their x values
    // 24, 354 and 684 are 330 apart, the same columns the buttons use. Only the "NO ADS" toggle is
    // kept in gui.
    mb.ToggleRow("PERFECT", 24, [g](bool on) {
        if (g) g->TogglePerfectCheat(on);
    });
    mb.ToggleRow("GODMODE", 24 + 330, [g](bool on) {
        if (g) g->ToggleGodmodeCheat(on);
    });
    gui.disableAdsToggle = mb.ToggleRow("NO ADS", 24 + 660, [g](bool on) {
        if (g) g->ToggleAds(on);
    });
    // The toggles did not move `y`; without this step the buttons would be drawn over them.
    mb.y -= MenuBuilder::kRow;

    mb.ButtonAt("+ COINS", 24, theme.positiveButton, [g] {
        if (g) g->AddCoinsCheat();
    });
    mb.ButtonAt("+ 1000 GEMS", 24 + 330, theme.positiveButton, [g] {
        if (g) g->AddSecondCurrencyCheat();
    });
    mb.ButtonAt("ALL BOATS", 24 + 660, theme.positiveButton, [g] {
        if (g) g->AddAllShips();
    });
    mb.y -= MenuBuilder::kRow;
    mb.ButtonAt("SKIP LEVEL", 24, theme.mainButton, [g] {
        if (g) g->DebugSkipLevel();
    });
    mb.ButtonAt("DEBUG TEXT", 24 + 330, theme.secondaryButton, [g] {
        if (g) g->ToggleDebugConsole();
    });
    mb.ButtonAt("CLEAR TEXT", 24 + 660, theme.secondaryButton, [g] {
        if (g) g->ClearDebugConsole();
    });
    mb.y -= MenuBuilder::kRow;
    mb.ButtonAt("RESET PROGRESS", 24, theme.negativeButton, [g] {
        if (g) g->ResetProgress();
    });
    LabelStyle gdprStyle = theme.small;
    gdprStyle.alignment = TextAnchor::MiddleRight;
    // Shares the last row with RESET PROGRESS and CLOSE, filling the middle column with a label
    // and a dot instead of a button.
    UiKit::Label(list.gameObject(), "GdprLabel", "GDPR", {0, 1},
                 {24 + 330 + 150, mb.y - MenuBuilder::kRow / 2}, {200, 80}, gdprStyle);
    RectTransform& gdpr = UiKit::Element(list.gameObject(), "GdprState", {0, 1},
                                         {24 + 330 + 300, mb.y - MenuBuilder::kRow / 2}, {56, 56});
    // The dot is red until other code recolours it through gui.
    gui.gdprState = UiKit::AddImage(gdpr, "knob", Color(1, 0, 0, 1));
    GameObject* menuGo = menu.gameObject();
    // Captures the menu object instead of the controller, so closing does not depend on `g`.
    mb.ButtonAt("CLOSE", 24 + 660, theme.mainButton, [m = Ref<GameObject>(menuGo)] {
        if (m) m->SetActive(false);
    });
    gui.debugMenu = menuGo;
    // Hidden only after the rows are built and gui has its pointers. The open button is a child of
    // the root, so it stays visible.
    menuGo->SetActive(false);
    parts.menu = menuGo;

    // The hidden version panel: an invisible strip in the top-right corner, above the gem counter,
    // counts taps.
    RectTransform& hidden = UiKit::Element(root, "SecretButton", {1, 1}, {-45, -28}, {90, 56});
    // Fully transparent, yet it must catch hits, or the button added below would get no taps.
    Plain(hidden, Color(0, 0, 0, 0), true);
    auto* secret = hidden.gameObject()->AddComponent<SecretMenu>();
    auto* tap = hidden.gameObject()->AddComponent<engine::Button>();
    tap->onClick.AddListener([s = Ref<SecretMenu>(secret)] {
        if (s) s->SecretButtonClick();
    });
    RectTransform& version = UiKit::Fill(root, "VersionPanel");
    UiKit::Dim(version.gameObject(), theme.dim);
    Image* vPanel =
        UiKit::Panel(version.gameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, {860, 560}, theme.panel);
    LabelStyle vStyle = theme.body;
    vStyle.alignment = TextAnchor::UpperLeft;
    secret->versionText =
        UiKit::Label(vPanel->gameObject(), "Text", "", {0.5f, 0.5f}, {0, 30}, {760, 420}, vStyle);
    GameObject* versionGo = version.gameObject();
    auto* close =
        UiKit::Button(vPanel->gameObject(), "Close", "OK", {0.5f, 0}, {0, 80}, {260, 100}, theme.mainButton);
    close->onClick.AddListener([v = Ref<GameObject>(versionGo)] {
        if (v) v->SetActive(false);
    });
    // SecretMenu gets the panel before it is hidden. The strip is outside the panel, so it goes on
    // taking taps while the panel is inactive.
    secret->secretMenu = versionGo;
    versionGo->SetActive(false);
    parts.secret = secret;
    return parts;
}

}  // namespace content::debug
