#pragma once

#include <string>

#include "engine/paint/PaintInput.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Component.h"

/// The nozzle of the ink-jet step, and the hair dryer when its node is named
/// "Blower": a press away from the UI starts the spray and its sound, a held
/// pointer moves the nozzle, a release stops both. While it sprays the paint
/// lands under `m_paintFinger` rather than under the finger.
class Sprayer : public Engine::Component {
public:
    static constexpr const char* kBlowerName = "Blower";
    static constexpr const char* kBlowerSound = "hair_dryer";
    static constexpr const char* kSpraySound = "spray_paint";

    Engine::Ref<Engine::ParticleSystem> m_effect;
    Engine::Ref<Engine::Node> m_paintFinger;

    bool IsSpraying() const { return m_effect && m_effect->emissionEnabled; }

    static void Describe(Engine::TypeBuilder<Sprayer>& type);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void SetEmission(bool on);
    std::string SoundName() const;
    void AimPaint(Engine::PaintFinger& finger);
};
