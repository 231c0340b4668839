#pragma once

#include "engine/scene/Component.h"

/// Puts the whole game into slow motion and back, by the engine's time scale.
class SlowmoToggler : public Engine::Component {
public:
    static constexpr float kSlowScale = 0.25f;

    /// Time scale 0.25 when `slowmo`, else 1.
    void Slowmo(bool slowmo);

    static void Describe(Engine::TypeBuilder<SlowmoToggler>& type);
};
