/*
 * Maps layer names to numbers and builds bit masks from them. One table of 32 names, shared by the
 * whole program, sits behind the lookups, and SetLayerName changes it in place, so later calls to
 * NameToLayer and GetMask see the new name.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
    // Filled once, on first use. Slots not named here stay empty, which marks them as unnamed.
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed slot, layer 3 at the start.
    if (name.empty()) return -1;
    auto& names = Names();
    // With duplicate names the lowest layer wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("LayerMask: layer ", layer, " is outside 0..31; name \"", name, "\" not set");
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("LayerMask: no layer named \"", n, "\"");
            continue;
        }
        // "Water" and "UI" give 16 | 32 = 48. With no known name the mask stays 0, which selects
        // no layer.
        mask |= LayerBit(layer);
    }
    return mask;
}

}  // namespace engine
