/*
 * Checks the progress record on its way between Var, the SaveData struct and the binary file.
 * ApplyData copies a record into Var and CreateSaveData gathers one from it, while SaveCodec turns
 * a record into bytes and back. The cases cover the full round trip, the places where loading or
 * saving departs from a plain copy, agreement with a file from the .NET formatter, and streams
 * that must be refused.
 */
#include <gtest/gtest.h>

#include "core/SaveCodec.h"
#include "core/SaveData.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "tests/core/SaveTestSupport.h"
#include "tests/engine/serial/NrbfTestSupport.h"

namespace {

using SaveDataTest = SaveTest;

TEST_F(SaveDataTest, EveryFieldSurvivesSaveAndLoadThroughVar) {
    SaveData stored = DistinctSaveData();
    stored.tutorialCompleted = true;  // forced on load; make it match so the whole record compares
    stored.ApplyData();
    Var::SaveData();
    // Wipes the values ApplyData put into Var, so what is compared below must have come from the
    // file.
    ResetVar();
    Var::LoadData();

    SaveData back;
    back.CreateSaveData();
    // The fields that do not mirror Var keep their record defaults on both paths.
    SaveData expected = stored;
    // These three are not taken from Var when a record is gathered, so the distinct values stored
    // above do not come back.
    expected.adsEnabled = true;
    expected.recievedUpdate2 = true;
    expected.bestFlipsInJump = 0;
    EXPECT_EQ(back, expected);
    int fields = 0;
    back.ForEachField([&](const char*, const auto&) { ++fields; });
    // The visitor has to reach as many fields as the record declares; one it skipped would be
    // missing from code that relies on the visit.
    EXPECT_EQ(fields, SaveData::kFieldCount);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveDataTest, MemberNamesTypesAndOrderMatchTheDotNetFormatter) {
    auto dotnet = engine::NrbfReader::Read(nrbf_test::ReadFixture("dotnet-save.bin"));
    ASSERT_TRUE(dotnet) << dotnet.error;
    auto ours = engine::NrbfReader::Read(SaveCodec::Encode(SaveData{}));
    ASSERT_TRUE(ours) << ours.error;
    const auto* a = dotnet.graph->RootClass();
    const auto* b = ours.graph->RootClass();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->name, a->name);
    EXPECT_EQ(b->library, a->library);
    // The vectors are compared in order, so moving a field in the record fails here even when its
    // name and type stay the same.
    EXPECT_EQ(b->memberNames, a->memberNames);
    EXPECT_EQ(b->memberTypes, a->memberTypes);
    EXPECT_EQ(b->memberNames.size(), 74u);
}

TEST_F(SaveDataTest, ReadsAFileWrittenByTheDotNetFormatter) {
    auto record = SaveCodec::DecodeSaveData(nrbf_test::ReadFixture("dotnet-save.bin"));
    ASSERT_TRUE(record);
    // Values as MakeFixtures.cs sets them.
    EXPECT_TRUE(record->harrowGdprOptIn);
    EXPECT_EQ(record->selectedShipName, "Speedster2");
    EXPECT_EQ(record->tempSelectedShip, "Speedster2");  // the formatter wrote a reference to the same string
    EXPECT_EQ(record->timesUpgradedInLevel, 4);
    // The fractions in this test, such as .5, .25 and .125, are exact in binary, so plain equality
    // is right and a rounded value would fail.
    EXPECT_EQ(record->bestEndOfRunScore, 12345.5);
    EXPECT_EQ(record->bestFlipsInJump, 3);
    EXPECT_EQ(record->totalScore, 9876543.25);
    EXPECT_EQ(record->secondCurrency, 777);
    EXPECT_EQ(record->boostLevel, 8);
    EXPECT_EQ(record->totalDistance, 123456.125);
    // Decoding returns what the file says. The rule that the tutorial counts as completed belongs
    // to ApplyData, which is not called here.
    EXPECT_FALSE(record->tutorialCompleted);
    EXPECT_EQ(record->currentYear, 2026);
    EXPECT_EQ(record->controlSensitivity, 2750.5f);
    EXPECT_EQ(record->missionDate, 199);
    EXPECT_EQ(record->sinkInARow, -51);
    EXPECT_EQ(record->timesBumpedOppenentTotal, 2147483647);
    EXPECT_TRUE(record->brindleTwitterFollow);
    EXPECT_FALSE(record->harrowTwitterFollow);
    EXPECT_TRUE(record->harrowInstagramFollow);
}

// Each case edits a default record, sends it through the bytes and applies it, then looks at Var.
// The pair of controlSensitivity cases marks the edge of that rule: 0 is replaced by 3300, while a
// value as small as 0.5 is kept.
TEST_F(SaveDataTest, LoadRulesThatDifferFromAPlainCopy) {
    struct Case {
        const char* what;
        void (*edit)(SaveData&);
        bool (*check)();
    };
    const Case cases[] = {
        {"a stored controlSensitivity of 0 loads as 3300", [](SaveData& r) { r.controlSensitivity = 0; },
         [] { return Var::controlSensitivity == 3300.0f; }},
        {"another controlSensitivity is kept", [](SaveData& r) { r.controlSensitivity = 0.5f; },
         [] { return Var::controlSensitivity == 0.5f; }},
        {"the tutorial counts as completed", [](SaveData& r) { r.tutorialCompleted = false; },
         [] { return Var::tutorialCompleted; }},
        {"the boat-list migration counts as done", [](SaveData& r) { r.recievedUpdate2 = false; },
         [] { return Var::recievedUpdate2; }},
    };
    for (const auto& c : cases) {
        // Var is static, so without this a value applied by the previous case could satisfy the
        // check.
        ResetVar();
        SaveData r;
        c.edit(r);
        auto decoded = SaveCodec::DecodeSaveData(SaveCodec::Encode(r));
        ASSERT_TRUE(decoded) << c.what;
        decoded->ApplyData();
        EXPECT_TRUE(c.check()) << c.what;
    }
}

TEST_F(SaveDataTest, FieldsWithoutAVarMirrorAreAlwaysWrittenWithTheirDefaults) {
    SaveData fromFile;
    fromFile.bestFlipsInJump = 9;
    fromFile.adsEnabled = false;
    fromFile.recievedUpdate2 = false;
    fromFile.ApplyData();
    Var::recievedUpdate2 = false;  // what Var holds does not reach the file either
    SaveData written;
    // Gathers from Var after a record with other values was applied: the 9 in bestFlipsInJump must
    // come out as 0, and both flags as true.
    written.CreateSaveData();
    EXPECT_EQ(written.bestFlipsInJump, 0);
    EXPECT_TRUE(written.adsEnabled);
    EXPECT_TRUE(written.recievedUpdate2);
}

TEST_F(SaveDataTest, SavingTwiceWritesIdenticalFiles) {
    DistinctSaveData().ApplyData();
    Var::SaveData();
    auto first = Bytes("saveData.bin");
    Var::SaveData();
    // Without this, two missing files would compare as equal and the test would pass.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(Bytes("saveData.bin"), first);
}

TEST_F(SaveDataTest, UnusableStreamsAreRefusedWhole) {
    SaveData r = DistinctSaveData();
    // Starts from a valid graph and spoils one thing per copy, so a refusal can be traced to that
    // change. The member's type and value are replaced together to keep the stream well formed.
    engine::NrbfGraph wrongKind = SaveCodec::ToGraph(r);
    auto& root = std::get<engine::NrbfClass>(wrongKind.nodes[0]);
    root.memberTypes[13] = engine::NrbfMemberType::String();  // totalScore as text
    root.values[13] = engine::NrbfValue::String("lots");
    engine::NrbfGraph missing = SaveCodec::ToGraph(r);
    auto& m = std::get<engine::NrbfClass>(missing.nodes[0]);
    // Names, types and values are parallel lists, so the same index goes from all three; otherwise
    // the members after it would be paired with the wrong types.
    m.memberNames.erase(m.memberNames.begin() + 14);  // no secondCurrency
    m.memberTypes.erase(m.memberTypes.begin() + 14);
    m.values.erase(m.values.begin() + 14);
    engine::NrbfGraph renamed = SaveCodec::ToGraph(r);
    std::get<engine::NrbfClass>(renamed.nodes[0]).name = "ShopData";
    for (auto* g : {&wrongKind, &missing, &renamed}) {
        std::vector<uint8_t> bytes;
        // The writer has to accept the altered graphs, which shows that the refusal below comes
        // from the decoder's own checks on the record.
        ASSERT_TRUE(engine::NrbfWriter::Write(*g, bytes));
        std::string error;
        EXPECT_FALSE(SaveCodec::DecodeSaveData(bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
