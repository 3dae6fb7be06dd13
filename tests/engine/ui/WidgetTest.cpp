// Buttons, sliders and toggles driven through the real input system, as a player's finger would.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Each test starts with one button on a fresh canvas; clicks counts its onClick calls.
class WidgetTest : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // Centred at 300,300 and 200 by 100 in size, so the button covers x 200..400 and y
        // 250..350; the tests choose their press and release points from that.
        image = Block(canvas->gameObject(), "Button", {300, 300}, {200, 100});
        button = image->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(WidgetTest, ButtonClicksOnReleaseOverItAndShowsThePress) {
    Script().Press(0.0f, {300, 300}).Move(0.1f, {340, 310}).Release(0.3f, {340, 310});
    // Three frames of 1/60 s reach about 0.05 s, after the press at 0 and before the move at 0.1.
    // The later 20 frames bring it to about 0.38 s, past the release at 0.3.
    Step(3);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->tint, button->pressedColor);
    EXPECT_EQ(clicks, 0);  // not before the release
    Step(20);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->tint, button->normalColor);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, WhatKeepsAButtonFromClicking) {
    struct Case {
        const char* what;
        // Takes the button as an argument because each pass of the loop builds a new one.
        void (*lock)(Button*);
        Vector2 releaseAt;
    };
    const Case cases[] = {
        {"slid off before release", [](Button*) {}, {600, 300}},
        {"not interactable", [](Button* b) { b->interactable = false; }, {300, 300}},
        {"component disabled", [](Button* b) { b->setEnabled(false); }, {300, 300}},
        {"group not interactable",
         [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
         {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so each pass drops the previous engine state and pointer
        // script, then SetUp points canvas, image and button at new objects. clicks is not set
        // back to 0, so a click in one case fails the later ones too.
        Engine::Get().Reset();
        InputSystem::Uninstall();
        SetUp();
        c.lock(button);
        Script().Press(0.0f, {300, 300}).Release(0.2f, c.releaseAt);
        Step(20);
        EXPECT_EQ(clicks, 0);
    }
    // A locked button shows it.
    EXPECT_EQ(image->tint, button->disabledColor);
}

TEST_F(WidgetTest, SliderFollowsTheFingerAndReportsChangesOnce) {
    RectTransform& track = Element(canvas->gameObject(), "Track", {0, 0}, {540, 1000}, {400, 40});
    track.gameObject()->AddComponent<Image>();
    Slider* slider = track.gameObject()->AddComponent<Slider>();
    RectTransform& fill = CreateUiObject("Fill", track.gameObject());
    fill.Stretch();
    // The fill lies over the track, so it is kept out of pointer hits and the track's own Image
    // takes them.
    fill.gameObject()->AddComponent<Image>()->raycastTarget = false;
    slider->fillRect = &fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // The track spans x 340..740. Press at a quarter, drag past the right end, hold still, release.
    Script()
        .Press(0.0f, {440, 1000})
        .Move(0.1f, {600, 1005})
        .Move(0.2f, {900, 1010})
        .Move(0.3f, {910, 1010})
        .Release(0.4f, {910, 1010});
    Step(3);
    // The press at x 440 gives (440 - 340) / 400 = 0.25 of the range 0..10.
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    Step(30);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(seen.back(), 10.0f);
    // Both 900 and 910 lie past the right end and clamp to 10, so the second of those moves must
    // add no entry.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i], seen[i - 1]);

    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.3f);
    size_t before = seen.size();
    slider->SetValue(2.9f);  // rounds to the same value: no notice
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(seen.size(), before);
    // NaN fails every ordered comparison, so a plain range check can let it through; the slider
    // must land on 0, its minimum here.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Image* box = Block(canvas->gameObject(), "Box", {800, 800}, {80, 80});
    Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
    RectTransform& check = Element(box->gameObject(), "Check", {0.5f, 0.5f}, {}, {60, 60});
    Image* mark = check.gameObject()->AddComponent<Image>();
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // The box covers 760..840 on both axes: the first two taps hit it and the third misses, so
    // only two changes are expected.
    Script().Tap(0.1f, {800, 800}).Tap(0.3f, {805, 795}).Tap(0.5f, {100, 100});
    Step(2);
    EXPECT_FALSE(mark->enabled());
    // Twelve frames in all reach 0.2 s, between the first tap and the second.
    Step(10);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    Step(30);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The toggle is already off, so setting it off again must not notify.
    toggle->SetIsOn(false);
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
