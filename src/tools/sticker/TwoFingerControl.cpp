/*
 * Lets the player drag, turn and scale this node by touch or mouse. Update sends each frame down
 * one route: a single touch selects and drags, two touches turn and scale a selected node, and the
 * rest goes to the mouse, where left Ctrl swaps dragging for turning and scaling. Touch and mouse
 * share DragTo and TurnAndScale. Both apply the change since the previous step, so the stored
 * points must be set when a gesture starts and renewed after every step.
 */
#include "tools/sticker/TwoFingerControl.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"
#include "level/service/LvMgr.h"
#include "tools/ToolKit.h"

using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector3;
using Oru::LvMgr;

namespace {

constexpr int kHandleHaptic = 202;
constexpr const char* kDragSound = "zoom_in";

Vector3 Screen(Engine::Vector2 position) {
    return {position.x, position.y, 0};
}

Vector3 Direction(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    // Two equal points have no direction; normalising them would divide by zero.
    return glm::length(d) > 0 ? glm::normalize(d) : Vector3(0.0f);
}

}  // namespace

void TwoFingerControl::Update() {
    if (Input::GetKeyDown(Engine::Key::LeftCtrl)) {
        m_isClickCtrlBtn = true;
    }
    if (Input::GetKeyUp(Engine::Key::LeftCtrl)) {
        m_isClickCtrlBtn = false;
    }
    // A touch that is not claimed, such as one that rests or moves without a selection, goes on to
    // HandleMouse.
    if (Input::TouchCount() == 1 && HandleOneTouch()) {
        return;
    }
    // Two fingers do not select; the node must already have been picked by a single touch or the
    // mouse.
    if (Input::TouchCount() == 2 && m_isSelect) {
        HandleTwoTouches();
        return;
    }
    HandleMouse();
}

bool TwoFingerControl::HandleOneTouch() {
    const Engine::Touch& touch = Input::GetTouch(0);
    Vector3 screen = Screen(touch.position);
    if (touch.phase == TouchPhase::Began) {
        if (Picked(screen)) {
            m_isSelect = true;
        }
        if (m_isSelect) {
            LvMgr::PlaySound("", false, false);
            LvMgr::DoVantrelShake(kHandleHaptic, LvMgr::kLightImpact, false);
            // Anchors the drag, so the first move is measured from the place of the press.
            m_preWorldPos = PointerPoint(screen);
            m_preScreenPos = screen;
        }
        return true;
    }
    if (touch.phase == TouchPhase::Moved && m_isSelect) {
        LvMgr::PlaySound(kDragSound, false, false);
        LvMgr::DoVantrelShake(kHandleHaptic, LvMgr::kLightImpact, true);
        DragTo(screen);
        return true;
    }
    if (touch.phase == TouchPhase::Ended && m_isSelect) {
        m_isSelect = false;
        return true;
    }
    return false;
}

void TwoFingerControl::HandleTwoTouches() {
    const Engine::Touch& first = Input::GetTouch(0);
    const Engine::Touch& second = Input::GetTouch(1);
    // The second finger's first frame only stores the baseline. Without it the gesture would be
    // measured against touches from an earlier one.
    if (second.phase == TouchPhase::Began) {
        oldTouch1 = first;
        oldTouch2 = second;
        m_angleY = GetNode().LocalEulerAngles().y;
        return;
    }
    // Both directions run from the second finger to the first; mixing the order would add a half
    // turn.
    Vector3 before = Direction(Screen(oldTouch2.position), Screen(oldTouch1.position));
    Vector3 after = Direction(Screen(second.position), Screen(first.position));
    TurnAndScale(before, after, glm::distance(oldTouch1.position, oldTouch2.position),
                 glm::distance(first.position, second.position));
    // The next frame must measure only its own step, or the same turn would be applied again.
    oldTouch1 = first;
    oldTouch2 = second;
}

void TwoFingerControl::HandleMouse() {
    Vector3 mouse = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        m_preScreenPos = mouse;
        // Turning continues from the node's present angle rather than from the last gesture's.
        m_angleY = GetNode().LocalEulerAngles().y;
        if (Picked(mouse)) {
            m_isSelect = true;
        }
        if (m_isSelect && !m_isClickCtrlBtn) {
            m_preWorldPos = PointerPoint(mouse);
        }
    } else if (Input::GetMouseButton(0) && m_isSelect && !m_isClickCtrlBtn) {
        DragTo(mouse);
    } else if (Input::GetMouseButton(0) && m_isSelect && m_isClickCtrlBtn) {
        Engine::Camera* camera = Engine::Camera::main();
        if (!camera) {
            return;
        }
        // The node's centre stands in for the missing finger. The pointer is paired with its
        // mirror image across the centre, hence the doubled distances: moving from 50 to 60 pixels
        // away counts as a spread from 100 to 120. Depth is zeroed so only screen distance counts.
        Vector3 centre = camera->WorldToScreenPoint(GetNode().Position());
        centre.z = 0;
        TurnAndScale(Direction(centre, m_preScreenPos), Direction(centre, mouse),
                     2 * glm::distance(centre, m_preScreenPos), 2 * glm::distance(centre, mouse));
        m_preScreenPos = mouse;
    } else if (m_isSelect && (Input::GetMouseButtonUp(0) || Input::TouchCount() == 0)) {
        m_isSelect = false;
    }
}

bool TwoFingerControl::Picked(Vector3 screen) const {
    return ToolKit::PickItem(screen) == &GetNode();
}

Vector3 TwoFingerControl::PointerPoint(Vector3 screen) const {
    return ToolKit::PointOnPlane(screen, GetNode().Position());
}

void TwoFingerControl::DragTo(Vector3 screen) {
    Vector3 point = PointerPoint(screen);
    // Moves by the pointer's shift, not to the pointer, so the node keeps its offset from the grab
    // point: at x 5, grabbed at 6 and pulled to 8, it lands at 7.
    GetNode().SetPosition(GetNode().Position() + point - m_preWorldPos);
    m_preWorldPos = point;
}

void TwoFingerControl::TurnAndScale(Vector3 before, Vector3 after, float oldDistance, float newDistance) {
    float angle = Engine::Math::Angle(before, after);
    // The angle carries no sign, so the cross product supplies it. From (1,0,0) to (0,1,0) its z
    // is 1, and `m_angleY` falls by a quarter turn; the opposite motion raises it.
    float sign = glm::cross(before, after).z < 0 ? -1.0f : 1.0f;
    m_angleY -= angle * sign;
    Vector3 euler = GetNode().LocalEulerAngles();
    GetNode().SetLocalRotation(Engine::Math::Euler(euler.x, m_angleY, euler.z));

    // With a coefficient of 100, a spread from 200 to 250 adds 0.5 to each axis, so scale 1
    // becomes 1.5. A pinch gives a negative step.
    float d = (newDistance - oldDistance) / m_scaleCoefficient;
    Vector3 scale = GetNode().LocalScale() + Vector3(d);
    // Other kinds turn but do not scale. A step that would bring any axis to kMinScale or below is
    // dropped whole, not clamped.
    if (stickerType == EnumStickerType::kStiker && scale.x > kMinScale && scale.y > kMinScale &&
        scale.z > kMinScale) {
        GetNode().SetLocalScale(scale);
    }
}

void TwoFingerControl::Describe(Engine::TypeBuilder<TwoFingerControl>& type) {
    type.Base<Engine::Component>()
        .Field("stickerType", &TwoFingerControl::stickerType)
        .Field("m_scaleCoefficient", &TwoFingerControl::m_scaleCoefficient)
        .Field("m_isSelect", &TwoFingerControl::m_isSelect)
        .Field("m_isClickCtrlBtn", &TwoFingerControl::m_isClickCtrlBtn)
        .Field("m_preWorldPos", &TwoFingerControl::m_preWorldPos)
        .Field("m_preScreenPos", &TwoFingerControl::m_preScreenPos)
        .Field("m_angleY", &TwoFingerControl::m_angleY);
}
