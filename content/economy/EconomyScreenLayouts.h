#pragma once
// The content of the missions screen and the lucky find: the three mission rows (icon, words, bar,
// gem reward) and the box that shakes and bursts open. The interface scene's builders call these
// inside the screens' frames.

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/UiKit.h"

class LuckyFindScreen;
class MissionScreen;

namespace content {

// One mission row, 900 x 220 canvas units, with a MissionObjectUI on its root.
engine::TemplatePtr MissionRowTemplate(const engine::UiKitTheme& theme);
// Rows holder, countdown and buttons on `panel` (a popup panel about 960 x 1300), then the rows.
void BuildMissionScreenBody(MissionScreen& screen, engine::GameObject* panel, const engine::UiKitTheme& theme);
// The box layer (tap to open), the revealed reward with its icons, the collect button and the
// (unavailable) double offer, on `panel`.
void BuildLuckyFindBody(LuckyFindScreen& screen, engine::GameObject* panel, const engine::UiKitTheme& theme);

}  // namespace content
