// The scrolling strip: dragging moves the content, a flick glides on and slows down, pulling past
// an end stretches and springs back, and a drag that starts on a button scrolls instead of clicking.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class ScrollRectTest : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        // A 1000-unit window at x 40..1040 onto a strip of ten 300-unit cards (3000 units).
        RectTransform& view = Element(canvas->gameObject(), "View", {0, 0}, {540, 500}, {1000, 300});
        view.gameObject()->AddComponent<Image>();
        scroll = view.gameObject()->AddComponent<ScrollRect>();
        content = &CreateUiObject("Content", view.gameObject());
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {3000, 0};
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            Image* card = Block(content->gameObject(), "Card" + std::to_string(i), {150.0f + i * 300.0f, 150},
                                {280, 280});
            Button* b = card->gameObject()->AddComponent<Button>();
            b->onClick.AddListener([this] { ++clicks; });
        }
    }
    float x() const { return content->anchoredPosition.x; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, AFlickGlidesOnSlowingDownAndAButtonUnderItDoesNotClick) {
    // A quick 400-pixel swipe to the left over 0.2 s, starting on a card.
    Script().Drag(0.0f, 0.2f, {700, 500}, {300, 500}, 12);
    Step(14);
    float released = x();
    // Followed the finger's 400 and has begun to glide on.
    EXPECT_LE(released, -400.0f);
    EXPECT_GT(released, -440.0f);
    EXPECT_LT(scroll->velocity().x, -500.0f);
    EXPECT_EQ(clicks, 0);

    // Gliding: keeps moving left, ever slower, then stops.
    float prevX = x(), prevSpeed = std::fabs(scroll->velocity().x);
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_LT(x(), prevX);
        float speed = std::fabs(scroll->velocity().x);
        EXPECT_LT(speed, prevSpeed);
        prevX = x();
        prevSpeed = speed;
    }
    EXPECT_LT(x(), released - 100.0f);
    Simulate(10.0f);
    EXPECT_EQ(scroll->velocity().x, 0.0f);
    float rest = x();
    Step(10);
    EXPECT_EQ(x(), rest);
    EXPECT_GE(scroll->horizontalNormalizedPosition(), 0.0f);
    EXPECT_LE(scroll->horizontalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, PulledPastTheStartItStretchesLessThanTheFingerAndSpringsBack) {
    // Drag right by 500 from the start: there is nothing to the left, so the strip resists.
    Script().Press(0.0f, {300, 500}).Move(0.1f, {550, 500}).Move(0.2f, {800, 500}).Release(0.5f, {800, 500});
    Step(20);
    EXPECT_GT(x(), 0.0f);
    EXPECT_LT(x(), 250.0f);  // the finger moved 500
    EXPECT_EQ(clicks, 0);
    Simulate(2.0f);
    EXPECT_NEAR(x(), 0.0f, 0.01f);
    EXPECT_EQ(scroll->velocity().x, 0.0f);
}

TEST_F(ScrollRectTest, ClampedStripsStopAtTheEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->SetVelocity({-50000, 0});
    Simulate(3.0f);
    EXPECT_FLOAT_EQ(x(), -2000.0f);  // 3000 of content, 1000 of window
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, NormalisedPositionMapsTheEnds) {
    struct Case {
        float t, x;
    };
    for (Case c : {Case{0, 0}, Case{1, -2000}, Case{0.25f, -500}, Case{7, -2000}, Case{-3, 0}}) {
        scroll->SetHorizontalNormalizedPosition(c.t);
        EXPECT_NEAR(x(), c.x, 1e-3f) << "t " << c.t;
    }
    // Content narrower than the window has nowhere to go.
    content->sizeDelta.x = 600;
    scroll->SetHorizontalNormalizedPosition(0.8f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ATapOnAStillStripClicksItsCard) {
    Script().Tap(0.1f, {190, 500});  // card 0 spans 50..330 inside the window starting at x 40
    Step(12);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(x(), 0.0f);
}

TEST_F(ScrollRectTest, ItScrollsWhileTheGameIsPaused) {
    Time::setTimeScale(0.0f);
    scroll->SetVelocity({-1000, 0});
    Step(10);
    Time::setTimeScale(1.0f);
    EXPECT_LT(x(), -50.0f);
}

}  // namespace
