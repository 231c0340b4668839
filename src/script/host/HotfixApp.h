#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/assets/Asset.h"
#include "engine/base/Value.h"
#include "engine/reflect/Type.h"
#include "script/bases/HostRecord.h"
#include "script/lua/LuaDomain.h"

namespace Script {

class HotfixApp;

/// The name of the framework's core library.
struct CoreDLLName {
    static constexpr const char* RQ_CORE_DLL = "rqcore";
};

/// A handle on one script object; it keeps its app and the object alive, so
/// one made before a reload still calls into the old domain.
class HotfixObject : public std::enable_shared_from_this<HotfixObject> {
public:
    HotfixObject(std::shared_ptr<HotfixApp> app, std::string typeName)
        : TypeName(std::move(typeName)), App(std::move(app)) {}

    /// None when the app or the object is missing.
    Engine::Value Invoke(const std::string& rMethodName, std::span<const Engine::Value> rArgs);
    Engine::Value InvokeParent(const std::string& rParentType, const std::string& rMethodName,
                               std::span<const Engine::Value> rArgs);
    /// A static method of the handle's own type, with exactly these arguments.
    Engine::Value InvokeStatic(const std::string& rMethodName, std::span<const Engine::Value> rArgs);

    std::string TypeName;
    std::shared_ptr<HotfixApp> App;
    ScriptObject Object;
};

/// A type of the loaded domain with the host type it is seen as (its host
/// base, or null for a plain script class).
struct ScriptType {
    std::string fullName;
    const Engine::TypeInfo* hostType = nullptr;
};

/// A loaded script package. The base loads and gives back the module asset;
/// its other operations do nothing and return none.
class HotfixApp : public std::enable_shared_from_this<HotfixApp> {
public:
    virtual ~HotfixApp() = default;

    /// Loads the module asset (`rABPath` is its group), deciphers it when it
    /// is not a plain image, and initialises from its bytes. A missing asset
    /// writes "Load DLL error" and leaves the app without a domain.
    virtual void Load(const std::string& rABPath, const std::string& rHotfixModuleName);
    /// Gives back the module asset's reference (never below 0).
    virtual void Dispose();
    virtual void InitApp(const std::string& rDLLPath, const std::string& rPDBPath);
    virtual void InitApp(const std::optional<Engine::Bytes>& rDLLBytes,
                         const std::optional<Engine::Bytes>& rPDBBytes);
    virtual std::shared_ptr<HotfixObject> Instantiate(const std::string& rTypeName,
                                                      std::span<const Engine::Value> rArgs);
    /// The new object's host half (or the script object, boxed); none when
    /// the name is not a script type.
    virtual Engine::Value InstantiateHost(const std::string& rTypeName, std::span<const Engine::Value> rArgs);
    virtual Engine::Value Invoke(const std::shared_ptr<HotfixObject>& rHotfixObj,
                                 const std::string& rMethodName, std::span<const Engine::Value> rArgs);
    virtual Engine::Value InvokeParent(const std::shared_ptr<HotfixObject>& rHotfixObj,
                                       const std::string& rParentType, const std::string& rMethodName,
                                       std::span<const Engine::Value> rArgs);
    virtual Engine::Value InvokeStatic(const std::string& rTypeName, const std::string& rMethodName,
                                       std::span<const Engine::Value> rArgs);
    virtual std::optional<std::vector<ScriptType>> GetTypes();

    /// The new object as host type T (the host half of a script class derived
    /// from T); null when there is none or the class does not derive from T.
    template <class T>
    std::shared_ptr<T> Instantiate(const std::string& rTypeName, std::span<const Engine::Value> rArgs) {
        Engine::Value made = InstantiateHost(rTypeName, rArgs);
        if (made.IsNone()) {
            return nullptr;
        }
        try {
            return Engine::ValueTraits<std::shared_ptr<T>>::From(made);
        } catch (const Engine::BadValueCast&) {
            return nullptr;  // made, but not a T
        }
    }

    std::shared_ptr<Oru::Asset> asset;  ///< the module asset, one reference held while loaded
};

/// The interpreter-backed app, the only kind the host makes.
class HotfixApp_SCVM : public HotfixApp {
public:
    void Dispose() override;
    void InitApp(const std::string& rDLLPath, const std::string& rPDBPath) override;
    void InitApp(const std::optional<Engine::Bytes>& rDLLBytes,
                 const std::optional<Engine::Bytes>& rPDBBytes) override;
    std::shared_ptr<HotfixObject> Instantiate(const std::string& rTypeName,
                                              std::span<const Engine::Value> rArgs) override;
    Engine::Value InstantiateHost(const std::string& rTypeName,
                                  std::span<const Engine::Value> rArgs) override;
    Engine::Value Invoke(const std::shared_ptr<HotfixObject>& rHotfixObj, const std::string& rMethodName,
                         std::span<const Engine::Value> rArgs) override;
    Engine::Value InvokeParent(const std::shared_ptr<HotfixObject>& rHotfixObj,
                               const std::string& rParentType, const std::string& rMethodName,
                               std::span<const Engine::Value> rArgs) override;
    Engine::Value InvokeStatic(const std::string& rTypeName, const std::string& rMethodName,
                               std::span<const Engine::Value> rArgs) override;
    std::optional<std::vector<ScriptType>> GetTypes() override;

    /// The domain holding the loaded module; null until InitApp with bytes.
    const std::shared_ptr<LuaDomain>& Domain() const { return mApp; }

    /// Frees the domains of disposed apps that were held from outside when
    /// their app went and are now held only by their own loops.
    static void ReleaseRetiredDomains();

    /// The adaptors, in their fixed order (see ScriptvmHelper).
    void RegisterCrossBindingAdaptor();
    /// The JSON reader and the query builder for script classes.
    void RegisterHostMethodRedirection();
    /// The callback signatures and converters.
    void RegisterDelegates();

private:
    bool OwnsObject(const HotfixObject& handle) const;

    std::shared_ptr<LuaDomain> mApp;
};

/// Registers the adaptors of the host bases with a domain.
class ScriptvmHelper {
public:
    using Factory = std::shared_ptr<class CrossBindingAdaptor> (*)();
    /// Nothing for a null domain.
    static void Init(const std::shared_ptr<LuaDomain>& domain);
    /// Adaptors whose bases live in layers above the script host (messages,
    /// windows, configuration tables) are provided by those layers by name.
    static void Provide(const std::string& adaptorName, Factory factory);
};

}  // namespace Script
