/*
 * Builds the adaptors of the behaviour, view and creature bases, and packs the arguments of the
 * two operations that take some. Each Create pairs a host half with the name of the type it
 * adapts; the interface adaptors reuse the halves of CompLikeEntityAdaptor and
 * BaseCreatureAdaptor. RegisterBehaviourAdaptorTypes describes the halves to the engine and
 * declares the record ones.
 */
#include "script/adaptors/BehaviourAdaptors.h"

namespace Script {

void BaseCreatureAdaptor::Adaptor::HandleDamage(double damage, const std::string& desc, IAttackable* attack,
                                                EnumDamageType damageType, int skillType) {
    // A script attacker passes as its script object, a host creature as
    // itself. An attacker that nothing shares cannot be handed to a script,
    // which might keep it past its life: it passes as none.
    Engine::Value attacker;
    // The half is tested first because the half of a script creature is a BaseCreature as well and
    // would otherwise pass as a host object. When its Instance is null the attacker stays empty,
    // and the creature branch is not tried.
    if (auto* half = dynamic_cast<ScriptHalf*>(attack)) {
        if (ScriptObject instance = half->Instance()) {
            attacker = Engine::Value(instance);
        }
    } else if (auto* creature = dynamic_cast<BaseCreature*>(attack)) {
        // weak_from_this gives an empty pointer for a creature that no shared_ptr owns, where
        // shared_from_this would throw.
        if (std::shared_ptr<BaseCreature> shared = creature->weak_from_this().lock()) {
            attacker = Engine::ValueTraits<std::shared_ptr<BaseCreature>>::To(shared);
        }
    }
    // Five entries in parameter order, to agree with the count of 5 in m_handleDamage. The damage
    // type crosses as its integer value.
    Engine::Value args[] = {damage, desc, attacker, static_cast<int>(damageType), skillType};
    Unguarded(m_handleDamage, args);
}

void GameViewAdaptor::Adaptor::BindSingleUI(Engine::Ref<Engine::Node> node) {
    Engine::Value args[] = {node};
    Guarded(m_bindSingleUI, args, [] {});
}

std::shared_ptr<CrossBindingAdaptor> CompLikeEntityAdaptor::Create() {
    return std::make_shared<RecordAdaptor<Adaptor>>("CompLikeEntityAdaptor",
                                                    std::vector<std::string>{"CompLikeEntity"});
}

std::shared_ptr<CrossBindingAdaptor> BaseCreatureAdaptor::Create() {
    return std::make_shared<RecordAdaptor<Adaptor>>("BaseCreatureAdaptor",
                                                    std::vector<std::string>{"BaseCreature"});
}

std::shared_ptr<CrossBindingAdaptor> BehaviourBinderAdaptor::Create() {
    // The one component base here: its half is added to a node through AddHalf, so CreateHalf
    // keeps the base version, which throws.
    return std::make_shared<ComponentAdaptor<Adaptor>>("BehaviourBinderAdaptor",
                                                       std::vector<std::string>{"BehaviourBinder"});
}

std::shared_ptr<CrossBindingAdaptor> GameViewAdaptor::Create() {
    return std::make_shared<RecordAdaptor<Adaptor>>("GameViewAdaptor", std::vector<std::string>{"GameView"});
}

std::shared_ptr<CrossBindingAdaptor> ICompLikeAdaptor::Create() {
    return std::make_shared<RecordAdaptor<CompLikeEntityAdaptor::Adaptor>>(
        "ICompLikeAdaptor", std::vector<std::string>{"ICompLike"});
}

std::shared_ptr<CrossBindingAdaptor> IAttackableAdaptor::Create() {
    return std::make_shared<RecordAdaptor<BaseCreatureAdaptor::Adaptor>>(
        "IAttackableAdaptor", std::vector<std::string>{"IAttackable"});
}

std::shared_ptr<CrossBindingAdaptor> ICreatureAdaptor::Create() {
    return std::make_shared<RecordAdaptor<BaseCreatureAdaptor::Adaptor>>(
        "ICreatureAdaptor", std::vector<std::string>{"ICreature"});
}

std::shared_ptr<CrossBindingAdaptor> IHitableAdaptor::Create() {
    return std::make_shared<RecordAdaptor<BaseCreatureAdaptor::Adaptor>>(
        "IHitableAdaptor", std::vector<std::string>{"IHitable"});
}

std::shared_ptr<CrossBindingAdaptor> IRecableAdaptor::Create() {
    return std::make_shared<RecordAdaptor<BaseCreatureAdaptor::Adaptor>>(
        "IRecableAdaptor", std::vector<std::string>{"IRecable"});
}

void RegisterBehaviourAdaptorTypes() {
    Engine::Types::Register<CompLikeEntityAdaptor::Adaptor>("CompLikeEntityAdaptor.Adaptor");
    Engine::Types::Register<BaseCreatureAdaptor::Adaptor>("BaseCreatureAdaptor.Adaptor");
    Engine::Types::Register<BehaviourBinderAdaptor::Adaptor>("BehaviourBinderAdaptor.Adaptor");
    Engine::Types::Register<GameViewAdaptor::Adaptor>("GameViewAdaptor.Adaptor");
    // The BehaviourBinder half has no entry here: it is a ComponentHalf, which shares itself as an
    // Engine::Object pointer and not as a boxed record.
    HostRecords::Declare<CompLikeEntityAdaptor::Adaptor>();
    HostRecords::Declare<BaseCreatureAdaptor::Adaptor>();
    HostRecords::Declare<GameViewAdaptor::Adaptor>();
}

}  // namespace Script
