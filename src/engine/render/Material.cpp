/*
 * Stores a material's property values by name over the defaults its shader declares. A getter
 * looks in the material's own values first; for floats and colours it then falls back to the
 * shader and last to a fixed value. Each setter here raises the version, by which a user of the
 * material can notice a change.
 */
#include "engine/render/Material.h"

namespace Engine {

const ShaderProperty* Shader::FindProperty(std::string_view property) const {
    for (const ShaderProperty& p : properties) {
        if (p.name == property) {
            return &p;
        }
    }
    return nullptr;
}

Material::Material(std::shared_ptr<Shader> shader) : m_shader(std::move(shader)) {}

// Values and queue are copied, but the shader and textures stay shared. The copy's version count
// starts afresh.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->m_version = 1;
    return copy;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    m_shader = std::move(shader);
    ++m_version;
}

bool Material::HasProperty(std::string_view name) const {
    return m_values.contains(name) || (m_shader && m_shader->FindProperty(name));
}

// A value stored under this name with another type is passed over, so a colour read as a float
// gives the shader's default. Scalar defaults sit in the x component.
float Material::GetFloat(std::string_view name) const {
    if (auto it = m_values.find(name); it != m_values.end()) {
        if (const float* v = std::get_if<float>(&it->second)) {
            return *v;
        }
    }
    const ShaderProperty* p = m_shader ? m_shader->FindProperty(name) : nullptr;
    return p ? p->defaultValue.x : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    m_values.insert_or_assign(std::string(name), value);
    ++m_version;
}

// Without a stored value or a shader property the result is white, with alpha 1.
Color Material::GetColor(std::string_view name) const {
    if (auto it = m_values.find(name); it != m_values.end()) {
        if (const Vector4* v = std::get_if<Vector4>(&it->second)) {
            return *v;
        }
    }
    const ShaderProperty* p = m_shader ? m_shader->FindProperty(name) : nullptr;
    return p ? p->defaultValue : Color(1.0f);
}

void Material::SetColor(std::string_view name, Color value) {
    m_values.insert_or_assign(std::string(name), value);
    ++m_version;
}

// The shader's defaults are not consulted, so null means the material itself has no texture here.
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    if (auto it = m_values.find(name); it != m_values.end()) {
        if (const auto* v = std::get_if<std::shared_ptr<Texture>>(&it->second)) {
            return *v;
        }
    }
    return nullptr;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    m_values.insert_or_assign(std::string(name), std::move(texture));
    ++m_version;
}

// Kept as an ordinary vector under a derived name: the transform of "_MainTex" is also what
// GetVector("_MainTex_ST") reads. When unset, scale 1 and offset 0 leave coordinates unchanged.
Vector4 Material::GetTextureTransform(std::string_view name) const {
    if (auto it = m_values.find(std::string(name) + "_ST"); it != m_values.end()) {
        if (const Vector4* v = std::get_if<Vector4>(&it->second)) {
            return *v;
        }
    }
    return {1.0f, 1.0f, 0.0f, 0.0f};
}

void Material::SetTextureTransform(std::string_view name, Vector4 scaleOffset) {
    m_values.insert_or_assign(std::string(name) + "_ST", scaleOffset);
    ++m_version;
}

// Queue 0 counts as set; only a negative value defers to the shader.
int Material::RenderQueue() const {
    if (m_queue >= 0) {
        return m_queue;
    }
    return m_shader ? m_shader->state.queue : 2000;
}

}  // namespace Engine
