/*
 * Exposes BaseCreature to the reflection layer, so that values from outside can read and write its
 * state and call its operations. Targets are stored as IHitable but cross this boundary as
 * BaseCreature, and the two helpers convert in each direction.
 */
#include "script/bases/BaseCreature.h"

namespace Script {
namespace {

using Engine::Value;
using Engine::ValueList;

std::shared_ptr<BaseCreature> AsCreature(const Value& value) {
    return Engine::ValueTraits<std::shared_ptr<BaseCreature>>::From(value);
}

Value CreatureValue(const std::shared_ptr<IHitable>& target) {
    // The cast shares ownership with the stored pointer and yields null for a target that is not a
    // BaseCreature.
    return Engine::ValueTraits<std::shared_ptr<BaseCreature>>::To(
        std::dynamic_pointer_cast<BaseCreature>(target));
}

// Takes the creature as its first argument because it is registered as a static; `self` must not
// be null. A null `attack` is passed on as a null attacker. The damage type arrives as an int, and
// numbers without a named enumerator keep their value through the cast.
void HandleDamageOf(const std::shared_ptr<BaseCreature>& self, double damage, const std::string& desc,
                    const std::shared_ptr<BaseCreature>& attack, int damageType, int skillType) {
    self->HandleDamage(damage, desc, attack.get(), static_cast<EnumDamageType>(damageType), skillType);
}

}  // namespace

// The casts on the last methods are needed because BaseCreature inherits them:
// `&BaseCreature::Death`, for one, has the type of a member of IHitable.
void BaseCreature::Describe(Engine::TypeBuilder<BaseCreature>& type) {
    type.Base<CompLikeEntity>()
        .Field("_selfGo", &BaseCreature::_selfGo)
        .Field("_selfTrans", &BaseCreature::_selfTrans)
        .Property("SelfGo", &BaseCreature::SelfGo)
        .Property("SelfTrans", &BaseCreature::SelfTrans)
        .Property(
            "TargetsInAtk",
            [](const BaseCreature& c) {
                // Built anew on each read, so changing the returned list does not change the
                // creature; the list must be assigned back.
                ValueList list;
                for (const auto& target : c.TargetsInAtk()) {
                    list.push_back(CreatureValue(target));
                }
                return list;
            },
            [](BaseCreature& c, const ValueList& list) {
                // Filled completely before it is stored, so an item that fails to convert leaves
                // the old targets in place.
                std::vector<std::shared_ptr<IHitable>> targets;
                for (const Value& item : list) {
                    targets.push_back(AsCreature(item));
                }
                c.SetTargetsInAtk(std::move(targets));
            })
        .Property(
            "CurAtkableTarget", [](const BaseCreature& c) { return CreatureValue(c.CurAtkableTarget()); },
            [](BaseCreature& c, const Value& v) { c.SetCurAtkableTarget(AsCreature(v)); })
        .Property("AtkCdTime", &BaseCreature::AtkCdTime, &BaseCreature::SetAtkCdTime)
        .Property("IsAlive", &BaseCreature::IsAlive, &BaseCreature::SetIsAlive)
        .Property("IsLaydown", &BaseCreature::IsLaydown, &BaseCreature::SetIsLaydown)
        .Property("IsInvincible", &BaseCreature::IsInvincible, &BaseCreature::SetIsInvincible)
        .Property("IsInAir", &BaseCreature::IsInAir, &BaseCreature::SetIsInAir)
        .Property("CurFloatTime", &BaseCreature::CurFloatTime, &BaseCreature::SetCurFloatTime)
        .Property("RecCDTime", &BaseCreature::RecCDTime, &BaseCreature::SetRecCDTime)
        .Method("RemoveSelf", static_cast<void (BaseCreature::*)()>(&BaseCreature::RemoveSelf))
        .Method("KillSelf", static_cast<void (BaseCreature::*)()>(&BaseCreature::KillSelf))
        .Method("Death", static_cast<void (BaseCreature::*)()>(&BaseCreature::Death))
        .Method("Rec", static_cast<void (BaseCreature::*)()>(&BaseCreature::Rec))
        .Static("HandleDamage", &HandleDamageOf);
}

}  // namespace Script
