#include <memory>

#include "content/ui/ScreenAnimations.h"
#include "content/ui/screens/Screens.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"
#include "ui/RateUs.h"
#include "ui/UiStyle.h"

namespace content::ui {

using engine::Color;
using engine::GameObject;
using engine::UiKit;

namespace {

constexpr Color kStarOff = Color(0.3f, 0.36f, 0.48f, 1);  // dark and opaque: unlit, and the scene stays behind it

// A star that is off sits pale; lit ("Active") it turns gold, and "Shine" pops it once.
std::shared_ptr<const engine::AnimatorController> StarController() {
    static const auto controller = [] {
        auto tint = [](engine::AnimationClip& clip, Color col, float t) -> engine::AnimationClip& {
            return clip.AddCurve<engine::Image>("", "color.r", engine::AnimationCurve::Linear(0, col.r, t, col.r))
                .AddCurve<engine::Image>("", "color.g", engine::AnimationCurve::Linear(0, col.g, t, col.g))
                .AddCurve<engine::Image>("", "color.b", engine::AnimationCurve::Linear(0, col.b, t, col.b))
                .AddCurve<engine::Image>("", "color.a", engine::AnimationCurve::Linear(0, col.a, t, col.a));
        };
        auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.1f);
        tint(*idle, kStarOff, 0.1f).AddCurve("", {engine::Prop::ScaleX, engine::Prop::ScaleY},
                                            engine::AnimationCurve::Linear(0, 1, 0.1f, 1));
        auto lit = std::make_shared<engine::AnimationClip>("Lit", 0.1f);
        tint(*lit, Color::white(), 0.1f).AddCurve("", {engine::Prop::ScaleX, engine::Prop::ScaleY},
                                                  engine::AnimationCurve::Linear(0, 1, 0.1f, 1));
        auto shine = std::make_shared<engine::AnimationClip>("Shine", 0.5f);
        tint(*shine, Color::white(), 0.5f)
            .AddCurve("", {engine::Prop::ScaleX, engine::Prop::ScaleY},
                      engine::AnimationCurve(std::vector<engine::Keyframe>{{0, 1}, {0.15f, 1.3f}, {0.35f, 0.95f}, {0.5f, 1}}));
        auto c = std::make_shared<engine::AnimatorController>("Star");
        c->AddBool("Active");
        c->AddState("Idle", idle);
        c->AddState("Shine", shine);
        c->AddState("Lit", lit);
        c->AddTransition("Shine", "Lit").ExitTime(1.0f);
        c->AddTransition("Lit", "Idle").WhenNot("Active");
        c->AddTransition("Shine", "Idle").WhenNot("Active");
        c->AddTransition("Idle", "Lit").When("Active");
        return c;
    }();
    return controller;
}

}  // namespace

// Five stars, then the rate button; the decline button fades in under them after a few seconds.
GameObject* BuildRateUs(const ScreenContext& c) {
    auto* rate = MakeScreen<::ui::RateUs>(c, "RateUs");
    GameObject* s = rate->gameObject();
    PopupParts frame = PopupFrame(c, s, "LOVE THE GAME", {920, 860}, nullptr);
    GameObject* p = frame.panel->gameObject();
    rate->title = frame.title;
    rate->fullStar = engine::SpriteAtlas::Get().Find("star");
    rate->emptyStar = rate->fullStar;  // the star's animator pales it while it is off

    GameObject* row = UiKit::Element(p, "Stars", {0.5f, 1}, {0, -320}, {800, 170}).gameObject();
    for (int i = 0; i < 5; ++i) {
        engine::Image* icon = UiKit::Icon(row, "Star" + std::to_string(i + 1), "star", {0.5f, 0.5f},
                                          {(i - 2) * 160.0f, 0}, {150, 150}, kStarOff);
        icon->raycastTarget = true;
        auto* button = icon->gameObject()->AddComponent<engine::Button>();
        button->targetGraphic = icon;
        button->onClick.AddListener([rate, i] { rate->StarClick(i); });
        rate->stars.push_back({icon, AddUiAnimator(icon->gameObject(), StarController())});
    }

    GameObject* pre = UiKit::Element(p, "PreRate", {0.5f, 0}, {0, 300}, {800, 120}).gameObject();
    engine::LabelStyle hint = c.theme.body;
    UiKit::Label(pre, "Hint", Word("TAP A STAR"), {0.5f, 0.5f}, {0, 0}, {800, 100}, hint);
    rate->preRateBottom = pre;

    GameObject* post = UiKit::Element(p, "PostRate", {0.5f, 0}, {0, 300}, {800, 170}).gameObject();
    engine::PushButton* rateButton =
        UiKit::Button(post, "Rate", "", {0.5f, 0.5f}, {0, 0}, {560, 160}, c.theme.mainButton);
    rate->RateUsBtnTxt =
        UiKit::Label(rateButton->face->gameObject(), "Label", "", {0.5f, 0.5f}, {0, 0}, {520, 120}, c.theme.button);
    rateButton->onClick.AddListener([rate] { rate->OpenStore(); });
    rate->postRateBottom = post;

    engine::PushButton* decline =
        UiKit::Button(p, "NoThanks", "", {0.5f, 0}, {0, 120}, {460, 120}, c.theme.secondaryButton);
    engine::LabelStyle small = c.theme.small;
    small.bold = true;
    rate->cancel = UiKit::Label(decline->face->gameObject(), "Label", "", {0.5f, 0.5f}, {0, 0}, {420, 90}, small);
    decline->onClick.AddListener([rate] { rate->CloseMenu(); });
    rate->cancelButton = decline->gameObject()->AddComponent<engine::CanvasGroup>();
    return s;
}

}  // namespace content::ui
