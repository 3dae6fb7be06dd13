#pragma once
// The boat collection ("BOAT COLLECTION"): every boat of the catalogue in a looping carousel, which
// of them are owned, unlocking with gems, trying a boat with powers for one run and picking the boat
// to race with. The selected boat (Var::selectedShipName) is the one raced in the next run; a
// tried one (Var::tempSelectedShip) wins over it for one run only.
//
// Ownership is Var::boughtShips, kept in the shop file. A model that the game neither sells for gems
// (price 0) nor unlocks by a challenge (ChallengeType::None) is owned from the start. A model whose
// price is 0 but has a challenge is unlocked only by that challenge, never for 0 gems. Boats that a
// social follow unlocks are left out of the carousel until owned, as secret ones are.

#include <string>
#include <vector>

#include "boats/BoatPower.h"
#include "core/ChallengeType.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Vector2.h"
#include "ui/EconomyListeners.h"
#include "ui/MenuScreen.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class PushButton;
class RectTransform;
class Text;
}  // namespace engine
class InfiniScrollRect;
class ShipSkin;
class UIShipSkin;

class ShopMenu : public ui::MenuScreen, public ui::ShopListener {
  public:
    struct PowerIcon {
        std::string Name;
        BoatPower::Type powerType = BoatPower::Type::None;
        const char* icon = nullptr;  // sprite name
    };

    // --- Scene references ---
    engine::Ref<engine::Text> playTxt, shipCountText, distanceText, middleText, priceText, socialText;
    engine::Ref<engine::CanvasGroup> shipCanvasGroup;
    std::string skinModelShader = "Wakeflip/Lit";
    engine::TemplatePtr skinTemplate;  // builds one carousel entry (a UIShipSkin on its root)
    engine::Ref<InfiniScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> positionBar, positionDot;
    engine::Ref<engine::GameObject> exclamationMark;
    std::vector<PowerIcon> powerIcons;
    engine::Ref<engine::PushButton> button;  // the single action button
    engine::Ref<engine::GameObject> coinIconHolder;
    engine::Ref<engine::Image> coinIcon, socialIcon;
    const char* activeCoinSprite = "gem";
    const char* inactiveCoinSprite = "gem";
    engine::Ref<engine::GameObject> playButtonContent, buyButtonContent, socialButtonContent, lockedButtonContent;
    engine::Ref<engine::PushButton> playButton;  // "try" for a boat with powers

    // --- State ---
    std::vector<engine::Ref<UIShipSkin>> generatedSkins;
    int shipCount = 0;
    ShipSkin* currentSkin = nullptr;
    engine::Ref<UIShipSkin> currentUISkin;
    engine::Vector2 distanceDotTarget{};
    ShipSkin* trySkin = nullptr;
    int previousPosition = 1;
    static inline bool hasNewShips = false;
    static inline std::string tryBoat;

    // --- Rules (static: the store, the interface and the cards share them) ---
    static bool IsOwned(const std::string& skinName);
    static bool IsSocial(ChallengeType type);
    // Sold for gems: a price above 0 and no social unlock.
    static bool SoldForGems(const ShipSkin& skin);
    // Not owned, sold for gems, and the gems cover the price.
    static bool CanBuyWithGems(const ShipSkin& skin);
    static bool OwnedFromStart(const ShipSkin& skin);
    // Adds every owned-from-start model of the catalogue missing from the list; true when any was.
    static bool AddOwnedFromStart();
    // Some catalogue model can be bought with the gems the player has.
    static bool AnyBoatToBuy();
    // Whether a rewarded video can be asked for now (an advertising layer is there).
    static bool VideoAvailable();

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Open(bool useAnimation, bool setPreviousMenu) override;
    void Close(bool useAnimation) override;
    void Refresh();
    void RefreshShipInfo();
    void UpdatePositionBar(UIShipSkin* skin);
    void PressBuyButton();
    void PressTryButton();
    void BuySkin(ShipSkin* targetSkin, bool boughtForGems);
    void UnlockSkin(ShipSkin* targetSkin);
    void BuySkinAfterSocial(ShipSkin* skin);
    void ShowUnlockEffect();
    void SelectBoatToPlay();
    void SwitchSkin(ShipSkin* newSkin);
    void TryBoat();
    void TryBoatSelected() override;
    UIShipSkin* CreateShopObject(engine::GameObject* parent, ShipSkin* ship, engine::CanvasGroup* CGroup);
    void ClearSkins();
    std::string GetBtnText(ChallengeType type) const;
    const char* GetIcon(ChallengeType type) const;
    const char* GetPowerIcon(BoatPower::Type type) const;

    // --- ui::ShopListener ---
    bool HasNewShips() const override { return hasNewShips; }
    void SetHasNewShips() override { hasNewShips = true; }
    void CreateShopObject(const std::string& skinName, engine::GameObject* parent,
                          engine::CanvasGroup* group) override;
    bool BuySkin(const std::string& skinName) override;
    void SetupShipCard(const std::string& skinName, engine::GameObject* card) override;
    void TryBoat(const std::string& skinName) override;

  private:
    void CullEntries();
};
