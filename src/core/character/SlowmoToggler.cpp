/*
 * Sets the time scale outright, so repeated calls do not compound and `false` gives 1 whatever
 * came before.
 */
#include "core/character/SlowmoToggler.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

void SlowmoToggler::Slowmo(bool slowmo) {
    Engine::Time::SetTimeScale(slowmo ? kSlowScale : 1.0f);
}

void SlowmoToggler::Describe(Engine::TypeBuilder<SlowmoToggler>& type) {
    type.Base<Engine::Component>().Method("Slowmo", &SlowmoToggler::Slowmo);
}
