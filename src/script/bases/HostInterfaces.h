#pragma once

#include <memory>

#include "engine/base/Value.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/bases/HostRecord.h"

namespace Script {

/// A sequence walked one value at a time.
class IEnumerator : public HostRecord {
public:
    virtual Engine::Value Current() = 0;
    virtual bool MoveNext() = 0;
    virtual void Reset() = 0;
    static void Describe(Engine::TypeBuilder<IEnumerator>& type);
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

/// An enumerator of floats; its untyped Current answers none.
class IFloatEnumerator : public IEnumerator {
public:
    virtual float CurrentFloat() = 0;
    static void Describe(Engine::TypeBuilder<IFloatEnumerator>& type);
};

/// Anything that gives an enumerator.
class IEnumerable : public HostRecord {
public:
    virtual std::shared_ptr<IEnumerator> GetEnumerator() = 0;
    static void Describe(Engine::TypeBuilder<IEnumerable>& type);
};

/// Equality and hashing of objects, for host maps and sets keyed by script objects.
class IEqualityComparer : public HostRecord {
public:
    virtual bool Equals(const Engine::Value& x, const Engine::Value& y) = 0;
    virtual int GetHashCode(const Engine::Value& obj) = 0;
    static void Describe(Engine::TypeBuilder<IEqualityComparer>& type);
};

}  // namespace Script
