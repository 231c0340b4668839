#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/graphics/Text.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

/// The screens a guide mask leads to; the names are the guide's own.
enum class MaskType : int {
    元素选择 = 0,    // element choice
    指挥部按钮 = 1,  // headquarters button
    升级指挥部 = 2,  // upgrade the headquarters
    再次升级 = 3,    // upgrade again
    查看角色 = 4,    // view a character
    选择角色 = 5,    // choose a character
    升级角色 = 6,    // upgrade a character
    取消元素 = 7,    // cancel the element
};

/// One highlight mask of the guide overlay.
struct MaskInfo {
    bool isChangeTxt = false;  ///< the mask's text may be replaced
    MaskType m_type = MaskType::元素选择;
    Engine::Ref<Engine::Node> Image_item;
    Engine::Ref<Engine::Text> Txt_item;

    static void Describe(Engine::TypeBuilder<MaskInfo>& type);
};

/// The guide overlay: shows one of its masks by kind.
class MaskContorler : public Engine::Component {
public:
    std::vector<std::shared_ptr<MaskInfo>> m_maskInfos;

    /// The overlay that woke last; null once it is gone.
    static MaskContorler* mask_instance();

    /// Hides every mask, then shows the first of kind `_type`, with `_text`
    /// when both the mask and the caller allow the change.
    void showMask(MaskType _type, const std::string& _text, bool _ischange);
    void hide();

    static void Describe(Engine::TypeBuilder<MaskContorler>& type);

private:
    void Awake() override;
};
