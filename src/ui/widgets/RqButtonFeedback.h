#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/gui/graphics/Image.h"
#include "engine/gui/widgets/Button.h"
#include "engine/tween/Tween.h"

/// Plays `defalut` through the sound service when its node's button is clicked
/// (and this component is enabled). The name is kept as scenes store it.
class RqAudio : public Engine::Component {
public:
    std::shared_ptr<Engine::AudioClip> defalut;
    std::shared_ptr<Engine::AudioClip> down;  ///< kept for stored templates; not played
    std::shared_ptr<Engine::AudioClip> up;    ///< kept for stored templates; not played
    Engine::Ref<Engine::Button> btn;

    static void Describe(Engine::TypeBuilder<RqAudio>& type);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClick();
};

/// Swaps its node's sprite as the pointer enters, presses, releases and leaves.
class RqBgImgButton : public Engine::Component,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerExitHandler {
public:
    std::shared_ptr<Engine::Sprite> hoverSprite;
    std::shared_ptr<Engine::Sprite> pressSprite;
    std::shared_ptr<Engine::Sprite> upSprite;
    std::shared_ptr<Engine::Sprite> btnSprite;
    Engine::Ref<Engine::Image> btnImg;

    void OnPointerEnter(Engine::PointerEventData&) override { Show(hoverSprite); }
    void OnPointerDown(Engine::PointerEventData&) override { Show(pressSprite); }
    void OnPointerUp(Engine::PointerEventData&) override { Show(upSprite); }
    void OnPointerExit(Engine::PointerEventData&) override { Show(btnSprite); }

    static void Describe(Engine::TypeBuilder<RqBgImgButton>& type);

private:
    void Awake() override;
    void Show(const std::shared_ptr<Engine::Sprite>& sprite);
};

/// Tints a set of images as the pointer enters and presses; leaving or
/// releasing gives them plain white again.
class RqColorButton : public Engine::Component,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerExitHandler {
public:
    static constexpr Engine::Color kPlain{1.0f};

    Engine::Color hoverColor{1.0f};
    Engine::Color pressColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1.0f};
    Engine::Color disableColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};  ///< not used
    std::vector<Engine::Ref<Engine::Image>> imgs;

    void OnPointerEnter(Engine::PointerEventData&) override { Tint(hoverColor); }
    void OnPointerDown(Engine::PointerEventData&) override { Tint(pressColor); }
    void OnPointerUp(Engine::PointerEventData&) override { Tint(kPlain); }
    void OnPointerExit(Engine::PointerEventData&) override { Tint(kPlain); }

    static void Describe(Engine::TypeBuilder<RqColorButton>& type);

private:
    void Tint(Engine::Color color);
};

/// Scales its node relative to the scale it started with: a little on hover,
/// down on press, and a springy overshoot back on release.
class RqScaleButton : public Engine::Component,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerExitHandler {
public:
    float hoverScale = 1;
    float pressScale = 0.9f;
    float upScale = 1.05f;
    float upTime = 0.1f;
    float finalTime = 0.05f;
    Engine::Vector3 m_selfScale{1.0f};
    Engine::Tween tween;  ///< the release overshoot

    void OnPointerEnter(Engine::PointerEventData&) override { SetScale(hoverScale); }
    void OnPointerDown(Engine::PointerEventData&) override { SetScale(pressScale); }
    void OnPointerUp(Engine::PointerEventData&) override;
    void OnPointerExit(Engine::PointerEventData&) override { SetScale(1); }

    static void Describe(Engine::TypeBuilder<RqScaleButton>& type);

private:
    void Start() override { m_selfScale = GetNode().LocalScale(); }
    void OnDestroy() override;
    void SetScale(float factor);
    void SettleBack();
};
