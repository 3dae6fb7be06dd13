#include "engine/ui/UiDemo.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

RectTransform& Place(RectTransform& rt, Vector2 anchor, Vector2 pos, Vector2 size,
                     Vector2 pivot = {0.5f, 0.5f}) {
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

Image* AddImage(RectTransform& rt, const char* sprite, Color color) {
    Image* img = rt.gameObject()->AddComponent<Image>();
    img->SetSprite(sprite);
    img->color = color;
    return img;
}

Text* AddText(RectTransform& rt, std::string text, float size, Color color, TextAnchor align) {
    Text* t = rt.gameObject()->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    return t;
}

Text* Label(GameObject* parent, const char* name, std::string text, float size, Vector2 anchor, Vector2 pos,
            Vector2 box, TextAnchor align, Color color = Color::white()) {
    RectTransform& rt = Place(CreateUiObject(name, parent), anchor, pos, box);
    return AddText(rt, std::move(text), size, color, align);
}

const Color kPanel = Color::FromHex(0x1F3A5F);
const Color kAccent = Color::FromHex(0xFF8F1F);
const Color kSea = Color::FromHex(0x2EC4D6);

// A live 3D model in a card of its own canvas, between the demo below and a badge above, with a
// row of the game's icons: the boat collection and unlocked-boat popups in miniature.
void AddModelShowcase(const UiDemoContent& content) {
    Canvas* canvas = Canvas::Create("ModelShowcaseCanvas", 1);
    RectTransform& card = Place(CreateUiObject("ModelShowcase", canvas->gameObject()), {0.5f, 0}, {0, 48},
                                {984, 270}, {0.5f, 0});
    AddImage(card, "panel", Color::FromHex(0x2B5080))->raycastTarget = false;
    RectTransform& stage =
        Place(CreateUiObject("Stage", card.gameObject()), {0, 0.5f}, {200, -70}, {300, 70});
    AddImage(stage, "circle", Color(0, 0, 0, 0.22f))->raycastTarget = false;
    RectTransform& view = Place(CreateUiObject("Boat", card.gameObject()), {0, 0.5f}, {200, 0}, {380, 260});
    ModelView* model = view.gameObject()->AddComponent<ModelView>();
    if (content.buildModel) model->SetModel(content.buildModel());
    for (size_t i = 0; i < content.icons.size() && i < 8; ++i) {
        Vector2 at{440.0f + static_cast<float>(i % 4) * 128.0f, i < 4 ? 62.0f : -62.0f};
        RectTransform& icon =
            Place(CreateUiObject(content.icons[i], card.gameObject()), {0, 0.5f}, at, {104, 104});
        Image* img = AddImage(icon, content.icons[i].c_str(), Color::white());
        img->preserveAspect = true;
        img->raycastTarget = false;
    }
    Canvas* badges = Canvas::Create("ModelShowcaseBadges", 2);
    RectTransform& badge =
        Place(CreateUiObject("New", badges->gameObject()), {0.5f, 0}, {-210, 290}, {150, 60});
    AddImage(badge, "button", Color::FromHex(0xFF4D5E))->raycastTarget = false;
    Label(badge.gameObject(), "Label", "<b>NEW</b>", 38, {0.5f, 0.5f}, {0, 3}, {150, 56},
          TextAnchor::MiddleCenter);
}

}  // namespace

Canvas* BuildUiDemo(const UiDemoContent& lent) {
    Engine::BuildScope scope;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = Canvas::Create("UiDemoCanvas", 0);
    GameObject* root = canvas->gameObject();

    RectTransform& bg = CreateUiObject("Background", root);
    bg.Stretch();
    AddImage(bg, "white", Color::FromHex(0x0E7C9B))->raycastTarget = false;

    RectTransform& panel = Place(CreateUiObject("Panel", root), {0.5f, 0.5f}, {0, 40}, {940, 1500});
    AddImage(panel, "panel", kPanel);
    GameObject* p = panel.gameObject();
    panel.gameObject()->AddComponent<CanvasGroup>();

    Text* title = Label(p, "Title", "<color=#FFD54F>翻转提升</color> <b>FLIP BOOST</b>", 78, {0.5f, 1},
                        {0, -110}, {880, 120}, TextAnchor::MiddleCenter);
    title->outline = true;
    title->outlineColor = Color(0.05f, 0.1f, 0.2f, 0.9f);
    title->outlineWidth = 3;
    title->shadow = true;
    title->shadowOffset = {0, -6};

    Label(p, "Missions", "今日任务 <size=40><color=#9BE7FF>Daily missions</color></size>", 60, {0.5f, 1},
          {0, -230}, {880, 90}, TextAnchor::MiddleCenter);
    Label(p, "Mission1",
          "完成 3 次后空翻 · Do 3 backflips\n收集 <color=#FFD54F><b>500</b></color> 金币 · Collect 500 coins",
          38, {0.5f, 1}, {0, -360}, {840, 140}, TextAnchor::UpperLeft, Color(0.9f, 0.95f, 1, 1));

    // A row of the generated icons with a coin counter.
    const char* icons[] = {"coin", "gem", "star", "crown", "trophy", "lock", "hand"};
    for (int i = 0; i < 7; ++i) {
        RectTransform& icon =
            Place(CreateUiObject(icons[i], p), {0.5f, 1}, {-360.0f + i * 120.0f, -520}, {100, 100});
        Image* img = AddImage(icon, icons[i], Color::white());
        img->preserveAspect = true;
        img->raycastTarget = false;
    }

    RectTransform& button = Place(CreateUiObject("StartButton", p), {0.5f, 1}, {0, -680}, {560, 140});
    AddImage(button, "button", kAccent);
    Button* start = button.gameObject()->AddComponent<Button>();
    Text* label = Label(button.gameObject(), "Label", "<b>开始 START</b>", 56, {0.5f, 0.5f}, {0, 4},
                        {540, 120}, TextAnchor::MiddleCenter);
    label->shadow = true;
    auto presses = std::make_shared<int>(0);
    start->onClick.AddListener(
        [label, presses] { label->text = "<b>开始 START ×" + std::to_string(++*presses) + "</b>"; });

    // Slider: track, fill and knob.
    Label(p, "VolumeLabel", "音量 Volume", 40, {0.5f, 1}, {-250, -820}, {360, 60}, TextAnchor::MiddleLeft);
    RectTransform& sliderRt = Place(CreateUiObject("Volume", p), {0.5f, 1}, {120, -820}, {440, 40});
    AddImage(sliderRt, "bar", Color(0, 0, 0, 0.35f));
    Slider* slider = sliderRt.gameObject()->AddComponent<Slider>();
    RectTransform& fill = CreateUiObject("Fill", sliderRt.gameObject());
    fill.Stretch();
    AddImage(fill, "bar", kSea)->raycastTarget = false;
    RectTransform& knob = Place(CreateUiObject("Handle", sliderRt.gameObject()), {0, 0.5f}, {0, 0}, {84, 84});
    knob.anchorMax = {0, 0.5f};
    AddImage(knob, "knob", Color::white());
    slider->fillRect = &fill;
    slider->handleRect = &knob;
    slider->targetGraphic = knob.gameObject()->GetComponent<Image>();
    slider->SetValueWithoutNotify(0.65f);

    // Toggle: box with a check mark.
    Label(p, "VibrateLabel", "震动 Vibration", 40, {0.5f, 1}, {-250, -930}, {360, 60},
          TextAnchor::MiddleLeft);
    RectTransform& toggleRt = Place(CreateUiObject("Vibrate", p), {0.5f, 1}, {-50 + 170, -930}, {84, 84});
    AddImage(toggleRt, "button", Color::FromHex(0xE8F1FA));
    Toggle* toggle = toggleRt.gameObject()->AddComponent<Toggle>();
    RectTransform& check =
        Place(CreateUiObject("Check", toggleRt.gameObject()), {0.5f, 0.5f}, {0, 4}, {64, 64});
    toggle->graphic = AddImage(check, "check", Color::FromHex(0x2E9E4F));
    toggle->SetIsOnWithoutNotify(true);

    // The scrolling strip of level cards.
    RectTransform& view = Place(CreateUiObject("Strip", p), {0.5f, 0}, {0, 250}, {860, 300});
    AddImage(view, "panel", Color(0, 0, 0, 0.25f));
    view.gameObject()->AddComponent<RectMask>();
    ScrollRect* scroll = view.gameObject()->AddComponent<ScrollRect>();
    RectTransform& content = CreateUiObject("Content", view.gameObject());
    content.anchorMin = {0, 0};
    content.anchorMax = {0, 1};
    content.pivot = {0, 0.5f};
    const int cards = 9;
    content.sizeDelta = {20.0f + cards * 230.0f, 0};
    scroll->content = &content;
    const char* cardIcons[] = {"star", "coin", "gem", "trophy", "crown", "lock", "star", "coin", "gem"};
    for (int i = 0; i < cards; ++i) {
        RectTransform& card = Place(CreateUiObject("Card" + std::to_string(i), content.gameObject()),
                                    {0, 0.5f}, {20.0f + i * 230.0f, 0}, {210, 260}, {0, 0.5f});
        AddImage(card, "button", i % 2 ? Color::FromHex(0x3A6EA5) : Color::FromHex(0x4C86C6));
        card.gameObject()->AddComponent<Button>();
        RectTransform& ic =
            Place(CreateUiObject("Icon", card.gameObject()), {0.5f, 0.5f}, {0, 30}, {110, 110});
        AddImage(ic, cardIcons[i], Color::white())->raycastTarget = false;
        Label(card.gameObject(), "Name", "关卡 " + std::to_string(i + 1), 36, {0.5f, 0}, {0, 40}, {200, 50},
              TextAnchor::MiddleCenter);
    }
    // Set off gliding, so a few frames in the strip shows its inertia.
    scroll->SetVelocity({-900, 0});

    RectTransform& bar = Place(CreateUiObject("Progress", p), {0.5f, 0}, {0, 470}, {860, 36});
    AddImage(bar, "bar", Color(0, 0, 0, 0.35f));
    RectTransform& barFill = CreateUiObject("Fill", bar.gameObject());
    barFill.Stretch();
    Image* fillImg = AddImage(barFill, "bar", Color::FromHex(0xFFD54F));
    fillImg->fillAmount = 0.4f;

    AddModelShowcase(lent);
    return canvas;
}

void RegisterUiDemoScene(UiDemoContent content) {
    SceneManager::Register(kUiDemoScene, [content = std::move(content)] { BuildUiDemo(content); });
}

}  // namespace engine
