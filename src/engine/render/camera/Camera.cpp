/*
 * Turns a camera's settings and its node's pose into matrices, rays and point conversions, and
 * keeps the camera listed in RenderSystem while it is enabled. Sizes flow from TargetSize through
 * PixelRect to Aspect and the projection, so the same camera can project differently when another
 * render texture is active. World points pass through viewport fractions on the way to screen
 * pixels, and the reverse conversions undo each step.
 */
#include "engine/render/camera/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/scene/Node.h"

namespace Engine {

// Stops at the first tagged camera, remembering the first active one as a fallback; null when none
// is active.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* camera : RenderSystem::Cameras()) {
        if (!camera->IsActiveAndEnabled()) {
            continue;
        }
        if (camera->GetNode().Tag() == "MainCamera") {
            return camera;
        }
        first = first ? first : camera;
    }
    return first;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> all;
    for (Camera* camera : RenderSystem::Cameras()) {
        if (camera->IsActiveAndEnabled()) {
            all.push_back(camera);
        }
    }
    // Stable, so cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(all.begin(), all.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return all;
}

// Must pick its target in the same order as RenderSystem's TargetFramebuffer, or the viewport
// would be measured on another surface than the one drawn to.
glm::ivec2 Camera::TargetSize() const {
    if (targetTexture) {
        return {targetTexture->Width(), targetTexture->Height()};
    }
    if (RenderTexture* active = RenderTexture::Active()) {
        return {active->Width(), active->Height()};
    }
    return RenderSystem::ScreenSize();
}

glm::ivec4 Camera::PixelRect() const {
    Vector2 size = TargetSize();
    Vector4 r = glm::clamp(rect, Vector4(0.0f), Vector4(1.0f));
    int x = static_cast<int>(std::lround(r.x * size.x));
    int y = static_cast<int>(std::lround(r.y * size.y));
    // At least one pixel, which keeps Aspect from dividing by zero. A rect of (0.5, 0, 0.5, 1) on
    // 750x1334 gives (375, 0, 375, 1334).
    int w = std::max(1, static_cast<int>(std::lround(r.z * size.x)));
    int h = std::max(1, static_cast<int>(std::lround(r.w * size.y)));
    return {x, y, w, h};
}

float Camera::Aspect() const {
    glm::ivec4 r = PixelRect();
    return static_cast<float>(r.z) / static_cast<float>(r.w);
}

Matrix4 Camera::WorldToCameraMatrix() const {
    const Node& node = GetNode();
    // The inverse of the pose: move the eye to the origin, then turn back. For a unit quaternion
    // the conjugate is the inverse; the node's scale plays no part.
    return glm::mat4_cast(glm::conjugate(node.Rotation())) * glm::translate(Matrix4(1.0f), -node.Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic) {
        float h = orthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

bool Camera::SeesBounds(const Bounds& bounds) const {
    // The six planes of the view volume from the rows of the matrix.
    Matrix4 m = glm::transpose(ViewProjectionMatrix());
    // A point is inside where all six give zero or more. Only signs matter, so the planes stay
    // unnormalised.
    const Vector4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const Vector4& plane : planes) {
        Vector3 normal(plane);
        // How far the box extends along the normal; it is out only if even its furthest corner
        // along the normal lies behind the plane. A box near a corner of the view may pass though
        // unseen.
        float reach = glm::dot(glm::abs(normal), bounds.extents);
        if (glm::dot(normal, bounds.center) + plane.w + reach < 0) {
            return false;
        }
    }
    return true;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = ProjectionMatrix() * view;
    // Under perspective a point in the eye's plane has w = 0 and is put at the view's centre.
    Vector2 ndc = clip.w != 0 ? Vector2(clip) / clip.w : Vector2(0.0f);
    return {ndc * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 ndc = Vector2(viewport) * 2.0f - 1.0f;
    // Half the view's height at that depth: 60 degrees at distance 10 gives about 5.77, while
    // orthographic views keep one size.
    float halfHeight =
        orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * viewport.z;
    Vector3 view{ndc.x * halfHeight * Aspect(), ndc.y * halfHeight, viewport.z};
    return GetNode().Position() + GetNode().Rotation() * view;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    glm::ivec4 r = PixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    glm::ivec4 r = PixelRect();
    return {(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    // Two depths define the line, so orthographic rays come out parallel and perspective ones
    // spread from the eye.
    Vector3 near = ViewportToWorldPoint({viewport, nearClipPlane});
    Vector3 far = ViewportToWorldPoint({viewport, farClipPlane});
    return {near, glm::normalize(far - near)};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(Vector2(ScreenToViewportPoint({screen, 0.0f})));
}

void Camera::Render() {
    RenderSystem::RenderCamera(*this);
}

void Camera::OnEnable() {
    RenderSystem::Add(this);
}

void Camera::OnDisable() {
    RenderSystem::Remove(this);
}

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Base<Component>()
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetTexture", &Camera::targetTexture)
        .Property("aspect", &Camera::Aspect)
        .Property("pixelWidth", &Camera::PixelWidth)
        .Property("pixelHeight", &Camera::PixelHeight)
        .Method("Render", &Camera::Render)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint);
}

}  // namespace Engine
