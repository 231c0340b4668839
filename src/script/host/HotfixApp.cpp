/*
 * Loads a script module into a LuaDomain and carries host calls to the script objects living
 * there. Load fetches and decodes the module asset, then InitApp creates the domain, loads the
 * image and registers adaptors, redirections and callbacks. A HotfixObject handle holds its app
 * and its object and sends its calls back through that app, which checks that the object belongs
 * to its current domain. Dispose gives back the asset and puts a domain that is still held
 * elsewhere on a process-wide list, which ReleaseRetiredDomains works through later.
 */
#include "script/host/HotfixApp.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "core/log/Console.h"
#include "core/log/Log.h"
#include "data/assets/AssetBundleManager.h"
#include "data/assets/TextAsset.h"
#include "data/files/FileHelper.h"
#include "script/adaptors/BehaviourAdaptors.h"
#include "script/adaptors/CollectionAdaptors.h"
#include "script/adaptors/MessageAdaptor.h"
#include "script/host/ScriptCallbacks.h"
#include "script/redirect/ScriptRedirections.h"

namespace Script {
namespace {

constexpr double kBytesPerMegabyte = 1048576.0;

/// Identifies an object within one run, for the console lines.
std::size_t IdentityHash(const void* object) {
    // Hashes the address, not the content.
    return std::hash<const void*>{}(object);
}

std::optional<Engine::Bytes> ReadWholeFile(const std::string& path) {
    // A missing file gives nullopt, while an existing empty file gives an engaged optional with no
    // bytes.
    if (path.empty() || !std::filesystem::is_regular_file(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    return Engine::Bytes(bytes.begin(), bytes.end());
}

std::map<std::string, ScriptvmHelper::Factory>& ProvidedAdaptors() {
    // Built on first use, so a Provide made during another file's static initialisation already
    // finds the map.
    static std::map<std::string, ScriptvmHelper::Factory> provided;
    return provided;
}

}  // namespace

namespace {
/// The handle as the app's operations take it; a handle not made shared is copied.
std::shared_ptr<HotfixObject> Shared(HotfixObject& handle) {
    // Locking the weak pointer gives null for a handle that no shared_ptr owns, where
    // shared_from_this would throw. The copy made then carries the same type name, app and object.
    std::shared_ptr<HotfixObject> shared = handle.weak_from_this().lock();
    return shared ? shared : std::make_shared<HotfixObject>(handle);
}
}  // namespace

Engine::Value HotfixObject::Invoke(const std::string& rMethodName, std::span<const Engine::Value> rArgs) {
    // Instantiate returns a handle even when the domain made no object, so the object is tested as
    // well as the app.
    if (!App || !Object) {
        return {};
    }
    return App->Invoke(Shared(*this), rMethodName, rArgs);
}

Engine::Value HotfixObject::InvokeParent(const std::string& rParentType, const std::string& rMethodName,
                                         std::span<const Engine::Value> rArgs) {
    if (!App || !Object) {
        return {};
    }
    return App->InvokeParent(Shared(*this), rParentType, rMethodName, rArgs);
}

Engine::Value HotfixObject::InvokeStatic(const std::string& rMethodName,
                                         std::span<const Engine::Value> rArgs) {
    // No object is needed here, so a handle whose Object is empty can still call statics.
    return App ? App->InvokeStatic(TypeName, rMethodName, rArgs) : Engine::Value();
}

void HotfixApp::Load(const std::string& rABPath, const std::string& rHotfixModuleName) {
    asset = Oru::AssetBundleManager::LoadResource<Oru::TextAsset>(rABPath, rHotfixModuleName);
    // A failed load and an asset of another type both end as null and share one error. In the
    // second case the asset member stays set, so Dispose still releases it.
    auto text = asset ? std::dynamic_pointer_cast<Oru::TextAsset>(asset->asset) : nullptr;
    if (!text) {
        Oru::Console::Error("Load DLL error");  // a text asset is never missing its bytes
        return;
    }
    Engine::Bytes bytes = Oru::FileHelper::FileDecode(text->bytes);
    Oru::Console::Warning(fmt::format("====>>>DLLHashCode: {}", IdentityHash(&bytes)));
    // The nullopt means that no debug symbols come by this route. The call is virtual, so the
    // derived app receives the bytes.
    InitApp(std::optional<Engine::Bytes>(std::move(bytes)), std::nullopt);
}

void HotfixApp::Dispose() {
    // An app initialised from paths or bytes has no asset to give back.
    if (asset) {
        asset->Release();
    }
}

// The base operations have empty bodies instead of being pure virtual, so Load on a plain
// HotfixApp fetches and decodes the module and then drops the bytes.
void HotfixApp::InitApp(const std::string&, const std::string&) {}
void HotfixApp::InitApp(const std::optional<Engine::Bytes>&, const std::optional<Engine::Bytes>&) {}
std::shared_ptr<HotfixObject> HotfixApp::Instantiate(const std::string&, std::span<const Engine::Value>) {
    return nullptr;
}
Engine::Value HotfixApp::InstantiateHost(const std::string&, std::span<const Engine::Value>) {
    return {};
}
Engine::Value HotfixApp::Invoke(const std::shared_ptr<HotfixObject>&, const std::string&,
                                std::span<const Engine::Value>) {
    return {};
}
Engine::Value HotfixApp::InvokeParent(const std::shared_ptr<HotfixObject>&, const std::string&,
                                      const std::string&, std::span<const Engine::Value>) {
    return {};
}
Engine::Value HotfixApp::InvokeStatic(const std::string&, const std::string&,
                                      std::span<const Engine::Value>) {
    return {};
}
std::optional<std::vector<ScriptType>> HotfixApp::GetTypes() {
    return std::nullopt;
}

namespace {

/// Domains whose app was disposed while something outside held them.
std::vector<std::weak_ptr<LuaDomain>>& RetiredDomains() {
    // Weak pointers keep the list from prolonging a domain's life or adding to the use count that
    // ReleaseUnlessHeld reads.
    static std::vector<std::weak_ptr<LuaDomain>> domains;
    return domains;
}

/// Frees the domain once only its own loops hold it besides `domain` itself:
/// script objects that are garbage but not yet collected would hold it through
/// their host halves. Answers whether anything else still holds it.
bool ReleaseUnlessHeld(const std::shared_ptr<LuaDomain>& domain) {
    // Collecting comes first so that garbage no longer counts as a holder. The minus one leaves
    // out the caller's own reference: with mApp and two loops holding the domain the count is 3
    // and 2 is passed on; if both loops are broken, the count falls to 1 and the answer is false.
    domain->CollectGarbage();
    ReleaseHalfCycles(*domain, domain.use_count() - 1);
    return domain.use_count() > 1;
}

}  // namespace

void HotfixApp_SCVM::Dispose() {
    HotfixApp::Dispose();
    // mApp is not reset, so handles that outlive Dispose can still call into their domain.
    if (mApp && ReleaseUnlessHeld(mApp)) {
        RetiredDomains().push_back(mApp);
    }
}

void HotfixApp_SCVM::ReleaseRetiredDomains() {
    std::erase_if(RetiredDomains(), [](const std::weak_ptr<LuaDomain>& retired) {
        std::shared_ptr<LuaDomain> domain = retired.lock();
        // True removes the entry. When nothing else holds the domain, the local pointer is the
        // last reference and frees it on return; a domain still held stays listed for the next
        // call.
        return !domain || !ReleaseUnlessHeld(domain);
    });
}

void HotfixApp_SCVM::InitApp(const std::optional<Engine::Bytes>& rDLLBytes,
                             const std::optional<Engine::Bytes>& rPDBBytes) {
    Oru::Console::Warning(fmt::format("SCVM: {}", IdentityHash(this)));
    Log::Info(std::string("SCVM 热更新模式") + (rPDBBytes ? " 附加调试信息" : " 没有调试信息"));
    // A second InitApp on the same app replaces the domain. Objects of the earlier one then fail
    // OwnsObject, and calls on them return none.
    mApp = LuaDomain::Create();
    // Without bytes the domain is still created and the registrations below still run; it just
    // holds no module.
    if (rDLLBytes) {
        mApp->Load(ModuleImage::Parse(*rDLLBytes));  // symbols are never passed on
    }
    RegisterCrossBindingAdaptor();
    RegisterHostMethodRedirection();
    RegisterDelegates();
}

void HotfixApp_SCVM::InitApp(const std::string& rDLLPath, const std::string& rPDBPath) {
    std::optional<Engine::Bytes> module = ReadWholeFile(rDLLPath);
    std::optional<Engine::Bytes> symbols = ReadWholeFile(rPDBPath);
    InitApp(module, symbols);
    // The unchecked mApp relies on InitApp above, which creates a domain even when the file was
    // not found. The cast drops the fraction: 1572864 bytes are 1.5 and print as "1 M".
    Log::Info(fmt::format(
        "{0} M", static_cast<long long>(static_cast<double>(mApp->MemoryBytes()) / kBytesPerMegabyte)));
}

std::shared_ptr<HotfixObject> HotfixApp_SCVM::Instantiate(const std::string& rTypeName,
                                                          std::span<const Engine::Value> rArgs) {
    if (!mApp) {
        return nullptr;
    }
    // shared_from_this needs an app owned by a shared_ptr and throws std::bad_weak_ptr otherwise.
    auto handle = std::make_shared<HotfixObject>(shared_from_this(), rTypeName);
    handle->Object = mApp->New(rTypeName, rArgs);
    return handle;
}

Engine::Value HotfixApp_SCVM::InstantiateHost(const std::string& rTypeName,
                                              std::span<const Engine::Value> rArgs) {
    if (!mApp) {
        return {};
    }
    // Makes no handle. The Instantiate template in the header builds on this value and turns a
    // failed cast into null.
    ScriptObject object = mApp->New(rTypeName, rArgs);
    return object ? mApp->ToValue(*object) : Engine::Value();
}

Engine::Value HotfixApp_SCVM::Invoke(const std::shared_ptr<HotfixObject>& rHotfixObj,
                                     const std::string& rMethodName, std::span<const Engine::Value> rArgs) {
    if (!rHotfixObj || !rHotfixObj->App) {
        return {};
    }
    if (rHotfixObj->App.get() != this) {
        return rHotfixObj->App->Invoke(rHotfixObj, rMethodName, rArgs);  // a handle from before a reload
    }
    if (!OwnsObject(*rHotfixObj)) {
        return {};
    }
    // An empty optional from the domain becomes a none value, so callers cannot tell it from a
    // method that returned none.
    return mApp->Invoke(rHotfixObj->TypeName, rMethodName, rHotfixObj->Object.get(), rArgs)
        .value_or(Engine::Value());
}

Engine::Value HotfixApp_SCVM::InvokeParent(const std::shared_ptr<HotfixObject>& rHotfixObj,
                                           const std::string& rParentType, const std::string& rMethodName,
                                           std::span<const Engine::Value> rArgs) {
    if (!rHotfixObj || !rHotfixObj->App) {
        return {};
    }
    if (rHotfixObj->App.get() != this) {
        return rHotfixObj->App->InvokeParent(rHotfixObj, rParentType, rMethodName, rArgs);
    }
    if (!OwnsObject(*rHotfixObj)) {
        return {};
    }
    // Differs from Invoke in the type asked for: a handle of type B called with parent A asks for
    // A's method but still passes the B object.
    return mApp->Invoke(rParentType, rMethodName, rHotfixObj->Object.get(), rArgs).value_or(Engine::Value());
}

// An object's registry slot means something only in the domain that made it:
// any other domain would run the method on whatever that slot holds there.
bool HotfixApp_SCVM::OwnsObject(const HotfixObject& handle) const {
    // Testing mApp first keeps two null domains from comparing as equal.
    return mApp && handle.Object && handle.Object->Domain() == mApp;
}

Engine::Value HotfixApp_SCVM::InvokeStatic(const std::string& rTypeName, const std::string& rMethodName,
                                           std::span<const Engine::Value> rArgs) {
    if (!mApp) {
        return {};
    }
    // The null object marks a call without an instance.
    return mApp->Invoke(rTypeName, rMethodName, nullptr, rArgs).value_or(Engine::Value());
}

std::optional<std::vector<ScriptType>> HotfixApp_SCVM::GetTypes() {
    // nullopt means no domain, whereas an empty list means a domain without classes.
    if (!mApp) {
        return std::nullopt;
    }
    std::vector<ScriptType> types;
    for (const std::string& name : mApp->ClassNames()) {
        std::string base = mApp->HostBaseOf(name);
        types.push_back({name, base.empty() ? nullptr : Engine::Types::Find(base)});
    }
    return types;
}

void HotfixApp_SCVM::RegisterCrossBindingAdaptor() {
    // Call this only once mApp exists: Init returns quietly on a null domain, but the lines after
    // it dereference the pointer.
    ScriptvmHelper::Init(mApp);
    mApp->RegisterAdaptor(Adapt_IMessage::Create());
    mApp->RegisterAdaptor(IEnumerableAdaptor::Create());
    mApp->RegisterAdaptor(IEqualityComparerAdaptor::Create());
}

void HotfixApp_SCVM::RegisterHostMethodRedirection() {
    // The JSON configuration reader has no generic form to redirect, so
    // nothing is registered for it; scripts read JSON into their classes
    // through the JSON mapper's redirection below.
    ScriptRedirections::RegisterJsonMapper(*mApp);
    ScriptRedirections::RegisterQueryBuilder(*mApp);
    // The bindings of described host types are generic: every described
    // type is visible to scripts by its name.
}

void HotfixApp_SCVM::RegisterDelegates() {
    ScriptCallbacks::Register(*mApp);
}

void ScriptvmHelper::Provide(const std::string& adaptorName, Factory factory) {
    // A later factory under the same name replaces the earlier one, and only domains initialised
    // afterwards see it. A name absent from the list in Init is stored but not registered.
    ProvidedAdaptors()[adaptorName] = factory;
}

void ScriptvmHelper::Init(const std::shared_ptr<LuaDomain>& domain) {
    if (!domain) {
        return;
    }
    // The array fixes the registration order. A null factory is looked up among the provided ones
    // by name, as for ViewBinderAdaptor; an entry with its own factory, such as GameViewAdaptor,
    // ignores anything provided under its name.
    const std::pair<const char*, Factory> order[] = {
        {"ProtocolBaseAdaptor", nullptr},
        {"SprotoTypeBaseAdaptor", nullptr},
        {"BaseCreatureAdaptor", BaseCreatureAdaptor::Create},
        {"BehaviourBinderAdaptor", BehaviourBinderAdaptor::Create},
        {"GameViewAdaptor", GameViewAdaptor::Create},
        {"CompLikeEntityAdaptor", CompLikeEntityAdaptor::Create},
        {"ViewBinderAdaptor", nullptr},
        {"IConfigAdaptor", nullptr},
    };
    for (const auto& [name, own] : order) {
        Factory factory = own;
        if (!factory) {
            auto it = ProvidedAdaptors().find(name);
            factory = it == ProvidedAdaptors().end() ? nullptr : it->second;
        }
        // A name that nobody provided is skipped without a message, so a layer has to call Provide
        // before the app is initialised.
        if (factory) {
            domain->RegisterAdaptor(factory());
        }
    }
}

}  // namespace Script
