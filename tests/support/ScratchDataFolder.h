#pragma once
// A data folder of the test's own under the system's temporary folder: empty when the fixture is
// made, gone when it is destroyed, so saves and caches never meet another test's or a player's.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/DataFolder.h"

namespace testing_support {

class ScratchDataFolder {
  public:
    explicit ScratchDataFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("wakeflip-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        engine::DataFolder::SetOverride(path_.string());
    }
    ~ScratchDataFolder() {
        engine::DataFolder::ResetForTests();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
