#include "engine/platform/PlatformServices.h"

#include <cstdlib>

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

void PlatformServices::Start(const Settings& settings) {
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
