#pragma once
// The game's only link to the host's advertising layer: it sends JSON command messages to the host's
// current activity and runs the callback a screen left with it when the host reports the outcome.
// One bridge lives for the whole app (it survives scene loads); everything reaches it through
// Instance. Without a host (desktop) isOpen turns false and every request is a no-op whose callback
// never runs, so callers must never wait on an outcome.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/CallbackSlot.h"
#include "engine/core/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class HostClass;
class HostObject;
}  // namespace engine
class ExActivityListener;

class AdsManagerInfo : public engine::Component {
  public:
    // A command message: members in insertion order, all strings.
    using Message = std::vector<std::pair<std::string, std::string>>;

    static inline engine::Ref<AdsManagerInfo> Instance;
    // Host messages longer than this are refused unread.
    static constexpr size_t kMaxHostMessageBytes = 64 * 1024;
    // Longest wait for the switch service, seconds (> 0).
    static inline float requestTimeoutSeconds = 10.0f;

    std::shared_ptr<engine::HostClass> jc;   // the engine's player class on the host side
    std::shared_ptr<engine::HostObject> jo;  // the host's current activity; every command goes to it
    bool hasInit = false;
    CallbackSlot onRewardedSuccessful;
    CallbackSlot onRewardedFail;
    bool isOpen = true;

    void Awake() override;
    void OnDestroy() override;

    void PlayAdsVideo(std::function<void()> onSuccessful);
    void AddInsertScreenAds(std::function<void()> onSuccessful);
    void ShowBanner(std::function<void()> onSuccessful);
    void HideBanner(std::function<void()> onSuccessful);
    // Takes no action: a failed video never reports back.
    void PlayAdsVideoFail(std::function<void()> onFail);

    // Entry points the host may call by name ("ReceiveVideoReward", "ReceiveVideoFail").
    void ReceiveVideoReward();
    void ReceiveVideoFail();

    // One JSON message from the host, on the main thread.
    void ReceiveJavaMessage(const std::string& mes);
    void sendToNative(const Message& dic);
    void checkInit();

    // Asks the switch service for the switches in Const; start it with StartSequence.
    engine::Sequence RequestServer();

  private:
    void SendCommand(int cmd, std::function<void()> onSuccessful);
    std::shared_ptr<ExActivityListener> listener_;
};
