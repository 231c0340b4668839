#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Engine {

/// Identifies an object for as long as it lives; generation 0 is the null handle.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(Handle, Handle) = default;
};

/// Thrown when a dead or null reference is dereferenced.
class DeadReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Base of everything that lives in a scene: nodes and components.
///
/// Objects are created and destroyed on the main thread only. Other holders
/// keep a Ref<T>, which tests false once the object is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }
    Handle GetHandle() const { return m_handle; }

    /// Resolves a handle; null when its object has been destroyed.
    static Object* Resolve(Handle handle);
    /// Number of objects alive, for leak checks in tests.
    static std::size_t LiveCount();

private:
    Handle m_handle;
    std::string m_name;
};

/// A generation-checked handle to an Object. Cheap to copy; tests false once
/// the target is destroyed and throws DeadReference when dereferenced then.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_handle(object ? object->GetHandle() : Handle{}) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : m_handle(other.GetHandle()) {}

    /// The target, or null when it is gone.
    T* Get() const {
        Object* object = Object::Resolve(m_handle);
        if constexpr (std::is_same_v<T, Object>) {
            return object;
        } else {
            return static_cast<T*>(object);
        }
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    Handle GetHandle() const { return m_handle; }
    /// The target as U when it is one, else a null reference.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return m_handle == other.GetHandle();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* Checked() const {
        T* object = Get();
        if (!object) {
            throw DeadReference("reference to a destroyed or missing object");
        }
        return object;
    }

    Handle m_handle;
};

}  // namespace Engine
