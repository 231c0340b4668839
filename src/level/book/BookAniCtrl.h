#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Animator;
class BoxCollider;
class Collider;
class Node;
class Template;
}  // namespace Engine
class AniWrapper;
namespace Oru {
class StepManager;
}
class QueuePageCtrl;
class TearControl;

/// The book of a book level. It opens; while the old page is torn out it
/// slides aside and the page is folded flat and put down at the paper picker
/// (or, before paper choice is offered, swapped for the default page); it
/// lays the finished page back and closes; it plays its show; it turns under
/// the player's finger for the final look; and it shows the chosen pendant
/// and cover decoration. It keeps the binding holes of the current page, in
/// punching order, for the hole punch. Each sequence that ends a step
/// publishes "NextStep". Main thread only.
class BookAniCtrl : public Engine::Component {
public:
    static constexpr const char* kNextStep = "NextStep";
    static constexpr const char* kHoleTriggerEvent = "HoleTriggerEvent";
    static constexpr const char* kHoleExitEvent = "HoleExitEvent";
    static constexpr const char* kSetPendantShow = "SetPendantShow";
    static constexpr const char* kSelectCoverShow = "SelectCoverShow";
    static constexpr const char* kEffectGroup = "FX";
    static constexpr float kResetTime = 0.5f;
    /// The effects of a pendant or cover change, played in this order.
    static constexpr const char* kChangeEffects[] = {"emoji_derp", "emoji_happy", "emoji_smile"};
    /// Where those effects play: towards the reader from the pendant or the book.
    static inline const Engine::Vector3 kEffectOffset{0, 0, 0.5f};

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<AniWrapper> aniWrapper;  ///< its node is also the one the drag turns
    Engine::Ref<Engine::Node> pageTran;  ///< the page that leaves and comes back
    Engine::Ref<TearControl> tearControl;
    Engine::Ref<Engine::Node> putPageNode;
    Engine::Curve moveCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    float moveTime = 0.6f;
    float moveDis = 3;
    Engine::Curve putDownCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    float putDownTime = 0.6f;
    Engine::Curve putBackCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    float putBackTime = 0.6f;
    Engine::Curve needUpCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    float needUpTme = 0.3f;
    float needUpY = 0.3f;
    std::vector<Engine::Tween> m_tweenList;
    Engine::Vector3 m_pageInitPos{0.0f};
    Engine::Vector3 m_pageInitRot{0.0f};
    Engine::Ref<Engine::Node> m_initParent;
    Engine::Vector3 m_initPagePos{0.0f};
    std::vector<Engine::Ref<Engine::Node>> holeTranList;
    std::shared_ptr<Engine::Template> pendantObj;
    Engine::Ref<Engine::Node> pendantNode;
    Engine::Ref<Engine::Node> m_pendant;
    Engine::Ref<Engine::BoxCollider> bookCollider;
    Engine::Ref<Engine::Collider> ropeCollider;
    bool isRot = false;
    Engine::Vector3 m_prePos{0.0f};
    float rotModulus = 0.3f;  ///< degrees of turn per pixel of horizontal drag
    float m_curRotVal = 0;
    std::vector<Engine::Ref<Engine::Node>> coverPendantList;
    Engine::Ref<QueuePageCtrl> queuePageCtrl;
    Engine::Ref<Oru::StepManager> stepManager;

    /// Opens the book, then "NextStep".
    void OpenBookPlay();
    /// Slides the book aside and puts the torn page down.
    void MoveOutBook();
    void PagePutDown();
    /// Lifts the finished page, brings the book back, lays the page in and
    /// closes the book, then "NextStep".
    void PutBackBook();
    void PlayShow();
    /// Turns the book back to rest and ends the drag rotation.
    void BookResetPos();
    void UpdatePendant(const std::string& name);
    Engine::Node* PendantCtrlObj() const;
    /// One instance of the effect template `name` of group "FX" at `position`;
    /// nothing when there is none.
    void PlayEmojiFx(const std::string& name, Engine::Vector3 position);

    static void Describe(Engine::TypeBuilder<BookAniCtrl>& type);

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnHoleTrigger(const Engine::Value& payload);
    void OnHoleExit(const Engine::Value& payload);
    void OnSetPendantShow(const Engine::Value& payload);
    void OnSelectCoverShow(const Engine::Value& payload);
    template <class F>
    Engine::Action Later(const char* name, F action) {
        return Engine::Action(this, name, std::move(action));
    }
    void Track(Engine::Tween tween) { m_tweenList.push_back(tween); }
    void PlaceDefaultPage();
    void LayPageBack();
    void PlayChangeEffects(Engine::Vector3 from);
    static void PublishNextStep();
};
