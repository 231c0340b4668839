#pragma once

#include <memory>
#include <stdexcept>

namespace Script {

class LuaDomain;

/// Thrown when a script fails: a syntax error (naming file and line), an
/// error raised by script code, or a wrong call into a script.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A handle on a value that lives in a domain: a script object, class or
/// function. A strong handle keeps its domain alive; a weak one does not and
/// goes dead with it. Main thread only.
class ScriptRef {
public:
    /// A strong handle made while its domain is going (see LuaDomain) is as weak.
    ScriptRef(std::weak_ptr<LuaDomain> domain, int registryRef, bool strong);
    ~ScriptRef();
    ScriptRef(const ScriptRef&) = delete;
    ScriptRef& operator=(const ScriptRef&) = delete;

    /// The domain, or null once it is gone.
    std::shared_ptr<LuaDomain> Domain() const { return m_domain.lock(); }
    bool IsAlive() const { return !m_domain.expired(); }
    /// The domain a strong handle keeps alive, without taking a reference; null for a weak one.
    LuaDomain* KeptDomain() const { return m_keep.get(); }
    int RegistryRef() const { return m_ref; }

private:
    std::weak_ptr<LuaDomain> m_domain;
    std::shared_ptr<LuaDomain> m_keep;
    int m_ref;
};

using ScriptObject = std::shared_ptr<ScriptRef>;

}  // namespace Script
