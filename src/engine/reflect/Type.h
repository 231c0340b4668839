#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Value.h"

namespace Engine {

/// How a described field stores its value; scene loading, copying and the
/// script bindings read this to convert to and from text and Value.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Enum,
    ObjectRef,  ///< Ref<T> or T* of a scene object; `target` is T
    Resource,   ///< shared_ptr<T> of loaded content; `target` is T
    Record,     ///< shared_ptr<T> of a plain record; `target` is T
    List,       ///< std::vector of `element`
    Event,      ///< a scene-wired event
    Custom,     ///< converts through its own ValueTraits
};

struct FieldType {
    FieldKind kind = FieldKind::Custom;
    const std::type_info* cppType = nullptr;
    const std::type_info* target = nullptr;
    FieldKind element = FieldKind::Custom;  ///< for lists
};

/// Rewrites scene-object handles, for re-pointing references inside a copy.
using HandleMap = std::function<Handle(Handle)>;

struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<Value(const void* object)> get;
    std::function<void(void* object, const Value& value)> set;      ///< null for read-only properties
    std::function<void(void* to, const void* from)> copy;           ///< null for properties
    std::function<void(void* object, const HandleMap& map)> remap;  ///< null when it holds no references
    std::function<void*(void* object)> address;  ///< the member itself; null for properties
};

/// The arity of an operation that takes any number of arguments.
inline constexpr int kAnyArity = -2;

struct MethodInfo {
    std::string name;
    int arity = 0;  ///< kAnyArity: takes any number of arguments
    bool isStatic = false;
    /// Calls the method; `object` is ignored for static methods.
    std::function<Value(void* object, std::span<const Value> args)> invoke;
};

class TypeInfo;

/// The description of a class: its name, base, fields, properties and
/// operations, written once in the class's own source file.
class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    const std::type_info* cppType = nullptr;
    std::vector<FieldInfo> fields;  ///< own and inherited, bases first
    std::vector<MethodInfo> methods;
    /// Makes a new scene object of this type (components), or null.
    std::function<std::unique_ptr<Object>()> createObject;
    /// Makes a new plain record of this type, or null.
    std::function<Value()> createRecord;
    /// The address of this type inside an object, or null when it is not one.
    std::function<void*(Object*)> fromObject;

    const FieldInfo* FindField(std::string_view name) const;
    /// The method of that name; with `arity` >= 0 only one taking that many arguments.
    const MethodInfo* FindMethod(std::string_view name, int arity = -1) const;
    bool IsA(const TypeInfo& other) const;
};

/// The registry of described types.
namespace Types {

const TypeInfo* Find(std::string_view name);
const TypeInfo* Find(const std::type_info& type);
/// The description of a live object's own class, or null when it has none.
const TypeInfo* Of(const Object& object);
template <class T>
const TypeInfo& Of();
std::vector<const TypeInfo*> All();

/// Creates or returns the registry entry for C++ type `type` under `name`.
TypeInfo& Declare(std::string_view name, const std::type_info& type);

}  // namespace Types
}  // namespace Engine
