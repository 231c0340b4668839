/*
 * Looks up the strip's renderer once in Awake, then reads or swaps its picture through it. Without
 * childObj, without a renderer on it, or before Awake has run, SetTexture does nothing and
 * GetTexture gives null.
 */
#include "tools/strips/PageItemCtrl.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

using namespace Engine;

void PageItemCtrl::Awake() {
    if (childObj) {
        m_renderer = childObj->GetComponent<MeshRenderer>();
    }
}

// Writes through material(), whereas GetTexture reads sharedMaterial().
void PageItemCtrl::SetTexture(std::shared_ptr<Texture> img) {
    if (m_renderer) {
        m_renderer->material()->SetMainTexture(std::move(img));
    }
}

std::shared_ptr<Texture> PageItemCtrl::GetTexture() const {
    return m_renderer && m_renderer->sharedMaterial() ? m_renderer->sharedMaterial()->mainTexture() : nullptr;
}

void PageItemCtrl::Describe(TypeBuilder<PageItemCtrl>& type) {
    type.Base<Component>()
        .Field("childObj", &PageItemCtrl::childObj)
        .Field("pageIndex", &PageItemCtrl::pageIndex)
        .Field("pictureIndex", &PageItemCtrl::pictureIndex)
        .Field("pictureNumbering", &PageItemCtrl::pictureNumbering)
        .Method("SetTexture", &PageItemCtrl::SetTexture)
        .Method("GetTexture", &PageItemCtrl::GetTexture);
}
