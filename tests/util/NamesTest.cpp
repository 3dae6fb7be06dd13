#include <gtest/gtest.h>

#include "util/Names.h"

namespace {

using namespace Brindle::Names;

TEST(Names, SameIgnoringCaseFoldsOnlyAsciiLetters) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Jetski4", "JETSKI4", true},
        {"speedboat", "SpeedBoat", true},
        {"", "", true},
        {"Jetski4", "Jetski", false},    // a prefix is not the name
        {"Jetski4 ", "Jetski4", false},  // nor is a padded one
        {"[a]", "{A}", false},           // '[' and '{' are 32 apart but not letters
        {"@", "`", false},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false},  // non-ASCII bytes must match exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << '"' << c.a << "\" vs \"" << c.b << '"';
        EXPECT_EQ(SameIgnoringCase(c.b, c.a), c.same) << "symmetric";
    }
}

TEST(Names, LowerAndContains) {
    EXPECT_EQ(ToLower("Big Bouy 2 (Clone)"), "big bouy 2 (clone)");
    EXPECT_EQ(ToLower("\xC3\x89Z"), "\xC3\x89z");
    EXPECT_TRUE(ContainsIgnoringCase("Small BOUY 1 variant", "small bouy 1"));
    EXPECT_TRUE(ContainsIgnoringCase("anything", ""));
    EXPECT_FALSE(ContainsIgnoringCase("net", "net trap"));
}

}  // namespace
