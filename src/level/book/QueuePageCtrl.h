#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventBus.h"
#include "engine/base/Value.h"
#include "engine/scene/Component.h"
#include "level/book/QueuePageItem.h"

namespace Engine {
class Material;
class Template;
}  // namespace Engine
class BookAniCtrl;
class HierarchyCtrl;

/// One offered paper, made by the script package.
struct PaperInfo {
    bool isLock = false;       ///< locked: the next button stays off for it
    int isSelect = 0;          ///< 1: the paper may be coloured
    std::string materialName;  ///< the paper's material; the picker falls back to its first

    static void Describe(Engine::TypeBuilder<PaperInfo>& type);
};

/// The paper step's picker: a queue of 3D pages, one at the front (the show
/// point) and the others waiting on seats behind it. A tap sends the front
/// page to the back and brings the next forward; the preview button brings
/// the rearmost page back to the front; the colour panel tints the front page
/// and undo gives it back its own colour; the finish button commits it as
/// the book's new page. One move runs at a time. A picker with a single page
/// ignores taps and preview requests: there is nothing to bring forward.
/// Main thread only.
class QueuePageCtrl : public Engine::Component {
public:
    static constexpr const char* kCreateSelectPage = "CreateSelectPage";
    static constexpr const char* kPageColorShow = "PageColorShow";
    static constexpr const char* kRevokeBtnEvent = "RevokeBtnEvent";
    static constexpr const char* kFinishStepEvent = "FinishStepEvent";
    static constexpr const char* kClickPreviewEvent = "ClickPreviewEvent";
    static constexpr const char* kPageColorEvent = "PageColorEvent";
    static constexpr const char* kNextBtnStates = "NextBtnStates";
    static constexpr const char* kShowPreviewEvent = "ShowPreviewEvent";
    static constexpr const char* kRevokePageColor = "RevokePageColor";
    static constexpr const char* kRevokeBtnReset = "RevokeBtnReset";
    static constexpr const char* kSlideSound = "slide_out";
    static constexpr float kCommitTime = 0.5f;
    /// Where a page that is swapped out waits: just under the front page.
    static constexpr float kParkedDepth = -0.001f;

    std::shared_ptr<Engine::Template> pageTemplate;
    std::vector<std::shared_ptr<Engine::Material>> matList;
    std::vector<Engine::Ref<Engine::Node>> seatList;
    Engine::Ref<Engine::Node> showPoint;
    float moveDuration = 0.3f;
    float pageDelay = 0.1f;
    Engine::Ref<Engine::Node> pageNode;
    Engine::Ref<HierarchyCtrl> hierarchyCtrl;
    Engine::Ref<BookAniCtrl> bookAniCtrl;
    std::deque<Engine::Ref<QueuePageItem>> m_pageQueue;
    Engine::Ref<QueuePageItem> m_showPageItem;
    bool m_isTap = false;
    bool m_isCtrl = false;
    bool m_isFinish = false;

    /// Builds the queue from a list of PaperInfo.
    void CreatePage(const Engine::Value& payload);
    void MoveTopToShow(const Engine::Action& onComplete);
    void MovePreviewTopToShow(const Engine::Action& onComplete);
    void PreviewPageCallback(const Engine::Value& payload);
    void MovePageToShow(QueuePageItem* page, bool isTweening, Engine::Action onComplete);
    void MovePageToSeat(QueuePageItem* page, int index, bool isTweening, float tweenDelay,
                        Engine::Action onComplete);
    void MovePreviewPageToShow(QueuePageItem* page, bool isTweening, Engine::Action onComplete);
    void MovePreviewPageToSeat(QueuePageItem* page, int index, bool isTweening, float tweenDelay,
                               Engine::Action onComplete) {
        MovePageToSeat(page, index, isTweening, tweenDelay, std::move(onComplete));
    }
    void SetPageColor(const Engine::Value& payload);
    void BackDefaultColor(const Engine::Value& payload);
    void FinishCallback(const Engine::Value& payload);
    /// The front page's paper node.
    Engine::Node* GetSelectNewPage() const;

    static void Describe(Engine::TypeBuilder<QueuePageCtrl>& type);

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Sends the page to `target` (local zero, no turn, full size), now or over moveDuration.
    void MoveTo(QueuePageItem& page, Engine::Node* target, bool isTweening, float delay,
                Engine::Action onComplete);
    void AnnounceFront() const;
    bool CanCycle() const { return !m_isCtrl && !m_pageQueue.empty() && m_showPageItem; }
    /// The completion of a tap or a preview: reports the front page's colour.
    Engine::Action MoveFinished();
    template <class F>
    Engine::Action Later(const char* name, F action) {
        return Engine::Action(this, name, std::move(action));
    }
    std::vector<std::pair<const char*, Oru::ObjEvtListener>> Listeners();
};
