// Layout in canvas units and its scaling to the screen: anchors, pivots, offsets, the match
// between width and height, and the Transform's scale and rotation.

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class RectTransformTest : public ui_test::UiTest {};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(RectTransformTest, AnchoredElementsFollowTheirCornerAtTwoWindowSizes) {
    struct Case {
        int screenW, screenH;
        float match;
        float scale;           // expected pixels per canvas unit
        Rect topRightBadge;    // pixels
        Rect stretchedFooter;  // pixels
    };
    // The badge: 200 x 100 at the top-right corner, 20 units in; the footer: full width minus 40 each
    // side, 150 units tall, at the bottom.
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f, {1080 - 200 - 20, 1920 - 100 - 20, 200, 100}, {40, 0, 1000, 150}},
        {540, 960, 0.5f, 0.5f, {540 - 100 - 10, 960 - 50 - 10, 100, 50}, {20, 0, 500, 75}},
        // A wider window matched on height: canvas 1440 units wide, so the footer grows, the badge keeps
        // its size and follows the right edge.
        {1440, 1920, 1.0f, 1.0f, {1440 - 200 - 20, 1920 - 100 - 20, 200, 100}, {40, 0, 1360, 150}},
        // The same window matched on width: 1.333 px per unit, canvas 1440 units tall.
        {1440,
         1920,
         0.0f,
         1440.0f / 1080.0f,
         {1440 - 220 * 4.0f / 3, 1920 - 120 * 4.0f / 3, 200 * 4.0f / 3, 100 * 4.0f / 3},
         {40 * 4.0f / 3, 0, 1000 * 4.0f / 3, 150 * 4.0f / 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " match " << c.match);
        Screen::SetSize(c.screenW, c.screenH);
        Canvas* canvas = MakeCanvas();
        canvas->matchWidthOrHeight = c.match;
        RectTransform& badge = CreateUiObject("Badge", canvas->gameObject());
        badge.anchorMin = badge.anchorMax = {1, 1};
        badge.pivot = {1, 1};
        badge.anchoredPosition = {-20, -20};
        badge.sizeDelta = {200, 100};
        RectTransform& footer = CreateUiObject("Footer", canvas->gameObject());
        footer.Stretch(40, 0, 40, 0);
        footer.anchorMax.y = 0;
        footer.pivot = {0.5f, 0};
        footer.sizeDelta.y = 150;

        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        auto toPixels = [&](Rect r) {
            float s = canvas->scaleFactor();
            return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
        };
        Rect b = toPixels(badge.canvasRect()), f = toPixels(footer.canvasRect());
        ExpectRect(b, c.topRightBadge.x, c.topRightBadge.y, c.topRightBadge.width, c.topRightBadge.height);
        ExpectRect(f, c.stretchedFooter.x, c.stretchedFooter.y, c.stretchedFooter.width,
                   c.stretchedFooter.height);
        Engine::Get().Reset();
    }
}

TEST_F(RectTransformTest, OffsetsAndAnchoredPositionDescribeTheSameRect) {
    Canvas* canvas = MakeCanvas();
    RectTransform& panel = Element(canvas->gameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, {600, 400});
    RectTransform& child = CreateUiObject("Child", panel.gameObject());
    child.anchorMin = {0, 0};
    child.anchorMax = {1, 0.5f};
    child.pivot = {0.25f, 0.75f};
    child.setOffsetMin({10, 20});
    child.setOffsetMax({-30, -5});
    EXPECT_EQ(child.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(child.offsetMax(), Vector2(-30, -5));
    // Anchor box: the lower half of the panel, 600 x 200, panel's lower-left at (240, 760).
    ExpectRect(child.canvasRect(), 240 + 10, 760 + 20, 600 - 40, 200 - 25);
    // Moving the pivot moves nothing on screen once the offsets are set again.
    child.pivot = {0.5f, 0.5f};
    child.setOffsetMin({10, 20});
    child.setOffsetMax({-30, -5});
    ExpectRect(child.canvasRect(), 250, 780, 560, 175);
}

TEST_F(RectTransformTest, TransformScaleAndRotationApplyAboutThePivot) {
    Canvas* canvas = MakeCanvas();
    RectTransform& box = Element(canvas->gameObject(), "Box", {0, 0}, {300, 300}, {100, 50});
    box.gameObject()->transform().setLocalScale({2, 2, 1});
    ExpectRect(box.canvasRect(), 200, 250, 200, 100);
    box.gameObject()->transform().setLocalScale({1, 1, 1});
    box.gameObject()->transform().setLocalEulerAngles({0, 0, 90});
    ExpectRect(box.canvasRect(), 275, 250, 50, 100);
    // Hit testing follows the turned shape, not its old box.
    EXPECT_TRUE(box.ContainsCanvasPoint({300, 340}));
    EXPECT_FALSE(box.ContainsCanvasPoint({340, 300}));
    // A collapsed element covers nothing and does not break the inverse.
    box.gameObject()->transform().setLocalScale({0, 1, 1});
    EXPECT_FALSE(box.ContainsCanvasPoint({300, 300}));
}

TEST_F(RectTransformTest, SiblingOrderIsDrawOrderAndCanBeChanged) {
    Canvas* canvas = MakeCanvas();
    Image* back = Block(canvas->gameObject(), "Back", {100, 100}, {50, 50});
    Image* front = Block(canvas->gameObject(), "Front", {100, 100}, {50, 50});
    back->color = Color::red();
    front->color = Color::blue();
    auto firstColour = [&] {
        UiMesh mesh;
        canvas->BuildDrawList(mesh);
        return mesh.vertices.front().color;
    };
    EXPECT_EQ(firstColour(), Color::red());
    back->gameObject()->transform().SetAsLastSibling();
    EXPECT_EQ(firstColour(), Color::blue());
}

}  // namespace
