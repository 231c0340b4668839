#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ui/UIRoot2d.h"
#include "engine/base/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/bases/BehaviourBinder.h"
#include "script/bases/GameView.h"

namespace Oru {

/// The component on a script window's root node: it hosts the window's
/// views, gives the window's sort order back to the UI root when it goes,
/// relays close, focus and pre-warm to the script's callbacks and plays the
/// default opening animation. Main thread only.
class ViewBinder : public Script::BehaviourBinder {
public:
    Engine::Action openAniEndCallback;
    Engine::Action onWinCloseCallback;
    Engine::Action onWinFocusCallback;
    Engine::Action onPrewarmCallback;

    /// Instantiates template `realName` of group `abName` with no parent and
    /// returns its enabled binder (added when missing); the loaded asset is
    /// released with the instance. Null, and nothing made, when it cannot load.
    static ViewBinder* Create(const std::string& abName, const std::string& realName);
    /// The enabled binder of `go`, added when missing.
    static ViewBinder* Create(Engine::Node* go);

    /// Records the order the window took with UIRoot2d::SetOrder, to give it back on destroy.
    void SetSortingArg(UILayer layer, bool hasSortingOrder, int sortingOrder);
    void OnWinClose();
    void OnWinFocus();
    void OnWinPrewarm();
    /// Scales the window up from nothing in 0.4 s with a small overshoot, then
    /// runs `openAniEndCallback`.
    void RunDefaultAni();

    std::shared_ptr<Script::GameView> AddHotFixViewComponent(std::shared_ptr<Script::GameView> gameView);
    void RemoveHotFixViewComponent(const std::shared_ptr<Script::GameView>& entity);
    /// The first hosted view whose text form, cut after its last dot, is the
    /// simple name of `gameView`; null when none is.
    std::shared_ptr<Script::GameView> GetHotFixViewComponent(const std::string& gameView) const;
    const std::vector<std::shared_ptr<Script::GameView>>& HotfixViews() const { return m_hotfixViewComps; }

    bool HasSortingOrder() const { return m_hasSortingOrder; }
    int SortingOrder() const { return m_sortingOrder; }
    UILayer Layer() const { return m_layer; }

    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<ViewBinder>& type);

private:
    void GiveSortingOrderBack() const;

    bool m_hasSortingOrder = false;
    int m_sortingOrder = 0;
    UILayer m_layer = UILayer::LowLayer;
    std::vector<std::shared_ptr<Script::GameView>> m_hotfixViewComps;
};

}  // namespace Oru
