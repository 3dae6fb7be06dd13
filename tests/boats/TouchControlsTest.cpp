// Whether the pointer rests on the interface: asked at the pointer's current position.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "boats/TouchControls.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

// Each test presses the pointer through a real input event and then asks IsPointerBlocked. With
// elementsUnder set, the test itself answers what lies under a point; with it null, the answer
// comes from the canvases the test has built.
class TouchControlsTest : public testing_support::EngineTest {
  protected:
    void TearDown() override {
        // The hook is static and may hold a lambda that captures a test's local vector by
        // reference, so it must not outlive the test.
        TouchControls::elementsUnder = nullptr;
        engine::Input::Reset();
        EngineTest::TearDown();
    }
    static void PointerAt(engine::Vector2 p) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::PointerDown;
        e.position = p;
        engine::Input::Apply(e);
    }
};

TEST_F(TouchControlsTest, NoInterfaceMeansNothingIsBlocked) {
    PointerAt({10.0f, 10.0f});
    EXPECT_FALSE(TouchControls::IsPointerBlocked());
}

TEST_F(TouchControlsTest, BlockedExactlyWhereAnElementLies) {
    // One button in the bottom-left corner, 200 x 100 pixels.
    std::vector<engine::Vector2> asked;
    // Returns how many elements lie under p and records p, so the test can also prove which
    // position was asked about. The edges at 200 and 100 count as outside.
    TouchControls::elementsUnder = [&asked](engine::Vector2 p) {
        asked.push_back(p);
        return (p.x < 200.0f && p.y < 100.0f) ? std::size_t{1} : std::size_t{0};
    };
    struct Case {
        engine::Vector2 at;
        bool blocked;
    };
    // (50, 50) lies inside, (500, 50) fails on x alone and (50, 900) on y alone, so each bound is
    // checked separately.
    for (const Case& c :
         {Case{{50.0f, 50.0f}, true}, Case{{500.0f, 50.0f}, false}, Case{{50.0f, 900.0f}, false}}) {
        engine::Input::Reset();
        PointerAt(c.at);
        EXPECT_EQ(TouchControls::IsPointerBlocked(), c.blocked) << c.at.x << "," << c.at.y;
        // back() on an empty vector is undefined, so the test stops here if the hook was never
        // called.
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), c.at);
    }
}

TEST_F(TouchControlsTest, ARealInterfaceElementBlocksTheWaterBelowIt) {
    engine::Screen::SetSize(1080, 1920);  // one pixel per canvas unit
    engine::Canvas* canvas = engine::Canvas::Create("Hud");
    engine::RectTransform& rt = engine::CreateUiObject("Button", canvas->gameObject());
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = {100, 50};  // centred: covers 0..200 x 0..100
    rt.sizeDelta = {200, 100};
    // The Image is what takes the pointer: the next test switches it off and the same rectangle no
    // longer blocks.
    rt.gameObject()->AddComponent<engine::Image>();
    Step(1);
    PointerAt({50.0f, 50.0f});
    EXPECT_TRUE(TouchControls::IsPointerBlocked());
    engine::Input::Reset();
    PointerAt({600.0f, 900.0f});
    EXPECT_FALSE(TouchControls::IsPointerBlocked());
    engine::Screen::SetSize(540, 960);
}

// The pointer rests on the water while the interface changes around it: the answer follows every
// change at once, with no frame in between, as a button that opens over the race takes the very
// next press.
TEST_F(TouchControlsTest, TheAnswerFollowsTheInterfaceUnderAStillPointer) {
    engine::Screen::SetSize(1080, 1920);
    engine::Canvas* canvas = engine::Canvas::Create("Hud");
    engine::RectTransform& rt = engine::CreateUiObject("Button", canvas->gameObject());
    rt.anchorMin = rt.anchorMax = {0, 0};
    // Centred like the button above, it covers 700..900 x 1450..1550, well away from the pointer
    // at (500, 500).
    rt.anchoredPosition = {800, 1500};
    rt.sizeDelta = {200, 100};
    engine::Image* image = rt.gameObject()->AddComponent<engine::Image>();
    rt.gameObject()->SetActive(false);
    Step(1);
    // Pressed once and never moved again, so every later change of answer comes from the interface
    // alone.
    PointerAt({500.0f, 500.0f});
    EXPECT_FALSE(TouchControls::IsPointerBlocked());

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool blocked;
    };
    // The cases build on each other and must stay in this order. Moved, the button covers 400..600
    // x 450..550. Shrunk to 10 x 10 at (520, 520) it covers 515..525 and misses 500; scaled by 5
    // it covers 495..545 and takes the pointer again.
    const Case cases[] = {
        {"shown elsewhere", [&] { rt.gameObject()->SetActive(true); }, false},
        {"moved under the pointer", [&] { rt.anchoredPosition = {500, 500}; }, true},
        {"lets the pointer through", [&] { image->raycastTarget = false; }, false},
        {"takes it again", [&] { image->raycastTarget = true; }, true},
        {"its image switched off", [&] { image->setEnabled(false); }, false},
        {"switched on again", [&] { image->setEnabled(true); }, true},
        {"shrunk away from the pointer", [&] { rt.sizeDelta = {10, 10}; rt.anchoredPosition = {520, 520}; }, false},
        {"grown by its scale", [&] { rt.transform().setLocalScale({5, 5, 1}); }, true},
        {"hidden with its canvas", [&] { canvas->gameObject()->SetActive(false); }, false},
        {"a new popup over the water",
         [&] {
             // The first canvas is hidden by now, so only this popup can block. Centred at (540,
             // 960) and 2000 units wide and high, it covers the whole screen.
             engine::Canvas* popups = engine::Canvas::Create("Popups", 5);
             engine::RectTransform& p = engine::CreateUiObject("Popup", popups->gameObject());
             p.anchorMin = p.anchorMax = {0.5f, 0.5f};
             p.sizeDelta = {2000, 2000};
             p.gameObject()->AddComponent<engine::Image>();
         },
         true},
    };
    for (const Case& c : cases) {
        c.apply();
        // Asked before any frame has run and again after one, so an answer refreshed only once a
        // frame would fail here.
        EXPECT_EQ(TouchControls::IsPointerBlocked(), c.blocked) << c.change;
        Step(1);
        EXPECT_EQ(TouchControls::IsPointerBlocked(), c.blocked) << c.change << ", a frame later";
    }
    engine::Screen::SetSize(540, 960);
}

}  // namespace
