/*
 * Turns C++ classes into run-time descriptions: templates work out a member's kind at compile time
 * and wrap access to it in closures over void* and Value. Types::Register declares an entry and
 * hands a TypeBuilder for it to the class's Describe, whose calls fill in fields, methods and
 * factories. ValueTraits converts values on their way in and out, TypeOf supplies the type data
 * and RemapOf the re-pointing of references. The member closures cast their void* straight to T*,
 * so callers must pass the address of the T itself, which is what fromObject returns.
 */
#pragma once

#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "engine/reflect/Type.h"

namespace Engine {

/// Conversions of a field or argument type to and from Value. Specialise it
/// for a type that Value does not hold directly.
template <class T>
struct ValueTraits {
    static Value To(const T& v) { return ToValue(v); }
    static T From(const Value& v) { return v.As<T>(); }
};

/// An optional argument: none is absent.
template <class T>
struct ValueTraits<std::optional<T>> {
    // Both directions go through ValueTraits<T>, so a specialisation for T also serves
    // std::optional<T>.
    static Value To(const std::optional<T>& v) { return v ? ValueTraits<T>::To(*v) : Value(); }
    static std::optional<T> From(const Value& v) {
        return v.IsNone() ? std::nullopt : std::optional<T>(ValueTraits<T>::From(v));
    }
};

}  // namespace Engine

#include "engine/reflect/CallbackValues.h"

namespace Engine {

namespace detail {

// Takes X out of Ref<X>, for the casts and typeid below; void for a type that is not a Ref.
template <class T>
struct RefTarget {
    using type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
    using type = T;
};

// The first match wins. What no branch knows becomes Custom, including types that TypeOf then
// refines to Event.
template <class T>
constexpr FieldKind KindOf() {
    // Must come before the integral test: bool is an integral type too and would come out as Int.
    if constexpr (std::is_same_v<T, bool>) {
        return FieldKind::Bool;
    } else if constexpr (std::is_enum_v<T>) {
        return FieldKind::Enum;
    } else if constexpr (std::is_integral_v<T>) {
        return FieldKind::Int;
    } else if constexpr (std::is_floating_point_v<T>) {
        return FieldKind::Float;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return FieldKind::String;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return FieldKind::Vector2;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return FieldKind::Vector3;
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return FieldKind::Vector4;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return FieldKind::Quaternion;
    } else if constexpr (IsRef<T>::value) {
        return FieldKind::ObjectRef;
    } else if constexpr (IsSharedPtr<T>::value) {
        // A shared_ptr to something outside the Object hierarchy is a plain record. TypeOf
        // overrides either answer when the pointee is a resource.
        return std::is_base_of_v<Object, typename T::element_type> ? FieldKind::ObjectRef : FieldKind::Record;
    } else if constexpr (IsVector<T>::value) {
        return FieldKind::List;
    } else {
        return FieldKind::Custom;
    }
}

/// Resource types mark themselves with `static constexpr bool kIsResource = true`.
template <class T>
concept ResourceType = requires {
    T::kIsResource;
};

/// Scene-wired events mark themselves with `static constexpr bool kIsSceneEvent = true`.
template <class T>
concept SceneEventType = requires {
    T::kIsSceneEvent;
};

/// Types that hold references of their own re-point them in `Remap`.
template <class T>
concept Remappable = requires(T& t, const HandleMap& map) {
    t.Remap(map);
};

// Adds to the kind what a reader needs to know of the type inside: the referenced class, the
// pointee or the list element. For a plain type such as float, target stays unset.
template <class T>
FieldType TypeOf() {
    FieldType type;
    type.cppType = &typeid(T);
    type.kind = KindOf<T>();
    if constexpr (IsRef<T>::value) {
        type.target = &typeid(typename RefTarget<T>::type);
    } else if constexpr (IsSharedPtr<T>::value) {
        type.target = &typeid(typename T::element_type);
        if constexpr (ResourceType<typename T::element_type>) {
            type.kind = FieldKind::Resource;
        }
    } else if constexpr (SceneEventType<T>) {
        type.kind = FieldKind::Event;
    } else if constexpr (IsVector<T>::value) {
        // Only the element's kind and target are kept. A vector of Ref<X> gives List, element
        // ObjectRef, target X; a vector of int gives List, element Int and, as int has no target,
        // int itself.
        type.element = TypeOf<typename T::value_type>().kind;
        type.target = TypeOf<typename T::value_type>().target;
        if (!type.target) {
            type.target = &typeid(typename T::value_type);
        }
    }
    return type;
}

/// Re-points the references a field holds; null when it holds none.
template <class T>
std::function<void(T&, const HandleMap&)> RemapOf() {
    // A type's own Remap takes precedence. Of the lists without one, only those of Ref get a
    // function here.
    if constexpr (Remappable<T>) {
        return [](T& value, const HandleMap& map) { value.Remap(map); };
    } else if constexpr (IsRef<T>::value) {
        return [](T& ref, const HandleMap& map) {
            Object* moved = Object::Resolve(map(ref.GetHandle()));
            // The cast is unchecked, so the map must lead from a handle to an object of the same
            // class. If Resolve gives null, the reference becomes null.
            ref = T(static_cast<typename RefTarget<T>::type*>(moved));
        };
    } else if constexpr (IsVector<T>::value) {
        if constexpr (IsRef<typename T::value_type>::value) {
            return [](T& list, const HandleMap& map) {
                using Item = typename T::value_type;
                for (Item& ref : list) {
                    Object* moved = Object::Resolve(map(ref.GetHandle()));
                    ref = Item(static_cast<typename RefTarget<Item>::type*>(moved));
                }
            };
        } else {
            return nullptr;
        }
    } else {
        return nullptr;
    }
}

// The type an argument is stored as: const std::string& becomes std::string, so the tuple owns its
// values.
template <class T>
using Bare = std::remove_cvref_t<T>;

// Converts args[I] to the I-th parameter type. It reads by index without looking at the size, so
// CheckArity must have passed first. The conversions run in no fixed order.
template <class... Args, std::size_t... I>
std::tuple<Bare<Args>...> ReadArgs([[maybe_unused]] std::span<const Value> args, std::index_sequence<I...>) {
    return std::tuple<Bare<Args>...>(ValueTraits<Bare<Args>>::From(args[I])...);
}

// Makes void and non-void calls look alike to the invoker: a void call still runs and yields an
// empty Value.
template <class R, class Call>
Value Return(Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return Value();
    } else {
        return ValueTraits<Bare<R>>::To(call());
    }
}

// Requires the exact count, so default arguments of the C++ function do not apply. Two values for
// a one-parameter Hit throw "Hit takes 1 arguments, given 2".
inline void CheckArity(std::span<const Value> args, std::size_t wanted, const std::string& name) {
    if (args.size() != wanted) {
        throw std::invalid_argument(name + " takes " + std::to_string(wanted) + " arguments, given " +
                                    std::to_string(args.size()));
    }
}

}  // namespace detail

/// Builds the description of class T; each class fills one in its static
/// `Describe(TypeBuilder<T>&)`.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {
        if constexpr (std::is_base_of_v<Object, T>) {
            // dynamic_cast gives null when the object is not a T, and otherwise the address of its
            // T part, as the member closures need.
            m_info.fromObject = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
            // Abstract classes and those without a default constructor leave createObject empty,
            // so they are described but cannot be made from the description.
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                m_info.createObject = [] { return std::make_unique<T>(); };
            }
        }
    }

    /// Inherits the fields and operations of B, which must be described already.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo* base = Types::Find(typeid(B));
        if (!base) {
            throw std::logic_error(m_info.name + ": its base must be described first");
        }
        // Methods are not copied: FindMethod reaches them through this link. Fields are copied
        // below, because FindField looks at one type only.
        m_info.base = base;
        // The copies are a snapshot, so fields added to the base later do not show up here. They
        // are appended without a name check, so Base belongs before the Field and Property calls
        // that redescribe inherited names.
        for (const FieldInfo& field : base->fields) {
            FieldInfo own = field;
            // The base's closures expect a B*, whose address can differ from that of the T, for
            // instance when B is a second base. Going through T* lets the compiler adjust it.
            // Wrappers nest, so a grandparent's field steps through each level.
            auto up = [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); };
            auto cup = [](const void* object) -> const void* {
                return static_cast<const B*>(static_cast<const T*>(object));
            };
            // Wrap only what exists. A wrapper around an empty function would itself look set, and
            // a read-only property would seem writable in the derived class.
            if (field.get) {
                own.get = [get = field.get, cup](const void* o) { return get(cup(o)); };
            }
            if (field.set) {
                own.set = [set = field.set, up](void* o, const Value& v) { set(up(o), v); };
            }
            if (field.copy) {
                own.copy = [copy = field.copy, up, cup](void* to, const void* from) {
                    copy(up(to), cup(from));
                };
            }
            if (field.address) {
                own.address = [address = field.address, up](void* o) { return address(up(o)); };
            }
            if (field.remap) {
                own.remap = [remap = field.remap, up](void* o, const HandleMap& map) { remap(up(o), map); };
            }
            m_info.fields.push_back(std::move(own));
        }
        return *this;
    }

    /// A stored field: copied by Instantiate, set by scenes, read and written by scripts.
    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.type = detail::TypeOf<F>();
        field.get = [member](const void* o) { return ValueTraits<F>::To(static_cast<const T*>(o)->*member); };
        field.set = [member](void* o, const Value& v) {
            static_cast<T*>(o)->*member = ValueTraits<F>::From(v);
        };
        field.copy = [member](void* to, const void* from) {
            static_cast<T*>(to)->*member = static_cast<const T*>(from)->*member;
        };
        field.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
        // RemapOf returns an empty function for a type without references; remap then stays empty,
        // which tells callers there is nothing to re-point.
        if (auto remap = detail::RemapOf<F>()) {
            field.remap = [member, remap](void* o, const HandleMap& map) {
                remap(static_cast<T*>(o)->*member, map);
            };
        }
        return Add(std::move(field));
    }

    /// A property read and written through accessors; not copied by Instantiate.
    template <class G, class S = std::nullptr_t>
    TypeBuilder& Property(std::string name, G getter, S setter = nullptr) {
        using F = detail::Bare<std::invoke_result_t<G, const T&>>;
        FieldInfo field;
        field.name = std::move(name);
        field.type = detail::TypeOf<F>();
        // The getter is invoked on a const T, so it has to be callable on one. std::invoke accepts
        // member functions, data members and lambdas alike.
        field.get = [getter](const void* o) {
            return ValueTraits<F>::To(std::invoke(getter, *static_cast<const T*>(o)));
        };
        // Without a setter, S is nullptr_t and set stays empty, which marks the property
        // read-only. The address, copy and remap functions stay empty either way, as there is no
        // stored member to point at.
        if constexpr (!std::is_null_pointer_v<S>) {
            field.set = [setter](void* o, const Value& v) {
                std::invoke(setter, *static_cast<T*>(o), ValueTraits<F>::From(v));
            };
        }
        return Add(std::move(field));
    }

    /// An operation callable by name from messages, scene events and scripts.
    template <class R, class... Args>
    TypeBuilder& Method(std::string name, R (T::*method)(Args...)) {
        // R and Args are given explicitly, so the invoker converts to the method's declared
        // parameter types and not to whatever the lambda might deduce.
        return AddMethod<R, Args...>(std::move(name), [method](void* o, Args... args) -> R {
            return (static_cast<T*>(o)->*method)(std::forward<Args>(args)...);
        });
    }
    template <class R, class... Args>
    TypeBuilder& Method(std::string name, R (T::*method)(Args...) const) {
        return AddMethod<R, Args...>(std::move(name), [method](void* o, Args... args) -> R {
            return (static_cast<const T*>(o)->*method)(std::forward<Args>(args)...);
        });
    }
    /// A static operation of the class.
    template <class R, class... Args>
    TypeBuilder& Static(std::string name, R (*function)(Args...)) {
        // The object pointer is ignored, so a static operation can be invoked with null.
        TypeBuilder& self = AddMethod<R, Args...>(std::move(name), [function](void*, Args... args) -> R {
            return function(std::forward<Args>(args)...);
        });
        // AddMethod has just appended this entry, so back() is the new one; nothing may be added
        // in between.
        m_info.methods.back().isStatic = true;
        return self;
    }

    /// A static operation taking any number of arguments, as they come.
    TypeBuilder& StaticWithAnyArguments(std::string name, Value (*function)(std::span<const Value>)) {
        MethodInfo method;
        method.name = std::move(name);
        // Matches whatever argument count FindMethod is asked for. The invoker skips CheckArity,
        // so the function has to check its span itself.
        method.arity = kAnyArity;
        method.isStatic = true;
        method.invoke = [function](void*, std::span<const Value> args) { return function(args); };
        m_info.methods.push_back(std::move(method));
        return *this;
    }

    /// Plain records: scripts and events may make new ones.
    TypeBuilder& Constructor() {
        // The record is held by shared_ptr, so copies of that pointer refer to one and the same T.
        m_info.createRecord = [] { return Value(std::make_shared<T>()); };
        return *this;
    }

    TypeInfo& Info() { return m_info; }

private:
    TypeBuilder& Add(FieldInfo field) {
        // Replacing in place keeps the field's position: redescribing the second of five inherited
        // fields leaves it second. Names therefore stay unique among fields added here.
        for (FieldInfo& existing : m_info.fields) {
            if (existing.name == field.name) {
                existing = std::move(field);  // a derived class redescribes an inherited field
                return *this;
            }
        }
        m_info.fields.push_back(std::move(field));
        return *this;
    }

    // Call follows the pack so that callers can spell out R and Args while the callable's type is
    // deduced.
    template <class R, class... Args, class Call>
    TypeBuilder& AddMethod(const std::string& name, Call call) {
        MethodInfo method;
        method.name = name;
        method.arity = sizeof...(Args);
        // The order matters: count first, then conversion, then the call. The name is captured by
        // value because the closure outlives this function.
        method.invoke = [call, name](void* o, [[maybe_unused]] std::span<const Value> args) -> Value {
            detail::CheckArity(args, sizeof...(Args), name);
            // These locals back the method's reference parameters. They live until Return has
            // converted the result, so a method may return a reference to one of its arguments.
            auto values = detail::ReadArgs<Args...>(args, std::index_sequence_for<Args...>{});
            return detail::Return<R>(
                [&]() -> R { return std::apply([&](auto&... a) -> R { return call(o, a...); }, values); });
        };
        m_info.methods.push_back(std::move(method));
        return *this;
    }

    // Not owned: the entry must outlive the builder. The closures do not capture it.
    TypeInfo& m_info;
};

namespace Types {

/// Describes T under `name` through its static Describe, once.
template <class T>
TypeInfo& Register(std::string_view name) {
    TypeInfo& info = Declare(name, typeid(T));
    // An entry with any content counts as described, so a repeated Register returns it untouched
    // instead of adding its methods a second time.
    if (info.fields.empty() && info.methods.empty() && !info.createObject && !info.createRecord) {
        TypeBuilder<T> builder(info);
        // Describe is optional; a class without one keeps just what the builder's constructor set.
        if constexpr (requires { T::Describe(builder); }) {
            T::Describe(builder);
        }
    }
    return info;
}

// For callers that cannot go on without a description: throws where Find would return null.
template <class T>
const TypeInfo& Of() {
    const TypeInfo* info = Find(typeid(T));
    if (!info) {
        throw std::logic_error(std::string("type is not described: ") + typeid(T).name());
    }
    return *info;
}

}  // namespace Types
}  // namespace Engine
