#pragma once

#include <string>
#include <vector>

#include "engine/input/Gestures.h"
#include "engine/math/Ray.h"
#include "engine/scene/Component.h"

/// Lets the player move, scale and turn scene objects with one or two fingers
/// (or the mouse, with Ctrl for two). The object under the first finger is
/// picked with the alpha-tested ray test; its name says what may be done: a
/// name holding "drag" is moved, "zoom" pinch-scaled, "rot" turned by a twist.
/// Each step is published on the game-wide bus as "FingersDrag",
/// "FingersPinch" or "FingersTwist" with the GestureRecord.
class FingersCtrl : public Engine::Component {
public:
    enum class EAxis { kX = 0, kY = 1, kZ = 2 };

    static constexpr const char* kDragEvent = "FingersDrag";
    static constexpr const char* kPinchEvent = "FingersPinch";
    static constexpr const char* kTwistEvent = "FingersTwist";
    static constexpr float kPickDistance = 100;

    Engine::Ref<Engine::Node> m_target;
    float miniZoomScale = 0.3f;
    float maxZoomScale = 3;
    float zoomSpeed = 1;  ///< factor of pinching in only
    /// The world coordinate a drag keeps from the object, and the local axis a
    /// twist turns about.
    EAxis axis = EAxis::kZ;
    std::vector<std::string> layers;
    bool m_canDrag = false;
    Engine::Vector3 m_deltaPos{0.0f};

    /// The nearest hit within `distance` whose collider is exactly a mesh
    /// collider without a rigid body, on a node with a renderer whose main
    /// texture is not transparent at the hit; null when none passes.
    static Engine::Node* RayFitterTransparency(const Engine::Ray& ray, unsigned layerMask, float distance);

    static void Describe(Engine::TypeBuilder<FingersCtrl>& type);

private:
    using Handler = void (FingersCtrl::*)(const Engine::GestureRecord&);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnTouchStart(const Engine::GestureRecord& record);
    void OnTouchUp(const Engine::GestureRecord& record);
    void OnDragStart(const Engine::GestureRecord& record);
    void OnDrag(const Engine::GestureRecord& record);
    void OnPinch(const Engine::GestureRecord& record);
    void OnPinchIn(const Engine::GestureRecord& record);
    void OnPinchOut(const Engine::GestureRecord& record);
    void OnPinchEnd(const Engine::GestureRecord& record);
    void OnTwist(const Engine::GestureRecord& record);
    void OnTwistEnd(const Engine::GestureRecord& record);

    /// The handler of each gesture kind, as subscribed and unsubscribed.
    std::vector<std::pair<Engine::GestureKind, Handler>> Subscriptions() const;
    Engine::Node* PickAt(Engine::Vector2 screen) const;
    unsigned LayerMask() const;
    bool TargetNamed(const char* tag) const;
    void ScaleTarget(float scale, const char* event, const Engine::GestureRecord& record);
    static Engine::Vector3 WorldPointAt(const Engine::GestureRecord& record, Engine::Vector3 reference);
    static void Publish(const char* event, const Engine::GestureRecord& record);
};
