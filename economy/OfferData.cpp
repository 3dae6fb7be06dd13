/*
 * Tells whether an offer's boat is still unowned and finds its catalogue record; both methods
 * treat an empty skin name as an offer without a boat.
 */
#include "economy/OfferData.h"

#include <algorithm>
#include <cctype>

#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"

namespace {

// The cast to unsigned char keeps tolower defined for bytes above 127.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool OfferData::IsAvailable() const {
    if (skin.empty()) return true;
    return std::none_of(Var::boughtShips.begin(), Var::boughtShips.end(),
                        [this](const std::string& owned) { return SameName(owned, skin); });
}

ShipSkin* OfferData::Skin() const {
    if (skin.empty()) return nullptr;
    GameLogic* logic = The::gameLogic.get();
    return logic ? logic->GetSkinByName(skin) : nullptr;
}
