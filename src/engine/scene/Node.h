#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Scene;
class TypeInfo;

enum class Space { Self, World };

/// A node of the scene graph: a named placement with children and components.
///
/// The scene owns its root nodes, a node owns its children and components.
/// Everyone else holds a Ref<Node>. Main thread only.
class Node final : public Object {
public:
    /// Makes a node under `parent`, or a root of the active scene.
    static Node* Create(std::string name, Node* parent = nullptr);
    ~Node() override;

    void SetName(std::string name) override;
    Scene* GetScene() const { return m_scene; }
    /// Names from the root down, joined by '/'.
    std::string Path() const;

    // Hierarchy.
    Node* Parent() const { return m_parent; }
    /// Re-parents; keeps the world placement unless `worldPositionStays` is false.
    /// A null parent makes it a root of its scene.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Node* Child(int index) const { return m_children.at(index).get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// A descendant by a path of names ("a/b/c"), active or not; null when none.
    Node* FindChild(std::string_view path) const;
    bool IsChildOf(const Node& ancestor) const;
    Node* Root();

    // Activity.
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool IsDestroying() const { return m_destroying; }

    // Placement. Local values are relative to the parent.
    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    Vector3 LossyScale() const;
    void SetLocalPlacement(Vector3 position, Quaternion rotation, Vector3 scale);

    Vector3 Right() const;
    Vector3 Up() const;
    Vector3 Forward() const;
    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const;
    Vector3 InverseTransformDirection(Vector3 direction) const;
    Vector3 TransformVector(Vector3 vector) const;
    Vector3 InverseTransformVector(Vector3 vector) const;
    void Translate(Vector3 offset, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 up = Math::kUp);

    // Components.
    template <class T>
    T* AddComponent() {
        auto owned = std::make_unique<T>();
        T* component = owned.get();
        Attach(std::move(owned));
        return component;
    }
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const {
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroying()) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetOrAddComponent() {
        T* found = GetComponent<T>();
        return found ? found : AddComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroying()) {
                found.push_back(typed);
            }
        }
        return found;
    }
    /// Depth first from this node; inactive nodes only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : m_children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* node = this; node; node = node->m_parent) {
            if (T* found = node->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    /// Calls the described operation `method` on every component of this node
    /// (and, with `descendants`, of its active descendants). A method that
    /// takes one argument gets `argument`; no receiver is required.
    void SendMessage(std::string_view method, const Value& argument = {}, bool descendants = false);
    void BroadcastMessage(std::string_view method, const Value& argument = {}) {
        SendMessage(method, argument, true);
    }

private:
    friend class Scene;
    friend class World;
    friend class SceneManager;
    friend class SceneBuilder;
    friend void DontDestroyOnLoad(Node* node);

    Node(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> owned);
    void MarkWorldDirty();
    void MarkWorldDirtyForce();
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    void NotifyParentChanged();
    std::vector<std::unique_ptr<Node>>& Siblings();
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return;
        }
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroying()) {
                found.push_back(typed);
            }
        }
        for (const auto& child : m_children) {
            child->CollectInChildren(found, includeInactive);
        }
    }

    Scene* m_scene = nullptr;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroying = false;
    int m_layer = 0;
    std::string m_tag;
    Vector3 m_localPosition{0.0f};
    Quaternion m_localRotation = Math::kIdentity;
    Vector3 m_localScale{1.0f};
    mutable Matrix4 m_localToWorld{1.0f};
    mutable bool m_worldDirty = true;
};

template <class T>
T* Component::GetComponent() const {
    return m_node->GetComponent<T>();
}

/// Destroys a node (with its subtree) or a component at the end of the frame,
/// or after `delay` seconds of game time.
void Destroy(Object* object, float delay = 0);
/// Destroys at once. Not for use inside the object's own callbacks.
void DestroyImmediate(Object* object);
/// Copies a node and its subtree; references inside the copy are re-pointed at
/// the copy. The copy wakes when it is active in the hierarchy.
Node* Instantiate(const Node& original, Node* parent = nullptr, bool worldPositionStays = false);
/// Keeps a root node (or the root of a node) across single scene loads.
void DontDestroyOnLoad(Node* node);
/// The first active node of that name in the loaded scenes, or a path ("a/b") from a root.
Node* FindNode(std::string_view nameOrPath);
/// Every active and enabled component of type T in the loaded scenes.
template <class T>
std::vector<T*> FindComponents();
/// The first active and enabled component of type T in the loaded scenes.
template <class T>
T* FindComponent() {
    auto found = FindComponents<T>();
    return found.empty() ? nullptr : found.front();
}

}  // namespace Engine
