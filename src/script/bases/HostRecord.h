#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"

namespace Script {

/// Base of the plain (non-scene) host classes that script classes may derive
/// from: behaviour objects, views, creatures, messages. Such records travel
/// in a Value boxed as their own described type and are read back as any of
/// their bases.
class HostRecord {
public:
    virtual ~HostRecord() = default;
    /// The text form: the full name of the object's described type. The host
    /// half of a script object answers the script class's own.
    virtual std::string ToString() const;
};

namespace HostRecords {

using Upcast = HostRecord* (*)(void*);

/// Makes boxed records of T readable as any of T's HostRecord bases.
void Declare(const std::type_info& type, Upcast upcast);
template <class T>
void Declare() {
    Declare(typeid(T), [](void* p) -> HostRecord* { return static_cast<T*>(p); });
}
/// The record behind a boxed value whose type was declared, or null.
HostRecord* Find(const Engine::Boxed& boxed);

template <class T>
std::shared_ptr<T> Unbox(const Engine::Value& value) {
    if (value.IsNone()) {
        return nullptr;
    }
    const Engine::Boxed* boxed = value.GetBoxed();
    if (boxed && *boxed->type == typeid(T)) {
        return std::static_pointer_cast<T>(boxed->object);
    }
    if (boxed) {
        if (T* typed = dynamic_cast<T*>(Find(*boxed))) {
            return std::shared_ptr<T>(boxed->object, typed);
        }
    }
    throw Engine::BadValueCast(std::string("value of kind ") + value.KindName() + " read as " +
                               typeid(T).name());
}

}  // namespace HostRecords
}  // namespace Script

namespace Engine {

/// Host records read polymorphically: a script creature passes where a
/// behaviour object is wanted.
template <class T>
requires std::is_base_of_v<Script::HostRecord, T>
struct ValueTraits<std::shared_ptr<T>> {
    static Value To(const std::shared_ptr<T>& v) {
        Script::HostRecords::Declare<T>();
        return Value(v);
    }
    static std::shared_ptr<T> From(const Value& v) { return Script::HostRecords::Unbox<T>(v); }
};

/// A text argument viewed in place: valid while the call's arguments live.
template <>
struct ValueTraits<std::string_view> {
    static Value To(std::string_view v) { return Value(std::string(v)); }
    static std::string_view From(const Value& v) { return v.AsString(); }
};

/// Byte buffers pass to scripts as strings.
template <>
struct ValueTraits<Bytes> {
    static Value To(const Bytes& v) { return Value(std::string(v.begin(), v.end())); }
    static Bytes From(const Value& v) {
        if (v.IsNone()) {
            return {};
        }
        if (v.GetKind() == Value::Kind::List) {
            return v.As<Bytes>();
        }
        const std::string& text = v.AsString();
        return Bytes(text.begin(), text.end());
    }
};

}  // namespace Engine
