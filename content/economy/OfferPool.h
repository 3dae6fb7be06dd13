#pragma once
// The gem store's daily offer pool: one is drawn each time the store opens, among those still
// available (a boat offer goes once the boat is owned).

#include <vector>

#include "economy/OfferData.h"

namespace content {

std::vector<OfferData> DailyOfferPool();

}  // namespace content
