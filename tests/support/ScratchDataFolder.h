#pragma once
// Scratch space of the test's own under the system's temporary folder, so saves, caches and pictures
// never meet another test's, another copy of the suite's or a player's.
//
// ScratchFolder: a fresh, empty folder, made with mkdtemp, so its name is unique per test, per
// process and per machine (two suites run at once, or one test binary running every case in one
// process, never share one); gone when the object is destroyed.
// ScratchDataFolder: a ScratchFolder that is also the engine's data folder while it lives.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/DataFolder.h"

namespace testing_support {

// The running test's "Suite.Name", kept to characters that are safe in a file name.
inline std::string CurrentTestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
    // Parameterised names can be long; a folder name has to stay well inside the file system's limit.
    if (name.size() > 96) name.resize(96);
    return name;
}

// A new, empty folder, unique per test, per process and per machine (mkdtemp picks the last part).
// The caller removes it; ScratchFolder does that on its own.
inline std::filesystem::path NewScratchPath(const std::string& name) {
    std::string pattern =
        (std::filesystem::temp_directory_path() /
         ("wakeflip-" + name + "-" + CurrentTestName() + "-" + std::to_string(::getpid()) + "-XXXXXX"))
            .string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("no scratch folder at " + pattern);
    return std::filesystem::path(buf.data());
}

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name = "scratch") : path_(NewScratchPath(name)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A file inside the folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Where a gallery test leaves a picture for a person to look at: in $WAKEFLIP_GALLERY_DIR when that
// is set (kept), else in a scratch folder of this process that goes at exit, so two suites running
// at once never write over each other's pictures.
inline std::string GalleryPicture(const std::string& name) {
    if (const char* dir = std::getenv("WAKEFLIP_GALLERY_DIR"); dir && *dir) {
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        return (std::filesystem::path(dir) / name).string();
    }
    static ScratchFolder pictures("gallery");
    return pictures.file(name);
}

class ScratchDataFolder {
  public:
    explicit ScratchDataFolder(const std::string& name) : folder_(name) {
        engine::DataFolder::SetOverride(folder_.path().string());
    }
    ~ScratchDataFolder() { engine::DataFolder::ResetForTests(); }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.file(name); }

  private:
    ScratchFolder folder_;
};

}  // namespace testing_support
