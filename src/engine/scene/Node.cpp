/*
 * Implements the scene tree: ownership, activation, messages and placement. A node is owned by its
 * parent's child list or, without a parent, by its scene's root list, and moving it means moving
 * that owning pointer. Activation flows from parent to children and wakes, enables or disables
 * components through the world. Local position, rotation and scale are the stored truth; the world
 * matrix is a cache, marked dirty downwards and recomputed upwards on demand.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Fault.h"
#include "engine/reflect/Type.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace Engine {

Node::Node(std::string name, Scene* scene) : m_scene(scene) {
    Object::SetName(std::move(name));
}

Node::~Node() {
    // Components go first: they may still look at their children while they die.
    m_components.clear();
    m_children.clear();
}

Node* Node::Create(std::string name, Node* parent) {
    // A child shares its parent's scene; a node without a parent becomes a root of the active
    // scene.
    Scene* scene = parent ? parent->m_scene : &SceneManager::GetActiveScene();
    std::unique_ptr<Node> owned(new Node(std::move(name), scene));
    Node* node = owned.get();
    node->m_parent = parent;
    if (parent) {
        parent->m_children.push_back(std::move(owned));
    } else {
        scene->m_roots.push_back(std::move(owned));
    }
    node->UpdateActiveInHierarchy(parent ? parent->m_activeInHierarchy : true);
    return node;
}

void Node::SetName(std::string name) {
    Object::SetName(std::move(name));
}

std::string Node::Path() const {
    return m_parent ? m_parent->Path() + "/" + Name() : Name();
}

// The list that owns this node. It depends on m_parent, so a move must fetch it before changing
// the parent.
std::vector<std::unique_ptr<Node>>& Node::Siblings() {
    return m_parent ? m_parent->m_children : m_scene->m_roots;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == m_parent) {
        return;
    }
    // Refuses moves that would make a cycle, which would leave the upward walks without an end.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        throw std::invalid_argument("cannot parent " + Path() + " under its own descendant");
    }
    // Read before the move, because the world pose is computed through the current parent.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();

    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& n) { return n.get() == this; });
    // Taking ownership first keeps the erase from destroying this node.
    std::unique_ptr<Node> owned = std::move(*it);
    from.erase(it);

    m_parent = parent;
    if (parent) {
        // The subtree changes scene with its new parent. Without a parent the node stays in its
        // present scene and becomes a root there.
        SetSceneRecursive(parent->m_scene);
        parent->m_children.push_back(std::move(owned));
    } else {
        m_scene->m_roots.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        // These setters convert through m_parent, which is already the new one.
        SetRotation(rotation);
        SetPosition(position);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
        // A parent scale near zero is replaced by 1 to avoid dividing by it. World scale 6 under a
        // parent scale of 2 gives local 3; under a parent scale of 0 it gives 6.
        auto safe = [](float v) { return std::abs(v) < 1e-12f ? 1.0f : v; };
        m_localScale = scale / Vector3(safe(parentScale.x), safe(parentScale.y), safe(parentScale.z));
    }
    // Needed even when the setters above have run: the local scale was written directly, and
    // without worldPositionStays nothing else has marked the subtree.
    MarkWorldDirty();
    UpdateActiveInHierarchy(parent ? parent->m_activeInHierarchy : true);
    NotifyParentChanged();
}

// Goes by index because a callback may add components or children, which can reallocate the lists.
void Node::NotifyParentChanged() {
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* component = m_components[i].get();
        Fault::Guard(component->DebugName(), [component] { component->OnParentChanged(); });
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->NotifyParentChanged();
    }
}

void Node::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& child : m_children) {
        child->SetSceneRecursive(scene);
    }
}

int Node::SiblingIndex() const {
    const auto& siblings = const_cast<Node*>(this)->Siblings();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index is clamped: among 4 siblings, 9 means 3 and -1 means 0.
void Node::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    std::unique_ptr<Node> owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    // The target is an index into the list after removal. Moving B to 3 in A B C D leaves A C D,
    // and inserting at 3 gives A C D B.
    siblings.insert(siblings.begin() + to, std::move(owned));
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

// Takes one path part per level: "a/b" looks for a child "a", then for "b" among its children. The
// first match at a level is final, so a second "a" is not tried. Inactive nodes are found, those
// being destroyed are not, and an empty path gives this node.
Node* Node::FindChild(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& child : node->m_children) {
            if (child->Name() == part && !child->m_destroying) {
                next = child.get();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(node);
}

// A node counts as a child of itself, since the walk starts at this node.
bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* node = this; node; node = node->m_parent) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

Node* Node::Root() {
    Node* node = this;
    while (node->m_parent) {
        node = node->m_parent;
    }
    return node;
}

void Node::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    // A root has no parent state to follow, so belonging to a scene is enough.
    UpdateActiveInHierarchy(m_parent ? m_parent->m_activeInHierarchy : m_scene != nullptr);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
    bool active = parentActive && m_activeSelf && !m_destroying;
    // With no change here, the state handed to the children would not change either, so the whole
    // subtree is skipped.
    if (active == m_activeInHierarchy) {
        return;
    }
    m_activeInHierarchy = active;
    World& world = World::Get();
    // Indices, not iterators: callbacks may add components and children.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        // The reference stays good if a callback adds components: the list may reallocate, but it
        // holds pointers.
        Component& component = *m_components[i];
        if (component.m_destroying) {
            continue;
        }
        if (active) {
            if (!component.m_awake) {
                world.Wake(component);
            }
            // Tested after waking, because Awake may disable the component, enable it already or
            // switch the node off.
            if (component.m_enabled && !component.m_live && m_activeInHierarchy) {
                world.Enable(component);
            }
        } else if (component.m_live) {
            world.Disable(component);
        }
        if (m_activeInHierarchy != active) {
            return;  // a callback switched this node again; that call has done the rest
        }
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->UpdateActiveInHierarchy(m_activeInHierarchy);
    }
}

// The component is in the list before it wakes, so its callbacks can find it through the node. On
// an inactive node nothing runs yet; UpdateActiveInHierarchy wakes it later.
void Node::Attach(std::unique_ptr<Component> owned) {
    Component& component = *owned;
    component.m_node = this;
    m_components.push_back(std::move(owned));
    if (m_activeInHierarchy) {
        World& world = World::Get();
        world.Wake(component);
        // Awake has just run and may have changed any of these, so they are read afresh.
        if (component.m_enabled && !component.m_live && !component.m_destroying && m_activeInHierarchy) {
            world.Enable(component);
        }
    }
}

Component* Node::AddComponent(const TypeInfo& type) {
    if (!type.createObject || !type.fromObject) {
        throw std::invalid_argument("not a component type: " + type.name);
    }
    std::unique_ptr<Object> object = type.createObject();
    // Checked while the unique_ptr still owns the object, so a wrong type is freed when the
    // exception leaves.
    if (!dynamic_cast<Component*>(object.get())) {
        throw std::invalid_argument("not a component type: " + type.name);
    }
    auto* component = static_cast<Component*>(object.release());
    Attach(std::unique_ptr<Component>(component));
    return component;
}

// Returns the first match in the order of attachment, passing over components that are being
// destroyed.
Component* Node::GetComponent(const TypeInfo& type) const {
    for (const auto& component : m_components) {
        if (!component->IsDestroying() && type.fromObject && type.fromObject(component.get())) {
            return component.get();
        }
    }
    return nullptr;
}

// Calls the named method on the components that describe it, and on active descendants if asked.
// Components without the method are skipped silently.
void Node::SendMessage(std::string_view method, const Value& argument, bool descendants) {
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* component = m_components[i].get();
        const TypeInfo* type = Types::Of(*component);
        if (!type || component->IsDestroying()) {
            continue;
        }
        const MethodInfo* info = type->FindMethod(method, argument.IsNone() ? 0 : 1);
        // With no argument given, a method of one parameter is the second choice and receives the
        // None value.
        if (!info && argument.IsNone()) {
            info = type->FindMethod(method, 1);
        }
        if (!info) {
            continue;
        }
        // The handler may destroy its component, and perhaps this node with it. The reference
        // reveals that, and the return below then touches no member again.
        Ref<Component> alive(component);
        Fault::Guard(component->DebugName() + "." + std::string(method), [&] {
            void* self = type->fromObject(component);
            if (info->arity == 0) {
                info->invoke(self, {});
            } else {
                info->invoke(self, std::span<const Value>(&argument, 1));
            }
        });
        if (!alive) {
            return;
        }
    }
    if (descendants) {
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i]->m_activeInHierarchy) {
                m_children[i]->SendMessage(method, argument, true);
            }
        }
    }
}

// Placement.

void Node::MarkWorldDirty() {
    if (m_worldDirty) {
        return;  // a dirty node's descendants are dirty already
    }
    m_worldDirty = true;
    // Goes down the tree because a child's world matrix contains its parent's.
    for (auto& child : m_children) {
        child->MarkWorldDirty();
    }
}

void Node::SetLocalPosition(Vector3 position) {
    m_localPosition = position;
    MarkWorldDirty();
}

void Node::SetLocalRotation(Quaternion rotation) {
    // Normalising here keeps rounding errors from building up when a rotation is turned many
    // times.
    m_localRotation = glm::normalize(rotation);
    MarkWorldDirty();
}

void Node::SetLocalScale(Vector3 scale) {
    m_localScale = scale;
    MarkWorldDirty();
}

void Node::SetLocalPlacement(Vector3 position, Quaternion rotation, Vector3 scale) {
    m_localPosition = position;
    m_localRotation = glm::normalize(rotation);
    m_localScale = scale;
    MarkWorldDirty();
}

Vector3 Node::LocalEulerAngles() const {
    return Math::EulerAngles(m_localRotation);
}
void Node::SetLocalEulerAngles(Vector3 degrees) {
    SetLocalRotation(Math::Euler(degrees));
}

const Matrix4& Node::LocalToWorld() const {
    if (m_worldDirty) {
        // Read from right to left: a point is scaled, then rotated, then moved.
        Matrix4 local = glm::translate(Matrix4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                        glm::scale(Matrix4(1.0f), m_localScale);
        // Asking the parent first also cleans it, so a clean node never sits below a dirty one.
        // The early return in MarkWorldDirty relies on that.
        m_localToWorld = m_parent ? m_parent->LocalToWorld() * local : local;
        m_worldDirty = false;
    }
    return m_localToWorld;
}

// Inverts anew on each call. The inverse exists when no scale from here up to the root is zero.
Matrix4 Node::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vector3 Node::Position() const {
    return Vector3(LocalToWorld()[3]);
}

void Node::SetPosition(Vector3 position) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

Quaternion Node::Rotation() const {
    // Built from the rotations up the chain and not from the matrix, where scale is mixed in.
    return m_parent ? glm::normalize(m_parent->Rotation() * m_localRotation) : m_localRotation;
}

void Node::SetRotation(Quaternion rotation) {
    // Removes the parent's turn: under a parent turned 90 degrees about y, asking for that same
    // world rotation stores the identity.
    SetLocalRotation(m_parent ? glm::inverse(m_parent->Rotation()) * rotation : rotation);
}

Vector3 Node::EulerAngles() const {
    return Math::EulerAngles(Rotation());
}
void Node::SetEulerAngles(Vector3 degrees) {
    SetRotation(Math::Euler(degrees));
}

// Multiplies scales axis by axis and ignores rotations in between, so it is approximate when a
// turned node sits under an uneven scale.
Vector3 Node::LossyScale() const {
    return m_parent ? m_parent->LossyScale() * m_localScale : m_localScale;
}

Vector3 Node::Right() const {
    return Rotation() * Math::kRight;
}
Vector3 Node::Up() const {
    return Rotation() * Math::kUp;
}
Vector3 Node::Forward() const {
    return Rotation() * Math::kForward;
}

Vector3 Node::TransformPoint(Vector3 point) const {
    // A w of 1 lets the matrix's translation apply; the vector versions below pass 0 to leave it
    // out.
    return Vector3(LocalToWorld() * Vector4(point, 1.0f));
}
Vector3 Node::InverseTransformPoint(Vector3 point) const {
    return Vector3(WorldToLocal() * Vector4(point, 1.0f));
}
Vector3 Node::TransformDirection(Vector3 direction) const {
    // Rotation alone, so the length is kept whatever the scale.
    return Rotation() * direction;
}
Vector3 Node::InverseTransformDirection(Vector3 direction) const {
    return glm::inverse(Rotation()) * direction;
}
Vector3 Node::TransformVector(Vector3 vector) const {
    return Vector3(LocalToWorld() * Vector4(vector, 0.0f));
}
Vector3 Node::InverseTransformVector(Vector3 vector) const {
    return Vector3(WorldToLocal() * Vector4(vector, 0.0f));
}

void Node::Translate(Vector3 offset, Space space) {
    // An offset in Self space is turned but not scaled: (0, 0, 1) moves a node of scale 5 by one
    // world unit.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Node::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion turn = Math::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the node's own axes; the world case multiplies on
        // the left to turn about the world's.
        SetLocalRotation(m_localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Node::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion turn = Math::AngleAxis(degrees, axis);
    // Swings the position around the point, then turns the node by the same amount. Half a turn
    // about y around the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Node::LookAt(Vector3 target, Vector3 up) {
    Vector3 forward = target - Position();
    // This is a squared length, so a target within a millionth of a unit gives no usable direction
    // and the rotation stays.
    if (glm::dot(forward, forward) > 1e-12f) {
        SetRotation(Math::LookRotation(forward, up));
    }
}

// Free functions.

void Destroy(Object* object, float delay) {
    if (!object) {
        return;
    }
    // A negative delay counts as zero. The due time is in game time.
    World::Get().QueueDestroy(*object, Time::GameTime() + std::max(0.0f, delay));
}

// Anything that is neither a node nor a component is left alone, null included, as both casts then
// give null.
void DestroyImmediate(Object* object) {
    if (auto* node = dynamic_cast<Node*>(object)) {
        World::Get().DestroyNow(*node);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        World::Get().DestroyNow(*component);
    }
}

void DontDestroyOnLoad(Node* node) {
    if (!node) {
        return;
    }
    // The whole tree moves, because a child is owned by its parent and cannot change scene by
    // itself.
    Node* root = node->Root();
    Scene& persistent = SceneManager::PersistentScene();
    if (root->m_scene == &persistent) {
        return;
    }
    auto& roots = root->m_scene->m_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [root](const auto& n) { return n.get() == root; });
    std::unique_ptr<Node> owned = std::move(*it);
    roots.erase(it);
    // Moves ownership directly and not through SetParent, so placement and active state stay and
    // no callback runs.
    root->SetSceneRecursive(&persistent);
    persistent.m_roots.push_back(std::move(owned));
}

// A name with a slash is a path that starts at a root; a plain name is searched through whole
// trees. Either way an inactive root is skipped and the first match wins.
Node* FindNode(std::string_view nameOrPath) {
    std::size_t slash = nameOrPath.find('/');
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (Node* root : scene->Roots()) {
            if (!root->ActiveInHierarchy()) {
                continue;
            }
            if (slash != std::string_view::npos) {
                if (root->Name() == nameOrPath.substr(0, slash)) {
                    Node* found = root->FindChild(nameOrPath.substr(slash + 1));
                    if (found && found->ActiveInHierarchy()) {
                        return found;
                    }
                }
                continue;
            }
            std::vector<Node*> stack{root};
            while (!stack.empty()) {
                Node* node = stack.back();
                stack.pop_back();
                if (node->Name() == nameOrPath && !node->IsDestroying()) {
                    return node;
                }
                // Pushed in reverse so that the first child is popped first, which makes the
                // search depth first in sibling order. Inactive children are not pushed, so their
                // subtrees are left out.
                for (int i = node->ChildCount() - 1; i >= 0; --i) {
                    if (node->Child(i)->ActiveInHierarchy()) {
                        stack.push_back(node->Child(i));
                    }
                }
            }
        }
    }
    return nullptr;
}

}  // namespace Engine
