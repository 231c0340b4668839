#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"

namespace Engine {

/// Callbacks as described fields and arguments. A Value holds a callback
/// boxed as its Delegate type; a callable of another kind (a script
/// function) becomes one through the converter its host registered for that
/// Delegate type.
namespace CallbackConverters {

/// Makes a boxed Delegate of the registered type from a foreign callable,
/// or none.
using Converter = std::function<Value(const Value& callable)>;

void Register(const std::type_info& delegateType, Converter converter);
const Converter* Find(const std::type_info& delegateType);

}  // namespace CallbackConverters

template <class T>
struct ValueTraits;

template <class R, class... Args>
struct ValueTraits<Delegate<R(Args...)>> {
    using Callback = Delegate<R(Args...)>;
    static Value To(const Callback& v) { return Value(std::make_shared<Callback>(v)); }
    static Callback From(const Value& v) {
        if (v.IsNone()) {
            return {};
        }
        const Boxed* boxed = v.GetBoxed();
        if (boxed && *boxed->type == typeid(Callback)) {
            return *std::static_pointer_cast<Callback>(boxed->object);
        }
        if (const CallbackConverters::Converter* convert = CallbackConverters::Find(typeid(Callback))) {
            Value made = (*convert)(v);
            return made.IsNone() ? Callback() : *made.AsRecord<Callback>();
        }
        throw BadValueCast(std::string("no callback of type ") + typeid(Callback).name() +
                           " can be made from a value of kind " + v.KindName());
    }
};

}  // namespace Engine
