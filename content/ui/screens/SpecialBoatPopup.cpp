/*
 * Builds the offer popup and hands its movable parts to the DuckyPopup component, which keeps the
 * handles and receives the clicks. The close and buy handlers both call that component through a
 * raw pointer; it sits on the root object the frame hangs under.
 */
#include "content/ui/screens/Screens.h"
#include "engine/ui/UiKit.h"
#include "ui/DuckyPopup.h"
#include "ui/GuiControl.h"

namespace content::ui {

using engine::GameObject;
using engine::UiKit;

// The offer of the boat the player has just tried: its card, the price in gems and a buy button.
GameObject* BuildSpecialBoatPopup(const ScreenContext& c) {
    auto* popup = MakeScreen<::ui::DuckyPopup>(c, "SpecialBoatPopup");
    GameObject* s = popup->gameObject();
    ::ui::DuckyPopup* self = popup;
    PopupParts parts = PopupFrame(c, s, "SPECIAL OFFER", {900, 1150}, [self] { self->CloseButton(); });
    GameObject* p = parts.panel->gameObject();
    GameObject* holder = UiKit::Element(p, "Graphics", {0.5f, 0.5f}, {0, 60}, {700, 620}).gameObject();
    popup->graphicsHolder = holder;
    popup->shipSkin = UiKit::Panel(holder, "BoatCard", {0.5f, 0.5f}, {}, {640, 600}, c.theme.card)->gameObject();
    // At 700 wide against the card's 640, the glow reaches 30 units past each side, and its 0.25
    // alpha keeps it faint.
    engine::Image* glow = UiKit::Icon(holder, "Gradient", "circle", {0.5f, 0.5f}, {}, {700, 700},
                                      engine::Color(1, 0.85f, 0.3f, 0.25f));
    popup->gradient = glow->gameObject();
    // The caption stays empty because the face gets its own gem icon and price label below.
    engine::PushButton* buy =
        UiKit::Button(p, "Buy", "", {0.5f, 0}, {0, 150}, {520, 160}, c.theme.positiveButton);
    buy->onClick.AddListener([self] { self->BuyButton(); });
    GameObject* face = buy->face->gameObject();
    popup->gemIcon = UiKit::Icon(face, "Gem", "gem", {0.5f, 0.5f}, {-120, 0}, {96, 96})->gameObject();
    popup->buyButtonText = UiKit::Label(face, "Price", "0", {0.5f, 0.5f}, {50, 0}, {260, 110}, c.theme.button);
    GameObject* effect = UiKit::Icon(p, "BuyEffect", "star", {0.5f, 0.5f}, {0, 60}, {300, 300})->gameObject();
    // Switched off before the popup receives it, so the star is not showing when the screen is
    // first built.
    effect->SetActive(false);
    popup->buyEffect = effect;
    return s;
}

}  // namespace content::ui
