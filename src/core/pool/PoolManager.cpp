/*
 * Hands out scene nodes from one pool per template and takes them back for reuse. A spawn finds or
 * makes the template's pool, places and switches on a node from it, and records that node's key
 * with its pool. A release looks the key up, drops the record, switches the node off and returns
 * it to that pool. The two maps share ownership of the pools, and Init must have set the root
 * before instances are made under it.
 */
#include "core/pool/PoolManager.h"

#include "core/time/RqTimer.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Required.h"

namespace Oru {

void PoolManager::Init() {
    root = &GetNode();
}

// The key holds the handle's generation in the upper 32 bits and its index in the lower 32:
// generation 2 with index 5 gives 2 * 2^32 + 5. A node that takes over an index under a new
// generation therefore never matches an old record.
std::uint64_t PoolManager::Key(const Engine::Node* node) {
    return detail::PoolIdentity(Engine::Ref<const Engine::Node>(node));
}

void PoolManager::WarmPool(const TemplatePtr& prefab, int size) {
    // A second call for the same template changes nothing, even with a larger size.
    if (!prefab || m_prefabLookup.contains(prefab)) {
        return;
    }
    // The factory holds its own pointer to the template, so the template lives as long as the
    // pool. The pool's constructor already runs the factory `size` times, before the map gets its
    // entry.
    auto factory = [this, prefab] { return Engine::Ref<Engine::Node>(InstantiatePrefab(prefab)); };
    m_prefabLookup[prefab] = std::make_shared<NodePool>(factory, size);
}

Engine::Node* PoolManager::SpawnObject(const TemplatePtr& prefab) {
    return SpawnObject(prefab, Engine::Vector3(0.0f), Engine::Math::kIdentity);
}

Engine::Node* PoolManager::SpawnObject(const TemplatePtr& prefab, Engine::Vector3 position,
                                       Engine::Quaternion rotation) {
    if (!prefab) {
        return nullptr;
    }
    if (!m_prefabLookup.contains(prefab)) {
        WarmPool(prefab, 1);
    }
    std::shared_ptr<NodePool> pool = m_prefabLookup[prefab];
    Engine::Ref<Engine::Node> item = pool->GetItem();
    if (!item) {
        // The instance was destroyed by its user: start the template afresh.
        m_prefabLookup.erase(prefab);
        WarmPool(prefab, 1);
        pool = m_prefabLookup[prefab];
        item = pool->GetItem();
    }
    Engine::Node* instance = item.Get();
    // Placed before it is switched on, so that whatever reacts to activation or to "OnSpawned"
    // already finds the node at its final position.
    instance->SetPosition(position);
    instance->SetRotation(rotation);
    instance->SetActive(true);
    instance->BroadcastMessage("OnSpawned");
    // ReleaseObject accepts the node only from here on; a handler running inside the broadcast
    // above cannot give it back yet.
    m_instanceLookup[Key(instance)] = pool;
    return instance;
}

bool PoolManager::ReleaseObject(Engine::Node* instance, float delay) {
    if (!instance || !m_instanceLookup.contains(Key(instance))) {
        return false;
    }
    if (delay > 0) {
        // Keyed by the instance's handle, so that the record goes also when the
        // instance is destroyed before the delay ends.
        Engine::Ref<Engine::Node> later(instance);
        RqTimer::In(delay, RqTimer::Callback(this, "PoolManager.Release", [this, later, key = Key(instance)] {
                        Release(key, later.Get());
                    }));
    } else {
        Release(instance);
    }
    return true;
}

void PoolManager::Release(Engine::Node* instance) {
    // Null is ignored here because a key can only be made from a live node.
    if (instance) {
        Release(Key(instance), instance);
    }
}

void PoolManager::Release(std::uint64_t key, Engine::Node* instance) {
    auto it = m_instanceLookup.find(key);
    if (it == m_instanceLookup.end()) {
        return;
    }
    // The local copy keeps the pool alive once the record is erased. Erasing comes before the
    // messages, so a handler that releases the same node again finds no record and the call ends
    // there.
    std::shared_ptr<NodePool> pool = it->second;
    m_instanceLookup.erase(it);
    if (!instance || instance->IsDestroying()) {
        return;
    }
    // The message goes out while the node is still active. The pool gets the node last, so it
    // can't be handed out again before it is switched off and moved.
    instance->BroadcastMessage("OnDespawned");
    instance->SetActive(false);
    instance->SetParent(&GetNode());
    pool->ReleaseItem(Engine::Ref<Engine::Node>(instance));
}

Engine::Node* PoolManager::InstantiatePrefab(const TemplatePtr& prefab) {
    Engine::Node* instance = Engine::Require(prefab, "the pool's template").Instantiate(root.Get());
    instance->SetActive(false);
    return instance;
}

void PoolManager::ClearPool() {
    for (auto& [prefab, pool] : m_prefabLookup) {
        pool->Clear();
        for (auto& container : pool->GetObjPoolContainerList()) {
            // A node that was already destroyed reads as null and is passed over.
            if (Engine::Node* node = container->Item.Get()) {
                Engine::Destroy(node);
            }
        }
        pool->GetObjPoolContainerList().clear();
    }
    // Pools that are reachable only through a handed-out instance forget their items too. A
    // delayed release still waiting on the timer later finds no record and does nothing.
    for (auto& [instance, pool] : m_instanceLookup) {
        pool->Clear();
    }
    m_prefabLookup.clear();
    m_instanceLookup.clear();
}

const PoolManager::NodePool* PoolManager::PoolOf(const TemplatePtr& prefab) const {
    // A plain find, as indexing the map would add an empty entry for an unknown template.
    auto it = m_prefabLookup.find(prefab);
    return it == m_prefabLookup.end() ? nullptr : it->second.get();
}

void PoolManager::Describe(Engine::TypeBuilder<PoolManager>& type) {
    type.Base<Engine::Component>()
        .Field("logStatus", &PoolManager::logStatus)
        .Field("root", &PoolManager::root)
        .Method("SpawnObject",
                static_cast<Engine::Node* (PoolManager::*)(const TemplatePtr&)>(&PoolManager::SpawnObject))
        .Static("Instance", &PoolManager::Instance);
}

}  // namespace Oru
