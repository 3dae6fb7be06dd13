/*
 * Gives save tests their shared ground: a fixture that points the engine at a scratch folder,
 * resets Var and collects logged warnings, and a record filled with telling values. SetUp and
 * TearDown mirror each other, so neither files nor Var values pass from one test to the next. A
 * derived fixture with its own SetUp or TearDown has to call these as well.
 */
#pragma once
// A private data folder and a clean Var for each save test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Prefs.h"
#include "core/SaveData.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/ScratchDataFolder.h"

class SaveTest : public ::testing::Test {
  protected:
    std::string dir;
    std::vector<std::string> warnings;
    int listener = 0;

    void SetUp() override {
        dir = testing_support::NewScratchPath("save").string();
        std::filesystem::remove_all(dir);
        // Closed before the folder changes, so that the store can't stay open on the previous
        // test's folder.
        engine::KeyValueStore::CloseShared();
        engine::DataFolder::SetOverride(dir);
        ResetVar();
        // Keeps lines of Warning level and above. The callback holds this fixture's address, so
        // TearDown must unsubscribe it before the fixture is gone.
        listener = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) warnings.push_back(line);
        });
    }
    void TearDown() override {
        engine::Log::Unsubscribe(listener);
        engine::KeyValueStore::CloseShared();
        engine::DataFolder::ResetForTests();
        std::filesystem::remove_all(dir);
        ResetVar();
    }

    // Var as a fresh launch has it (the fields the save files touch).
    static void ResetVar() {
        // The record's defaults go in first. The values below are set afterwards, since applying
        // the record would overwrite those it also holds.
        SaveData{}.ApplyData();
        Var::tutorialCompleted = false;
        Var::recievedUpdate2 = false;
        Var::selectedShipName = Var::defaultiOSShip;
        Var::boughtShips.clear();
        Var::score = 5;
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    // A file that can't be opened gives an empty vector, not an error.
    std::vector<uint8_t> Bytes(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // SetUp only removes the folder, so it may not exist yet when a test puts its first file
        // there.
        std::filesystem::create_directories(dir);
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    bool Logged(const std::string& part) const {
        for (const auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
};

// A record in which every field differs from its record default, and from every other field.
inline SaveData DistinctSaveData() {
    SaveData r;
    int i = 0;
    r.ForEachField([&](const char*, auto& field) {
        // Counts fields of every type, so a number tells its position: an int in tenth place
        // becomes 1010, a floating-point field in third place 3.25. The added 0.25 is exact in
        // binary, which lets tests compare with ==.
        ++i;
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>)
            field = !field;
        else if constexpr (std::is_same_v<T, std::string>)
            field = "Boat" + std::to_string(i);
        else if constexpr (std::is_same_v<T, int>)
            field = 1000 + i;
        else
            field = static_cast<T>(i) + static_cast<T>(0.25);
    });
    // Loading clamps these to what play can reach; distinct values inside their ranges.
    r.timesUpgradedInLevel = 4;
    r.speedLevel = 7;
    r.lastDay = 300;
    r.missionDate = 321;
    return r;
}
