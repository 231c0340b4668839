/*
 * Counts updates and, when the interval is full, bakes the skinned mesh into one mesh made in
 * Awake and reused for each refresh.
 */
#include "core/character/DynamicMeshCollider.h"

#include "engine/physics/MeshCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"

void DynamicMeshCollider::Awake() {
    m_bakedMesh = std::make_shared<Engine::Mesh>();
}

void DynamicMeshCollider::Update() {
    // With refreshRate 10, nine updates return here and the tenth bakes; 1 or less bakes on every
    // update.
    if (++m_curFrame < refreshRate) {
        return;
    }
    // Reset before the renderer check, so a missing renderer is looked for again only after a full
    // interval.
    m_curFrame = 0;
    if (!smr) {
        return;
    }
    smr->BakeMesh(*m_bakedMesh);
    if (meshCollider) {
        meshCollider->sharedMesh = m_bakedMesh;
    }
}

void DynamicMeshCollider::Describe(Engine::TypeBuilder<DynamicMeshCollider>& type) {
    type.Base<Engine::Component>()
        .Field("smr", &DynamicMeshCollider::smr)
        .Field("meshCollider", &DynamicMeshCollider::meshCollider)
        .Field("refreshRate", &DynamicMeshCollider::refreshRate);
}

void PropItem::Describe(Engine::TypeBuilder<PropItem>& type) {
    type.Base<Engine::Component>();
}
