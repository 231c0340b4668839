/*
 * Ties a window's node to the script views it hosts and to the sort order it holds. A Create call
 * yields the binder; SetSortingArg and AddHotFixViewComponent then record what the window took and
 * hosts, and OnDestroy undoes both from those records. Window events are passed on to callbacks
 * that may be left unset, as RunIfSet skips those.
 */
#include "ui/view/ViewBinder.h"

#include <algorithm>

#include "data/assets/AssetBundleManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"

namespace Oru {
namespace {

/// The opening animation: an overshoot to 1.01, back under to 0.995, then settled at 1.
struct ScaleStep {
    float scale;
    float seconds;
};
// The first leg starts from the zero scale that RunDefaultAni sets, and the last must end at 1 or
// the window stays off its full size. The durations add up to 0.3 + 0.07 + 0.03 = 0.4 s.
constexpr ScaleStep kOpeningSteps[] = {{1.01f, 0.3f}, {0.995f, 0.07f}, {1.0f, 0.03f}};

void RunIfSet(const Engine::Action& callback) {
    if (callback) {
        callback();
    }
}

}  // namespace

ViewBinder* ViewBinder::Create(const std::string& abName, const std::string& realName) {
    std::shared_ptr<Asset> asset = AssetBundleManager::LoadResource<Engine::Template>(abName, realName);
    if (!asset) {
        return nullptr;
    }
    // The cast is unchecked: it relies on the asset having been loaded as a Template just above.
    Engine::Node* instance = std::static_pointer_cast<Engine::Template>(asset->asset)->Instantiate();
    // Hands the asset to the instance's lifetime; the local pointer ends with this call.
    AssetBundleManager::AutoReleaseOnDestroy(instance, asset);
    return Create(instance);
}

ViewBinder* ViewBinder::Create(Engine::Node* go) {
    if (!go) {
        return nullptr;
    }
    auto* binder = go->GetOrAddComponent<ViewBinder>();
    binder->SetEnabled(true);
    return binder;
}

// Only records the values; taking the order is up to the caller. With hasSortingOrder false,
// nothing is given back on destroy.
void ViewBinder::SetSortingArg(UILayer layer, bool hasSortingOrder, int sortingOrder) {
    m_layer = layer;
    m_hasSortingOrder = hasSortingOrder;
    m_sortingOrder = sortingOrder;
}

void ViewBinder::OnWinClose() {
    RunIfSet(onWinCloseCallback);
}

void ViewBinder::OnWinFocus() {
    RunIfSet(onWinFocusCallback);
}

void ViewBinder::OnWinPrewarm() {
    RunIfSet(onPrewarmCallback);
}

void ViewBinder::RunDefaultAni() {
    Engine::Node& window = GetNode();
    window.SetLocalScale(Engine::Vector3(0.0f));
    // The sequence is not kept: it ends by itself, and dies with the window's node.
    Engine::Sequence opening = Engine::Tweens::NewSequence();
    for (const ScaleStep& step : kOpeningSteps) {
        opening.Append(Engine::Tweens::Scale(window, step.scale, step.seconds));
    }
    // The callback is read when the animation ends, not now, so one assigned while it plays still
    // runs.
    opening.AppendCall(Engine::Action(this, "openAniEnd", [this] { RunIfSet(openAniEndCallback); }));
}

// Neither null nor duplicates are refused. The view is returned so that the caller can add and
// keep it in one expression.
std::shared_ptr<Script::GameView> ViewBinder::AddHotFixViewComponent(
    std::shared_ptr<Script::GameView> gameView) {
    m_hotfixViewComps.push_back(gameView);
    return gameView;
}

// Takes out the first match only, so a view added twice stays hosted once; an unknown view changes
// nothing.
void ViewBinder::RemoveHotFixViewComponent(const std::shared_ptr<Script::GameView>& entity) {
    auto found = std::find(m_hotfixViewComps.begin(), m_hotfixViewComps.end(), entity);
    if (found != m_hotfixViewComps.end()) {
        m_hotfixViewComps.erase(found);
    }
}

std::shared_ptr<Script::GameView> ViewBinder::GetHotFixViewComponent(const std::string& gameView) const {
    // Both sides are cut to their simple names, so "Game.BagView" finds a view whose text form is
    // "Other.BagView". With equal simple names, the one added first wins.
    std::string_view wanted = Script::SimpleName(gameView);
    for (const auto& view : m_hotfixViewComps) {
        if (view && Script::SimpleName(view->ToString()) == wanted) {
            return view;
        }
    }
    return nullptr;
}

void ViewBinder::OnDestroy() {
    BehaviourBinder::OnDestroy();
    GiveSortingOrderBack();
    // Scripts may still share these views after the window is gone, so each is cut off from the
    // node before the list lets go of it.
    for (const auto& view : m_hotfixViewComps) {
        if (view && view->sceneNode) {
            view->sceneNode = nullptr;
        }
    }
    m_hotfixViewComps.clear();
}

void ViewBinder::GiveSortingOrderBack() const {
    if (!m_hasSortingOrder) {
        return;
    }
    // The root may already be gone when the window is destroyed; then there is nothing to give the
    // order back to.
    UIRoot2d* root = UIRoot2d::Instance();
    if (!root) {
        return;
    }
    // A window recorded at order 120 gives back 120 here and 119 below.
    root->RemoveSortingOrder(m_layer, m_sortingOrder);
    // The order one below is the one the window's mask took.
    root->RemoveSortingOrder(m_layer, m_sortingOrder - 1);
}

// Create is overloaded, so a cast has to pick which of the two each entry registers.
void ViewBinder::Describe(Engine::TypeBuilder<ViewBinder>& type) {
    type.Base<Script::BehaviourBinder>()
        .Field("openAniEndCallback", &ViewBinder::openAniEndCallback)
        .Field("onWinCloseCallback", &ViewBinder::onWinCloseCallback)
        .Field("onWinFocusCallback", &ViewBinder::onWinFocusCallback)
        .Field("onPrewarmCallback", &ViewBinder::onPrewarmCallback)
        .Static("Create",
                static_cast<ViewBinder* (*)(const std::string&, const std::string&)>(&ViewBinder::Create))
        .Static("Create", static_cast<ViewBinder* (*)(Engine::Node*)>(&ViewBinder::Create))
        .Method("SetSortingArg", &ViewBinder::SetSortingArg)
        .Method("RunDefaultAni", &ViewBinder::RunDefaultAni)
        .Method("OnWinClose", &ViewBinder::OnWinClose)
        .Method("OnWinFocus", &ViewBinder::OnWinFocus)
        .Method("OnWinPrewarm", &ViewBinder::OnWinPrewarm)
        .Method("AddHotFixViewComponent", &ViewBinder::AddHotFixViewComponent)
        .Method("RemoveHotFixViewComponent", &ViewBinder::RemoveHotFixViewComponent)
        .Method("GetHotFixViewComponent", &ViewBinder::GetHotFixViewComponent);
}

}  // namespace Oru
