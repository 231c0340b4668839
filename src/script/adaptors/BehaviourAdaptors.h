/*
 * Pairs each host base with an outer class, whose Create makes the adaptor, and a nested Adaptor,
 * which is the host half of one script object. A host call to a virtual such as Update lands on
 * the half, which hands the matching ForwardedMethod to Guarded or Unguarded to run the script's
 * method. Those ForwardedMethod fields belong to the single half and fix the script name and
 * parameter count. The behaviour, creature and view halves are records, while the BehaviourBinder
 * half is a component on a node.
 */
#pragma once

// Adaptors of the behaviour, view and creature bases. Each host half
// forwards its base's virtual operations to the script object's methods of
// the same name: guarded operations fall back to the base's own behaviour
// when the script has no such method or calls its base from inside it.

#include <memory>

#include "script/adaptors/CrossBindingAdaptor.h"
#include "script/adaptors/HalfKinds.h"
#include "script/bases/BaseCreature.h"
#include "script/bases/BehaviourBinder.h"
#include "script/bases/CompLikeEntity.h"
#include "script/bases/GameView.h"

namespace Script {

// Start and OnDestroy go through Unguarded, which is given no fallback; the other hooks are
// guarded with an empty one. Keep that difference in mind when adding a hook.
class CompLikeEntityAdaptor {
public:
    class Adaptor : public CompLikeEntity, public RecordHalf<Adaptor> {
    public:
        void OnEnable() override {
            // The empty lambda is what runs in place of the base, so a script without OnEnable, or
            // one calling its base from inside it, causes no host work here.
            Guarded(m_onEnable, {}, [] {});
        }
        void Start() override { Unguarded(m_start); }
        void Update() override {
            Guarded(m_update, {}, [] {});
        }
        void OnDisable() override {
            Guarded(m_onDisable, {}, [] {});
        }
        void OnDestroy() override { Unguarded(m_onDestroy); }
        void LateUpdate() override {
            Guarded(m_lateUpdate, {}, [] {});
        }
        void FixedUpdate() override {
            Guarded(m_fixedUpdate, {}, [] {});
        }
        // Tick::Late asks about LateUpdate and any other value about FixedUpdate, so the answer
        // says nothing about Update. A new Tick value would fall into the FixedUpdate case.
        bool Answers(Tick tick) override { return MayRun(tick == Tick::Late ? m_lateUpdate : m_fixedUpdate); }
        const void* TickMemory() const override { return HeldInstanceMemory(); }
        std::string ToString() const override { return ScriptText(); }

        // Only the host base is named in the type description; the RecordHalf mixin stays out of
        // it.
        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<CompLikeEntity>(); }

    private:
        // The ticked ones first, close to the fields every tick reads.
        ForwardedMethod m_update{"Update", 0};
        ForwardedMethod m_lateUpdate{"LateUpdate", 0};
        ForwardedMethod m_fixedUpdate{"FixedUpdate", 0};
        ForwardedMethod m_onEnable{"OnEnable", 0};
        ForwardedMethod m_start{"Start", 0};
        ForwardedMethod m_onDisable{"OnDisable", 0};
        ForwardedMethod m_onDestroy{"OnDestroy", 0};
    };
    static std::shared_ptr<CrossBindingAdaptor> Create();
};

// This half also serves the IAttackable, ICreature, IHitable and IRecable adaptors, so a script
// class implementing just one of those interfaces still gets a whole BaseCreature on the host
// side. A change to a hook here therefore reaches scripts of all five adaptors.
class BaseCreatureAdaptor {
public:
    class Adaptor : public BaseCreature, public RecordHalf<Adaptor> {
    public:
        void OnEnable() override {
            Guarded(m_onEnable, {}, [] {});
        }
        // Guarded here, unlike Start in CompLikeEntityAdaptor.
        void Start() override {
            Guarded(m_start, {}, [] {});
        }
        void Update() override {
            Guarded(m_update, {}, [] {});
        }
        void OnDisable() override {
            Guarded(m_onDisable, {}, [] {});
        }
        void OnDestroy() override {
            Guarded(m_onDestroy, {}, [] {});
        }
        void LateUpdate() override {
            Guarded(m_lateUpdate, {}, [] {});
        }
        void FixedUpdate() override {
            Guarded(m_fixedUpdate, {}, [] {});
        }
        bool Answers(Tick tick) override { return MayRun(tick == Tick::Late ? m_lateUpdate : m_fixedUpdate); }
        // The removal, death and damage operations pass no fallback, so no BaseCreature behaviour
        // is named here to stand in for the script's method.
        void RemoveSelf() override { Unguarded(m_removeSelf); }
        void KillSelf() override { Unguarded(m_killSelf); }
        void Death() override { Unguarded(m_death); }
        void Rec() override { Unguarded(m_rec); }
        void HandleDamage(double damage, const std::string& desc, IAttackable* attack,
                          EnumDamageType damageType, int skillType) override;
        std::string ToString() const override { return ScriptText(); }

        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<BaseCreature>(); }

    private:
        ForwardedMethod m_onEnable{"OnEnable", 0};
        ForwardedMethod m_start{"Start", 0};
        ForwardedMethod m_update{"Update", 0};
        ForwardedMethod m_onDisable{"OnDisable", 0};
        ForwardedMethod m_onDestroy{"OnDestroy", 0};
        ForwardedMethod m_lateUpdate{"LateUpdate", 0};
        ForwardedMethod m_fixedUpdate{"FixedUpdate", 0};
        ForwardedMethod m_removeSelf{"RemoveSelf", 0};
        ForwardedMethod m_killSelf{"KillSelf", 0};
        ForwardedMethod m_death{"Death", 0};
        ForwardedMethod m_rec{"Rec", 0};
        // The count is that of the script method's parameters: damage, description, attacker,
        // damage type and skill type. The argument array in HandleDamage must keep the same length
        // and order.
        ForwardedMethod m_handleDamage{"HandleDamage", 5};
    };
    static std::shared_ptr<CrossBindingAdaptor> Create();
};

// Unlike the record halves, this one has base behaviour to fall back on: the lifecycle and tick
// hooks pass the BehaviourBinder version as their fallback.
class BehaviourBinderAdaptor {
public:
    class Adaptor : public BehaviourBinder, public ComponentHalf<Adaptor> {
    public:
        void Start() override {
            // The base is named explicitly because a plain Start() would dispatch virtually and
            // land in this override again.
            Guarded(m_start, {}, [this] { BehaviourBinder::Start(); });
        }
        void Update() override {
            Guarded(m_update, {}, [this] { BehaviourBinder::Update(); });
        }
        void FixedUpdate() override {
            Guarded(m_fixedUpdate, {}, [this] { BehaviourBinder::FixedUpdate(); });
        }
        void LateUpdate() override {
            Guarded(m_lateUpdate, {}, [this] { BehaviourBinder::LateUpdate(); });
        }
        void OnDestroy() override {
            // A script's own OnDestroy takes the place of the base version, which then runs only
            // if the script calls its base.
            Guarded(m_onDestroy, {}, [this] { BehaviourBinder::OnDestroy(); });
        }
        void OnBecameVisible() override {
            // No base version is called for the two visibility hooks; without a script method they
            // do nothing.
            Guarded(m_onBecameVisible, {}, [] {});
        }
        void OnBecameInvisible() override {
            Guarded(m_onBecameInvisible, {}, [] {});
        }
        std::string ToString() const { return ScriptText(); }

        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<BehaviourBinder>(); }

    protected:
        // True for each half of this kind, whether or not its script has a visibility method, so
        // the answer needs no method lookup.
        bool WatchesVisibility() const override { return true; }

    private:
        ForwardedMethod m_start{"Start", 0};
        ForwardedMethod m_update{"Update", 0};
        ForwardedMethod m_fixedUpdate{"FixedUpdate", 0};
        ForwardedMethod m_lateUpdate{"LateUpdate", 0};
        ForwardedMethod m_onDestroy{"OnDestroy", 0};
        ForwardedMethod m_onBecameVisible{"OnBecameVisible", 0};
        ForwardedMethod m_onBecameInvisible{"OnBecameInvisible", 0};
    };
    static std::shared_ptr<CrossBindingAdaptor> Create();
};

// Only BindUI, BindSingleUI and Start are forwarded; any other virtual of GameView keeps its host
// behaviour even if the script has a method of that name.
class GameViewAdaptor {
public:
    class Adaptor : public GameView, public RecordHalf<Adaptor> {
    public:
        void BindUI() override {
            Guarded(m_bindUI, {}, [] {});
        }
        void BindSingleUI(Engine::Ref<Engine::Node> node) override;
        void Start() override {
            Guarded(m_start, {}, [] {});
        }
        std::string ToString() const override { return ScriptText(); }

        static void Describe(Engine::TypeBuilder<Adaptor>& type) { type.Base<GameView>(); }

    private:
        ForwardedMethod m_bindUI{"BindUI", 0};
        // The one parameter is the node, passed on as an engine reference.
        ForwardedMethod m_bindSingleUI{"BindSingleUI", 1};
        ForwardedMethod m_start{"Start", 0};
    };
    static std::shared_ptr<CrossBindingAdaptor> Create();
};

/// Adaptors that exist for scripts implementing the bases' interfaces but
/// that the host never registers: their halves are the classes' above.
class ICompLikeAdaptor {
public:
    static std::shared_ptr<CrossBindingAdaptor> Create();
};
class IAttackableAdaptor {
public:
    static std::shared_ptr<CrossBindingAdaptor> Create();
};
class ICreatureAdaptor {
public:
    static std::shared_ptr<CrossBindingAdaptor> Create();
};
class IHitableAdaptor {
public:
    static std::shared_ptr<CrossBindingAdaptor> Create();
};
class IRecableAdaptor {
public:
    static std::shared_ptr<CrossBindingAdaptor> Create();
};

/// Describes the host halves above.
void RegisterBehaviourAdaptorTypes();

}  // namespace Script
