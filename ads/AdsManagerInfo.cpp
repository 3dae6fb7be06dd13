/*
 * Turns advertising requests into JSON command messages for the host and routes the host's answers
 * back into the pending callbacks. Awake comes first: it finds the host's activity, hands it the
 * listener and sends the init command, or closes the bridge through isOpen when there is no
 * activity. The show and hide calls go through SendCommand, which stores the callback in
 * onRewardedSuccessful and then sends; ReceiveJavaMessage later takes that callback out and runs
 * it. RequestServer is a separate sequence that sets the switches in Const over HTTP and does not
 * use the host.
 */
#include "ads/AdsManagerInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>

#include "ads/Const.h"
#include "ads/ExActivityListener.h"
#include "ads/ServerData.h"
#include "ads/detail/DecimalText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThreadQueue.h"

using engine::Log;

namespace {

constexpr size_t kMaxLoggedBody = 2048;

// Shortens a text for the log and appends its full length: a 3000-byte body becomes its first 2048
// bytes followed by "... (3000 bytes)". The cut counts bytes, not characters.
std::string ForLog(const std::string& s) {
    if (s.size() <= kMaxLoggedBody) return s;
    return s.substr(0, kMaxLoggedBody) + "... (" + std::to_string(s.size()) + " bytes)";
}

// A host message is a JSON object whose members are all strings.
std::optional<std::map<std::string, std::string>> DecodeStringMap(const std::string& text) {
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value, which the next line tests.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    std::map<std::string, std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // One member of another type refuses the whole message: {"cmd":"8"} gives one entry,
        // {"cmd":8} gives none.
        if (!it.value().is_string()) return std::nullopt;
        out[it.key()] = it.value().get<std::string>();
    }
    return out;
}

}  // namespace

void AdsManagerInfo::Awake() {
    // A bridge that is already being destroyed does not count as existing, so its successor can
    // take over Instance before the old one is gone.
    if (AdsManagerInfo* other = Instance.get(); other && other != this && !other->isDestroying()) {
        // A scene that carries a bridge again must not register a second listener with the host.
        Log::Info("Advertising bridge already exists; the duplicate removes itself");
        engine::Object::Destroy(this);
        return;
    }
    Instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // Registered before the isOpen test below, so both names can be invoked even when there is no
    // host.
    RegisterInvokable("ReceiveVideoReward", [this] { ReceiveVideoReward(); });
    RegisterInvokable("ReceiveVideoFail", [this] { ReceiveVideoFail(); });
    if (!isOpen) return;

    jc = engine::HostBridge::FindClass(Const::HOST_PLAYER_CLASS);
    // jo stays null both when the class is not found and when its field yields no object; the
    // branch below handles the two cases alike.
    if (jc) jo = jc->GetStatic(Const::HOST_ACTIVITY_FIELD);
    if (!jo) {
        Log::Info("No host advertising layer here; advertising requests are ignored");
        jc.reset();
        isOpen = false;
        return;
    }
    // The queue registers itself with the frame loop on first use: that must happen here, on the main
    // thread, and not on the host's thread when its first message arrives.
    engine::MainThreadQueue::Get();
    listener_ = std::make_shared<ExActivityListener>();
    bool accepted = false;
    try {
        // A throw leaves accepted false, so it ends in the same warning as a refusal. The bridge
        // stays open in both cases and commands are still sent.
        accepted = jo->setListener(listener_);
    } catch (const std::exception& e) {
        Log::Error("Host setListener failed: ", e.what());
    }
    if (!accepted) Log::Warning("Host did not take the advertising listener; no ad outcome will arrive");
    // Comes after setListener, so that the listener is offered before the host is told to start
    // its advertising.
    checkInit();
}

void AdsManagerInfo::OnDestroy() {
    // A duplicate that removed itself in Awake also gets here; the comparison keeps it from
    // clearing the reference to the surviving bridge.
    if (Instance.get() == this) Instance.reset();
}

void AdsManagerInfo::checkInit() {
    Log::Info("==================================checkInit ", hasInit ? "True" : "False");
    if (hasInit) return;
    // Set before sending, so the init command is attempted once per bridge; a send that the host
    // refuses is not repeated by a later call.
    hasInit = true;
    sendToNative(
        {{"cmd", std::to_string(Const::NATIVE_CMD_INIT_AD)}, {"exit", Const::forceToExit ? "1" : "0"}});
}

void AdsManagerInfo::sendToNative(const Message& dic) {
    // jo is tested as well because isOpen starts out true, before Awake has looked for a host.
    if (!isOpen || !jo) return;
    // The ordered variant writes the members in the order of the Message; a plain nlohmann::json
    // object would sort them by key.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : dic)
        j[k] = v;
    // Replace invalid UTF-8 rather than throw: a message must never take the frame down.
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    try {
        if (!jo->receiveGameMessage(text)) Log::Warning("Host refused the message ", text);
    } catch (const std::exception& e) {
        Log::Error("Host receiveGameMessage failed: ", e.what());
    }
}

void AdsManagerInfo::SendCommand(int cmd, std::function<void()> onSuccessful) {
    if (!isOpen) return;
    // Stored before the command goes out, so that an answer cannot find the slot still empty. The
    // four request methods share this one slot: a new request replaces a callback that is still
    // pending, and an empty function clears it.
    onRewardedSuccessful.Set(std::move(onSuccessful));
    sendToNative({{"cmd", std::to_string(cmd)}});
}

void AdsManagerInfo::PlayAdsVideo(std::function<void()> onSuccessful) {
    SendCommand(Const::CMD_SHOW_VIEDO, std::move(onSuccessful));
}
void AdsManagerInfo::AddInsertScreenAds(std::function<void()> onSuccessful) {
    SendCommand(Const::CMD_SHOW_INTERSTITIAL, std::move(onSuccessful));
}
void AdsManagerInfo::ShowBanner(std::function<void()> onSuccessful) {
    SendCommand(Const::CMD_SHOW_BANNER, std::move(onSuccessful));
}
void AdsManagerInfo::HideBanner(std::function<void()> onSuccessful) {
    SendCommand(Const::CMD_HIDE_BANNER, std::move(onSuccessful));
}
void AdsManagerInfo::PlayAdsVideoFail(std::function<void()>) {}

void AdsManagerInfo::ReceiveVideoReward() {
    onRewardedSuccessful.RunAndClear();
}
void AdsManagerInfo::ReceiveVideoFail() {
    onRewardedFail.RunAndClear();
}

void AdsManagerInfo::ReceiveJavaMessage(const std::string& mes) {
    if (mes.size() > kMaxHostMessageBytes) {
        Log::Warning("======================ReceiveJavaMessage erro (", mes.size(), " bytes, too long)");
        return;
    }
    auto msg = DecodeStringMap(mes);
    if (!msg) {
        Log::Warning("======================ReceiveJavaMessage erro ", mes);
        return;
    }
    auto cmdIt = msg->find("cmd");
    // A missing "cmd" and one that is not an integer both end as no command. " 7" reads as 7,
    // while "7.0" is refused.
    std::optional<int> cmd = cmdIt == msg->end() ? std::nullopt : ads_detail::ParseDecimalInt(cmdIt->second);
    if (!cmd) {
        Log::Warning("Host message without a usable \"cmd\" ignored: ", mes);
        return;
    }
    auto flagIt = msg->find(Const::FLAG);
    // Only the exact text "1" is success; a missing flag counts as failure. Unlike the command
    // number, the flag is not trimmed, so " 1" is no success either.
    bool success = flagIt != msg->end() && flagIt->second == Const::FLAG_TRUE;
    switch (*cmd) {
        case Const::CMD_CLOSE_VIEDO:
            // An unsuccessful video runs nothing: its reward stays pending until the next request.
            if (success) onRewardedSuccessful.RunAndClear();
            break;
        // Here failure has its own callback: {"cmd":"9","flag":"0"} runs onRewardedFail and leaves
        // onRewardedSuccessful pending, while flag "1" does the reverse.
        case Const::CMD_CLOSE_INTERSTITIAL:
            if (success)
                onRewardedSuccessful.RunAndClear();
            else
                onRewardedFail.RunAndClear();
            break;
        default:
            Log::Info("Host message with command ", *cmd, " ignored");
            break;
    }
}

engine::Sequence AdsManagerInfo::RequestServer() {
    if (Const::SERVER_URL.empty()) {
        Log::Info("Switch service: no address set; switches keep their values");
        co_return;
    }
    engine::HttpRequest req;
    req.method = engine::HttpRequest::Method::Post;
    req.url = Const::SERVER_URL;
    req.form = {{"gameid", std::to_string(Const::GAME_ID)},
                {"platid", std::to_string(Const::PLAT_ID)},
                {"versionnumber", std::to_string(Const::VERSION_CODE)}};
    req.timeoutSeconds = requestTimeoutSeconds;
    // Connecting may take at most 5 seconds and never longer than the whole request: a timeout of
    // 10 gives 5, a timeout of 3 gives 3.
    req.connectTimeoutSeconds = std::min(requestTimeoutSeconds, 5.0f);
    req.maxReplyBytes = 64 * 1024;
    // Shared between the sequence and the completion callback: if the sequence is dropped while
    // the request is under way, the callback's copy keeps the memory it writes to alive.
    auto reply = std::make_shared<std::optional<engine::HttpResponse>>();
    if (!engine::HttpClient::Get().Send(std::move(req),
                                        [reply](const engine::HttpResponse& r) { *reply = r; }))
        co_return;
    // The condition sees the reply through a plain pointer: GCC 12 frees the captures of a lambda
    // made inside a co_await expression while the sequence still holds it (use after free).
    const std::optional<engine::HttpResponse>* arrived = reply.get();
    co_await engine::WaitUntil([arrived] { return arrived->has_value(); });

    // Refers into the shared reply, which the local pointer keeps alive until the sequence ends.
    const engine::HttpResponse& res = **reply;
    if (!res.transportOk) {
        Log::Warning("Switch service request failed: ", res.error);
        co_return;
    }
    Log::Info("===================", ForLog(res.body));
    if (!res.ok()) {
        Log::Warning("Switch service answered ", res.status, "; switches keep their values");
        co_return;
    }
    std::string why;
    // The whole body is decoded before Apply touches a switch, so a refused reply cannot leave the
    // switches half changed.
    auto data = ServerData::Decode(res.body, &why);
    if (!data) {
        Log::Warning("Switch service reply refused (", why, "); switches keep their values");
        co_return;
    }
    data->Apply();
}
