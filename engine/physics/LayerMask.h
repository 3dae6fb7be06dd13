#pragma once
// Names of the 32 object layers (GameObject::layer) and masks built from them. A mask has bit n set
// for layer n; -1 is every layer.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int kEverything = -1;
    static constexpr int kNothing = 0;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Out-of-range layers are refused with a log line.
    static void SetLayerName(int layer, std::string name);
    // Unknown names are skipped with a log line.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int LayerBit(int layer) {
        return (layer >= 0 && layer < kLayerCount) ? (1 << layer) : 0;
    }
};

}  // namespace engine
