/*
 * Moves the blade under the held pointer and opens a new slicing stroke on every press.
 */
#include "tools/slicer/KnifeGrip.h"

#include "engine/math/Plane.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "ui/input/GameInputManager.h"

using namespace Engine;

void KnifeGrip::Awake() {
    m_knife = GetComponent<Knife>();
}

void KnifeGrip::Update() {
    if (Oru::GameInputManager::IsTouchBegin() && m_knife) {
        m_knife->BeginNewSlice();
    }
    Camera* camera = Camera::main();
    if (!camera || !Oru::GameInputManager::IsTouchMoveing()) {
        return;
    }
    Ray ray = camera->ScreenPointToRay(Vector2(Oru::GameInputManager::TouchPostion()));
    // The plane passes through the blade itself, so following the pointer keeps its height. A ray
    // that misses the plane leaves the blade in place.
    Plane level(Math::kUp, node()->Position());
    if (float enter = 0; level.Raycast(ray, enter)) {
        node()->SetPosition(ray.GetPoint(enter));
    }
}

void KnifeGrip::Describe(TypeBuilder<KnifeGrip>& type) {
    type.Base<Component>();
}
