#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lifetime/SingletonComponents.h"
#include "engine/render/Shader.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Oru {

/// Shaders by name, from the list set on the component in its scene, with
/// the content's own shaders ("shaders/NAME.shader", or a path) behind them.
/// Lives with its scene. Main thread only.
class ShaderMgr : public SingletonCompBehavior<ShaderMgr> {
public:
    std::vector<std::shared_ptr<Engine::Shader>> m_shaderList;

    /// Fills the map once; the first of two shaders with one name wins.
    void LoadAndCompilerAllShaders(const std::string& name);
    void ReloadAndCompilerAllShaders(const std::string& name);
    /// Null before the map is filled (nothing logged), and for a name neither
    /// listed nor in the content (logged as an error).
    std::shared_ptr<Engine::Shader> FindShader(const std::string& name) const;

    static void Describe(Engine::TypeBuilder<ShaderMgr>& type);

private:
    std::map<std::string, std::shared_ptr<Engine::Shader>> m_shadersDic;
    bool m_hasInit = false;
};

}  // namespace Oru
