/*
 * Re-parents a tape strip when its collider enters or leaves this node's trigger; both handlers
 * ignore a collider whose own node carries no TapeItem.
 */
#include "level/book/PageTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "level/book/TapeItem.h"

void PageTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (other.GetNode().GetComponent<TapeItem>()) {
        other.GetNode().SetParent(&GetNode());
    }
}

void PageTrigger::OnTriggerExit(Engine::Collider& other) {
    if (other.GetNode().GetComponent<TapeItem>()) {
        other.GetNode().SetParent(nullptr);
    }
}

void PageTrigger::Describe(Engine::TypeBuilder<PageTrigger>& type) {
    type.Base<Engine::Component>().Field("frameObj", &PageTrigger::frameObj);
}
