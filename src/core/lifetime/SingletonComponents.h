#pragma once

#include "core/lifetime/SingletonSceneNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Oru {
namespace detail {

/// Alive: set, not destroyed and not about to be.
template <class T>
T* AliveOrNull(const Engine::Ref<T>& ref) {
    T* object = ref.Get();
    return object && !object->IsDestroying() ? object : nullptr;
}

/// Shared by the component singletons: the stored instance, Init, release.
template <class T>
class SingletonComponent : public Engine::Component {
public:
    /// Destroys the instance's component and forgets it.
    static void ReleaseInstance() {
        if (T* instance = AliveOrNull(s_instance)) {
            Engine::Destroy(instance);
        }
        s_instance = nullptr;
    }

protected:
    /// The subclass's set-up; runs once, when the component that becomes the
    /// instance wakes.
    virtual void Init() {}

    void Become() {
        s_instance = static_cast<T*>(this);
        Init();
    }

    static inline Engine::Ref<T> s_instance;
};

/// The two auto-created bases: `Instance` makes the component on the shared
/// root node when none is alive.
template <class T, bool Persistent>
class AutoCreatedSingleton : public SingletonComponent<T> {
public:
    /// The instance, made on first use. None when the loaded scenes hold two or
    /// more components of T (they are destroyed, and a later call makes a fresh
    /// one) or exactly one that has not woken yet.
    static T* Instance() {
        if (!AliveOrNull(Base::s_instance)) {
            CreateInstance();
        }
        return AliveOrNull(Base::s_instance);
    }

    static void CreateInstance() {
        if (AliveOrNull(Base::s_instance)) {
            return;
        }
        Engine::Node* root =
            Persistent ? SingletonSceneNode::GetPersistentObject() : SingletonSceneNode::GetObject();
        std::vector<T*> found = Engine::FindComponents<T>();
        if (found.empty()) {
            root->AddComponent<T>();
        } else if (found.size() > 1) {
            for (T* component : found) {
                Engine::Destroy(component);
            }
        }
    }

protected:
    void Awake() final {
        if constexpr (Persistent) {
            Engine::DontDestroyOnLoad(&this->GetNode());  // a duplicate's node too
        }
        if (AliveOrNull(Base::s_instance)) {
            Engine::Destroy(this);
            return;
        }
        this->Become();
    }

private:
    using Base = SingletonComponent<T>;
};

}  // namespace detail

/// A component placed in a scene; lives with its scene. The first to wake is
/// the instance; later ones remove themselves (their nodes stay). Subclasses
/// that override OnDestroy must call this one.
template <class T>
class SingletonCompBehavior : public Engine::Component {
public:
    /// The instance; never creates one.
    static T* Instance() { return detail::AliveOrNull(s_instance); }
    /// Components of T that have woken and not been destroyed, duplicates included.
    static int InstanceCount() { return instance_count; }

protected:
    virtual void Init() {}

    void Awake() final {
        if (!Instance()) {
            s_instance = static_cast<T*>(this);
            Init();
        } else {
            Engine::Destroy(this);
        }
        ++instance_count;
    }
    void OnDestroy() override {
        if (--instance_count == 0) {
            s_instance = nullptr;
        }
    }

private:
    static inline Engine::Ref<T> s_instance;
    static inline int instance_count = 0;
};

/// A component placed in a scene and kept across scene loads. A copy in a
/// later scene removes itself and leaves its node as it was.
template <class T>
class SingletonCompBehaviorNoDestroy : public detail::SingletonComponent<T> {
public:
    /// The instance; never creates one.
    static T* Instance() { return detail::AliveOrNull(Base::s_instance); }

protected:
    void Awake() final {
        if (Instance()) {
            Engine::Destroy(this);
            return;
        }
        Engine::DontDestroyOnLoad(&this->GetNode());
        this->Become();
    }

private:
    using Base = detail::SingletonComponent<T>;
};

/// Made on first use on the shared root node; survives scene loads only when
/// the root does.
template <class T>
using SingletonCompBehaviorAutoCreate = detail::AutoCreatedSingleton<T, false>;

/// Made on first use on the shared root node, which it keeps across scene loads.
template <class T>
using SingletonCompBehaviorAutoCreateNoDestroy = detail::AutoCreatedSingleton<T, true>;

}  // namespace Oru
