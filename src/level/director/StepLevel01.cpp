/*
 * Turns numbered events into the phases of making a book. EventStep stores the number in
 * m_curIndex and starts that action; the finish event later reads the same number in FinishStep to
 * decide how the action ends, which may go through an ad and a key prompt before NextStep is
 * published. Listeners are in place from Awake, so they exist before Start sets the step list
 * running. Tearing the old page is the one action driven per frame, through Update, while the
 * others work through events and callbacks. m_curShowStepNum counts the shown progress against a
 * total taken from the step list.
 */
#include "level/director/StepLevel01.h"

#include <algorithm>

#include "core/events/EventBuses.h"
#include "core/log/Log.h"
#include "data/assets/AssetBundleManager.h"
#include "data/saves/SaveCtrl.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/scene/Required.h"
#include "engine/tween/Tweens.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/PageTrigger.h"
#include "level/book/QueuePageCtrl.h"
#include "level/book/QueuePageItem.h"
#include "level/book/SpriteCtrl.h"
#include "level/book/TearControl.h"
#include "level/result/ShowCanvas.h"
#include "level/service/LvMgr.h"
#include "level/steps/StepKinds.h"
#include "level/steps/StepManager.h"
#include "ui/input/GameInputManager.h"

namespace Oru {

namespace {

using Tutorial = BaseStep::EnumTutorialType;
using Tip = BaseStep::EnumTipType;

// The values are the numbers EventStep receives and the eventID values CountedActions reads, so
// they cannot be renumbered on their own. AdvancesTheCounter also relies on kTear to kHole being
// consecutive.
enum BookAction : int {
    kOpen = 0,
    kTear = 1,
    kPick = 2,
    kComposite = 3,
    kTitle = 4,
    kKnife = 5,
    kHole = 6,
    kClose = 7,
    kPresent = 8,
    kPendant = 9,
};

constexpr const char* kTemplateSuffix = "_template";
constexpr const char* kPrinterItemPrefix = "Printer";
constexpr const char* kItemPictureName = "drag_rot_zoom";

/// The actions that move the step counter on (see `UpdateStep`).
bool AdvancesTheCounter(int action) {
    // This must name the same actions whose cases in EventStep call UpdateStep, here 1 to 6 and 9.
    // If a case gains or loses that call without a change here, the announced total and the
    // running count drift apart.
    return (action >= kTear && action <= kHole) || action == kPendant;
}

void Publish(const char* event, const Engine::Value& payload) {
    CrossCtxEvtManager::PubEvt(event, payload);
}
void PublishNextStep() {
    CrossCtxEvtManager::PubNoArgEvt(StepMacro::NEXT_STEP);
}

// An unset reference is skipped, so a scene may leave out a tool without each caller having to
// check for it.
void SetActive(const Engine::Ref<Engine::Component>& component, bool active) {
    if (component) {
        component->GetNode().SetActive(active);
    }
}

}  // namespace

// One table serves both Awake and OnDestroy, so a listener added here is also removed. The event
// names have to match the published text exactly, odd spellings included.
const std::vector<StepLevel01::Listener>& StepLevel01::Listeners() {
    static const std::vector<Listener> listeners = {
        {"EventStep", &StepLevel01::EventStep},
        {"FinishStepEvent", &StepLevel01::FinishStep},
        {"SelectCompositePanel", &StepLevel01::SelectCompositePanelCallabck},
        {"SelectFinalResult", &StepLevel01::SelectFinalResultCallback},
        {"CutToolShow", &StepLevel01::OnEventKnifeModel},
        {"ShowPritnerEvent", &StepLevel01::ShowPrinterCtrl},
        {"CreatePrinterEvent", &StepLevel01::CreatePrinterItem},
        {"ShowTemplateEvent", &StepLevel01::UpdateTemplate},
    };
    return listeners;
}

// Registration happens here and not in Start, because Start already runs the step list and its
// first event would otherwise find no listener.
void StepLevel01::Awake() {
    for (const Listener& listener : Listeners()) {
        CrossCtxEvtManager::AddEvtListener(listener.event, ObjEvtListener(this, listener.handler));
    }
}

void StepLevel01::Start() {
    if (stepManager) {
        stepManager->StartSteps();
    }
}

void StepLevel01::Update() {
    TearPage();
}

// The listeners go first, then the tweens. Their callbacks capture this director, so a tween left
// running could call into an object that is gone.
void StepLevel01::OnDestroy() {
    for (const Listener& listener : Listeners()) {
        // Removal builds the listener again from the same object and handler instead of keeping
        // the one made in Awake, so the pair of them is what identifies it.
        CrossCtxEvtManager::RemoveEvtListener(listener.event, ObjEvtListener(this, listener.handler));
    }
    for (Engine::Tween& tween : m_tweenList) {
        tween.Kill();
    }
    m_tweenList.clear();
    m_slideHorizenTweenPage.Kill();
    // With the bus listeners already removed, anything the end step publishes no longer reaches
    // this director's own handlers.
    EndKnifeSlide();
}

void StepLevel01::BeginOpenBook() {
    if (bookAniCtrl) {
        bookAniCtrl->OpenBookPlay();
    }
}

void StepLevel01::AddToPage() {
    hierarchyCtrl->MoveItemParent();
}

// Each case starts one action and returns at once; the action ends later, through FinishStep or
// through a callback. Opening, closing and presenting leave the progress counter alone.
void StepLevel01::EventStep(const Engine::Value& payload) {
    // The number arrives as text, and std::stoi throws when the text holds no leading number, in
    // which case m_curIndex keeps its old value. It is stored before the switch because FinishStep
    // chooses its ending by it.
    m_curIndex = std::stoi(payload.ToString());
    switch (m_curIndex) {
        case kOpen:
            BeginOpenBook();
            break;
        case kTear:
            // The total goes out before the first count, so the display knows its total when it is
            // told to show step 1.
            PublishTotalSteps();
            UpdateStep();
            // This arms TearPage, which has returned at once on every frame up to now.
            m_isTearPage = true;
            LvMgr::ShowTutorial(Tutorial::kTearPaper, false);
            break;
        case kPick:
            UpdateStep();
            if (queuePageCtrl) {
                queuePageCtrl->GetNode().SetActive(true);
            }
            break;
        case kComposite:
            UpdateStep();
            Publish("CompositePanelEvent", true);
            Publish("FinishBtnStates", true);
            // A page without a trigger, or a trigger without a frame, gives null here, and the
            // action goes on without a frame.
            if (Engine::Node* frame = PageFrame()) {
                frame->SetActive(true);
            }
            break;
        case kTitle:
            UpdateStep();
            SetActive(titleNode, true);
            Publish("FinishBtnStates", true);
            break;
        case kKnife:
            UpdateStep();
            // An empty record names no textures, so UpdateTemplate hides every guide on the page
            // before the knife work begins.
            Publish("ShowTemplateEvent", Engine::Value(std::make_shared<TemplateInfo>()));
            KnifeSlicer();
            break;
        case kHole:
            UpdateStep();
            if (frameObj) {
                frameObj->SetActive(false);
            }
            // A book with no holes to punch passes straight to the next step. The counter has
            // already moved on above, so the count still ends on the announced total, which
            // includes this action whether or not there are holes.
            if (!bookAniCtrl || bookAniCtrl->holeTranList.empty()) {
                PublishNextStep();
            } else if (holeNode) {
                holeNode->SetActive(true);
            }
            break;
        case kClose:
            if (bookAniCtrl) {
                // The book gets the current page before PutBackBook starts, so that the closing
                // works with the page lying in the hierarchy now and not an earlier one.
                bookAniCtrl->pageTran = hierarchyCtrl->page;
                bookAniCtrl->PutBackBook();
            }
            break;
        case kPresent:
            ShowFinalResult();
            break;
        case kPendant:
            UpdateStep();
            ShowPendant();
            break;
        // An unknown number starts nothing but stays in m_curIndex, so a finish event after it
        // takes the default branch of FinishStep and moves on.
        default:
            break;
    }
}

// The total is the number of counted actions the step list plays at this
// level, so the counter ends on it and never changes on the way. A fixed 5, 6
// or 7 by the levels at which the paper and cover choices open would fall
// short of what the game's step list counts: the cover step plays at every
// level, so a level below the paper choice reaches 6, and one above it 7.
void StepLevel01::PublishTotalSteps() {
    // The total is worked out afresh when the tear begins, from the save's level at that moment.
    Publish("setTotalStep", CountedActions());
}

// Below the level at which papers are offered the book lays its own page and
// skips the pick. Without a step list nothing is counted.
int StepLevel01::CountedActions() const {
    if (!stepManager) {
        return 0;
    }
    const SaveCtrl& save = SaveCtrl::Instance();
    // The level at which papers open already counts as offering them, hence the inclusive
    // comparison.
    const bool picks = save.curLevel >= save.selectPageLevel;
    int count = 0;
    for (const std::shared_ptr<StepInfoList>& group : stepManager->stepList) {
        for (const Engine::Ref<BaseStep>& step : group->baseHandleList) {
            // The Oru:: qualifier is needed because inside this class the plain name EventStep
            // finds the member function, not the step type. Steps of other kinds cast to null and
            // are not counted.
            const auto* action = dynamic_cast<const Oru::EventStep*>(step.Get());
            // With steps 0, 1, 2, 3 and 7 in the list, the actions 1, 2 and 3 count, giving 3;
            // below the paper level action 2 drops out and the result is 2.
            if (action && AdvancesTheCounter(action->eventID) && (picks || action->eventID != kPick)) {
                ++count;
            }
        }
    }
    return count;
}

void StepLevel01::UpdateStep() {
    // The number starts at 0 and is raised before it is published, so the first counted action
    // shows as 1.
    ++m_curShowStepNum;
    Publish("showCurrentStep", m_curShowStepNum);
}

// The value is recorded even when there is no tear control, so the drag arithmetic in TearPage
// keeps working without the visual.
void StepLevel01::SetTearProgress(float progress) {
    m_curFramePage = progress;
    if (bookAniCtrl && bookAniCtrl->tearControl) {
        bookAniCtrl->tearControl->SetTearFilm(progress);
    }
}

// Runs each frame while the tear is live. A looping preview moves the fold until the first press;
// from then on the length of the pointer's path drives it, and the page comes off once the
// progress passes limmitFramePage.
void StepLevel01::TearPage() {
    if (!m_isTearPage) {
        return;
    }
    // The flag is not cleared on release, so the preview starts once and does not come back
    // between two drags.
    if (!m_isSlideHorizenShowPage) {
        m_isSlideHorizenShowPage = true;
        // The fold travels from -1.18 to 0 in 0.7 seconds and back in the same time, about 1.4
        // seconds a round, and repeats until a press kills it.
        m_slideHorizenTweenPage = Engine::Tweens::Virtual<float>(
            kFoldStart, kTearPreviewEnd, kTearPreviewTime,
            Engine::Delegate<void(float)>(this, "TearPreview",
                                          [this](float value) { SetTearProgress(value); }));
        m_slideHorizenTweenPage.Repeat(-1, Engine::LoopMode::PingPong);
    }
    const Engine::Vector3 pointer = Engine::Input::MousePosition();
    if (Engine::Input::GetMouseButtonDown(0)) {
        m_beginPage = pointer;
        m_slideHorizenTweenPage.Kill();
        // The drag takes over from wherever the preview left the fold. Without this line the first
        // drag would begin at the initial 0 and the page would jump.
        m_lastFramePage = m_curFramePage;
    }
    if (Engine::Input::GetMouseButton(0)) {
        // The zero vector stands for "no press seen"; release sets it again below. A pointer
        // already down when the tear went live never passed through the press branch, so it must
        // be lifted and pressed again before it can pull.
        if (m_beginPage == Engine::Vector3(0.0f)) {
            return;  // held since before the gesture went live
        }
        if (GameInputManager::IsTouchMoved()) {
            LvMgr::HideTutorial(Tutorial::kTearPaper, true, Tip::kNone);
        }
        // The tearing sound starts on the first held frame, and m_isPlay stays set afterwards, so
        // later drags in this step do not start it again.
        if (!m_isPlay) {
            LvMgr::PlaySound("tear_off", false, false);
            m_isPlay = true;
        }
        // Only the distance since the last frame is measured, because m_beginPage follows the
        // pointer below. A distance has no sign, so movement in any direction adds progress and
        // pulling back does not undo it.
        const float dragged = glm::distance(pointer, m_beginPage) / frameRatioPage;
        // At the default 100 pixels per unit, a fold at -0.50 dragged 30 pixels moves to -0.20,
        // and it takes more than 150 pixels in all to get past 1. The lower bound keeps it from
        // going behind the flat position.
        SetTearProgress(std::max(m_lastFramePage + dragged, kFoldStart));
        if (m_curFramePage > limmitFramePage) {
            // This switches the gesture off from the next frame on; the lines below still finish
            // the current one.
            OnPageTornOff();
        }
        m_beginPage = pointer;
        m_lastFramePage = m_curFramePage;
    }
    if (Engine::Input::GetMouseButtonUp(0)) {
        // Progress survives the release, so a page can be torn off in several short pulls.
        m_lastFramePage = m_curFramePage;
        m_beginPage = Engine::Vector3(0.0f);
    }
}

void StepLevel01::OnPageTornOff() {
    // Cleared before the ad is requested, so that TearPage cannot reach the limit again and ask
    // for a second one while the first is up.
    m_isTearPage = false;
    LvMgr::HideTutorial(Tutorial::kTearPaper, false, Tip::kNone);
    Log::KT("=====撕纸环节插屏广告点");
    // The book moves out only in the ad's callback, not right after the request, and bookAniCtrl
    // is checked there because that is when it is used.
    LvMgr::Instance()->ShowInterstitialAd("PaperTakeOff", true, Engine::Action(this, "MoveOutBook", [this] {
                                              if (bookAniCtrl) {
                                                  bookAniCtrl->MoveOutBook();
                                              }
                                          }));
}

void StepLevel01::ReplayConfirmEffect() {
    if (okFxObj) {
        okFxObj->SetActive(true);
        // Nothing here switches the node off again, so on a second finish it may still be active;
        // the restart is what makes the effect play anew.
        RestartParticles(*okFxObj);
    }
}

// Ends the action held in m_curIndex. Decorating and titles go through an ad, then the key prompt,
// then their own closing method; the pendant goes through an ad to the success result; picking a
// paper moves on directly.
void StepLevel01::FinishStep(const Engine::Value& /*payload*/) {
    ReplayConfirmEffect();
    const SaveCtrl& save = SaveCtrl::Instance();
    LvMgr* service = LvMgr::Instance();
    switch (m_curIndex) {
        case kPick:
            Publish("RevokeBtnStatus", false);
            PublishNextStep();
            Publish("ShowPreviewEvent", false);
            break;
        case kComposite:
            Log::KT("=====复合面板打钩结束插屏广告点");
            service->ShowInterstitialAd("ToolCompleted", true, Engine::Action(this, "CompositeKey", [this] {
                                            LvMgr::Instance()->ShowGetKey(Engine::Action(
                                                this, "FinishComposite", [this] { FinishComposite(); }));
                                        }));
            break;
        case kTitle:
            Log::KT("=====文字打钩结束插屏广告点");
            service->ShowInterstitialAd("LabelCompleted", true, Engine::Action(this, "TitleKey", [this] {
                                            LvMgr::Instance()->ShowGetKey(Engine::Action(
                                                this, "FinishTitle", [this] { FinishTitle(); }));
                                        }));
            break;
        case kKnife:
            // From the level that offers a choice of knives an ad is requested, with an empty
            // callback. NextStep is not published in this case, nor in the hole case below.
            if (save.curLevel >= save.selectKnifeLevel) {
                Log::KT("=====刀片选择结束插屏广告点");
                service->ShowInterstitialAd("KnifeSelectCompleted", true, Engine::Action());
            }
            break;
        case kHole:
            if (save.curLevel >= save.selectHoleLevel) {
                Log::KT("=====打孔形状选择结束插屏广告点");
                service->ShowInterstitialAd("PuncherSelectCompleted", true, Engine::Action());
            }
            break;
        case kPendant:
            Log::KT("=====封面选择完毕结束关卡插屏广告点");
            service->ShowInterstitialAd(
                "CoverSelectCompleted", true,
                Engine::Action(this, "SuccessfulResult", [this] { ShowSuccessfulResult(); }));
            break;
        // Covers the actions without an ending of their own, such as opening and closing, as well
        // as unknown numbers.
        default:
            PublishNextStep();
            break;
    }
}

// Reached only after the ad and the key prompt. NextStep goes out last, so the tools, the panel
// and the sprite colliders are already off when the next action can begin.
void StepLevel01::FinishComposite() {
    SetCompositeToolsActive(false);
    Publish("CompositePanelEvent", false);
    hierarchyCtrl->SetSpriteItemCollider(false);
    Publish("RevokeBtnStatus", false);
    PublishNextStep();
}

// Takes back the state CreatePrinterItem gave the newest label, by clearing it on every title, and
// then turns off the title colliders and the printer before moving on.
void StepLevel01::FinishTitle() {
    for (const Engine::Ref<SpriteCtrl>& title : hierarchyCtrl->titleList) {
        if (title) {
            title->SetChangeStatus(false);
        }
    }
    hierarchyCtrl->SetTitleItemCollider(false);
    SetActive(printerCtrl, false);
    Publish("RevokeBtnStatus", false);
    PublishNextStep();
}

void StepLevel01::SetCompositeToolsActive(bool active) {
    for (const Engine::Ref<Engine::Component>& tool : {tapeNode, stickerNode, dryFlowerNode, sealCtrl}) {
        SetActive(tool, active);
    }
}

void StepLevel01::SelectCompositePanelCallabck(const Engine::Value& payload) {
    const auto choice = payload.As<EnumCompositePanelType>();
    // All four tools go off first, so at most the chosen one is on afterwards, whichever was in
    // use before.
    SetCompositeToolsActive(false);
    switch (choice) {
        case EnumCompositePanelType::kSideType:
            SetActive(tapeNode, true);
            hierarchyCtrl->SetSpriteItemCollider(false);
            break;
        case EnumCompositePanelType::kSticker:
            SetActive(stickerNode, true);
            // Stickers and flowers turn the colliders of the placed sprites on, while tape and
            // seal turn them off. A new tool has to choose one of the two, or it inherits the
            // setting of the tool used before it.
            hierarchyCtrl->SetSpriteItemCollider(true);
            break;
        case EnumCompositePanelType::kFlower:
            SetActive(dryFlowerNode, true);
            hierarchyCtrl->SetSpriteItemCollider(true);
            break;
        case EnumCompositePanelType::kSeal:
            SetActive(sealCtrl, true);
            hierarchyCtrl->SetSpriteItemCollider(false);
            break;
        // These choices leave every tool off and the colliders as they were.
        case EnumCompositePanelType::kNull:
        case EnumCompositePanelType::kCut:
            break;
    }
}

void StepLevel01::ShowPrinterCtrl(const Engine::Value& /*payload*/) {
    if (printerCtrl && !printerCtrl->GetNode().ActiveSelf()) {
        printerCtrl->GetNode().SetActive(true);
    }
}

// Puts a new label under the hierarchy node, registers it both as an item and as a title, and
// makes it the one title in the change state.
void StepLevel01::CreatePrinterItem(const Engine::Value& payload) {
    auto info = payload.AsRecord<TexTureInfo>();
    LvMgr::PlaySound("stick_up", false, true);
    // The template is demanded through Require, since without it there is nothing to make a label
    // from, unlike the optional tools, which are skipped when unset.
    Engine::Node* item =
        Engine::Require(printerItemTemplate, "printerItemTemplate").Instantiate(&hierarchyCtrl->GetNode());
    // The number is the title count before this label is added, so the first one is named Printer0
    // and the next Printer1.
    item->SetName(kPrinterItemPrefix + std::to_string(hierarchyCtrl->titleList.size()));
    hierarchyCtrl->AddItem(item);
    item->SetPosition({0, hierarchyCtrl->GetPosY(), 0});
    auto* label = &Engine::RequireComponent<SpriteCtrl>(*item);
    label->SetOrderQueue(hierarchyCtrl->GetRenderQueue());
    label->m_texTureInfo = info;
    if (label->meshRenderer) {
        label->meshRenderer->GetNode().SetName(kItemPictureName);
    }
    hierarchyCtrl->AddTitle(label);
    // Runs after AddTitle so that the loop meets the new label too: it alone gets true and the
    // earlier ones get false.
    for (const Engine::Ref<SpriteCtrl>& title : hierarchyCtrl->titleList) {
        if (title) {
            title->SetChangeStatus(title.Get() == label);
        }
    }
}

// Guides are paired with names by index. With three guides and the single name "a", guide 0 shows
// "a_template" and guides 1 and 2 are hidden; names beyond the last guide are ignored.
void StepLevel01::UpdateTemplate(const Engine::Value& payload) {
    auto info = payload.AsRecord<TemplateInfo>();
    Engine::Node* page = hierarchyCtrl->page.Get();
    // The guides belong to the page item on the page's parent node, so a page without a parent, or
    // with a parent of another kind, has none to update.
    QueuePageItem* pageItem =
        page && page->Parent() ? page->Parent()->GetComponent<QueuePageItem>() : nullptr;
    if (!pageItem) {
        return;
    }
    // A missing record is treated as an empty list. Every guide then takes the hiding branch
    // below, which is why info can be used without a check when the texture is loaded.
    const std::vector<std::string> names = info ? info->nameList : std::vector<std::string>();
    for (std::size_t i = 0; i < pageItem->templateMeshRendererList.size(); ++i) {
        const Engine::Ref<Engine::MeshRenderer>& guide = pageItem->templateMeshRendererList[i];
        if (!guide) {
            continue;
        }
        if (i >= names.size()) {
            guide->GetNode().SetActive(false);
            continue;
        }
        guide->GetNode().SetActive(true);
        guide->material()->SetMainTexture(
            AssetBundleManager::LoadObject<Engine::Texture>(info->direction, names[i] + kTemplateSuffix));
    }
}

// Returns null when any link from the hierarchy to the trigger's frame is missing, so callers have
// to check the result.
Engine::Node* StepLevel01::PageFrame() const {
    Engine::Node* page = hierarchyCtrl ? hierarchyCtrl->page.Get() : nullptr;
    // The page's trigger may sit on a node of its own below the page mesh,
    // sized to catch the tape laid over the page's edge.
    auto* trigger = page ? page->GetComponentInChildren<PageTrigger>(true) : nullptr;
    return trigger ? trigger->frameObj.Get() : nullptr;
}

// Registers the scene references and tuning values by name. Of the run-time state only m_curIndex
// is included, and the bus handlers are left out because Listeners connects them.
void StepLevel01::Describe(Engine::TypeBuilder<StepLevel01>& type) {
    type.Base<Engine::Component>()
        .Field("isShowAllTemplate", &StepLevel01::isShowAllTemplate)
        .Field("bookAniCtrl", &StepLevel01::bookAniCtrl)
        .Field("stepManager", &StepLevel01::stepManager)
        .Field("tapeNode", &StepLevel01::tapeNode)
        .Field("stickerNode", &StepLevel01::stickerNode)
        .Field("titleNode", &StepLevel01::titleNode)
        .Field("dryFlowerNode", &StepLevel01::dryFlowerNode)
        .Field("sealCtrl", &StepLevel01::sealCtrl)
        .Field("holeNode", &StepLevel01::holeNode)
        .Field("queuePageCtrl", &StepLevel01::queuePageCtrl)
        .Field("hierarchyCtrl", &StepLevel01::hierarchyCtrl)
        .Field("printerCtrl", &StepLevel01::printerCtrl)
        .Field("printerItemTemplate", &StepLevel01::printerItemTemplate)
        .Field("frameObj", &StepLevel01::frameObj)
        .Field("okFxObj", &StepLevel01::okFxObj)
        .Field("frameRatioPage", &StepLevel01::frameRatioPage)
        .Field("limmitFramePage", &StepLevel01::limmitFramePage)
        .Field("slicerNode", &StepLevel01::slicerNode)
        .Field("runTimeMeshCombiner", &StepLevel01::runTimeMeshCombiner)
        .Field("runTimeMeshCombinerOut", &StepLevel01::runTimeMeshCombinerOut)
        .Field("runTimeMeshRender", &StepLevel01::runTimeMeshRender)
        .Field("runTimeMeshRenderOut", &StepLevel01::runTimeMeshRenderOut)
        .Field("runTimeCutLine", &StepLevel01::runTimeCutLine)
        .Field("runTimeMeshMulX", &StepLevel01::runTimeMeshMulX)
        .Field("runTimeMeshMulZ", &StepLevel01::runTimeMeshMulZ)
        .Field("slicerMoveTime", &StepLevel01::slicerMoveTime)
        .Field("showCanvas", &StepLevel01::showCanvas)
        .Field("sceneObj", &StepLevel01::sceneObj)
        .Field("finalStatusTran", &StepLevel01::finalStatusTran)
        .Field("finalStatusTime", &StepLevel01::finalStatusTime)
        .Field("delayTime", &StepLevel01::delayTime)
        .Field("lightTran", &StepLevel01::lightTran)
        .Field("lightReferTran", &StepLevel01::lightReferTran)
        .Field("lightMoveTime", &StepLevel01::lightMoveTime)
        .Field("showTime", &StepLevel01::showTime)
        .Field("m_curIndex", &StepLevel01::m_curIndex)
        .Method("BeginOpenBook", &StepLevel01::BeginOpenBook)
        .Method("AddToPage", &StepLevel01::AddToPage)
        .Method("GetCurIndex", &StepLevel01::GetCurIndex)
        .Method("CountedActions", &StepLevel01::CountedActions)
        .Method("KnifeSlicer", &StepLevel01::KnifeSlicer)
        .Method("KnifeCutMesh", &StepLevel01::KnifeCutMesh)
        .Method("ShowFinalResult", &StepLevel01::ShowFinalResult)
        .Method("ShowPendant", &StepLevel01::ShowPendant)
        .Method("SetPendantButtons", &StepLevel01::SetPendantButtons)
        .Method("ShowSuccessfulResult", &StepLevel01::ShowSuccessfulResult);
}

// Unlike the director, the two payload records register a constructor. A field added to one of
// them needs an entry here as well to be known by name.
void CutInfo::Describe(Engine::TypeBuilder<CutInfo>& type) {
    type.Constructor()
        .Field("value", &CutInfo::value)
        .Field("knife", &CutInfo::knife)
        .Field("pageMesh", &CutInfo::pageMesh)
        .Field("pagePic", &CutInfo::pagePic);
}

void TemplateInfo::Describe(Engine::TypeBuilder<TemplateInfo>& type) {
    type.Constructor()
        .Field("nameList", &TemplateInfo::nameList)
        .Field("direction", &TemplateInfo::direction);
}

}  // namespace Oru
