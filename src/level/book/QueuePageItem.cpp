/*
 * Keeps a page's paper material and its recorded colours in step. SetMaterial takes the baseline
 * from the material, SetColor tints over it, and SetDefaultColor goes back to the baseline through
 * SetColor, so the way back needs a material set first.
 */
#include "level/book/QueuePageItem.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"

void QueuePageItem::SetMaterial(std::shared_ptr<Engine::Material> material) {
    // The colour is read here because the last step moves the pointer away.
    m_defaultColor = Engine::Require(material, "the paper's material").color();
    CurColor = m_defaultColor;
    meshRenderer->SetSharedMaterial(std::move(material));
}

void QueuePageItem::SetColor(Engine::Color color) {
    // The tint goes to the renderer's own copy of the material, so the shared one set by
    // SetMaterial keeps its colour.
    meshRenderer->material()->SetColor(color);
    CurColor = color;
    m_isSelfColor = false;
}

void QueuePageItem::SetDefaultColor() {
    SetColor(m_defaultColor);
    // SetColor clears this flag, so it has to be raised after that call; the other order would
    // leave the page marked as tinted.
    m_isSelfColor = true;
}

void QueuePageItem::Describe(Engine::TypeBuilder<QueuePageItem>& type) {
    type.Base<Engine::Component>()
        .Field("meshRenderer", &QueuePageItem::meshRenderer)
        .Field("holeTranList", &QueuePageItem::holeTranList)
        .Field("SeatIndex", &QueuePageItem::SeatIndex)
        .Field("CurColor", &QueuePageItem::CurColor)
        .Field("m_isSelfColor", &QueuePageItem::m_isSelfColor)
        .Field("m_defaultColor", &QueuePageItem::m_defaultColor)
        .Field("m_isLock", &QueuePageItem::m_isLock)
        .Field("m_isSelectColor", &QueuePageItem::m_isSelectColor)
        .Field("templateMeshRendererList", &QueuePageItem::templateMeshRendererList)
        .Method("SetMaterial", &QueuePageItem::SetMaterial)
        .Method("SetColor", &QueuePageItem::SetColor)
        .Method("SetDefaultColor", &QueuePageItem::SetDefaultColor)
        .Method("IsSelfColor", &QueuePageItem::IsSelfColor)
        .Method("SetLockStatus", &QueuePageItem::SetLockStatus)
        .Method("IsLock", &QueuePageItem::IsLock)
        .Method("SetSelectStatus", &QueuePageItem::SetSelectStatus)
        .Method("IsSelectColor", &QueuePageItem::IsSelectColor);
}
