#pragma once
// One boat model of the catalogue as the run core sees it: the model's object name (the boat's
// identity in saves and missions) and the model itself, whose class belongs to boats/.

#include <memory>
#include <string>

class ShipSkin;

struct ShipSkinEntry {
    std::string name;  // object name of the model, e.g. "Jetski4"
    std::shared_ptr<ShipSkin> skin;
};
