/*
 * Holds the program's type descriptions and answers lookups on them. Declare creates an entry that
 * is reachable by name and by C++ type, both Find overloads and Of read it back, and TypeInfo's
 * own methods search within one entry or along its chain of bases. A second table maps delegate
 * types to their callback converters. Both tables are function-local statics, built on first use,
 * so registration also works from static initialisers in other source files.
 */
#include <map>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/reflect/CallbackValues.h"
#include "engine/reflect/Type.h"

namespace Engine {

// No walk up the bases is needed, because TypeBuilder::Base copies inherited fields into this
// list.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    return nullptr;
}

// Searches the most derived type first, then each base. A negative arity accepts the first method
// of that name. If a class has Hit with one argument and its base has Hit with two, asking for two
// passes over the first and finds the base's.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, int arity) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        for (const MethodInfo& method : type->methods) {
            if (method.name == methodName &&
                (arity < 0 || method.arity == arity || method.arity == kAnyArity)) {
                return &method;
            }
        }
    }
    return nullptr;
}

// Comparing addresses is enough, since the registry keeps a single TypeInfo per type. A type
// counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        if (type == &other) {
            return true;
        }
    }
    return false;
}

namespace Types {
namespace {

struct Registry {
    // Owns the entries. The unique_ptr keeps each TypeInfo at a fixed address, so pointers to it
    // and base links stay valid as the map grows. std::less<> allows lookup by string_view without
    // building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    // Points into byName and owns nothing.
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// Repeating a declaration with the same type and name returns the existing entry. The same type
// under another name, or the same name for another type, throws before anything is stored.
TypeInfo& Declare(std::string_view name, const std::type_info& type) {
    Registry& registry = GetRegistry();
    if (auto it = registry.byType.find(type); it != registry.byType.end()) {
        if (it->second->name != name) {
            throw std::logic_error("type described twice under different names: " + std::string(name));
        }
        return *it->second;
    }
    if (registry.byName.contains(name)) {
        throw std::logic_error("two types described as " + std::string(name));
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = &type;
    TypeInfo& result = *info;
    // Has to happen before info is moved into byName, after which info.get() would be null.
    registry.byType[type] = info.get();
    registry.byName.emplace(std::string(name), std::move(info));
    return result;
}

const TypeInfo* Find(std::string_view name) {
    Registry& registry = GetRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Find(const std::type_info& type) {
    Registry& registry = GetRegistry();
    auto it = registry.byType.find(type);
    return it == registry.byType.end() ? nullptr : it->second;
}

// typeid of a reference sees the object's dynamic type. The match is exact: an undescribed
// subclass gives null, not its base's entry.
const TypeInfo* Of(const Object& object) {
    return Find(typeid(object));
}

// In name order, as the map is sorted.
std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : GetRegistry().byName) {
        all.push_back(info.get());
    }
    return all;
}

}  // namespace Types

namespace CallbackConverters {
namespace {
std::unordered_map<std::type_index, Converter>& Converters() {
    static std::unordered_map<std::type_index, Converter> converters;
    return converters;
}
}  // namespace

// A later registration for the same delegate type replaces the earlier one.
void Register(const std::type_info& delegateType, Converter converter) {
    Converters()[delegateType] = std::move(converter);
}

// The pointer stays valid when other converters are added, since unordered_map does not move its
// elements.
const Converter* Find(const std::type_info& delegateType) {
    auto it = Converters().find(delegateType);
    return it == Converters().end() ? nullptr : &it->second;
}

}  // namespace CallbackConverters
}  // namespace Engine
