#pragma once
// The look of every Wakeflip screen, in one place: colours, type sizes and widget measures on the
// 1080 x 1920 reference canvas. Screens take their looks from Theme(); change a colour here, not in
// a screen.

#include "engine/core/Color.h"
#include "engine/ui/UiKit.h"

namespace ui {

using engine::Color;

// Colours (sRGB).
inline constexpr Color kPanel = Color(0x1E / 255.0f, 0x3A / 255.0f, 0x5F / 255.0f, 0.92f);
inline constexpr Color kCard = Color::FromHex(0x2B5080);
inline constexpr Color kDim = Color(0, 0, 0, 0.55f);
inline constexpr Color kMainTop = Color::FromHex(0xFF8A1F);
inline constexpr Color kMainBottom = Color::FromHex(0xF26B0F);
inline constexpr Color kMainLip = Color::FromHex(0xB84A06);
inline constexpr Color kPositive = Color::FromHex(0x49D35B);
inline constexpr Color kPositiveLip = Color::FromHex(0x2B9A3C);
inline constexpr Color kSecondary = Color::FromHex(0x3CC8F0);
inline constexpr Color kSecondaryLip = Color::FromHex(0x1F86B0);
inline constexpr Color kNegative = Color::FromHex(0xFF4D5E);
inline constexpr Color kNegativeLip = Color::FromHex(0xB8323F);  // darker of the same red, for its lip
inline constexpr Color kDisabled = Color::FromHex(0x9AA5B1);
inline constexpr Color kDisabledLip = Color::FromHex(0x6B7682);
inline constexpr Color kCoin = Color::FromHex(0xFFC93C);
inline constexpr Color kCoinRim = Color::FromHex(0xE09A1A);
inline constexpr Color kGemTop = Color::FromHex(0x39D5FF);
inline constexpr Color kGemBottom = Color::FromHex(0x2A7BFF);
inline constexpr Color kGemRim = Color::FromHex(0x1A4FB0);
inline constexpr Color kText = Color::white();
inline constexpr Color kTextOnLight = Color::FromHex(0x1E2A38);
inline constexpr Color kTextShadow = Color(0, 0, 0, 0.35f);
inline constexpr Color kTrack = Color(0, 0, 0, 0.35f);

// Type sizes, canvas units.
inline constexpr float kTitleSize = 96, kHeadingSize = 72, kButtonSize = 64, kCounterSize = 60,
                       kBodySize = 44, kSmallSize = 34;
inline constexpr float kShadowDrop = 6;  // the drop shadow under white text over the scene

// Layout and widget measures, canvas units.
inline constexpr float kSafeMargin = 48, kEdgeClear = 24, kTouchTarget = 120, kButtonGap = 24;
inline constexpr float kButtonLip = 12, kButtonPress = 8;

// Motion, seconds.
inline constexpr float kOpenDuration = 0.24f, kCloseDuration = 0.2f, kFlashDuration = 0.2f;
inline constexpr float kFlashPeak = 1.15f;
inline constexpr float kCountUpMin = 0.6f, kCountUpMax = 1.2f;

inline engine::LabelStyle Label(float size, bool bold, bool shadow) {
    engine::LabelStyle s;
    s.size = size;
    s.bold = bold;
    s.color = kText;
    s.shadow = shadow;
    s.shadowColor = kTextShadow;
    s.shadowOffset = {0, -kShadowDrop};
    s.minSize = kSmallSize * 0.6f;
    return s;
}

inline engine::ButtonStyle Button(Color top, Color bottom, Color lip, Color label = kText) {
    engine::ButtonStyle b;
    b.on = {top, bottom, lip, label};
    b.off = {kDisabled, kDisabled, kDisabledLip, kText};
    b.lipHeight = kButtonLip;
    b.pressDepth = kButtonPress;
    b.label = Label(kButtonSize, true, true);
    return b;
}

// Every look of the game's screens, for the screen-building kit.
inline engine::UiKitTheme Theme() {
    engine::UiKitTheme t;
    t.title = Label(kTitleSize, true, true);
    t.heading = Label(kHeadingSize, true, true);
    t.button = Label(kButtonSize, true, true);
    t.counter = Label(kCounterSize, true, true);
    t.body = Label(kBodySize, false, false);
    t.small = Label(kSmallSize, false, false);
    t.panel = {kPanel, "panel"};
    t.card = {kCard, "panel"};
    t.dim = {kDim, "white"};
    t.counterPill = {Color(0, 0, 0, 0.45f), "bar"};
    t.mainButton = Button(kMainTop, kMainBottom, kMainLip);
    t.positiveButton = Button(kPositive, kPositive, kPositiveLip);
    t.secondaryButton = Button(kSecondary, kSecondary, kSecondaryLip);
    t.negativeButton = Button(kNegative, kNegative, kNegativeLip);
    t.bar = {kTrack, kCoin, "bar", 6.0f, kCountUpMin};
    t.safeMargin = kSafeMargin;
    t.gap = kButtonGap;
    t.touchTarget = kTouchTarget;
    return t;
}

}  // namespace ui
