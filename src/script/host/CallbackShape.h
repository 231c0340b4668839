#pragma once

#include <string>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/base/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/adaptors/ScriptHalf.h"
#include "script/lua/LuaDomain.h"

namespace Script {

/// A callback type that script functions may be handed to host code as.
///
/// A signature accepts only script functions of its shape, checked when the
/// function is handed over. A converter wraps any script function; the
/// wrapper checks the shape when the host calls it and raises a type error
/// on a mismatch. Where one callback type has both, the converter's rule holds.
class CallbackShape {
public:
    enum class Kind { Signature, Converter };

    CallbackShape(Kind kind, std::string shape, std::string target, int paramCount)
        : m_kind(kind), m_shape(std::move(shape)), m_target(std::move(target)), m_params(paramCount) {}
    virtual ~CallbackShape() = default;

    /// The host callback type, a Delegate.
    virtual const std::type_info& Type() const = 0;
    Kind GetKind() const { return m_kind; }
    /// The shape as written in the table, e.g. "(int) -> int".
    const std::string& Shape() const { return m_shape; }
    /// What a converter's wrapper stands for, e.g. "the tween engine's callback".
    const std::string& Target() const { return m_target; }
    int ParamCount() const { return m_params; }

private:
    Kind m_kind;
    std::string m_shape;
    std::string m_target;
    int m_params;
};

template <class Signature>
struct ParamCounter;
template <class R, class... Args>
struct ParamCounter<R(Args...)> {
    static constexpr int value = static_cast<int>(sizeof...(Args));
};
template <class Signature>
constexpr int ParamCountOf() {
    return ParamCounter<Signature>::value;
}

template <class Signature>
class Shape;

namespace detail {

/// How a host argument of a callback reaches the script.
template <class T>
Engine::Value ArgumentValue(const T& arg) {
    using Bare = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<Bare> && std::is_base_of_v<Engine::Object, std::remove_pointer_t<Bare>>) {
        return Engine::Value(static_cast<Engine::Object*>(arg));
    } else if constexpr (requires { arg.Name(); } && !std::is_base_of_v<Engine::Object, Bare>) {
        return Engine::Value(arg.Name());  // a scene passes as its name
    } else {
        return Engine::ValueTraits<Bare>::To(arg);
    }
}

void ThrowShapeMismatch(const std::string& shape, int given, bool whenCalled);
void ThrowNoShape(const std::type_info& type, int given);

}  // namespace detail

/// A host callback made from a script function, through the shape its
/// domain registered for the callback type. Dead once the domain is gone.
template <class R, class... Args>
Engine::Delegate<R(Args...)> MakeCallback(const ScriptObject& function) {
    std::shared_ptr<LuaDomain> domain = function->Domain();
    if (!domain) {
        return {};
    }
    const CallbackShape* shape = domain->FindShape(typeid(Engine::Delegate<R(Args...)>));
    int params = domain->ParamCount(*function);
    if (!shape) {
        detail::ThrowNoShape(typeid(Engine::Delegate<R(Args...)>), params);
    }
    constexpr int wanted = static_cast<int>(sizeof...(Args));
    bool lazy = shape->GetKind() == CallbackShape::Kind::Converter;
    if (!lazy && params >= 0 && params != wanted) {
        detail::ThrowShapeMismatch(shape->Shape(), params, false);
    }
    std::string text = shape->Shape();
    std::string name = fmt::format("script:{}", domain->Identity(*function));
    return Engine::Delegate<R(Args...)>(domain->Anchor(), name, [function, text, lazy](Args... args) -> R {
        std::shared_ptr<LuaDomain> live = function->Domain();
        if (!live) {
            return R();
        }
        if (lazy) {
            int params = live->ParamCount(*function);
            if (params >= 0 && params != wanted) {
                detail::ThrowShapeMismatch(text, params, true);
            }
        }
        Engine::Value values[] = {Engine::Value(), detail::ArgumentValue(args)...};
        Engine::Value result = live->Call(*function, nullptr, std::span(values + 1, sizeof...(Args)));
        if constexpr (!std::is_void_v<R>) {
            return ResultAs<R>(result, text.c_str());
        }
    });
}

/// A callback type with its shape; it also lets host code read script
/// functions as callbacks of that type.
template <class R, class... Args>
class Shape<R(Args...)> : public CallbackShape {
public:
    using CallbackShape::CallbackShape;
    const std::type_info& Type() const override { return typeid(Engine::Delegate<R(Args...)>); }

    /// Registers, once per callback type, how a script function becomes one.
    static void RegisterConverter() {
        Engine::CallbackConverters::Register(
            typeid(Engine::Delegate<R(Args...)>), [](const Engine::Value& v) {
                const Engine::Boxed* boxed = v.GetBoxed();
                if (!boxed || *boxed->type != typeid(ScriptRef)) {
                    throw Engine::BadValueCast(
                        std::string("a callback cannot be made from a value of kind ") + v.KindName());
                }
                auto callback = MakeCallback<R, Args...>(std::static_pointer_cast<ScriptRef>(boxed->object));
                return Engine::Value(std::make_shared<Engine::Delegate<R(Args...)>>(std::move(callback)));
            });
    }
};

}  // namespace Script
