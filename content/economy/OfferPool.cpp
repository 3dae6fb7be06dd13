#include "content/economy/OfferPool.h"

namespace content {

std::vector<OfferData> DailyOfferPool() {
    using store::ButtonType;
    // Boats for their gem price (the catalogue's price is what the card asks). Once all are owned
    // the daily section stays hidden.
    std::vector<OfferData> pool;
    auto boat = [&pool](const char* name) {
        OfferData o;
        o.skin = name;
        o.buttonType = ButtonType::BuyWithGems;
        pool.push_back(o);
    };
    boat("Jetski1");
    boat("SpeedBoat");
    boat("SailingBoat");
    boat("Hovercraft");
    boat("TugBoatHarbour");
    boat("Ducky");
    return pool;
}

}  // namespace content
