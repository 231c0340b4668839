#pragma once

#include <limits>
#include <vector>

#include "engine/geometry/Sliceable.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

/// Hands out stroke ids; the first is 1.
class SliceIdCtrl {
public:
    static int GetNewSliceId();

private:
    static inline int _sliceId = 0;
};

/// A blade: while its trigger overlaps an object that carries a KnifeSlicer,
/// it slices that object along the plane of its motion.
class Knife : public Engine::Component {
public:
    Engine::Vector3 _origin{0, -1, 0};    ///< the blade's origin, in its own space
    Engine::Vector3 _direction{0, 1, 0};  ///< the edge's direction, in its own space

    int SliceID() const { return m_sliceId; }
    /// Starts a new stroke: objects already cut by the last one can be cut again.
    void BeginNewSlice();
    Engine::Vector3 Origin() const;
    Engine::Vector3 BladeDirection() const;
    /// Where the blade moved since the last frame, normalised; zero when it stood still.
    Engine::Vector3 MoveDirection() const;
    void SetCollider(bool val);
    /// Disables the collider until the end of this frame.
    void HideCollider();

    static void Describe(Engine::TypeBuilder<Knife>& type);

private:
    void Awake() override;
    /// Records the blade's place after this frame's movers have run.
    void LateUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override { Touch(other); }
    void OnTriggerStay(Engine::Collider& other) override { Touch(other); }
    void Touch(Engine::Collider& other);
    Engine::Routine ShowColliderAtEndOfFrame();

    int m_sliceId = 0;
    Engine::Vector3 _prevPos{0.0f};
    Engine::Vector3 _pos{0.0f};
    Engine::Ref<Engine::Collider> m_collider;
};

/// An object a Knife can cut. The piece on the positive side of the cut is
/// thrown away along the blade's left and hidden when the throw ends; the
/// other stays where it is. A stroke id cuts an object at most once; strokes
/// without an id (0) cut it at most once per `delayBetweenSlices` seconds.
class KnifeSlicer : public Engine::Sliceable {
public:
    static constexpr float kThrowDistance = 10;

    int _sliceId = 0;
    float _lastSliceTime = std::numeric_limits<float>::lowest();
    float delayBetweenSlices = 1;  ///< seconds
    Engine::Vector3 m_dir{0.0f};   ///< where the cut piece is thrown
    float moveTime = 2;            ///< seconds of unscaled time

    ~KnifeSlicer() override;

    void Slice(Knife& knife);
    Engine::Vector3 GetCollisionPoint(const Knife& knife) const;
    /// False when the cut is skipped: the plane is degenerate, the stroke
    /// already cut this object, the delay has not passed, or a cut is running.
    bool Slice(const Engine::Plane& plane, int sliceId, Callback callBack);

    Engine::SliceRequest PrepareData(const Engine::Plane& plane) override;
    void OnSliceFinished(const Engine::SliceResult& result) override;

    static void Describe(Engine::TypeBuilder<KnifeSlicer>& type);

private:
    std::vector<Engine::Tween> m_tweenList;
};

/// A volume that tells the game-wide bus when a sliceable object crosses its
/// border: "OutSideEvent" with 1 on the way in, -1 on the way out.
class SlicerTrigger : public Engine::Component {
public:
    static constexpr const char* kOutSideEvent = "OutSideEvent";

    static void Describe(Engine::TypeBuilder<SlicerTrigger>& type);

private:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};
