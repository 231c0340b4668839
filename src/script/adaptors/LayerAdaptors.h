#pragma once

// Adaptors of bases that live in the layers above the script host: the
// window component (ViewBinder, a BehaviourBinder) and the configuration
// table interface (IConfig, instantiated by the script host's registration).
// Each layer instantiates its adaptor with its own class and provides it to
// ScriptvmHelper under the adaptor's name:
//
//     using ViewBinderAdaptor = Script::ViewBinderAdaptorOf<ViewBinder>;
//     Types::Register<ViewBinderAdaptor::Adaptor>("ViewBinderAdaptor.Adaptor");
//     Script::ScriptvmHelper::Provide("ViewBinderAdaptor", &ViewBinderAdaptor::Create);

#include <memory>
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "script/adaptors/CrossBindingAdaptor.h"
#include "script/adaptors/HalfKinds.h"
#include "script/bases/HostRecord.h"

namespace Script {

/// Only the destroy hook is forwarded: a script subclass of the window
/// component gets the host's start hook and ticks.
template <class Binder>
class ViewBinderAdaptorOf {
public:
    class Adaptor : public Binder, public ComponentHalf<Adaptor> {
    public:
        void OnDestroy() override {
            this->Guarded(m_onDestroy, {}, [this] { Binder::OnDestroy(); });
        }
        std::string ToString() const { return this->ScriptText(); }
        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.template Base<Binder>(); }

    private:
        ForwardedMethod m_onDestroy{"OnDestroy", 0};
    };
    static std::shared_ptr<CrossBindingAdaptor> Create() {
        return std::make_shared<ComponentAdaptor<Adaptor>>("ViewBinderAdaptor",
                                                           std::vector<std::string>{Describe<Binder>()});
    }

private:
    template <class T>
    static std::string Describe() {
        return Engine::Types::Of<T>().name;
    }
};

/// A configuration table class written as a script: JustForCahche goes to the
/// script's method, nothing when it has none. The table interface lives below
/// the script host, so the adaptor adds the host record base itself.
template <class Config>
class IConfigAdaptorOf {
public:
    class Adaptor : public Config, public HostRecord, public RecordHalf<Adaptor> {
    public:
        void JustForCahche() override { this->Unguarded(m_justForCache); }
        std::string ToString() const override { return this->ScriptText(); }
        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.template Base<Config>(); }

    private:
        ForwardedMethod m_justForCache{"JustForCahche", 0};
    };
    static std::shared_ptr<CrossBindingAdaptor> Create() {
        return std::make_shared<RecordAdaptor<Adaptor>>(
            "IConfigAdaptor", std::vector<std::string>{Engine::Types::Of<Config>().name});
    }
};

}  // namespace Script
