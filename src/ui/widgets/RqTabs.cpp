/*
 * Runs three kinds of tab bar, which differ in how they mark the chosen tab: by sibling order, by
 * sprite and height, or by the panel shown. Each one attaches a named click handler per button
 * when it wakes and takes it off in OnDestroy. The two that remember a selection keep it in
 * m_preIndex, which must still hold the old tab when that tab is reset or its panel hidden.
 */
#include "ui/widgets/RqTabs.h"

#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "ui/widgets/ButtonClicks.h"

using namespace Engine;

namespace {

// Builds the key for adding and removing a click handler: "RqTabCRLike" with index 2 gives
// "RqTabCRLike.Click2". The index is part of the key, so a button has to keep its place in the
// list between the two calls.
std::string ListenerName(const char* widget, int index) {
    return std::string(widget) + ".Click" + std::to_string(index);
}

template <class Widget>
void RemoveClicks(Widget& widget, const std::vector<Ref<Button>>& buttons, const char* name) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (buttons[i]) {
            ButtonClicks::Remove(*buttons[i], widget, ListenerName(name, i));
        }
    }
}

constexpr const char* kSwichPage = "RqSwichPage";
constexpr const char* kTabCRLike = "RqTabCRLike";
constexpr const char* kTabListCtrl = "RqTabListCtrl";

}  // namespace

void RqSwichPage::Awake() {
    for (int i = 0; i < static_cast<int>(PageButtonTab.size()); ++i) {
        if (Button* button = PageButtonTab[i].Get()) {
            // The handler keeps the button rather than its index, so a later change to
            // PageButtonTab does not alter which tab it raises.
            Ref<Button> tab(button);
            ButtonClicks::Add(*button, *this, ListenerName(kSwichPage, i),
                              [this, tab] { SetPageBtnOrder(tab.Get()); });
        }
    }
}

void RqSwichPage::OnDestroy() {
    RemoveClicks(*this, PageButtonTab, kSwichPage);
}

void RqSwichPage::SetPageBtnOrder(Button* curBtn) {
    // The moves happen in list order, so the tabs left behind end up reversed: with A, B, C and B
    // chosen, A goes first, B last, then C first, which gives C, A, B. A null `curBtn` sends every
    // tab to the front of the child list and raises none.
    for (const Ref<Button>& tab : PageButtonTab) {
        if (!tab) {
            continue;
        }
        if (tab.Get() == curBtn) {
            tab->GetNode().SetAsLastSibling();
        } else {
            tab->GetNode().SetAsFirstSibling();
        }
    }
}

void RqSwichPage::SetPageBtnByIndex(int index) {
    if (index >= 0 && index < static_cast<int>(PageButtonTab.size())) {
        SetPageBtnOrder(PageButtonTab[index].Get());
    }
}

void RqSwichPage::Describe(TypeBuilder<RqSwichPage>& type) {
    type.Base<Component>()
        .Field("PageButtonTab", &RqSwichPage::PageButtonTab)
        .Method("SetPageBtnOrder", &RqSwichPage::SetPageBtnOrder)
        .Method("SetPageBtnByIndex", &RqSwichPage::SetPageBtnByIndex);
}

void RqTabCRLike::Awake() {
    // Both heights must be known before Init, which may select a button and start its tween
    // towards m_selectHeight.
    m_normalHeight = normalSprite ? normalSprite->rect.w : 0;
    m_selectHeight = selectSprite ? selectSprite->rect.w : 0;
    Init(curSelectIndex);
}

void RqTabCRLike::OnDestroy() {
    RemoveClicks(*this, buttons, kTabCRLike);
}

void RqTabCRLike::Init(int selectIndex) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (Button* button = buttons[i].Get()) {
            // Init can be called again from outside, so the old handler is removed first;
            // otherwise one click could run OnButtonClick twice.
            ButtonClicks::Remove(*button, *this, ListenerName(kTabCRLike, i));
            ButtonClicks::Add(*button, *this, ListenerName(kTabCRLike, i), [this, i] { OnButtonClick(i); });
        }
    }
    if (IsButton(selectIndex)) {
        Select(selectIndex);
    }
    // An index without a button is stored as well: after Init(-1) nothing is selected, and the
    // next click skips Deselect because IsButton(-1) is false.
    curSelectIndex = selectIndex;
    m_preIndex = selectIndex;
}

void RqTabCRLike::SetButtonState(Button* btn, float height, std::shared_ptr<Sprite> sprite) {
    if (!btn) {
        return;
    }
    if (auto* image = btn->GetComponent<Image>()) {
        image->sprite = std::move(sprite);
    }
    if (auto* rect = btn->GetComponent<RectTransform>()) {
        // The target keeps the present width, so only the height is meant to change.
        Vector2 to(rect->sizeDelta().x, height);
        Tweens::To<Vector2>(
            rect, [rect] { return rect->sizeDelta(); }, [rect](Vector2 size) { rect->SetSizeDelta(size); },
            to, tweenDuration)
            .SetEasing(easeType)
            .SetOwner(this);
    }
}

void RqTabCRLike::Select(int index) {
    SetButtonState(buttons[index].Get(), m_selectHeight, selectSprite);
}

void RqTabCRLike::Deselect(int index) {
    SetButtonState(buttons[index].Get(), m_normalHeight, normalSprite);
}

void RqTabCRLike::OnButtonClick(int index) {
    curSelectIndex = index;
    // A click on the selected tab skips Deselect but still runs Select, which applies the sprite
    // and height again.
    if (curSelectIndex != m_preIndex && IsButton(m_preIndex)) {
        Deselect(m_preIndex);
    }
    Select(curSelectIndex);
    m_preIndex = curSelectIndex;
    if (effect && buttons[index]) {
        // The parent comes first because the local scale and position set next are relative to it;
        // they put the effect at the button's origin at normal size.
        effect->SetParent(&buttons[index]->GetNode());
        effect->SetLocalScale(Vector3(1.0f));
        effect->SetLocalPosition(Vector3(0.0f));
    }
}

void RqTabCRLike::SetCurrentIndex(int index) {
    // Unlike a click, this does nothing for the index already selected, and it leaves `effect`
    // where it is.
    if (!IsButton(index) || index == curSelectIndex) {
        return;
    }
    if (IsButton(m_preIndex)) {
        Deselect(m_preIndex);
    }
    m_preIndex = index;
    curSelectIndex = index;
    Select(index);
}

void RqTabCRLike::Describe(TypeBuilder<RqTabCRLike>& type) {
    type.Base<Component>()
        .Field("normalSprite", &RqTabCRLike::normalSprite)
        .Field("selectSprite", &RqTabCRLike::selectSprite)
        .Field("tweenDuration", &RqTabCRLike::tweenDuration)
        .Field("easeType", &RqTabCRLike::easeType)
        .Field("curSelectIndex", &RqTabCRLike::curSelectIndex)
        .Field("buttons", &RqTabCRLike::buttons)
        .Field("effect", &RqTabCRLike::effect)
        .Method("Init", &RqTabCRLike::Init)
        .Method("SetCurrentIndex", &RqTabCRLike::SetCurrentIndex)
        .Method("SetEffect", &RqTabCRLike::SetEffect);
}

void RqTabListCtrl::Init() {
    for (int i = 0; i < static_cast<int>(tabBtnList.size()); ++i) {
        Button* button = tabBtnList[i].Get();
        if (!button) {
            continue;
        }
        ButtonClicks::Remove(*button, *this, ListenerName(kTabListCtrl, i));
        ButtonClicks::Add(*button, *this, ListenerName(kTabListCtrl, i), [this, i] {
            // m_preIndex is read when the click happens, so the test is against the panel open at
            // that moment, and a click on the open tab does nothing.
            if (i != m_preIndex) {
                SetButtonState(i);
            }
        });
        // With three buttons and initSelectIndex 1, panel 1 is shown and panels 0 and 2 are
        // hidden. A panel whose button entry is empty was skipped above and keeps its state.
        ShowPanel(i, i == initSelectIndex);
    }
    m_preIndex = initSelectIndex;
}

void RqTabListCtrl::OnDestroy() {
    RemoveClicks(*this, tabBtnList, kTabListCtrl);
}

// The panel list may be shorter than the button list or have empty entries; such an index is
// ignored.
void RqTabListCtrl::ShowPanel(int index, bool show) {
    if (index >= 0 && index < static_cast<int>(selectTabList.size()) && selectTabList[index]) {
        selectTabList[index]->SetActive(show);
    }
}

void RqTabListCtrl::SetButtonState(int index) {
    // Hiding comes before showing so that a call with the current index leaves its panel visible.
    ShowPanel(m_preIndex, false);
    ShowPanel(index, true);
    m_preIndex = index;
}

void RqTabListCtrl::Describe(TypeBuilder<RqTabListCtrl>& type) {
    type.Base<Component>()
        .Field("tabBtnList", &RqTabListCtrl::tabBtnList)
        .Field("selectTabList", &RqTabListCtrl::selectTabList)
        .Field("initSelectIndex", &RqTabListCtrl::initSelectIndex)
        .Method("Init", &RqTabListCtrl::Init)
        .Method("SetButtonState", &RqTabListCtrl::SetButtonState);
}
