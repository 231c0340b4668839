#pragma once

#include <utility>
#include <vector>

#include "engine/gui/core/Canvas.h"
#include "engine/render/camera/Camera.h"

/// Keeps UI markers (name plates, bubbles) on the screen positions of scene
/// nodes: each registered node has one marker, a copy of a UI template on the
/// lowest UI layer, moved every frame, shown or not. A marker whose node has
/// gone is removed with it. The host calls Init once before adding nodes.
class PlayerHud : public Engine::Component {
public:
    using Hook = std::pair<Engine::Ref<Engine::Node>, Engine::Ref<Engine::RectTransform>>;

    /// Registered nodes and their markers, in the order they were added.
    std::vector<Hook> m_playerHook;
    Engine::Ref<Engine::Node> m_root;
    Engine::Ref<Engine::Canvas> m_uiCanvas;
    Engine::Ref<Engine::Camera> m_uiCam;

    /// Takes the markers' layer, canvas and camera from the UI root.
    void Init();
    /// A new copy of the template under the markers' layer.
    Engine::Node* MakeHUD(Engine::Node* hub);
    /// A hidden marker for `player`, unless it has one.
    void AddPlayer(Engine::Node* player, Engine::Node* hub);
    /// Throws std::out_of_range for a node that was never added.
    void ShowHub(Engine::Node* hider, bool isShow);
    /// Destroys every marker.
    void Reset();
    /// The marker of a node, or null.
    Engine::RectTransform* MarkerOf(const Engine::Node* player) const;

    static void Describe(Engine::TypeBuilder<PlayerHud>& type);

private:
    void LateUpdate() override;
};
