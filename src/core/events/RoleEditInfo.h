#pragma once

#include "core/character/EvtInfo.h"
#include "engine/scene/Node.h"

/// The payload of the character editor's effect, stop-frame and shake events:
/// the event and the two nodes it concerns.
struct RoleEditInfo {
    EvtInfo info;
    Engine::Ref<Engine::Node> parent;
    Engine::Ref<Engine::Node> self;

    RoleEditInfo(EvtInfo info, Engine::Node* parent, Engine::Node* self)
        : info(std::move(info)), parent(parent), self(self) {}
};
