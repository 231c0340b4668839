#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/gui/core/CameraView.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/render/DrawItem.h"

namespace Engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// The root of a UI tree, drawn as a handful of batched draw items.
///
/// A root canvas in overlay mode covers the screen: its node is placed at the
/// screen's centre and scaled so that world units are screen pixels. In camera
/// mode it covers `worldCamera`'s view at `planeDistance` in front of it (an
/// overlay while there is no such camera). In world mode it is placed like any
/// node. A nested canvas draws with its root canvas unless `overrideSorting`
/// gives it a sorting order of its own.
///
/// Once a frame (before drawing) every root canvas applies its scaler, places
/// its rectangles, runs the layout and rebuilds the geometry and batches of
/// what changed. Consecutive graphics with the same material, texture and clip
/// share one draw item, and a graphic that overlaps nothing drawn in between
/// joins an earlier batch.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    /// The camera node of camera and world canvases (its projection comes through CameraViews).
    Ref<Node> worldCamera;
    float planeDistance = 100;
    /// Sprite pixels per canvas unit at scale 1.
    float referencePixelsPerUnit = 100;

    /// Canvas units to screen pixels; set by the canvas scaler.
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor) { m_scaleFactor = factor; }
    bool isRootCanvas() const;
    /// The topmost enabled canvas at or above this one.
    Canvas* rootCanvas() const;
    /// The sorting order it draws with: its own when root or overriding, else its parent's.
    int renderOrder() const;
    /// The render mode of its root.
    RenderMode effectiveRenderMode() const;
    /// The camera that sees it; none for overlays (then screen points are world points).
    std::optional<CameraView> eventCamera() const;
    Node* eventCameraNode() const;

    /// Runs the update of every canvas now (normally done once a frame before drawing).
    static void ForceUpdateCanvases();
    /// Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& All();

    /// The items of this canvas's last update (only root and overriding canvases have any).
    const std::vector<DrawItem>& DrawItems() const { return m_items; }
    /// How many times its batches were rebuilt; for tests and the frame statistics.
    int BatchRebuilds() const { return m_rebuilds; }

    static void Describe(TypeBuilder<Canvas>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasBatcher;
    friend class CanvasRegistry;

    void UpdateRoot();
    void PlaceRoot();
    /// Fills `out` with items for drawing, clips turned into pixels through `view` (none: overlay).
    void EmitItems(const std::optional<CameraView>& view, std::vector<DrawItem>& out) const;

    float m_scaleFactor = 1;
    std::vector<DrawItem> m_items;
    std::vector<std::optional<Rect>> m_itemClips;  ///< per item, in the canvas node's space
    std::vector<std::shared_ptr<Mesh>> m_meshes;
    struct CachedMaterial {
        std::shared_ptr<Material> base;
        std::shared_ptr<Texture> texture;
        std::uint64_t baseVersion = 0;
        std::shared_ptr<Material> made;
    };
    std::map<std::pair<const Material*, const Texture*>, CachedMaterial> m_materials;
    std::vector<std::byte> m_signature;
    int m_rebuilds = 0;
};

}  // namespace Engine
