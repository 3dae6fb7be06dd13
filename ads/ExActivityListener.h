#pragma once
// The listener the bridge hands to the host. The host calls sendToGame from its own threads; the
// message is only queued here and handled on the main thread at the start of the next frame.

#include <string>

#include "engine/platform/HostBridge.h"

class ExActivityListener : public engine::HostListener {
  public:
    std::string interfaceName() const override;
    void sendToGame(const std::string& ss) override;
};
