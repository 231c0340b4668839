/*
 * Runs a stack of strips that the player scrolls and reorders until a picture's strips lie
 * together. Start shuffles the places and builds the strips; Update then feeds one touch phase per
 * frame into a gesture that scrolls the whole node or drags one strip, and the release sets off a
 * coast or a reorder. A finished picture starts a chain of timed steps: bring it into view,
 * confetti, removal, then a new check or the end of the game. A strip's pageIndex must match its
 * index in m_pageList throughout, and m_isCheckResult keeps touches out during the chain.
 */
#include "tools/strips/PullingPage.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/events/EventBuses.h"
#include "core/util/RandomSource.h"
#include "data/assets/AssetBundleManager.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "ui/input/GameInputManager.h"

using namespace Engine;
using Oru::GameInputManager;

namespace {

// Share of the way to cover this frame: 20 × 0.02 s = 0.4. The cap at 1 keeps a frame longer than
// 0.05 s from overshooting the target.
float FollowFraction() {
    return std::min(PullingPage::kFollowRate * Time::DeltaTime(), 1.0f);
}

// Looks for rising runs: 4, 5, 6 counts, 6, 5, 4 does not. Orders of fewer than three entries
// pass.
bool ThreeInARow(const std::vector<int>& order) {
    for (std::size_t k = 0; k + 2 < order.size(); ++k) {
        if (order[k] + 1 == order[k + 1] && order[k] + 2 == order[k + 2]) {
            return true;
        }
    }
    return false;
}

}  // namespace

PullingPage::~PullingPage() {
    ClearTween();
}

void PullingPage::Awake() {
    m_isCheckResult = false;
    m_totalNum = static_cast<int>(pictureList.size() * stripTemplateList.size());
    // The stack must hold at least the picture strips. With 2 pictures and 3 templates m_totalNum
    // is 6, and the default allNum of 9 leaves 3 places for fillers.
    allNum = std::max(allNum, m_totalNum);
    m_indexList.resize(allNum);
    std::iota(m_indexList.begin(), m_indexList.end(), 0);
    m_pageList.assign(allNum, {});
}

void PullingPage::Start() {
    m_successFxTemplate = Oru::AssetBundleManager::LoadObject<Template>("FX", kConfetti);
    m_handObj = FindNode("hand");
    if (m_handObj) {
        m_handObj->SetActive(false);
    }
    m_initPosY = node()->Position().y;
    Shuffle();
    Build();
}

// Draws without replacement and starts over if three neighbours form a rising run. Entry n is the
// place of strip number n, so a picture of three or more strips can't begin already solved.
void PullingPage::Shuffle() {
    do {
        std::vector<int> left = m_indexList;
        m_randomIndexList.clear();
        while (!left.empty()) {
            int pick = Oru::RandomSource::Range(0, static_cast<int>(left.size()));
            m_randomIndexList.push_back(left[pick]);
            left.erase(left.begin() + pick);
        }
    } while (ThreeInARow(m_randomIndexList));
}

Vector3 PullingPage::PlacePosition(int place) const {
    return {0, -static_cast<float>(place) * upDis, -static_cast<float>(place) * forwardDis};
}

PageItemCtrl* PullingPage::MakeStrip(const Template& strip, int place, int picture, int numbering) {
    Node* made = strip.Instantiate(node());
    made->SetLocalPosition(PlacePosition(place));
    made->SetLocalRotation(Math::Euler(rotVal, 0, 0));
    auto* item = made->GetOrAddComponent<PageItemCtrl>();
    item->pageIndex = place;
    item->pictureIndex = picture;
    item->pictureNumbering = numbering;
    m_pageList[place] = item;
    return item;
}

void PullingPage::Build() {
    const int strips = static_cast<int>(stripTemplateList.size());
    m_pictureInfoList.clear();
    for (int p = 0; p < static_cast<int>(pictureList.size()); ++p) {
        PictureInfo info{p, {}};
        for (int s = 0; s < strips; ++s) {
            // Picture p owns the entries from p × strips on: with 3 strips, strip 1 of picture 2
            // takes the place in entry 7.
            PageItemCtrl* item = MakeStrip(*stripTemplateList[s], m_randomIndexList[p * strips + s], p, s);
            item->SetTexture(pictureList[p]);
            info.pictureObjList.push_back(item);
        }
        m_pictureInfoList.push_back(std::move(info));
    }
    // Fillers take the remaining entries; without defaultTemplate their slots in m_pageList stay
    // empty.
    for (int k = m_totalNum; k < allNum && defaultTemplate; ++k) {
        MakeStrip(*defaultTemplate, m_randomIndexList[k], -1, 0);
    }
}

void PullingPage::Update() {
    // Runs before the check below so that a coast can still slow down and settle while a merge
    // keeps touches out.
    Inertia();
    if (m_isCheckResult) {
        return;
    }
    if (GameInputManager::IsTouchBegin()) {
        TouchBegin();
    } else if (GameInputManager::IsTouchMoveing()) {
        TouchMove();
    } else if (GameInputManager::IsTouchEnd()) {
        TouchEnd();
    }
}

void PullingPage::TouchBegin() {
    if (m_handObj) {
        m_handObj->SetActive(false);
    }
    // Zeroing the delta also stops a running coast: the next Inertia steps past zero and ends it.
    m_disPos = Vector3(0.0f);
    m_selectTran = nullptr;
    m_prePos = GameInputManager::TouchPostion();
    if (Camera* camera = Camera::main()) {
        auto hit = Physics::Raycast(camera->ScreenPointToRay(Vector2(m_prePos)), kPageRayLength,
                                    Layers::Mask({"Page"}));
        if (hit && hit->node) {
            m_selectTran = hit->node->GetComponentInParent<PageItemCtrl>();
        }
    }
}

void PullingPage::TouchMove() {
    Vector3 pointer = GameInputManager::TouchPostion();
    if (glm::distance(pointer, m_prePos) < kSamePoint) {
        return;
    }
    // Swallowed moves don't advance m_prePos, so the first counted delta includes them: with
    // startMoveCount 2 and moves of 3 pixels, the third yields 9.
    if (m_moveCount < startMoveCount) {
        ++m_moveCount;
        return;
    }
    m_disPos = pointer - m_prePos;
    m_prePos = pointer;
    if (!isMoveParent) {
        m_isVertical = false;
    } else if (!m_isRecord) {
        // The first counted delta fixes the axis until TouchEnd, so a gesture can't change from
        // scrolling to dragging midway. A tie such as (4, 4) scrolls.
        m_isVertical = std::abs(m_disPos.y) >= std::abs(m_disPos.x);
        m_isRecord = true;
    }
    if (m_isVertical) {
        if (std::abs(m_disPos.y) > 1) {
            Vector3 at = node()->Position();
            node()->SetPosition(glm::mix(at, at + Vector3(0, m_disPos.y * moveSpeed, 0), FollowFraction()));
        }
    } else if (m_selectTran) {
        Node& strip = m_selectTran->GetNode();
        Vector3 at = strip.Position();
        strip.SetPosition(glm::mix(at, at + Vector3(m_disPos.x * moveSpeed, 0, 0), FollowFraction()));
    }
}

void PullingPage::TouchEnd() {
    if (isMoveParent && m_isRecord && m_isVertical) {
        m_isEnd = true;
    } else {
        ReleaseStrip();
    }
    m_isRecord = false;
    m_isVertical = false;
    m_moveCount = 0;
    m_moveType = m_disPos.y > 0 ? EnumMoveType::kUp : EnumMoveType::kDown;
}

// One coasting step per frame: slowDownVal is taken off the speed until it passes zero. A delta of
// -2.5 with slowDownVal 1 goes -1.5, -0.5, 0.5 and is spent on the third step. Reaching a limit
// zeroes the speed at once and hands over to SettleStack.
void PullingPage::Inertia() {
    if (!m_isEnd) {
        return;
    }
    float& dy = m_disPos.y;
    bool spent = m_moveType == EnumMoveType::kDown ? (dy += slowDownVal) > 0 : (dy -= slowDownVal) < 0;
    if (spent) {
        m_isEnd = false;
        dy = 0;
        m_isRebound = true;
    }
    Vector3 at = node()->Position();
    node()->SetPosition(glm::mix(at, at + Vector3(0, dy * slowDownLerp, 0), FollowFraction()));
    float allowance = m_isRebound ? 0 : reboundLimitVal;
    float y = node()->Position().y;
    if (y < m_initPosY - allowance || y > UpperBound() + allowance) {
        dy = 0;
        SettleStack();
    }
}

// Highest resting y of the stack: 9 strips with 8 visible and upDis 0.5 give 0.5. It drops as
// pictures leave and turns negative once fewer strips remain than fit.
float PullingPage::UpperBound() const {
    return (static_cast<float>(m_pageList.size()) - canSeeNum) * upDis;
}

void PullingPage::SettleStack() {
    float y = node()->Position().y;
    float target = y;
    if (canSeeNum >= static_cast<float>(m_pageList.size()) || y < m_initPosY) {
        target = m_initPosY;
    } else if (y > UpperBound()) {
        target = UpperBound();
    }
    // A coast cut off at a limit checks the limits again on the next frame, so a second settle may
    // start during the first; killing the first keeps two tweens from fighting over y.
    m_settle.Kill();
    m_settle = Tweens::MoveY(GetNode(), target, resetTime).SetOwner(this);
    Track(m_settle);
}

void PullingPage::ReleaseStrip() {
    if (!m_selectTran) {
        return;
    }
    PageItemCtrl& strip = *m_selectTran;
    float x = strip.GetNode().LocalPosition().x;
    // Beyond functionVal the strip changes place, otherwise it slides back. With kBoth, x = -0.7
    // sends it to the bottom and 0.7 to the top; the other scroll types ignore the side.
    if (std::abs(x) > functionVal) {
        bool toBottom =
            scrollType == EnumScrollType::kOnlyDown || (scrollType == EnumScrollType::kBoth && x < 0);
        if (toBottom) {
            ToBottom(strip);
        } else {
            ToTop(strip);
        }
    } else {
        Track(Tweens::LocalMoveX(strip.GetNode(), 0, resetTime).SetOwner(this));
    }
    m_selectTran = nullptr;
}

void PullingPage::MoveToPlace(PageItemCtrl& strip, int place, bool checkWhenDone) {
    // The place counts at once, before the slide ends, so checks and further moves work with the
    // final order.
    strip.pageIndex = place;
    Tween tween = Tweens::LocalMove(strip.GetNode(), PlacePosition(place), resetTime).SetOwner(this);
    if (checkWhenDone) {
        tween.OnComplete(Action(this, &PullingPage::CheckFinishedPicture));
    }
    Track(tween);
}

void PullingPage::ToTop(PageItemCtrl& strip) {
    auto at = std::find(m_pageList.begin(), m_pageList.end(), Ref<PageItemCtrl>(&strip));
    if (at == m_pageList.end()) {
        return;
    }
    Ref<PageItemCtrl> moved = *at;
    m_pageList.erase(at);
    m_pageList.insert(m_pageList.begin(), moved);
    // strip.pageIndex still holds the old place here, so the strip itself must move last. Taken
    // from place 3, it pushes the strips at 0 to 2 down to 1 to 3; those below stay put.
    for (int place = 1; place <= strip.pageIndex && place < static_cast<int>(m_pageList.size()); ++place) {
        MoveToPlace(*m_pageList[place], place);
    }
    MoveToPlace(strip, 0, true);
}

void PullingPage::ToBottom(PageItemCtrl& strip) {
    auto at = std::find(m_pageList.begin(), m_pageList.end(), Ref<PageItemCtrl>(&strip));
    if (at == m_pageList.end()) {
        return;
    }
    Ref<PageItemCtrl> moved = *at;
    m_pageList.erase(at);
    m_pageList.push_back(moved);
    const int last = static_cast<int>(m_pageList.size()) - 1;
    // Strips below the old place move up by one. With 9 strips and one taken from place 6, places
    // 6 and 7 are refilled and it ends at 8.
    for (int place = strip.pageIndex; place < last; ++place) {
        MoveToPlace(*m_pageList[place], place);
    }
    MoveToPlace(strip, last, true);
}

// Takes the first picture whose strips sit at consecutive places in number order: 4, 5, 6 counts,
// 6, 5, 4 does not. Other finished pictures wait until AfterMerge calls this again.
void PullingPage::CheckFinishedPicture() {
    for (const PictureInfo& info : m_pictureInfoList) {
        const auto& strips = info.pictureObjList;
        bool together = !strips.empty();
        for (std::size_t k = 0; together && k < strips.size(); ++k) {
            together = strips[k] && strips[k]->pageIndex == strips[0]->pageIndex + static_cast<int>(k);
        }
        if (!together) {
            continue;
        }
        m_isCheckResult = true;
        // The first three strips decide whether the picture is in view; shorter pictures reuse
        // their last strip. If it is not, the stack shifts to bring the second strip towards
        // needMoveMiddlePosY.
        float top = strips.front()->GetNode().Position().y;
        float middle = strips[std::min<std::size_t>(1, strips.size() - 1)]->GetNode().Position().y;
        float bottom = strips[std::min<std::size_t>(2, strips.size() - 1)]->GetNode().Position().y;
        int picture = info.pictureIndex;
        if (bottom >= needMoveMinPosY && top <= needMoveMaxPosY) {
            MergePicture(picture);
            return;
        }
        // Bring the picture into view first.
        float target = needMoveMiddlePosY - middle + node()->Position().y;
        if (top > needMoveMaxPosY) {
            target = std::max(target, needMoveMaxPosY);
        }
        if (bottom < needMoveMinPosY) {
            target = std::min(target, UpperBound());
        }
        // The callback keeps the picture number, not info, because it runs after this loop has
        // ended.
        Track(Tweens::LocalMoveY(GetNode(), target, returnScreenTime)
                  .SetOwner(this)
                  .OnComplete(Action(this, "MergeInView", [this, picture] { MergePicture(picture); })));
        return;
    }
}

void PullingPage::MergePicture(int picture) {
    auto info = std::find_if(m_pictureInfoList.begin(), m_pictureInfoList.end(),
                             [picture](const PictureInfo& p) { return p.pictureIndex == picture; });
    if (info == m_pictureInfoList.end()) {
        return;
    }
    if (m_successFxTemplate && info->pictureObjList.front()) {
        Node* fx = m_successFxTemplate->Instantiate(node());
        fx->SetPosition(info->pictureObjList.front()->GetNode().Position() +
                        Vector3(0, fxPosY, kConfettiDepth));
    }
    Oru::RqTimer::In(resultDelayTime,
                     Action(this, "RemovePicture", [this, picture] { RemovePicture(picture); }), &m_handle1);
}

void PullingPage::RemovePicture(int picture) {
    auto info = std::find_if(m_pictureInfoList.begin(), m_pictureInfoList.end(),
                             [picture](const PictureInfo& p) { return p.pictureIndex == picture; });
    if (info == m_pictureInfoList.end()) {
        return;
    }
    for (const auto& strip : info->pictureObjList) {
        std::erase(m_pageList, strip);
        if (strip) {
            strip->GetNode().SetActive(false);
        }
    }
    m_pictureInfoList.erase(info);
    // Closes the gap: when places 3 to 5 leave, the strip at 6 becomes 3. No check hangs on these
    // tweens because AfterMerge makes it.
    for (int place = 0; place < static_cast<int>(m_pageList.size()); ++place) {
        if (m_pageList[place]) {
            MoveToPlace(*m_pageList[place], place);
        }
    }
    // With the defaults this waits 1 s against a 0.3 s slide. It must outlast resetTime, because
    // the next check measures where the strips are.
    Oru::RqTimer::In(moveCenterTime + moveToTargetTime, Action(this, &PullingPage::AfterMerge), &m_handle2);
}

// Closing the gap may have joined another picture, so the check runs again and can turn input back
// off. After the last picture m_isCheckResult stays set and the stack takes no more touches.
void PullingPage::AfterMerge() {
    if (!m_pictureInfoList.empty()) {
        m_isCheckResult = false;
        CheckFinishedPicture();
        return;
    }
    Oru::RqTimer::In(showResultDelayTime,
                     Action(this, "GameOver", [] { Oru::CrossCtxEvtManager::PubEvt(kGameOver, true); }),
                     &m_handle3);
}

void PullingPage::SetHandStatusCallback(const Value& data) {
    if (m_handObj) {
        m_handObj->SetActive(data.AsBool());
    }
}

void PullingPage::ReplayGame(const Value&) {
    ClearTween();
}

// The timers have to go along with the tweens, or a pending merge step would still fire.
void PullingPage::ClearTween() {
    for (Tween& tween : m_tweenList) {
        tween.Kill();
    }
    m_tweenList.clear();
    m_handle1.Cancel();
    m_handle2.Cancel();
    m_handle3.Cancel();
}

void PullingPage::Describe(TypeBuilder<PullingPage>& type) {
    type.Base<Component>()
        .Field("upDis", &PullingPage::upDis)
        .Field("forwardDis", &PullingPage::forwardDis)
        .Field("rotVal", &PullingPage::rotVal)
        .Field("canSeeNum", &PullingPage::canSeeNum)
        .Field("allNum", &PullingPage::allNum)
        .Field("pictureList", &PullingPage::pictureList)
        .Field("stripTemplateList", &PullingPage::stripTemplateList)
        .Field("defaultTemplate", &PullingPage::defaultTemplate)
        .Field("isMoveParent", &PullingPage::isMoveParent)
        .Field("scrollType", &PullingPage::scrollType)
        .Field("moveSpeed", &PullingPage::moveSpeed)
        .Field("startMoveCount", &PullingPage::startMoveCount)
        .Field("functionVal", &PullingPage::functionVal)
        .Field("resetTime", &PullingPage::resetTime)
        .Field("slowDownVal", &PullingPage::slowDownVal)
        .Field("slowDownLerp", &PullingPage::slowDownLerp)
        .Field("reboundLimitVal", &PullingPage::reboundLimitVal)
        .Field("needMoveMinPosY", &PullingPage::needMoveMinPosY)
        .Field("needMoveMaxPosY", &PullingPage::needMoveMaxPosY)
        .Field("needMoveMiddlePosY", &PullingPage::needMoveMiddlePosY)
        .Field("returnScreenTime", &PullingPage::returnScreenTime)
        .Field("resultDelayTime", &PullingPage::resultDelayTime)
        .Field("moveCenterTime", &PullingPage::moveCenterTime)
        .Field("moveToTargetTime", &PullingPage::moveToTargetTime)
        .Field("showResultDelayTime", &PullingPage::showResultDelayTime)
        .Field("fxPosY", &PullingPage::fxPosY)
        .Method("SetHandStatusCallback", &PullingPage::SetHandStatusCallback)
        .Method("ReplayGame", &PullingPage::ReplayGame)
        .Method("ClearTween", &PullingPage::ClearTween)
        .Method("SetHandShow", &PullingPage::SetHandShow);
}
