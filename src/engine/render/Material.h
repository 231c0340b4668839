#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

/// A shader with property values. Renderers share materials; asking a
/// renderer for its own material gives it a private copy on first use.
class Material : public Resource {
public:
    using PropertyValue = std::variant<float, Vector4, std::shared_ptr<Texture>>;

    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    /// A copy with the same shader and values.
    std::shared_ptr<Material> Clone() const;

    const std::shared_ptr<Shader>& GetShader() const { return m_shader; }
    void SetShader(std::shared_ptr<Shader> shader);

    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Vector4 GetVector(std::string_view name) const { return GetColor(name); }
    void SetVector(std::string_view name, Vector4 value) { SetColor(name, value); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    /// Offset and scale of a texture property: (scale x, scale y, offset x, offset y).
    Vector4 GetTextureTransform(std::string_view name) const;
    void SetTextureTransform(std::string_view name, Vector4 scaleOffset);

    /// The main colour ("_Color") and texture ("_MainTex").
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    /// The queue it draws in: its own when set (>= 0), else its shader's.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { m_queue = queue; }

    const std::map<std::string, PropertyValue, std::less<>>& Values() const { return m_values; }
    std::uint64_t Version() const { return m_version; }

private:
    std::shared_ptr<Shader> m_shader;
    std::map<std::string, PropertyValue, std::less<>> m_values;
    int m_queue = -1;
    std::uint64_t m_version = 1;
};

}  // namespace Engine
