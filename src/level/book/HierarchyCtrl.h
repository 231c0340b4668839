#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "engine/scene/Component.h"
#include "level/book/PageGeometry.h"

namespace Engine {
class MeshRenderer;
class Node;
}  // namespace Engine
class SpriteCtrl;
namespace Oru {
class StepLevel01;
}

/// A kind of play reported with "AddPlayType"; the script package reads the
/// numbers. The layering service reports Tape, Item, Word, DryFlower and SealItem.
enum class ShowSelectType {
    Null = -1,
    Tape = 1,
    Item = 2,
    Word = 3,
    Inkjet = 4,
    InkjetColor = 5,
    Rotate = 6,
    Pendant = 7,
    PageColor = 8,
    DryFlower = 9,
    Knife = 10,
    HoleShape = 11,
    SealItem = 12,
    SealColor = 13,
    Cover = 14
};

/// Stacks everything placed on the current page: each new item takes the
/// next render queue (from 3005 up) and the next height (0.0002 above the one
/// before), so the newest draws above and lies a hair over all earlier ones.
/// Keeps the list of all items and the undo lists of the composite step
/// (tape, stickers, dried flowers, seal stamps) and of the title step (titles
/// and printed labels); a touch brings a sticker-like item to the top; undo
/// removes the newest item of the current step. The creators register an
/// item as: create it under this node, AddItem, place it at GetPosY(), give
/// its material GetRenderQueue(), then AddSecond or AddTitle. Main thread only.
class HierarchyCtrl : public Engine::Component {
public:
    static constexpr const char* kRevokeBtnEvent = "RevokeBtnEvent";
    static constexpr const char* kRevokeBtnStatus = "RevokeBtnStatus";
    static constexpr const char* kCancelTapeEvent = "CancelTapeEvent";
    static constexpr const char* kFinishTemplateEvent = "FinishTemplateEvent";
    static constexpr const char* kAddPlayType = "AddPlayType";
    static constexpr const char* kPickLayer = "CanSlier";
    static constexpr float kPickDistance = 100;
    /// The director's book actions in which undo works.
    static constexpr int kCompositeAction = 3;
    static constexpr int kTitleAction = 4;

    /// One placed item and the name of the template icon it fulfils.
    struct TemplateRecord {
        Engine::Ref<Engine::Node> node;
        std::string icon;
    };

    float m_posY = PageGeometry::kFirstItemHeight;
    int m_renderQueue = PageGeometry::kFirstItemQueue;
    float m_addY = PageGeometry::kItemStep;
    Engine::Ref<Engine::Node> page;  ///< the current page's mesh node
    std::vector<Engine::Ref<Engine::Node>> itemList;
    Engine::Ref<Oru::StepLevel01> stepLevel;  ///< the level's director; its book action steers undo
    std::vector<Engine::Ref<Engine::Node>> secondList;
    std::vector<Engine::Ref<SpriteCtrl>> titleList;
    /// Written by the tools (then "FinishTemplateEvent"), read by the script
    /// package; in the order the items were recorded.
    std::vector<TemplateRecord> templateRecordDic;

    /// This node's world height plus the counter; then the counter rises a step.
    float GetPosY();
    /// The next render queue; then the counter rises by one.
    int GetRenderQueue();
    /// Gives the last height and queue back.
    void ReduceOne();

    void AddItem(Engine::Node* node);
    void RemoveItem(Engine::Node* node);
    void AddSecond(Engine::Node* node);
    void RemoveSecond(Engine::Node* node);
    void AddTitle(SpriteCtrl* item);
    void RemoveTitle(SpriteCtrl* item);
    /// Re-parents every item under `page`, keeping its world placement.
    void MoveItemParent();
    void SetSpriteItemCollider(bool status);
    void SetTitleItemCollider(bool status);
    /// Publishes one "AddPlayType" per item, in order.
    void CheckPlayType();
    /// The undo button: removes the newest item of the current step.
    void RevokePrevious(const Engine::Value& payload);

    /// Sets (or replaces) the icon recorded for an item.
    void RecordTemplate(Engine::Node* node, std::string icon);
    /// The icon recorded for an item, or null.
    const std::string* FindTemplateRecord(const Engine::Node* node) const;

    static void Describe(Engine::TypeBuilder<HierarchyCtrl>& type);

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int BookAction() const;
    void BringToTop();
    /// Takes the node's template record away; true when there was one.
    bool RemoveTemplateRecord(const Engine::Node* node);
    void UndoComposite();
    void UndoTitle();
    static void PublishRevokeStatus(bool enabled);
};
