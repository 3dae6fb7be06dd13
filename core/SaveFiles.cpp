#include "core/SaveFiles.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "core/Prefs.h"
#include "core/SaveCodec.h"
#include "core/Var.h"
#include "core/detail/SaveWriter.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"

using engine::DataFolder;
using engine::Log;

namespace {

// True when the file already holds exactly these bytes. Every save is flushed to the disk before
// it replaces the file, so such a file is already safe; writing it again would cost two flushes and
// a rename for nothing (the game saves unchanged progress several times a race, on every scene
// load among them). Anything unusual (absent, not a plain file, unreadable, another size) says no.
bool SameAsOnDisk(std::string_view name, const std::vector<uint8_t>& bytes) {
    const std::string path = DataFolder::FullPath(name);
    if (path.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size != bytes.size()) return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> disk(bytes.size());
    if (!in.read(reinterpret_cast<char*>(disk.data()), static_cast<std::streamsize>(disk.size())))
        return false;
    return disk == bytes && in.peek() == std::ifstream::traits_type::eof();
}

bool WriteNow(std::string_view name, const std::vector<uint8_t>& bytes, const char* what) {
    if (SameAsOnDisk(name, bytes)) return true;
    if (!DataFolder::WriteFile(name, bytes)) {
        Log::Error("Save: writing the ", what, " \"", name, "\" failed; the previous file is unchanged");
        return false;
    }
    return true;
}

std::unique_ptr<detail::SaveWriter>& Writer() {
    static std::unique_ptr<detail::SaveWriter> writer;
    return writer;
}

// `what` names the file kind in log lines: a string literal.
bool WriteBytes(std::string_view name, std::vector<uint8_t> bytes, const char* what) {
    if (bytes.empty()) {
        Log::Error("Save: ", what, " could not be encoded; \"", name, "\" is left as it was");
        return false;
    }
    // A file held unreadable is refused with one line for the launch, not one for every save.
    if (DataFolder::IsHeld(name)) return DataFolder::WriteFile(name, bytes);
    if (auto& writer = Writer()) {
        writer->Submit([name = std::string(name), bytes = std::move(bytes), what] {
            return WriteNow(name, bytes, what);
        });
        return true;
    }
    return WriteNow(name, bytes, what);
}

// The file whole, or nothing with the reason logged. A file that is there but cannot be read is
// left alone (the data folder refuses to write over it); one far too large was moved aside unread.
std::optional<std::vector<uint8_t>> ReadWhole(std::string_view name, const char* what, bool* unusable) {
    SaveFiles::Flush();
    engine::FileRead file = DataFolder::Read(name);
    *unusable = file.state != engine::FileState::Missing && file.state != engine::FileState::Loaded;
    switch (file.state) {
        case engine::FileState::Loaded:
            return std::move(file.bytes);
        case engine::FileState::Missing:
            break;
        case engine::FileState::Unreadable:
            Log::Error("Save: the ", what, " \"", DataFolder::FullPath(name),
                       "\" cannot be read: ", file.problem,
                       ". It stays where it is and this launch does not save over it");
            break;
        case engine::FileState::TooLarge:
            Log::Error("Save: the ", what, " \"", DataFolder::FullPath(name),
                       "\" is too large to be a save: ", file.problem);
            break;
    }
    return std::nullopt;
}

// Reads a progress or shop file; one that cannot be decoded is moved aside.
template <class Record, class Decode>
SaveFileRead ReadGuarded(std::string_view name, const char* what, Record& out, Decode&& decode) {
    bool unusable = false;
    auto bytes = ReadWhole(name, what, &unusable);
    if (!bytes) {
        if (!unusable) return SaveFileRead::Absent;
        Log::Warning("Save: playing on from defaults without the ", what);
        return SaveFileRead::Damaged;
    }
    std::string error;
    std::optional<Record> record = decode(*bytes, &error);
    if (record) {
        out = std::move(*record);
        return SaveFileRead::Loaded;
    }
    std::string aside = SaveFiles::MoveAside(name);
    Log::Error("Save: the ", what, " \"", name, "\" is damaged (", error, "); ",
               aside.empty() ? std::string("it could not be moved aside") : "kept as \"" + aside + "\"",
               "; starting from defaults");
    return SaveFileRead::Damaged;
}

int ImportInt(std::string_view key, int fallback) {
    int64_t v = engine::KeyValueStore::Shared().GetInt(key, fallback);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        Log::Warning("Save import: \"", key, "\" holds ", v, ", out of range; using ", fallback);
        return fallback;
    }
    return static_cast<int>(v);
}

}  // namespace

bool SaveFiles::WriteProgress(const SaveData& record) {
    return WriteBytes(Var::savePath, SaveCodec::Encode(record), "progress file");
}

SaveFileRead SaveFiles::ReadProgress(SaveData& out) {
    return ReadGuarded(Var::savePath, "progress file", out,
                       [](const auto& b, std::string* e) { return SaveCodec::DecodeSaveData(b, e); });
}

bool SaveFiles::WriteShop(const ShopData& record) {
    return WriteBytes(Var::shopSaveString, SaveCodec::Encode(record), "shop file");
}

SaveFileRead SaveFiles::ReadShop(ShopData& out) {
    return ReadGuarded(Var::shopSaveString, "shop file", out,
                       [](const auto& b, std::string* e) { return SaveCodec::DecodeShopData(b, e); });
}

bool SaveFiles::WriteMissions(const CurrentMissions& record) {
    return WriteBytes(Var::missionSaveString, SaveCodec::Encode(record), "mission file");
}

std::optional<CurrentMissions> SaveFiles::ReadMissions() {
    bool unusable = false;
    auto bytes = ReadWhole(Var::missionSaveString, "mission file", &unusable);
    if (!bytes) {
        if (unusable) Log::Warning("Save: new missions will be drawn for this launch");
        return std::nullopt;
    }
    std::string error;
    std::optional<CurrentMissions> record = SaveCodec::DecodeCurrentMissions(*bytes, &error);
    if (!record) {
        // Kept for support like a damaged progress file; the next set drawn writes a fresh one.
        std::string aside = SaveFiles::MoveAside(Var::missionSaveString);
        Log::Warning("Save: the mission file is unusable (", error, "); ",
                     aside.empty() ? std::string("it could not be moved aside") : "kept as \"" + aside + "\"",
                     "; new missions will be drawn");
    }
    return record;
}

std::string SaveFiles::MoveAside(std::string_view name) {
    Flush();
    return DataFolder::MoveAside(name);
}

void SaveFiles::WriteInBackground(bool on) {
    auto& writer = Writer();
    if (on == static_cast<bool>(writer)) return;
    // Destroying the writer writes what it still holds first.
    writer = on ? std::make_unique<detail::SaveWriter>() : nullptr;
}

bool SaveFiles::Flush() {
    auto& writer = Writer();
    return writer ? writer->Flush() : true;
}

void SaveFiles::ImportOlderKeys() {
    auto& kv = engine::KeyValueStore::Shared();
    using Brindle::Prefs;
    Var::selectedShipName = kv.GetString("selectedShipName", Var::defaultAndroidShip);
    Var::recievedUpdate2 = Prefs::GetBool("recievedUpdate2", 0);
    Var::bestEndOfRunScore = Prefs::GetDouble("bestEndOfRunScore", 0);
    Var::bestFlipsInRun = ImportInt("bestFlipsInRun", 0);
    Var::perfectLandingStreak = ImportInt("perfectLandingStreak", 0);
    Var::gameCount = ImportInt("gameCount", 0);
    Var::missionsSeen = ImportInt("missionsSeen", 0);
    Var::flipCount = ImportInt("totalFlips", 0);
    Var::startingLevel = ImportInt("startingLevel", 0);
    Var::totalScore = Prefs::GetDouble("totalScore", 0);
    Var::secondCurrency = ImportInt("secondCurrency", 0);
    Var::totalDistance = Prefs::GetDouble("totalDistance", 0);
    Var::speedLevel = ImportInt("speedLevel", 1);
    Var::boostLevel = ImportInt("fuelTankLevel", 1);
    Var::earningLevel = ImportInt("flipPointLevel", 1);
    Var::offlinePointLevel = ImportInt("offlinePointLevel", 1);
    Var::bestDistance = Prefs::GetDouble("bestDistance", 0);
    Var::bestTravelDistance = Prefs::GetDouble("bestTravelDistance", 0);
    Var::tutorialCompleted = Prefs::GetBool("tutorialCompleted", 0);
}
