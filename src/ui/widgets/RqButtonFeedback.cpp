/*
 * Gives buttons their sound, sprite, colour and scale reactions, each as a separate component that
 * works without the others. The sound hangs on the button's click listeners and has to be taken
 * off again, while the other three react to pointer events on their own node.
 */
#include "ui/widgets/RqButtonFeedback.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "ui/sound/SoundMgr.h"
#include "ui/widgets/ButtonClicks.h"

using namespace Engine;

namespace {
// Add and Remove must use the same name, or the listener would stay on the button.
constexpr const char* kClickListener = "RqAudio.Click";
}  // namespace

void RqAudio::Awake() {
    btn = GetComponent<Button>();
    if (btn) {
        ButtonClicks::Add(*btn, *this, kClickListener, [this] { OnClick(); });
    }
}

void RqAudio::OnDestroy() {
    // The button may have been missing from the start or be gone by now.
    if (btn) {
        ButtonClicks::Remove(*btn, *this, kClickListener);
    }
}

void RqAudio::OnClick() {
    // The listener stays on the button while this component is disabled, so the flag is checked at
    // each click.
    if (Enabled()) {
        if (SoundMgr* sound = SoundMgr::Instance()) {
            sound->PlayAudio(defalut, 1, false);
        }
    }
}

void RqAudio::Describe(TypeBuilder<RqAudio>& type) {
    type.Base<Component>()
        .Field("defalut", &RqAudio::defalut)
        .Field("down", &RqAudio::down)
        .Field("up", &RqAudio::up)
        .Field("btn", &RqAudio::btn);
}

void RqBgImgButton::Awake() {
    btnImg = GetNode().GetOrAddComponent<Image>();
    // Replaces whatever sprite the image had with the resting one, so the look matches what
    // leaving the button restores.
    Show(btnSprite);
}

void RqBgImgButton::Show(const std::shared_ptr<Sprite>& sprite) {
    if (btnImg) {
        btnImg->sprite = sprite;
    }
}

void RqBgImgButton::Describe(TypeBuilder<RqBgImgButton>& type) {
    type.Base<Component>()
        .Field("hoverSprite", &RqBgImgButton::hoverSprite)
        .Field("pressSprite", &RqBgImgButton::pressSprite)
        .Field("upSprite", &RqBgImgButton::upSprite)
        .Field("btnSprite", &RqBgImgButton::btnSprite)
        .Field("btnImg", &RqBgImgButton::btnImg);
}

void RqColorButton::Tint(Color color) {
    for (const Ref<Image>& image : imgs) {
        // Empty slots in the list are skipped. The whole colour is replaced, alpha included, and
        // not blended with the image's own.
        if (image) {
            image->color = color;
        }
    }
}

void RqColorButton::Describe(TypeBuilder<RqColorButton>& type) {
    type.Base<Component>()
        .Field("hoverColor", &RqColorButton::hoverColor)
        .Field("pressColor", &RqColorButton::pressColor)
        .Field("disableColor", &RqColorButton::disableColor)
        .Field("imgs", &RqColorButton::imgs);
}

// Works from the scale stored in Start, not the current one, so repeated presses do not compound.
// A node that starts at 2 goes to 1.8 on press with the default 0.9.
void RqScaleButton::SetScale(float factor) {
    GetNode().SetLocalScale(m_selfScale * factor);
}

void RqScaleButton::OnPointerUp(PointerEventData&) {
    // For that same node, release goes to 2.1 in 0.1 s, then SettleBack returns it to 2 in 0.05 s.
    tween = Tweens::Scale(GetNode(), m_selfScale * upScale, upTime)
                .SetOwner(this)
                .OnComplete(Action(this, "RqScaleButton.SettleBack", [this] { SettleBack(); }));
}

// The settling tween is neither kept nor tied to the component: it belongs to
// the node, so a button removed while settling still ends at its own scale.
void RqScaleButton::SettleBack() {
    Tweens::Scale(GetNode(), m_selfScale, finalTime);
}

void RqScaleButton::OnDestroy() {
    // The overshoot calls back into this component when it completes, so it must not outlive it.
    tween.Kill();
}

void RqScaleButton::Describe(TypeBuilder<RqScaleButton>& type) {
    type.Base<Component>()
        .Field("hoverScale", &RqScaleButton::hoverScale)
        .Field("pressScale", &RqScaleButton::pressScale)
        .Field("upScale", &RqScaleButton::upScale)
        .Field("upTime", &RqScaleButton::upTime)
        .Field("finalTime", &RqScaleButton::finalTime);
}
