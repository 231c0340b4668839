#include "app/Registration.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"

namespace Folio {

void RegisterAllTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Engine::RegisterEngineTypes();
    Engine::Tweens::Register();
    Engine::RegisterAnimationTypes();
}

}  // namespace Folio
