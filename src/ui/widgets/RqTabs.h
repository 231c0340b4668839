#pragma once

#include <memory>
#include <vector>

#include "engine/gui/graphics/Image.h"
#include "engine/gui/widgets/Button.h"
#include "engine/tween/Ease.h"

/// Page tabs that overlap: a clicked tab is drawn above the others.
class RqSwichPage : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Button>> PageButtonTab;

    /// `curBtn` becomes its parent's last child, every other tab the first.
    void SetPageBtnOrder(Engine::Button* curBtn);
    void SetPageBtnByIndex(int index);

    static void Describe(Engine::TypeBuilder<RqSwichPage>& type);

private:
    void Awake() override;
    void OnDestroy() override;
};

/// A tab bar whose selected button grows to the height of `selectSprite`
/// and shows it, while the others show `normalSprite`; `effect` follows the
/// clicked button.
class RqTabCRLike : public Engine::Component {
public:
    std::shared_ptr<Engine::Sprite> normalSprite;
    std::shared_ptr<Engine::Sprite> selectSprite;
    float tweenDuration = 0.2f;
    Engine::Ease easeType = Engine::Ease::OutElastic;
    float m_normalHeight = 0;
    float m_selectHeight = 0;
    int curSelectIndex = 0;
    std::vector<Engine::Ref<Engine::Button>> buttons;
    int m_preIndex = -1;
    Engine::Ref<Engine::Node> effect;

    void Init(int selectIndex);
    void SetCurrentIndex(int index);
    /// Shows `sprite` on the button and tweens its height to `height`.
    void SetButtonState(Engine::Button* btn, float height, std::shared_ptr<Engine::Sprite> sprite);
    void SetEffect(Engine::Node* node) { effect = node; }

    static void Describe(Engine::TypeBuilder<RqTabCRLike>& type);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnButtonClick(int index);
    bool IsButton(int index) const { return index >= 0 && index < static_cast<int>(buttons.size()); }
    void Select(int index);
    void Deselect(int index);
};

/// Tab buttons that each show their own panel and hide the others.
class RqTabListCtrl : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Button>> tabBtnList;
    std::vector<Engine::Ref<Engine::Node>> selectTabList;
    int initSelectIndex = 0;
    int m_preIndex = 0;

    void Init();
    /// Hides the previous panel and shows panel `index`.
    void SetButtonState(int index);

    static void Describe(Engine::TypeBuilder<RqTabListCtrl>& type);

private:
    void Awake() override { Init(); }
    void OnDestroy() override;
    void ShowPanel(int index, bool show);
};
