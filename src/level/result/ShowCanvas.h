#pragma once

#include "engine/base/Delegate.h"
#include "engine/gui/graphics/Image.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Oru {

/// The level's result canvas: a background that fades in while the book is
/// presented, then the perfect-result picture, its light rays, effects and
/// the victory sound when the level is won. Its tweens go with it.
class ShowCanvas : public Engine::Component {
public:
    static constexpr const char* kVictorySound = "victory";

    Engine::Ref<Engine::Image> imgBg;
    Engine::Ref<Engine::Image> imgPerfect;
    Engine::Ref<Engine::Image> imgLight;
    float fadeInDelay = 0;        ///< seconds of real time before the background fades in
    float fadeInDuration = 0.5f;  ///< seconds
    float fadeOutDuration = 0.5f;
    Engine::Ref<Engine::Node> fx;

    void FadeIn();
    /// Sound, pictures and effects; the callback runs at once.
    void ShowResult(const Engine::Action& callback);
    void FadeOut();

    static void Describe(Engine::TypeBuilder<ShowCanvas>& type);

private:
    Engine::Tween FadeAlpha(Engine::Image& image, float alpha, float duration);
};

/// Restarts every particle effect at and below `root`.
void RestartParticles(Engine::Node& root);

/// Plays the victory sound and replays an effect when the scripts' progress
/// bar is full ("progressBarFinish").
class BarFinishEffect : public Engine::Component {
public:
    static constexpr const char* kBarFinishEvent = "progressBarFinish";

    Engine::Ref<Engine::Node> effect;  ///< optional

    static void Describe(Engine::TypeBuilder<BarFinishEffect>& type);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnBarFinish(const Engine::Value& payload);
};

}  // namespace Oru
