/*
 * Turns on the charm whose node name equals the given name, together with the rope solver that
 * Start has detached from the pendant.
 */
#include "level/book/PendantCtrl.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

void PendantCtrl::Start() {
    if (ropeSolver) {
        // The true argument keeps the solver's world placement, so detaching it does not make it
        // jump.
        ropeSolver->SetParent(nullptr, true);
    }
}

void PendantCtrl::ShowPendant(const std::string& name) {
    if (name.empty()) {
        if (ropeSolver) {
            ropeSolver->SetActive(false);
        }
        return;
    }
    // The solver comes on before the names are compared, so a name that matches no charm still
    // leaves it active.
    if (ropeSolver) {
        ropeSolver->SetActive(true);
    }
    for (const Engine::Ref<Engine::Node>& pendant : pendantList) {
        if (pendant && pendant->Name() == name) {
            pendant->SetActive(true);
        }
    }
}

void PendantCtrl::Describe(Engine::TypeBuilder<PendantCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("pendantList", &PendantCtrl::pendantList)
        .Field("ropeSolver", &PendantCtrl::ropeSolver)
        .Method("ShowPendant", &PendantCtrl::ShowPendant);
}
