/*
 * Bends the page mesh about a movable fold line. A turn tween feeds SetTearFilm, which records the
 * progress and has the line placed and the vertices folded; Update does the same when a bend
 * setting was changed directly. Each bend starts from the vertices saved in Awake, and the
 * settings last used are kept to skip needless work.
 */
#include "level/book/TearControl.h"

#include <cmath>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

using Engine::Vector3;

namespace {

constexpr float kHalfTurn = 180;

}  // namespace

void TearControl::Awake() {
    m_meshFilter = GetComponent<Engine::MeshFilter>();
    // Without a mesh filter the mesh stays null and later bends return early.
    if (m_meshFilter) {
        m_mesh = m_meshFilter->mesh();
        m_orginVertexs = m_mesh->Positions();
    }
}

void TearControl::Update() {
    // The remembered bend is empty at first, so the first Update bends the mesh even at the
    // starting progress. The comparison uses `progress`, so a bend requested directly for another
    // value lasts until the next Update.
    if (m_lastBend != Bend{progress, angle, direction, curve}) {
        OnAngleSliderValueChanged(progress);
    }
}

void TearControl::OnDestroy() {
    for (Engine::Tween& tween : m_tweenList) {
        // The tweens call back into this component, so they must stop before it goes.
        tween.Kill();
    }
    m_tweenList.clear();
}

void TearControl::SetTearFilm(float value) {
    // Stored before bending so that the next Update finds the same value and does not bend again.
    progress = value;
    OnAngleSliderValueChanged(value);
}

void TearControl::PutDownPage(Engine::Action callback) {
    Turn(PageGeometry::kFoldRange, -PageGeometry::kFoldRange, std::move(callback));
}

void TearControl::BookTurnPage(Engine::Action callback) {
    Turn(-PageGeometry::kFoldRange, PageGeometry::kFoldRange, std::move(callback));
}

void TearControl::Turn(float from, float to, Engine::Action callback) {
    Engine::Tween tween = Engine::Tweens::Virtual<float>(
        from, to, turnTime,
        Engine::Delegate<void(float)>(this, "fold", [this](float value) { SetTearFilm(value); }));
    tween.SetOwner(this).OnComplete(std::move(callback));
    m_tweenList.push_back(tween);
}

void TearControl::CalculateLinePoints(float value) {
    Engine::Quaternion turn = Engine::Math::AngleAxis(direction, Engine::Math::kUp);
    // With direction 0 and value 0.5 the line runs through (0.5, 0, 1) and (0.5, 0, -1). Turning
    // both points about the page's origin keeps the line at the same distance from it.
    m_linePoints = {turn * Vector3(value, 0, 1), turn * Vector3(value, 0, -1)};
}

Vector3 TearControl::Point2LineVec(Vector3 point, Vector3 lineStart, Vector3 lineEnd) {
    Vector3 along = glm::normalize(lineEnd - lineStart);
    // Takes away the part along the line, leaving the perpendicular. For the line at x = 0.5, the
    // point (2, 0, 3) gives (1.5, 0, 0). The two line points must differ, or there is no direction
    // to normalize.
    return point - (lineStart + glm::dot(point - lineStart, along) * along);
}

bool TearControl::IsVertexOnMarkLineRight(Vector3 vertex, Vector3 lineStart, Vector3 lineEnd) {
    Vector3 away = Point2LineVec(vertex, lineStart, lineEnd);
    // The sign depends on the order of the line points. For the line at x = 0.5 running towards
    // -z, a vertex at x = -0.5 gives +2 and folds, one at x = 2 gives -3 and stays; a vertex on
    // the line gives 0 and stays too.
    return glm::cross(lineEnd - lineStart, away).y > 0;
}

void TearControl::OnAngleSliderValueChanged(float value) {
    if (!m_mesh) {
        return;
    }
    CalculateLinePoints(value);
    Fold(*m_mesh, m_orginVertexs, m_linePoints[0], m_linePoints[1], angle, curve);
    m_lastBend = Bend{value, angle, direction, curve};
}

void TearControl::Fold(Engine::Mesh& mesh, const std::vector<Vector3>& origin, Vector3 lineStart,
                       Vector3 lineEnd, float angle, const Engine::Curve& curve) {
    Vector3 axis = glm::normalize(lineEnd - lineStart);
    // Adding this vector shifts the line onto the origin, where the rotation can act; subtracting
    // it afterwards shifts the result back.
    Vector3 toOrigin = Point2LineVec(Vector3(0.0f), lineStart, lineEnd);
    float originDistance = glm::length(toOrigin);
    float strength = angle * curve.Evaluate(angle / kHalfTurn);
    std::vector<Vector3> bent(origin.size());
    for (std::size_t i = 0; i < origin.size(); ++i) {
        Vector3 vertex = origin[i];
        if (!IsVertexOnMarkLineRight(vertex, lineStart, lineEnd)) {
            bent[i] = vertex;
            continue;
        }
        float distance = glm::length(Point2LineVec(vertex, lineStart, lineEnd));
        // With angle 40, a curve value of 1 and the line at x = 0.5, a vertex at x = -0.5 lies 1
        // from the line and the origin 0.5, so it turns 40 x 1.5 = 60 degrees.
        float degrees = strength * std::abs(originDistance + distance);
        bent[i] = Engine::Math::AngleAxis(degrees, axis) * (vertex + toOrigin) - toOrigin;
    }
    mesh.SetPositions(std::move(bent));
    // The bent surface faces new ways, so the old normals would light it as if it were still in
    // its previous shape.
    mesh.RecalculateNormals();
}

void TearControl::Describe(Engine::TypeBuilder<TearControl>& type) {
    type.Base<Engine::Component>()
        .Field("curve", &TearControl::curve)
        .Field("angle", &TearControl::angle)
        .Field("progress", &TearControl::progress)
        .Field("direction", &TearControl::direction)
        .Field("turnTime", &TearControl::turnTime)
        .Field("m_meshFilter", &TearControl::m_meshFilter)
        .Field("m_linePoints", &TearControl::m_linePoints)
        .Method("SetTearFilm", &TearControl::SetTearFilm)
        .Method("PutDownPage", &TearControl::PutDownPage)
        .Method("BookTurnPage", &TearControl::BookTurnPage)
        .Method("OnAngleSliderValueChanged", &TearControl::OnAngleSliderValueChanged)
        .Method("CalculateLinePoints", &TearControl::CalculateLinePoints)
        .Static("Point2LineVec", &TearControl::Point2LineVec)
        .Static("IsVertexOnMarkLineRight", &TearControl::IsVertexOnMarkLineRight);
}
