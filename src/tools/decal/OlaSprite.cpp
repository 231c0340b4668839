/*
 * Routes a press to a part of a picture decal and then lets the decal follow the pointer.
 * SpriteLogic casts a ray on mouse down and either sets a status on the decal or removes it. While
 * the button is held, OlaSprite::Update meets the pointer ray with the decal's plane, and Follow
 * applies the change since the last point. SetSprite must have run first, since it finds the
 * renderer and the normal that Update depends on.
 */
#include "tools/decal/OlaSprite.h"

#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"

using namespace Engine;

namespace {

constexpr int kIdle = 0;
constexpr int kDragging = 1;
constexpr int kTurning = 2;
constexpr float kColliderDepth = 0.2f;  ///< normals of thickness the collider takes

bool IsNone(Vector3 point) {
    return glm::length(point) < OlaSprite::kNoPoint;
}

}  // namespace

void OlaSprite::SetSprite(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) {
        Log::Error("图片未设置");
        return;
    }
    m_frame = node()->FindChild("Frame");
    m_change = node()->FindChild("Change");
    m_remove = node()->FindChild("Remove");
    if (Node* normal = node()->FindChild("Normal")) {
        // Without this child the normal keeps its earlier value, at first zero. The plane test
        // then finds no point, and the decal can be neither dragged nor turned.
        m_normal = normal->Position() - node()->Position();
    }
    m_spriteRenderer = GetComponent<SpriteRenderer>();
    m_boxCollider = GetComponent<BoxCollider>();
    if (!m_spriteRenderer) {
        return;
    }
    m_spriteRenderer->sprite = sprite;
    Vector2 size = sprite->Size() / sprite->pixelsPerUnit;
    // The lower right corner seen from the centre: a 200 by 100 picture at 100 pixels per unit
    // gives (1, -0.5, 0). Before the lift along the normal, Change sits there and Remove at (-1,
    // 0.5, 0).
    Vector3 corner(size.x * 0.5f, size.y * -0.5f, 0);
    if (m_boxCollider) {
        m_boxCollider->size = corner * 2.0f + m_normal * kColliderDepth;
    }
    if (m_change) {
        m_change->SetLocalPosition(corner + m_normal * kLift);
    }
    if (m_remove) {
        m_remove->SetLocalPosition(-corner + m_normal * kLift);
    }
    // The outline is drawn at the picture's size: its own picture is scaled to it.
    if (auto* frame = m_frame ? m_frame->GetComponent<SpriteRenderer>() : nullptr; frame && frame->sprite) {
        Vector2 own = frame->sprite->Size() / frame->sprite->pixelsPerUnit;
        m_frame->SetLocalScale({size.x / own.x, size.y / own.y, 1});
    }
}

std::optional<Vector3> OlaSprite::GetRayInPlanePosition(Vector3 origin, Vector3 direction, Vector3 normal,
                                                        Vector3 point) {
    Vector3 d = Math::Normalize(direction);
    float facing = glm::dot(d, normal);
    if (std::abs(facing) < Math::kEpsilon) {
        return std::nullopt;
    }
    // The normal's length cancels in the division. From (0, 10, 0) along (0, -1, 0) to the plane y
    // = 0, the quotient is -10 / -1 = 10 and the result is the origin. A negative quotient is
    // kept, so a plane behind the ray also gives a point.
    return origin + d * (glm::dot(point - origin, normal) / facing);
}

float OlaSprite::GetOffsetAngle(Vector3 oldVector, Vector3 newVector) {
    // A press at the very centre gives no direction: no turn.
    float angle = Math::Angle(oldVector, newVector);
    // The side of the forward axis on which the cross product lies gives the angle its sign.
    return glm::dot(glm::cross(oldVector, newVector), Math::kForward) < 0 ? -angle : angle;
}

void OlaSprite::Update() {
    if (m_status == kIdle) {
        return;
    }
    if (!m_spriteRenderer || !m_spriteRenderer->sprite) {
        m_status = kIdle;
        return;
    }
    if (Input::GetMouseButton(0)) {
        if (Camera* camera = Camera::main()) {
            Ray ray = camera->ScreenPointToRay(Vector2(Input::MousePosition()));
            // A pointer ray along the decal's plane meets it nowhere: that frame does nothing.
            if (auto point = GetRayInPlanePosition(ray.origin, ray.direction, m_normal, node()->Position())) {
                Follow(*point);
            }
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        m_begin = Vector3(0.0f);
        m_status = kIdle;
    }
}

void OlaSprite::Follow(Vector3 point) {
    m_planePos = point;
    if (IsNone(m_begin)) {
        m_begin = point;
    }
    m_ended = point;
    // The first frame of a press ends here: m_begin was just set to the same point, so nothing
    // jumps.
    if (point == m_begin) {
        return;
    }
    Vector3 centre = node()->Position();
    if (m_status == kTurning) {
        Vector3 from = m_begin - centre;
        Vector3 to = m_ended - centre;
        Vector3 euler = node()->EulerAngles();
        node()->SetEulerAngles({euler.x, euler.y, euler.z + GetOffsetAngle(from, to)});
        // Scales by the change in distance from the centre: going from 2 to 3 units is a factor of
        // 1.5. A start at the very centre gives nothing to divide by and leaves the size alone.
        if (glm::length(from) > 0) {
            node()->SetLocalScale(node()->LocalScale() * (glm::length(to) / glm::length(from)));
        }
    } else if (m_status == kDragging) {
        node()->SetPosition(centre + (m_ended - m_begin));
    }
    // Makes the next frame's change relative to this point; otherwise the move so far would be
    // applied again.
    m_begin = m_ended;
}

void OlaSprite::Describe(TypeBuilder<OlaSprite>& type) {
    type.Base<Component>()
        .Field("m_isDebug", &OlaSprite::m_isDebug)
        .Property("Status", &OlaSprite::Status, &OlaSprite::SetStatus)
        .Method("SetSprite", &OlaSprite::SetSprite);
}

void SpriteLogic::Start() {
    if (!m_template) {
        return;
    }
    Node* decal = m_template->Instantiate();
    if (auto* sprite = decal->GetComponent<OlaSprite>()) {
        sprite->SetSprite(m_sprite);
    }
}

void SpriteLogic::Update() {
    if (Input::GetMouseButtonDown(0)) {
        CheckolaSprite();
    }
}

// Handles are told by name and their decal is looked up on the direct parent, so they must be its
// immediate children. A status set here lasts until OlaSprite sees the button go up.
void SpriteLogic::CheckolaSprite() {
    Camera* camera = Camera::main();
    if (!camera) {
        return;
    }
    hit = Physics::Raycast(camera->ScreenPointToRay(Vector2(Input::MousePosition())), Physics::kInfinity,
                           Physics::kAllLayers);
    if (!hit || !hit->node) {
        return;
    }
    Node& struck = *hit->node;
    Node* parent = struck.Parent();
    if (struck.Name() == "Change") {
        if (auto* decal = parent ? parent->GetComponent<OlaSprite>() : nullptr) {
            decal->SetStatus(kTurning);
        }
    } else if (struck.Name() == "Remove") {
        if (parent && parent->GetComponent<OlaSprite>()) {
            Destroy(parent);
        }
    } else if (auto* decal = struck.GetComponent<OlaSprite>()) {
        decal->SetStatus(kDragging);
    }
}

void SpriteLogic::Describe(TypeBuilder<SpriteLogic>& type) {
    type.Base<Component>()
        .Field("m_template", &SpriteLogic::m_template)
        .Field("m_sprite", &SpriteLogic::m_sprite)
        .Method("CheckolaSprite", &SpriteLogic::CheckolaSprite);
}
