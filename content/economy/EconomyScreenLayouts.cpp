/*
 * Builds the contents of the mission screen and the lucky-find screen in code and hands the parts
 * that change to the screen's fields. Mission rows are not made with their screen: it gets a
 * holder and a template that builds a row on demand. Button listeners call back into the screen
 * through a plain pointer, so the screen must outlive its buttons. On the lucky-find screen the
 * reward lies hidden under a full tap layer, and a tap starts the sequence that swaps the two.
 */
#include "content/economy/EconomyScreenLayouts.h"

#include <cmath>

#include "economy/LuckyFindScreen.h"
#include "economy/MissionObjectUI.h"
#include "economy/MissionScreen.h"
#include "engine/core/Time.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "ui/UiStyle.h"

namespace content {

using engine::GameObject;
using engine::UiKit;
using engine::Vector2;

namespace {

constexpr Vector2 kRowSize{900, 220};

// Works on a copy, so the theme's own style keeps its alignment.
engine::LabelStyle Left(engine::LabelStyle s) {
    s.alignment = engine::TextAnchor::MiddleLeft;
    return s;
}

// Makes one row in its in-progress look with placeholder texts, and gives MissionObjectUI
// references to the pieces. The theme is only read here.
GameObject* BuildRow(const engine::UiKitTheme& theme) {
    GameObject* go = GameObject::Create("Mission");
    auto& rt = *go->AddComponent<engine::RectTransform>();
    rt.sizeDelta = kRowSize;
    auto* row = go->AddComponent<MissionObjectUI>();
    auto& atlas = engine::SpriteAtlas::Get();

    row->frame = UiKit::AddImage(rt, "panel", ::ui::kCard);
    // A decoration that caught raycasts would take touches meant for what lies behind it; the bar
    // images and the end cap are switched off for the same reason.
    row->frame->raycastTarget = false;
    // Both states share one sprite, so the frame's picture does not change on completion.
    row->inProgressFrameSprite = row->frame->sprite;
    row->completeFrameSprite = row->frame->sprite;

    row->missionDescription = UiKit::Label(go, "Description", "", {0, 1}, {40, -22}, {600, 64}, Left(theme.body));
    // With the pivot in the top left corner, the offset places that corner: 40 in from the left
    // and 22 down from the top.
    row->missionDescription->rectTransform()->pivot = {0, 1};

    // The bar: a dark track, the old progress in a pale fill and the new progress over it.
    engine::RectTransform& track = UiKit::Element(go, "Bar", {0, 0}, {40, 44}, {600, 44}, {0, 0});
    UiKit::AddImage(track, "bar", ::ui::kTrack)->raycastTarget = false;
    row->distanceFillArea = &track;
    engine::RectTransform& oldFill = UiKit::Fill(track.gameObject(), "Old");
    UiKit::AddImage(oldFill, "bar", engine::Color(1, 1, 1, 0.45f))->raycastTarget = false;
    // Made after the old fill because later siblings draw on top; swapping the two would put the
    // pale fill over the new progress.
    engine::RectTransform& newFill = UiKit::Fill(track.gameObject(), "New");
    UiKit::AddImage(newFill, "bar", ::ui::kPositive)->raycastTarget = false;
    // `distanceSlider` takes the pale old fill and `maximumSlider` the new one. Crossing them
    // would swap which progress each colour shows.
    row->distanceSlider = &oldFill;
    row->maximumSlider = &newFill;
    row->fillBar = track.gameObject();
    row->inProgressBarSprite = atlas.Find("bar");
    row->completionPercent = UiKit::Label(go, "Progress", "0/0", {0, 0}, {40, 92}, {600, 40}, Left(theme.small));
    row->completionPercent->rectTransform()->pivot = {0, 0};
    // This assignment starts the list and the reward is appended further down, so it has to stay
    // ahead of that push_back or the reward would be lost from it.
    row->inProgressObjects = {row->completionPercent->gameObject()};

    // The end cap: the gem reward, or a tick once paid.
    engine::Image* cap = UiKit::Panel(go, "End", {1, 0.5f}, {-24, 0}, {200, 172}, theme.card, {1, 0.5f});
    cap->raycastTarget = false;
    row->endButton = cap;
    row->completeEndBtnSprite = row->inProgressEndBtnSprite = cap->sprite;
    GameObject* reward = UiKit::Element(cap->gameObject(), "Reward", {0.5f, 0.5f}, {}, {200, 172}).gameObject();
    row->gemIcon = UiKit::Icon(reward, "Gem", "gem", {0.5f, 0.5f}, {0, 24}, {84, 84});
    // Dark on the pale cap: the cap's colour is the row's state (white at half or a quarter alpha).
    engine::LabelStyle amount = theme.counter;
    amount.color = ::ui::kTextOnLight;
    amount.shadow = false;
    row->rewardText = UiKit::Label(reward, "Amount", "0", {0.5f, 0}, {0, 30}, {180, 56}, amount);
    row->inProgressObjects.push_back(reward);
    GameObject* done = UiKit::Icon(cap->gameObject(), "Done", "check", {0.5f, 0.5f}, {}, {110, 110},
                                   ::ui::kPositive)->gameObject();
    row->completedObjects = {done};
    // The tick starts hidden, which matches the in-progress objects being visible on a fresh row.
    done->SetActive(false);
    return go;
}

// The box's shake and burst: a wobble that grows, then the box swells and fades while the reward
// pops up behind it.
engine::Sequence OpenBoxAnimation(engine::Ref<engine::RectTransform> box, engine::Ref<engine::CanvasGroup> layer,
                                  engine::Ref<engine::CanvasGroup> reward, engine::Ref<engine::RectTransform> rewardRt) {
    // The sequence runs across many frames and the screen may be destroyed meanwhile, so the
    // targets are held as Refs, passed by value, and tested again after each wait. It takes about
    // 1.2 s: 0.9 of shaking, then 0.3 of fading.
    float t = 0;
    while (t < 0.9f && box) {
        // The swing grows from 6 degrees to about 18.6. A sine at 42 radians per second makes
        // roughly six full wobbles in that time.
        const float amp = 6.0f + 14.0f * t;
        box->transform().setLocalEulerAngles({0, 0, amp * std::sin(t * 42.0f)});
        // Unscaled time, like the real-time tweens below, keeps the box moving while game time is
        // slowed or stopped.
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
    // The shake can stop at any angle, so the box is set upright before it swells.
    if (box) box->transform().setLocalEulerAngles({0, 0, 0});
    if (box) engine::UiTween::Scale(box.get(), 1.5f, 0.3f).SetUseRealTime().SetEase(engine::Ease::OutQuad);
    if (layer) engine::UiTween::Alpha(layer.get(), 0.0f, 0.3f).SetUseRealTime();
    if (reward) {
        reward->alpha = 1;
        // The reward group was built transparent and untouchable; both have to change, or its
        // buttons would show without responding.
        reward->interactable = reward->blocksRaycasts = true;
    }
    if (rewardRt) {
        // Starting at 0.6, the OutBack ease carries the reward a little past full size before it
        // settles. This tween and the two on the box run side by side, as none of them is awaited.
        rewardRt->transform().setLocalScale({0.6f, 0.6f, 1});
        engine::UiTween::Scale(rewardRt.get(), 1.0f, 0.35f).SetUseRealTime().SetEase(engine::Ease::OutBack);
    }
    // Matches the fade's length. The layer is then switched off, because transparency does not
    // stop it from taking taps, and it lies over the reward's buttons.
    co_await engine::WaitForSecondsRealtime(0.3f);
    if (layer) layer->gameObject()->SetActive(false);
}

}  // namespace

engine::TemplatePtr MissionRowTemplate(const engine::UiKitTheme& theme) {
    // The theme is copied into the build function, since rows may be made long after the caller's
    // reference has gone.
    return std::make_shared<engine::ObjectTemplate>("Mission", [theme] { return BuildRow(theme); });
}

void BuildMissionScreenBody(MissionScreen& screen, GameObject* panel, const engine::UiKitTheme& theme) {
    // Room for three rows and two gaps: 3 * 220 + 2 * 36 = 732. The figures repeat the row size
    // and the spacing set below, so change them together.
    engine::RectTransform& holder = UiKit::Element(panel, "Missions", {0.5f, 1}, {0, -200}, {900, 3 * 220 + 2 * 36},
                                                   {0.5f, 1});
    auto* layout = holder.gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 36;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    screen.missionHolder = &holder;
    screen.missionTemplate = MissionRowTemplate(theme);

    screen.bottomText = UiKit::Label(panel, "Countdown", "", {0.5f, 0}, {0, 300}, {860, 60}, theme.body);
    engine::PushButton* close = UiKit::Button(panel, "Close", "OK", {0.5f, 0}, {0, 150}, {480, 150}, theme.mainButton);
    MissionScreen* s = &screen;
    close->onClick.AddListener([s] { s->CloseButton(); });
    screen.closeButton = close;
    // The path relies on the tree UiKit::Button builds. If the label is not found, the field is
    // left untouched, so a renamed child shows up as a text that never changes.
    if (engine::Transform* label = close->transform().Find("Face/Label"))
        screen.closeButtonText = label->gameObject()->GetComponent<engine::Text>();
    engine::PushButton* back = UiKit::Button(panel, "Back", "", {0, 1}, {100, -90}, {130, 130}, theme.secondaryButton);
    if (engine::Transform* face = back->transform().Find("Face"))
        UiKit::Icon(face->gameObject(), "Arrow", "arrow_left", {0.5f, 0.5f}, {}, {80, 80});
    back->onClick.AddListener([s] { s->Back(); });
    screen.backButton = back;
    GameObject* allDone = UiKit::Icon(panel, "AllComplete", "star", {0.5f, 1}, {0, -110}, {120, 120}, ::ui::kCoin)
                              ->gameObject();
    // The star starts hidden; the screen holds it as `allCompleteEffect`.
    allDone->SetActive(false);
    screen.allCompleteEffect = allDone;
}

void BuildLuckyFindBody(LuckyFindScreen& screen, GameObject* panel, const engine::UiKitTheme& theme) {
    // Behind the box: the reward, shown once it bursts open.
    engine::RectTransform& rewardRt = UiKit::Element(panel, "Reward", {0.5f, 0.5f}, {0, 40}, {860, 900});
    auto* reward = rewardRt.gameObject()->AddComponent<engine::CanvasGroup>();
    reward->alpha = 0;
    // The group stays active at zero alpha, so input has to be blocked as well, or the unseen
    // Collect and Double buttons could be pressed.
    reward->interactable = reward->blocksRaycasts = false;
    GameObject* r = rewardRt.gameObject();
    UiKit::Icon(r, "Glow", "star", {0.5f, 0.5f}, {0, 160}, {420, 420}, engine::Color(1, 0.86f, 0.3f, 0.35f));
    engine::Image* icon = UiKit::Icon(r, "Currency", "coin", {0.5f, 0.5f}, {0, 160}, {260, 260});
    screen.currencyIcons = {icon};
    screen.currencyHolder = icon->rectTransform();
    screen.valueText = UiKit::Label(r, "Value", "0", {0.5f, 0.5f}, {0, -50}, {700, 120}, theme.title);
    engine::PushButton* collect =
        UiKit::Button(r, "Collect", "COLLECT", {0.5f, 0}, {0, 200}, {520, 150}, theme.mainButton);
    LuckyFindScreen* s = &screen;
    collect->onClick.AddListener([s] { s->Collect(); });
    // `restCon` is the Collect button's label, and `doubleValueText` below is the label of the
    // Double button, whose "GET 0" is a placeholder.
    if (engine::Transform* label = collect->transform().Find("Face/Label"))
        screen.restCon = label->gameObject()->GetComponent<engine::Text>();
    engine::PushButton* twice = UiKit::Button(r, "Double", "GET 0", {0.5f, 0}, {0, 30}, {520, 130}, theme.secondaryButton);
    twice->onClick.AddListener([s] { s->CollectDouble(); });
    if (engine::Transform* face = twice->transform().Find("Face"))
        UiKit::Icon(face->gameObject(), "Video", "video", {0, 0.5f}, {60, 0}, {70, 70});
    if (engine::Transform* label = twice->transform().Find("Face/Label"))
        screen.doubleValueText = label->gameObject()->GetComponent<engine::Text>();
    screen.doubleBtn = twice->gameObject();

    // The closed box over it: the whole layer is the tap target.
    engine::RectTransform& layerRt = UiKit::Fill(panel, "Box", 0, 0, 0, 140);
    auto* layer = layerRt.gameObject()->AddComponent<engine::CanvasGroup>();
    // Fully transparent, but it gives the layer a surface for taps to hit, so a touch anywhere on
    // it counts and not just one on the gift.
    UiKit::AddImage(layerRt, "panel", engine::Color(0, 0, 0, 0));
    engine::PushButton* tap = layerRt.gameObject()->AddComponent<engine::PushButton>();
    engine::Image* box = UiKit::Icon(layerRt.gameObject(), "Gift", "gift", {0.5f, 0.5f}, {0, 80}, {460, 460});
    screen.tutTxt = UiKit::Label(layerRt.gameObject(), "Hint", "TAP TO OPEN", {0.5f, 0}, {0, 180}, {800, 90},
                                 theme.heading);
    screen.boxLayer = layer;
    // Refs are made here for the listener to copy and pass on, so the running sequence can notice
    // when one of its targets is gone.
    engine::Ref<engine::RectTransform> boxRt(box->rectTransform());
    engine::Ref<engine::CanvasGroup> layerRef(layer), rewardRef(reward);
    engine::Ref<engine::RectTransform> rewardRtRef(&rewardRt);
    tap->onClick.AddListener([s, boxRt, layerRef, rewardRef, rewardRtRef] {
        // A tap while the box is already opening is ignored; otherwise a second sequence would
        // shake the same box over the first.
        if (s->openingBox()) return;
        s->OpenBox();
        // The screen owns the sequence, while the Refs guard the objects it animates.
        engine::StartSequence(s, OpenBoxAnimation(boxRt, layerRef, rewardRef, rewardRtRef));
    });
}

}  // namespace content
