// Layout in canvas units and its scaling to the screen: anchors, pivots, offsets, the match
// between width and height, and the Transform's scale and rotation.

#include <gtest/gtest.h>

#include <functional>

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

// An element's place made from scratch, climbing its parents with the one-step helpers: what the
// remembered geometry must agree with after any change.
struct Placed {
    Rect rect;
    Affine2 toCanvas;
    Canvas* canvas = nullptr;
};
Placed FromScratch(const RectTransform& rt) {
    GameObject* go = rt.gameObject();
    Transform* up = go->transform().parent();
    RectTransform* parent = up ? up->gameObject()->GetComponent<RectTransform>() : nullptr;
    Canvas* own = go->GetComponent<Canvas>();
    if (parent) {
        const Placed p = FromScratch(*parent);
        return {rt.RectWithin(p.rect), p.toCanvas * rt.LocalToParentWithin(p.rect), p.canvas ? p.canvas : own};
    }
    if (own) {
        const Vector2 s = own->OwnCanvasSize();
        return {{-rt.pivot.x * s.x, -rt.pivot.y * s.y, s.x, s.y}, Affine2::Translation(Vector2::Scale(s, rt.pivot)),
                own};
    }
    return {rt.RectWithin({}), rt.LocalToParentWithin({}), nullptr};
}

void ExpectPlaced(const RectTransform& rt) {
    const Placed want = FromScratch(rt);
    ExpectRect(rt.rect(), want.rect.x, want.rect.y, want.rect.width, want.rect.height);
    const Affine2 got = rt.localToCanvas();
    for (Vector2 p : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}}) {
        const Vector2 a = got.Apply(p), b = want.toCanvas.Apply(p);
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
    EXPECT_EQ(rt.canvas(), want.canvas);
}

TEST_F(RectTransformTest, RememberedGeometryFollowsEveryChangeAboveAndWithin) {
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    RectTransform& panel = Element(canvas->gameObject(), "Panel", {0.5f, 0.5f}, {0, 100}, {600, 800});
    RectTransform& other = Element(canvas->gameObject(), "Other", {0, 0}, {300, 300}, {200, 200});
    RectTransform& row = CreateUiObject("Row", panel.gameObject());
    row.Stretch(10, 10, 10, 700);
    RectTransform& icon = Element(row.gameObject(), "Icon", {1, 0.5f}, {-30, 0}, {40, 40});

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"the panel moves", [&] { panel.anchoredPosition = {-120, 40}; }},
        {"the panel grows, stretching the row", [&] { panel.sizeDelta.x = 900; }},
        {"the panel's anchors spread", [&] { panel.SetAnchors({0.1f, 0.1f}, {0.9f, 0.4f}); }},
        {"the row's margins change", [&] { row.setOffsetMin({50, 5}); }},
        {"the icon's pivot moves", [&] { icon.pivot = {0, 1}; }},
        {"the icon's own size", [&] { icon.sizeDelta = {64, 32}; }},
        {"the panel scales", [&] { panel.gameObject()->transform().setLocalScale({1.5f, 0.5f, 1}); }},
        {"the row turns", [&] { row.gameObject()->transform().setLocalEulerAngles({0, 0, 30}); }},
        {"the window changes", [&] { Screen::SetSize(1440, 1920); }},
        {"the canvas matches the height", [&] { canvas->matchWidthOrHeight = 1.0f; }},
        {"the canvas's reference size", [&] { canvas->referenceResolution = {720, 1280}; }},
        {"the icon moves to another parent", [&] { icon.gameObject()->transform().SetParent(&other.gameObject()->transform(), false); }},
        {"and back, turned", [&] {
             icon.gameObject()->transform().SetParent(&row.gameObject()->transform(), false);
             icon.gameObject()->transform().setLocalEulerAngles({0, 0, -45});
         }},
        {"the icon leaves the interface", [&] { icon.gameObject()->transform().SetParent(nullptr, false); }},
        {"and comes back", [&] { icon.gameObject()->transform().SetParent(&row.gameObject()->transform(), false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Asked before the change, so what was remembered is what must not be trusted.
        ExpectPlaced(icon);
        ExpectPlaced(row);
        c.apply();
        // The child first: it must see its parent's change without the parent being asked.
        ExpectPlaced(icon);
        ExpectPlaced(row);
        ExpectPlaced(panel);
    }
}

TEST_F(RectTransformTest, RememberedGeometryFollowsRectTransformsAndCanvasesComingAndGoing) {
    Canvas* canvas = MakeCanvas();
    RectTransform& panel = Element(canvas->gameObject(), "Panel", {0.5f, 0.5f}, {50, 100}, {600, 800});
    GameObject* plain = GameObject::Create("Plain", panel.gameObject());  // no RectTransform yet
    RectTransform& icon = Element(plain, "Icon", {1, 1}, {-30, -30}, {40, 40});
    ExpectPlaced(icon);
    EXPECT_EQ(icon.canvas(), nullptr) << "an object without a RectTransform cuts it off";
    EXPECT_EQ(icon.parentRectTransform(), nullptr);

    // The middle object becomes an interface element: the icon now lays out in it.
    RectTransform& middle = EnsureRectTransform(plain);
    middle.Stretch(20, 20, 20, 20);
    ExpectPlaced(icon);
    EXPECT_EQ(icon.canvas(), canvas);
    EXPECT_EQ(icon.parentRectTransform(), &middle);

    // A nested canvas below the root leaves the root on top.
    Canvas* nested = Canvas::CreateNested(panel.gameObject(), "Nested", 5);
    icon.gameObject()->transform().SetParent(&nested->gameObject()->transform(), false);
    ExpectPlaced(icon);
    EXPECT_EQ(icon.canvas(), canvas);

    // The root loses its canvas: the nested one is on top at once, before the frame ends.
    Object::Destroy(canvas);
    ExpectPlaced(icon);
    EXPECT_EQ(icon.canvas(), nested);
    Engine::Get().Frame(1.0f / 60.0f);
    ExpectPlaced(icon);
    EXPECT_EQ(icon.canvas(), nested);

    // Its RectTransform going cuts the panel off the root object's rectangle, also at once.
    RectTransform* rootRt = panel.parentRectTransform();
    ASSERT_NE(rootRt, nullptr);
    Object::Destroy(rootRt);
    EXPECT_EQ(panel.parentRectTransform(), nullptr);
    ExpectPlaced(panel);
    ExpectPlaced(icon);
    Engine::Get().Frame(1.0f / 60.0f);
    ExpectPlaced(panel);
    ExpectPlaced(icon);
    EXPECT_FALSE(panel.isCanvasRoot());
}

}  // namespace
