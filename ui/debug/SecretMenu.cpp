/*
 * Counts clicks on a hidden button and, past the threshold, fills and opens the version panel.
 */
#include "ui/debug/SecretMenu.h"

void SecretMenu::SecretButtonClick() {
    if (!ui::DevTools::enabled()) return;
    // Equality still counts: with clicksNeeded at 5, six clicks only raise the counter and the
    // seventh opens the panel.
    if (clickCount <= clicksNeeded) {
        ++clickCount;
        return;
    }
    if (secretMenu) secretMenu->SetActive(true);
    if (versionText) versionText->text = VersionString();
}

std::string SecretMenu::VersionString() const {
    return "Version:\nDate: " + versionInfo.buildDate + " " + versionInfo.buildTime +
           "\nBuild device:" + versionInfo.buildDevice + "\nBuild number:" + versionInfo.buildCount +
           "\nSettings version: " + std::to_string(settingsVersion);
}
