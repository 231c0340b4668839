#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Math.h"

namespace Engine {

/// Thrown when a Value is read as a kind it does not hold.
class BadValueCast : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Value;
using ValueList = std::vector<Value>;

/// A shared plain record (a tool choice, a script object, a table row) boxed
/// with its exact type.
struct Boxed {
    std::shared_ptr<void> object;
    const std::type_info* type = nullptr;

    friend bool operator==(const Boxed& a, const Boxed& b) { return a.object == b.object; }
};

/// The one payload type of events, messages, fields and script arguments:
/// nothing, a bool, a number, a text, a vector, a quaternion, a scene object,
/// a boxed record or a list of values. Reading the wrong kind throws.
class Value {
public:
    enum class Kind {
        None,
        Bool,
        Int,
        Float,
        String,
        Vector2,
        Vector3,
        Vector4,
        Quaternion,
        Object,
        Record,
        List
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : m_data(v) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Value(T v)
        : m_data(static_cast<std::int64_t>(v)) {}
    template <class T>
    requires std::is_enum_v<T> Value(T v) : m_data(static_cast<std::int64_t>(v)) {}
    Value(float v) : m_data(static_cast<double>(v)) {}
    Value(double v) : m_data(v) {}
    Value(const char* v) : m_data(std::string(v)) {}
    Value(std::string v) : m_data(std::move(v)) {}
    Value(std::string_view v) : m_data(std::string(v)) {}
    Value(Vector2 v) : m_data(v) {}
    Value(Vector3 v) : m_data(v) {}
    Value(Vector4 v) : m_data(v) {}
    Value(Quaternion v) : m_data(v) {}
    Value(Object* v) : m_data(Ref<Object>(v)) {}
    template <class T>
    Value(const Ref<T>& v) : m_data(Ref<Object>(v)) {}
    explicit Value(Boxed boxed) : m_data(std::move(boxed)) {}
    Value(ValueList v) : m_data(std::make_shared<ValueList>(std::move(v))) {}
    template <class T>
    Value(std::shared_ptr<T> record) {
        if (record) {
            m_data = Boxed{std::move(record), &typeid(T)};
        }
    }

    Kind GetKind() const { return static_cast<Kind>(m_data.index()); }
    bool IsNone() const { return GetKind() == Kind::None; }
    bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::Float; }

    bool AsBool() const;
    std::int64_t AsInt() const;  ///< an integer, or a float with no fraction
    double AsDouble() const;     ///< any number
    const std::string& AsString() const;
    Vector2 AsVector2() const;
    Vector3 AsVector3() const;
    Vector4 AsVector4() const;
    Quaternion AsQuaternion() const;
    const ValueList& AsList() const;
    /// The object, or null when none or destroyed; throws for another kind.
    Object* AsObject() const;
    /// The record when it is exactly a T, null for none; throws for another type.
    template <class T>
    std::shared_ptr<T> AsRecord() const {
        if (IsNone()) {
            return nullptr;
        }
        const Boxed* boxed = std::get_if<Boxed>(&m_data);
        if (!boxed || *boxed->type != typeid(T)) {
            ThrowCast("record");
        }
        return std::static_pointer_cast<T>(boxed->object);
    }
    /// The boxed record, for code that dispatches on its type.
    const Boxed* GetBoxed() const { return std::get_if<Boxed>(&m_data); }

    /// Reads a T: the arithmetic, text, vector, object-reference, list and record forms.
    template <class T>
    T As() const;

    /// The text form: numbers in decimal, booleans as "True"/"False", none as "".
    std::string ToString() const;
    const char* KindName() const;

    bool operator==(const Value& other) const;

private:
    [[noreturn]] void ThrowCast(const char* wanted) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Vector2, Vector3, Vector4,
                 Quaternion, Ref<Object>, Boxed, std::shared_ptr<ValueList>>
        m_data;
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace detail

template <class T>
T Value::As() const {
    if constexpr (std::is_same_v<T, Value>) {
        return *this;
    } else if constexpr (std::is_same_v<T, bool>) {
        return AsBool();
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(AsInt());
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(AsInt());
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(AsDouble());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return AsString();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return AsVector2();
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return AsVector3();
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return AsVector4();
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return AsQuaternion();
    } else if constexpr (detail::IsRef<T>::value) {
        Object* object = AsObject();
        using Target = std::remove_pointer_t<decltype(std::declval<T>().Get())>;
        Target* typed = dynamic_cast<Target*>(object);
        if (object && !typed) {
            ThrowCast(typeid(Target).name());
        }
        return T(typed);
    } else if constexpr (std::is_pointer_v<T>) {
        Object* object = AsObject();
        T typed = dynamic_cast<T>(object);
        if (object && !typed) {
            ThrowCast(typeid(T).name());
        }
        return typed;
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        return AsRecord<typename T::element_type>();
    } else if constexpr (detail::IsVector<T>::value) {
        T result;
        if (IsNone()) {
            return result;
        }
        for (const Value& item : AsList()) {
            result.push_back(item.As<typename T::value_type>());
        }
        return result;
    } else {
        static_assert(sizeof(T) == 0, "Value cannot hold this type");
    }
}

/// The Value form of any type that Value::As reads.
template <class T>
Value ToValue(const T& v) {
    if constexpr (detail::IsVector<T>::value && !std::is_same_v<T, ValueList>) {
        ValueList list;
        list.reserve(v.size());
        for (const auto& item : v) {
            list.push_back(ToValue(item));
        }
        return Value(std::move(list));
    } else {
        return Value(v);
    }
}

}  // namespace Engine
