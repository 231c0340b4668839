#pragma once

#include <functional>
#include <string>

#include "engine/gui/widgets/Button.h"

/// Click listeners that widgets add to buttons they do not own. Each is bound
/// to its widget and named, so the widget takes it off again when it goes
/// and a button that outlives the widget keeps no dead listener.
namespace ButtonClicks {

void Add(Engine::Button& button, Engine::Component& owner, const std::string& name,
         std::function<void()> onClick);
void Remove(Engine::Button& button, Engine::Component& owner, const std::string& name);

}  // namespace ButtonClicks
