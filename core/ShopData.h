#pragma once
// The shop file's record: names of the owned boat models (object names of the models).

#include <string>
#include <vector>

struct ShopData {
    std::vector<std::string> boughtShips;

    bool operator==(const ShopData&) const = default;
};
