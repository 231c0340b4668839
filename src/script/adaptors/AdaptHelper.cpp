/*
 * Finds a script method by name and parameter count, and keeps the result in the caller's table
 * entry for later calls.
 */
#include "script/adaptors/AdaptHelper.h"

#include <fmt/format.h>

namespace Script {

ScriptObject AdaptHelper::GetMethod(LuaDomain& domain, const ScriptRef& instance, AdaptMethod& m) {
    // A cached method that is no longer alive is looked up again.
    if (m.Method && m.Method->IsAlive()) {
        return m.Method;
    }
    m.Method = domain.FindMethod(instance, m.Name, m.ParamCount);
    if (!m.Method) {
        std::string type = domain.ClassNameOf(instance);
        throw ScriptError(fmt::format("can't find the method: {0}.{1}:{2}, paramCount={3}", type, m.Name,
                                      domain.HostBaseOf(type), m.ParamCount));
    }
    return m.Method;
}

}  // namespace Script
