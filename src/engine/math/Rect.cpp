/*
 * Reads four numbers out of a Value that holds either a Vector4 or a list; a list of any other
 * length throws BadValueCast.
 */
#include "engine/math/Rect.h"

namespace Engine::detail {

Vector4 FourNumbers(const Value& value) {
    if (value.GetKind() == Value::Kind::Vector4) {
        return value.AsVector4();
    }
    const ValueList& list = value.AsList();
    if (list.size() != 4) {
        throw BadValueCast("wants four numbers");
    }
    return {list[0].AsDouble(), list[1].AsDouble(), list[2].AsDouble(), list[3].AsDouble()};
}

}  // namespace Engine::detail
