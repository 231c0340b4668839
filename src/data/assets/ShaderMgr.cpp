#include "data/assets/ShaderMgr.h"

#include "core/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"

namespace Oru {
namespace {

constexpr const char* kShaderFolder = "shaders/";
constexpr const char* kShaderSuffix = ".shader";

/// The content's shader of that name or path; null when there is none.
std::shared_ptr<Engine::Shader> ContentShader(const std::string& name) {
    for (const std::string& path : {std::string(kShaderFolder) + name + kShaderSuffix, name}) {
        if (!name.empty() && Engine::Resources::Exists(path)) {
            return Engine::Resources::Load<Engine::Shader>(path);
        }
    }
    return nullptr;
}

}  // namespace

void ShaderMgr::LoadAndCompilerAllShaders(const std::string& /*name*/) {
    if (m_hasInit) {
        return;
    }
    for (const auto& shader : m_shaderList) {
        if (shader) {
            m_shadersDic.emplace(shader->name, shader);  // keeps the first of a name
        }
    }
    m_hasInit = true;
}

void ShaderMgr::ReloadAndCompilerAllShaders(const std::string& name) {
    m_shadersDic.clear();
    m_hasInit = false;
    LoadAndCompilerAllShaders(name);
}

std::shared_ptr<Engine::Shader> ShaderMgr::FindShader(const std::string& name) const {
    if (!m_hasInit) {
        return nullptr;
    }
    if (auto found = m_shadersDic.find(name); found != m_shadersDic.end()) {
        return found->second;
    }
    if (auto shader = ContentShader(name)) {
        return shader;
    }
    Log::Error("Could not find a shader named " + name);
    return nullptr;
}

void ShaderMgr::Describe(Engine::TypeBuilder<ShaderMgr>& type) {
    type.Base<Engine::Component>()
        .Field("m_shaderList", &ShaderMgr::m_shaderList)
        .Method("LoadAndCompilerAllShaders", &ShaderMgr::LoadAndCompilerAllShaders)
        .Method("ReloadAndCompilerAllShaders", &ShaderMgr::ReloadAndCompilerAllShaders)
        .Method("FindShader", &ShaderMgr::FindShader);
}

}  // namespace Oru
