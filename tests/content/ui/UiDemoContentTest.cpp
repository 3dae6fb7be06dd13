// The game's part of the interface showcase: a catalogue boat turning in the 3D panel, drawn by the
// panel's own camera only, and the game's icons beside it instead of white stand-ins.

#include <gtest/gtest.h>

#include "content/ui/UiDemoContent.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/SpriteAtlas.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Each test gets a null render backend of 540 by 960 installed after the engine's own set-up.
// Tear-down runs the other way round: the engine goes first and the render system is removed last.
class UiDemoContentTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::Install(std::make_unique<NullRenderBackend>(540, 960));
    }
    void TearDown() override {
        EngineTest::TearDown();
        RenderSystem::Uninstall();
    }
};

TEST_F(UiDemoContentTest, TheShowcaseTurnsACatalogueBoatBesideTheGamesIcons) {
    UiDemoContent content = content::MakeUiDemoContent();
    ASSERT_TRUE(content.buildModel);
    BuildUiDemo(UiKitTheme{}, content);
    // The pass statistics and the pass list read further down describe frames rendered by these
    // steps, so the stepping has to come before those checks.
    Step(3);
    GameObject* card = GameObject::Find("ModelShowcase");
    ASSERT_NE(card, nullptr);
    ModelView* view = card->transform().Find("ModelCanvas/Card/Boat")->gameObject()->GetComponent<ModelView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->model(), nullptr);
    EXPECT_FALSE(view->model()->GetComponentsInChildren<Renderer>().empty());
    for (Renderer* r : view->model()->GetComponentsInChildren<Renderer>(true))
        EXPECT_EQ(r->gameObject()->layer, Camera::kPreviewLayer) << r->gameObject()->name;
    // Exactly one pass may draw into a texture, and the panel's own camera must come first in the
    // pass list. A second preview camera, or another camera ahead of it, fails here.
    EXPECT_EQ(RenderSystem::instance()->lastStats().texturePasses, 1);
    const CameraPass& first = RenderSystem::instance()->lastPasses().front();
    EXPECT_EQ(first.camera, view->camera());
    EXPECT_FALSE(first.items.empty()) << "the boat is in its camera's view";
    // One icon name is used three ways: as the atlas key, as the name of the child object under
    // the card, and as the name of the sprite that the image ends up with.
    for (const std::string& icon : content.icons) {
        ASSERT_TRUE(SpriteAtlas::Get().Has(icon)) << icon;
        Image* img = card->transform().Find("ModelCanvas/Card/" + icon)->gameObject()->GetComponent<Image>();
        EXPECT_EQ(img->sprite->name, icon);
    }
}

}  // namespace
