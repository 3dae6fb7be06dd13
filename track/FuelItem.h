#pragma once
// A fuel can: taken like any item, with its effect and removal; it pays nothing of its own.

#include "track/Item.h"

class FuelItem : public Item {};
