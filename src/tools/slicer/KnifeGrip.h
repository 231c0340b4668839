#pragma once

#include "engine/scene/Component.h"
#include "tools/slicer/Knife.h"

/// Puts a blade in the player's hand: while the pointer is held the blade
/// follows it over the level plane at the blade's own height, and every press
/// begins a new stroke, so each swipe may cut each object once.
class KnifeGrip : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<KnifeGrip>& type);

private:
    void Awake() override;
    void Update() override;

    Engine::Ref<Knife> m_knife;
};
