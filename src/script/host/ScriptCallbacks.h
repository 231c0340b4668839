#pragma once

#include <memory>
#include <vector>

#include "script/host/CallbackShape.h"
#include "script/lua/LuaDomain.h"

namespace Script {

/// A value of a type that lives above the script host (an HTTP answer, a list
/// view, pointer event data and the like), passed to and from scripts as it
/// is. Each tag makes a type of its own, so that callbacks taking different
/// kinds of thing stay different callback types, each with its own shape.
template <class Tag>
struct StandIn {
    Engine::Value value;
};

using ErrorRecord = StandIn<struct ErrorRecordTag>;
using ListView = StandIn<struct ListViewTag>;
using ListItem = StandIn<struct ListItemTag>;
using GridView = StandIn<struct GridViewTag>;
using GridItem = StandIn<struct GridItemTag>;
using HttpPackageRequest = StandIn<struct HttpPackageRequestTag>;
using HttpPackageResponse = StandIn<struct HttpPackageResponseTag>;
using PointerEvent = StandIn<struct PointerEventTag>;
using TrackEntry = StandIn<struct TrackEntryTag>;
using ItemsDefineRow = StandIn<struct ItemsDefineRowTag>;
using ScriptValue = StandIn<struct ScriptValueTag>;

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

namespace Engine {

template <class Tag>
struct ValueTraits<Script::StandIn<Tag>> {
    static Value To(const Script::StandIn<Tag>& v) { return v.value; }
    static Script::StandIn<Tag> From(const Value& v) { return {v}; }
};

}  // namespace Engine
