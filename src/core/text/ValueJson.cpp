/*
 * Writes engine values as JSON and reads records back, led by the reflected field descriptions.
 * ToJson walks a value through WriteValue, which calls itself for list items and for record fields
 * through WriteRecord. FromJson parses the text and gives the root to ReadRecord, which creates a
 * record and fills it through ReadField and ReadAs, the latter returning to ReadRecord for nested
 * records. Both directions use IsStored, so they agree on which fields take part. Reading errors
 * are thrown as ValueJson::Error.
 */
#include "core/text/ValueJson.h"

#include <cmath>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/reflect/Type.h"

namespace Oru {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
using Json = rapidjson::Value;

/// Nesting deeper than this is refused rather than followed.
constexpr int kMaximumDepth = 256;

/// Fields of these kinds hold state that JSON can carry.
bool IsStored(const Engine::FieldInfo& field) {
    switch (field.type.kind) {
        case Engine::FieldKind::ObjectRef:
        case Engine::FieldKind::Resource:
        case Engine::FieldKind::Event:
        case Engine::FieldKind::Custom:
            return false;
        default:
            // WriteRecord calls get without a further check, so a field without a getter has to be
            // turned away here.
            return field.get && field.address;
    }
}

void WriteValue(Writer& writer, const Engine::Value& value);

void WriteText(Writer& writer, const std::string& text) {
    // The explicit length keeps text with embedded zero characters whole.
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void WriteNumber(Writer& writer, double number) {
    // JSON has no form for NaN or infinity, and the writer by default refuses them, which would
    // leave a key without its value. They are written as 0.
    writer.Double(std::isfinite(number) ? number : 0.0);
}

void WriteComponents(Writer& writer, const float* components, int count) {
    // There are four names, so count must not exceed 4.
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    writer.StartObject();
    for (int i = 0; i < count; ++i) {
        writer.Key(kNames[i]);
        WriteNumber(writer, components[i]);
    }
    writer.EndObject();
}

void WriteRecord(Writer& writer, const Engine::Boxed& boxed) {
    const Engine::TypeInfo* type = Engine::Types::Find(*boxed.type);
    writer.StartObject();
    // A record type without a description is still written, as an empty object.
    if (type) {
        for (const Engine::FieldInfo& field : type->fields) {
            if (!IsStored(field)) {
                continue;
            }
            writer.Key(field.name.c_str());
            WriteValue(writer, field.get(boxed.object.get()));
        }
    }
    writer.EndObject();
}

void WriteValue(Writer& writer, const Engine::Value& value) {
    using Kind = Engine::Value::Kind;
    switch (value.GetKind()) {
        case Kind::None:
            writer.Null();
            return;
        case Kind::Bool:
            writer.Bool(value.AsBool());
            return;
        case Kind::Int:
            writer.Int64(value.AsInt());
            return;
        case Kind::Float:
            WriteNumber(writer, value.AsDouble());
            return;
        case Kind::String:
            WriteText(writer, value.AsString());
            return;
        case Kind::Vector2: {
            Engine::Vector2 v = value.AsVector2();
            // Passing the address of x relies on the components lying next to each other in
            // memory, in the order x, y, z, w.
            WriteComponents(writer, &v.x, 2);
            return;
        }
        case Kind::Vector3: {
            Engine::Vector3 v = value.AsVector3();
            WriteComponents(writer, &v.x, 3);
            return;
        }
        case Kind::Vector4: {
            Engine::Vector4 v = value.AsVector4();
            WriteComponents(writer, &v.x, 4);
            return;
        }
        case Kind::Quaternion: {
            Engine::Quaternion q = value.AsQuaternion();
            // The copy sets the order x, y, z, w, whatever the quaternion's own layout.
            float components[] = {q.x, q.y, q.z, q.w};
            WriteComponents(writer, components, 4);
            return;
        }
        case Kind::Object:
            if (Engine::Object* object = value.AsObject()) {
                // Only the name is written; the object's state does not enter the text.
                WriteText(writer, object->Name());
            } else {
                writer.Null();
            }
            return;
        case Kind::Record:
            WriteRecord(writer, *value.GetBoxed());
            return;
        case Kind::List:
            writer.StartArray();
            for (const Engine::Value& item : value.AsList()) {
                WriteValue(writer, item);
            }
            writer.EndArray();
            return;
    }
}

Engine::Value ReadRecord(const Json& json, const Engine::TypeInfo& type, int depth);

float Component(const Json& object, const char* name) {
    auto member = object.FindMember(name);
    if (member == object.MemberEnd()) {
        // A missing component counts as 0, so {"x":1} read as a Vector3 gives (1, 0, 0). One that
        // is present but null is no number and throws.
        return 0;
    }
    if (!member->value.IsNumber()) {
        throw ValueJson::Error(std::string("the component ") + name + " is no number");
    }
    return static_cast<float>(member->value.GetDouble());
}

// Has to run before the matching rapidjson getter, because those assert the type instead of
// reporting a mismatch.
void Expect(bool holds, const char* wanted) {
    if (!holds) {
        throw ValueJson::Error(std::string("expected ") + wanted);
    }
}

Engine::Value ReadAs(const Json& json, Engine::FieldKind kind, const std::type_info* target, int depth) {
    using Kind = Engine::FieldKind;
    if (json.IsNull()) {
        // Null reads as None for each kind handled here; ReadRecord then leaves the field as it
        // was created.
        return {};
    }
    switch (kind) {
        case Kind::Bool:
            Expect(json.IsBool(), "a boolean");
            return json.GetBool();
        case Kind::Int:
        case Kind::Enum:
            // A number written with a fraction, even 1.0, is held as a double and refused here,
            // whereas the Float case also accepts whole numbers.
            Expect(json.IsInt64(), "an integer");
            return json.GetInt64();
        case Kind::Float:
            Expect(json.IsNumber(), "a number");
            return json.GetDouble();
        case Kind::String:
            Expect(json.IsString(), "a text");
            return std::string(json.GetString(), json.GetStringLength());
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Vector4:
        case Kind::Quaternion: {
            Expect(json.IsObject(), "an object of components");
            float x = Component(json, "x"), y = Component(json, "y");
            if (kind == Kind::Vector2) {
                return Engine::Vector2(x, y);
            }
            float z = Component(json, "z");
            if (kind == Kind::Vector3) {
                return Engine::Vector3(x, y, z);
            }
            float w = Component(json, "w");
            // The quaternion constructor takes w first, unlike the Vector4 one.
            return kind == Kind::Vector4 ? Engine::Value(Engine::Vector4(x, y, z, w))
                                         : Engine::Value(Engine::Quaternion(w, x, y, z));
        }
        case Kind::Record: {
            // The kind alone does not say which record to build; target names the type whose
            // description is looked up.
            const Engine::TypeInfo* type = target ? Engine::Types::Find(*target) : nullptr;
            if (!type) {
                throw ValueJson::Error("a record field without a description");
            }
            return ReadRecord(json, *type, depth + 1);
        }
        default:
            return {};
    }
}

Engine::Value ReadField(const Json& json, const Engine::FieldType& type, int depth) {
    if (type.kind != Engine::FieldKind::List) {
        return ReadAs(json, type.kind, type.target, depth);
    }
    if (json.IsNull()) {
        // A null list becomes an empty list, not None, so it replaces whatever the created record
        // held in that field.
        return Engine::ValueList{};
    }
    Expect(json.IsArray(), "an array");
    Engine::ValueList items;
    items.reserve(json.Size());
    for (const Json& item : json.GetArray()) {
        // A list adds a level of its own: a record directly in a field of the root has depth 1,
        // one inside a list field has depth 2. A null item stays in the list as None.
        items.push_back(ReadAs(item, type.element, type.target, depth + 1));
    }
    return items;
}

Engine::Value ReadRecord(const Json& json, const Engine::TypeInfo& type, int depth) {
    // The root has depth 0, so depth 256 is still read and 257 throws. This bounds the recursion
    // through ReadAs and ReadField.
    if (depth > kMaximumDepth) {
        throw ValueJson::Error("records nested too deep");
    }
    if (!json.IsObject()) {
        throw ValueJson::Error("expected an object for " + type.name);
    }
    if (!type.createRecord) {
        throw ValueJson::Error(type.name + " cannot be made from JSON");
    }
    Engine::Value record = type.createRecord();
    // The setters below write through this pointer into the object that record holds, so the
    // finished record already contains them.
    void* object = record.GetBoxed()->object.get();
    // The loop follows the described fields, not the JSON members, so unknown members are ignored
    // and a missing one leaves the field as createRecord made it.
    for (const Engine::FieldInfo& field : type.fields) {
        auto member = json.FindMember(field.name.c_str());
        if (member == json.MemberEnd() || !IsStored(field) || !field.set) {
            continue;
        }
        Engine::Value read = ReadField(member->value, field.type, depth);
        // None comes from a null member, and skipping it keeps the created value.
        if (!read.IsNone()) {
            field.set(object, read);
        }
    }
    return record;
}

}  // namespace

std::string ValueJson::ToJson(const Engine::Value& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    WriteValue(writer, value);
    return {buffer.GetString(), buffer.GetSize()};
}

bool ValueJson::IsSerializable(const std::type_info& type) {
    const Engine::TypeInfo* info = Engine::Types::Find(type);
    // The same two conditions that reading needs: a description to find the fields and a
    // createRecord to make the object.
    return info && info->createRecord;
}

Engine::Value ValueJson::FromJson(std::string_view text, const Engine::TypeInfo& type) {
    rapidjson::Document document;
    // Iterative parsing: deep nesting costs heap, not stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        throw Error(std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()));
    }
    // The root must be an object; valid JSON such as an array, a number or null throws in
    // ReadRecord.
    return ReadRecord(document, type, 0);
}

}  // namespace Oru
