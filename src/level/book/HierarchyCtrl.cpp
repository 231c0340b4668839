/*
 * Hands out heights and render queues to the items of a page, lists the items, and takes the
 * newest back on undo. Adding to a list leaves the two counters alone, while the Remove methods
 * lower them, so an item should draw one height and one queue and go back through one Remove
 * method. The revoke event reaches RevokePrevious, which picks the undo list by the director's
 * current step. A touch takes a separate path through Update to BringToTop, which reorders the
 * queues already in use without drawing new ones.
 */
#include "level/book/HierarchyCtrl.h"

#include <algorithm>

#include "core/events/EventBuses.h"
#include "core/scene/GameUtil.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "level/book/SpriteCtrl.h"
#include "level/book/TapeItem.h"
#include "level/director/StepLevel01.h"
#include "ui/input/GameInputManager.h"

using Engine::Node;
using Engine::Ref;

namespace {

// Erases the first match and leaves later duplicates. The rest keep their order, which undo relies
// on: the back of a list must stay the newest item.
template <class T, class P>
bool EraseFirst(std::vector<Ref<T>>& list, P* item) {
    auto it = std::find(list.begin(), list.end(), Ref<T>(item));
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

/// The renderer the stacking reads on an item, and the node it moves: a page
/// item's picture child and the item itself, or a tape strip's own renderer.
struct StackedPart {
    Engine::MeshRenderer* renderer = nullptr;
    Node* moved = nullptr;
};

// A SpriteCtrl is looked for first because its renderer sits on a child node, so the node to move
// is that renderer's parent. A sprite without a renderer gives two nulls, and BringToTop skips it.
StackedPart StackedPartOf(Node& item) {
    if (auto* sprite = item.GetComponent<SpriteCtrl>()) {
        Engine::MeshRenderer* renderer = sprite->meshRenderer.Get();
        return {renderer, renderer ? renderer->GetNode().Parent() : nullptr};
    }
    return {item.GetComponent<Engine::MeshRenderer>(), &item};
}

}  // namespace

// With the default fields and this node at y = 0, the first call returns 0.001 and the second
// 0.0012. Two calls for one item would leave a gap in the stack.
float HierarchyCtrl::GetPosY() {
    float y = GetNode().Position().y + m_posY;
    m_posY += m_addY;
    return y;
}

int HierarchyCtrl::GetRenderQueue() {
    return m_renderQueue++;
}

// Only the counters move; the items left behind keep their queue and height. After items took 3005
// and 3006, undoing the second sets the counter back to 3006 for the next item.
void HierarchyCtrl::ReduceOne() {
    m_renderQueue -= 1;
    m_posY -= m_addY;
}

void HierarchyCtrl::AddItem(Node* node) {
    itemList.emplace_back(node);
    // In the title step the button is enabled by AddTitle instead.
    if (BookAction() == kCompositeAction) {
        PublishRevokeStatus(true);
    }
}

// The counters drop whether or not the node was listed. An item that is also in secondList or
// titleList must therefore go through just one Remove method, as the undo methods do.
void HierarchyCtrl::RemoveItem(Node* node) {
    EraseFirst(itemList, node);
    ReduceOne();
}

void HierarchyCtrl::AddSecond(Node* node) {
    secondList.emplace_back(node);
}

void HierarchyCtrl::RemoveSecond(Node* node) {
    EraseFirst(secondList, node);
    ReduceOne();
}

void HierarchyCtrl::AddTitle(SpriteCtrl* item) {
    titleList.emplace_back(item);
    PublishRevokeStatus(true);
}

void HierarchyCtrl::RemoveTitle(SpriteCtrl* item) {
    EraseFirst(titleList, item);
    ReduceOne();
}

void HierarchyCtrl::MoveItemParent() {
    for (const Ref<Node>& item : itemList) {
        if (item) {
            item->SetParent(page.Get(), true);
        }
    }
}

void HierarchyCtrl::SetSpriteItemCollider(bool status) {
    for (const Ref<Node>& item : secondList) {
        if (auto* sprite = item ? item->GetComponent<SpriteCtrl>() : nullptr) {
            sprite->SetSpriteCollider(status);
        }
    }
}

void HierarchyCtrl::SetTitleItemCollider(bool status) {
    for (const Ref<SpriteCtrl>& title : titleList) {
        if (title) {
            title->SetSpriteCollider(status);
        }
    }
}

void HierarchyCtrl::CheckPlayType() {
    for (const Ref<Node>& item : itemList) {
        if (!item) {
            continue;
        }
        // Stays Null for printed labels and for nodes with neither component, and nothing is
        // published for those.
        ShowSelectType type = ShowSelectType::Null;
        if (item->GetComponent<TapeItem>()) {
            type = ShowSelectType::Tape;
        } else if (auto* sprite = item->GetComponent<SpriteCtrl>()) {
            switch (sprite->stickerType) {
                case EnumStickerType::kStiker:
                    type = ShowSelectType::Item;
                    break;
                case EnumStickerType::kTitle:
                    type = ShowSelectType::Word;
                    break;
                case EnumStickerType::kDryFlower:
                    type = ShowSelectType::DryFlower;
                    break;
                case EnumStickerType::kSeal:
                    type = ShowSelectType::SealItem;
                    break;
                case EnumStickerType::kPrinter:
                    break;
            }
        }
        if (type != ShowSelectType::Null) {
            Oru::CrossCtxEvtManager::PubEvt(kAddPlayType, Engine::Value(type));
        }
    }
}

// Steps other than these two ignore the button, and so does a missing director, for which
// BookAction gives -1.
void HierarchyCtrl::RevokePrevious(const Engine::Value&) {
    switch (BookAction()) {
        case kCompositeAction:
            UndoComposite();
            break;
        case kTitleAction:
            UndoTitle();
            break;
        default:
            break;
    }
}

void HierarchyCtrl::UndoComposite() {
    if (!secondList.empty()) {
        // A copy, because RemoveSecond erases the list entry while the node is still needed below.
        Ref<Node> newest = secondList.back();
        // Published while the node is still listed and not yet destroyed, so the payload refers to
        // a living item.
        Oru::CrossCtxEvtManager::PubEvt(kCancelTapeEvent, Engine::Value(newest));
        // EraseFirst rather than RemoveItem: RemoveSecond on the next line already gives a height
        // and a queue back, and RemoveItem would lower the counters a second time.
        EraseFirst(itemList, newest.Get());
        RemoveSecond(newest.Get());
        // The record goes before the event is published, so a listener that reads
        // templateRecordDic no longer finds the undone item. Items without a record publish
        // nothing.
        if (RemoveTemplateRecord(newest.Get())) {
            Oru::CrossCtxEvtManager::PubEvt(kFinishTemplateEvent, Engine::Value());
        }
        Engine::Destroy(newest.Get());
    }
    // Tested outside the block above, so a press with nothing left to undo also disables the
    // button.
    if (secondList.empty()) {
        PublishRevokeStatus(false);
    }
}

// Follows the order of UndoComposite on titleList, without the cancel event: unlist, drop the
// template record, then destroy.
void HierarchyCtrl::UndoTitle() {
    if (!titleList.empty()) {
        Ref<SpriteCtrl> newest = titleList.back();
        Node* node = newest ? &newest->GetNode() : nullptr;
        EraseFirst(itemList, node);
        RemoveTitle(newest.Get());
        if (RemoveTemplateRecord(node)) {
            Oru::CrossCtxEvtManager::PubEvt(kFinishTemplateEvent, Engine::Value());
        }
        Engine::Destroy(node);
    }
    if (titleList.empty()) {
        PublishRevokeStatus(false);
    }
}

// Replacing an icon keeps the record's place, so the list stays in the order in which the items
// were first recorded.
void HierarchyCtrl::RecordTemplate(Node* node, std::string icon) {
    for (TemplateRecord& record : templateRecordDic) {
        if (record.node.Get() == node) {
            record.icon = std::move(icon);
            return;
        }
    }
    templateRecordDic.push_back({Ref<Node>(node), std::move(icon)});
}

const std::string* HierarchyCtrl::FindTemplateRecord(const Node* node) const {
    for (const TemplateRecord& record : templateRecordDic) {
        // The test on node keeps a null argument from matching a record whose own reference reads
        // null.
        if (node && record.node.Get() == node) {
            return &record.icon;
        }
    }
    return nullptr;
}

bool HierarchyCtrl::RemoveTemplateRecord(const Node* node) {
    auto it =
        std::find_if(templateRecordDic.begin(), templateRecordDic.end(),
                     [node](const TemplateRecord& record) { return node && record.node.Get() == node; });
    if (it == templateRecordDic.end()) {
        return false;
    }
    templateRecordDic.erase(it);
    return true;
}

void HierarchyCtrl::Start() {
    Oru::CrossCtxEvtManager::AddEvtListener(kRevokeBtnEvent,
                                            Oru::ObjEvtListener(this, &HierarchyCtrl::RevokePrevious));
}

void HierarchyCtrl::OnDestroy() {
    Oru::CrossCtxEvtManager::RemoveEvtListener(kRevokeBtnEvent,
                                               Oru::ObjEvtListener(this, &HierarchyCtrl::RevokePrevious));
}

void HierarchyCtrl::Update() {
    // Without items there is nothing to reorder, so the ray is not cast.
    if (!itemList.empty() && Oru::GameInputManager::IsTouchBegin()) {
        BringToTop();
    }
}

// Moves the touched item to the highest queue and height in use and lets those above it sink one
// step. Take queues 3005, 3006 and 3007 at heights 0.001, 0.0012 and 0.0014. Touching the first
// sends the others to 3005 at 0.001 and 3006 at 0.0012, and the touched one takes 3007 at 0.0014.
// The same numbers stay in use, so the counters need no change. Touching the top item changes
// nothing.
void HierarchyCtrl::BringToTop() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return;
    }
    Engine::Vector3 touch = Oru::GameInputManager::TouchPostion();
    Node* hit = GameUtil::RayFitterTransparency(camera->ScreenPointToRay({touch.x, touch.y}),
                                                Engine::Layers::Mask({kPickLayer}), kPickDistance);
    // The pick collider sits on a child of the sprite's node, hence the step up to the parent.
    // Tape strips have no SpriteCtrl, so they can sink but are not raised by a touch.
    SpriteCtrl* touched = hit && hit->Parent() ? hit->Parent()->GetComponent<SpriteCtrl>() : nullptr;
    if (!touched || !touched->meshRenderer) {
        return;
    }
    std::shared_ptr<Engine::Material> touchedMaterial = touched->meshRenderer->material();
    int touchedQueue = touchedMaterial->RenderQueue();
    int bestQueue = touchedQueue;
    float bestY = touched->GetNode().Position().y;
    for (const Ref<Node>& item : itemList) {
        StackedPart part = item ? StackedPartOf(*item) : StackedPart{};
        if (!part.renderer) {
            continue;
        }
        std::shared_ptr<Engine::Material> material = part.renderer->material();
        int queue = material->RenderQueue();
        // Read before the part is moved below, so bestY keeps the height the top item had before
        // it sank.
        float y = part.renderer->GetNode().Position().y;
        if (queue > bestQueue) {
            bestQueue = queue;
            bestY = y;
        }
        // Items below the touched one, and the touched one itself, fail this test and stay as they
        // are.
        if (queue > touchedQueue) {
            material->SetRenderQueue(queue - 1);
            if (part.moved) {
                part.moved->Translate({0, -m_addY, 0}, Engine::Space::World);
            }
        }
    }
    touchedMaterial->SetRenderQueue(bestQueue);
    Engine::Vector3 position = touched->GetNode().Position();
    touched->GetNode().SetPosition({position.x, bestY, position.z});
}

int HierarchyCtrl::BookAction() const {
    return stepLevel ? stepLevel->GetCurIndex() : -1;
}

void HierarchyCtrl::PublishRevokeStatus(bool enabled) {
    Oru::CrossCtxEvtManager::PubEvt(kRevokeBtnStatus, Engine::Value(enabled));
}

void HierarchyCtrl::Describe(Engine::TypeBuilder<HierarchyCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("m_posY", &HierarchyCtrl::m_posY)
        .Field("m_renderQueue", &HierarchyCtrl::m_renderQueue)
        .Field("m_addY", &HierarchyCtrl::m_addY)
        .Field("page", &HierarchyCtrl::page)
        .Field("itemList", &HierarchyCtrl::itemList)
        .Field("stepLevel", &HierarchyCtrl::stepLevel)
        .Field("secondList", &HierarchyCtrl::secondList)
        .Field("titleList", &HierarchyCtrl::titleList)
        .Property("templateRecordDic",
                  [](const HierarchyCtrl& self) {
                      // Reflection reads the records as pairs of node and icon. The list is built
                      // anew on each read, so changing it does not alter templateRecordDic;
                      // writing goes through RecordTemplate.
                      Engine::ValueList records;
                      for (const TemplateRecord& record : self.templateRecordDic) {
                          records.emplace_back(Engine::ValueList{Engine::Value(record.node), record.icon});
                      }
                      return records;
                  })
        .Method("GetPosY", &HierarchyCtrl::GetPosY)
        .Method("GetRenderQueue", &HierarchyCtrl::GetRenderQueue)
        .Method("ReduceOne", &HierarchyCtrl::ReduceOne)
        .Method("AddItem", &HierarchyCtrl::AddItem)
        .Method("RemoveItem", &HierarchyCtrl::RemoveItem)
        .Method("AddSecond", &HierarchyCtrl::AddSecond)
        .Method("RemoveSecond", &HierarchyCtrl::RemoveSecond)
        .Method("AddTitle", &HierarchyCtrl::AddTitle)
        .Method("RemoveTitle", &HierarchyCtrl::RemoveTitle)
        .Method("MoveItemParent", &HierarchyCtrl::MoveItemParent)
        .Method("SetSpriteItemCollider", &HierarchyCtrl::SetSpriteItemCollider)
        .Method("SetTitleItemCollider", &HierarchyCtrl::SetTitleItemCollider)
        .Method("CheckPlayType", &HierarchyCtrl::CheckPlayType)
        .Method("RevokePrevious", &HierarchyCtrl::RevokePrevious)
        .Method("RecordTemplate", &HierarchyCtrl::RecordTemplate);
}
