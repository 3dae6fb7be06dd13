/*
 * Builds a showcase screen section by section and keeps a burst of coins flying across it.
 * BuildUiDemo creates one Demo that the builders share: the background step makes the column the
 * sections hang from, the buttons and top bar leave behind the references the coins need, and
 * FlyCoins starts last. From then on the delayed calls and tween callbacks hold the Demo, so it
 * outlives the build. Those callbacks test each reference before using it, because the screen may
 * be gone by then.
 */
#include "engine/ui/UiDemo.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSpace.h"
#include "engine/ui/UiTween.h"

namespace engine {

namespace {

constexpr float kColumnWidth = 984.0f;  // the reference width less the safe margins
constexpr float kTopBarHeight = 110.0f;

// What the sections share while the showcase is built and while it runs.
struct Demo {
    UiKitTheme t;
    // These two plain pointers serve only during the build; what the running animation touches is
    // held by the Ref fields below.
    GameObject* screen = nullptr;
    GameObject* column = nullptr;
    Ref<PushButton> play;
    Ref<RectTransform> coinPill, coinIcon;
    Ref<Text> coinCount;
    Ref<Canvas> flyers;
    // The number behind the counter's text. Each landed coin adds 10, so a full burst of eight
    // takes 1250 to 1330.
    int coins = 1250;
};

// One section: an element of the column, as wide as the column, `height` tall.
GameObject* Section(Demo& d, const char* name, float height) {
    // Needs d.column, so BuildBackground must have run. The position is left at zero because the
    // column's layout group places the section.
    return UiKit::Element(d.column, name, {0.5f, 1}, {}, {kColumnWidth, height}, {0.5f, 1}).gameObject();
}

// Works on its own copy, so the theme's style keeps its alignment.
LabelStyle Aligned(LabelStyle s, TextAnchor a) {
    s.alignment = a;
    return s;
}

void BuildBackground(Demo& d) {
    // Made before everything else on the screen so that it lies behind, with touches turned off.
    RectTransform& bg = UiKit::Fill(d.screen, "Background");
    Image* sea = UiKit::AddImage(bg, "white", Color::FromHex(0x1AA6C4));
    sea->gradient = true;
    sea->gradientBottom = Color::FromHex(0x0B5F7E);
    sea->raycastTarget = false;
    // The last inset keeps the column clear of the top bar: the bar's height and 24 units more, on
    // top of the safe margin.
    RectTransform& col = UiKit::Fill(d.screen, "Column", d.t.safeMargin, d.t.safeMargin, d.t.safeMargin,
                                     d.t.safeMargin + kTopBarHeight + 24);
    auto* layout = col.gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 20;
    layout->childAlignment = TextAnchor::UpperCenter;
    d.column = col.gameObject();
}

void BuildHeader(Demo& d) {
    GameObject* s = Section(d, "Header", 190);
    UiKit::Label(s, "Title", "<color=#FFD54F>翻转提升</color> FLIP BOOST", {0.5f, 1}, {0, -60},
                 {kColumnWidth, 120}, d.t.title);
    // A copy of the body style, so the underline and link colour stay with this one label.
    LabelStyle link = d.t.body;
    link.underline = true;
    link.color = Color::FromHex(0x9BE7FF);
    link.wrap = false;
    UiKit::Label(s, "Subtitle", "今日任务 Daily missions", {0.5f, 0}, {0, 30}, {600, 60}, link);
}

void BuildButtons(Demo& d) {
    GameObject* s = Section(d, "Buttons", 160);
    // Three buttons and two gaps fill the column: a gap of 24 gives (984 - 48) / 3 = 312 each. The
    // outer two stand half a button in from their edges.
    float w = (kColumnWidth - 2 * d.t.gap) / 3;
    PushButton* play =
        UiKit::Button(s, "Play", "开始 PLAY", {0, 0.5f}, {w * 0.5f, 0}, {w, 160}, d.t.mainButton);
    PushButton* buy = UiKit::Button(s, "Buy", "购买 BUY", {0.5f, 0.5f}, {0, 0}, {w, 160}, d.t.mainButton);
    buy->SetOn(false);  // cannot afford it: the off look, still answering the finger
    PushButton* shop =
        UiKit::Button(s, "Shop", "商店 SHOP", {1, 0.5f}, {-w * 0.5f, 0}, {w, 160}, d.t.secondaryButton);
    // The count lives on the heap because the listener goes on using it after this function
    // returns.
    auto presses = std::make_shared<int>(0);
    Ref<Text> label = play->label;
    play->onClick.AddListener([label, presses] {
        if (label) label->text = "开始 PLAY ×" + std::to_string(++*presses);
    });
    // SHOP flips BUY between its on and off looks, so both can be seen. The reference is tested on
    // each press in case the button has been destroyed.
    Ref<PushButton> buyRef = buy;
    shop->onClick.AddListener([buyRef] {
        if (buyRef) buyRef->SetOn(!buyRef->isOn());
    });
    // FlyCoins launches from this button and stops for good once it is gone.
    d.play = play;
    // Coins fly from here to the counter above everything, on a canvas of their own.
    d.flyers = Canvas::CreateNested(s, "Flyers", 10);
}

void BuildBestFit(Demo& d) {
    GameObject* s = Section(d, "BestFit", 110);
    auto* row = s->AddComponent<HorizontalLayoutGroup>();
    row->spacing = d.t.gap;
    row->stretchHeight = true;
    row->childAlignment = TextAnchor::MiddleCenter;
    // The same thirds as the button row above, so the boxes line up with the buttons.
    float w = (kColumnWidth - 2 * d.t.gap) / 3;
    // The same heading size in three equal boxes: the longer words shrink to fit, never cut.
    const char* words[] = {"OK", "CONGRATULATIONS", "恭喜获得全新快艇"};
    for (int i = 0; i < 3; ++i) {
        Image* card = UiKit::Panel(s, "Fit" + std::to_string(i), {0, 1}, {}, {w, 110}, d.t.card);
        card->raycastTarget = false;
        RectTransform& box = UiKit::Fill(card->gameObject(), "Label", 20, 10, 20, 10);
        LabelStyle ls = d.t.heading;
        // With wrapping on, the Chinese phrase could break between characters and stand on two
        // lines instead of shrinking.
        ls.wrap = false;
        UiKit::AddText(box, words[i], ls);
    }
}

void BuildBars(Demo& d) {
    GameObject* s = Section(d, "Bars", 120);
    UiKit::Label(s, "Label", "进度 Progress", {0, 1}, {160, -25}, {320, 50},
                 Aligned(d.t.small, TextAnchor::MiddleLeft));
    FillBar* a = UiKit::Bar(s, "Progress", {0.5f, 1}, {0, -80}, {kColumnWidth, 44}, d.t.bar, 0.0f);
    // A copy, so the new fill colour does not reach the first bar's style.
    BarStyle gem = d.t.bar;
    gem.fill = Color::FromHex(0x39D5FF);
    FillBar* b = UiKit::Bar(s, "Gems", {1, 1}, {-180, -25}, {360, 30}, gem, 0.0f);
    // Progress grows into place: animated, never a jump.
    a->SetValue(0.7f);
    b->SetValue(0.35f);
}

void BuildListAndGrid(Demo& d) {
    GameObject* s = Section(d, "ListAndGrid", 420);
    // Two panels and one gap share the width: a gap of 24 leaves 480 for each.
    float half = (kColumnWidth - d.t.gap) / 2;

    // A vertical list of mission rows laid out by a column that sizes itself.
    Image* listBack = UiKit::Panel(s, "ListBack", {0, 0.5f}, {half * 0.5f, 0}, {half, 420}, d.t.panel);
    listBack->raycastTarget = false;
    ScrollRect* list =
        UiKit::ScrollView(listBack->gameObject(), "List", {0.5f, 0.5f}, {}, {half - 24, 396}, true);
    // Six rows of 110 with five spacings of 12 come to 720, well over the 396 of the view, so the
    // list has something to scroll.
    auto* rows = list->content->gameObject()->AddComponent<VerticalLayoutGroup>();
    rows->spacing = 12;
    rows->stretchWidth = true;
    rows->fitContent = true;
    const char* missions[] = {"完成 3 次后空翻 Do 3 backflips", "收集 500 金币 Collect 500 coins",
                              "赢得 2 场比赛 Win 2 races",      "飞跃 100 米 Fly 100 m",
                              "使用加速 5 次 Boost 5 times",    "解锁新船 Unlock a boat"};
    const char* icons[] = {"star", "coin", "trophy", "arrow_up", "gem", "lock"};
    for (int i = 0; i < 6; ++i) {
        Image* row = UiKit::Panel(list->content->gameObject(), "Row" + std::to_string(i), {0, 1}, {},
                                  {100, 110}, d.t.card);
        UiKit::Icon(row->gameObject(), "Icon", icons[i], {0, 0.5f}, {60, 0}, {76, 76});
        // The left inset clears the icon, which is 76 wide and centred at 60, so it ends at 98 and
        // leaves 12 before the text.
        RectTransform& text = UiKit::Fill(row->gameObject(), "Text", 110, 8, 16, 8);
        UiKit::AddText(text, missions[i], Aligned(d.t.small, TextAnchor::MiddleLeft));
    }
    // Run after the last row is added, so that the layout takes in all six.
    rows->Rebuild();

    // A grid of icons, four to a row.
    Image* gridBack = UiKit::Panel(s, "GridBack", {1, 0.5f}, {-half * 0.5f, 0}, {half, 420}, d.t.panel);
    gridBack->raycastTarget = false;
    RectTransform& grid = UiKit::Fill(gridBack->gameObject(), "Grid", 18, 18, 18, 18);
    // Three rows of 120 with two spacings of 12 make 384, exactly the panel's 420 less the two
    // insets of 18. Four columns need 436, so a much wider theme gap would leave too little room.
    auto* cells = grid.gameObject()->AddComponent<GridLayoutGroup>();
    cells->cellSize = {100, 120};
    cells->cellSpacing = {12, 12};
    cells->columns = 4;
    cells->childAlignment = TextAnchor::MiddleCenter;
    const char* gridIcons[] = {"coin", "gem",   "star",  "crown",      "trophy",      "lock",
                               "hand", "check", "cross", "arrow_left", "arrow", "icon_like"};
    for (int i = 0; i < 12; ++i) {
        Image* cell =
            UiKit::Panel(grid.gameObject(), "Cell" + std::to_string(i), {0, 1}, {}, {100, 120}, d.t.card);
        cell->raycastTarget = false;
        UiKit::Icon(cell->gameObject(), "Icon", gridIcons[i], {0.5f, 0.5f}, {0, 0}, {76, 76});
    }
}

void BuildStrip(Demo& d) {
    GameObject* s = Section(d, "Strip", 300);
    ScrollRect* strip = UiKit::ScrollView(s, "Cards", {0.5f, 0.5f}, {}, {kColumnWidth, 300}, false);
    strip->snap = true;
    // A card settles with its centre in the middle of the view. The row's end padding is (984 -
    // 240) / 2 = 372, which puts the first card's centre at 492, half the strip's width.
    strip->snapAlign = 0.5f;
    auto* row = strip->content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 24;
    row->fitContent = true;
    row->childAlignment = TextAnchor::MiddleLeft;
    // Room at both ends, so the first and last card can stand in the middle too.
    row->padding = {(kColumnWidth - 240) / 2, (kColumnWidth - 240) / 2, 0, 0};
    const char* icons[] = {"star", "coin", "gem", "trophy", "crown", "lock", "star", "coin", "gem"};
    for (int i = 0; i < 9; ++i) {
        // The card at index 5 is the locked one: it takes the secondary style and is switched off
        // below.
        PushButton* card = UiKit::Button(strip->content->gameObject(), "Card" + std::to_string(i), "", {0, 1},
                                         {}, {240, 280}, i == 5 ? d.t.secondaryButton : d.t.positiveButton);
        if (i == 5) card->SetOn(false);
        GameObject* face = card->face->gameObject();
        UiKit::Icon(face, "Icon", icons[i], {0.5f, 0.5f}, {0, 30}, {120, 120});
        UiKit::Label(face, "Name", "关卡 " + std::to_string(i + 1), {0.5f, 0}, {0, 48}, {220, 60}, d.t.body);
    }
    // The cards need their places before the strip can be snapped to one of them, so the layout
    // runs first.
    row->Rebuild();
    strip->SnapTo(2, false);
    // Set off gliding, so a moment in the strip shows its inertia and settles on a card.
    strip->SetVelocity({-1400, 0});
}

void BuildSettings(Demo& d) {
    GameObject* s = Section(d, "Settings", 100);
    UiKit::Label(s, "VolumeLabel", "音量 Volume", {0, 0.5f}, {120, 0}, {240, 60},
                 Aligned(d.t.small, TextAnchor::MiddleLeft));
    // The slider is assembled by hand: a bar as its body, with the fill and the handle as
    // children. The fill ignores touches, leaving them to the bar and the knob.
    RectTransform& sliderRt = UiKit::Element(s, "Volume", {0, 0.5f}, {380, 0}, {220, 40});
    UiKit::AddImage(sliderRt, "bar", Color(0, 0, 0, 0.35f));
    Slider* slider = sliderRt.gameObject()->AddComponent<Slider>();
    RectTransform& fill = UiKit::Fill(sliderRt.gameObject(), "Fill");
    UiKit::AddImage(fill, "bar", Color::FromHex(0x3CC8F0))->raycastTarget = false;
    RectTransform& knob = UiKit::Element(sliderRt.gameObject(), "Handle", {0, 0.5f}, {}, {84, 84});
    UiKit::AddImage(knob, "knob", Color::white());
    // The parts are handed over before the value is set, so that the first value can already move
    // them.
    slider->fillRect = &fill;
    slider->handleRect = &knob;
    slider->targetGraphic = knob.gameObject()->GetComponent<Image>();
    slider->SetValueWithoutNotify(0.65f);

    // Freezing game time stops nothing here: the interface runs on unscaled time.
    UiKit::Label(s, "FreezeLabel", "冻结时间 Freeze time", {1, 0.5f}, {-300, 0}, {360, 60},
                 Aligned(d.t.small, TextAnchor::MiddleRight));
    RectTransform& toggleRt = UiKit::Element(s, "Freeze", {1, 0.5f}, {-50, 0}, {96, 96});
    UiKit::AddImage(toggleRt, "button", Color::FromHex(0xE8F1FA));
    Toggle* toggle = toggleRt.gameObject()->AddComponent<Toggle>();
    RectTransform& check = UiKit::Element(toggleRt.gameObject(), "Check", {0.5f, 0.5f}, {0, 4}, {70, 70});
    // The graphic must be set before the state. SetIsOn(false) would return early here, as the
    // toggle starts off, and leave the check mark showing; the call without notification updates
    // it regardless.
    toggle->graphic = UiKit::AddImage(check, "check", Color::FromHex(0x2B9A3C));
    toggle->SetIsOnWithoutNotify(false);
    // Added after the initial state is set, so building the screen does not touch the time scale.
    toggle->onValueChanged.AddListener([](bool on) { Time::setTimeScale(on ? 0.0f : 1.0f); });
}

void BuildTopBar(Demo& d) {
    // Built after the column, so it draws over it: only the nested canvas's coins draw above it.
    float y = -d.t.safeMargin - kTopBarHeight / 2;
    Vector2 size{340, 90};
    // The counter's icon hangs half the pill's height past its left end: keep it inside the margin.
    float overhang = size.y * 0.5f;
    // With a pill of 340 by 90 the centre stands 45 + 170 = 215 units in from the margin, which
    // leaves the first 45 for the icon.
    CounterParts coin =
        UiKit::Counter(d.screen, "Coins", "coin", std::to_string(d.coins), {0, 1},
                       {d.t.safeMargin + overhang + size.x / 2, y}, size, d.t.counterPill, d.t.counter);
    // The right-hand counter needs no such allowance, because its icon hangs towards the middle of
    // the screen.
    UiKit::Counter(d.screen, "Gems", "gem", "85", {1, 1}, {-d.t.safeMargin - size.x / 2, y}, size,
                   d.t.counterPill, d.t.counter);
    // FlyCoins aims at the icon, then updates the count and flashes the pill when a coin lands.
    d.coinPill = coin.pill;
    d.coinIcon = coin.icon->rectTransform();
    d.coinCount = coin.count;
}

// A burst of coins from the PLAY button to the counter, then a pause, over and over.
void FlyCoins(std::shared_ptr<Demo> d, int left) {
    // Returning here schedules nothing further, so the loop ends once the layer, the button or the
    // icon is gone.
    if (!d->flyers || !d->play || !d->coinIcon) return;
    GameObject* layer = d->flyers->gameObject();
    // A cycle lasts about 1.56 seconds: eight launches 0.12 apart, then this pause of 0.6. Real
    // time keeps it going while the Freeze toggle holds the time scale at 0.
    if (left == 0) {
        Tween::DelayedCall(layer, 0.6f, [d] { FlyCoins(d, 8); }).SetUseRealTime(true);
        return;
    }
    RectTransform& coin = UiKit::Element(layer, "Coin", {0.5f, 0.5f}, {}, {84, 84});
    Image* img = UiKit::AddImage(coin, "coin", Color::white());
    img->raycastTarget = false;
    // Both ends are places on the canvas; the coin's own parent turns them into its positions.
    Vector2 from =
        CanvasPositionOf(*d->play->GetComponent<RectTransform>()) + Vector2{(left % 3 - 1) * 60.0f, 20.0f};
    Vector2 to = CanvasPositionOf(*d->coinIcon);
    // The start is spread by the count: coins 8, 7 and 6 leave from 60 units right of the button's
    // centre, from the centre, and from 60 left, and then the pattern repeats.
    coin.anchoredPosition = AnchoredPositionAt(coin, from);
    // The completion callback runs later and may find the coin already destroyed, so it holds a
    // checked reference.
    Ref<RectTransform> ref = &coin;
    UiTween::AnchoredPosition(&coin, AnchoredPositionAt(coin, to), 0.8f)
        .SetEase(Ease::InOutQuad)
        .SetOnComplete([d, ref] {
            if (ref) Object::Destroy(ref->gameObject());
            // The total grows even when the label is gone; only the display depends on it.
            d->coins += 10;
            if (d->coinCount) d->coinCount->text = std::to_string(d->coins);
            if (d->coinPill) UiTween::Flash(d->coinPill.get());
        });
    // Shrinks over the same 0.8 seconds as the flight, so both end together.
    UiTween::Scale(&coin, 0.7f, 0.8f).SetEase(Ease::InQuad);
    // The next coin leaves long before this one lands, so up to seven are in the air at once.
    Tween::DelayedCall(layer, 0.12f, [d, left] { FlyCoins(d, left - 1); }).SetUseRealTime(true);
}

// A live 3D model in a card, on a canvas of its own between the column and a badge above it, with a
// row of the game's icons: the boat collection and unlocked-boat popups in miniature.
void BuildModelShowcase(Demo& d, const UiDemoContent& content) {
    constexpr float kHeight = 150;
    GameObject* s = Section(d, "ModelShowcase", kHeight);
    // The nested canvases are numbered in drawing order: the model at 1, the badge at 2 and the
    // flying coins at 10, above both.
    Canvas* canvas = Canvas::CreateNested(s, "ModelCanvas", 1);
    GameObject* layer = canvas->gameObject();
    Image* card = UiKit::Panel(layer, "Card", {0.5f, 0.5f}, {}, {kColumnWidth, kHeight}, d.t.card);
    card->raycastTarget = false;
    GameObject* c = card->gameObject();
    UiKit::Icon(c, "Stage", "circle", {0, 0.5f}, {170, -42}, {240, 44}, Color(0, 0, 0, 0.22f));
    RectTransform& view = UiKit::Element(c, "Boat", {0, 0.5f}, {170, 0}, {300, 146});
    ModelView* model = view.gameObject()->AddComponent<ModelView>();
    // The builder is optional; without one the card keeps its shadow and icons but shows no model.
    if (content.buildModel) model->SetModel(content.buildModel());
    // At most eight icons, four to a row: index 5 lands at x 550 in the lower row. The first
    // column starts at 368, clear of the model view, which ends at 320.
    for (size_t i = 0; i < content.icons.size() && i < 8; ++i) {
        Vector2 at{400.0f + static_cast<float>(i % 4) * 150.0f, i < 4 ? 36.0f : -36.0f};
        UiKit::Icon(c, content.icons[i], content.icons[i].c_str(), {0, 0.5f}, at, {64, 64});
    }
    Canvas* badges = Canvas::CreateNested(s, "BadgeCanvas", 2);
    Image* badge = UiKit::Panel(badges->gameObject(), "New", {0, 1}, {90, 0}, {130, 52}, {d.t.negativeButton.on.faceTop, "button"});
    badge->raycastTarget = false;
    // Made bold on a copy, leaving the theme's small style as it was.
    LabelStyle small = d.t.small;
    small.bold = true;
    UiKit::Label(badge->gameObject(), "Label", "NEW", {0.5f, 0.5f}, {0, 2}, {120, 48}, small);
}

}  // namespace

// Returns the root canvas with the coin animation already started. The theme is copied into the
// Demo, so the caller's need not outlive the call.
Canvas* BuildUiDemo(const UiKitTheme& theme, const UiDemoContent& content) {
    Engine::BuildScope scope;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = Canvas::Create("UiDemoCanvas", 0);
    // Shared rather than local, because the coin callbacks go on using it after the build returns.
    auto d = std::make_shared<Demo>();
    d->t = theme;
    d->screen = canvas->gameObject();

    // The background comes first as it creates the column; the sections then stack in the order of
    // these calls.
    BuildBackground(*d);
    BuildHeader(*d);
    BuildButtons(*d);
    BuildBestFit(*d);
    BuildBars(*d);
    BuildListAndGrid(*d);
    BuildStrip(*d);
    BuildSettings(*d);
    BuildModelShowcase(*d, content);
    BuildTopBar(*d);
    // Runs once every section exists and before FlyCoins, which reads the button's place on the
    // canvas. The eight sections add up to 1550, and seven spacings of 20 bring the column to
    // 1690, which is the figure to watch when adding a section.
    d->column->GetComponent<VerticalLayoutGroup>()->Rebuild();
    FlyCoins(d, 8);
    return canvas;
}

// Takes both arguments by value because the registered function keeps them and may build the scene
// more than once. Each build reads them without changing them and makes its own Demo, so the coin
// total starts afresh.
void RegisterUiDemoScene(UiKitTheme theme, UiDemoContent content) {
    SceneManager::Register(kUiDemoScene, [theme, content = std::move(content)] { BuildUiDemo(theme, content); });
}

}  // namespace engine
