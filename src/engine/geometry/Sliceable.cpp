#include "engine/geometry/Sliceable.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/content/Primitives.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Frame.h"

namespace Engine {
namespace {

std::vector<Ref<Sliceable>>& Queue() {
    static std::vector<Ref<Sliceable>> queue;
    return queue;
}

/// A plane given in world space, in a node's own space.
Plane LocalPlane(const Node& node, const Plane& world) {
    Vector3 point = node.InverseTransformPoint(-world.normal * world.distance);
    // Normals go through the inverse transpose, which for the world-to-local
    // matrix is the transpose of local-to-world.
    Vector3 normal = glm::transpose(glm::mat3(node.LocalToWorld())) * world.normal;
    return Plane(normal, point);
}

}  // namespace

std::vector<Sliceable::Holder>& Sliceable::Holders() {
    // Mesh filters and mesh colliders are known from the start.
    static std::vector<Holder> holders{[](Component& c) -> std::shared_ptr<Mesh>* {
                                           auto* filter = dynamic_cast<MeshFilter*>(&c);
                                           return filter ? &filter->sharedMesh : nullptr;
                                       },
                                       [](Component& c) -> std::shared_ptr<Mesh>* {
                                           auto* collider = dynamic_cast<MeshCollider*>(&c);
                                           return collider ? &collider->sharedMesh : nullptr;
                                       }};
    return holders;
}

void Sliceable::AddHolder(Holder holder) {
    Holders().push_back(std::move(holder));
}

bool Sliceable::Slice(const Plane& worldPlane, Callback callback) {
    if (m_pending || worldPlane.IsDegenerate()) {
        return false;
    }
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Frame::AddHook(Phase::LateUpdate, RunQueued);
    }
    m_pending = true;
    m_plane = worldPlane;
    m_callback = std::move(callback);
    Queue().push_back(this);
    return true;
}

SliceRequest Sliceable::PrepareData(const Plane& worldPlane) {
    return {worldPlane, {node()}};
}

void Sliceable::OnSliceFinished(const SliceResult&) {}

void Sliceable::RunQueued() {
    std::vector<Ref<Sliceable>> queue;
    queue.swap(Queue());
    for (const auto& sliceable : queue) {
        if (sliceable) {
            sliceable->Run();
        }
    }
}

namespace {

/// One cut of a subtree: what it will change, applied only when something
/// was cut, so that a plane that misses leaves the object as it was.
struct Cut {
    const Plane& world;
    const SliceOptions& options;
    const std::vector<std::function<std::shared_ptr<Mesh>*(Component&)>>& holders;
    std::shared_ptr<Material> capMaterial;
    std::vector<std::function<void()>> changes;
    bool any = false;
    /// Halves of each mesh met so far, so that a mesh shared by a node's
    /// filter and collider is cut once and stays shared.
    std::map<const Mesh*, std::optional<MeshSlices>> halves;

    const std::optional<MeshSlices>& Halves(const std::shared_ptr<Mesh>& mesh, const Plane& plane) {
        auto found = halves.find(mesh.get());
        if (found == halves.end()) {
            found = halves.emplace(mesh.get(), MeshSlicer::Slice(*mesh, plane, options)).first;
        }
        return found->second;
    }

    void CutBox(Node& original, Node& copy, BoxCollider& a, Component& b, const Plane& plane) {
        auto cut = MeshSlicer::Slice(*Primitives::SolidBox(a.center, a.size), plane, {true, false});
        if (!cut) {
            return;
        }
        any = true;
        // A cut box is a box no longer: each half collides as its own hull.
        changes.push_back([&original, &copy, &a, &b, cut] {
            for (auto [owner, half] : {std::pair{&original, cut->negative}, {&copy, cut->positive}}) {
                auto* hull = owner->AddComponent<MeshCollider>();
                hull->convex = true;
                hull->isTrigger = a.isTrigger;
                hull->sharedMesh = half;
            }
            Destroy(&a);
            Destroy(&b);
        });
    }

    /// Draws the cut faces of a node's filter mesh, sub-mesh `cap`, with the cap material.
    void GiveCapMaterial(Node& node, int cap) {
        auto* renderer = node.GetComponent<MeshRenderer>();
        if (!renderer || !capMaterial || !options.cap || !options.capSubMesh) {
            return;
        }
        auto& materials = renderer->sharedMaterials;
        std::shared_ptr<Material> last = materials.empty() ? nullptr : materials.back();
        materials.resize(cap, last);  // a renderer repeats its last material for further sub-meshes
        materials.push_back(capMaterial);
    }

    void CutMesh(Node& original, Node& copy, Component& holder, std::shared_ptr<Mesh>& a,
                 std::shared_ptr<Mesh>& b, const Plane& plane) {
        const auto& cut = Halves(a, plane);
        if (cut) {
            any = true;
            int cap = a->SubMeshCount();
            bool drawn = dynamic_cast<MeshFilter*>(&holder) != nullptr;
            changes.push_back([this, &original, &copy, &a, &b, cut, cap, drawn] {
                a = cut->negative;
                b = cut->positive;
                if (drawn) {
                    GiveCapMaterial(original, cap);
                    GiveCapMaterial(copy, cap);
                }
            });
        } else if (plane.GetDistanceToPoint(a->GetBounds().center) >= 0) {
            changes.push_back([&a] { a = std::make_shared<Mesh>(); });  // wholly on the copy's side
        } else {
            changes.push_back([&b] { b = std::make_shared<Mesh>(); });
        }
    }

    /// The original keeps the negative half of each mesh, the copy the positive one.
    void CutNode(Node& original, Node& copy) {
        Plane plane = LocalPlane(original, world);
        const auto& mine = original.Components();
        const auto& theirs = copy.Components();
        for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i) {
            Component& a = *mine[i];
            Component& b = *theirs[i];
            if (auto* box = dynamic_cast<BoxCollider*>(&a)) {
                CutBox(original, copy, *box, b, plane);
                continue;
            }
            for (const auto& holder : holders) {
                std::shared_ptr<Mesh>* slotA = holder(a);
                std::shared_ptr<Mesh>* slotB = slotA ? holder(b) : nullptr;
                if (slotA && slotB && *slotA) {
                    CutMesh(original, copy, a, *slotA, *slotB, plane);
                    break;
                }
            }
        }
        for (int c = 0; c < original.ChildCount() && c < copy.ChildCount(); ++c) {
            CutNode(*original.Child(c), *copy.Child(c));
        }
    }
};

}  // namespace

void Sliceable::Run() {
    m_pending = false;
    SliceRequest request = PrepareData(m_plane);
    SliceResult result;
    SliceOptions options{capFaces, capSubMesh};
    for (const auto& target : request.targets) {
        if (!target) {
            continue;
        }
        Node* copy = Instantiate(*target, target->Parent(), true);
        copy->SetName(target->Name());
        copy->SetLocalPlacement(target->LocalPosition(), target->LocalRotation(), target->LocalScale());
        Cut cut{request.plane, options, Holders(), capMaterial};
        cut.CutNode(*target, *copy);
        if (cut.any) {
            for (const auto& change : cut.changes) {
                change();
            }
            result.negative.push_back(target);
            result.positive.push_back(copy);
        } else {
            DestroyImmediate(copy);
        }
    }
    result.sliced = !result.positive.empty();
    Callback callback = std::move(m_callback);
    OnSliceFinished(result);
    callback(result);
}

void Sliceable::Describe(TypeBuilder<Sliceable>& type) {
    type.Base<Component>()
        .Field("capFaces", &Sliceable::capFaces)
        .Field("capSubMesh", &Sliceable::capSubMesh)
        .Field("capMaterial", &Sliceable::capMaterial)
        .Property("isSlicing", &Sliceable::IsSlicing);
}

}  // namespace Engine
