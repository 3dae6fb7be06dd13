#pragma once
// A shader with named colour, float and texture properties. Renderers share a material unless one
// asks for its own copy (Renderer::material()), so a change to a shared material shows on every
// renderer that uses it.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
  public:
    explicit Material(std::shared_ptr<Shader> shader);
    // Finds the shader by name (see Shader.h); an unknown name logs and falls back to the lit shader.
    static std::shared_ptr<Material> Create(std::string_view shaderName, const Color& color = Color::white());
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> s);
    // The shader's queue unless set; above 2500 they are blended and drawn back to front.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    void setRenderQueue(int q) { renderQueue_ = q; }
    bool transparent() const { return renderQueue() >= RenderQueue::FirstTransparent; }

    void SetColor(const std::string& prop, const Color& c) { colors_[prop] = c; }
    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    void SetTexture(const std::string& prop, std::shared_ptr<Texture> t) { textures_[prop] = std::move(t); }
    bool HasColor(const std::string& prop) const { return colors_.count(prop) > 0; }
    bool HasFloat(const std::string& prop) const { return floats_.count(prop) > 0; }
    bool HasProperty(const std::string& prop) const {
        return HasColor(prop) || HasFloat(prop) || textures_.count(prop) > 0;
    }
    // Own value, else the global shader value, else the built-in default (white "_Color",
    // "_ColorMult" and "_Visibility" of 1, everything else black or 0). Unknown names are not an
    // error: shaders simply ignore what they do not read.
    Color GetColor(const std::string& prop) const;
    float GetFloat(const std::string& prop) const;
    std::shared_ptr<Texture> GetTexture(const std::string& prop) const;  // null when unset

    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // Culling of back faces; "_Cull" 0 draws both sides.
    bool doubleSided() const { return GetFloat("_Cull") == 0.0f && HasFloat("_Cull"); }

  private:
    std::shared_ptr<Shader> shader_;
    int renderQueue_ = -1;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
