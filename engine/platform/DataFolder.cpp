#include "engine/platform/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

struct FolderState {
    std::string overrideDir;
    std::string resolved;
    bool resolvedOnce = false;
};

FolderState& State() {
    static FolderState s;
    return s;
}

std::string PlatformFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/wakeflip";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/wakeflip";
    return "./wakeflip-data";
}

bool SafeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    if (name.empty()) return false;
    fs::path p{std::string(name)};
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

void DataFolder::SetOverride(std::string dir) {
    State().overrideDir = std::move(dir);
    State().resolvedOnce = false;
}

void DataFolder::ResetForTests() {
    State().overrideDir.clear();
    State().resolvedOnce = false;
}

const std::string& DataFolder::Path() {
    FolderState& s = State();
    if (s.resolvedOnce) return s.resolved;
    s.resolvedOnce = true;
    std::string dir = s.overrideDir.empty() ? PlatformFolder() : s.overrideDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        Log::Error("Data folder \"", dir, "\" cannot be created (", ec.message(), "); progress will not be saved");
        s.resolved.clear();
    } else {
        s.resolved = dir;
    }
    return s.resolved;
}

std::string DataFolder::FullPath(std::string_view name) {
    if (!SafeName(name)) {
        Log::Error("Data folder: refused file name \"", name, "\"");
        return {};
    }
    const std::string& dir = Path();
    if (dir.empty()) return {};
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return dir + "/" + std::string(name);
}

bool DataFolder::WriteFile(std::string_view name, const std::vector<uint8_t>& bytes) {
    std::string path = FullPath(name);
    if (path.empty()) return false;
    // Flushed to the disk before the rename, so a power cut cannot leave an empty file behind.
    return AtomicFile::Replace(path, bytes);
}

bool DataFolder::WriteText(std::string_view name, std::string_view text) {
    return WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<std::vector<uint8_t>> DataFolder::ReadFile(std::string_view name) {
    std::string path = FullPath(name);
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        // A folder (or device) under a save's name would make the stream throw: treat it as missing.
        if (fs::exists(path, ec)) Log::Error("\"", path, "\" is not a file; ignoring it");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Reading \"", path, "\" failed");
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) {
    auto bytes = ReadFile(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool DataFolder::Exists(std::string_view name) {
    std::string path = FullPath(name);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool DataFolder::Delete(std::string_view name) {
    std::string path = FullPath(name);
    if (path.empty()) return false;
    std::error_code ec;
    fs::remove(path, ec);
    return !ec && !fs::exists(path, ec);
}

}  // namespace engine
