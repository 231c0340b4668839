/*
 * Lets the player drag a seal over the page and print a coloured stamp where it is released.
 * Events choose the model, the face texture and the colour; touches move the prop, and a release
 * starts a chain of tweens that swings down, prints, holds and swings back. A height and render
 * queue are reserved ahead for the next stamp, pass to the stamp at release and are reserved anew
 * once it is printed. One busy flag keeps touches out while the chain runs.
 */
#include "tools/seal/SealCtrl.h"

#include "core/events/EventBuses.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "level/book/HierarchyCtrl.h"
#include "level/service/LvMgr.h"
#include "tools/ToolKit.h"
#include "ui/input/GameInputManager.h"

using Engine::Vector3;
using Oru::CrossCtxEvtManager;
using Oru::GameInputManager;
using Oru::LvMgr;
using Tutorial = Oru::BaseStep::EnumTutorialType;
using Tip = Oru::BaseStep::EnumTipType;

namespace {

constexpr const char* kStampSound = "stamp";
constexpr int kStampHaptic = 601;

}  // namespace

void SealInfo::Describe(Engine::TypeBuilder<SealInfo>& type) {
    type.Constructor().Field("sealObj", &SealInfo::sealObj).Field("sealItem", &SealInfo::sealItem);
}

void SealCtrl::Awake() {
    CrossCtxEvtManager::AddEvtListener(kItemShowEvent, {this, &SealCtrl::SealItemCallback});
    CrossCtxEvtManager::AddEvtListener(kColorShowEvent, {this, &SealCtrl::SealColorCallback});
}

void SealCtrl::OnDestroy() {
    CrossCtxEvtManager::RemoveEvtListener(kItemShowEvent, {this, &SealCtrl::SealItemCallback});
    CrossCtxEvtManager::RemoveEvtListener(kColorShowEvent, {this, &SealCtrl::SealColorCallback});
}

// Sent from both OnEnable and Start, so the first activation announces twice; listeners have to
// cope with the repeat.
void SealCtrl::Announce() {
    CrossCtxEvtManager::PubEvt(kItemEvent, true);
    CrossCtxEvtManager::PubEvt(kColorEvent, true);
}

// Awake has registered the listeners by now, so a choice sent in answer to the announcement
// reaches this tool.
void SealCtrl::OnEnable() {
    Announce();
    LvMgr::ShowTutorial(Tutorial::kTapStamp, false);
    ReserveLayer();
    m_action = false;
}

void SealCtrl::Start() {
    Announce();
}

void SealCtrl::OnDisable() {
    LvMgr::HideTutorial(Tutorial::kTapStamp, false, Tip::kNone);
    // Between release and print the layer belongs to the falling stamp and the flag is false.
    // Giving one back then would take away a layer this tool no longer owns.
    if (m_holdsLayer) {
        hierarchyCtrl->ReduceOne();
        m_holdsLayer = false;
    }
}

// Overwrites the previous height and queue, so it may run only when no layer is held. Each
// reservation ends in one of two ways: a stamp uses it, or OnDisable returns it.
void SealCtrl::ReserveLayer() {
    m_curPosY = hierarchyCtrl->GetPosY();
    m_curOrder = hierarchyCtrl->GetRenderQueue();
    m_holdsLayer = true;
}

void SealCtrl::SealItemCallback(const Engine::Value& payload) {
    auto info = payload.AsRecord<SealInfo>();
    // A payload that yields no record throws before anything has changed, so the earlier choice
    // stays in force.
    if (!info) {
        throw Engine::BadValueCast("\"SealItemShow\" wants a SealInfo");
    }
    for (const Engine::Ref<Engine::Node>& model : sealObjList) {
        if (Engine::Node* node = model.Get()) {
            // One pass shows the chosen model and hides the others. A name that matches no model
            // leaves them all hidden.
            node->SetActive(node->Name() == info->sealObj);
        }
    }
    // Kept beyond the preview: PrintStamp loads the stamp's face by this name.
    m_name = info->sealItem;
    if (Engine::MeshRenderer* preview = sealMeshRenderer.Get()) {
        preview->material()->SetTexture(ToolKit::kMainTexture, ToolKit::LoadTexture(kTextureGroup, m_name));
    }
    UpdatePreviewInfo();
}

void SealCtrl::SealColorCallback(const Engine::Value& payload) {
    // Only stored here, and read when the stamp is printed; the preview face is not tinted.
    m_curColor = payload.AsVector4();
}

// Takes x and z from the prop but the height from the reserved layer: a prop at (1.2, 3, -0.5)
// with a reserved height of 0.04 puts the preview at (1.2, 0.04, -0.5). It has to run again
// whenever the reservation changes.
void SealCtrl::UpdatePreviewInfo() {
    Engine::MeshRenderer* preview = sealMeshRenderer.Get();
    if (!preview) {
        return;
    }
    Vector3 prop = propSealTran->Position();
    preview->GetNode().SetPosition({prop.x, m_curPosY, prop.z});
    preview->material()->SetRenderQueue(m_curOrder);
}

void SealCtrl::Update() {
    if (m_action) {
        return;
    }
    if (GameInputManager::IsTouchBegin() && !GameInputManager::IsTouchedUI()) {
        // Remembers that the press began off the UI, so a drag that starts on a button neither
        // moves the prop nor stamps on release.
        m_isNoUI = true;
    }
    if (GameInputManager::IsTouchMoveing() && m_isNoUI) {
        // The hint goes only once the finger has really moved; the prop follows even before that.
        if (GameInputManager::IsTouchMoved()) {
            LvMgr::HideTutorial(Tutorial::kTapStamp, true, Tip::kNone);
        }
        FollowPointer();
    }
    if (GameInputManager::IsTouchEnd() && m_isNoUI) {
        // The release uses up the press, and the busy flag then blocks touches until SwingBack
        // finishes or the tool is enabled again.
        ActionSeal();
        m_isNoUI = false;
        m_action = true;
    }
}

void SealCtrl::FollowPointer() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return;
    }
    // The prop goes where the camera sees the point above the finger on the
    // prop's own level. Under a camera looking straight down this is the point
    // at the prop's depth; under a tilted one that point lies off the level, and
    // taking its x and z made the prop creep on frame after frame.
    Engine::Node& prop = *propSealTran;
    Vector3 screen = GameInputManager::TouchPostion();
    // The offset is in screen pixels: with `disPosy` at 80, a finger at (300, 400) aims the ray
    // through (300, 480).
    Engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y + disPosy});
    float along = 0;
    // When the ray does not meet the prop's level, the prop stays where it was for this frame.
    if (!Engine::Plane(Vector3(0, 1, 0), prop.Position()).Raycast(ray, along)) {
        return;
    }
    Vector3 world = ray.GetPoint(along);
    prop.SetPosition({world.x, prop.Position().y, world.z});
}

// With the default times the swing down takes 0.5 s, the hold 0.2 s and the way back 0.5 s, so the
// next stamp can start about 1.2 s after release. The chain hangs on the moves alone; a `rotTime`
// longer than `moveTime` would leave the turn unfinished at the print.
void SealCtrl::ActionSeal() {
    Engine::Node& seal = *sealTran;
    // World position but local rotation, because SwingBack returns with a world move and a local
    // turn. Both must be read before the tweens start changing them.
    Vector3 position = seal.Position();
    Vector3 euler = seal.LocalEulerAngles();
    // The stamp takes the reserved layer with it. The player may switch tools
    // while it swings down; giving the layer back then would let the next item
    // take it too, and the two would fight for the same depth.
    const Layer layer{m_curPosY, m_curOrder};
    // From here on OnDisable leaves the layer alone; the callbacks carry their own copy of it.
    m_holdsLayer = false;
    Engine::Tweens::LocalRotate(seal, Vector3(0.0f), rotTime);
    Engine::Tweens::LocalMove(seal, Vector3(0.0f), moveTime)
        .OnComplete({this, "stamp down", [this, position, euler, layer] {
                         // Held as a reference because the stamp may be removed during the hold or
                         // the way back; SwingBack checks it again before recording.
                         Engine::Ref<Engine::Node> printed(PrintStamp(layer));
                         Engine::Tweens::After(kPressHold,
                                               {this, "lift seal", [this, position, euler, printed] {
                                                    SwingBack(position, euler, printed.Get());
                                                }});
                     }});
}

Engine::Node* SealCtrl::PrintStamp(Layer layer) {
    LvMgr::PlaySound(kStampSound, false, true);
    LvMgr::DoVantrelShake(kStampHaptic, LvMgr::kHeavyImpact, true);
    HierarchyCtrl& layers = *hierarchyCtrl;
    Engine::Node* stamp = Engine::Require(sealItemObj, "sealItemObj").Instantiate(&layers.GetNode());
    layers.AddItem(stamp);
    layers.AddSecond(stamp);
    Vector3 prop = propSealTran->Position();
    // Height and queue come from the layer handed in, not from the members, which may already hold
    // a new reservation if the tool was switched off and on during the swing.
    stamp->SetPosition({prop.x, layer.y, prop.z});
    // A template without this face or its renderer still gives a stamp at the right place, but
    // with its own colour, texture and queue.
    if (Engine::Node* face = stamp->FindChild(kStampFace)) {
        if (auto* renderer = face->GetComponent<Engine::MeshRenderer>()) {
            auto material = renderer->material();
            material->SetRenderQueue(layer.queue);
            material->SetColor(m_curColor);
            material->SetTexture(ToolKit::kMainTexture, ToolKit::LoadTexture(kTextureGroup, m_name));
        }
    }
    // A seal switched away reserves again when it comes back; one that came
    // back during the swing already has.
    if (IsActiveAndEnabled() && !m_holdsLayer) {
        ReserveLayer();
    }
    return stamp;
}

void SealCtrl::SwingBack(Vector3 position, Vector3 euler, Engine::Node* stamp) {
    Engine::Node& seal = *sealTran;
    Engine::Tweens::LocalRotate(seal, euler, rotTime);
    Engine::Ref<Engine::Node> printed(stamp);
    Engine::Tweens::Move(seal, position, moveTime).OnComplete({this, "seal back", [this, printed] {
                                                                   // The members now hold the next reservation, so the
                                                                   // preview moves up to the layer of the coming stamp.
                                                                   UpdatePreviewInfo();
                                                                   m_action = false;
                                                                   // A stamp that has gone is not recorded, yet the
                                                                   // finish event still goes out. For one that is left,
                                                                   // recording comes first, so listeners find it
                                                                   // already done.
                                                                   if (Engine::Node* node = printed.Get()) {
                                                                       hierarchyCtrl->RecordTemplate(node,
                                                                                                     m_name);
                                                                   }
                                                                   CrossCtxEvtManager::PubEvt(
                                                                       ToolKit::kFinishTemplateEvent,
                                                                       Engine::Value());
                                                               }});
}

void SealCtrl::Describe(Engine::TypeBuilder<SealCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("hierarchyCtrl", &SealCtrl::hierarchyCtrl)
        .Field("propSealTran", &SealCtrl::propSealTran)
        .Field("sealTran", &SealCtrl::sealTran)
        .Field("sealMeshRenderer", &SealCtrl::sealMeshRenderer)
        .Field("sealObjList", &SealCtrl::sealObjList)
        .Field("sealItemObj", &SealCtrl::sealItemObj)
        .Field("disPosy", &SealCtrl::disPosy)
        .Field("rotTime", &SealCtrl::rotTime)
        .Field("moveTime", &SealCtrl::moveTime)
        .Field("m_curColor", &SealCtrl::m_curColor)
        .Field("m_name", &SealCtrl::m_name)
        .Field("m_curPosY", &SealCtrl::m_curPosY)
        .Field("m_curOrder", &SealCtrl::m_curOrder)
        .Field("m_action", &SealCtrl::m_action)
        .Field("m_isNoUI", &SealCtrl::m_isNoUI)
        .Method("SealItemCallback", &SealCtrl::SealItemCallback)
        .Method("SealColorCallback", &SealCtrl::SealColorCallback)
        .Method("UpdatePreviewInfo", &SealCtrl::UpdatePreviewInfo)
        .Method("ActionSeal", &SealCtrl::ActionSeal);
}
