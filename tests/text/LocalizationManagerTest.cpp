/*
 * Exercises loading a JSON word list and looking words up in it, with the game's own list and with
 * small lists written to a scratch folder. An environment variable points the loader at that
 * folder, so a list has to be written before it is loaded. Other cases feed JSON text straight to
 * a manager and skip the files. The singleton pointer and the environment outlive a single test,
 * so the fixture resets both around each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "text/LocalizationManager.h"
#include "tests/support/ScratchDataFolder.h"

namespace fs = std::filesystem;

namespace {

class LocalizationTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        LocalizationManager::instance.reset();
        folder_ = testing_support::NewScratchPath("loc");
        fs::create_directories(folder_ / "Localization");
    }
    void TearDown() override {
        // The environment belongs to the whole process. Left set, it would point later tests at a
        // folder that is deleted two lines below.
        unsetenv("WAKEFLIP_ASSETS");
        LocalizationManager::instance.reset();
        // NewScratchPath leaves removal to its caller, so the folder is deleted here.
        fs::remove_all(folder_);
        EngineTest::TearDown();
    }
    void WriteList(const std::string& name, const std::string& json) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a test asks for the file.
        std::ofstream(folder_ / "Localization" / name) << json;
        setenv("WAKEFLIP_ASSETS", folder_.c_str(), 1);
    }
    // Adding the component does not load the list yet; that happens when it starts, in the next
    // Step, or when a test calls LoadLocalizedText itself.
    static LocalizationManager* MakeManager(const std::string& name = "Localization") {
        return engine::GameObject::Create(name)->AddComponent<LocalizationManager>();
    }
    fs::path folder_;
};

TEST_F(LocalizationTest, LoadsPackagedListAtStart) {
    // The real resource, found from the source tree.
    LocalizationManager* m = MakeManager();
    EXPECT_FALSE(m->IsReady());
    EXPECT_EQ(m->GetLocalizedValue("PLAY"), "play") << "before loading, the lower-cased key";
    std::string loaded;
    // Matches lines that begin with "Data loaded": rfind with position 0 looks nowhere else. The
    // callback writes to a local variable, so it must be unsubscribed before the test returns.
    int sub = engine::Log::Subscribe([&](engine::LogLevel, const std::string& line) {
        if (line.rfind("Data loaded", 0) == 0) loaded = line;
    });
    Step();
    engine::Log::Unsubscribe(sub);
    ASSERT_TRUE(m->IsReady());
    EXPECT_EQ(m->GetLocalizedValue("PLAY"), "PLAY");
    EXPECT_EQ(m->GetLocalizedValue("level", {"7"}), "LEVEL 7");
    // The logged count must equal the size of the map, so the line reports entries kept after
    // loading.
    EXPECT_NE(loaded.find(std::to_string(m->localizedText->size()) + " entries"), std::string::npos)
        << loaded;
}

TEST_F(LocalizationTest, KeysIgnoreCaseAndPlaceholdersFillInOrder) {
    WriteList("test.json", R"({"items": [
        {"key": "Greeting", "value": "Hi {0}, you are {1}{2}"},
        {"key": "repeat", "value": "{0}+{0}={1}"}
    ]})");
    LocalizationManager* m = MakeManager();
    // An explicit load finishes within the call, so the list is ready without stepping a frame.
    m->LoadLocalizedText("test.json");
    ASSERT_TRUE(m->IsReady());
    EXPECT_EQ(m->GetLocalizedValue("GREETING", {"Ann", "2", "nd"}), "Hi Ann, you are 2nd");
    EXPECT_EQ(m->GetLocalizedValue("greeting", {"Ann"}), "Hi Ann, you are {1}{2}") << "unmatched stay";
    EXPECT_EQ(m->GetLocalizedValue("Repeat", {"1", "2"}), "1+1=2");
    // The first variable turns the text into "Hi {1}, you are {1}{2}". The second then replaces
    // both {1}, including the one just inserted, and {2} stays because there is no third variable.
    EXPECT_EQ(m->GetLocalizedValue("greeting", {"{1}", "x"}), "Hi x, you are x{2}")
        << "vars are applied one after another";
    EXPECT_EQ(m->GetLocalizedValue("absent"), "Localized text not found");
}

TEST_F(LocalizationTest, DamagedListsFallBackWithoutCrashing) {
    struct Case {
        const char* json;
        size_t entries;
    };
    // The count is what survives loading. A list of the wrong overall shape gives 0; in the fifth
    // row the entry without a value, the bare 7 and the numeric key are skipped and one is kept;
    // in the last row both keys fold to the same lower-case key.
    const Case cases[] = {
        {"", 0},
        {"{not json", 0},
        {R"({"items": 3})", 0},
        {R"([{"key": "a", "value": "b"}])", 0},
        {R"({"items": [{"key": "a"}, 7, {"key": 1, "value": "x"}, {"key": "ok", "value": "fine"}]})", 1},
        {R"({"items": [{"key": "Dup", "value": "first"}, {"key": "dup", "value": "second"}]})", 1},
    };
    for (const Case& c : cases) {
        // Built on the stack without a game object, so loading is tested apart from start-up and
        // the singleton.
        LocalizationManager m;
        m.LoadFromJson(c.json, "case");
        ASSERT_TRUE(m.IsReady()) << c.json;
        // Even a failed load leaves an empty map rather than no map. The check must come before
        // the size is read, since dereferencing an empty optional is undefined.
        ASSERT_TRUE(m.localizedText.has_value());
        EXPECT_EQ(m.localizedText->size(), c.entries) << c.json;
        EXPECT_EQ(m.GetLocalizedValue("missing"), m.missingTextString);
    }
    LocalizationManager m;
    m.LoadFromJson(R"({"items": [{"key": "Dup", "value": "first"}, {"key": "dup", "value": "second"}]})",
                   "d");
    // When keys collide after case folding, the earlier entry stays.
    EXPECT_EQ(m.GetLocalizedValue("DUP"), "first");
}

TEST_F(LocalizationTest, MissingFileOrEscapingNameGivesEmptyReadyList) {
    // Writing this list also points the loader at the scratch folder. It holds key "a", so the
    // fallback text below shows that nothing was picked up from it by mistake.
    WriteList("present.json", R"({"items": [{"key": "a", "value": "b"}]})");
    for (const char* name : {"absent.json", "../../etc/passwd", "/etc/passwd"}) {
        LocalizationManager* m = MakeManager();
        m->LoadLocalizedText(name);
        EXPECT_TRUE(m->IsReady()) << name;
        EXPECT_EQ(m->GetLocalizedValue("a"), "Localized text not found") << name;
    }
}

TEST_F(LocalizationTest, OneInstanceSurvivesSceneLoads) {
    // Loading this scene builds a second manager while the first is still alive.
    engine::SceneManager::Register("Game", [] { MakeManager("Second"); });
    LocalizationManager* first = MakeManager("First");
    Step();
    ASSERT_EQ(LocalizationManager::instance.get(), first);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
    // Gives the newcomer's destruction a frame to take effect before objects are looked up by
    // name.
    Step();
    EXPECT_EQ(LocalizationManager::instance.get(), first) << "the survivor keeps the role";
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr) << "the newcomer destroys its own object";
    EXPECT_NE(engine::GameObject::Find("First"), nullptr);
    EXPECT_EQ(engine::Engine::Get().FindObjectsOfType<LocalizationManager>().size(), 1u);
}

}  // namespace
