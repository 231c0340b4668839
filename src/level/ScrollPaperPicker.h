#pragma once

#include <memory>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Curve.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

class BookAniCtrl;
class HierarchyCtrl;

/// One paper of the scroll picker. Each frame it rises and shrinks with its
/// distance from the carousel's centre.
class ScrollPageItem : public Engine::Component {
public:
    static constexpr float kSmallest = 0.5f;

    float initPosX = 0;  ///< the carousel's centre x
    float paramScale = 0;
    float paramY = 0;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;  ///< the paper; its node becomes the page
    Engine::Color curColor{0.0f};                    ///< from the colour panel or undo
    std::vector<Engine::Ref<Engine::Node>> holeTranList;

    void SetMaterial(std::shared_ptr<Engine::Material> material);
    void SetColor(Engine::Color color);
    void SetDefaultColor();
    bool IsSelfColor() const { return m_isSelfColor; }

    static void Describe(Engine::TypeBuilder<ScrollPageItem>& type);

private:
    void Update() override;

    Engine::Color m_defaultColor{1.0f};
    bool m_isSelfColor = true;
};

/// A paper picker on a carousel the player drags sideways. On release the
/// carousel settles on a paper slot (a multiple of `radiusX` in world x, so
/// the carousel is expected to start at x 0); the paper nearest the centre is
/// the current one. The colour panel tints it, undo restores its own colour,
/// and the finish button commits it to the layering service and the book.
class ScrollPageCtrl : public Engine::Component {
public:
    static constexpr float kSettleTime = 1;
    static constexpr float kCommitTime = 0.5f;
    static constexpr float kLeastMove = 1;  ///< pixels

    float radiusX = 1;
    float radiusY = 0.1f;
    std::shared_ptr<Engine::Template> pageTemplate;
    std::vector<std::shared_ptr<Engine::Material>> matList;
    std::vector<Engine::Ref<ScrollPageItem>> scrollPageItemList;
    float param = 0.05f;
    float scrollParam = 100;
    Engine::Curve curve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    Engine::Ref<Engine::Node> pageNode;
    Engine::Ref<HierarchyCtrl> hierarchyCtrl;
    Engine::Ref<BookAniCtrl> bookAniCtrl;

    ~ScrollPageCtrl() override;

    void CreatePage(const Engine::Value& payload);
    ScrollPageItem* GetTopScrollPageItem();
    void SetPageColor(const Engine::Value& payload);
    void BackDefaultColor(const Engine::Value& payload);
    void FinishCallback(const Engine::Value& payload);
    Engine::Node* GetSelectNewPage() const;
    /// Where a release at carousel x settles, given the flick in pixels (0: none).
    float SettleTarget(float x, float flick) const;
    bool IsFinish() const { return m_isFinish; }

    static void Describe(Engine::TypeBuilder<ScrollPageCtrl>& type);

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    Engine::Vector3 WorldAtDepth(Engine::Vector3 screen) const;
    void Settle();
    void PublishCurrentColour();

    Engine::Vector3 m_prePos{0.0f};
    float m_initPosX = 0;
    Engine::Vector3 m_downPos{0.0f};
    Engine::Tween m_tween;
    Engine::Ref<ScrollPageItem> m_scrollPageItem;
    bool m_isFinish = false;
    bool m_isCtrl = false;
    int m_unlockNum = 0;
};

/// Describes the scroll picker's two components.
void RegisterScrollPaperPicker();
