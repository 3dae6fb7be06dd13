/*
 * Keeps a fixed table of built-in shaders, which Find searches by name, and two maps of global
 * values, one for colours and one for floats. The same name can therefore hold a colour and a
 * float at once.
 */
#include "engine/render/Shader.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Globals {
    std::unordered_map<std::string, Color> colors;
    std::unordered_map<std::string, float> floats;
};

// Built on first use, so globals can be set during static initialisation in any order.
Globals& G() {
    static Globals g;
    return g;
}

// Lit must stay first, as Find falls back to the front entry. Queues also order the draws: Water
// at 2001 follows the opaque 2000 but stays below 2501, so it sorts as opaque; Shadow at 2900
// blends before the others at 3000.
const std::vector<std::shared_ptr<Shader>>& BuiltIns() {
    static const std::vector<std::shared_ptr<Shader>> all = {
        std::make_shared<Shader>("Wakeflip/Lit", ShaderKind::Lit, RenderQueue::Geometry),
        std::make_shared<Shader>("Wakeflip/Water", ShaderKind::Water, RenderQueue::Geometry + 1),
        std::make_shared<Shader>("Wakeflip/Unlit", ShaderKind::Unlit, RenderQueue::Transparent),
        std::make_shared<Shader>("Wakeflip/Arrow", ShaderKind::Arrow, RenderQueue::Geometry),
        std::make_shared<Shader>("Wakeflip/Particle", ShaderKind::Particle, RenderQueue::Transparent),
        std::make_shared<Shader>("Wakeflip/Sprite", ShaderKind::Sprite, RenderQueue::Transparent),
        std::make_shared<Shader>("Wakeflip/Shadow", ShaderKind::Shadow, RenderQueue::Transparent - 100),
    };
    return all;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    for (auto& s : BuiltIns())
        if (s->name() == name) return s;
    Log::Error("Shader: no shader named \"", name, "\"; using Wakeflip/Lit");
    return BuiltIns().front();
}

void Shader::SetGlobalColor(const std::string& name, const Color& c) {
    G().colors[name] = c;
}
void Shader::SetGlobalFloat(const std::string& name, float v) {
    G().floats[name] = v;
}
// An unset name and one set to black look alike here; HasGlobalColor tells them apart.
Color Shader::GetGlobalColor(const std::string& name) {
    auto it = G().colors.find(name);
    return it == G().colors.end() ? Color::black() : it->second;
}
float Shader::GetGlobalFloat(const std::string& name) {
    auto it = G().floats.find(name);
    return it == G().floats.end() ? 0.0f : it->second;
}
bool Shader::HasGlobalColor(const std::string& name) {
    return G().colors.count(name) > 0;
}
bool Shader::HasGlobalFloat(const std::string& name) {
    return G().floats.count(name) > 0;
}
void Shader::ClearGlobals() {
    G() = Globals{};
}

}  // namespace engine
