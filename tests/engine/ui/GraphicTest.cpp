// What images and canvas groups put into the draw list, the generated sprites, and the properties
// animation clips drive on interface components.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRasterizer.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Fixture for checking what the interface draws without a renderer. Tests set properties, call
// Draw and read the quads back, with no step in between, so the draw list must reflect the values
// as they are at that moment.
class GraphicTest : public ui_test::UiTest {
  protected:
    // Gathers all root canvases into one mesh, back to front. Each quad takes four vertices in a
    // row: the first is its lower-left corner and the third the opposite one, which the size
    // checks below rely on.
    UiMesh Draw() {
        UiMesh mesh;
        for (Canvas* c : Canvas::RootCanvasesInDrawOrder())
            c->BuildDrawList(mesh);
        return mesh;
    }
};

TEST_F(GraphicTest, GroupAlphaMultipliesDownTheTree) {
    Canvas* canvas = MakeCanvas();
    RectTransform& outer = Element(canvas->gameObject(), "Outer", {0.5f, 0.5f}, {}, {500, 500});
    RectTransform& inner = Element(outer.gameObject(), "Inner", {0.5f, 0.5f}, {}, {300, 300});
    // The one graphic in the tree; Outer and Inner draw nothing themselves, so a single quad is
    // expected.
    Image* leaf = Block(inner.gameObject(), "Leaf", {10, 10}, {20, 20});
    leaf->color = Color(1, 1, 1, 0.8f);
    CanvasGroup* a = outer.gameObject()->AddComponent<CanvasGroup>();
    CanvasGroup* b = inner.gameObject()->AddComponent<CanvasGroup>();
    struct Case {
        float outer, inner;
        bool innerEnabled;
        float want;
    };
    // The leaf's own alpha of 0.8 is multiplied by each enabled group above it: 0.5 * 0.5 * 0.8 =
    // 0.2, and 0.4 with the inner group off. An outer alpha of 2 counts as 1, so the last row
    // gives 1 * 0.5 * 0.8 = 0.4.
    const Case cases[] = {
        {1, 1, true, 0.8f},
        {0.5f, 0.5f, true, 0.2f},
        {0.5f, 0.5f, false, 0.4f},
        {2.0f, 0.5f, true, 0.4f},
    };
    for (const Case& c : cases) {
        a->alpha = c.outer;
        b->alpha = c.inner;
        b->setEnabled(c.innerEnabled);
        UiMesh mesh = Draw();
        ASSERT_EQ(mesh.quadCount(), 1u);
        EXPECT_NEAR(mesh.vertices[0].color.a, c.want, 1e-5f) << c.outer << " " << c.inner;
        // EffectiveAlpha covers the groups alone, so the leaf's own 0.8 is divided out again.
        EXPECT_NEAR(CanvasGroup::EffectiveAlpha(leaf->gameObject()), c.want / 0.8f, 1e-5f);
    }
    a->alpha = 0;
    // At zero the quad is left out altogether, not drawn transparent.
    EXPECT_EQ(Draw().quadCount(), 0u);
}

TEST_F(GraphicTest, FillAmountCutsFromTheLeftAndSlicingKeepsCorners) {
    Canvas* canvas = MakeCanvas();
    Image* bar = Block(canvas->gameObject(), "Bar", {500, 500}, {400, 40});
    // The bar is 400 wide around x = 500, so it runs from 300 to 700. A quarter of it is 100
    // units, which puts the cut at 400.
    bar->fillAmount = 0.25f;
    UiMesh mesh = Draw();
    ASSERT_EQ(mesh.quadCount(), 1u);
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, 300);
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, 400);

    bar->SetSprite("panel");  // sliced: nine quads
    bar->fillAmount = 1;
    bar->rectTransform()->sizeDelta = {400, 200};
    mesh = Draw();
    ASSERT_EQ(mesh.quadCount(), 9u);
    const Sprite* s = SpriteAtlas::Get().Find("panel");
    // The lower-left corner quad keeps the sprite's border size while the middle stretches.
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.x - mesh.vertices[0].position.x, s->border[0]);
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.y - mesh.vertices[0].position.y, s->border[1]);
    // Smaller than its corners, it shrinks them evenly instead of folding over.
    bar->rectTransform()->sizeDelta = {20, 20};
    mesh = Draw();
    // A folded quad would have its upper-right corner left of or below its lower-left one. Equal
    // is allowed, since the middle may shrink to nothing.
    for (size_t q = 0; q < mesh.quadCount(); ++q) {
        EXPECT_GE(mesh.vertices[q * 4 + 2].position.x, mesh.vertices[q * 4].position.x);
        EXPECT_GE(mesh.vertices[q * 4 + 2].position.y, mesh.vertices[q * 4].position.y);
    }
    bar->fillAmount = 0;
    EXPECT_EQ(Draw().quadCount(), 0u);
}

TEST_F(GraphicTest, TheAtlasHasEveryNamedSpriteAndFallsBackToWhite) {
    SpriteAtlas& atlas = SpriteAtlas::Get();
    // The toolkit's own shapes; the game's icons come from content/.
    const char* names[] = {"white", "panel", "button", "bar", "circle", "knob"};
    for (const char* n : names) {
        const Sprite* s = atlas.Find(n);
        EXPECT_EQ(s->name, n);
        // Something is painted in the middle third of every sprite.
        const AtlasPage& page = *s->page;
        // The uv starts half a texel inside the sprite, so cutting off the fraction gives its
        // first column and row.
        int x0 = static_cast<int>(s->uv.x * page.width()), y0 = static_cast<int>(s->uv.y * page.height());
        int w = static_cast<int>(s->size.x), h = static_cast<int>(s->size.y);
        int inked = 0;
        for (int y = y0 + h / 3; y < y0 + 2 * h / 3; ++y)
            for (int x = x0 + w / 3; x < x0 + 2 * w / 3; ++x)
                inked += page.pixels()[(y * page.width() + x) * 4 + 3] > 128;
        // The middle third each way is a ninth of the sprite, so a fortieth of the whole means a
        // bit under a quarter of the texels looked at must be more than half opaque.
        EXPECT_GT(inked, w * h / 40) << n;
    }

    std::vector<std::string> warnings;
    int sub = Log::Subscribe([&](LogLevel l, const std::string& s) {
        if (l == LogLevel::Warning) warnings.push_back(s);
    });
    EXPECT_EQ(atlas.Find("no_such_sprite"), atlas.white());
    EXPECT_EQ(atlas.Find("no_such_sprite"), atlas.white());
    // The listener holds a reference to the local list, so it has to be removed before that list
    // goes out of scope.
    Log::Unsubscribe(sub);
    ASSERT_EQ(warnings.size(), 1u);  // once per name, not every frame
    EXPECT_NE(warnings[0].find("no_such_sprite"), std::string::npos);
}

TEST_F(GraphicTest, ClipsAnimateInterfaceProperties) {
    Canvas* canvas = MakeCanvas();
    RectTransform& panel = Element(canvas->gameObject(), "Panel", {0.5f, 0.5f}, {}, {400, 300});
    CanvasGroup* group = panel.gameObject()->AddComponent<CanvasGroup>();
    Image* img = panel.gameObject()->AddComponent<Image>();
    RectTransform& label = Element(panel.gameObject(), "Label", {0.5f, 0.5f}, {}, {300, 80});
    Text* text = label.gameObject()->AddComponent<Text>();
    text->text = "今日任务";

    // Linear takes start time, start value, end time and end value. An empty path means the
    // animator's own object, and Label names its child.
    auto clip = std::make_shared<AnimationClip>("Open", 1.0f);
    clip->AddCurve<CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 0, 1, 1))
        .AddCurve<RectTransform>("", "anchoredPosition.y", AnimationCurve::Linear(0, -200, 1, 0))
        .AddCurve<RectTransform>("", "sizeDelta.x", AnimationCurve::Linear(0, 200, 1, 400))
        .AddCurve<Image>("", "color.g", AnimationCurve::Linear(0, 0, 1, 1))
        .AddCurve<Text>("Label", "color.a", AnimationCurve::Linear(0, 1, 1, 0));
    auto ctrl = std::make_shared<AnimatorController>("Popup");
    ctrl->AddState("Open", clip);
    panel.gameObject()->AddComponent<Animator>(ctrl);
    Simulate(0.5f);
    // Halfway through the clip each value is midway: y between -200 and 0 is -100, the width
    // between 200 and 400 is 300. The tolerances leave room for a frame or so of offset.
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_NEAR(panel.anchoredPosition.y, -100, 10);
    EXPECT_NEAR(panel.sizeDelta.x, 300, 10);
    EXPECT_NEAR(img->color.g, 0.5f, 0.05f);
    EXPECT_NEAR(text->color.a, 0.5f, 0.05f);
    // Now 1.5 seconds in, past the clip's end. The values must rest exactly on the last key; a
    // clip that looped would be back near the middle.
    Simulate(1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(panel.anchoredPosition.y, 0.0f);

    // The property names each component answers to, and the ones it refuses.
    struct Case {
        Animatable* target;
        const char* property;
        bool known;
    };
    const Case cases[] = {{&panel, "anchoredPosition.x", true},
                          {&panel, "sizeDelta.y", true},
                          {&panel, "alpha", false},
                          {group, "alpha", true},
                          {group, "color.a", false},
                          {img, "color.r", true},
                          {img, "color.b", true},
                          {text, "color.a", true},
                          {text, "fontSize", false}};
    for (const Case& c : cases) {
        // A refused name returns false when set and an empty optional when read, so the value is
        // dereferenced for known names alone. No frame runs between the write and the read, so the
        // animator cannot overwrite it.
        EXPECT_EQ(c.target->SetAnimatedFloat(c.property, 0.25f), c.known) << c.property;
        EXPECT_EQ(c.target->GetAnimatedFloat(c.property).has_value(), c.known) << c.property;
        if (c.known) {
            EXPECT_FLOAT_EQ(*c.target->GetAnimatedFloat(c.property), 0.25f) << c.property;
        }
    }
}

}  // namespace
