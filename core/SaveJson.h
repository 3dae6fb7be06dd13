#pragma once
// The save files as readable JSON, for support staff and testers (wakeflip-tool save dump/write):
//
//   {"record": "SaveData", "fields": {"harrowGdprOptIn": false, "adsEnabled": true, ...}}
//   {"record": "ShopData", "fields": {"boughtShips": ["Jetski4"]}}
//   {"record": "CurrentMissions", "fields": {"missions": [{"challenge": "TotalFlips",
//       "challangeCompleteValue": 50, "complete": false, "reward": 10}, ...]}}
//
// Fields come in file order; a null string is JSON null. Writing back accepts the same shape:
// fields left out keep their record defaults, unknown field names and values of the wrong kind are
// refused, so a typo never silently becomes a default.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SaveJson {
  public:
    // Pretty-printed JSON of a progress, shop or mission file; nullopt with the reason in *error.
    static std::optional<std::string> Dump(std::span<const uint8_t> file, std::string* error = nullptr);
    // The file bytes for a JSON text of the shape above; nullopt with the reason in *error.
    static std::optional<std::vector<uint8_t>> Parse(std::string_view json, std::string* error = nullptr);
};
