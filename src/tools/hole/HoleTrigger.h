#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Node;
}

/// One binding hole of a page: before the punch it shows the outline of the
/// chosen shape, after it the punched hole of that shape. A punched hole
/// ignores every later choice.
class HoleTrigger : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Node>> holeObjList;  ///< punched holes, named by shape
    std::vector<Engine::Ref<Engine::Node>> holeTipList;  ///< outlines, names ending with the shape
    std::string m_name;
    bool m_isHole = false;

    void SelectHole(const std::string& name);
    void SetHoleStatus();

    static void Describe(Engine::TypeBuilder<HoleTrigger>& type);
};
