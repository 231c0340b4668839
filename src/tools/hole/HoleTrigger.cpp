/*
 * Switches the nodes of one hole by name in two stages: SelectHole may run repeatedly and
 * remembers the shape, then SetHoleStatus uses that name once and sets `m_isHole`, after which
 * both return at once.
 */
#include "tools/hole/HoleTrigger.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

void HoleTrigger::SelectHole(const std::string& name) {
    if (m_isHole) {
        return;
    }
    m_name = name;
    for (const Engine::Ref<Engine::Node>& tip : holeTipList) {
        if (Engine::Node* node = tip.Get()) {
            // Compares the ending only, so "Star" shows an outline named "TipStar".
            node->SetActive(node->Name().ends_with(name));
        }
    }
}

void HoleTrigger::SetHoleStatus() {
    if (m_isHole) {
        return;
    }
    for (const Engine::Ref<Engine::Node>& hole : holeObjList) {
        if (Engine::Node* node = hole.Get()) {
            // Here the whole name must equal the shape; if none does, no punched hole is shown.
            node->SetActive(node->Name() == m_name);
        }
    }
    for (const Engine::Ref<Engine::Node>& tip : holeTipList) {
        if (Engine::Node* node = tip.Get()) {
            node->SetActive(false);
        }
    }
    m_isHole = true;
}

void HoleTrigger::Describe(Engine::TypeBuilder<HoleTrigger>& type) {
    type.Base<Engine::Component>()
        .Field("holeObjList", &HoleTrigger::holeObjList)
        .Field("holeTipList", &HoleTrigger::holeTipList)
        .Field("m_name", &HoleTrigger::m_name)
        .Field("m_isHole", &HoleTrigger::m_isHole)
        .Method("SelectHole", &HoleTrigger::SelectHole)
        .Method("SetHoleStatus", &HoleTrigger::SetHoleStatus);
}
