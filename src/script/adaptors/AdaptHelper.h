#pragma once

#include <string>

#include "script/lua/LuaDomain.h"

namespace Script {

/// Finds the script methods that the table-driven adaptors forward to.
class AdaptHelper {
public:
    /// One entry of an adaptor's method table.
    struct AdaptMethod {
        std::string Name;
        int ParamCount = 0;
        ScriptObject Method;  ///< found on first use
    };

    /// The method of the object's script class (inherited included) named
    /// `m.Name` taking `m.ParamCount` parameters, cached in `m`. Throws
    /// "can't find the method: TYPE.NAME:HOSTBASE, paramCount=N" when there is none.
    static ScriptObject GetMethod(LuaDomain& domain, const ScriptRef& instance, AdaptMethod& m);
};

}  // namespace Script
