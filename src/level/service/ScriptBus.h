#pragma once

#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "engine/reflect/TypeBuilder.h"

namespace Oru {

/// The game-wide bus as the script package sees it: publish with or without
/// a payload, and listen with a script function of one argument. A listener
/// is removed by handing the same function again. Main thread only.
class ScriptBus {
public:
    using Listener = Engine::Delegate<void(Engine::Value)>;

    static bool PubEvt(const std::string& id, Engine::Value payload);
    static bool PubNoArgEvt(const std::string& id);
    static bool AddEvtListener(const std::string& id, Listener listener);
    static bool RemoveEvtListener(const std::string& id, Listener listener);

    static void Describe(Engine::TypeBuilder<ScriptBus>& type);
};

}  // namespace Oru
