/*
 * Keeps a list of the enabled canvases, updates the roots among them and hands their batched items
 * to the renderer. ForceUpdateCanvases takes each active root through its scaler, its placement,
 * the layout and then the batcher; the order matters because placement divides by the scale factor
 * and the batches read the finished transforms. The draw source in the middle of the file later
 * picks canvases by render mode, sorts them and has them copy out the items stored by their last
 * update, adding the current model matrix, sorting order and pixel clip.
 */
#include "engine/gui/core/Canvas.h"

#include <algorithm>

#include "engine/base/Fault.h"
#include "engine/gui/core/CanvasBatcher.h"
#include "engine/gui/core/CanvasScaler.h"
#include "engine/gui/layout/LayoutRebuilder.h"
#include "engine/os/Screen.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {

// Built on first use, so a canvas can register whatever the order of static initialisation. The
// pointers are not owned: a canvas has to leave through OnDisable before it dies.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

bool Near(Vector3 a, Vector3 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vector3(1e-4f)));
}

// Writes only what differs, so a canvas that stands still does not touch its node on every update.
void PlaceNode(Node& node, Vector3 position, Quaternion rotation, float scale) {
    if (!Near(node.Position(), position)) {
        node.SetPosition(position);
    }
    // A quaternion and its negation are the same rotation, so the absolute dot product is
    // compared; for unit quaternions it is 1 when they agree.
    if (glm::abs(glm::dot(node.Rotation(), rotation)) < 1 - 1e-6f) {
        node.SetRotation(rotation);
    }
    if (!Near(node.LocalScale(), Vector3(scale))) {
        node.SetLocalScale(Vector3(scale));
    }
}

// Solves dot(origin + t * direction - planePoint, normal) = 0 for t. The ray must not run parallel
// to the plane, since that makes the divisor zero.
Vector3 OnPlane(const CameraView& view, Vector2 screen, Vector3 planePoint, Vector3 normal) {
    Vector3 origin;
    Vector3 direction;
    view.ScreenPointToRay(screen, origin, direction);
    float t = glm::dot(planePoint - origin, normal) / glm::dot(direction, normal);
    return origin + direction * t;
}

}  // namespace

/// Runs the canvases' update before drawing and hands their items to the renderer.
class CanvasRegistry final : public DrawSource {
public:
    void CollectOverlay(Vector2 screenSize, std::vector<DrawItem>& out) override {
        // A changed size is stored and laid out before the items are collected, so this frame
        // already draws at the new size. A zero size is ignored and the last usable one stays.
        if (screenSize != Screen::Size() && screenSize.x > 0 && screenSize.y > 0) {
            Screen::SetSize(screenSize);
            Canvas::ForceUpdateCanvases();
        }
        for (Canvas* canvas : Sorted()) {
            // A camera canvas that has no camera view is drawn here as an overlay. World canvases
            // are left out with or without a camera.
            if (canvas->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay || !canvas->eventCamera()) {
                if (canvas->effectiveRenderMode() != RenderMode::WorldSpace) {
                    canvas->EmitItems(std::nullopt, out);
                }
            }
        }
    }

    void CollectForCamera(const Camera& camera, std::vector<DrawItem>& out) override {
        const Node* cameraNode = CameraViews::NodeOfCamera(camera);
        std::optional<CameraView> view = CameraViews::Of(cameraNode);
        if (!view) {
            return;
        }
        for (Canvas* canvas : Sorted()) {
            RenderMode mode = canvas->effectiveRenderMode();
            // World canvases show in every camera that has a view, while a camera canvas shows
            // only in the one its root names.
            bool seen = mode == RenderMode::WorldSpace ||
                        (mode == RenderMode::ScreenSpaceCamera && canvas->eventCameraNode() == cameraNode);
            if (seen) {
                canvas->EmitItems(view, out);
            }
        }
    }

    static CanvasRegistry& Get() {
        static CanvasRegistry registry;
        return registry;
    }

private:
    static std::vector<Canvas*> Sorted() {
        std::vector<Canvas*> drawn;
        for (Canvas* canvas : Registry()) {
            // Other nested canvases hold no items of their own, because the batcher puts their
            // graphics into the group of the canvas around them.
            if (canvas->IsActiveAndEnabled() && (canvas->isRootCanvas() || canvas->overrideSorting)) {
                drawn.push_back(canvas);
            }
        }
        // The stable sort keeps canvases of equal order in the order they were enabled, so ties do
        // not flicker between frames.
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](Canvas* a, Canvas* b) { return a->renderOrder() < b->renderOrder(); });
        return drawn;
    }
};

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    DrawSources::Add(&CanvasRegistry::Get());
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

// Starts at the parent and counts enabled canvases only, so disabling the canvas above turns a
// nested one into a root.
bool Canvas::isRootCanvas() const {
    for (Node* at = GetNode().Parent(); at; at = at->Parent()) {
        if (Canvas* above = at->GetComponent<Canvas>(); above && above->Enabled()) {
            return false;
        }
    }
    return true;
}

// Climbs to the top of the tree instead of stopping at the first hit, so the last canvas found is
// the highest.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Node* at = GetNode().Parent(); at; at = at->Parent()) {
        if (Canvas* above = at->GetComponent<Canvas>(); above && above->Enabled()) {
            root = above;
        }
    }
    return const_cast<Canvas*>(root);
}

// Recurses until it meets a root or an overriding canvas. A plain canvas directly inside an
// overriding one of order 5 therefore reports 5, whatever its own sortingOrder says.
int Canvas::renderOrder() const {
    if (isRootCanvas() || overrideSorting) {
        return sortingOrder;
    }
    Node* parent = GetNode().Parent();
    Canvas* above = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    return above ? above->renderOrder() : sortingOrder;
}

RenderMode Canvas::effectiveRenderMode() const {
    return rootCanvas()->renderMode;
}

// Reads the root's mode and camera; a worldCamera set on a nested canvas has no effect here.
Node* Canvas::eventCameraNode() const {
    const Canvas* root = rootCanvas();
    return root->renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : root->worldCamera.Get();
}

std::optional<CameraView> Canvas::eventCamera() const {
    return CameraViews::Of(eventCameraNode());
}

void Canvas::ForceUpdateCanvases() {
    // The roots are copied out as Refs first, because an update may enable, disable or destroy
    // canvases and so change the registry during the walk.
    std::vector<Ref<Canvas>> roots;
    for (Canvas* canvas : Registry()) {
        if (canvas->IsActiveAndEnabled() && canvas->isRootCanvas()) {
            roots.emplace_back(canvas);
        }
    }
    for (const Ref<Canvas>& canvas : roots) {
        if (Canvas* live = canvas.Get()) {
            Fault::Guard(live->DebugName(), [live] { live->UpdateRoot(); });
        }
    }
}

void Canvas::UpdateRoot() {
    if (auto* scaler = GetComponent<CanvasScaler>()) {
        scaler->Apply(*this);
    }
    PlaceRoot();
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->ForceUpdateRectTransforms();
        LayoutRebuilder::RebuildCanvas(*rect);
    }
    CanvasBatcher::Update(*this);
}

void Canvas::PlaceRoot() {
    auto* rect = GetNode().GetOrAddComponent<RectTransform>();
    std::optional<CameraView> view = eventCamera();
    if (renderMode == RenderMode::WorldSpace) {
        rect->SetDrivenByCanvas(false);
        return;
    }
    // The lower bound keeps the division below finite when the factor is zero or negative.
    float scale = std::max(m_scaleFactor, 1e-4f);
    rect->SetDrivenByCanvas(true);
    Vector2 pixels = view ? Vector2(view->pixelRect.z, view->pixelRect.w) : Screen::Size();
    Vector2 size = pixels / scale;
    // The setters reposition the whole subtree, so they are called only on a change. A 1920 x 1080
    // screen at factor 2 gives a size of 960 x 540.
    if (rect->sizeDelta() != size || rect->anchorMin() != Vector2(0.0f) ||
        rect->anchorMax() != Vector2(0.0f) || rect->pivot() != Vector2(0.5f)) {
        rect->SetAnchors(Vector2(0.0f), Vector2(0.0f));
        rect->SetPivot(Vector2(0.5f));
        rect->SetSizeDelta(size);
    }
    if (!view) {
        // With those numbers the node sits at (960, 540) with scale 2, so the canvas spans 0 to
        // 1920 and 0 to 1080 in world units, one per pixel.
        PlaceNode(GetNode(), {pixels.x * 0.5f, pixels.y * 0.5f, 0.0f}, Math::kIdentity, scale);
        return;
    }
    Vector3 forward = view->Forward();
    Vector3 center = view->Position() + forward * planeDistance;
    Vector2 corner{view->pixelRect.x, view->pixelRect.y};
    Vector2 middle = corner + pixels * 0.5f;
    // Rays through the bottom and top middle of the viewport measure its height on the plane,
    // which works for any projection that yields such rays. If that height is 10 world units and
    // the canvas is 540 units high, the scale is 10 / 540.
    Vector3 bottom = OnPlane(*view, {middle.x, corner.y}, center, forward);
    Vector3 top = OnPlane(*view, {middle.x, corner.y + pixels.y}, center, forward);
    Vector3 placed = OnPlane(*view, middle, center, forward);
    float worldPerUnit = glm::length(top - bottom) / size.y;
    // The inverse of the view matrix holds the camera's orientation in the world, so the canvas
    // lies parallel to the view plane.
    Quaternion rotation = glm::quat_cast(glm::mat3(glm::inverse(view->view)));
    PlaceNode(GetNode(), placed, glm::normalize(rotation), worldPerUnit);
}

// Model and order are filled in on each draw rather than stored, so moving the canvas or changing
// its order needs no new batches. m_itemClips must stay the same length as m_items.
void Canvas::EmitItems(const std::optional<CameraView>& view, std::vector<DrawItem>& out) const {
    Matrix4 model = GetNode().LocalToWorld();
    int order = renderOrder();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        DrawItem item = m_items[i];
        item.model = model;
        item.sortingOrder = order;
        if (const std::optional<Rect>& clip = m_itemClips[i]) {
            Vector2 lo{std::numeric_limits<float>::max()};
            Vector2 hi{std::numeric_limits<float>::lowest()};
            // All four corners are projected because a turned or tilted canvas does not keep the
            // rectangle upright; the clip becomes the box around them.
            for (Vector2 c :
                 {clip->min(), clip->max(), Vector2(clip->x, clip->yMax()), Vector2(clip->xMax(), clip->y)}) {
                Vector3 world = Vector3(model * Vector4(c, 0.0f, 1.0f));
                Vector2 screen = view ? Vector2(view->WorldToScreenPoint(world)) : Vector2(world);
                lo = glm::min(lo, screen);
                hi = glm::max(hi, screen);
            }
            // The small margin absorbs rounding noise: 9.9999 floors to 10 rather than 9, and
            // 20.0004 rises to 20 rather than 21.
            glm::ivec2 a = glm::ivec2(glm::floor(lo + 0.001f));
            glm::ivec2 b = glm::ivec2(glm::ceil(hi - 0.001f));
            item.clip = glm::ivec4(a.x, a.y, std::max(0, b.x - a.x), std::max(0, b.y - a.y));
        }
        out.push_back(std::move(item));
    }
}

// isRootCanvas and renderOrder get no setter, as both are worked out from the tree.
void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Base<Component>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor)
        .Property("isRootCanvas", &Canvas::isRootCanvas)
        .Property("renderOrder", &Canvas::renderOrder)
        .Static("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);
}

}  // namespace Engine
