#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace Engine {
class Mesh;
class MeshCollider;
class SkinnedMeshRenderer;
}  // namespace Engine

/// Keeps a mesh collider in the shape of an animated skinned mesh: every
/// `refreshRate` frames the mesh's current pose is baked and handed to the
/// collider. Main thread only.
class DynamicMeshCollider : public Engine::Component {
public:
    Engine::Ref<Engine::SkinnedMeshRenderer> smr;
    Engine::Ref<Engine::MeshCollider> meshCollider;
    int refreshRate = 10;  ///< frames between refreshes

    /// The pose the collider holds.
    const std::shared_ptr<Engine::Mesh>& BakedMesh() const { return m_bakedMesh; }

    static void Describe(Engine::TypeBuilder<DynamicMeshCollider>& type);

private:
    void Awake() override;
    void Update() override;

    std::shared_ptr<Engine::Mesh> m_bakedMesh;
    int m_curFrame = 0;
};

/// Marks a node as a prop; it has no behaviour of its own.
class PropItem : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PropItem>& type);
};
