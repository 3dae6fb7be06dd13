#pragma once
// One offer of the gem store: the coins, gems or boat it gives and how the player takes it. Offers of
// the daily pool are data (content/economy/OfferPool); the free-gems and video-gems offers are
// made by the store itself from Var's tuning.

#include <string>

class ShipSkin;

namespace store {

// How an offer is taken. 0 is not used by the store's offers.
enum class ButtonType : int { None = 0, Free = 1, WatchAd = 2, BuyWithGems = 3 };
// The card's size: Small 226 x 303, Medium 474 x 303, Wide 722 x 321 (canvas units at the store's
// own scale).
enum class Design : int { Small = 0, Medium = 1, Wide = 2 };

}  // namespace store

enum class CardColorType : int { Blue = 0, Purple = 1, Gold = 2, Gray = 3 };

struct OfferData {
    int coins = 0;
    int gems = 0;
    std::string skin;  // model name of the boat given or offered; empty for none
    store::ButtonType buttonType = store::ButtonType::Free;
    bool timedOffer = false;          // comes back after a wait
    float offerWaitTimeHours = 4.0f;  // the wait, hours

    // False only for an offer of a boat the player already owns.
    bool IsAvailable() const;
    // The catalogue's record of the offered boat; null without a boat or a catalogue.
    ShipSkin* Skin() const;
};
