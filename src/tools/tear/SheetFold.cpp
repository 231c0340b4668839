/*
 * Bends a mesh about a straight line, either directly through OnAngleSliderValueChanged or step by
 * step through a tween started by Turn. Both paths compute the two line points first and then hand
 * TearControl::Fold the mesh together with the recorded vertices. Awake has to find a mesh before
 * any bend has an effect.
 */
#include "tools/tear/SheetFold.h"

#include <utility>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "level/book/TearControl.h"

using namespace Engine;

SheetFold::~SheetFold() {
    // The step functions of these tweens capture `this`, so none may run after the sheet is gone.
    for (Tween& tween : m_tweenList) {
        tween.Kill();
    }
}

void SheetFold::Awake() {
    m_meshFilter = GetComponent<MeshFilter>();
    // Without a filter or a shared mesh `m_mesh` stays null, and later bends return early.
    if (m_meshFilter && m_meshFilter->sharedMesh) {
        m_mesh = m_meshFilter->mesh();
        m_orginVertexs = m_mesh->Positions();
    }
}

void SheetFold::CalculateLinePoints(float value) {
    // The turn is about the sheet's origin. With direction 0, value 0.3 and half length 0.5 the
    // points are (0.3, 0, 0.5) and (0.3, 0, -0.5), the +z end first.
    Quaternion turn = Math::AngleAxis(direction, Math::kUp);
    float half = LineHalfLength();
    m_linePoints = {turn * Vector3(value, 0, half), turn * Vector3(value, 0, -half)};
}

// The line geometry is the book page's own, so every fold of the game agrees.
Vector3 SheetFold::Point2LineVec(Vector3 point, Vector3 lineStart, Vector3 lineEnd) {
    return TearControl::Point2LineVec(point, lineStart, lineEnd);
}

bool SheetFold::IsVertexOnMarkLineRight(Vector3 vertex, Vector3 lineStart, Vector3 lineEnd) {
    return TearControl::IsVertexOnMarkLineRight(vertex, lineStart, lineEnd);
}

void SheetFold::OnAngleSliderValueChanged(float value) {
    if (!m_mesh) {
        return;
    }
    CalculateLinePoints(value);
    TearControl::Fold(*m_mesh, m_orginVertexs, m_linePoints[0], m_linePoints[1], angle, curve);
}

void SheetFold::Turn(float from, float to, float duration, Action callback) {
    // An earlier turn is not stopped: two running together both write `progress` and the mesh.
    m_tweenList.push_back(Tweens::Virtual<float>(from, to, duration,
                                                 Delegate<void(float)>(this, "Turn",
                                                                       [this](float value) {
                                                                           progress = value;
                                                                           OnAngleSliderValueChanged(value);
                                                                       }))
                              .SetOwner(this)
                              .OnComplete(std::move(callback)));
}

void SheetFold::Describe(TypeBuilder<SheetFold>& type) {
    type.Base<Component>()
        .Field("curve", &SheetFold::curve)
        .Field("angle", &SheetFold::angle)
        .Field("progress", &SheetFold::progress)
        .Field("direction", &SheetFold::direction)
        .Field("turnTime", &SheetFold::turnTime)
        .Method("OnAngleSliderValueChanged", &SheetFold::OnAngleSliderValueChanged);
}
