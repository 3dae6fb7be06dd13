/*
 * Checks the bilingual word table behind Lang against expectations written out here. The key list
 * says which entries the Chinese and English columns must hold, a few full rows pin the texts
 * themselves, and the last test covers lookups that find nothing. The tests share one Lang object
 * for the life of the process, so a change to its language flag carries over into whatever runs
 * next. A test that switches the flag has to switch it back.
 */
#include <gtest/gtest.h>

#include "text/Lang.h"

namespace {

// The full set of keys, not a sample: the sizes of both columns are compared with the length of
// this array. Adding or removing a word in the table means doing the same here, and a key listed
// twice would make the array longer than the maps and fail the size checks.
const char* const kKeys[] = {"COIN VALUE",
                             "FLIP BOOST",
                             "WATCH",
                             "UPGRADE",
                             "SETTINGS",
                             "SOUND",
                             "VIBRATION",
                             "SENSITIVITY",
                             "BOAT COLLECTION",
                             "WHOOPS",
                             "DRAG TO CONTROL BOAT IN AIR",
                             "REWARD",
                             "COLLECT",
                             "RELEASE TO STOP FLIPPING",
                             "MORE FLIPS GIVE HIGHER SPEED BOOST",
                             "WIN THE RACE TO ADVANCE",
                             "TRY",
                             "BUY",
                             "BOOST",
                             "SUPER FLIP",
                             "DEBUG CONSOLE",
                             "RAMP JUMP BOOST",
                             "TUTORIAL SLOWDOWN",
                             "AIR SENSITIVITY",
                             "ACCELERATION",
                             "MINIMUM SPEED",
                             "MAX TURN ANGLE",
                             "DRAG",
                             "SPEED MULTIPLIER",
                             "GEMS",
                             "TODAY'S MISSIONS",
                             "NEW MISSIONS AVAILABLE",
                             "NEXT",
                             "OK",
                             "NEW MISSIONS IN",
                             "NEW TRACK UNLOCKED",
                             "PRACTICE RACE",
                             "SHIP UNLOCKED",
                             "LOVE THE GAME",
                             "RATE",
                             "NOTHANK",
                             "PLAY",
                             "PRACTICE COMPLETE",
                             "POSITION",
                             "LUCKY FIND",
                             "GET",
                             "TAP TO OPEN",
                             "HOLD FOR SPEED",
                             "HOLD TO FLIP",
                             "RELEASE NOW",
                             "TIMES",
                             "STORE",
                             "MISSIONS",
                             "LEVEL",
                             "LOADING",
                             "TAP TO PLAY",
                             "QUIT GAME",
                             "YES",
                             "NO",
                             "REVIVE",
                             "OFFLINE EARNINGS",
                             "UNSINKABLE",
                             "UNSINKABLE DESC",
                             "SPECIAL OFFER",
                             "PLEASE WAIT"};

TEST(Lang, EveryKeyHasBothColumnsAndNothingElse) {
    Lang& lang = Lang::Instance();
    // Two calls must hand out the same object, or a language change made through one reference
    // would be missed by readers of the other.
    EXPECT_EQ(&lang, &Lang::Instance());
    for (const char* key : kKeys) {
        // These two stop the test on an absent key, because the at() calls below would throw for
        // it.
        ASSERT_TRUE(lang.cn.count(key)) << key;
        ASSERT_TRUE(lang.eng.count(key)) << key;
        EXPECT_FALSE(lang.cn.at(key).empty()) << key;
        EXPECT_NE(lang.cn.at(key), lang.eng.at(key)) << key << ": the Chinese column must not repeat English";
    }
    // The loop has shown that the listed keys are present. Equal sizes then prove that neither
    // column holds an extra one.
    EXPECT_EQ(lang.cn.size(), std::size(kKeys));
    EXPECT_EQ(lang.eng.size(), std::size(kKeys));
}

TEST(Lang, ChineseColumnInUse) {
    struct Case {
        const char* key;
        const char* cn;
        const char* eng;
    };
    // Keys are identifiers, not always the displayed text: WHOOPS reads "Whoops!" and TIMES reads
    // "times" in English. Changing a text in the table therefore needs a change here too.
    const Case cases[] = {
        {"COIN VALUE", "金币价值", "COIN VALUE"},
        {"WHOOPS", "哎呀！", "Whoops!"},
        {"NEXT", "再来一次", "NEXT"},
        {"NOTHANK", "不了，谢谢", "No, Thanks"},
        {"PRACTICE COMPLETE", "练习完成!", "PRACTICE COMPLETE!"},
        {"HOLD TO FLIP", "暂存", "HOLD TO FLIP"},
        {"TIMES", "次", "times"},
    };
    Lang& lang = Lang::Instance();
    // getWord reads the column this flag selects, so the comparisons with the Chinese texts below
    // mean something just while it is true.
    ASSERT_TRUE(lang.isCn);
    for (const Case& c : cases) {
        EXPECT_EQ(lang.getWord(c.key), c.cn) << c.key;
        EXPECT_EQ(lang.eng.at(c.key), c.eng) << c.key;
    }
}

TEST(Lang, MissingAndWrongCaseKeysShowMarker) {
    Lang& lang = Lang::Instance();
    // Lookup is exact: a doubled space or a different letter case counts as another key and gives
    // the marker text.
    const char* missing[] = {"", "COIN  VALUE", "coin value", "Coin Value", "NO SUCH WORD"};
    for (const char* key : missing)
        EXPECT_EQ(lang.getWord(key), "404Nofund") << '"' << key << '"';
    // Switches the shared object to English. The checks up to the restoring line are EXPECT, not
    // ASSERT, so a failed one still lets the flag go back to true for later tests.
    lang.isCn = false;
    EXPECT_EQ(lang.getWord("WHOOPS"), "Whoops!");
    EXPECT_EQ(lang.getWord("whoops"), "404Nofund");
    lang.isCn = true;
}

}  // namespace
