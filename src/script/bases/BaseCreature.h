/*
 * Defines the combat interfaces and the behaviour class that stores their state. BaseCreature
 * implements the property accessors and empty lifecycle operations, but leaves RemoveSelf,
 * KillSelf, HandleDamage, Death and Rec pure, so a derived class must supply them before an object
 * can be made. Targets are linked through IHitable, while attackers are passed as IAttackable.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "script/bases/CompLikeEntity.h"

namespace Script {

// Declared ahead because IAttackable and IHitable mention each other.
class IHitable;

// A scoped enum with int beneath it, so a plain number needs an explicit cast to become one.
enum class EnumDamageType { KNormal = 0 };

class ICreature {
public:
    virtual ~ICreature() = default;
    virtual Engine::Ref<Engine::Node> SelfGo() const = 0;
    virtual Engine::Ref<Engine::Node> SelfTrans() const = 0;
    virtual void RemoveSelf() = 0;
};

// The target list and the current target are separate: setting one neither changes nor checks the
// other.
class IAttackable {
public:
    virtual ~IAttackable() = default;
    virtual std::vector<std::shared_ptr<IHitable>> TargetsInAtk() const = 0;
    virtual void SetTargetsInAtk(std::vector<std::shared_ptr<IHitable>> targets) = 0;
    virtual std::shared_ptr<IHitable> CurAtkableTarget() const = 0;
    virtual void SetCurAtkableTarget(std::shared_ptr<IHitable> target) = 0;
    virtual float AtkCdTime() const = 0;
    virtual void SetAtkCdTime(float seconds) = 0;
    virtual void KillSelf() = 0;
};

// Having virtual functions is what lets a stored target be cast back to BaseCreature at run time.
class IHitable {
public:
    virtual ~IHitable() = default;
    virtual bool IsAlive() const = 0;
    virtual void SetIsAlive(bool v) = 0;
    virtual bool IsLaydown() const = 0;
    virtual void SetIsLaydown(bool v) = 0;
    virtual bool IsInvincible() const = 0;
    virtual void SetIsInvincible(bool v) = 0;
    virtual bool IsInAir() const = 0;
    virtual void SetIsInAir(bool v) = 0;
    virtual float CurFloatTime() const = 0;
    virtual void SetCurFloatTime(float v) = 0;
    // `attack` is a plain pointer that carries no ownership, and it can be null when the call
    // comes through the reflected HandleDamage.
    virtual void HandleDamage(double damage, const std::string& desc, IAttackable* attack,
                              EnumDamageType damageType, int skillType) = 0;
    virtual void Death() = 0;
};

class IRecable {
public:
    virtual ~IRecable() = default;
    virtual float RecCDTime() const = 0;
    virtual void SetRecCDTime(float v) = 0;
    virtual void Rec() = 0;
};

/// A behaviour object with combat state. Every property reads or writes its
/// field and nothing else; the node fields are set by the script package
/// (they are writable fields for it).
class BaseCreature : public CompLikeEntity,
                     public ICreature,
                     public IAttackable,
                     public IHitable,
                     public IRecable,
                     public std::enable_shared_from_this<BaseCreature> {
public:
    // The SelfGo and SelfTrans getters return these same fields, so a write here shows at once in
    // both. They are independent: setting one does not fill in the other.
    Engine::Ref<Engine::Node> _selfGo;
    Engine::Ref<Engine::Node> _selfTrans;

    // Empty bodies let a derived class override just the steps it uses. BehaviourBinder runs
    // OnEnable and then Start when the object is added.
    void OnEnable() override {}
    void Start() override {}
    void Update() override {}
    void OnDisable() override {}
    void OnDestroy() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}

    Engine::Ref<Engine::Node> SelfGo() const override { return _selfGo; }
    Engine::Ref<Engine::Node> SelfTrans() const override { return _selfTrans; }
    // Returns a copy of the list whose entries share ownership of the targets. To add a target,
    // take the list, append to it and pass it back to the setter, which replaces the whole list.
    std::vector<std::shared_ptr<IHitable>> TargetsInAtk() const override { return _hitableList; }
    void SetTargetsInAtk(std::vector<std::shared_ptr<IHitable>> targets) override {
        _hitableList = std::move(targets);
    }
    std::shared_ptr<IHitable> CurAtkableTarget() const override { return _curAtkableTarget; }
    void SetCurAtkableTarget(std::shared_ptr<IHitable> target) override {
        _curAtkableTarget = std::move(target);
    }
    float AtkCdTime() const override { return _atkCdTime; }
    void SetAtkCdTime(float seconds) override { _atkCdTime = seconds; }
    bool IsAlive() const override { return _isAlive; }
    void SetIsAlive(bool v) override { _isAlive = v; }
    bool IsLaydown() const override { return _isLaydown; }
    void SetIsLaydown(bool v) override { _isLaydown = v; }
    bool IsInvincible() const override { return _isInvincible; }
    void SetIsInvincible(bool v) override { _isInvincible = v; }
    bool IsInAir() const override { return _isInAir; }
    void SetIsInAir(bool v) override { _isInAir = v; }
    float CurFloatTime() const override { return _curFloatTime; }
    void SetCurFloatTime(float v) override { _curFloatTime = v; }
    float RecCDTime() const override { return _recCDTime; }
    void SetRecCDTime(float v) override { _recCDTime = v; }

    static void Describe(Engine::TypeBuilder<BaseCreature>& type);

private:
    // Strong references: a listed target stays alive at least until it is replaced here or this
    // creature is destroyed.
    std::vector<std::shared_ptr<IHitable>> _hitableList;
    // Null until a target is set, so readers must allow for having none.
    std::shared_ptr<IHitable> _curAtkableTarget;
    // A new creature starts alive, with the other flags off and the times at zero. Nothing in this
    // class counts the times down, as its ticks are empty; a derived class or a caller has to
    // change them.
    float _atkCdTime = 0;
    bool _isAlive = true;
    bool _isLaydown = false;
    bool _isInvincible = false;
    bool _isInAir = false;
    float _curFloatTime = 0;
    float _recCDTime = 0;
};

}  // namespace Script
