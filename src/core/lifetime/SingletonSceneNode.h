#pragma once

#include <string_view>

#include "engine/scene/Node.h"

namespace Oru {

/// The shared root node of the auto-created singletons. Found or made as
/// "SingletonObject" and then reached through its cached reference only, so
/// renaming it later changes nothing.
class SingletonSceneNode {
public:
    static constexpr std::string_view s_objName = "SingletonObject";

    /// The cached root; when none is alive, an active node of that name in
    /// the loaded scenes, or a new one.
    static Engine::Node* GetObject();
    /// The root as GetObject finds or makes it, kept across scene loads.
    static Engine::Node* GetPersistentObject();
    /// Destroys the cached root at once, with everything on it.
    static void DestroyObject();
};

}  // namespace Oru
