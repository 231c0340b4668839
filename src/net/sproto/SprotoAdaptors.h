#pragma once

#include <memory>

#include "net/sproto/ProtocolBase.h"
#include "net/sproto/SprotoTypeBase.h"
#include "script/adaptors/CrossBindingAdaptor.h"
#include "script/adaptors/HalfKinds.h"

namespace Sproto {

/// Lets script classes define protocols; it forwards nothing.
class ProtocolBaseAdaptor {
public:
    class Adaptor : public ProtocolBase, public Script::RecordHalf<Adaptor> {
    public:
        std::string ToString() const override { return ScriptText(); }
        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<ProtocolBase>(); }
    };
    static std::shared_ptr<Script::CrossBindingAdaptor> Create();
};

/// Lets script classes define messages: encode, decode and Tag go to the
/// script's methods; missing ones give 0, nothing and 0.
class SprotoTypeBaseAdaptor {
public:
    class Adaptor : public SprotoTypeBase, public Script::RecordHalf<Adaptor> {
    public:
        using SprotoTypeBase::encode;
        int encode(SprotoStream& stream) override;
        void decode() override { Unguarded(m_decode); }
        int Tag() override;
        std::string ToString() const override { return ScriptText(); }
        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<SprotoTypeBase>(); }

    private:
        Script::ForwardedMethod m_encode{"encode", 1};
        Script::ForwardedMethod m_decode{"decode", 0};
        Script::ForwardedMethod m_tag{"Tag", 0};
    };
    static std::shared_ptr<Script::CrossBindingAdaptor> Create();
};

/// The type name a message answers to in error texts: its script class's
/// full name for a script message, else its described host type's.
std::string MessageTypeName(const SprotoTypeBase& message);

}  // namespace Sproto
