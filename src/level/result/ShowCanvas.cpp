/*
 * Drives the result canvas in three separately called stages, FadeIn, ShowResult and FadeOut, and
 * replays an effect when the progress bar fills. The stages share the images' active state and
 * alpha: FadeIn prepares both for the background, ShowResult switches the pictures on, and FadeOut
 * takes everything to transparent before the node is turned off.
 */
#include "level/result/ShowCanvas.h"

#include "core/events/EventBuses.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "level/service/LvMgr.h"
#include "ui/sound/SoundMgr.h"

namespace Oru {

void RestartParticles(Engine::Node& root) {
    for (Engine::ParticleSystem* particles : root.GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        // Stopping first makes a system that is still playing begin again.
        particles->Stop(true);
        particles->Play();
    }
}

// Animates only the alpha, starting from the image's current value and leaving its colour alone.
// The canvas is set as the tween's owner, which ties the fade to it.
Engine::Tween ShowCanvas::FadeAlpha(Engine::Image& image, float alpha, float duration) {
    Engine::Ref<Engine::Image> target(&image);
    Engine::Tween fade = Engine::Tweens::To<float>(
        &image, [target] { return target->color.w; }, [target](float a) { target->color.w = a; }, alpha,
        duration);
    fade.SetOwner(this);
    return fade;
}

void ShowCanvas::FadeIn() {
    if (imgBg) {
        imgBg->GetNode().SetActive(false);
        // Cleared while hidden, so the background is fully transparent when the delayed action
        // shows it. With the default times it then goes from 0 to 1 in half a second.
        imgBg->color.w = 0;
    }
    for (const Engine::Ref<Engine::Image>& picture : {imgPerfect, imgLight}) {
        if (picture) {
            picture->GetNode().SetActive(false);
        }
    }
    Engine::Tweens::After(fadeInDelay,
                          Engine::Action(this, "FadeInBackground",
                                         [this] {
                                             if (imgBg) {
                                                 imgBg->GetNode().SetActive(true);
                                                 FadeAlpha(*imgBg, 1, fadeInDuration);
                                             }
                                         }),
                          true);
}

void ShowCanvas::ShowResult(const Engine::Action& callback) {
    // Without force, LvMgr ignores the request if this is already its current sound.
    LvMgr::PlaySound(kVictorySound, false, false);
    for (const Engine::Ref<Engine::Image>& picture : {imgPerfect, imgLight}) {
        if (picture) {
            picture->GetNode().SetActive(true);
        }
    }
    if (fx) {
        fx->SetActive(true);
        RestartParticles(*fx);
    }
    if (callback) {
        callback();
    }
}

void ShowCanvas::FadeOut() {
    for (const Engine::Ref<Engine::Image>& picture : {imgPerfect, imgLight}) {
        if (picture) {
            FadeAlpha(*picture, 0, fadeOutDuration);
        }
    }
    if (imgBg) {
        // The background's fade alone turns the canvas off; the pictures use the same duration and
        // fade alongside it. With no background the node stays active.
        FadeAlpha(*imgBg, 0, fadeOutDuration).OnComplete(Engine::Action(this, "HideCanvas", [this] {
            GetNode().SetActive(false);
        }));
    }
}

void BarFinishEffect::Awake() {
    if (effect) {
        effect->SetActive(false);
    }
    // Listens from Awake until OnDestroy. Both calls must name the same object and method for the
    // removal to match.
    CrossCtxEvtManager::AddEvtListener(kBarFinishEvent, ObjEvtListener(this, &BarFinishEffect::OnBarFinish));
}

void BarFinishEffect::OnDestroy() {
    CrossCtxEvtManager::RemoveEvtListener(kBarFinishEvent,
                                          ObjEvtListener(this, &BarFinishEffect::OnBarFinish));
}

void BarFinishEffect::OnBarFinish(const Engine::Value& /*payload*/) {
    // An unset effect silences the sound as well.
    if (!effect) {
        return;
    }
    // Goes straight to SoundMgr, so LvMgr's record of the current sound does not change.
    SoundMgr::Instance()->PlayAudio(ShowCanvas::kVictorySound, SoundMgr::kFullVolume, false);
    // Switching off and on again replays an effect that is still active from an earlier finish.
    effect->SetActive(false);
    effect->SetActive(true);
}

void ShowCanvas::Describe(Engine::TypeBuilder<ShowCanvas>& type) {
    type.Base<Engine::Component>()
        .Field("imgBg", &ShowCanvas::imgBg)
        .Field("imgPerfect", &ShowCanvas::imgPerfect)
        .Field("imgLight", &ShowCanvas::imgLight)
        .Field("fadeInDelay", &ShowCanvas::fadeInDelay)
        .Field("fadeInDuration", &ShowCanvas::fadeInDuration)
        .Field("fadeOutDuration", &ShowCanvas::fadeOutDuration)
        .Field("fx", &ShowCanvas::fx)
        .Method("FadeIn", &ShowCanvas::FadeIn)
        .Method("ShowResult", &ShowCanvas::ShowResult)
        .Method("FadeOut", &ShowCanvas::FadeOut);
}

void BarFinishEffect::Describe(Engine::TypeBuilder<BarFinishEffect>& type) {
    type.Base<Engine::Component>().Field("effect", &BarFinishEffect::effect);
}

}  // namespace Oru
