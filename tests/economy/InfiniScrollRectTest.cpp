// The looping carousel: layout and wrapping, settling after drags and flicks in both directions
// (also with fewer entries than fill the view), and what a destroyed entry or an empty strip does.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/InfiniScrollRect.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class InfiniScrollRectTest : public ui_test::UiTest {
  protected:
    // A strip across the middle of a 1080 x 1920 canvas (one pixel per canvas unit) with `n`
    // 240-unit cards; the collection's own settings.
    InfiniScrollRect* MakeStrip(int n, float spacing = 300.0f) {
        Canvas* canvas = MakeCanvas();
        RectTransform& rt = Element(canvas->gameObject(), "Strip", {0.5f, 0.5f}, {0, 0}, {1080, 400});
        rt.gameObject()->AddComponent<Image>();
        for (int i = 0; i < n; ++i) Element(rt.gameObject(), "Card" + std::to_string(i), {0.5f, 0.5f}, {}, {240, 320})
                                        .gameObject()
                                        ->AddComponent<Image>();
        strip = rt.gameObject()->AddComponent<InfiniScrollRect>();
        strip->spacing = spacing;
        strip->slidingFactor = 4000;
        strip->moveToClosestPower = 0.05f;
        strip->moveToClosestDamping = 3;
        strip->restingThereshold = 20;
        strip->moveToNextPower = 1500;
        strip->scrollDamping = 4;
        strip->BuildList();
        strip->AdjustElements(false);
        return strip;
    }
    float X(int baseIndex) const {
        return strip->GetElementByBaseIndex(baseIndex)->rectTransform->anchoredPosition.x;
    }
    int Closest() const { return strip->closestElement ? strip->closestElement->baseIndex : -1; }
    // Steps past the finger's release, then until the strip rests (at most 20 s of 60 fps frames).
    void Settle(float releasedAfter = 0.0f) {
        Simulate(releasedAfter + 0.05f);
        for (int i = 0; i < 1200; ++i) {
            Step();
            if (strip->resting && std::fabs(strip->scrollSpeed) < 1.0f && !strip->grabbed) return;
        }
    }

    InfiniScrollRect* strip = nullptr;
};

TEST_F(InfiniScrollRectTest, EntriesSitAtEqualSpacingAndWrapAroundKeepingTheirPlaces) {
    // Five entries, spacing 100: centred on entry 0, the strip reads -200..200 after wrapping.
    MakeStrip(5, 100.0f);
    strip->moveToClosestElement = false;
    std::vector<float> before;
    for (int i = 0; i < 5; ++i) before.push_back(X(i));
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(1), 100.0f);
    EXPECT_FLOAT_EQ(X(2), 200.0f);
    EXPECT_FLOAT_EQ(X(3), -200.0f);  // wrapped from 300 (= half the list's width) to the left
    EXPECT_FLOAT_EQ(X(4), -100.0f);

    // 100 to the left: the leftmost (entry 3 at -200 -> -300) moves to the right end, the others
    // just move 100 left.
    const int wraps = strip->wrapCount();
    strip->scrollValue -= 100.0f;
    strip->AdjustElements(false);
    EXPECT_EQ(strip->wrapCount(), wraps + 1);
    EXPECT_FLOAT_EQ(X(0), -100.0f);
    EXPECT_FLOAT_EQ(X(1), 0.0f);
    EXPECT_FLOAT_EQ(X(2), 100.0f);
    EXPECT_FLOAT_EQ(X(3), 200.0f);
    EXPECT_FLOAT_EQ(X(4), -200.0f);
    EXPECT_EQ(strip->listElements.back()->baseIndex, 3);
}

TEST_F(InfiniScrollRectTest, JumpToElementCentresItAtOnceAndStopsTheStrip) {
    MakeStrip(7);
    strip->scrollSpeed = 800;
    strip->JumpToElement(5);
    strip->AdjustElements(false);
    EXPECT_FLOAT_EQ(X(5), 0.0f);
    EXPECT_EQ(strip->scrollSpeed, 0.0f);
    // Every other entry keeps the spacing around it.
    EXPECT_FLOAT_EQ(X(4), -300.0f);
    EXPECT_FLOAT_EQ(X(6), 300.0f);
    // An index no entry has changes nothing.
    const float value = strip->scrollValue;
    strip->JumpToElement(42);
    EXPECT_EQ(strip->scrollValue, value);
}

struct DragCase {
    const char* name;
    int entries;
    float dx;       // finger travel, pixels (+ right)
    float seconds;  // how long the finger took
    int settlesOn;  // base index centred afterwards
};

class InfiniScrollDrags : public InfiniScrollRectTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(InfiniScrollDrags, SettleOnTheExpectedEntry) {
    const DragCase& c = GetParam();
    MakeStrip(c.entries);
    Step(2);
    ASSERT_EQ(Closest(), 0);
    // Dragged from the middle of the screen along the strip, released where the finger stopped.
    Script().Drag(0.0f, c.seconds, {540, 960}, {540 + c.dx, 960}, 12);
    Settle(c.seconds);
    EXPECT_TRUE(strip->resting) << c.name;
    EXPECT_EQ(Closest(), c.settlesOn) << c.name;
    EXPECT_NEAR(X(c.settlesOn), 0.0f, 2.0f) << c.name;
    // Resting means resting: it stays where it settled.
    const float x = X(c.settlesOn);
    Step(30);
    EXPECT_NEAR(X(c.settlesOn), x, 1.0f) << c.name;
}

// Spacing 300: a slow drag under half a spacing goes back, over half goes on; a quick flick of under
// half a spacing carries on to the next entry in its direction; both ends wrap, also with two and three entries
// (fewer than fill the 1080-unit view).
INSTANTIATE_TEST_SUITE_P(
    Carousel, InfiniScrollDrags,
    ::testing::Values(DragCase{"slow left, under half", 7, -100, 1.0f, 0},
                      DragCase{"slow right, under half", 7, 120, 1.0f, 0},
                      DragCase{"slow left, over half", 7, -200, 1.0f, 1},
                      DragCase{"slow right, over half: wraps to the last", 7, 200, 1.0f, 6},
                      DragCase{"slow left, two spacings", 7, -600, 2.0f, 2},
                      DragCase{"flick left, under half", 7, -90, 0.1f, 1},
                      DragCase{"flick right, under half: wraps to the last", 7, 90, 0.1f, 6},
                      DragCase{"two entries, slow left over half", 2, -200, 1.0f, 1},
                      DragCase{"two entries, flick right under half", 2, 90, 0.1f, 1},
                      DragCase{"three entries, slow right over half", 3, 200, 1.0f, 2}),
    [](const ::testing::TestParamInfo<DragCase>& info) {
        std::string n;
        for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST_F(InfiniScrollRectTest, AFasterFlickTravelsFurther) {
    MakeStrip(9);
    Step(2);
    Script().Drag(0.0f, 0.1f, {700, 960}, {460, 960}, 6);
    Step(12);
    const float speedShort = std::fabs(strip->scrollSpeed);
    EXPECT_GT(speedShort, 500.0f);  // it coasts on after the finger left
    EXPECT_FALSE(strip->grabbed);
    Settle(0.1f);
    const int shortFlick = Closest();

    TearDown();
    SetUp();
    MakeStrip(9);
    Step(2);
    Script().Drag(0.0f, 0.1f, {900, 960}, {180, 960}, 6);
    Settle(0.1f);
    EXPECT_GT(Closest(), shortFlick);
}

TEST_F(InfiniScrollRectTest, WrappingTapsAndCountsOnlyWhenTheStripMoves) {
    MakeStrip(5, 100.0f);
    strip->vibration.onScroll = 2;
    const int wraps = strip->wrapCount();
    // Laid out at rest: no wrap happens.
    strip->AdjustElements(false);
    EXPECT_EQ(strip->wrapCount(), wraps);
    strip->SpinList(-2000);
    Step(30);
    EXPECT_GE(strip->wrapCount(), wraps + 3);
}

TEST_F(InfiniScrollRectTest, AnEmptyStripHasNoClosestEntryAndDoesNotMove) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rt = Element(canvas->gameObject(), "Strip", {0.5f, 0.5f}, {0, 0}, {1080, 400});
    strip = rt.gameObject()->AddComponent<InfiniScrollRect>();
    Step(10);
    EXPECT_EQ(strip->closestElement, nullptr);
    EXPECT_EQ(strip->scrollValue, 0.0f);
    EXPECT_EQ(strip->listWidth, 0.0f);
}

TEST_F(InfiniScrollRectTest, AnEntryDestroyedFromOutsideLeavesTheListAtTheNextStep) {
    MakeStrip(4);
    Step(2);
    Object::Destroy(strip->GetElementByBaseIndex(2)->gameObject.get());
    Step(2);
    ASSERT_EQ(strip->listElements.size(), 3u);
    EXPECT_EQ(strip->GetElementByBaseIndex(2), nullptr);
    EXPECT_FLOAT_EQ(strip->listWidth, 900.0f);
}

TEST_F(InfiniScrollRectTest, EffectsFollowTheDistanceFromTheCentre) {
    MakeStrip(5);
    strip->transformationDistance = 1200;
    strip->transforming.useScaling = true;
    strip->transforming.scalingCurve = AnimationCurve({{0, 0.6f, 0, 0}, {0.5f, 1.0f, 0, 0}, {1, 0.6f, 0, 0}});
    strip->transforming.useRotation = true;
    strip->transforming.rotationCurveHeight = 20;
    strip->transforming.rotationCurve = AnimationCurve::Linear(0, 1, 1, -1);
    strip->coloring.colorElements = true;
    strip->coloring.curve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    strip->AdjustElements(false);
    auto* centre = strip->GetElementByBaseIndex(0).get();
    auto* right = strip->GetElementByBaseIndex(1).get();
    EXPECT_NEAR(centre->rectTransform->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_LT(right->rectTransform->transform().localScale().x, 0.95f);
    // The centre entry stands straight and opaque; its neighbour tilts and fades.
    EXPECT_NEAR(centre->rectTransform->transform().localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_GT(std::fabs(std::remainder(right->rectTransform->transform().localEulerAngles().z, 360.0f)), 1.0f);
    EXPECT_NEAR(centre->image->color.a, 1.0f, 1e-4f);
    EXPECT_LT(right->image->color.a, 0.9f);
}

TEST_F(InfiniScrollRectTest, ThePauseStopsTheStripAndALockedStripIgnoresTheFinger) {
    MakeStrip(5);
    strip->SpinList(900);
    strip->OnApplicationPause(true);
    EXPECT_EQ(strip->scrollSpeed, 0.0f);
    strip->interactable = false;
    Step(2);
    const float value = strip->scrollValue;
    Script().Drag(0.0f, 0.5f, {540, 960}, {200, 960}, 10);
    Step(40);
    EXPECT_FALSE(strip->grabbed);
    EXPECT_NEAR(strip->scrollValue, value, 1.0f);
}

}  // namespace
