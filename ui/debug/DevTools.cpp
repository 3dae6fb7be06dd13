#include "ui/debug/DevTools.h"

// The build system passes these for this file only, so a new configure rebuilds one file.
#ifndef WAKEFLIP_DEV_BUILD
#define WAKEFLIP_DEV_BUILD 0
#endif
#ifndef WAKEFLIP_BUILD_DATE
#define WAKEFLIP_BUILD_DATE "unknown"
#endif
#ifndef WAKEFLIP_BUILD_TIME
#define WAKEFLIP_BUILD_TIME "unknown"
#endif
#ifndef WAKEFLIP_BUILD_DEVICE
#define WAKEFLIP_BUILD_DEVICE "unknown"
#endif
#ifndef WAKEFLIP_BUILD_COUNT
#define WAKEFLIP_BUILD_COUNT "0"
#endif

namespace ui {

bool DevTools::developmentBuild() {
    return WAKEFLIP_DEV_BUILD != 0;
}

DevTools::BuildInfo DevTools::versionInfo() {
    return {WAKEFLIP_BUILD_DATE, WAKEFLIP_BUILD_TIME, WAKEFLIP_BUILD_DEVICE, WAKEFLIP_BUILD_COUNT};
}

}  // namespace ui
