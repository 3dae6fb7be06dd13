// `cmake --install` of this build into a scratch prefix, then the installed game run from there, as
// a player who installed it would: from another folder, with no WAKEFLIP_ASSETS.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/ScratchDataFolder.h"
#include "tests/support/ShellRun.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Ran;
using testing_support::ReadAll;
using testing_support::Shell;

// Single quotes keep spaces and dollar signs in a path from being read by the shell.
std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

TEST(InstallTest, TheInstalledGameSitsInTheXdgPlacesAndPlaysFromThere) {
    // build/tests/test_app: the build folder is two up.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    // This is the script that cmake --install runs. Without it the path worked out above is not a
    // build folder, and nothing below would mean anything.
    ASSERT_TRUE(fs::exists(build / "cmake_install.cmake")) << build;
    testing_support::ScratchFolder prefix("prefix");
    testing_support::ScratchFolder elsewhere("cwd");
    // The prefix given here overrides the configured one, so the system's own folders are left
    // alone.
    const Ran install = Shell("cmake --install " + Quote(build) + " --prefix " + Quote(prefix.path()));
    ASSERT_EQ(install.code, 0) << install.output;

    const fs::path bin = prefix.path() / "bin" / "wakeflip";
    const fs::path share = prefix.path() / "share";
    ASSERT_TRUE(fs::exists(bin));
    EXPECT_TRUE((fs::status(bin).permissions() & fs::perms::owner_exec) != fs::perms::none);
    EXPECT_TRUE(fs::exists(share / "wakeflip" / "assets" / "Localization" / "enUS.json"));
    const std::string desktop = ReadAll(share / "applications" / "wakeflip.desktop");
    // The line breaks in the patterns make them match whole lines: "\nExec=wakeflip\n" does not
    // accept Exec=wakeflip with arguments, nor a TryExec line. The header has no break before it
    // because it may open the file, and Categories has none after it so that more categories may
    // follow.
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Wakeflip\n", "\nExec=wakeflip\n",
                             "\nIcon=wakeflip\n", "\nCategories=Game;"})
        EXPECT_NE(desktop.find(line), std::string::npos) << "the menu entry lacks " << line;
    const std::string icon = ReadAll(share / "icons" / "hicolor" / "scalable" / "apps" / "wakeflip.svg");
    EXPECT_NE(icon.find("<svg"), std::string::npos);
    EXPECT_NE(icon.find("</svg>"), std::string::npos);
    // The validator is an extra check, made only on machines that have it.
    if (Shell("command -v desktop-file-validate").code == 0) {
        const Ran valid = Shell("desktop-file-validate " + Quote(share / "applications" / "wakeflip.desktop"));
        EXPECT_EQ(valid.code, 0) << valid.output;
    }

    // From a folder with no assets in it, a race played through to its report.
    const fs::path report = elsewhere.path() / "report.jsonl";
    // env -u removes an assets path set in the tester's shell, which would hide a failure to find
    // the installed ones. The offscreen and null drivers let the game run with no display or sound
    // device, and --data-dir keeps its saves in the scratch folder.
    const Ran ran = Shell("cd " + Quote(elsewhere.path()) +
                          " && env -u WAKEFLIP_ASSETS SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + Quote(bin) +
                          " --headless --autoplay --races 1 --seed 5 --data-dir " +
                          Quote(elsewhere.path() / "data") + " --report " + Quote(report));
    EXPECT_EQ(ran.code, 0) << ran.output;
    EXPECT_EQ(ran.output.find("no assets folder found"), std::string::npos) << ran.output;
    // A result in the report shows that the race was played to its end, which the exit code alone
    // does not.
    EXPECT_NE(ReadAll(report).find("\"result\":"), std::string::npos) << ran.output;
}

}  // namespace
