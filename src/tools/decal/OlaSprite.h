#pragma once

#include <memory>
#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

/// A picture decal that the finger drags over its surface (status 1), or
/// turns and resizes by its "Change" corner (status 2); its "Remove" corner
/// deletes it. The decal lies in its own x-y plane; its child "Normal" marks
/// the surface normal. SpriteLogic decides the status on each press.
class OlaSprite : public Engine::Component {
public:
    static constexpr float kNoPoint = 0.00001f;  ///< a point this close to the origin stands for none
    static constexpr float kLift = 0.1f;         ///< handles lie this many normals off the surface

    Engine::Ref<Engine::SpriteRenderer> m_spriteRenderer;
    Engine::Ref<Engine::BoxCollider> m_boxCollider;
    Engine::Ref<Engine::Node> m_frame;
    Engine::Ref<Engine::Node> m_change;
    Engine::Ref<Engine::Node> m_remove;
    Engine::Vector3 m_normal{0.0f};  ///< world; its length counts too
    Engine::Vector3 m_begin{0.0f};
    Engine::Vector3 m_ended{0.0f};
    Engine::Vector3 m_planePos{0.0f};
    bool m_isDebug = false;

    int Status() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    /// Shows the picture and lays out the collider and the handles around it.
    void SetSprite(const std::shared_ptr<Engine::Sprite>& sprite);

    /// Where the ray from `origin` along `direction` meets the plane through
    /// `point`; none when the ray runs parallel to the plane.
    static std::optional<Engine::Vector3> GetRayInPlanePosition(Engine::Vector3 origin,
                                                                Engine::Vector3 direction,
                                                                Engine::Vector3 normal,
                                                                Engine::Vector3 point);
    /// The angle from one vector to the other, degrees, negative when the turn
    /// is against the world's forward axis.
    static float GetOffsetAngle(Engine::Vector3 oldVector, Engine::Vector3 newVector);

    static void Describe(Engine::TypeBuilder<OlaSprite>& type);

private:
    void Update() override;
    void Follow(Engine::Vector3 point);

    int m_status = 0;  ///< 0 idle, 1 dragging, 2 turning and resizing
};

/// Makes one decal from a template when it starts, and sends each press to
/// the decal part under the pointer.
class SpriteLogic : public Engine::Component {
public:
    std::shared_ptr<Engine::Template> m_template;
    std::shared_ptr<Engine::Sprite> m_sprite;
    std::optional<Engine::RaycastHit> hit;

    void CheckolaSprite();

    static void Describe(Engine::TypeBuilder<SpriteLogic>& type);

private:
    void Start() override;
    void Update() override;
};
