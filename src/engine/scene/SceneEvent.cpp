/*
 * Raises a scene event by looking up each wired listener's operation on its target's type at the
 * moment of the call, then calling the listeners added by code, each call inside a guard. An
 * argument given to Invoke takes the place of the one fixed at wiring. Remap sends the wired
 * targets through a handle map and leaves the added listeners as they are.
 */
#include "engine/scene/SceneEvent.h"

#include <algorithm>

#include "engine/base/Fault.h"
#include "engine/scene/Component.h"

namespace Engine {

void SceneEvent::Invoke(const Value& argument) const {
    // Copies: a listener may change the event it was called from.
    std::vector<Wired> wired = m_wired;
    for (const Wired& listener : wired) {
        Object* target = listener.target.Get();
        // A target that no longer resolves is passed over without a report.
        if (!target) {
            continue;
        }
        const TypeInfo* type = Types::Of(*target);
        const Value& given = argument.IsNone() ? listener.argument : argument;
        const MethodInfo* method = type ? type->FindMethod(listener.method, given.IsNone() ? 0 : 1) : nullptr;
        if (!method) {
            Fault::Report("scene event", "no operation " + listener.method + " on " + target->Name());
            continue;
        }
        Fault::Guard("scene event " + listener.method, [&] {
            void* self = type->fromObject(target);
            if (method->arity == 0) {
                method->invoke(self, {});
            } else {
                method->invoke(self, std::span<const Value>(&given, 1));
            }
        });
    }
    std::vector<Delegate<void(const Value&)>> added = m_added;
    for (const auto& listener : added) {
        Fault::Guard("scene event listener", [&] { listener(argument); });
    }
}

void SceneEvent::RemoveListener(const Delegate<void(const Value&)>& listener) {
    // Takes out the first equal entry only, so a listener added twice is still called once.
    auto it = std::find(m_added.begin(), m_added.end(), listener);
    if (it != m_added.end()) {
        m_added.erase(it);
    }
}

void SceneEvent::Remap(const HandleMap& map) {
    for (Wired& wired : m_wired) {
        wired.target = Ref<Object>(Object::Resolve(map(wired.target.GetHandle())));
    }
}

}  // namespace Engine
