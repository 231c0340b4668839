/*
 * Builds the messages for the failed checks of the Require templates and throws them, naming types
 * through one shared lookup.
 */
#include "engine/scene/Required.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <cxxabi.h>

#include "engine/reflect/Type.h"

namespace Engine {
namespace {

std::string NameOf(const std::type_info& type) {
    // A type registered for reflection goes by its described name; others fall back to the
    // demangled C++ name.
    if (const TypeInfo* described = Types::Find(type)) {
        return described->name;
    }
    int status = 0;
    // The demangler allocates with malloc, hence std::free; it returns null on failure, and the
    // raw name is used.
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return plain ? std::string(plain.get()) : std::string(type.name());
}

}  // namespace

void ThrowMissingComponent(const Node& node, const std::type_info& type) {
    throw MissingComponent(node.Path() + " has no " + NameOf(type));
}

void ThrowMissingValue(std::string_view what) {
    throw DeadReference(std::string(what) + " is empty");
}

void ThrowMissingRecord(const std::type_info& type) {
    throw BadValueCast("a " + NameOf(type) + " is needed, and the payload is none");
}

}  // namespace Engine
