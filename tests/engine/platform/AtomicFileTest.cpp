#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/platform/AtomicFile.h"
#include "tests/support/ScratchDataFolder.h"

using engine::AtomicFile;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::span<const uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(AtomicFile, OldContentSurvivesUntilTheRename) {
    fs::path dir = testing_support::NewScratchPath("atomic");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "saveData.bin").string();

    ASSERT_TRUE(AtomicFile::Replace(path, Span("old progress")));
    ASSERT_TRUE(AtomicFile::WriteTemp(path, Span("new")));  // a crash here...
    EXPECT_EQ(Slurp(path), "old progress");                 // ...leaves the old file whole
    EXPECT_EQ(Slurp(AtomicFile::TempPath(path)), "new");
    ASSERT_TRUE(AtomicFile::Commit(path));
    EXPECT_EQ(Slurp(path), "new");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPath(path)));

    EXPECT_FALSE(AtomicFile::Commit(path)) << "nothing to commit";
    EXPECT_EQ(Slurp(path), "new");
    EXPECT_FALSE(AtomicFile::Replace((dir / "missing" / "x.bin").string(), Span("y")));
    fs::remove_all(dir);
}

}  // namespace
