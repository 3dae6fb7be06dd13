// The collectibles as the player sees them, drawn by the real renderer: both coin looks from the
// front and turned, the fuel can, the mystery box and a coin shape. Each must cover pixels where it
// stands (a face wound the wrong way or a mesh left empty would not); the frame is saved in the
// temp folder for a look by eye.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "content/collectibles/Collectibles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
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

constexpr int kW = 540, kH = 960;

using CollectiblesGalleryTest = testing_support::GalleryTest<kW, kH>;

TEST_F(CollectiblesGalleryTest, EveryCollectibleShowsWhereItStands) {
    using namespace content::collectibles;
    const Color sky = Color::FromHex(0x9fd9f2);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().SetPositionAndRotation({0, 3, -12}, Quaternion::Euler(8, 0, 0));
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = sky;
    auto* sun = GameObject::Create("Sun");
    sun->transform().setRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 0.95f;

    struct Shown {
        TemplatePtr tmpl;
        Vector3 at;
        float turn;  // degrees about y: edge-on coins must still show their rim
    };
    const std::vector<Shown> shown{
        {Coin(CoinLook::Round), {-3, 4, 0}, 0}, {Coin(CoinLook::Round), {-1, 4, 0}, 70},
        {Coin(CoinLook::Star), {1, 4, 0}, 0},   {Coin(CoinLook::Star), {3, 4, 0}, 60},
        {FuelCan(), {-2.5f, 1.5f, 0}, 20},      {MysteryBoxModel(), {1.5f, 0.5f, 0}, 30},
    };
    GameObject* all = GameObject::Create("All");
    std::vector<GameObject*> made;
    for (const Shown& s : shown) {
        GameObject* go = s.tmpl->Instantiate(s.at, Quaternion::Euler(0, s.turn, 0), all);
        ASSERT_NE(go, nullptr) << s.tmpl->name();
        made.push_back(go);
    }
    // A coin shape far behind, coins at its points.
    const CoinSpawner::TemplatePtr heart = CoinShapes().front();
    for (const Vector3& p : heart->data.points)
        Coin()->Instantiate(Vector3(0, 9, 30) + p, Quaternion::identity(), all);

    all->SetActive(false);
    const auto empty = Frame();
    all->SetActive(true);
    Frame();
    const auto full = Frame();
    EXPECT_TRUE(Screenshot::WritePng(
        testing_support::GalleryPicture("wakeflip-collectibles.png"), full, kW, kH));
    for (size_t i = 0; i < shown.size(); ++i) {
        // Box model's centre sits 0 above its origin; the others are centred.
        const Vector3 centre =
            made[i]->transform().position() + (i == 5 ? Vector3(0, 0.3f, 0) : Vector3::zero());
        EXPECT_GT(Changed(empty, full, cam->WorldToScreenPoint(centre), 6), 40)
            << shown[i].tmpl->name() << " " << i;
    }
    int heartPixels = 0;
    for (const Vector3& p : heart->data.points)
        heartPixels += Changed(empty, full, cam->WorldToScreenPoint(Vector3(0, 9, 30) + p), 2) > 0 ? 1 : 0;
    EXPECT_GE(heartPixels, static_cast<int>(heart->data.points.size()) - 2);
}

}  // namespace
