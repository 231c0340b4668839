/*
 * Converts points between screen, world and canvas space, measures the scale between them, and
 * generates layout positions. The scale functions project or unproject two neighbouring points and
 * take their distance, and the canvas ones do so through WorldToPanelPos. The functions keep no
 * state apart from the last formation, which is stored in a shared static.
 */
#include "core/scene/CoordinateHelper.h"

#include <cmath>
#include <stdexcept>

#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/core/RectTransformUtility.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"

namespace Oru {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFullTurn = 360.0f;

}  // namespace

Engine::Vector3 CoordinateHelper::GetClickPosInWorld(const Engine::Camera& camera, std::string_view tag,
                                                     Engine::Vector3 defaultValue) {
    Engine::Vector3 pointer = Engine::Input::MousePosition();
    auto hit = Engine::Physics::Raycast(camera.ScreenPointToRay({pointer.x, pointer.y}));
    // The tag is read from the node that was hit, so a differently tagged node in the way yields
    // the default, even if a matching one lies behind it.
    return hit && hit->node && hit->node->Tag() == tag ? hit->point : defaultValue;
}

Engine::Vector3 CoordinateHelper::WorldFollowMousePos(const Engine::Node& follower,
                                                      const Engine::Camera& renderCam,
                                                      Engine::Vector3 mousePosition) {
    Engine::Ray ray = renderCam.ScreenPointToRay({mousePosition.x, mousePosition.y});
    Engine::Vector3 normal = -renderCam.GetNode().Forward();
    // Distance along the ray to the plane. With the camera at the origin looking along (0, 0, 1)
    // and the follower at z = 10, the central ray gives -10 / -1 = 10, hence the point (0, 0, 10).
    // The sign of the normal cancels out.
    float along = glm::dot(follower.Position() - ray.origin, normal) / glm::dot(ray.direction, normal);
    return ray.origin + along * ray.direction;
}

void CoordinateHelper::CalculateFrustum(const Engine::Camera& camera, float distance, float& width,
                                        float& height) {
    // Half the view angle spans half the height. A field of view of 60 at distance 10 gives 2 * 10
    // * tan(30°), about 11.55; an aspect of 2 then makes the width about 23.09.
    height = 2.0f * distance * std::tan(camera.fieldOfView * 0.5f * kDegreesToRadians);
    width = height * camera.Aspect();
}

Engine::Vector2 CoordinateHelper::WorldToPanelPos(const Engine::Camera& worldCam,
                                                  Engine::Vector3 targetWorldPos,
                                                  const Engine::Canvas& canvas, const Engine::Camera* uiCam) {
    Engine::Vector3 screen = worldCam.WorldToScreenPoint(targetWorldPos);
    if (canvas.effectiveRenderMode() == Engine::RenderMode::ScreenSpaceOverlay) {
        return {screen.x, screen.y};
    }
    const auto* rect = canvas.GetComponent<Engine::RectTransform>();
    Engine::Vector2 local(0.0f);
    // Zero stands for a missing rectangle or a failed conversion, and the caller can't tell it
    // from a real hit on the local origin.
    if (!rect || !Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     *rect, {screen.x, screen.y}, uiCam ? uiCam->node() : nullptr, local)) {
        return Engine::Vector2(0.0f);
    }
    return local;
}

float CoordinateHelper::UnitsPerPixel(const Engine::Camera& cam) {
    // The result counts pixels per world unit along x, whatever the name suggests: points landing
    // 100 pixels apart at equal depth give 100, and PixelsPerUnit then gives 0.01. The distance is
    // taken in three dimensions, so a difference in depth adds to it.
    return glm::distance(cam.WorldToScreenPoint(Engine::Vector3(0.0f)),
                         cam.WorldToScreenPoint(Engine::Vector3(1.0f, 0.0f, 0.0f)));
}

float CoordinateHelper::PixelsPerUnit(const Engine::Camera& cam) {
    return 1.0f / UnitsPerPixel(cam);
}

float CoordinateHelper::UnitsWidthPerPixel(const Engine::Camera& cam, float distance) {
    // Both points share the same depth, so only the step of one pixel is measured. With a
    // perspective camera the result grows with the distance.
    return glm::distance(cam.ScreenToWorldPoint({0.0f, 0.0f, distance}),
                         cam.ScreenToWorldPoint({1.0f, 0.0f, distance}));
}

float CoordinateHelper::UnitsHeightPerPixel(const Engine::Camera& cam, float distance) {
    return glm::distance(cam.ScreenToWorldPoint({0.0f, 0.0f, distance}),
                         cam.ScreenToWorldPoint({0.0f, 1.0f, distance}));
}

float CoordinateHelper::UnitsPerGUIPixel(const Engine::Camera& camWorld, const Engine::Canvas& canvas,
                                         const Engine::Camera* uiCam) {
    return glm::distance(WorldToPanelPos(camWorld, Engine::Vector3(0.0f), canvas, uiCam),
                         WorldToPanelPos(camWorld, Engine::Vector3(1.0f, 0.0f, 0.0f), canvas, uiCam));
}

float CoordinateHelper::GUIPixelPerUnits(const Engine::Camera& camWorld, const Engine::Canvas& canvas,
                                         const Engine::Camera* uiCam) {
    // When both panel points coincide, for instance because the canvas has no rectangle, the
    // divisor is 0 and the result is infinite.
    return 1.0f / UnitsPerGUIPixel(camWorld, canvas, uiCam);
}

std::vector<Engine::Vector3> CoordinateHelper::GetFormationPositions(Engine::Vector3 formationCenter,
                                                                     float formationOffset, int formationCnt,
                                                                     bool is2D) {
    // A count of zero or less gives an empty list; the loop is then skipped, and so is its
    // division by the count.
    std::vector<Engine::Vector3> positions(static_cast<std::size_t>(std::max(0, formationCnt)));
    for (int i = 0; i < formationCnt; ++i) {
        // Four points get the angles 0, 90, 180 and 270. The first lies on the positive x side of
        // the centre; with offset 2 around the origin and not in 2D, the second is at about (0, 0,
        // 2).
        float angle = kFullTurn / static_cast<float>(formationCnt) * static_cast<float>(i);
        if (is2D) {
            positions[i] = GetPosInCircle(formationCenter, formationOffset, angle);
        } else {
            float radians = angle * kDegreesToRadians;
            positions[i] = formationCenter + Engine::Vector3(std::cos(radians) * formationOffset, 0.0f,
                                                             std::sin(radians) * formationOffset);
        }
    }
    tempPositions = positions;
    return positions;
}

Engine::Vector3 CoordinateHelper::GetPosInCircle(Engine::Vector3 centerPos, float radius, float angle) {
    float radians = angle * kDegreesToRadians;
    return {centerPos.x + std::cos(radians) * radius, centerPos.y + std::sin(radians) * radius, centerPos.z};
}

// Finds the ring first, then walks its edges. After the loop, i is the ring's side length in steps
// (0, 2, 4, ...) and b its first index (0, 1, 9, ...). Index 5 gives i = 2 and b = 1, so c starts
// at 5; that exceeds the side, leaving d = 3 and then e = 1, hence the cell (1, 2) counted from
// the bottom left corner. Taking off the centre, 1, gives (0, 1), the middle of the top edge.
Engine::Vector2 CoordinateHelper::CalculateAroundPosition(int index, float xspace, float yspace) {
    int i = 0;
    int b = 0;
    while (index >= (i + 1) * (i + 1)) {
        b = (i + 1) * (i + 1);
        i += 2;
    }
    // A ring starts one step to the right of its bottom left corner, which becomes its last cell.
    // Index 0 has no ring and needs no shift.
    int c = index - b + (i > 0 ? 1 : 0);
    int d = 0;
    // What exceeds one side carries on along the next: c along the bottom, d up the right, e back
    // along the top and, past i, down the left. In ring 1, index 7 reaches e = 3, so c = 0 and d =
    // 2 * 2 - 3 = 1.
    if (c > i) {
        d = c - i;
        c = i;
        if (d > i) {
            int e = d - i;
            if (e > i) {
                c = 0;
                d = 2 * i - e;
            } else {
                c = i - e;
                d = i;
            }
        }
    }
    int centre = i / 2;
    return {static_cast<float>(c - centre) * xspace, static_cast<float>(d - centre) * yspace};
}

void CoordinateHelper::Describe(Engine::TypeBuilder<CoordinateHelper>& type) {
    type.Static(
        "WorldToPanelPos", +[](Engine::Camera* worldCam, Engine::Vector3 targetWorldPos,
                               Engine::Canvas* canvas, Engine::Camera* uiCam) {
            // Scripts pass pointers, so null is refused before the references are formed. The
            // canvas camera may be null, as WorldToPanelPos accepts that.
            if (!worldCam || !canvas) {
                throw std::invalid_argument("WorldToPanelPos needs a world camera and a canvas");
            }
            return WorldToPanelPos(*worldCam, targetWorldPos, *canvas, uiCam);
        });
}

}  // namespace Oru
