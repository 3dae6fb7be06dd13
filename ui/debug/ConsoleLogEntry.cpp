#include "ui/debug/ConsoleLogEntry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Brindle {

void ConsoleLogEntry::SetText(const std::string& text) {
    if (textField) textField->text = text;
}

void ConsoleLogEntry::StartFlash() {
    StartFlashFrom(engine::Time::unscaledTime());
}

void ConsoleLogEntry::StartFlashFrom(float arrivedAt) {
    flashStart_ = arrivedAt;
    flashT_ = (engine::Time::unscaledTime() - flashStart_) * kFlashSpeed;
    if (flashT_ >= 1.0f) {
        if (flashImage) flashImage->gameObject()->SetActive(false);
        return;
    }
    flashT_ = std::max(flashT_, 0.0f);
    if (flashImage) {
        flashImage->color = engine::Color(1, 1, 1, kFlashAlpha * (1.0f - flashT_));
        flashImage->gameObject()->SetActive(true);
    }
}

void ConsoleLogEntry::RefreshBackground() {
    SetShaded(transform().GetSiblingIndex() % 2 == 1);
}

void ConsoleLogEntry::SetShaded(bool shaded) {
    if (background && background->enabled() != shaded) background->setEnabled(shaded);
}

void ConsoleLogEntry::Update() {
    if (flashT_ >= 1.0f) return;
    // From the moment of arrival in unscaled time: rows arriving while the game is paused (F9)
    // still flash, and rows that arrived while the panel was closed have finished when it opens.
    flashT_ = (engine::Time::unscaledTime() - flashStart_) * kFlashSpeed;
    if (!flashImage) return;
    if (flashT_ >= 1.0f) {
        flashImage->gameObject()->SetActive(false);
        return;
    }
    flashImage->color = engine::Color(1, 1, 1, kFlashAlpha * (1.0f - flashT_));
}

}  // namespace Brindle
