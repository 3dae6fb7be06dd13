#include <algorithm>
#include <map>

#include "engine/render/BlobShadow.h"
#include "tests/engine/render/GlTestFixture.h"

namespace render_test {
namespace {

std::shared_ptr<Material> Unlit(const Color& c) {
    // Opaque queue, so it neither blends nor depends on the light.
    auto m = Material::Create("Wakeflip/Arrow", c);
    return m;
}

TEST_F(GlTest, ForwardIsIntoTheScreenAndPlusXIsOnTheRight) {
    MakeCamera({0, 0, 0}, Color::black());
    MakeBox({0, 0, 5}, Unlit(Color::red()));
    MakeBox({0, 0, -5}, Unlit(Color::green()), 3.0f);  // behind: must not show
    MakeBox({1.2f, 0, 5}, Unlit(Color::blue()), 0.5f);
    Step();
    EXPECT_TRUE(Near(Center(), Color::red()));
    EXPECT_TRUE(Near(Pixel(kW / 2 + 20, kH / 2), Color::blue()));
    EXPECT_TRUE(Near(Pixel(kW / 2 - 20, kH / 2), Color::black()));
    EXPECT_TRUE(Near(Pixel(2, 2), Color::black()));
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

TEST_F(GlTest, FogBlendsLinearlyTowardsTheFogColour) {
    MakeCamera({0, 0, 0}, Color::black());
    MeshRenderer* box = MakeBox({0, 0, 10.5f}, Unlit(Color::red()));  // front face 10 units away
    const Color fog = Color(0, 0, 1);
    struct Case {
        bool on;
        float start, end;
        Color want;
    } cases[] = {
        {false, 0, 20, Color::red()},
        {true, 0, 20, Color(0.5f, 0, 0.5f)},
        {true, 5, 10, fog},
        {true, 10.5f, 30, Color::red()},
    };
    for (auto& c : cases) {
        RenderSettings::fog = c.on;
        RenderSettings::fogColor = fog;
        RenderSettings::fogStartDistance = c.start;
        RenderSettings::fogEndDistance = c.end;
        Step();
        EXPECT_TRUE(Near(Center(), c.want)) << c.on << " " << c.start << ".." << c.end;
    }
    (void)box;
}

TEST_F(GlTest, MaterialCopiesAndGlobalValuesReachThePixels) {
    MakeCamera({0, 0, 0}, Color::black());
    auto shared = Unlit(Color::red());
    MeshRenderer* left = MakeBox({-1.5f, 0, 8}, shared);
    MeshRenderer* right = MakeBox({1.5f, 0, 8}, shared);
    Step();
    const int lx = kW / 2 - 12, rx = kW / 2 + 12, y = kH / 2;
    EXPECT_TRUE(Near(Pixel(lx, y), Color::red()));
    // The right one gets its own copy: the left keeps the shared colour.
    right->material()->setColor(Color::green());
    Step();
    EXPECT_TRUE(Near(Pixel(lx, y), Color::red()));
    EXPECT_TRUE(Near(Pixel(rx, y), Color::green()));
    EXPECT_EQ(left->sharedMaterial(), shared);
    // A global value shows where the material has none of its own.
    Shader::SetGlobalColor("_ColorMult", Color(0.5f, 0.5f, 0.5f));
    shared->SetColor("_ColorMult", Color::white());
    Step();
    EXPECT_TRUE(Near(Pixel(lx, y), Color::red()));
    EXPECT_TRUE(Near(Pixel(rx, y), Color(0, 0.5f, 0)));
    // Lit: with no light and white ambient, albedo shows as is.
    RenderSettings::ambientLight = Color::white();
    left->setSharedMaterial(Material::Create("Wakeflip/Lit", Color(0.2f, 0.4f, 0.6f)));
    Step();
    EXPECT_TRUE(Near(Pixel(lx, y), Color(0.2f, 0.4f, 0.6f)));
    // A light shining straight at the visible face adds its colour on top.
    auto* sun = GameObject::Create("sun");
    sun->AddComponent<Light>()->color = Color(0.5f, 0.5f, 0.5f);
    RenderSettings::ambientLight = Color(0.5f, 0.5f, 0.5f);
    Step();
    EXPECT_TRUE(Near(Pixel(lx, y), Color(0.2f, 0.4f, 0.6f)));
    sun->transform().setRotation(Quaternion::Euler(0, 180, 0));  // from behind the box: no diffuse
    Step();
    EXPECT_TRUE(Near(Pixel(lx, y), Color(0.1f, 0.2f, 0.3f)));
}

// A material without a texture is drawn by a program that samples nothing: it must give the
// pixels that sampling a white texture gave, lit, fogged and tinted alike, while a material with
// a texture still multiplies by it.
TEST_F(GlTest, MaterialsWithoutATextureDrawAsIfTexturedWhite) {
    MakeCamera({0, 0, 0}, Color::black());
    auto* sun = GameObject::Create("sun");
    sun->AddComponent<Light>()->color = Color(0.4f, 0.4f, 0.4f);
    sun->transform().setRotation(Quaternion::Euler(30, 20, 0));
    RenderSettings::ambientLight = Color(0.3f, 0.35f, 0.4f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.2f, 0.3f, 0.9f);
    RenderSettings::fogStartDistance = 2.0f;
    RenderSettings::fogEndDistance = 20.0f;
    auto tinted = std::make_shared<Texture>(1, 1, Color(1.0f, 0.5f, 0.25f));
    for (const char* shader : {"Wakeflip/Lit", "Wakeflip/Arrow", "Wakeflip/Unlit"}) {
        SCOPED_TRACE(shader);
        auto mat = Material::Create(shader, Color(0.8f, 0.6f, 0.4f));
        MeshRenderer* box = MakeBox({0, 0, 8}, mat, 3.0f);
        box->transform().setRotation(Quaternion::Euler(25, 35, 0));
        Step();
        const Color none = Center(), side = Pixel(kW / 2 - 12, kH / 2 + 6);
        mat->setMainTexture(Texture::White());
        Step();
        EXPECT_TRUE(Near(Center(), none, 1.5f / 255.0f)) << Center() << " vs " << none;
        EXPECT_TRUE(Near(Pixel(kW / 2 - 12, kH / 2 + 6), side, 1.5f / 255.0f));
        mat->setMainTexture(tinted);
        Step();
        const Color withTexture = Center();
        EXPECT_LT(withTexture.g, none.g - 0.02f);
        EXPECT_LT(withTexture.b, none.b - 0.02f);
        GameObject::Destroy(box->gameObject());
        Step();
    }
}

// Particles and shadows without a texture show a soft circle, worked out in the shader: it must
// match the soft-circle texture it replaces, from the rim to the middle.
TEST_F(GlTest, ParticlesAndShadowsWithoutATextureShowTheSoftCircle) {
    MakeCamera({0, 0, 0}, Color(0.1f, 0.1f, 0.6f));
    for (const char* shader : {"Wakeflip/Particle", "Wakeflip/Shadow"}) {
        SCOPED_TRACE(shader);
        auto mat = Material::Create(shader, Color(1.0f, 0.8f, 0.2f, 0.9f));
        MeshRenderer* box = MakeBox({0, 0, 8}, mat, 3.0f);
        Step();
        std::vector<Color> none;
        for (int x = 0; x < kW; x += 3)
            none.push_back(Pixel(x, kH / 2 + 5));
        mat->setMainTexture(Texture::SoftCircle());
        Step();
        for (int x = 0, i = 0; x < kW; x += 3, ++i)
            EXPECT_TRUE(Near(Pixel(x, kH / 2 + 5), none[static_cast<size_t>(i)], 2.5f / 255.0f)) << "x " << x;
        // Rim and middle differ: a circle, not a flat fill.
        EXPECT_GT(none[none.size() / 2].r - Pixel(1, kH / 2 + 5).r, 0.3f);
        GameObject::Destroy(box->gameObject());
        Step();
    }
}

// The screen starts each frame black wherever no camera clears it, whatever the last frame drew.
TEST_F(GlTest, WhatNoCameraCoversStartsEachFrameBlack) {
    Camera* cam = MakeCamera({0, 0, 0}, Color::red());
    Step();
    EXPECT_TRUE(Near(Pixel(2, kH / 2), Color::red()));
    EXPECT_TRUE(Near(Pixel(kW - 3, kH / 2), Color::red()));
    cam->rect = ViewRect{0.0f, 0.0f, 0.5f, 1.0f};
    Step();
    EXPECT_TRUE(Near(Pixel(2, kH / 2), Color::red()));
    EXPECT_TRUE(Near(Pixel(kW - 3, kH / 2), Color::black()));
    cam->rect = ViewRect{};
    cam->clearFlags = CameraClearFlags::Depth;
    MakeBox({0, 0, 5}, Unlit(Color::green()));
    Step();
    EXPECT_TRUE(Near(Center(), Color::green()));
    EXPECT_TRUE(Near(Pixel(2, 2), Color::black())) << "a camera clearing only depth leaves the black";
    cam->setEnabled(false);
    Step();
    EXPECT_TRUE(Near(Center(), Color::black()));
}

TEST_F(GlTest, CamerasStackByDepthAndLayersKeepTheirOwnCamera) {
    Camera* world = MakeCamera({0, 0, 0}, Color(0.2f, 0.2f, 0.2f), 0);
    Camera* overlay = MakeCamera({0, 0, 0}, Color::black(), 1);
    overlay->clearFlags = CameraClearFlags::Depth;
    constexpr int kUiLayer = 5;
    world->cullingMask = ~(1 << kUiLayer);
    overlay->cullingMask = 1 << kUiLayer;
    MakeBox({0, 0, 10}, Unlit(Color::red()), 4.0f);              // big, world
    MakeBox({0, 0, 30}, Unlit(Color::green()), 1.0f, kUiLayer);  // far, but drawn after a depth clear
    Step();
    EXPECT_TRUE(Near(Center(), Color::green()));
    EXPECT_TRUE(Near(Pixel(kW / 2 + 10, kH / 2), Color::red()));
    EXPECT_TRUE(Near(Pixel(1, 1), Color(0.2f, 0.2f, 0.2f)));
    // Put the overlay first: the world camera's clear wipes it out.
    overlay->depth = -1;
    Step();
    EXPECT_TRUE(Near(Center(), Color::red()));
    // Without the depth clear the far box stays hidden behind the near one.
    overlay->depth = 1;
    overlay->clearFlags = CameraClearFlags::Nothing;
    Step();
    EXPECT_TRUE(Near(Center(), Color::red()));
}

TEST_F(GlTest, TransparentQueuesDrawInOrderThenBackToFront) {
    MakeCamera({0, 0, 0}, Color::black());
    auto nearMat = Material::Create("Wakeflip/Unlit", Color(1, 0, 0, 0.5f));
    auto farMat = Material::Create("Wakeflip/Unlit", Color(0, 0, 1, 0.5f));
    MeshRenderer* nearBox = MakeBox({0, 0, 4}, nearMat);
    MakeBox({0, 0, 8}, farMat, 3.0f);
    struct Case {
        int nearQueue, farQueue;
        Color want;
    } cases[] = {
        {3000, 3000, Color(0.5f, 0, 0.25f)},  // far blue first, near red over it
        {3000, 3100, Color(0.25f, 0, 0.5f)},  // the later queue wins even though it is behind
    };
    for (auto& c : cases) {
        nearMat->setRenderQueue(c.nearQueue);
        farMat->setRenderQueue(c.farQueue);
        Step();
        EXPECT_TRUE(Near(Center(), c.want, 0.02f)) << c.nearQueue << "/" << c.farQueue;
    }
    // "_Visibility" fades the unlit shader.
    nearBox->material()->SetFloat("_Visibility", 0.0f);
    farMat->setRenderQueue(3000);
    Step();
    EXPECT_TRUE(Near(Center(), Color(0, 0, 0.5f), 0.02f));
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

TEST_F(GlTest, BlobShadowDarkensTheWaterBelowAndFadesWithHeight) {
    Camera* cam = MakeCamera({0, 10, 0}, Color::black());
    cam->transform().setRotation(Quaternion::Euler(90, 0, 0));  // looking straight down
    RenderSettings::ambientLight = Color::white();
    auto* ground = GameObject::Create("ground");
    ground->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::PlaneGrid(40, 40, 1, 1);
    ground->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Lit", Color::white()));
    auto* boat = GameObject::Create("boat");
    auto* shadow = boat->AddComponent<BlobShadow>();
    shadow->surfaceHeight = 0.01f;
    shadow->opacity = 0.5f;
    shadow->maxHeight = 8.0f;
    struct Case {
        float height;
        float centre;  // expected brightness under the boat
    } cases[] = {{0.01f, 0.5f}, {4.01f, 0.75f}, {9.0f, 1.0f}, {-3.0f, 1.0f}};
    for (auto& c : cases) {
        boat->transform().setPosition({0, c.height, 0});
        Step();
        EXPECT_NEAR(Center().r, c.centre, 0.02f) << "height " << c.height;
        EXPECT_NEAR(Pixel(2, 2).r, 1.0f, 0.01f);  // away from the spot: untouched
    }
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

// Most common colour in a block of pixels: the water's ripples and foam flecks cover a few.
Color Dominant(GlTest& t, GlRenderBackend* gl, int x0, int y0, int size) {
    std::vector<uint8_t> px;
    int w, h;
    EXPECT_TRUE(gl->ReadPixels(px, w, h));
    std::map<uint32_t, int> counts;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            counts[(p[0] << 16) | (p[1] << 8) | p[2]]++;
        }
    auto best =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    (void)t;
    return Color::FromHex(best->first);
}

TEST_F(GlTest, WaterTakesGlobalColoursUnlessItsMaterialHasItsOwn) {
    Camera* cam = MakeCamera({0, 10, 0}, Color::black());
    cam->transform().setRotation(Quaternion::Euler(90, 0, 0));
    RenderSettings::ambientLight = Color::white();
    auto* water = GameObject::Create("water");
    auto grid = MeshBuilder::PlaneGrid(40, 40, 40, 40);
    // The left half lies along a shore: vertex alpha 0 there asks for shore foam.
    for (size_t i = 0; i < grid->vertices.size(); ++i)
        if (grid->vertices[i].x < -1.5f) grid->colors[i].a = 0.0f;
    grid->Apply();
    water->AddComponent<MeshFilter>()->sharedMesh = grid;
    auto* r = water->AddComponent<MeshRenderer>();
    r->setSharedMaterial(Material::Create("Wakeflip/Water"));
    Shader::SetGlobalColor("_WaterColor", Color(0.8f, 0.2f, 0.2f));
    Shader::SetGlobalColor("_ShoreFoamColor", Color(0.2f, 0.2f, 0.8f));
    Step();
    EXPECT_TRUE(Near(Dominant(*this, gl, kW / 2, kH / 2 - 8, 16), Color(0.8f, 0.2f, 0.2f)));
    EXPECT_TRUE(Near(Dominant(*this, gl, 0, kH / 2 - 8, 8), Color(0.2f, 0.2f, 0.8f)));
    r->material()->SetColor("_WaterColor", Color(0.2f, 0.8f, 0.2f));
    Step();
    EXPECT_TRUE(Near(Dominant(*this, gl, kW / 2, kH / 2 - 8, 16), Color(0.2f, 0.8f, 0.2f)));
}

}  // namespace
}  // namespace render_test
