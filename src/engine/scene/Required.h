#pragma once

#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/base/Value.h"
#include "engine/scene/Node.h"

namespace Engine {

/// Thrown when a node lacks a component that code cannot go on without: a
/// mistake in content or in a script, which the fault guard reports.
class MissingComponent : public DeadReference {
public:
    using DeadReference::DeadReference;
};

/// Throws MissingComponent naming the node's path and the type.
[[noreturn]] void ThrowMissingComponent(const Node& node, const std::type_info& type);
/// Throws BadValueCast for a payload of none where a record of `type` is needed.
[[noreturn]] void ThrowMissingRecord(const std::type_info& type);

/// The node's component of type T, for code that cannot go on without it.
template <class T>
T& RequireComponent(const Node& node) {
    if (T* found = node.GetComponent<T>()) {
        return *found;
    }
    ThrowMissingComponent(node, typeid(T));
}

/// Throws DeadReference for the empty value that `what` names.
[[noreturn]] void ThrowMissingValue(std::string_view what);

/// What a field, a load or a list must hold, such as a template to instantiate:
/// an empty one is a mistake in content or in a script, which the fault guard reports.
template <class T>
T& Require(const std::shared_ptr<T>& value, std::string_view what) {
    if (!value) {
        ThrowMissingValue(what);
    }
    return *value;
}

/// As Require, for a scene object passed by pointer, which may be null or, as a
/// script passes it, already destroyed.
template <class T>
T& Require(T* object, std::string_view what) {
    if (!object) {
        ThrowMissingValue(what);
    }
    return *object;
}

/// The record a payload must hold: as Value::AsRecord, but a payload of none
/// throws BadValueCast too, naming the record wanted.
template <class T>
std::shared_ptr<T> RequireRecord(const Value& payload) {
    if (std::shared_ptr<T> record = payload.AsRecord<T>()) {
        return record;
    }
    ThrowMissingRecord(typeid(T));
}

}  // namespace Engine
