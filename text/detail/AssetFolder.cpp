/*
 * Finds the resource folder and reads whole files from it. ReadText checks the name, asks Path for
 * the folder and opens the file below it; Path keeps no result, so each read searches again.
 * Failures are logged and come back as an empty string from Path and as nullopt from ReadText.
 */
#include "text/detail/AssetFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace text::detail {

namespace {

bool IsFolder(const fs::path& p) {
    // With an error_code, a path that cannot be examined gives false instead of an exception.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool SafeName(std::string_view name) {
    // Joining an absolute name to the folder would discard the folder, and an embedded null would
    // cut the name short on opening.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : fs::path(std::string(name)))
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string AssetFolder::Path() {
    if (const char* env = std::getenv("WAKEFLIP_ASSETS"); env && *env) {
        if (IsFolder(env)) return env;
        engine::Log::Warning("Assets: WAKEFLIP_ASSETS=\"", env, "\" is not a folder; looking elsewhere");
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // For /opt/x/bin/wakeflip this tries /opt/x/bin, /opt/x, /opt and /. The root is its own
        // parent, so the test at the end of the body stops a shallow path from repeating it.
        for (int up = 0; up <= 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
            if (IsFolder(dir / "assets")) return (dir / "assets").string();
            // Installed: <prefix>/bin/wakeflip finds <prefix>/share/wakeflip/assets.
            if (IsFolder(dir / "share/wakeflip/assets")) return (dir / "share/wakeflip/assets").string();
            if (dir == dir.root_path()) break;
        }
    }
    if (IsFolder("assets")) return fs::absolute("assets", ec).string();
    engine::Log::Error("Assets: no assets folder found (set WAKEFLIP_ASSETS)");
    return {};
}

std::optional<std::string> AssetFolder::ReadText(std::string_view name) {
    if (!SafeName(name)) {
        engine::Log::Error("Assets: refused resource name \"", name, "\"");
        return std::nullopt;
    }
    const std::string folder = Path();
    if (folder.empty()) return std::nullopt;
    std::ifstream in(fs::path(folder) / std::string(name), std::ios::binary);
    if (!in) {
        engine::Log::Error("Assets: cannot open \"", name, "\" in ", folder);
        return std::nullopt;
    }
    // An empty file gives an empty string, not nullopt.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace text::detail
