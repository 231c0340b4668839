#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "level/book/PageGeometry.h"

namespace Engine {
class Mesh;
class MeshFilter;
}  // namespace Engine

/// Curls the page along a straight fold line. One number, `progress`, moves
/// the line across the page's local x: at -1.18 a page lying within +-1.18
/// is flat, and as it rises more of the page folds up and over, the farther
/// from the line the more. Sits on the page's mesh node and bends a private
/// copy of its mesh, always from the vertices it had when it woke, so bends
/// never accumulate. Main thread only.
class TearControl : public Engine::Component {
public:
    Engine::Curve curve = Engine::Curve::Linear(0, 1, 1, 1);  ///< strength factor, read at angle / 180
    float angle = 40;  ///< fold degrees per unit of distance from the line
    float progress = -PageGeometry::kFoldRange;
    float direction = 0;  ///< degrees the fold line turns about the page's up axis
    float turnTime = 0.5f;
    std::vector<Engine::Tween> m_tweenList;
    Engine::Ref<Engine::MeshFilter> m_meshFilter;
    std::shared_ptr<Engine::Mesh> m_mesh;
    std::vector<Engine::Vector3> m_orginVertexs;
    std::vector<Engine::Vector3> m_linePoints{{0, 0, 1}, {0, 0, -1}};

    /// Sets the progress and bends the mesh for it at once.
    void SetTearFilm(float value);
    /// Folds the page flat: progress 1.18 to -1.18 over `turnTime`, then `callback`.
    void PutDownPage(Engine::Action callback);
    /// The other way: progress -1.18 to 1.18.
    void BookTurnPage(Engine::Action callback);
    /// Bends the mesh for a fold line at `value`, leaving `progress` alone.
    void OnAngleSliderValueChanged(float value);
    void CalculateLinePoints(float value);
    /// The vector from the line through `lineStart` and `lineEnd` to `point`.
    static Engine::Vector3 Point2LineVec(Engine::Vector3 point, Engine::Vector3 lineStart,
                                         Engine::Vector3 lineEnd);
    /// Whether the vertex lies on the side that folds.
    static bool IsVertexOnMarkLineRight(Engine::Vector3 vertex, Engine::Vector3 lineStart,
                                        Engine::Vector3 lineEnd);
    /// Writes into `mesh` the vertices `origin` folded about the line through
    /// `lineStart` and `lineEnd`: each vertex on the folding side turns about
    /// the line by `angle` x `curve`(angle / 180) degrees per unit of its
    /// distance from it (plus the origin's), the others stay. Every fold of
    /// the game bends this way.
    static void Fold(Engine::Mesh& mesh, const std::vector<Engine::Vector3>& origin,
                     Engine::Vector3 lineStart, Engine::Vector3 lineEnd, float angle,
                     const Engine::Curve& curve);

    static void Describe(Engine::TypeBuilder<TearControl>& type);

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Turn(float from, float to, Engine::Action callback);

    /// What the mesh was last bent for: a frame that changes none of it
    /// leaves the mesh as it is.
    struct Bend {
        float value;
        float angle;
        float direction;
        Engine::Curve curve;
        bool operator==(const Bend&) const = default;
    };
    std::optional<Bend> m_lastBend;
};
