#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "script/bases/HostRecord.h"

namespace Script {

/// The operations of a behaviour object that a binder runs like a component's.
class ICompLike {
public:
    virtual ~ICompLike() = default;
    virtual void Start() = 0;
    virtual void Update() = 0;
    virtual void OnEnable() = 0;
    virtual void OnDisable() = 0;
    virtual void LateUpdate() = 0;
    virtual void FixedUpdate() = 0;
    virtual void OnDestroy() = 0;
};

/// A behaviour object: not a component, but ticked like one by the
/// BehaviourBinder of the node it is attached to, while `needUpdate` is set.
class CompLikeEntity : public HostRecord, public ICompLike {
public:
    bool enable = true;  ///< nothing in the host reads it
    bool needUpdate = false;
    Engine::Ref<Engine::Node> transform;  ///< the node it is attached to

    void OnEnable() override {}
    void Start() override = 0;
    void Update() override {}
    void OnDisable() override {}
    void OnDestroy() override = 0;
    void LateUpdate() override {}
    void FixedUpdate() override {}

    enum class Tick { Late, Fixed };
    /// False when the object's operation for `tick` would do nothing, so that a
    /// binder need not visit it; an answer holds while AnswersRevision is unchanged.
    virtual bool Answers(Tick) { return true; }
    static std::uint64_t AnswersRevision() { return s_answersRevision; }
    /// Memory that the object's ticks read besides the object itself, or
    /// null: a binder fetches it ahead while it ticks the objects before.
    virtual const void* TickMemory() const { return nullptr; }
    /// Called when the operations of some objects may have changed (a script class edited).
    static void NoteAnswersChanged() { ++s_answersRevision; }

    static void Describe(Engine::TypeBuilder<CompLikeEntity>& type);

private:
    static inline std::uint64_t s_answersRevision = 1;
};

}  // namespace Script
