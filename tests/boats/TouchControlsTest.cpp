// Whether the pointer rests on the interface: asked at the pointer's current position.

#include <gtest/gtest.h>

#include <vector>

#include "boats/TouchControls.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

class TouchControlsTest : public testing_support::EngineTest {
  protected:
    void TearDown() override {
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
    TouchControls::elementsUnder = [&asked](engine::Vector2 p) {
        asked.push_back(p);
        return (p.x < 200.0f && p.y < 100.0f) ? std::size_t{1} : std::size_t{0};
    };
    struct Case {
        engine::Vector2 at;
        bool blocked;
    };
    for (const Case& c :
         {Case{{50.0f, 50.0f}, true}, Case{{500.0f, 50.0f}, false}, Case{{50.0f, 900.0f}, false}}) {
        engine::Input::Reset();
        PointerAt(c.at);
        EXPECT_EQ(TouchControls::IsPointerBlocked(), c.blocked) << c.at.x << "," << c.at.y;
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
    rt.gameObject()->AddComponent<engine::Image>();
    Step(1);
    PointerAt({50.0f, 50.0f});
    EXPECT_TRUE(TouchControls::IsPointerBlocked());
    engine::Input::Reset();
    PointerAt({600.0f, 900.0f});
    EXPECT_FALSE(TouchControls::IsPointerBlocked());
    engine::Screen::SetSize(540, 960);
}

}  // namespace
