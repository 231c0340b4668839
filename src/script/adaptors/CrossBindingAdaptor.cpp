/*
 * Supplies the throwing defaults of CreateHalf and AddHalf; RecordAdaptor overrides the first and
 * ComponentAdaptor the second, so a call of the wrong kind reports how to make the object.
 */
#include "script/adaptors/CrossBindingAdaptor.h"

#include "script/lua/ScriptRef.h"

namespace Script {

std::pair<Engine::Value, ScriptHalf*> CrossBindingAdaptor::CreateHalf() const {
    // front() needs at least one adapted type name.
    throw ScriptError("objects deriving from " + m_adapted.front() + " are made with AddComponent");
}

Engine::Component* CrossBindingAdaptor::AddHalf(Engine::Node&) const {
    throw ScriptError(m_adapted.front() + " is not a component; make the object by calling its class");
}

}  // namespace Script
