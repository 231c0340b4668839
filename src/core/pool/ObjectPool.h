#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/log/Console.h"
#include "engine/base/Object.h"
#include "engine/base/Value.h"

namespace Oru {

/// One pooled item and whether it is handed out.
template <class T>
class ObjectPoolContainer {
public:
    T Item{};
    bool Used() const { return m_used; }
    void Consume() { m_used = true; }
    void Release() { m_used = false; }

private:
    bool m_used = false;
};

namespace detail {

/// The identity of a pooled item: its handle for scene objects, its address
/// for pointers.
template <class T>
std::uint64_t PoolIdentity(const T& item) {
    if constexpr (requires { item.GetHandle(); }) {
        Engine::Handle handle = item.GetHandle();
        return (static_cast<std::uint64_t>(handle.generation) << 32) | handle.index;
    } else if constexpr (requires { item.get(); }) {
        return reinterpret_cast<std::uintptr_t>(item.get());
    } else {
        return reinterpret_cast<std::uintptr_t>(item);
    }
}

template <class T>
std::string PoolItemText(const T& item) {
    if constexpr (requires { item->Name(); }) {
        return item ? item->Name() : "null";
    } else {
        return item ? "item" : "null";
    }
}

}  // namespace detail

/// A growing set of reusable items made by a factory. T is a handle-like type
/// (Ref, shared_ptr or pointer); an item that reads as null (a destroyed scene
/// object included) is never handed out again. Main thread only.
template <class T>
class ObjectPool {
public:
    using Container = ObjectPoolContainer<T>;

    ObjectPool(std::function<T()> factory, int initialSize) : m_factoryFunc(std::move(factory)) {
        m_list.reserve(static_cast<std::size_t>(std::max(0, initialSize)));
        Warm(initialSize);
    }

    /// A free item, round robin from the last position looked at; a new one when
    /// none is free.
    T GetItem() {
        Container* chosen = nullptr;
        std::vector<Container*> empty;
        for (std::size_t visits = 0; visits < m_list.size(); ++visits) {
            if (++m_lastIndex >= static_cast<int>(m_list.size())) {
                m_lastIndex = 0;
            }
            Container* container = m_list[m_lastIndex].get();
            if (container->Used()) {
                continue;
            }
            if (!container->Item) {
                empty.push_back(container);
                continue;
            }
            chosen = container;
            break;
        }
        std::erase_if(m_list, [&](const std::unique_ptr<Container>& c) {
            return std::find(empty.begin(), empty.end(), c.get()) != empty.end();
        });
        if (!chosen) {
            chosen = CreateConatiner();
        }
        chosen->Consume();
        m_lookupDic[detail::PoolIdentity(chosen->Item)] = chosen;
        return chosen->Item;
    }

    /// Takes an item back; one the pool did not hand out only warns.
    void ReleaseItem(const T& item) {
        auto it = m_lookupDic.find(detail::PoolIdentity(item));
        if (it == m_lookupDic.end()) {
            Console::Warning("This object pool does not contain the item provided: " +
                             detail::PoolItemText(item));
            return;
        }
        it->second->Release();
        m_lookupDic.erase(it);
    }
    /// The same for an item carried as a Value; a Value of another kind throws.
    void ReleaseItem(const Engine::Value& item) { ReleaseItem(item.As<T>()); }

    /// Forgets which items are handed out; containers and their flags stay.
    void Clear() { m_lookupDic.clear(); }
    int Count() const { return static_cast<int>(m_list.size()); }
    int CountUsedItems() const { return static_cast<int>(m_lookupDic.size()); }
    /// The live container list, for owners that dispose of the items.
    std::vector<std::unique_ptr<Container>>& GetObjPoolContainerList() { return m_list; }

private:
    void Warm(int capacity) {
        for (int i = 0; i < capacity; ++i) {
            CreateConatiner();
        }
    }
    Container* CreateConatiner() {
        auto container = std::make_unique<Container>();
        container->Item = m_factoryFunc();
        m_list.push_back(std::move(container));
        return m_list.back().get();
    }

    std::vector<std::unique_ptr<Container>> m_list;
    std::unordered_map<std::uint64_t, Container*> m_lookupDic;
    std::function<T()> m_factoryFunc;
    int m_lastIndex = 0;
};

}  // namespace Oru
