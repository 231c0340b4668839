/*
 * Runs small timed demonstrations of navigation, projectiles, ragdolls and skeleton events. The
 * projectile and ragdoll drivers start a routine that waits, acts and checks its references again
 * after each wait, since their targets may be destroyed meanwhile. The skeleton driver instead
 * reacts to events: it subscribes, starts the animation, and records what it hears until it is
 * destroyed.
 */
#include "ui/showcase/StudioShowcases.h"

#include "core/events/EventBuses.h"
#include "data/files/PathHelper.h"
#include "engine/nav/NavMesh.h"
#include "engine/reflect/TypeBuilder.h"

using namespace Engine;

namespace {

/// The events the skeleton showcase lists.
constexpr int kShownEvents[] = {RoleEditEventManager::kSpawnFX,   RoleEditEventManager::kStartTrans,
                                RoleEditEventManager::kEndTrans,  RoleEditEventManager::kShakeScreen,
                                RoleEditEventManager::kStopFrame, RoleEditEventManager::kAtkTime};

}  // namespace

void NavWalkShowcase::Awake() {
    NavMesh::BuildFromColliders();
}

void NavWalkShowcase::Describe(TypeBuilder<NavWalkShowcase>& type) {
    type.Base<Component>();
}

void ProjectileShowcase::Start() {
    StartRoutine(Shoot());
}

// Runs for as long as the routine lives; a missing launcher skips a shot but does not end the
// loop. With the default times, Fire is called at about 0.5, 3.5 and 6.5 seconds. The interval is
// read anew on each turn, so a change takes effect from the next wait.
Routine ProjectileShowcase::Shoot() {
    co_await Seconds{firstShot};
    for (;;) {
        if (launcher) {
            launcher->Fire();
        }
        co_await Seconds{interval};
    }
}

void ProjectileShowcase::Describe(TypeBuilder<ProjectileShowcase>& type) {
    type.Base<Component>()
        .Field("launcher", &ProjectileShowcase::launcher)
        .Field("firstShot", &ProjectileShowcase::firstShot)
        .Field("interval", &ProjectileShowcase::interval);
}

void RagdollShowcase::Start() {
    StartRoutine(FallAndBlow());
}

// With the default times, the fall comes at 0.5 seconds and the blast at about 1.3. Without a
// blast centre the character still falls. The centre's position is read at the moment of the
// blast, so it may move until then.
Routine RagdollShowcase::FallAndBlow() {
    co_await Seconds{fallAfter};
    if (!ragdoll) {
        co_return;
    }
    ragdoll->UseRagdoll(true);
    co_await Seconds{blastAfter};
    if (ragdoll && blastCentre) {
        ragdoll->AddExplosionForce(blastCentre->Position(), radius, force, lift);
    }
}

void RagdollShowcase::Describe(TypeBuilder<RagdollShowcase>& type) {
    type.Base<Component>()
        .Field("ragdoll", &RagdollShowcase::ragdoll)
        .Field("blastCentre", &RagdollShowcase::blastCentre)
        .Field("fallAfter", &RagdollShowcase::fallAfter)
        .Field("blastAfter", &RagdollShowcase::blastAfter)
        .Field("radius", &RagdollShowcase::radius)
        .Field("force", &RagdollShowcase::force)
        .Field("lift", &RagdollShowcase::lift);
}

void SkeletonShowcase::Start() {
    // An empty search path is taken to mean that the paths were never set up. This has to happen
    // before the animation is bound to its event track below.
    if (Oru::PathHelper::GetSearchPath().empty()) {
        // Opened on its own, before any start-up: the event files are packaged content.
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
    }
    // Listening starts before playback so that events at the very beginning of the animation are
    // heard too, and binding precedes playing for the same reason.
    Listen(true);
    if (player) {
        player->BindAniToEvt(animation, trackId);
        player->PlayAni(animation, loop);
    }
}

void SkeletonShowcase::OnDestroy() {
    // The listeners capture this component, so they must not outlive it.
    Listen(false);
}

void SkeletonShowcase::Listen(bool on) {
    for (int id : kShownEvents) {
        // Removal builds a new listener instead of keeping the first, so owner and name must be
        // formed identically in both cases. The id is captured by value, which lets each listener
        // report its own event.
        Oru::ObjEvtListener listener(this, "Heard" + std::to_string(id),
                                     [this, id](const Value&) { Heard(id); });
        if (on) {
            RoleEditEventManager::AddEvtListener(id, listener);
        } else {
            RoleEditEventManager::RemoveEvtListener(id, listener);
        }
    }
}

void SkeletonShowcase::Heard(int id) {
    fired.push_back(RoleEditEventManager::Name(id));
    if (id == RoleEditEventManager::kSpawnFX && spark) {
        StartRoutine(Flash());
    }
    if (!log) {
        return;
    }
    std::string lines;
    for (const std::string& name : fired) {
        // The break goes before every name but the first, so the text has no empty last line.
        lines += (lines.empty() ? "" : "\n") + name;
    }
    log->text = lines;
}

Routine SkeletonShowcase::Flash() {
    spark->SetActive(true);
    co_await Seconds{sparkSeconds};
    // The spark may have been destroyed during the wait; Heard checked it only before the flash
    // began.
    if (spark) {
        spark->SetActive(false);
    }
}

void SkeletonShowcase::Describe(TypeBuilder<SkeletonShowcase>& type) {
    type.Base<Component>()
        .Field("player", &SkeletonShowcase::player)
        .Field("animation", &SkeletonShowcase::animation)
        .Field("trackId", &SkeletonShowcase::trackId)
        .Field("loop", &SkeletonShowcase::loop)
        .Field("log", &SkeletonShowcase::log)
        .Field("spark", &SkeletonShowcase::spark)
        .Field("sparkSeconds", &SkeletonShowcase::sparkSeconds);
}
