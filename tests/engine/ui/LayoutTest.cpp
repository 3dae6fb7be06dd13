// Layout groups (column, row, grid), scrolling lists that grow with their content, snapping strips,
// nested canvases' draw and hit order, and moving between world, screen and canvas spaces.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiRasterizer.h"
#include "engine/ui/UiSpace.h"
#include "engine/ui/UiTween.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class LayoutTest : public ui_test::UiTest {
  protected:
    // A 600 x 800 box with its lower-left corner at (0, 0).
    RectTransform& Box(Canvas* c) {
        return UiKit::Element(c->gameObject(), "Box", {0, 0}, {}, {600, 800}, {0, 0});
    }
    static RectTransform& Kid(RectTransform& parent, Vector2 size) {
        // Deliberately odd anchors and pivot: the group takes them over.
        return UiKit::Element(parent.gameObject(), "Kid", {0.7f, 0.2f}, {33, 44}, size, {0.3f, 0.9f});
    }
};

TEST_F(LayoutTest, AColumnStacksFromTheTopWithPaddingSpacingAndAlignment) {
    RectTransform& box = Box(MakeCanvas());
    auto* col = box.gameObject()->AddComponent<VerticalLayoutGroup>();
    col->padding = {10, 20, 30, 40};
    col->spacing = 5;
    RectTransform& a = Kid(box, {100, 50});
    RectTransform& b = Kid(box, {200, 60});
    RectTransform& hidden = Kid(box, {999, 999});
    hidden.gameObject()->SetActive(false);
    RectTransform& c = Kid(box, {300, 70});
    struct Case {
        TextAnchor align;
        bool stretch;
        Rect a, b, c;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, false, {10, 720, 100, 50}, {10, 655, 200, 60}, {10, 580, 300, 70}},
        {TextAnchor::UpperRight, false, {480, 720, 100, 50}, {380, 655, 200, 60}, {280, 580, 300, 70}},
        // The block of 190 in the 730 inside, centred: 270 above it.
        {TextAnchor::MiddleCenter, false, {245, 450, 100, 50}, {195, 385, 200, 60}, {145, 310, 300, 70}},
        {TextAnchor::LowerLeft, false, {10, 180, 100, 50}, {10, 115, 200, 60}, {10, 40, 300, 70}},
        {TextAnchor::UpperLeft, true, {10, 720, 570, 50}, {10, 655, 570, 60}, {10, 580, 570, 70}},
    };
    for (const Case& k : cases) {
        col->childAlignment = k.align;
        col->stretchWidth = k.stretch;
        a.sizeDelta = {100, 50};
        b.sizeDelta = {200, 60};
        c.sizeDelta = {300, 70};
        col->Rebuild();
        std::string what = "alignment " + std::to_string(static_cast<int>(k.align));
        for (auto [rt, want] : {std::pair{&a, k.a}, std::pair{&b, k.b}, std::pair{&c, k.c}}) {
            Rect got = rt->canvasRect();
            EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
            EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
            EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
            EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
        }
    }
}

TEST_F(LayoutTest, ARowThatFitsItsContentGrowsToTheRightAndKeepsItsLeftEdge) {
    RectTransform& box = Box(MakeCanvas());
    auto* row = box.gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->padding = {15, 0, 0, 0};
    row->spacing = 10;
    row->fitContent = true;
    row->childAlignment = TextAnchor::MiddleLeft;
    for (int i = 0; i < 5; ++i)
        Kid(box, {200, 100});
    row->Rebuild();
    EXPECT_NEAR(box.rect().width, 15 + 5 * 200 + 4 * 10, 1e-3f);
    EXPECT_NEAR(box.canvasRect().x, 0.0f, 1e-3f);
    Rect last = box.transform().children().back()->gameObject()->GetComponent<RectTransform>()->canvasRect();
    EXPECT_NEAR(last.x, 15 + 4 * 210, 1e-3f);
    EXPECT_NEAR(last.center().y, 400, 1e-3f);  // middle of the 800-tall row
    // Rebuilding what is already laid out changes nothing.
    row->Rebuild();
    EXPECT_NEAR(box.rect().width, 1055, 1e-3f);
}

TEST_F(LayoutTest, AGridFillsRowsOfAsManyCellsAsFit) {
    RectTransform& box = Box(MakeCanvas());
    auto* grid = box.gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 120};
    grid->cellSpacing = {20, 10};
    grid->padding = {10, 10, 10, 10};
    for (int i = 0; i < 7; ++i)
        Kid(box, {5, 5});
    struct Case {
        int columns, wantColumns;
    };
    // 580 inside: (580 + 20) / 120 = 5 columns fit.
    for (Case c : {Case{0, 5}, Case{3, 3}, Case{1, 1}}) {
        grid->columns = c.columns;
        grid->Rebuild();
        EXPECT_EQ(grid->columnCount(), c.wantColumns);
        int i = 0;
        for (Transform* t : box.transform().children()) {
            Rect r = t->gameObject()->GetComponent<RectTransform>()->canvasRect();
            int col = i % c.wantColumns, row = i / c.wantColumns;
            EXPECT_NEAR(r.x, 10 + col * 120, 1e-3f) << "cell " << i << " of " << c.wantColumns;
            EXPECT_NEAR(r.yMax(), 790 - row * 130, 1e-3f) << "cell " << i;
            EXPECT_NEAR(r.width, 100, 1e-3f);
            EXPECT_NEAR(r.height, 120, 1e-3f);
            ++i;
        }
    }
}

class VerticalListTest : public LayoutTest {
  protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Canvas* canvas = MakeCanvas();
        // A 400-tall window (centre 540, 960) onto twenty 100-tall rows 10 apart: 2190 of content.
        scroll = UiKit::ScrollView(canvas->gameObject(), "List", {0.5f, 0.5f}, {}, {600, 400}, true);
        auto* col = scroll->content->gameObject()->AddComponent<VerticalLayoutGroup>();
        col->spacing = 10;
        col->stretchWidth = true;
        col->fitContent = true;
        for (int i = 0; i < 20; ++i)
            UiKit::Element(scroll->content->gameObject(), "Row" + std::to_string(i), {0, 1}, {}, {10, 100})
                .gameObject()
                ->AddComponent<Image>();
        col->Rebuild();
    }
    float y() const { return scroll->content->anchoredPosition.y; }
    ScrollRect* scroll = nullptr;
};

TEST_F(VerticalListTest, TheListGrowsWithItsRowsAndDragsUpAndDown) {
    EXPECT_NEAR(scroll->content->rect().height, 20 * 100 + 19 * 10, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);  // showing the top
    // Drag the list up by 300 and hold still before letting go: the content follows the finger
    // from where the drag took over (the first 10-unit step).
    auto& script = Script().Press(0.0f, {540, 900});
    for (int k = 1; k <= 30; ++k)
        script.Move(k / 60.0f, {540, 900 + 10.0f * k});
    script.Release(1.5f, {540, 1200});
    Step(100);
    EXPECT_NEAR(y(), 290.0f, 3.0f);
    EXPECT_EQ(scroll->content->anchoredPosition.x, 0.0f);  // no sideways drift on a vertical list
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), y() / 1790.0f, 1e-4f);
    struct Case {
        float t, y;
    };
    for (Case c : {Case{0, 0}, Case{1, 1790}, Case{0.5f, 895}, Case{4, 1790}}) {
        scroll->SetVerticalNormalizedPosition(c.t);
        EXPECT_NEAR(y(), c.y, 1e-2f) << c.t;
    }
    // Pulled down past the top it springs back.
    scroll->SetVerticalNormalizedPosition(0);
    scroll->content->anchoredPosition.y = -150;
    Simulate(2.0f);
    EXPECT_NEAR(y(), 0.0f, 0.01f);
}

TEST_F(VerticalListTest, SnappingListsComeToRestOnARowAfterAFlick) {
    scroll->snap = true;
    scroll->snapAlign = 0.0f;  // rows line up with the window's top
    int snappedTo = -1;
    scroll->onSnapped.AddListener([&](int i) { snappedTo = i; });
    Script().Drag(0.0f, 0.15f, {540, 850}, {540, 1150}, 10);
    Simulate(3.0f);
    ASSERT_GE(snappedTo, 1);
    EXPECT_EQ(scroll->snappedIndex(), snappedTo);
    EXPECT_NEAR(y(), snappedTo * 110.0f, 0.01f);  // row i's top at the window's top
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    // SnapTo clamps the index and animates there, also with the game frozen.
    Time::setTimeScale(0.0f);
    scroll->SnapTo(99);
    Simulate(1.0f);
    Time::setTimeScale(1.0f);
    EXPECT_EQ(snappedTo, 19);
    EXPECT_NEAR(y(), 1790.0f, 0.01f);  // the last row cannot reach the top: the end of the list stops it
}

TEST_F(LayoutTest, AStripSettlesWithTheNearestCardCentred) {
    Canvas* canvas = MakeCanvas();
    ScrollRect* strip =
        UiKit::ScrollView(canvas->gameObject(), "Strip", {0.5f, 0.5f}, {}, {1000, 300}, false);
    strip->snap = true;
    auto* row = strip->content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 20;
    row->fitContent = true;
    row->padding = {400, 400, 0, 0};  // room for the end cards to stand in the middle
    for (int i = 0; i < 8; ++i)
        UiKit::Element(strip->content->gameObject(), "Card", {0, 1}, {}, {200, 300})
            .gameObject()
            ->AddComponent<Image>();
    row->Rebuild();
    strip->SetVelocity({-2500, 0});
    Simulate(4.0f);
    int i = strip->snappedIndex();
    ASSERT_GE(i, 1);
    RectTransform* card =
        strip->content->transform().children()[i]->gameObject()->GetComponent<RectTransform>();
    EXPECT_NEAR(card->canvasRect().center().x, 540.0f, 0.01f);
    EXPECT_EQ(strip->nearestSnapIndex(), i);
}

TEST_F(LayoutTest, ANestedCanvasDrawsAndIsHitAtItsOwnSortOrder) {
    // Root canvas A (0): a panel, then a nested canvas (sort 5) with a coin, then a later panel
    // covering the coin. Root canvas B (3) covers everything with a sheet.
    Canvas* a = MakeCanvas(0);
    Image* panel = Block(a->gameObject(), "Panel", {540, 960}, {600, 600});
    panel->color = Color(1, 0, 0, 1);
    Canvas* nested = Canvas::CreateNested(panel->gameObject(), "Flyers", 5);
    Image* coin = Block(nested->gameObject(), "Coin", {300, 300}, {100, 100});  // the panel's centre
    coin->color = Color(0, 1, 0, 1);
    Image* later = Block(a->gameObject(), "Later", {540, 960}, {400, 400});
    later->color = Color(0, 0, 1, 1);
    Canvas* b = MakeCanvas(3);
    Image* sheet = Block(b->gameObject(), "Sheet", {540, 960}, {300, 300});
    sheet->color = Color(1, 1, 0, 1);
    sheet->raycastTarget = true;

    auto order = Canvas::CanvasesInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], a);
    EXPECT_EQ(order[1], b);
    EXPECT_EQ(order[2], nested);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), a->scaleFactor());

    UiRasterizer r(1080, 1920);
    r.Clear(Color::black());
    r.DrawAllCanvases();
    Color centre = r.PixelAt(540, 960), sheetOnly = r.PixelAt(540 + 120, 960),
          laterOnly = r.PixelAt(540 + 180, 960);
    EXPECT_GT(centre.g, 0.9f);  // the coin, above the later panel and canvas B
    EXPECT_LT(centre.r, 0.1f);
    EXPECT_GT(sheetOnly.r, 0.9f);  // yellow sheet over the blue panel
    EXPECT_GT(sheetOnly.g, 0.9f);
    EXPECT_GT(laterOnly.b, 0.9f);  // the later panel still covers the red one
    // The pointer meets them in the same order: coin, sheet, later panel, panel.
    auto hits = EventSystem::RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].graphic, coin);
    EXPECT_EQ(hits[0].canvas, nested);
    EXPECT_EQ(hits[1].graphic, sheet);
    EXPECT_EQ(hits[2].graphic, later);
    EXPECT_EQ(hits[3].graphic, panel);

    // Lowered below A, the nested canvas goes under the later panel.
    nested->sortOrder = -1;
    sheet->gameObject()->SetActive(false);
    r.Clear(Color::black());
    r.DrawAllCanvases();
    EXPECT_EQ(Canvas::CanvasesInDrawOrder().front(), nested);
    EXPECT_GT(r.PixelAt(540, 960).b, 0.9f);
    EXPECT_LT(r.PixelAt(540, 960).g, 0.1f);
    EXPECT_EQ(EventSystem::RaycastAll({540, 960}).front().graphic, later);
    // Level with canvas B, it stays with its own root: A, the nested canvas, then B.
    nested->sortOrder = 3;
    order = Canvas::CanvasesInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1], nested);
    EXPECT_EQ(order[2], b);
    // Back on top, it keeps the alpha of the panel it sits in.
    sheet->gameObject()->SetActive(true);
    nested->sortOrder = 5;
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f;
    r.Clear(Color::black());
    r.DrawAllCanvases();
    EXPECT_GT(r.PixelAt(540, 960).r, 0.9f);  // the coin faded with its panel; the yellow sheet shows
}

TEST_F(LayoutTest, InterfaceTweensMoveWhileTheGameIsFrozenUnlessToldOtherwise) {
    Canvas* canvas = MakeCanvas();
    RectTransform& rt = UiKit::Element(canvas->gameObject(), "Popup", {0.5f, 0.5f}, {0, -200}, {300, 300});
    Image* fill = rt.gameObject()->AddComponent<Image>();
    fill->fillAmount = 0.0f;
    RectTransform& gameTimed = UiKit::Element(canvas->gameObject(), "World", {0.5f, 0.5f}, {0, 0}, {10, 10});
    Time::setTimeScale(0.0f);
    UiTween::AnchoredPosition(&rt, {0, 100}, 0.5f).SetEase(Ease::OutQuad);
    UiTween::Size(&rt, {600, 400}, 0.5f);
    UiTween::Fill(fill, 1.0f, 0.5f);
    UiTween::Flash(&rt, 1.15f, 0.2f);
    UiTween::AnchoredPosition(&gameTimed, {500, 0}, 0.5f).SetUseRealTime(false);
    Simulate(0.1f);
    float peak = rt.transform().localScale().x;
    EXPECT_GT(peak, 1.1f);
    Simulate(0.15f);
    EXPECT_GT(rt.anchoredPosition.y, -200.0f);
    EXPECT_LT(rt.anchoredPosition.y, 100.0f);
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 100.0f);
    EXPECT_FLOAT_EQ(rt.sizeDelta.x, 600.0f);
    EXPECT_FLOAT_EQ(rt.sizeDelta.y, 400.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    EXPECT_NEAR(rt.transform().localScale().x, 1.0f, 1e-4f);  // the flash is back to rest
    EXPECT_EQ(gameTimed.anchoredPosition.x, 0.0f);            // game time stood still
    Time::setTimeScale(1.0f);
    Simulate(0.6f);
    EXPECT_FLOAT_EQ(gameTimed.anchoredPosition.x, 500.0f);
    // Removing the element ends its tweens quietly.
    TweenId last = UiTween::AnchoredPosition(&rt, {0, 0}, 1.0f);
    Object::Destroy(rt.gameObject());
    Simulate(0.2f);
    EXPECT_FALSE(Tween::IsTweening(last));
}

TEST_F(LayoutTest, WorldPointsCanvasPointsAndAnchoredPositionsAgree) {
    Canvas* canvas = MakeCanvas();
    GameObject* camGo = GameObject::Create("Camera");
    Camera* cam = camGo->AddComponent<Camera>();
    // Looking down +z from the origin: a point straight ahead shows in the middle of the canvas.
    auto mid = WorldToCanvasPoint(*cam, {0, 0, 10}, *canvas);
    ASSERT_TRUE(mid.has_value());
    EXPECT_NEAR(mid->x, 540.0f, 0.5f);
    EXPECT_NEAR(mid->y, 960.0f, 0.5f);
    auto up = WorldToCanvasPoint(*cam, {0, 2, 10}, *canvas);
    ASSERT_TRUE(up.has_value());
    EXPECT_GT(up->y, 960.0f);
    EXPECT_FALSE(WorldToCanvasPoint(*cam, {0, 0, -10}, *canvas).has_value());

    // A canvas laid out at half the reference size: the same spot is at half the units.
    Canvas* small = MakeCanvas(1);
    small->referenceResolution = {540, 960};
    Vector2 p = CanvasToCanvasPoint({200, 300}, *canvas, *small);
    EXPECT_NEAR(p.x, 100.0f, 1e-3f);
    EXPECT_NEAR(p.y, 150.0f, 1e-3f);

    // Under a parent that is moved, turned and scaled, the anchored position found for a canvas
    // point puts the pivot exactly there.
    RectTransform& parent =
        UiKit::Element(canvas->gameObject(), "Parent", {0.2f, 0.8f}, {30, -40}, {400, 300});
    parent.transform().setLocalEulerAngles({0, 0, 30});
    parent.transform().setLocalScale({1.5f, 0.75f, 1});
    RectTransform& icon = UiKit::Element(parent.gameObject(), "Icon", {1, 0}, {}, {50, 50}, {0.2f, 0.7f});
    for (Vector2 target : {Vector2{100, 100}, Vector2{900, 1700}, Vector2{540, 960}}) {
        icon.anchoredPosition = AnchoredPositionAt(icon, target);
        Vector2 at = CanvasPositionOf(icon);
        EXPECT_NEAR(at.x, target.x, 1e-2f);
        EXPECT_NEAR(at.y, target.y, 1e-2f);
    }
}

}  // namespace
