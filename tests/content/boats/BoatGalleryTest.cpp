// Every boat model drawn by the real renderer, as the player sees it: each one must cover its patch
// of the picture at both detail levels. The frames are saved as PNG files in the temp folder for a
// look by eye.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "boats/ShipSkin.h"
#include "content/boats/BoatCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/ScratchDataFolder.h"

using namespace engine;

namespace {

// Renders the boats with a fixed camera and tests visibility by comparing pictures. Each test
// places its models under one "Boats" object, draws a frame with that object switched off as the
// background, then draws it switched on. Every model's graphicsCenter is projected to the screen,
// and the number of changed pixels around that point must pass a threshold. Camera, light and
// water must stay untouched between the frames, or their changes would count as boat.
constexpr int kW = 1280, kH = 720;

using BoatGalleryTest = testing_support::GalleryTest<kW, kH>;

TEST_F(BoatGalleryTest, EveryModelShowsAtBothDetails) {
    auto* camGo = GameObject::Create("Camera");
    camGo->transform().SetPositionAndRotation({0, 9.0f, -13.0f}, Quaternion::Euler(27, 0, 0));
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    cam->backgroundColor = Color::FromHex(0xbfe6f5);
    auto* sun = GameObject::Create("Sun");
    sun->transform().setRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 0.95f;
    auto* water = GameObject::Create("Water");
    // The water slab lies slightly below y = 0, where the boat slots stand, so its surface does
    // not cut through their origins.
    water->transform().setPosition({0, -0.02f, 8});
    water->AddComponent<MeshFilter>()->sharedMesh =
        MeshBuilder::Box({80, 0.02f, 60}, Color::FromHex(0x1f9bd1));
    water->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Lit"));

    auto catalogue = content::BoatCatalogue();
    GameObject* boats = GameObject::Create("Boats");
    std::vector<ShipSkin*> models;
    const int perRow = 5;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const int row = static_cast<int>(i) / perRow, col = static_cast<int>(i) % perRow;
        // The last row may be shorter and is centred by its own count. With 12 models the rows
        // hold 5, 5 and 2: a full row spans x from -10.8 to 10.8, the last one puts its two at
        // -2.7 and 2.7, and the rows stand at z = 2, 9 and 16.
        const int inRow = std::min(perRow, static_cast<int>(catalogue.size()) - row * perRow);
        GameObject* slot = GameObject::Create(catalogue[i].name + " slot", boats);
        slot->transform().SetPositionAndRotation(
            {(static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)) * 5.4f, 0, 2.0f + 7.0f * row},
            Quaternion::Euler(0, 215, 0));
        // The skin becomes a child of its slot, which carries the position and a turn of 215
        // degrees. That points the bow, +z in the model, back towards the camera and a little to
        // the side.
        ShipSkin* s = catalogue[i].skin->Instantiate(slot);
        ASSERT_NE(s, nullptr) << catalogue[i].name;
        models.push_back(s);
    }

    // Switching off the parent hides all boats at once, which gives the background that both
    // detail levels are compared with.
    boats->SetActive(false);
    const auto empty = Frame();
    boats->SetActive(true);
    const auto high = Frame();
    EXPECT_TRUE(Screenshot::WritePng(testing_support::GalleryPicture("wakeflip-boats-high.png"), high, kW, kH));
    // Checking around each model's own point means that one missing boat fails by name, even if
    // its neighbours fill the picture.
    for (ShipSkin* s : models) {
        const Vector3 p = cam->WorldToScreenPoint(s->graphicsCenter->position());
        EXPECT_GT(Changed(empty, high, p, 12), 150) << s->gameObject()->name << " at " << p.x << "," << p.y;
    }

    // The models switch in place, so their screen points and the empty frame from before still
    // apply.
    for (ShipSkin* s : models)
        s->SwitchDetailMode(DetailMode::Low);
    const auto low = Frame();
    EXPECT_TRUE(Screenshot::WritePng(testing_support::GalleryPicture("wakeflip-boats-low.png"), low, kW, kH));
    for (ShipSkin* s : models) {
        const Vector3 p = cam->WorldToScreenPoint(s->graphicsCenter->position());
        EXPECT_GT(Changed(empty, low, p, 12), 150) << s->gameObject()->name << " (low)";
    }
}

// From behind and above, the way the race camera follows the player's boat.
TEST_F(BoatGalleryTest, ChaseViewShowsTheSterns) {
    auto* camGo = GameObject::Create("Camera");
    camGo->transform().SetPositionAndRotation({0, 4.0f, -8.0f}, Quaternion::Euler(16, 0, 0));
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    cam->backgroundColor = Color::FromHex(0xbfe6f5);
    auto* sun = GameObject::Create("Sun");
    sun->transform().setRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 0.95f;

    auto catalogue = content::BoatCatalogue();
    const char* shown[] = {"Hovercraft", "Jetski4", "BossBoat"};
    GameObject* boats = GameObject::Create("Boats");
    std::vector<ShipSkin*> models;
    for (int i = 0; i < 3; ++i) {
        auto it = std::find_if(catalogue.begin(), catalogue.end(),
                               [&](const ShipSkinEntry& e) { return e.name == shown[i]; });
        ASSERT_NE(it, catalogue.end());
        GameObject* slot = GameObject::Create(shown[i], boats);
        // Gives x = -5, 0 and 5, with the middle boat 3 units further away at z = 7. The slots are
        // not turned, so the bows point away from the camera and the sterns face it.
        slot->transform().setPosition({(static_cast<float>(i) - 1.0f) * 5.0f, 0, 4.0f + 3.0f * (i % 2)});
        models.push_back(it->skin->Instantiate(slot));
        ASSERT_NE(models.back(), nullptr);
    }
    boats->SetActive(false);
    const auto empty = Frame();
    boats->SetActive(true);
    const auto frame = Frame();
    EXPECT_TRUE(Screenshot::WritePng(
        testing_support::GalleryPicture("wakeflip-boats-chase.png"), frame, kW, kH));
    // These boats stand closer than in the gallery, so a wider patch and a higher pixel count are
    // asked of each.
    for (ShipSkin* s : models) {
        const Vector3 p = cam->WorldToScreenPoint(s->graphicsCenter->position());
        EXPECT_GT(Changed(empty, frame, p, 20), 600) << s->gameObject()->name;
    }
}

}  // namespace
