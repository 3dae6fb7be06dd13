#include "engine/platform/PlatformServices.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/RemoteConfig.h"

namespace engine {

PlatformServices::Settings PlatformServices::Settings::FromEnvironment() {
    Settings s;
    if (const char* v = std::getenv("WAKEFLIP_REMOTE_CONFIG_URL")) s.remoteConfigUrl = v;
    if (const char* v = std::getenv("WAKEFLIP_ANALYTICS_URL")) s.analyticsUploadUrl = v;
    return s;
}

namespace {

// glibc gives every thread that allocates its own heap (up to eight a core), and each keeps the
// memory it once used: the software GL driver's dozen rasteriser threads alone held about 9 MB
// that way. Two heaps, one for the main thread and one shared by the rest, hold the same data;
// those threads allocate rarely, so sharing costs them nothing measurable. Set before the first
// service (or driver) thread starts, so no thread has a heap of its own yet.
void ShareAllocatorHeaps() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace

void PlatformServices::Start(const Settings& settings) {
    ShareAllocatorHeaps();
    MainThreadQueue::Get();  // joins the frame loop from the main thread
    Analytics::Config analytics;
    analytics.uploadUrl = settings.analyticsUploadUrl;
    Analytics::Start(analytics);
    RemoteConfig::Fetch(settings.remoteConfigUrl);
}

void PlatformServices::Stop() {
    Analytics::Stop();
    HttpClient::Get().Shutdown();
    Haptics::Release();
}

}  // namespace engine
