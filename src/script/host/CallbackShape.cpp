/*
 * Builds the errors raised when a script function does not fit a callback type.
 */
#include "script/host/CallbackShape.h"

namespace Script::detail {

void ThrowShapeMismatch(const std::string& shape, int given, bool whenCalled) {
    // With shape "(int) -> int", 2 parameters and `whenCalled` false, the text says "handed a
    // script function of 2 parameters where (int) -> int is expected".
    throw ScriptError(fmt::format("type error: {} a script function of {} parameters where {} is expected",
                                  whenCalled ? "called" : "handed", given, shape));
}

void ThrowNoShape(const std::type_info& type, int given) {
    throw ScriptError(fmt::format("no callback signature lets a script function of {} parameters pass as {}",
                                  given, type.name()));
}

}  // namespace Script::detail
