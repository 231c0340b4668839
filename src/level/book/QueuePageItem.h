#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Material;
class MeshRenderer;
class Node;
}  // namespace Engine

/// One paper page of a picker: its paper mesh, its binding holes, its
/// template guides, and the colour and lock of the paper it shows.
class QueuePageItem : public Engine::Component {
public:
    Engine::Ref<Engine::MeshRenderer> meshRenderer;  ///< the paper; its node becomes the page
    std::vector<Engine::Ref<Engine::Node>> holeTranList;
    int SeatIndex = -1;  ///< 0 at the show point or at seat 0, k at seat k
    Engine::Color CurColor{1.0f};
    bool m_isSelfColor = true;
    Engine::Color m_defaultColor{1.0f};
    bool m_isLock = false;
    int m_isSelectColor = 0;  ///< 1 when the paper may be coloured
    std::vector<Engine::Ref<Engine::MeshRenderer>> templateMeshRendererList;

    /// The paper takes the material (the page's back keeps its own) and its colour.
    void SetMaterial(std::shared_ptr<Engine::Material> material);
    void SetColor(Engine::Color color);
    /// Back to the material's own colour.
    void SetDefaultColor();
    bool IsSelfColor() const { return m_isSelfColor; }
    void SetLockStatus(bool status) { m_isLock = status; }
    bool IsLock() const { return m_isLock; }
    void SetSelectStatus(int status) { m_isSelectColor = status; }
    int IsSelectColor() const { return m_isSelectColor; }

    static void Describe(Engine::TypeBuilder<QueuePageItem>& type);
};
