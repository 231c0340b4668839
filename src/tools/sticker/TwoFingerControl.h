#pragma once

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "level/book/SpriteCtrl.h"

/// Lets the player handle one page item directly: one finger drags it over
/// the page at its own height, two fingers turn it about the vertical axis
/// and, for stickers only, scale it. On a desktop the mouse drags, and with
/// the left Ctrl key held turns and scales as if a second finger mirrored it
/// through the item. Every item runs it each frame; only the one a press
/// picks (its own collider on the layer "CanSlier", with the alpha test)
/// takes part. Main thread only.
class TwoFingerControl : public Engine::Component {
public:
    /// Pinches never shrink a sticker to this scale or below.
    static constexpr float kMinScale = 0.3f;

    EnumStickerType stickerType = EnumStickerType::kStiker;
    float m_scaleCoefficient = 350;  ///< pixels of finger-distance change per unit of scale
    bool m_isSelect = false;
    bool m_isClickCtrlBtn = false;
    Engine::Vector3 m_preWorldPos{0.0f};
    Engine::Vector3 m_preScreenPos{0.0f};
    float m_angleY = 0;
    Engine::Touch oldTouch1;
    Engine::Touch oldTouch2;

    static void Describe(Engine::TypeBuilder<TwoFingerControl>& type);

private:
    void Update() override;

    bool HandleOneTouch();
    void HandleTwoTouches();
    void HandleMouse();
    bool Picked(Engine::Vector3 screen) const;
    Engine::Vector3 PointerPoint(Engine::Vector3 screen) const;
    void DragTo(Engine::Vector3 screen);
    /// Turns by the angle from `before` to `after` and, for stickers, scales
    /// by the change of the finger distance.
    void TurnAndScale(Engine::Vector3 before, Engine::Vector3 after, float oldDistance, float newDistance);
};
