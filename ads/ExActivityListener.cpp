#include "ads/ExActivityListener.h"

#include "ads/AdsManagerInfo.h"
#include "ads/Const.h"
#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"

std::string ExActivityListener::interfaceName() const {
    return Const::HOST_LISTENER_INTERFACE;
}

void ExActivityListener::sendToGame(const std::string& ss) {
    // The log line is written on the main thread too: log listeners (the debug console) are game
    // code and take no locks.
    engine::MainThreadQueue::Get().Post([ss] {
        constexpr size_t kMaxLogged = 2048;  // a flooding host must not flood the log too
        if (ss.size() <= kMaxLogged)
            engine::Log::Info("==============", ss);
        else
            engine::Log::Info("==============", ss.substr(0, kMaxLogged), "... (", ss.size(), " bytes)");
        if (AdsManagerInfo* bridge = AdsManagerInfo::Instance.get())
            bridge->ReceiveJavaMessage(ss);
        else
            engine::Log::Warning("Host message arrived with no advertising bridge; dropped");
    });
}
