/*
 * Wraps plain functions as button listeners that can be found again by owner and name.
 */
#include "ui/widgets/ButtonClicks.h"

using namespace Engine;

namespace ButtonClicks {

void Add(Button& button, Component& owner, const std::string& name, std::function<void()> onClick) {
    button.onClick.AddListener(Delegate<void(const Value&)>(
        &owner, name, [onClick = std::move(onClick)](const Value&) { onClick(); }));
}

void Remove(Button& button, Component& owner, const std::string& name) {
    // No function is needed to remove: owner and name identify the listener.
    button.onClick.RemoveListener(Delegate<void(const Value&)>(&owner, name, nullptr));
}

}  // namespace ButtonClicks
