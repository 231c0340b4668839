#pragma once

#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "engine/scene/Component.h"
#include "level/book/SpriteCtrl.h"

namespace Engine {
class Template;
}
class HierarchyCtrl;

/// Places picture items on the page: stickers and dried flowers in the
/// composite step, titles in the title step (one tool per kind, each on its
/// own node). Every "StickerCreateEvent" makes one page item from
/// `spriteCtrlObj`, stacked and registered for undo by the layering service;
/// its picture node is named "drag_rot_zoom" so the finger controls drag,
/// turn and zoom it. The title tool shows the colour handle of the title
/// placed or tapped last. Subscribed while enabled. Main thread only.
class StickerCtrl : public Engine::Component {
public:
    static constexpr const char* kCreateEvent = "StickerCreateEvent";
    static constexpr const char* kPictureNodeName = "drag_rot_zoom";

    EnumStickerType stickerType = EnumStickerType::kStiker;
    Engine::Ref<HierarchyCtrl> hierarchyCtrl;
    std::shared_ptr<Engine::Template> spriteCtrlObj;  ///< the item template, a SpriteCtrl on its root
    bool m_isEnd = false;

    void CreateStickerCallback(const Engine::Value& payload);
    void FinishStep(const Engine::Value& payload);
    /// The kind's button-status event.
    const char* StatusEvent() const;

    static void Describe(Engine::TypeBuilder<StickerCtrl>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void CreateSticker(const std::string& texture);
    void CreateTitle(std::shared_ptr<TexTureInfo> info);
    /// A new item under the layering node at the next height, named `name`.
    SpriteCtrl* PlaceItem(const std::string& name);
    void ShowOnlyHandleOf(const SpriteCtrl* shown);
    void SelectTitleHandle();
};
