#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera;

/// The base of everything a camera draws from the scene: materials (one per
/// sub-mesh), sorting order and shadow switches.
///
/// `sharedMaterials` are shared with every renderer that uses them;
/// `material()` and `materials()` make private copies on first use, so that
/// changing them changes this renderer alone.
class Renderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;  ///< within a camera: sorting order, then queue, then distance
    bool castShadows = true;
    bool receiveShadows = true;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// The first material, copied for this renderer on first use.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material);
    /// Every material, copied for this renderer on first use.
    const std::vector<std::shared_ptr<Material>>& materials();

    /// The world box of what it draws, for culling; none draws nothing.
    virtual std::optional<Bounds> WorldBounds() const = 0;
    /// Adds this frame's draws as seen by `camera`.
    virtual void Collect(const Camera& camera, std::vector<DrawItem>& out) = 0;
    bool IsVisible() const { return m_visible; }

    static void Describe(TypeBuilder<Renderer>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// A draw of one sub-mesh with this renderer's settings.
    DrawItem MakeItem(std::shared_ptr<const Mesh> mesh, int subMesh, const Matrix4& model) const;
    /// Draws of every sub-mesh, each with its material (the last one repeats).
    void AddSubMeshes(const std::shared_ptr<const Mesh>& mesh, const Matrix4& model,
                      std::vector<DrawItem>& out) const;

private:
    friend void MarkVisible(Renderer& renderer, bool visible);
    std::vector<bool> m_private;
    bool m_visible = false;
};

/// A box's bounds after a transform.
Bounds TransformBounds(const Bounds& bounds, const Matrix4& transform);

}  // namespace Engine
