#pragma once
// A fuel can: taken like any item, with its effect; the fuel itself is booked by the boat.

#include "track/Item.h"

class FuelItem : public Item {
  public:
    void Collect() override;
};
