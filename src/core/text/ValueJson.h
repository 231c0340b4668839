#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/Value.h"

namespace Engine {
class TypeInfo;
}

namespace Oru {

/// Writes a Value as JSON text: records through their type description (the
/// described fields by name), vectors and quaternions as objects with "x",
/// "y", "z" (and "w"), enumerations as numbers, scene objects as their name,
/// lists as arrays. Numbers that are not finite have no JSON form and are
/// written as 0. Reading is the reverse for described records: members are
/// matched to fields by name, missing members leave their field as made, and
/// fields of kinds that have no JSON form (scene objects, content, events)
/// are neither written nor read.
class ValueJson {
public:
    /// Thrown for text that is no JSON, or whose shape does not fit the record.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static std::string ToJson(const Engine::Value& value);
    /// A new record of `type` filled from the JSON object `text`.
    static Engine::Value FromJson(std::string_view text, const Engine::TypeInfo& type);
    /// Whether a record of this type has a description the writer can follow.
    static bool IsSerializable(const std::type_info& type);
};

}  // namespace Oru
