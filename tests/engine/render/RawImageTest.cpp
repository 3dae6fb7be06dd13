// A texture on the interface: RawImage puts a texture (a camera's RenderTexture among them) into a
// canvas in draw order, the right way up on the CPU rasteriser and through GL; ModelView stages a
// model for its own camera and shows it inside a panel, between the panels below and above it.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRasterizer.h"
#include "tests/engine/render/GlTestFixture.h"

namespace {

using namespace engine;
using render_test::Near;

// 16 x 16 in quadrants, rows bottom first: red, green along the bottom; blue, white along the top.
std::shared_ptr<Texture> Corners() {
    auto t = std::make_shared<Texture>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            t->SetPixel(
                x, y,
                y < 8 ? (x < 8 ? Color::red() : Color::green()) : (x < 8 ? Color::blue() : Color::white()));
    return t;
}

RectTransform& Box(GameObject* parent, const char* name, Vector2 centre, Vector2 size) {
    RectTransform& rt = CreateUiObject(name, parent);
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return rt;
}

Image* Panel(GameObject* parent, const char* name, Vector2 centre, Vector2 size, Color c) {
    Image* img = Box(parent, name, centre, size).gameObject()->AddComponent<Image>();
    img->color = c;
    return img;
}

RawImage* Raw(GameObject* parent, const char* name, Vector2 centre, Vector2 size,
              std::shared_ptr<Texture> t) {
    RawImage* img = Box(parent, name, centre, size).gameObject()->AddComponent<RawImage>();
    img->texture = std::move(t);
    return img;
}

class RawImageCpu : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);  // a pixel per canvas unit
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::SetSize(540, 960);
    }
};

TEST_F(RawImageCpu, TheTextureSitsInDrawOrderTheRightWayUp) {
    Canvas* canvas = Canvas::Create("Canvas");
    Panel(canvas->gameObject(), "Below", {500, 500}, {600, 600}, Color(0.5f, 0.5f, 0.5f));
    auto tex = Corners();
    RawImage* raw = Raw(canvas->gameObject(), "Picture", {500, 500}, {400, 400}, tex);
    Panel(canvas->gameObject(), "Above", {700, 700}, {40, 40}, Color::black());

    UiMesh mesh;
    canvas->BuildDrawList(mesh);
    ASSERT_EQ(mesh.commands.size(), 3u) << "panel, picture, panel: three runs in order";
    EXPECT_EQ(mesh.commands[1].texture, tex);
    EXPECT_EQ(mesh.commands[1].page, nullptr);
    EXPECT_EQ(mesh.commands[2].texture, nullptr);

    struct Case {
        const char* what;
        Rect uv;
        Color tint;
        Color lowerLeft, lowerRight, upperLeft, upperRight;
    } cases[] = {
        {"whole", {0, 0, 1, 1}, Color::white(), Color::red(), Color::green(), Color::blue(), Color::white()},
        {"right half",
         {0.5f, 0, 0.5f, 1},
         Color::white(),
         Color::green(),
         Color::green(),
         Color::white(),
         Color::white()},
        {"mirrored",
         {1, 0, -1, 1},
         Color::white(),
         Color::green(),
         Color::red(),
         Color::white(),
         Color::blue()},
        {"tinted",
         {0, 0, 1, 1},
         Color(0.5f, 1, 1),
         Color(0.5f, 0, 0),
         Color::green(),
         Color::blue(),
         Color(0.5f, 1, 1)},
    };
    for (const Case& c : cases) {
        raw->uvRect = c.uv;
        raw->color = c.tint;
        UiRasterizer r(1080, 1920);
        r.DrawAllCanvases();
        // 60 units in from each corner of the 300..700 square, clear of the quadrants' seams.
        EXPECT_TRUE(Near(r.PixelAt(360, 360), c.lowerLeft)) << c.what;
        EXPECT_TRUE(Near(r.PixelAt(640, 360), c.lowerRight)) << c.what;
        EXPECT_TRUE(Near(r.PixelAt(360, 640), c.upperLeft)) << c.what;
        EXPECT_TRUE(Near(r.PixelAt(700, 700), Color::black())) << c.what << ": the panel above covers it";
        EXPECT_TRUE(Near(r.PixelAt(640, 640), c.upperRight)) << c.what;
        EXPECT_TRUE(Near(r.PixelAt(250, 250), Color(0.5f, 0.5f, 0.5f))) << c.what << ": the panel below";
    }

    raw->texture = nullptr;
    mesh = UiMesh{};
    canvas->BuildDrawList(mesh);
    EXPECT_EQ(mesh.quadCount(), 2u) << "no texture, nothing drawn";
}

// The interface through GL: a 108 x 192 target is a tenth of the reference canvas.
class RawImageGl : public render_test::GlTest {
  protected:
    static constexpr int kUiW = 108, kUiH = 192;
    void SetUp() override {
        render_test::GlTest::SetUp();
        if (HasFatalFailure()) return;
        auto b = std::make_unique<GlRenderBackend>(*window, kUiW, kUiH);
        gl = b.get();
        ASSERT_TRUE(gl->ok());
        RenderSystem::Install(std::move(b));
    }
    // Screen pixel under canvas point (x, y).
    Color At(float x, float y) { return Pixel(static_cast<int>(x * 0.1f), static_cast<int>(y * 0.1f)); }
};

TEST_F(RawImageGl, TheOverlayShowsTheTextureTheSameWayUpAsTheRasteriser) {
    Canvas* canvas = Canvas::Create("Canvas");
    Raw(canvas->gameObject(), "Picture", {540, 960}, {800, 800}, Corners());
    Step();
    EXPECT_TRUE(Near(At(240, 660), Color::red()));
    EXPECT_TRUE(Near(At(840, 660), Color::green()));
    EXPECT_TRUE(Near(At(240, 1260), Color::blue()));
    EXPECT_TRUE(Near(At(840, 1260), Color::white()));
}

TEST_F(RawImageGl, ACamerasPictureSitsBetweenThePanelsBelowAndAbove) {
    auto rt = RenderTexture::Create(40, 40);
    Camera* cam = MakeCamera({0, 0, -5}, Color::clear());
    cam->targetTexture = rt;
    cam->cullingMask = 1 << Camera::kPreviewLayer;
    MakeBox({0, 0, 0}, Material::Create("Wakeflip/Arrow", Color::red()), 1.0f, Camera::kPreviewLayer);

    Canvas* low = Canvas::Create("Low", 0);
    Panel(low->gameObject(), "Panel", {540, 960}, {1000, 1000}, Color(0, 0, 1));
    Raw(low->gameObject(), "Boat", {540, 960}, {800, 800}, rt);
    Canvas* high = Canvas::Create("High", 1);
    Panel(high->gameObject(), "Badge", {540, 960}, {40, 40}, Color::green());
    Step();
    EXPECT_TRUE(Near(At(540, 960), Color::green())) << "the higher canvas lies over the picture";
    EXPECT_TRUE(Near(At(540, 960 + 50), Color::red())) << "the picture lies over its panel";
    EXPECT_TRUE(Near(At(540 + 300, 960 - 300), Color(0, 0, 1))) << "around the model the panel shows through";
    EXPECT_TRUE(Near(At(20, 20), Color::black())) << "and outside the panel the screen's clear";
}

TEST_F(RawImageGl, AModelViewShowsItsModelAloneInsideThePanelAndTurnsInUnscaledTime) {
    // A world camera that looks straight at the first stage sees nothing of it.
    Camera* world = MakeCamera({0, -5000, -10}, Color::black());
    Canvas* canvas = Canvas::Create("Canvas");
    Panel(canvas->gameObject(), "Panel", {540, 960}, {1000, 1600}, Color(0, 0, 1));
    struct View {
        ModelView* view;
        Color colour;
        float y;
        GameObject* part;
    } views[] = {{nullptr, Color::red(), 1300, nullptr}, {nullptr, Color::green(), 620, nullptr}};
    for (View& v : views) {
        // The second is built as a screen builder would: the view wakes after its model is set.
        std::optional<Engine::BuildScope> building;
        if (&v == &views[1]) building.emplace();
        RectTransform& rt = Box(canvas->gameObject(), "View", {540, v.y}, {600, 600});
        v.view = rt.gameObject()->AddComponent<ModelView>();
        v.view->lighting = CameraLighting{{0, 0, 1}, Color::black(), Color::white()};
        auto* box = GameObject::Create("Box");
        box->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({2, 1, 4});
        box->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Lit", v.colour));
        v.part = GameObject::Create("Part", box);
        v.part->SetActive(false);
        EXPECT_EQ(v.view->SetModel(box), box);
    }
    for (View& v : views)
        EXPECT_EQ(v.part->layer, Camera::kPreviewLayer) << "inactive parts too, should they show later";
    Time::setTimeScale(0.0f);
    Step(3);
    for (View& v : views) {
        ASSERT_TRUE(v.view->texture());
        EXPECT_EQ(v.view->camera()->pixelWidth(), 120) << "the picture follows the image's pixels, twice over";
        EXPECT_EQ(v.view->texture()->width(), 128) << "in a texture a whole number of steps wide";
        EXPECT_TRUE(Near(At(540, v.y), v.colour)) << "each view shows its own model only";
        EXPECT_TRUE(Near(At(540 - 280, v.y + 280), Color(0, 0, 1))) << "the panel shows round the model";
    }
    const auto& passes = RenderSystem::instance()->lastPasses();
    EXPECT_EQ(RenderSystem::instance()->lastStats().texturePasses, 2);
    for (const CameraPass& p : passes)
        if (p.camera == world) {
            EXPECT_TRUE(p.items.empty()) << "the staged models stay out of the world's view";
        }

    // Time stands still for the game, not for the interface.
    const float yaw = views[0].view->yaw;
    Step(30);
    EXPECT_NEAR(std::fmod(views[0].view->yaw - yaw + 360.0f, 360.0f), views[0].view->spinSpeed * 0.5f, 0.1f);
    Time::setTimeScale(1.0f);

    // A hidden view draws nothing at all; a new model replaces the old one.
    views[1].view->gameObject()->SetActive(false);
    GameObject* old = views[0].view->model();
    auto* next = GameObject::Create("Next");
    next->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({1, 1, 1});
    next->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Lit", Color::white()));
    Ref<GameObject> oldRef(old);
    views[0].view->SetModel(next);
    Step(2);
    EXPECT_FALSE(oldRef) << "the model shown before is destroyed";
    EXPECT_EQ(RenderSystem::instance()->lastStats().texturePasses, 1);
    EXPECT_TRUE(Near(At(540, 1300), Color::white()));
    EXPECT_TRUE(Near(At(540, 620), Color(0, 0, 1)));

    // With no model the view's camera rests and the panel shows.
    views[0].view->SetModel(nullptr);
    Step(2);
    EXPECT_EQ(RenderSystem::instance()->lastStats().texturePasses, 0);
    EXPECT_TRUE(Near(At(540, 1300), Color(0, 0, 1)));
}

TEST_F(RawImageGl, AModelViewThatChangesSizeALittleKeepsItsTextureAndDrawsIntoItsCorner) {
    Canvas* canvas = Canvas::Create("Canvas");
    Panel(canvas->gameObject(), "Panel", {540, 960}, {1000, 1600}, Color(0, 0, 1));
    RectTransform& rt = Box(canvas->gameObject(), "View", {540, 960}, {600, 600});
    auto* view = rt.gameObject()->AddComponent<ModelView>();
    view->lighting = CameraLighting{{0, 0, 1}, Color::black(), Color::white()};
    auto* box = GameObject::Create("Box");
    box->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({2, 1, 4});
    box->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Lit", Color::red()));
    view->SetModel(box);
    Time::setTimeScale(0.0f);
    Step(2);
    const RenderTexture* first = view->texture().get();
    ASSERT_TRUE(first);
    // A card growing and shrinking in a carousel: every size fits the first texture.
    struct Case {
        float side;
        int pixels;  // the picture's side: twice the image's 0.1 screen pixels per canvas unit
        bool sameTexture;
    } cases[] = {{560, 112, true}, {620, 124, true}, {640, 128, true}, {580, 116, true},
                 // past the texture's side: a bigger one
                 {700, 140, false},
                 // a quarter of the pixels: the big one is given back
                 {300, 60, false}};
    const RenderTexture* last = first;
    for (const Case& c : cases) {
        rt.sizeDelta = {c.side, c.side};
        Step(2);
        SCOPED_TRACE(c.side);
        ASSERT_TRUE(view->texture());
        EXPECT_EQ(view->texture().get() == last, c.sameTexture);
        EXPECT_EQ(view->camera()->pixelWidth(), c.pixels);
        EXPECT_EQ(view->camera()->pixelHeight(), c.pixels);
        EXPECT_EQ(view->texture()->width() % ModelView::kTextureStep, 0);
        EXPECT_FLOAT_EQ(view->image()->uvRect.width * static_cast<float>(view->texture()->width()),
                        static_cast<float>(c.pixels));
        // The picture fills the image whatever part of the texture it uses: the model in the
        // middle, the panel round it, nothing of the texture's unused part anywhere.
        EXPECT_TRUE(Near(At(540, 960), Color::red()));
        EXPECT_TRUE(Near(At(540 - c.side * 0.45f, 960 + c.side * 0.45f), Color(0, 0, 1)));
        EXPECT_TRUE(Near(At(540 + c.side * 0.45f, 960 - c.side * 0.45f), Color(0, 0, 1)));
        last = view->texture().get();
    }
    Time::setTimeScale(1.0f);
}

}  // namespace
