#pragma once

#include <memory>
#include <vector>

#include "script/host/CallbackShape.h"
#include "script/lua/LuaDomain.h"

namespace Script {

/// The callback signatures and converters every domain registers, in order.
class ScriptCallbacks {
public:
    struct Row {
        int number;
        std::shared_ptr<const CallbackShape> shape;
    };
    /// The 42 rows: 24 signatures and 18 converters.
    static const std::vector<Row>& Table();
    static void Register(LuaDomain& domain);
};

}  // namespace Script
