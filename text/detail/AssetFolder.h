#pragma once
// Where the packaged resources are: $WAKEFLIP_ASSETS when it names a folder, else an "assets" folder
// next to the executable or up to three folders above it (a build tree inside the source tree), or
// share/wakeflip/assets beside an installed bin/ folder, else
// "assets" in the working folder.

#include <optional>
#include <string>
#include <string_view>

namespace text::detail {

class AssetFolder {
  public:
    // The folder, or empty when none was found (logged once per call).
    static std::string Path();
    // The whole text of a resource, by a name relative to the folder ("Localization/enUS.json").
    // Names that would leave the folder are refused with a log line.
    static std::optional<std::string> ReadText(std::string_view name);
};

}  // namespace text::detail
