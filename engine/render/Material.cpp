/*
 * Looks up material properties by name: colours and floats go from the material's own map to the
 * shader globals to a default, textures straight to null. Constructor and setter both turn away a
 * null shader, because the accessors dereference it unchecked.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) {
        Log::Error("Material: made without a shader; using Wakeflip/Lit");
        shader_ = Shader::Find("Wakeflip/Lit");
    }
    // Copied once; setShader leaves the name as it is.
    name = shader_->name();
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, const Color& color) {
    auto m = std::make_shared<Material>(Shader::Find(shaderName));
    m->setColor(color);
    return m;
}

void Material::setShader(std::shared_ptr<Shader> s) {
    if (!s) {
        Log::Error("Material \"", name, "\": a null shader was set; keeping ", shader_->name());
        return;
    }
    shader_ = std::move(s);
}

Color Material::GetColor(const std::string& prop) const {
    if (auto it = colors_.find(prop); it != colors_.end()) return it->second;
    if (Shader::HasGlobalColor(prop)) return Shader::GetGlobalColor(prop);
    if (prop == "_Color" || prop == "_ColorMult") return Color::white();
    return Color::black();
}

float Material::GetFloat(const std::string& prop) const {
    // With a global "_Visibility" of 0.3, a material that set 0.8 reads 0.8 and one that set
    // nothing reads 0.3.
    if (auto it = floats_.find(prop); it != floats_.end()) return it->second;
    if (Shader::HasGlobalFloat(prop)) return Shader::GetGlobalFloat(prop);
    if (prop == "_Visibility") return 1.0f;
    return 0.0f;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine
