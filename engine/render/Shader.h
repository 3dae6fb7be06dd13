#pragma once
// The built-in shaders, found by name, and the global shader values every material falls back to.
//
//   "Wakeflip/Lit"       flat-shaded, one directional light + ambient, fog, world bend; _Color, _MainTex
//   "Wakeflip/Water"     _WaterColor, _FoamColor, _ShoreFoamColor (globals unless set), wave _Height,
//                        lit, fogged, bent; vertex colour alpha marks shore foam
//   "Wakeflip/Unlit"     textured, _Color * _MainTex, faded by _Visibility (0..1); transparent
//   "Wakeflip/Arrow"     unlit _Color * _ColorMult, fogged and bent
//   "Wakeflip/Particle"  vertex colour * _MainTex, alpha blended, no depth writes
//   "Wakeflip/Sprite"    _Color * _MainTex * vertex colour, alpha blended
//   "Wakeflip/Shadow"    _Color * _MainTex alpha: blob shadows on the water
//
// A material's property wins over a global value of the same name, which wins over the default.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Color.h"

namespace engine {

enum class ShaderKind { Lit, Water, Unlit, Arrow, Particle, Sprite, Shadow };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int FirstTransparent = 2501;  // from here on: blended, drawn back to front
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Shader {
  public:
    // An unknown name logs an error and gives the lit shader.
    static std::shared_ptr<Shader> Find(std::string_view name);

    const std::string& name() const { return name_; }
    ShaderKind kind() const { return kind_; }
    int renderQueue() const { return renderQueue_; }

    static void SetGlobalColor(const std::string& name, const Color& c);
    static void SetGlobalFloat(const std::string& name, float v);
    static Color GetGlobalColor(const std::string& name);  // black when unset
    static float GetGlobalFloat(const std::string& name);  // 0 when unset
    static bool HasGlobalColor(const std::string& name);
    static bool HasGlobalFloat(const std::string& name);
    static void ClearGlobals();

    Shader(std::string name, ShaderKind kind, int queue)
        : name_(std::move(name)), kind_(kind), renderQueue_(queue) {}

  private:
    std::string name_;
    ShaderKind kind_;
    int renderQueue_;
};

}  // namespace engine
