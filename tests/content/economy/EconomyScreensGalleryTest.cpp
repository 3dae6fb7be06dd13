// The boat collection and the gem store drawn through the real renderer at a phone's two common
// sizes: the centre card shows its turning boat, the neighbours draw theirs, and the store's boat
// offer shows its boat. The frames are written to the temporary folder for a look
// (wakeflip-shop-*.png, wakeflip-store-*.png).

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "boats/ShipSkin.h"
#include "content/boats/BoatCatalogue.h"
#include "content/economy/ShopLayout.h"
#include "core/GameLogic.h"
#include "core/Var.h"
#include "economy/InfiniScrollRect.h"
#include "economy/ShopMenu.h"
#include "economy/StoreCard.h"
#include "economy/StoreScreen.h"
#include "economy/UIShipSkin.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/ScratchDataFolder.h"
#include "text/Lang.h"
#include "ui/UiStyle.h"

using namespace engine;

namespace {

// The size comes in through the base fixture, so the same checks run at both resolutions. Names
// from that base depend on the template argument, which is why they are reached through this-> or
// Base::.
template <class Base>
class EconomyGallery : public Base {
  protected:
    // The scratch folder is in place before the shared key-value store is closed, so a store left
    // open by an earlier test is not carried into this one. The boats and gems are set before any
    // screen is built, because the screens choose what to show from them.
    void SetUp() override {
        Base::SetUp();
        data_ = std::make_unique<testing_support::ScratchDataFolder>("gallery-" + std::to_string(Base::kW));
        KeyValueStore::CloseShared();
        Lang::Instance().isCn = false;
        logic_ = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
        logic_->shipSkins = content::BoatCatalogue();
        // A fixed time keeps whatever is computed from the game clock the same on every run.
        GameLogic::clock = [] { return std::time_t{1798113600}; };
        Var::boughtShips = {"Jetski4", "SpeedBoat"};
        Var::SaveShopData();
        Var::selectedShipName = "Jetski4";
        Var::secondCurrency = 480;
        Var::gemsForAdsToday = 0;
        auto* cam = GameObject::Create("Sky")->AddComponent<Camera>();
        cam->backgroundColor = Color::FromHex(0x7fc8ec);
        canvas_ = Canvas::Create("Interface", 10);
    }
    // The clock and the language outlive the fixture, so both are put back for later tests. The
    // scratch folder goes last, after the scene is torn down and the store closed, so neither is
    // left using a deleted folder.
    void TearDown() override {
        GameLogic::clock = [] { return std::time(nullptr); };
        Lang::Instance().isCn = true;
        Base::TearDown();
        KeyValueStore::CloseShared();
        data_.reset();
    }
    // Makes an object that fills the canvas: anchors at opposite corners with a zero size delta
    // follow the canvas at either resolution. The canvas group is added here because the tests set
    // the screen's alpha through it.
    GameObject* Screen(const char* name) {
        RectTransform& rt = CreateUiObject(name, canvas_->gameObject());
        rt.SetAnchors({0, 0}, {1, 1});
        rt.sizeDelta = {};
        rt.gameObject()->AddComponent<CanvasGroup>();
        return rt.gameObject();
    }
    // The size is part of the file name so the two fixtures do not overwrite each other: "shop" at
    // the small size becomes wakeflip-shop-540x960.png.
    void Save(const std::vector<uint8_t>& frame, const std::string& what) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("wakeflip-" + what + "-" + std::to_string(Base::kW) + "x" + std::to_string(Base::kH) + ".png");
        EXPECT_TRUE(Screenshot::WritePng(path.string(), frame, Base::kW, Base::kH));
    }
    // Pixels of the centre card's boat area that the boat itself draws.
    int BoatPixels(UIShipSkin* entry, const std::vector<uint8_t>& with) {
        // Hides the boat, draws once more and compares, so only pixels that differ between the two
        // frames count. The caller must pass the latest frame: anything else that moved since then
        // would be counted too.
        entry->graphicsHolder->SetActive(false);
        const auto without = this->Frame();
        entry->graphicsHolder->SetActive(true);
        const Rect r = entry->graphicsHolder->template GetComponent<RectTransform>()->canvasRect();
        // Canvas units become pixels through the scale factor. A rect 300 units high at a factor
        // of 0.5 gives a search radius of 75 pixels, half its height on screen.
        const float k = canvas_->scaleFactor();
        const Vector3 centre{r.center().x * k, r.center().y * k, 0};
        return Base::Changed(with, without, centre, static_cast<int>(r.height * k * 0.5f));
    }

    void Collection() {
        ShopMenu* shop = Screen("Shop")->template AddComponent<ShopMenu>();
        content::BuildShopLayout(*shop, ::ui::Theme());
        shop->Open(false, true);
        shop->canvasGroup()->alpha = 1;  // the screen's animator fades it in; there is none here
        // Lets the layout and the scroll list settle before the frame that is judged.
        for (int i = 0; i < 6; ++i) this->Frame();
        const auto settled = this->Frame();
        Save(settled, "shop");
        ASSERT_NE(shop->currentUISkin, nullptr);
        // The gems buy the Lime Rider (150): the screen opens on it.
        EXPECT_EQ(shop->currentSkin->ModelName(), "Jetski1");
        EXPECT_GT(BoatPixels(shop->currentUISkin.get(), settled), 100);
        int drawing = 0;
        // Counts the entries that consider themselves on screen; three allows for the centre card
        // and one neighbour on each side, so a longer list must not keep every boat drawing.
        for (auto& e : shop->generatedSkins) drawing += e->onScreen() ? 1 : 0;
        EXPECT_LE(drawing, 3);

        // Mid-coast after a flick.
        shop->scrollRect->SpinList(-2400);
        for (int i = 0; i < 8; ++i) this->Frame();
        Save(this->Frame(), "shop-coast");
        // The flick must have died down within these frames, since the list is then required to be
        // at rest.
        for (int i = 0; i < 200; ++i) this->Frame();
        EXPECT_TRUE(shop->scrollRect->resting);
        Save(this->Frame(), "shop-settled");
        shop->Close(false);
    }
    // Opens the store at the start of its daily row, then checks that the wide offer has spawned
    // its boat and that timed offers show their countdown.
    void Store() {
        StoreScreen* store = Screen("Store")->template AddComponent<StoreScreen>();
        content::BuildStoreLayout(*store, ::ui::Theme());
        store->Open(false, true);
        store->canvasGroup()->alpha = 1;
        store->dailyScrollRect->SetHorizontalNormalizedPosition(0);
        for (int i = 0; i < 6; ++i) this->Frame();
        const auto frame = this->Frame();
        Save(frame, "store");
        ASSERT_TRUE(store->hasDailyOffer);
        StoreCard* daily = nullptr;
        // Runs through all the cards without stopping, so if several are wide the last one is
        // kept; with none the pointer stays null and the ASSERT ends the test.
        for (auto& c : store->generatedCards)
            if (c->design == store::Design::Wide) daily = c.get();
        ASSERT_NE(daily, nullptr);
        EXPECT_NE(daily->spawnedBoat(), nullptr);
        for (auto& c : store->generatedCards) {
            if (c->data.timedOffer) {
                EXPECT_EQ(c->timerText->text, "00:03:00");
            }
        }
    }

    // Held by pointer so that TearDown decides when the folder goes, rather than the fixture's
    // destructor.
    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    GameLogic* logic_ = nullptr;
    Canvas* canvas_ = nullptr;
};

using Small = EconomyGallery<testing_support::GalleryTest<540, 960>>;
using Large = EconomyGallery<testing_support::GalleryTest<1080, 1920>>;

TEST_F(Small, TheCollectionShowsItsTurningBoats) { Collection(); }
TEST_F(Large, TheCollectionShowsItsTurningBoats) { Collection(); }
TEST_F(Small, TheStoreShowsItsOffers) { Store(); }
TEST_F(Large, TheStoreShowsItsOffers) { Store(); }

}  // namespace
