#pragma once

#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/math/Curve.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

/// A flat sheet curled along a straight fold line. The line runs along the
/// sheet's local z at x = the fold position, turned by `direction` degrees
/// about the local up axis; what lies on its smaller-x side turns about it,
/// by more the farther it lies from it, so the folded part curls. Every bend
/// starts again from the vertices recorded when the component woke, so bends
/// never add up. The sheet's mesh changes only on a drag, a tween step or a
/// direct call. Tweens it starts die with it, their callbacks unrun.
class SheetFold : public Engine::Component {
public:
    Engine::Curve curve = Engine::Curve::Linear(0, 1, 1, 1);  ///< strength, read at angle / 180
    float angle = 40;     ///< degrees per unit of distance from the fold line
    float progress = 0;   ///< the fold line's position, as the turn tweens leave it
    float direction = 0;  ///< degrees about the local up axis
    float turnTime = 1;   ///< seconds of the turn tweens

    std::vector<Engine::Vector3> m_linePoints{{0, 0, 1}, {0, 0, -1}};

    ~SheetFold() override;

    /// Bends the sheet for a fold line at `value`.
    void OnAngleSliderValueChanged(float value);
    void CalculateLinePoints(float value);
    /// The point minus its projection on the line.
    static Engine::Vector3 Point2LineVec(Engine::Vector3 point, Engine::Vector3 lineStart,
                                         Engine::Vector3 lineEnd);
    /// Whether the vertex lies on the side that folds.
    static bool IsVertexOnMarkLineRight(Engine::Vector3 vertex, Engine::Vector3 lineStart,
                                        Engine::Vector3 lineEnd);

    std::shared_ptr<Engine::Mesh> SheetMesh() const { return m_mesh; }

    static void Describe(Engine::TypeBuilder<SheetFold>& type);

protected:
    /// Half the fold line's length before the turn by `direction`.
    virtual float LineHalfLength() const = 0;
    /// Tweens `progress` from one fold position to the other, bending at each
    /// step; `callback` runs at the end.
    void Turn(float from, float to, float duration, Engine::Action callback);
    void Awake() override;

    std::vector<Engine::Tween> m_tweenList;

private:
    Engine::Ref<Engine::MeshFilter> m_meshFilter;
    std::shared_ptr<Engine::Mesh> m_mesh;
    std::vector<Engine::Vector3> m_orginVertexs;
};
