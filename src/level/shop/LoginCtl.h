#pragma once

#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

class AniWrapper;

namespace Engine {
class Animator;
}

namespace Oru {

/// The way of a customer's visit.
enum class InOut : int { kIn = 1, kOut = 2 };

/// The shop's customer visits: a customer comes in to order a book (way in),
/// or takes the finished book of the level and leaves happily (way out). The
/// script package sets the way and the customer, then calls StartAction; it
/// hears "showLoginDemo" when a customer who came in stands idle and
/// "setGameLoginObj" when one has gone.
class LoginCtl : public Engine::Component {
public:
    static constexpr const char* CHARACTOR_ROOT_NAME = "Character";
    static constexpr int kSadFlow = 11;

    InOut io = InOut::kIn;
    std::string customer;  ///< the customer's template in group "Character"
    int type = 0;
    int flow = 0;          ///< kSadFlow: a sad come-in and idle
    std::string keyboard;  ///< added to the line about a missing book mount
    std::string description;
    Engine::Ref<Engine::Node> parentObj;  ///< where the customer stands
    float speed = 2;                      ///< of the customer's animations
    Engine::Ref<Engine::Node> fxHappy;
    float nearDuration = 0.5f;  ///< real seconds the way out holds the near view
    float fadeDuration = 1;     ///< seconds of the way out's camera move
    std::string customerKb = "customer";

    /// Plays one visit.
    void StartAction();
    /// Sends the shown customer off ("lose_out"); false when none is shown.
    bool Skip();
    /// Moves the main camera to the mark, at once or by tweens over `tweenDuration`.
    void SetCameraPos(Engine::Node* trans, bool isTween, float tweenDuration, Engine::Action onComplete);
    /// The node at `childname` as a path below `parent`, else the first of that
    /// name among `parent` and all its descendants (inactive ones too).
    static Engine::Node* FindChild(Engine::Node* parent, const std::string& childname);
    void OnPauseGameMusic(bool pauseMusic);

    Engine::Node* Customer() const { return m_roleTrans.Get(); }
    Engine::Node* Book() const { return m_newkbObj.Get(); }

    static void Describe(Engine::TypeBuilder<LoginCtl>& type);

private:
    void OnDestroy() override;

    void LoadCustomer();
    /// Mounts the kept book in the leaving customer's hands, carrying the pendant's solver along.
    void MountKeptBook(Engine::Node* mount);
    Engine::Routine ReleaseSolverAfterFrame();
    void PlayVisit();
    void PlayWayOut(AniWrapper& wrapper);
    void ShowHappy(AniWrapper& wrapper);
    void LeaveHappily(AniWrapper& wrapper);
    void Leave();
    void Track(Engine::Tween tween) { m_tweenList.push_back(tween); }

    Engine::Ref<Engine::Node> m_roleTrans;
    Engine::Ref<Engine::Node> m_camFarPos;
    Engine::Ref<Engine::Node> m_camNearPos;
    Engine::Ref<Engine::Node> m_newkbObj;
    Engine::Ref<Engine::Node> m_ropeSolver;
    Engine::Ref<Engine::Animator> m_headAnimator;
    std::vector<Engine::Tween> m_tweenList;
};

}  // namespace Oru
