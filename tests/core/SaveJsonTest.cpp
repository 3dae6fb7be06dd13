/*
 * Checks the JSON view of save files in both directions. Encoded records go through Dump to text
 * and through Parse back to bytes, and the bytes must match exactly. Stored fixture files show
 * which names, values and field order the text carries. The last test feeds Parse text that
 * doesn't fit a record and wants a refusal with a message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/SaveCodec.h"
#include "core/SaveJson.h"
#include "tests/core/SaveTestSupport.h"
#include "tests/engine/serial/NrbfTestSupport.h"

namespace {

TEST(SaveJson, DumpThenWriteGivesBackTheSameFile) {
    CurrentMissions missions;
    missions.missions[1] = {ChallengeType::PlayDaysInARow, 7, true, 30};
    missions.missions[2].challenge =
        static_cast<ChallengeType>(99);  // outside the enumeration: kept as a number
    const std::vector<std::vector<uint8_t>> files = {
        SaveCodec::Encode(DistinctSaveData()),
        SaveCodec::Encode(SaveData{}),
        SaveCodec::Encode(ShopData{{"Jetski4", "快艇"}}),
        SaveCodec::Encode(missions),
    };
    for (const auto& bytes : files) {
        std::string error;
        auto json = SaveJson::Dump(bytes, &error);
        // ASSERT rather than EXPECT, since the next step dereferences the result.
        ASSERT_TRUE(json) << error;
        auto back = SaveJson::Parse(*json, &error);
        ASSERT_TRUE(back) << error << "\n" << *json;
        EXPECT_EQ(*back, bytes) << *json;
    }
}

TEST(SaveJson, DumpShowsRecordFieldNamesAndValuesInFileOrder) {
    auto json = SaveJson::Dump(nrbf_test::ReadFixture("dotnet-save.bin"));
    ASSERT_TRUE(json);
    // ordered_json keeps the keys in the order of the text. Plain json sorts them, so begin()
    // would give the alphabetically first field instead of the first one in the file.
    auto doc = nlohmann::ordered_json::parse(*json);
    EXPECT_EQ(doc["record"], "SaveData");
    EXPECT_EQ(doc["fields"].size(), 74u);
    EXPECT_EQ(doc["fields"].begin().key(), "harrowGdprOptIn");
    EXPECT_EQ(doc["fields"]["secondCurrency"], 777);
    EXPECT_EQ(doc["fields"]["selectedShipName"], "Speedster2");

    auto missions = nlohmann::json::parse(*SaveJson::Dump(nrbf_test::ReadFixture("dotnet-missions.bin")));
    EXPECT_EQ(missions["fields"]["missions"][1]["challenge"], "RampJumps");
    EXPECT_EQ(missions["fields"]["missions"][1]["challangeCompleteValue"], 12.5);

    std::string error;
    EXPECT_FALSE(SaveJson::Dump(std::vector<uint8_t>{1, 2, 3}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(SaveJson, WriteRefusesWhatWouldSilentlyBecomeADefault) {
    // Each text breaks one rule, such as a misspelled field, a fraction for a whole number or two
    // missions where three are needed. 4294967296 is 2^32, which cut to 32 bits would turn into 0.
    const char* bad[] = {
        "not json",
        R"({"fields": {}})",
        R"({"record": "Other", "fields": {}})",
        R"({"record": "SaveData", "fields": {"totalScor": 5}})",
        R"({"record": "SaveData", "fields": {"secondCurrency": 1.5}})",
        R"({"record": "SaveData", "fields": {"secondCurrency": 4294967296}})",
        R"({"record": "SaveData", "fields": {"tutorialCompleted": 1}})",
        R"({"record": "ShopData", "fields": {"boughtShips": ["a", 2]}})",
        R"({"record": "CurrentMissions", "fields": {"missions": [{}, {}]}})",
        R"({"record": "CurrentMissions", "fields": {"missions": [{"challenge": "Flying"}, {}, {}]}})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(SaveJson::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // A field left out is allowed, unlike an unknown one, and keeps its record default.
    auto partial = SaveJson::Parse(R"({"record": "SaveData", "fields": {"secondCurrency": 12}})");
    ASSERT_TRUE(partial);
    SaveData expected;
    expected.secondCurrency = 12;
    EXPECT_EQ(SaveCodec::DecodeSaveData(*partial), expected);
}

}  // namespace
