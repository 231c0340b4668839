#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "core/lifetime/SingletonComponents.h"
#include "core/pool/ObjectPool.h"
#include "engine/scene/Template.h"

namespace Oru {

/// Pools of scene nodes per template, so that short-lived objects are made
/// once and reused. Instances are handed out placed and switched on, with the
/// message "OnSpawned", and taken back switched off under the manager, with
/// "OnDespawned". Give instances back with ReleaseObject rather than
/// destroying them. Lives on the shared root node. Main thread only.
class PoolManager : public SingletonCompBehaviorAutoCreateNoDestroy<PoolManager> {
public:
    using NodePool = ObjectPool<Engine::Ref<Engine::Node>>;
    using TemplatePtr = std::shared_ptr<const Engine::Template>;

    bool logStatus = false;
    Engine::Ref<Engine::Node> root;  ///< where new instances are placed

    /// Makes a pool of `size` inactive instances unless the template has one.
    void WarmPool(const TemplatePtr& prefab, int size);
    Engine::Node* SpawnObject(const TemplatePtr& prefab);
    Engine::Node* SpawnObject(const TemplatePtr& prefab, Engine::Vector3 position,
                              Engine::Quaternion rotation);
    /// Gives the instance back now (delay <= 0) or after `delay` seconds on the
    /// timer scheduler; false when it was not handed out by the manager.
    bool ReleaseObject(Engine::Node* instance, float delay = 0);
    void Release(Engine::Node* instance);
    /// A new instance, switched off, under `root`.
    Engine::Node* InstantiatePrefab(const TemplatePtr& prefab);
    /// Destroys every instance of every pool, handed out or not, and forgets the pools.
    void ClearPool();

    /// Instances handed out.
    int SpawnedCount() const { return static_cast<int>(m_instanceLookup.size()); }
    /// The template's pool, or null.
    const NodePool* PoolOf(const TemplatePtr& prefab) const;

    static void Describe(Engine::TypeBuilder<PoolManager>& type);

protected:
    void Init() override;

private:
    static std::uint64_t Key(const Engine::Node* node);
    /// Gives back the instance recorded under `key`; `instance` is null once
    /// it has been destroyed, and then only its record goes.
    void Release(std::uint64_t key, Engine::Node* instance);

    std::map<TemplatePtr, std::shared_ptr<NodePool>> m_prefabLookup;
    std::unordered_map<std::uint64_t, std::shared_ptr<NodePool>> m_instanceLookup;
};

}  // namespace Oru
