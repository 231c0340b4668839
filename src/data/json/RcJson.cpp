/*
 * Turns JSON text into engine values, steered by a JsonTarget that says which type is wanted.
 * ReadValue picks a reader by the kind of the JSON value, and the array and object readers call it
 * again for their contents, so nesting in the text becomes recursion here. The strict flag travels
 * down with it. The state shared between calls is a cache of field maps, one per record type.
 */
#include "data/json/RcJson.h"

#include <fmt/format.h>

#include "core/log/Console.h"

namespace Oru {
namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

/// The empty value a field takes when it is set to none.
Engine::Value EmptyOf(const Engine::FieldType& type) {
    switch (type.kind) {
        case Engine::FieldKind::Bool:
            return false;
        case Engine::FieldKind::Int:
        case Engine::FieldKind::Enum:
            return 0;
        case Engine::FieldKind::Float:
            return 0.0;
        case Engine::FieldKind::String:
            return std::string();
        case Engine::FieldKind::List:
            return Engine::ValueList{};
        default:
            return Engine::Value();
    }
}

// Compares exact types, so an unsigned or 16-bit type gives Other, which ReadNumber does not
// convert. long long is tested beside int64_t because on some platforms they are distinct types of
// the same width.
JsonTarget::Kind NumberKind(const std::type_info& type) {
    if (type == typeid(std::int32_t)) {
        return JsonTarget::Kind::Int32;
    }
    if (type == typeid(std::int64_t) || type == typeid(long long)) {
        return JsonTarget::Kind::Int64;
    }
    if (type == typeid(float)) {
        return JsonTarget::Kind::Float;
    }
    if (type == typeid(double)) {
        return JsonTarget::Kind::Double;
    }
    return JsonTarget::Kind::Other;
}

// The field kind does not tell int32 from int64 or float from double, so the C++ type decides. A
// null type, an undescribed record or a list inside a list does not fail here but ends as Other
// where the type is needed.
JsonTarget TargetOf(Engine::FieldKind kind, const std::type_info* type) {
    switch (kind) {
        case Engine::FieldKind::Bool:
            return JsonTarget::Of(JsonTarget::Kind::Bool, "bool");
        case Engine::FieldKind::Int:
        case Engine::FieldKind::Float:
            return JsonTarget::Of(type ? NumberKind(*type) : JsonTarget::Kind::Other,
                                  type ? type->name() : "");
        case Engine::FieldKind::Enum:
            return JsonTarget::Of(JsonTarget::Kind::Enum, type ? type->name() : "enum");
        case Engine::FieldKind::String:
            return JsonTarget::Of(JsonTarget::Kind::Text, "string");
        case Engine::FieldKind::Record:
            if (const Engine::TypeInfo* info = type ? Engine::Types::Find(*type) : nullptr) {
                return JsonTarget::RecordOf(*info);
            }
            break;
        default:
            break;
    }
    return JsonTarget::Of(JsonTarget::Kind::Other, type ? type->name() : "");
}

}  // namespace

JsonTarget JsonTarget::Of(Kind kind, std::string name) {
    JsonTarget target;
    target.kind = kind;
    target.name = std::move(name);
    return target;
}

JsonTarget JsonTarget::ListOf(JsonTarget element, Kind kind) {
    JsonTarget target;
    target.kind = kind;
    // The name is built before the element is moved away; afterwards its string would be
    // moved-from.
    target.name = fmt::format("List<{}>", element.name);
    target.element = std::make_shared<const JsonTarget>(std::move(element));
    return target;
}

JsonTarget JsonTarget::RecordOf(const Engine::TypeInfo& type) {
    JsonTarget target;
    target.kind = Kind::Record;
    // Only the address is kept, so the type description must outlive the target.
    target.record = &type;
    target.name = type.name;
    return target;
}

JsonTarget JsonTarget::OfField(const Engine::FieldType& type) {
    if (type.kind == Engine::FieldKind::List) {
        // For a list, type.target is the type of the elements, not of the list.
        return ListOf(TargetOf(type.element, type.target));
    }
    return TargetOf(type.kind, type.kind == Engine::FieldKind::Record ? type.target : type.cppType);
}

Engine::Value rcjson::ToObject(const std::string& jsondata, const JsonTarget& type) {
    // Stays outside the try: if parsing throws, there is no document to dispose of.
    std::shared_ptr<Document> document = Document::Parse(jsondata);
    try {
        Engine::Value value = ReadValue(type, document->Root());
        // Must follow the reading, since JSON values refuse use once their document is disposed.
        document->Dispose();
        return value;
    } catch (...) {
        document->Dispose();
        throw;
    }
}

// JSON null gives none for every target, strict or not, and text is returned as text whatever the
// target.
Engine::Value rcjson::ReadValue(const JsonTarget& type, const JsonValue& vread, bool strict) {
    if (vread.IsNull()) {
        return {};
    }
    if (vread.IsNumber()) {
        return ReadNumber(type, vread, strict);
    }
    if (vread.IsString()) {
        return vread.ToString();
    }
    if (vread.IsArray()) {
        return ReadArray(type, vread, strict);
    }
    if (vread.IsObject()) {
        return ReadObject(type, vread, strict);
    }
    if (vread.IsBool()) {
        return ReadBool(type, vread, strict);
    }
    return {};
}

// Without strict, true for an int field gives none, which ReadObject then stores as 0.
Engine::Value rcjson::ReadBool(const JsonTarget& type, const JsonValue& value, bool strict) {
    if (type.kind == JsonTarget::Kind::Bool) {
        return value.ToBool();
    }
    if (strict) {
        throw Engine::BadValueCast(fmt::format("a JSON boolean cannot be read as {}", type.name));
    }
    return {};
}

Engine::Value rcjson::ReadNumber(const JsonTarget& type, const JsonValue& value, bool strict) {
    switch (type.kind) {
        case JsonTarget::Kind::Int32:
        case JsonTarget::Kind::Enum:
            if (value.IsInt()) {
                return value.ToInt();
            }
            // Reached only by numbers outside the int range: 4294967297 becomes 1 and 3000000000
            // becomes -1294967296.
            if (value.IsLong()) {
                // Beyond 32 bits the value wraps to its low half, as stored tables expect.
                return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.ToLong()));
            }
            break;
        case JsonTarget::Kind::Int64:
            if (value.IsLong()) {
                return value.ToLong();
            }
            break;
        case JsonTarget::Kind::Float:
            if (value.IsFloat()) {
                return value.ToFloat();
            }
            // Takes whole numbers written without a decimal point, such as 3, which becomes 3.0.
            if (value.IsInt()) {
                return static_cast<float>(value.ToInt());
            }
            break;
        case JsonTarget::Kind::Double:
            if (value.IsDouble()) {
                return value.ToDouble();
            }
            if (value.IsInt()) {
                return static_cast<double>(value.ToInt());
            }
            break;
        default:
            break;
    }
    // Reached when no conversion matched, for example 1.5 for an int target.
    if (strict) {
        throw Engine::BadValueCast(fmt::format("the JSON number cannot be read as {}", type.name));
    }
    // Console lines only: a stray number in a table is not worth the log file.
    Oru::Console::Info(fmt::format("isInt :{}  isLong :{}  isFloat:{} isDouble:{}   {}",
                                   TrueFalse(value.IsInt()), TrueFalse(value.IsLong()),
                                   TrueFalse(value.IsFloat()), TrueFalse(value.IsDouble()), type.name));
    Oru::Console::Error("ReadValue no gess type:" + type.name);
    return {};
}

Engine::Value rcjson::ReadArray(const JsonTarget& type, const JsonValue& value, bool strict) {
    const JsonTarget* element = getEMType(type);
    // Throws even without strict, because there is no element type to read the items as.
    if (!element) {
        throw Engine::BadValueCast(fmt::format("a JSON array cannot be read as {}", type.name));
    }
    int count = value.Size();
    // An empty array reads as none; ReadObject turns that into an empty list for a list field, but
    // a direct caller gets the none.
    if (count == 0) {
        return {};
    }
    Engine::ValueList items;
    items.reserve(static_cast<std::size_t>(count));
    std::shared_ptr<JsonArray> array = value.GetArray();
    for (JsonValue item : *array) {
        // Null items are stored as none, so positions hold: [1, null, 3] gives three values.
        items.push_back(ReadValue(*element, item, strict));
    }
    array->Dispose();
    return items;
}

Engine::Value rcjson::ReadObject(const JsonTarget& type, const JsonValue& value, bool strict) {
    // A mismatch throws with or without strict, as for arrays.
    if (type.kind != JsonTarget::Kind::Record || !type.record || !type.record->createRecord) {
        throw Engine::BadValueCast(fmt::format("a JSON object cannot be read as {}", type.name));
    }
    Engine::Value instance = type.record->createRecord();
    // A raw pointer into the boxed record, usable only while instance keeps the box alive.
    void* object = instance.GetBoxed()->object.get();
    // Nested records may add to the cache during the loop; the reference survives because std::map
    // does not move its entries.
    const auto& members = MembersOf(*type.record);
    std::shared_ptr<JsonObject> view = value.GetObject();
    try {
        for (const auto& [name, member] : view->Members()) {
            auto field = members.find(*name);
            // Unknown names are skipped, and fields the text does not mention keep what
            // createRecord gave them.
            if (field == members.end()) {
                continue;
            }
            Engine::Value read = ReadValue(JsonTarget::OfField(field->second->type), member, strict);
            // A null member does overwrite its field: a text field becomes an empty string instead
            // of keeping its initial value.
            field->second->set(object, read.IsNone() ? EmptyOf(field->second->type) : read);
        }
    } catch (...) {
        // The view returns to its pool on failure too, and the half-filled instance is dropped.
        view->Dispose();
        throw;
    }
    view->Dispose();
    return instance;
}

const JsonTarget* rcjson::getEMType(const JsonTarget& type) {
    bool sequence = type.kind == JsonTarget::Kind::Array || type.kind == JsonTarget::Kind::List;
    return sequence ? type.element.get() : nullptr;
}

// Caches pointers into type.fields under the type's address, so the type must stay in place and
// its fields unchanged after the first read.
const std::map<std::string, const Engine::FieldInfo*>& rcjson::MembersOf(const Engine::TypeInfo& type) {
    auto found = _typeMap.find(&type);
    if (found != _typeMap.end()) {
        return found->second;
    }
    std::map<std::string, const Engine::FieldInfo*> members;
    for (const Engine::FieldInfo& field : type.fields) {
        if (field.set && field.address) {
            // For a repeated name, emplace keeps the first field.
            members.emplace(field.name, &field);
        }
    }
    // The assignment yields the stored map, so the returned reference is to the cache, not to the
    // local.
    return _typeMap[&type] = std::move(members);
}

}  // namespace Oru
