/*
 * Shows one mask of a guide overlay at a time, picked by kind from a list that is exposed as a
 * described field. Each showMask starts from hide, so masks never pile up, and a kind that is not
 * listed leaves them all hidden.
 */
#include "ui/widgets/MaskContorler.h"

#include "engine/scene/Node.h"

namespace {

Engine::Ref<MaskContorler> s_maskInstance;

}  // namespace

MaskContorler* MaskContorler::mask_instance() {
    return s_maskInstance ? s_maskInstance.Get() : nullptr;
}

void MaskContorler::Awake() {
    s_maskInstance = this;
}

void MaskContorler::hide() {
    for (const auto& info : m_maskInfos) {
        // Null entries and masks without an image are passed over; masks already off are left
        // untouched.
        if (info && info->Image_item && info->Image_item->ActiveSelf()) {
            info->Image_item->SetActive(false);
        }
    }
}

void MaskContorler::showMask(MaskType _type, const std::string& _text, bool _ischange) {
    hide();
    for (const auto& info : m_maskInfos) {
        if (!info || info->m_type != _type) {
            continue;
        }
        if (info->Image_item) {
            info->Image_item->SetActive(true);
        }
        // Text needs the mask's own permission, the caller's and a text item; otherwise the old
        // text stays.
        if (info->isChangeTxt && _ischange && info->Txt_item) {
            info->Txt_item->text = _text;
        }
        // Stops at the first entry of the kind, even when it has no image to show.
        return;
    }
}

void MaskInfo::Describe(Engine::TypeBuilder<MaskInfo>& type) {
    type.Field("isChangeTxt", &MaskInfo::isChangeTxt)
        .Field("m_type", &MaskInfo::m_type)
        .Field("Image_item", &MaskInfo::Image_item)
        .Field("Txt_item", &MaskInfo::Txt_item);
}

void MaskContorler::Describe(Engine::TypeBuilder<MaskContorler>& type) {
    type.Base<Engine::Component>()
        .Field("m_maskInfos", &MaskContorler::m_maskInfos)
        .Method("showMask", &MaskContorler::showMask)
        .Method("hide", &MaskContorler::hide);
}
