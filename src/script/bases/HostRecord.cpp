/*
 * Names host records by their described type and keeps the table that turns a boxed object back
 * into a HostRecord pointer.
 */
#include "script/bases/HostRecord.h"

#include <unordered_map>

namespace Script {

std::string HostRecord::ToString() const {
    const Engine::TypeInfo* type = Engine::Types::Find(typeid(*this));
    return type ? type->name : typeid(*this).name();
}

namespace HostRecords {
namespace {
std::unordered_map<std::type_index, Upcast>& Casts() {
    static std::unordered_map<std::type_index, Upcast> casts;
    return casts;
}
}  // namespace

void Declare(const std::type_info& type, Upcast upcast) {
    // Declaring a type again changes nothing, because emplace keeps the first entry, so repeated
    // conversions may call this freely.
    Casts().emplace(type, upcast);
}

HostRecord* Find(const Engine::Boxed& boxed) {
    auto it = Casts().find(*boxed.type);
    return it == Casts().end() ? nullptr : it->second(boxed.object.get());
}

}  // namespace HostRecords
}  // namespace Script
