#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/json/Json.h"
#include "engine/base/Value.h"
#include "engine/reflect/TypeBuilder.h"

namespace Oru {

/// What a JSON value is read as.
struct JsonTarget {
    enum class Kind { Bool, Int32, Enum, Int64, Float, Double, Text, Array, List, Record, Other };

    Kind kind = Kind::Other;
    /// The element type of an array or list.
    std::shared_ptr<const JsonTarget> element;
    /// The described record type.
    const Engine::TypeInfo* record = nullptr;
    /// The full name, for messages.
    std::string name;

    static JsonTarget Of(Kind kind, std::string name);
    static JsonTarget ListOf(JsonTarget element, Kind kind = Kind::List);
    static JsonTarget RecordOf(const Engine::TypeInfo& type);
    /// The target of a described field; Other for kinds the reader does not fill.
    static JsonTarget OfField(const Engine::FieldType& type);
    template <class T>
    static JsonTarget RecordOf() {
        return RecordOf(Engine::Types::Of<T>());
    }
};

/// Reads JSON text into typed values: numbers, texts, lists and described
/// records, field by field. JSON true and false read as booleans for a bool
/// target and as none for any other. Main thread only: the member maps of record types are
/// worked out once and cached.
class rcjson {
public:
    /// The value of the text read as `type`, or none. Throws DocumentParseError
    /// for invalid JSON and Engine::BadValueCast when a member's value cannot
    /// be stored in its field.
    static Engine::Value ToObject(const std::string& jsondata, const JsonTarget& type);
    template <class T>
    static std::shared_ptr<T> ToObject(const std::string& jsondata) {
        return ToObject(jsondata, JsonTarget::RecordOf<T>()).template AsRecord<T>();
    }
    /// One value read as `type`. `strict` (the table mapper) refuses instead
    /// of reading as none a number or boolean that the target cannot take.
    static Engine::Value ReadValue(const JsonTarget& type, const JsonValue& vread, bool strict = false);
    /// The element type of a list or array, or null.
    static const JsonTarget* getEMType(const JsonTarget& type);

private:
    static Engine::Value ReadNumber(const JsonTarget& type, const JsonValue& value, bool strict);
    static Engine::Value ReadBool(const JsonTarget& type, const JsonValue& value, bool strict);
    static Engine::Value ReadArray(const JsonTarget& type, const JsonValue& value, bool strict);
    static Engine::Value ReadObject(const JsonTarget& type, const JsonValue& value, bool strict);
    static const std::map<std::string, const Engine::FieldInfo*>& MembersOf(const Engine::TypeInfo& type);

    static inline std::map<const Engine::TypeInfo*, std::map<std::string, const Engine::FieldInfo*>> _typeMap;
};

}  // namespace Oru
