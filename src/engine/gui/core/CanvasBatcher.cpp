/*
 * Turns the graphics under a root canvas into batched meshes, but only where something changed. A
 * walk down the node tree sorts the graphics into groups, one for the root and one for each nested
 * overriding canvas it enters, carrying the alpha, clip and canvas matrix along. Each group is
 * then reduced to a byte signature, and if that equals the one stored on its canvas, the old items
 * stay. Otherwise the entries are merged into batches, and each batch leaves a mesh, a material
 * and a clip on the canvas.
 */
#include "engine/gui/core/CanvasBatcher.h"

#include <cstdint>
#include <cstring>

#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/CanvasGroup.h"
#include "engine/gui/graphics/Graphic.h"
#include "engine/gui/graphics/Mask.h"
#include "engine/scene/Time.h"

namespace Engine {

namespace {

// One graphic as it will be drawn. The matrix, clip and bounds are in the space of the canvas that
// draws it, and the pointers are borrowed, so an entry is good only during one update.
struct Entry {
    Graphic* graphic;
    const VertexHelper* geometry;
    Matrix4 toCanvas;
    Color multiplier;
    std::optional<Rect> clip;
    const Material* material;
    const Texture* texture;
    Rect bounds;
};

/// The graphics that one canvas (root or overriding) draws.
struct Group {
    Canvas* canvas;
    std::vector<Entry> entries;
};

// The list of groups grows during the walk, so a group is passed on by index; a reference could
// dangle after a push_back.
struct Walk {
    std::vector<Group> groups;
    float deltaTime;
    float unscaledDeltaTime;
};

// The result is upright in canvas space, so a rotated mask clips to the box around it: a 100 x 100
// square turned by 45 degrees gives a box about 141 wide.
Rect CanvasBounds(const std::array<Vector3, 4>& corners, const Matrix4& toCanvas) {
    Vector2 lo{std::numeric_limits<float>::max()};
    Vector2 hi{std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : corners) {
        Vector2 p = Vector2(toCanvas * Vector4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

// Measures the vertices and not the node's rectangle, since a graphic's geometry need not fill it
// or stay inside it.
Rect VertexBounds(const VertexHelper& geometry, const Matrix4& toCanvas) {
    Vector2 lo{std::numeric_limits<float>::max()};
    Vector2 hi{std::numeric_limits<float>::lowest()};
    for (const UIVertex& v : geometry.Vertices()) {
        Vector2 p = Vector2(toCanvas * Vector4(v.position, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return geometry.Vertices().empty() ? Rect{} : Rect::MinMax(lo, hi);
}

/// What a node holds that drawing cares about, found in one pass over its components.
struct NodeParts {
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;
    bool clips = false;
    bool hidesOwnGraphic = false;

    explicit NodeParts(const Node& node) {
        for (const auto& owned : node.Components()) {
            Component* component = owned.get();
            if (component->IsDestroying()) {
                continue;
            }
            // Graphics and rectangles are taken before the Enabled test below; Visit skips
            // disabled graphics itself. The first rectangle and the first enabled canvas on the
            // node win.
            if (auto* graphic = dynamic_cast<Graphic*>(component)) {
                graphics.push_back(graphic);
            } else if (auto* own = dynamic_cast<RectTransform*>(component)) {
                rect = rect ? rect : own;
            } else if (!component->Enabled()) {
                continue;
            } else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
                groups.push_back(group);
            } else if (auto* nested = dynamic_cast<Canvas*>(component)) {
                canvas = canvas ? canvas : nested;
            } else if (auto* mask = dynamic_cast<Mask*>(component)) {
                // Both kinds of mask clip by the node's rectangle. Only Mask can also hide the
                // graphics on its own node.
                clips = true;
                hidesOwnGraphic = hidesOwnGraphic || !mask->showMaskGraphic;
            } else if (dynamic_cast<RectMask2D*>(component)) {
                clips = true;
            }
        }
    }
};

// Alpha, clip and group are passed by value, so what one child changes never reaches its siblings.
// A node's graphics are added before its children's, which puts the children on top.
void Visit(Walk& walk, Node& node, int group, const Matrix4& canvasFromWorld, float alpha,
           std::optional<Rect> clip) {
    if (!node.ActiveInHierarchy()) {
        return;
    }
    NodeParts parts(node);
    Matrix4 fromWorld = canvasFromWorld;
    // An overriding canvas opens a group of its own. The clip is dropped because it is measured in
    // the space of the outer canvas, while the alpha carries on; a nested canvas that does not
    // override stays in the current group.
    if (parts.canvas && parts.canvas != walk.groups[group].canvas && parts.canvas->overrideSorting) {
        walk.groups.push_back({parts.canvas, {}});
        group = static_cast<int>(walk.groups.size()) - 1;
        fromWorld = node.WorldToLocal();
        clip.reset();
    }
    for (CanvasGroup* canvasGroup : parts.groups) {
        // With 0.5 from above and a group alpha of 0.5 the result is 0.25, or 0.5 if the group
        // ignores its parents.
        alpha = canvasGroup->ignoreParentGroups ? canvasGroup->alpha : alpha * canvasGroup->alpha;
    }
    Matrix4 toCanvas = fromWorld * node.LocalToWorld();
    for (Graphic* graphic : parts.graphics) {
        if (parts.hidesOwnGraphic || !graphic->Enabled()) {
            continue;
        }
        // Comes before tint() is read, and before the clip test, so a fade keeps running while the
        // graphic is scrolled out of view.
        graphic->AdvanceTint(walk.deltaTime, walk.unscaledDeltaTime);
        Entry entry{graphic,
                    &graphic->Geometry(),
                    toCanvas,
                    graphic->tint(),
                    clip,
                    graphic->materialForRendering().get(),
                    graphic->mainTexture().get(),
                    {}};
        entry.multiplier.w *= alpha;
        entry.bounds = VertexBounds(*entry.geometry, toCanvas);
        if (entry.geometry->Vertices().empty() || (clip && !clip->Overlaps(entry.bounds))) {
            continue;
        }
        walk.groups[group].entries.push_back(entry);
    }
    // Done after the node's own graphics, so a mask clips its descendants and not itself. Nested
    // masks narrow the clip: 0 to 100 inside 50 to 150 leaves 50 to 100.
    if (parts.clips && parts.rect) {
        Rect own = CanvasBounds(parts.rect->GetLocalCorners(), toCanvas);
        clip = clip ? clip->Intersect(own) : own;
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        Visit(walk, *node.Child(i), group, fromWorld, alpha, clip);
    }
}

// Appends the raw bytes, so T must be a plain type without padding; otherwise equal values could
// give different signatures.
template <class T>
void Sign(std::vector<std::byte>& signature, const T& value) {
    auto* bytes = reinterpret_cast<const std::byte*>(&value);
    signature.insert(signature.end(), bytes, bytes + sizeof(T));
}

/// An object enters the signature by its address: the same object draws the same.
template <class T>
void Sign(std::vector<std::byte>& signature, T* object) {
    Sign(signature, reinterpret_cast<std::uintptr_t>(object));
}

// Whatever MeshOf or the material setup takes from an entry must show up here, or a change to it
// would leave the old batches on screen. The version numbers catch edits made behind an unchanged
// address. The material must not be null, as its version is read.
std::vector<std::byte> SignatureOf(const Group& group) {
    std::vector<std::byte> signature;
    signature.reserve(group.entries.size() * 128);
    for (const Entry& e : group.entries) {
        Sign(signature, e.graphic);
        Sign(signature, e.graphic->GeometryVersion());
        Sign(signature, e.toCanvas);
        Sign(signature, e.multiplier);
        // The flag is signed apart from the rectangle, so having no clip differs from having an
        // empty one.
        Sign(signature, e.clip.has_value());
        Sign(signature, e.clip.value_or(Rect{}));
        Sign(signature, e.material);
        Sign(signature, e.texture);
        Sign(signature, e.material->Version());
    }
    return signature;
}

struct Batch {
    const Material* material;
    const Texture* texture;
    std::optional<Rect> clip;
    std::vector<const Entry*> members;

    // A draw item has one material and one clip, so all members of a batch must agree on them.
    bool Takes(const Entry& e) const {
        return e.material == material && e.texture == texture && e.clip == clip;
    }
    bool Overlaps(const Rect& bounds) const {
        for (const Entry* member : members) {
            if (member->bounds.Overlaps(bounds)) {
                return true;
            }
        }
        return false;
    }
};

/// Puts each entry into the latest batch it can share without changing what is seen.
std::vector<Batch> Batches(const Group& group) {
    std::vector<Batch> batches;
    for (const Entry& entry : group.entries) {
        Batch* target = nullptr;
        // Joining an older batch draws the entry beneath every batch after it, so the search stops
        // at the first one the entry overlaps. Take image A, text B, then image C with A's
        // material: if C does not touch B it joins A and two batches result, otherwise C starts a
        // third. Takes is tested first because overlap inside a batch is harmless, its members
        // being drawn in order.
        for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
            if (it->Takes(entry)) {
                target = &*it;
                break;
            }
            if (it->Overlaps(entry.bounds)) {
                break;
            }
        }
        if (!target) {
            batches.push_back({entry.material, entry.texture, entry.clip, {}});
            // This pointer is used only before the next push_back, which may move the batches. The
            // members point into group.entries, which must not change while batches exist.
            target = &batches.back();
        }
        target->members.push_back(&entry);
    }
    return batches;
}

std::shared_ptr<Mesh> MeshOf(const Batch& batch, const std::shared_ptr<Mesh>& reuse) {
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    for (const Entry* entry : batch.members) {
        // Indices are local to each graphic and are shifted by the vertices already added: after a
        // first quad of 4 vertices, the second quad's 0 to 3 become 4 to 7.
        auto first = static_cast<std::uint32_t>(positions.size());
        for (const UIVertex& v : entry->geometry->Vertices()) {
            positions.push_back(Vector3(entry->toCanvas * Vector4(v.position, 1.0f)));
            uv.push_back(v.uv);
            colors.push_back(v.color * entry->multiplier);
        }
        for (std::uint32_t index : entry->geometry->Indices()) {
            indices.push_back(first + index);
        }
    }
    std::shared_ptr<Mesh> mesh = reuse ? reuse : std::make_shared<Mesh>();
    mesh->SetName("UI batch");
    // The old triangles are cleared first, so they never refer past the end of a shorter new
    // vertex list.
    mesh->SetTriangles({});
    mesh->SetPositions(std::move(positions));
    mesh->SetUV(std::move(uv));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

void CanvasBatcher::Update(Canvas& root) {
    Walk walk{{{&root, {}}}, Time::DeltaTime(), Time::UnscaledDeltaTime()};
    // Starting from the root's inverse matrix keeps vertices in canvas space, so moving the whole
    // canvas does not in itself call for a rebuild.
    Visit(walk, root.GetNode(), 0, root.GetNode().WorldToLocal(), 1.0f, std::nullopt);
    for (const Group& group : walk.groups) {
        Canvas& canvas = *group.canvas;
        std::vector<std::byte> signature = SignatureOf(group);
        // Compared per group, so a change inside an overriding canvas does not rebuild the root's
        // batches.
        if (signature == canvas.m_signature) {
            continue;
        }
        canvas.m_signature = std::move(signature);
        ++canvas.m_rebuilds;
        std::vector<Batch> batches = Batches(group);
        // Collects the materials used this time and replaces the old map at the end, which drops
        // those no batch needs any more.
        std::map<std::pair<const Material*, const Texture*>, Canvas::CachedMaterial> materials;
        std::vector<std::shared_ptr<Mesh>> meshes;
        canvas.m_items.clear();
        canvas.m_itemClips.clear();
        for (std::size_t i = 0; i < batches.size(); ++i) {
            const Batch& batch = batches[i];
            Graphic* first = batch.members.front()->graphic;
            auto key = std::make_pair(batch.material, batch.texture);
            auto& cached = materials[key];
            if (auto found = canvas.m_materials.find(key); found != canvas.m_materials.end()) {
                cached = found->second;
            }
            const std::shared_ptr<Material>& base = first->materialForRendering();
            // The cached entry shares ownership of the base and the texture, so the addresses in
            // its key cannot be taken by other objects while it exists.
            if (!cached.made || cached.base != base || cached.baseVersion != base->Version()) {
                cached.base = base;
                cached.texture = first->mainTexture();
                // The base may serve other graphics, so the texture is set on a clone.
                cached.made = base->Clone();
                cached.made->SetMainTexture(cached.texture);
                cached.baseVersion = base->Version();
            }
            // Meshes are reused by batch position; when fewer batches remain, the surplus ones are
            // let go below.
            meshes.push_back(MeshOf(batch, i < canvas.m_meshes.size() ? canvas.m_meshes[i] : nullptr));
            DrawItem item;
            item.mesh = meshes.back();
            item.material = cached.made;
            item.layer = static_cast<unsigned>(canvas.GetNode().Layer());
            canvas.m_items.push_back(std::move(item));
            canvas.m_itemClips.push_back(batch.clip);
        }
        canvas.m_materials = std::move(materials);
        canvas.m_meshes = std::move(meshes);
    }
}

}  // namespace Engine
