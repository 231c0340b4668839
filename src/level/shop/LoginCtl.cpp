/*
 * Stages a customer's visit: loads the customer, puts a book in the hands, plays the animations,
 * moves the main camera and reports progress over the event bus. An arriving customer walks in,
 * settles into idle and is announced as ready. A leaving one runs through a chain in which each
 * step starts the next from its completion callback: a pause, a camera move, a happy state, the
 * exit, then destruction and the final event. The callbacks share m_roleTrans and look the
 * customer up again through it, since Skip can remove the customer in between.
 */
#include "level/shop/LoginCtl.h"

#include <fmt/format.h>

#include "core/events/EventBuses.h"
#include "core/log/Console.h"
#include "core/log/Log.h"
#include "core/scene/AniWrapper.h"
#include "core/scene/SceneNodeExtention.h"
#include "core/util/RandomSource.h"
#include "data/assets/AssetBundleManager.h"
#include "data/saves/SaveCtrl.h"
#include "engine/anim/Animator.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "level/book/BookAniCtrl.h"
#include "ui/sound/SoundMgr.h"

namespace Oru {

namespace {

constexpr const char* kFarMark = "CameraPosLogin";
constexpr const char* kNearMark = "CameraPosNear";
constexpr const char* kBookMount = "book";
constexpr const char* kHead = "Heand_piont";
constexpr const char* kRopeSolver = "rope_solver";
constexpr const char* kPropGroup = "Prop";
constexpr const char* kOrderBook = "item_book_003";
constexpr const char* kStoodReady = "showLoginDemo";
constexpr const char* kGone = "setGameLoginObj";
constexpr float kFade = 0.2f;
constexpr float kSettle = 0.25f;
constexpr int kHappyStates = 3;
/// The level's book lies with its top edge the other way round from the order
/// book the mount is made for: mounted as it is, the customer would hold the
/// finished book upside down.
constexpr Engine::Vector3 kKeptBookTurn{0.0f, 180.0f, 0.0f};

/// Instantiates a template of the asset door at the world origin; null when it cannot be loaded.
Engine::Node* InstantiateAtOrigin(const char* group, const std::string& name) {
    auto source = AssetBundleManager::LoadObject<const Engine::Template>(group, name);
    if (!source) {
        return nullptr;
    }
    Engine::Node* node = source->Instantiate();
    node->SetPosition(Engine::Vector3(0.0f));
    node->SetRotation(Engine::Math::kIdentity);
    return node;
}

/// Puts `node` under `parent` (the scene root when none) with a zero local placement.
void Mount(Engine::Node& node, Engine::Node* parent) {
    // Parenting comes first: it keeps the world placement and so rewrites the local values, which
    // would undo zeros set before it.
    node.SetParent(parent, true);
    node.SetLocalPosition(Engine::Vector3(0.0f));
    node.SetLocalEulerAngles(Engine::Vector3(0.0f));
    node.SetLocalScale(Engine::Vector3(1.0f));
}

Engine::Node* FindByName(Engine::Node& node, const std::string& name) {
    // Searches depth first and tests the start node itself, so the first match in child order wins
    // when a name occurs twice.
    if (node.Name() == name) {
        return &node;
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (Engine::Node* found = FindByName(*node.Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void LoginCtl::OnDestroy() {
    // The callbacks of these tweens capture this component, so none may fire after it is gone.
    for (Engine::Tween& tween : m_tweenList) {
        tween.Kill();
    }
    m_tweenList.clear();
}

void LoginCtl::StartAction() {
    // The marks are fetched before PlayVisit, because the way out jumps to the near mark straight
    // away.
    m_camFarPos = Engine::FindNode(kFarMark);
    m_camNearPos = Engine::FindNode(kNearMark);
    LoadCustomer();
    // PlayVisit dereferences the customer without a check, so a failed load has to end the visit
    // here.
    if (!m_roleTrans) {
        return;
    }
    PlayVisit();
    SceneNodeExtention::CustomSetActive(fxHappy.Get(), false);
    if (io == InOut::kIn) {
        SetCameraPos(m_camFarPos.Get(), false, 0, {});
    }
}

void LoginCtl::LoadCustomer() {
    if (!parentObj) {
        Log::TG("parentObj is null ");
        return;
    }
    Engine::Node* role = InstantiateAtOrigin(CHARACTOR_ROOT_NAME, customer);
    if (!role) {
        return;
    }
    m_roleTrans = role;
    role->GetOrAddComponent<AniWrapper>();
    role->SetName(customer);
    role->SetParent(parentObj.Get(), true);
    role->SetLocalPosition(Engine::Vector3(0.0f));
    role->SetLocalScale(Engine::Vector3(1.0f));
    role->SetLocalRotation(Engine::Math::kIdentity);

    Engine::Node* mount = FindChild(role, kBookMount);
    // A missing mount is only logged. The book is then mounted under no parent and ends up at the
    // scene root.
    if (!mount) {
        Console::Error(std::string("找不到键盘挂载点: book") + keyboard);
    }
    Engine::Node* kept = SaveCtrl::Instance().bookPrefab.Get();
    m_newkbObj = kept;
    // Only two cases mount a book: an arrival with no kept book gets a fresh order book, and a
    // departure with a kept book gets that one. An arrival while a book is kept leaves it where it
    // is, and a departure without one goes empty-handed.
    if (io == InOut::kIn && !kept) {
        if (Engine::Node* book = InstantiateAtOrigin(kPropGroup, kOrderBook)) {
            Mount(*book, mount);
            m_newkbObj = book;
        }
    } else if (io == InOut::kOut && kept) {
        MountKeptBook(mount);
    }
}

void LoginCtl::MountKeptBook(Engine::Node* mount) {
    Engine::Node* book = m_newkbObj.Get();
    m_ropeSolver = Engine::FindNode(kRopeSolver);
    if (m_ropeSolver) {
        // Hung under the book before the book is moved, so that the solver makes the same jump and
        // keeps its place relative to it.
        m_ropeSolver->SetParent(book, true);
    }
    if (auto* bookCtrl = book->GetComponent<BookAniCtrl>()) {
        // The animator and its controller are stopped so that neither goes on driving the book
        // while the customer holds it.
        if (bookCtrl->animator) {
            bookCtrl->animator->SetEnabled(false);
        }
        bookCtrl->SetEnabled(false);
    }
    Mount(*book, mount);
    // Has to follow Mount, which resets the local rotation to zero.
    book->SetLocalEulerAngles(kKeptBookTurn);
    StartRoutine(ReleaseSolverAfterFrame());
}

Engine::Routine LoginCtl::ReleaseSolverAfterFrame() {
    // The solver stays under the book until the frame in which the book moved has ended, then
    // returns to the scene root at the world placement it has reached.
    co_await Engine::EndOfFrame{};
    if (m_ropeSolver) {
        m_ropeSolver->SetParent(nullptr, true);
    }
    co_await Engine::NextFrame{};
}

// Needs a loaded customer. Sets the animation speed, then takes either the way out or the entry;
// the sad flow differs from the normal one only in the clips it picks.
void LoginCtl::PlayVisit() {
    Engine::Node& role = *m_roleTrans;
    AniWrapper& wrapper = *role.GetOrAddComponent<AniWrapper>();
    if (auto* animator = role.GetComponent<Engine::Animator>()) {
        animator->speed = speed;
    }
    if (io == InOut::kOut) {
        PlayWayOut(wrapper);
        return;
    }
    const bool sad = flow == kSadFlow;
    wrapper.Play(sad ? "come_in_sad" : "come_in", Engine::Action(this, "StoodReady", [this, sad] {
                     // Looked up again when the entry clip ends, because a wrapper captured at the
                     // start could have been destroyed with the customer by then.
                     if (auto* settled = m_roleTrans ? m_roleTrans->GetComponent<AniWrapper>() : nullptr) {
                         settled->CrossFade(sad ? "idle_sad" : "idle", kSettle, {});
                     }
                     // Sent as the blend into idle begins, so listeners hear of it before the
                     // blend is over.
                     CrossCtxEvtManager::PubNoArgEvt(kStoodReady);
                 }));
}

void LoginCtl::PlayWayOut(AniWrapper& wrapper) {
    // The camera cuts to the near mark without a tween; the later move back to the far mark is the
    // one that glides.
    SetCameraPos(m_camNearPos.Get(), false, 0, {});
    Engine::Node* head = FindChild(m_roleTrans.Get(), kHead);
    // The head may have an animator of its own, which then has to be given each state alongside
    // the body. It stays null when there is none, and the later steps check for that.
    m_headAnimator = head ? head->GetComponentInChildren<Engine::Animator>(true) : nullptr;
    if (m_headAnimator) {
        m_headAnimator->Play("idle", 0);
    }
    wrapper.Play("idle", {});
    // The customer idles in close view for nearDuration, the camera then travels for fadeDuration,
    // and only its arrival starts the happy state. Tracking the timer lets OnDestroy cancel the
    // wait.
    Track(Engine::Tweens::After(
        nearDuration,
        Engine::Action(
            this, "MoveAway",
            [this] {
                SetCameraPos(
                    m_camFarPos.Get(), true, fadeDuration, Engine::Action(this, "ShowHappy", [this] {
                        if (auto* role = m_roleTrans ? m_roleTrans->GetComponent<AniWrapper>() : nullptr) {
                            ShowHappy(*role);
                        }
                    }));
            }),
        true));
}

void LoginCtl::ShowHappy(AniWrapper& wrapper) {
    SceneNodeExtention::CustomSetActive(fxHappy.Get(), true);
    // The state is drawn once and used for both head and body, so the two match: a draw of 2 plays
    // "happy02" on each.
    const std::string state = fmt::format("happy0{}", RandomSource::Range(1, kHappyStates + 1));
    if (m_headAnimator) {
        m_headAnimator->Play(state, 0);
    }
    wrapper.CrossFade(state, kFade, Engine::Action(this, "LeaveHappily", [this] {
                          if (auto* role = m_roleTrans ? m_roleTrans->GetComponent<AniWrapper>() : nullptr) {
                              LeaveHappily(*role);
                          }
                      }));
}

void LoginCtl::LeaveHappily(AniWrapper& wrapper) {
    if (m_headAnimator) {
        m_headAnimator->Play("get_out", 0);
    }
    if (m_ropeSolver && m_newkbObj) {
        // Hung under the book again so that the solver travels with it while the customer walks
        // out.
        m_ropeSolver->SetParent(m_newkbObj.Get(), true);
    }
    wrapper.CrossFade("get_out", kFade, Engine::Action(this, "Leave", [this] { Leave(); }));
}

void LoginCtl::Leave() {
    if (m_roleTrans) {
        Engine::Destroy(m_roleTrans.Get());
        m_roleTrans = nullptr;
        // LoadCustomer picks the book by this reference, so clearing it lets the next arriving
        // customer bring an order book again.
        SaveCtrl::Instance().bookPrefab = nullptr;
    }
    // Sent even when the customer is already gone, so whoever waits for the end of the visit is
    // still told.
    CrossCtxEvtManager::PubNoArgEvt(kGone);
}

bool LoginCtl::Skip() {
    // False means there was no customer to send off, and no event follows. True means only that
    // the exit has begun; the event comes when "lose_out" ends.
    if (!m_roleTrans) {
        return false;
    }
    if (auto* animator = m_roleTrans->GetComponent<Engine::Animator>()) {
        animator->speed = speed;
    }
    m_roleTrans->GetOrAddComponent<AniWrapper>()->CrossFade("lose_out", kFade, 0,
                                                            Engine::Action(this, "SkipDone", [this] {
                                                                if (m_roleTrans) {
                                                                    Engine::Destroy(m_roleTrans.Get());
                                                                }
                                                                m_roleTrans = nullptr;
                                                                CrossCtxEvtManager::PubNoArgEvt(kGone);
                                                            }));
    return true;
}

void LoginCtl::SetCameraPos(Engine::Node* trans, bool isTween, float tweenDuration,
                            Engine::Action onComplete) {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !trans) {
        return;
    }
    Engine::Node& view = camera->GetNode();
    if (isTween) {
        // Turning and moving run side by side for the same time. Only the move carries the
        // continuation, so it runs once.
        Track(Engine::Tweens::Rotate(view, trans->EulerAngles(), tweenDuration).SetOwner(this));
        Track(Engine::Tweens::Move(view, trans->Position(), tweenDuration)
                  .SetOwner(this)
                  .OnComplete(std::move(onComplete)));
        return;
    }
    view.SetPosition(trans->Position());
    view.SetRotation(trans->Rotation());
    // An instant placement runs the continuation before returning, so a caller must be ready for
    // it during the call.
    if (onComplete) {
        onComplete();
    }
}

Engine::Node* LoginCtl::FindChild(Engine::Node* parent, const std::string& childname) {
    if (!parent) {
        return nullptr;
    }
    // The engine's own lookup goes first; the full search behind it finds nodes deep in the
    // customer's hierarchy, and also returns the parent itself if it bears the name.
    if (Engine::Node* byPath = parent->FindChild(childname)) {
        return byPath;
    }
    return FindByName(*parent, childname);
}

void LoginCtl::OnPauseGameMusic(bool pauseMusic) {
    if (pauseMusic) {
        SoundMgr::Instance()->Pause();
    } else {
        SoundMgr::Instance()->Resume();
    }
}

void LoginCtl::Describe(Engine::TypeBuilder<LoginCtl>& type) {
    // The strings are the names under which reflection offers these members, so a renamed one has
    // to change wherever it is used by name.
    type.Base<Engine::Component>()
        .Field("io", &LoginCtl::io)
        .Field("customer", &LoginCtl::customer)
        .Field("type", &LoginCtl::type)
        .Field("flow", &LoginCtl::flow)
        .Field("keyboard", &LoginCtl::keyboard)
        .Field("description", &LoginCtl::description)
        .Field("parentObj", &LoginCtl::parentObj)
        .Field("speed", &LoginCtl::speed)
        .Field("fxHappy", &LoginCtl::fxHappy)
        .Field("nearDuration", &LoginCtl::nearDuration)
        .Field("fadeDuration", &LoginCtl::fadeDuration)
        .Field("customerKb", &LoginCtl::customerKb)
        .Method("StartAction", &LoginCtl::StartAction)
        .Method("Skip", &LoginCtl::Skip)
        .Method("SetCameraPos", &LoginCtl::SetCameraPos)
        .Method("OnPauseGameMusic", &LoginCtl::OnPauseGameMusic)
        .Static("FindChild", &LoginCtl::FindChild);
}

}  // namespace Oru
