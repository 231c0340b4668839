#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Node;
}

/// A pendant instance of the book: its charms, each named after a pendant,
/// and the physics solver that swings them. The solver leaves for the scene
/// root when the pendant starts, so that it outlives the pendant until the
/// book destroys it.
class PendantCtrl : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Node>> pendantList;
    Engine::Ref<Engine::Node> ropeSolver;

    /// Shows the charm of that name and switches the solver on; an empty name
    /// switches the solver off.
    void ShowPendant(const std::string& name);

    static void Describe(Engine::TypeBuilder<PendantCtrl>& type);

private:
    void Start() override;
};
