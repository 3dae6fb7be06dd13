#pragma once
// The link to a host application that embeds the game (the phone builds' native layer). The host's
// classes are registered by name; a registered class hands out the host objects held in its static
// fields, and those objects take messages from the game and a listener that the host calls back.
//
// Desktop builds register no host class, so a lookup finds none and every service that needs the
// host stays off. Tests register an in-process host that answers from its own thread.
//
// Hazard: the host may call a HostListener from any of its threads, at any time, even while the game
// is tearing down. A listener must only hand the message over (MainThreadQueue) and return.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class HostListener {
  public:
    virtual ~HostListener() = default;
    // The host-side name of the interface this listener implements.
    virtual std::string interfaceName() const = 0;
    virtual void sendToGame(const std::string& message) = 0;
};

class HostObject {
  public:
    virtual ~HostObject() = default;
    // Both return false when the host refused or failed the call.
    virtual bool setListener(std::shared_ptr<HostListener> listener) = 0;
    virtual bool receiveGameMessage(const std::string& message) = 0;
};

class HostClass {
  public:
    virtual ~HostClass() = default;
    // The object in the named static field, or none.
    virtual std::shared_ptr<HostObject> GetStatic(std::string_view field) = 0;
};

class HostBridge {
  public:
    static void RegisterClass(std::string name, std::shared_ptr<HostClass> cls);
    static void UnregisterClass(std::string_view name);
    // None when no host is attached or it has no such class.
    static std::shared_ptr<HostClass> FindClass(std::string_view name);
    static void ResetForTests();
};

}  // namespace engine
