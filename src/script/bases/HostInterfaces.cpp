/*
 * Describes the enumerator, enumerable and comparer interfaces to the reflection layer, so that
 * their operations can be reached by name.
 */
#include "script/bases/HostInterfaces.h"

namespace Script {

void IEnumerator::Describe(Engine::TypeBuilder<IEnumerator>& type) {
    // The getter receives a const object but Current() is not const, hence the cast; an
    // implementation may change state when read.
    type.Property("Current", [](const IEnumerator& e) { return const_cast<IEnumerator&>(e).Current(); })
        .Method("MoveNext", &IEnumerator::MoveNext)
        .Method("Reset", &IEnumerator::Reset);
}

void IFloatEnumerator::Describe(Engine::TypeBuilder<IFloatEnumerator>& type) {
    type.Base<IEnumerator>().Method("CurrentFloat", &IFloatEnumerator::CurrentFloat);
}

void IEnumerable::Describe(Engine::TypeBuilder<IEnumerable>& type) {
    type.Method("GetEnumerator", &IEnumerable::GetEnumerator);
}

void IEqualityComparer::Describe(Engine::TypeBuilder<IEqualityComparer>& type) {
    type.Method("Equals", &IEqualityComparer::Equals).Method("GetHashCode", &IEqualityComparer::GetHashCode);
}

}  // namespace Script
