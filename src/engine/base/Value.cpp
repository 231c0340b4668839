/*
 * Reads, prints and compares a value that holds one of several kinds. A getter accepts its own
 * kind and at most a few that convert plainly, such as a whole float read as an int; any other
 * kind ends in a BadValueCast that names both kinds. ToString and the equality test are built on
 * these getters.
 */
#include "engine/base/Value.h"

#include <cmath>

#include <fmt/format.h>

namespace Engine {

namespace {
// Indexed by the variant's index, so the names must stay in the order of its alternatives.
constexpr const char* kKindNames[] = {"none",    "bool",    "int",        "float",  "string", "vector2",
                                      "vector3", "vector4", "quaternion", "object", "record", "list"};
}

const char* Value::KindName() const {
    return kKindNames[m_data.index()];
}

// Throws on every call, which is why the getters need no return after it.
void Value::ThrowCast(const char* wanted) const {
    throw BadValueCast(fmt::format("value of kind {} read as {}", KindName(), wanted));
}

bool Value::AsBool() const {
    if (const bool* v = std::get_if<bool>(&m_data)) {
        return *v;
    }
    ThrowCast("bool");
}

std::int64_t Value::AsInt() const {
    if (const std::int64_t* v = std::get_if<std::int64_t>(&m_data)) {
        return *v;
    }
    // The finite test is needed because infinity equals its own truncation. 3.0 reads as 3, while
    // 3.5 throws.
    if (const double* v = std::get_if<double>(&m_data); v && std::isfinite(*v) && std::trunc(*v) == *v) {
        return static_cast<std::int64_t>(*v);
    }
    ThrowCast("int");
}

double Value::AsDouble() const {
    if (const double* v = std::get_if<double>(&m_data)) {
        return *v;
    }
    if (const std::int64_t* v = std::get_if<std::int64_t>(&m_data)) {
        return static_cast<double>(*v);
    }
    ThrowCast("float");
}

const std::string& Value::AsString() const {
    if (const std::string* v = std::get_if<std::string>(&m_data)) {
        return *v;
    }
    ThrowCast("string");
}

Vector2 Value::AsVector2() const {
    if (const Vector2* v = std::get_if<Vector2>(&m_data)) {
        return *v;
    }
    ThrowCast("vector2");
}

Vector3 Value::AsVector3() const {
    if (const Vector3* v = std::get_if<Vector3>(&m_data)) {
        return *v;
    }
    if (const Vector2* v = std::get_if<Vector2>(&m_data)) {
        // A vector2 widens with z at 0; the other vector getters accept only their own kind.
        return {v->x, v->y, 0.0f};
    }
    ThrowCast("vector3");
}

Vector4 Value::AsVector4() const {
    if (const Vector4* v = std::get_if<Vector4>(&m_data)) {
        return *v;
    }
    ThrowCast("vector4");
}

Quaternion Value::AsQuaternion() const {
    if (const Quaternion* v = std::get_if<Quaternion>(&m_data)) {
        return *v;
    }
    ThrowCast("quaternion");
}

const ValueList& Value::AsList() const {
    if (const auto* v = std::get_if<std::shared_ptr<ValueList>>(&m_data)) {
        // The reference points into the shared list, so it is good only while some value still
        // holds that list.
        return **v;
    }
    ThrowCast("list");
}

Object* Value::AsObject() const {
    // None reads as a null object, and so does a reference whose target is gone, so callers cannot
    // tell the two apart by the result.
    if (IsNone()) {
        return nullptr;
    }
    if (const Ref<Object>* v = std::get_if<Ref<Object>>(&m_data)) {
        return v->Get();
    }
    ThrowCast("object");
}

std::string Value::ToString() const {
    // Switching on the kind first means each getter below meets its own kind and does not throw.
    switch (GetKind()) {
        case Kind::None:
            return "";
        case Kind::Bool:
            return AsBool() ? "True" : "False";
        case Kind::Int:
            return std::to_string(AsInt());
        case Kind::Float:
            // Prints the shortest text that reads back as the same number, so 0.1 gives "0.1".
            return fmt::format("{}", AsDouble());
        case Kind::String:
            return AsString();
        case Kind::Vector2: {
            Vector2 v = AsVector2();
            return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
        }
        case Kind::Vector3: {
            Vector3 v = AsVector3();
            return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
        }
        case Kind::Vector4: {
            Vector4 v = AsVector4();
            return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z, v.w);
        }
        case Kind::Quaternion: {
            Quaternion q = AsQuaternion();
            return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
        }
        case Kind::Object: {
            Object* object = AsObject();
            return object ? object->Name() : "null";
        }
        case Kind::Record:
            return GetBoxed()->type->name();
        case Kind::List: {
            std::string text = "[";
            for (const Value& item : AsList()) {
                text += (text.size() > 1 ? ", " : "") + item.ToString();
            }
            return text + "]";
        }
    }
    return "";
}

bool Value::operator==(const Value& other) const {
    // Int and float compare by amount, so 1 equals 1.0 although their kinds differ.
    if (IsNumber() && other.IsNumber()) {
        return AsDouble() == other.AsDouble();
    }
    if (m_data.index() != other.m_data.index()) {
        return false;
    }
    if (GetKind() == Kind::List) {
        // Compares item by item with this same operator, so a list of 1 equals a list of 1.0.
        // Comparing m_data would only ask whether both share one list.
        return AsList() == other.AsList();
    }
    // Objects compare by handle here, so references to two different destroyed objects stay
    // unequal although both read as null.
    return m_data == other.m_data;
}

}  // namespace Engine
