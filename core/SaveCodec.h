#pragma once
// The three save records in and out of MS-NRBF bytes. Decoding takes any faithful encoding of the
// records (the .NET runtime's own formatter included). Unknown members are ignored; a missing member
// or one of the wrong kind makes the whole file unusable, so a damaged file is never half applied.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/CurrentMissions.h"
#include "core/SaveData.h"
#include "core/ShopData.h"
#include "engine/serial/NrbfGraph.h"

class SaveCodec {
  public:
    // The library record naming the game's code library, as the .NET formatter would spell ours.
    static constexpr const char* kLibrary = "Wakeflip, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // The runtime's generic list of strings, which holds the owned boats.
    static constexpr const char* kStringList =
        "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";

    static engine::NrbfGraph ToGraph(const SaveData& record);
    static engine::NrbfGraph ToGraph(const ShopData& record);
    static engine::NrbfGraph ToGraph(const CurrentMissions& record);

    // Empty (with a log line) only if the writer refuses, which our own graphs never make it do.
    template <class Record>
    static std::vector<uint8_t> Encode(const Record& record) {
        return EncodeGraph(ToGraph(record));
    }

    // nullopt with the reason in *error for bytes that are not a stream of that record.
    static std::optional<SaveData> DecodeSaveData(std::span<const uint8_t> bytes,
                                                  std::string* error = nullptr);
    static std::optional<ShopData> DecodeShopData(std::span<const uint8_t> bytes,
                                                  std::string* error = nullptr);
    static std::optional<CurrentMissions> DecodeCurrentMissions(std::span<const uint8_t> bytes,
                                                                std::string* error = nullptr);

    // The same from an already decoded graph (the support tool reads a file once, then dispatches).
    static std::optional<SaveData> SaveDataFrom(const engine::NrbfGraph& g, std::string* error = nullptr);
    static std::optional<ShopData> ShopDataFrom(const engine::NrbfGraph& g, std::string* error = nullptr);
    static std::optional<CurrentMissions> CurrentMissionsFrom(const engine::NrbfGraph& g,
                                                              std::string* error = nullptr);

  private:
    static std::vector<uint8_t> EncodeGraph(const engine::NrbfGraph& g);
};
