#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"

namespace Zel {

/// Named values in the order they were added; a Value holding a
/// shared_ptr<JsonObject> nests one inside another.
using JsonObject = std::vector<std::pair<std::string, Engine::Value>>;

/// Writes named values and lists as compact JSON-like text: "{ "a": 1 }",
/// "[ 1, 2 ]". A text that reads as a 32-bit integer, a decimal number or
/// true/false (any case) is written bare; other texts and the keys are quoted
/// with quotes, backslashes and control characters escaped. List elements
/// other than nested objects and lists are written as their bare text.
class JsonUtils {
public:
    /// "NULL" for a missing object.
    static std::string ToJsonString(const JsonObject* parameters);
    static std::string ToJsonString(const JsonObject& parameters) { return ToJsonString(&parameters); }
    static std::string ToJsonString(const Engine::ValueList& array);
};

}  // namespace Zel
