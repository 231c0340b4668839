#pragma once

#include <string>
#include <vector>

#include "core/character/ProjectileHelper.h"
#include "core/character/RagdollCtrl.h"
#include "engine/gui/graphics/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "ui/skeleton/AnimatorWrapper.h"

/// Drivers of the small showcase scenes of the character helpers, doing what
/// the script package would do with them in a game. Main thread only.

/// Builds the level's nav mesh from its colliders when the scene wakes.
class NavWalkShowcase : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<NavWalkShowcase>& type);

private:
    void Awake() override;
};

/// Fires the launcher `firstShot` seconds after the scene starts, then every
/// `interval` seconds (the helper's cooldown still applies).
class ProjectileShowcase : public Engine::Component {
public:
    Engine::Ref<ProjectileHelper> launcher;
    float firstShot = 0.5f;
    float interval = 3;

    static void Describe(Engine::TypeBuilder<ProjectileShowcase>& type);

private:
    void Start() override;
    Engine::Routine Shoot();
};

/// Lets the character stand, then drops it as a ragdoll and blows it apart
/// from `blastCentre`.
class RagdollShowcase : public Engine::Component {
public:
    Engine::Ref<RagdollCtrl> ragdoll;
    Engine::Ref<Engine::Node> blastCentre;
    float fallAfter = 0.5f;   ///< seconds of standing
    float blastAfter = 0.8f;  ///< seconds of falling
    float radius = 4;
    float force = 6;
    float lift = 1;

    static void Describe(Engine::TypeBuilder<RagdollShowcase>& type);

private:
    void Start() override;
    Engine::Routine FallAndBlow();
};

/// Plays `animation` on the character with the event track `trackId` bound
/// to it and lists the events it fires in `log`, one line each; an effect
/// event flashes `spark` for a moment.
class SkeletonShowcase : public Engine::Component {
public:
    Engine::Ref<AnimatorWrapper> player;
    std::string animation;
    int trackId = 0;
    bool loop = true;
    Engine::Ref<Engine::Text> log;
    Engine::Ref<Engine::Node> spark;
    float sparkSeconds = 0.3f;
    std::vector<std::string> fired;  ///< the events' names, in order

    static void Describe(Engine::TypeBuilder<SkeletonShowcase>& type);

private:
    void Start() override;
    void OnDestroy() override;
    void Heard(int id);
    void Listen(bool on);
    Engine::Routine Flash();
};
