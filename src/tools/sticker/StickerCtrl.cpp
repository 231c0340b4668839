/*
 * Creates stickers, dried flowers and titles on the page in answer to events. The tool's kind
 * decides the payload type, the feedback and the status event. Each creation places an instance of
 * the template under the layering node, dresses it, lists it with the layering service, records it
 * and only then announces it. For titles the tool also keeps a single colour handle showing,
 * switched by placing or tapping. Finishing the step sets a flag that stops a second finish and
 * further stickers.
 */
#include "tools/sticker/StickerCtrl.h"

#include "core/events/EventBuses.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"
#include "engine/scene/Template.h"
#include "level/book/HierarchyCtrl.h"
#include "level/service/LvMgr.h"
#include "tools/ToolKit.h"
#include "ui/input/GameInputManager.h"

using Engine::Vector3;
using Oru::CrossCtxEvtManager;
using Oru::LvMgr;
using Tutorial = Oru::BaseStep::EnumTutorialType;
using Tip = Oru::BaseStep::EnumTipType;

namespace {

constexpr const char* kStickSound = "stick_up";
constexpr int kStickerHaptic = 201;
constexpr int kFlowerHaptic = 501;

}  // namespace

const char* StickerCtrl::StatusEvent() const {
    switch (stickerType) {
        case EnumStickerType::kTitle:
            return "TitleBtnStatus";
        case EnumStickerType::kDryFlower:
            return "DryFlowerEvent";
        default:
            return "StickerBtnStatus";
    }
}

void StickerCtrl::OnEnable() {
    CrossCtxEvtManager::PubEvt(StatusEvent(), true);
    // The listeners live from enable to disable, and OnDisable must name the same event and method
    // pairs to remove them.
    CrossCtxEvtManager::AddEvtListener(kCreateEvent, {this, &StickerCtrl::CreateStickerCallback});
    CrossCtxEvtManager::AddEvtListener(ToolKit::kFinishStepEvent, {this, &StickerCtrl::FinishStep});
}

void StickerCtrl::OnDisable() {
    CrossCtxEvtManager::RemoveEvtListener(kCreateEvent, {this, &StickerCtrl::CreateStickerCallback});
    CrossCtxEvtManager::RemoveEvtListener(ToolKit::kFinishStepEvent, {this, &StickerCtrl::FinishStep});
}

void StickerCtrl::CreateStickerCallback(const Engine::Value& payload) {
    if (stickerType == EnumStickerType::kTitle) {
        auto info = payload.AsRecord<TexTureInfo>();
        // CreateTitle reads through the record without a test, so a payload of another kind is
        // refused here.
        if (!info) {
            throw Engine::BadValueCast("a title wants a TexTureInfo");
        }
        CreateTitle(std::move(info));
    } else {
        CreateSticker(payload.AsString());
    }
}

void StickerCtrl::FinishStep(const Engine::Value&) {
    if (m_isEnd) {
        return;
    }
    // Set once, so the tutorial is hidden and the closing status sent a single time however often
    // the event arrives.
    m_isEnd = true;
    LvMgr::HideTutorial(Tutorial::kPinchZoom, false, Tip::kNone);
    CrossCtxEvtManager::PubEvt(StatusEvent(), false);
}

// Needs `hierarchyCtrl` set and a SpriteCtrl on the template's root, since both callers use the
// result directly.
SpriteCtrl* StickerCtrl::PlaceItem(const std::string& name) {
    HierarchyCtrl& layers = *hierarchyCtrl;
    Engine::Node* item = Engine::Require(spriteCtrlObj, "spriteCtrlObj").Instantiate(&layers.GetNode());
    item->SetName(name);
    layers.AddItem(item);
    item->SetPosition({0, layers.GetPosY(), 0});
    return item->GetComponent<SpriteCtrl>();
}

void StickerCtrl::CreateSticker(const std::string& texture) {
    if (m_isEnd) {
        return;
    }
    bool sticker = stickerType == EnumStickerType::kStiker;
    // Stickers get the light impact; the other kind that comes this way, dried flowers, gets the
    // medium one.
    LvMgr::DoVantrelShake(sticker ? kStickerHaptic : kFlowerHaptic,
                          sticker ? LvMgr::kLightImpact : LvMgr::kMediumImpact, true);
    LvMgr::PlaySound(kStickSound, false, true);
    LvMgr::ShowTutorial(Tutorial::kPinchZoom, false);

    HierarchyCtrl& layers = *hierarchyCtrl;
    // The count is taken before AddSecond below: with an empty list the item is "Sprite0", and
    // with two entries "Sprite2".
    SpriteCtrl* item = PlaceItem("Sprite" + std::to_string(layers.secondList.size()));
    item->meshRenderer->GetNode().SetName(kPictureNodeName);
    item->SetTitleTex(texture);
    item->SetOrderQueue(layers.GetRenderQueue());
    layers.AddSecond(&item->GetNode());
    layers.RecordTemplate(&item->GetNode(), texture);
    // Sent last, so listeners find the item textured, listed and recorded.
    CrossCtxEvtManager::PubEvt(ToolKit::kFinishTemplateEvent, Engine::Value());
}

void StickerCtrl::CreateTitle(std::shared_ptr<TexTureInfo> info) {
    LvMgr::PlaySound(kStickSound, false, true);
    HierarchyCtrl& layers = *hierarchyCtrl;
    SpriteCtrl* item = PlaceItem("Title" + std::to_string(layers.titleList.size()));
    item->SetOrderQueue(layers.GetRenderQueue());
    // Copied now because the move on the next line leaves `info` empty, and RecordTemplate still
    // needs the name.
    std::string icon = info->commonTex;
    item->SetTexTureInfo(std::move(info));
    item->meshRenderer->GetNode().SetName(kPictureNodeName);
    layers.AddTitle(item);
    // Must follow AddTitle: the loop walks the title list, so an unlisted item would not get its
    // handle. After a third title is placed, the third shows its handle and the first two hide
    // theirs.
    ShowOnlyHandleOf(item);
    layers.RecordTemplate(&item->GetNode(), icon);
    CrossCtxEvtManager::PubEvt(ToolKit::kFinishTemplateEvent, Engine::Value());
}

void StickerCtrl::ShowOnlyHandleOf(const SpriteCtrl* shown) {
    for (const Engine::Ref<SpriteCtrl>& title : hierarchyCtrl->titleList) {
        // The list may hold references whose title is gone; they are skipped.
        if (SpriteCtrl* item = title.Get()) {
            item->SetChangeStatus(item == shown);
        }
    }
}

void StickerCtrl::Update() {
    if (stickerType == EnumStickerType::kTitle) {
        SelectTitleHandle();
    }
}

void StickerCtrl::SelectTitleHandle() {
    // Picking runs only on the frame a press begins, and not while there are no titles.
    if (hierarchyCtrl->titleList.empty() || !Oru::GameInputManager::IsTouchBegin()) {
        return;
    }
    Engine::Node* picked = ToolKit::PickItem(Oru::GameInputManager::TouchPostion());
    // A tap that hits nothing keeps the current handle.
    if (!picked) {
        return;
    }
    for (const Engine::Ref<SpriteCtrl>& title : hierarchyCtrl->titleList) {
        if (SpriteCtrl* item = title.Get()) {
            Engine::MeshRenderer* picture = item->meshRenderer.Get();
            // The hit is compared with the picture node, not the item's root. A tap on a pickable
            // node that is no title's picture matches none and hides every handle.
            item->SetChangeStatus(picture && &picture->GetNode() == picked);
        }
    }
}

void StickerCtrl::Describe(Engine::TypeBuilder<StickerCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("stickerType", &StickerCtrl::stickerType)
        .Field("hierarchyCtrl", &StickerCtrl::hierarchyCtrl)
        .Field("spriteCtrlObj", &StickerCtrl::spriteCtrlObj)
        .Field("m_isEnd", &StickerCtrl::m_isEnd)
        .Method("CreateStickerCallback", &StickerCtrl::CreateStickerCallback)
        .Method("FinishStep", &StickerCtrl::FinishStep);
}
