#pragma once

#include "engine/gui/core/RectTransform.h"
#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

// The game is laid out on the design canvas that the scene's GameApp holds
// (750 x 1334); these fit it to the device. Each acts once, when it wakes or
// starts: later changes of the screen's size are not followed.

/// Size factors of the UI root's canvas against the design canvas.
class SizeHelper {
public:
    static float WidthFac();
    static float HightFac();

    /// The design rectangle grown to the screen's aspect, in whole units: at
    /// least the design size on both axes.
    static Engine::Vector2 StretchedDesignSize(Engine::Vector2 screen);
};

/// Widens its camera on screens taller than the design by the ratio of the
/// stretched design height to the design height; without a GameApp in the
/// scenes it leaves the camera alone.
class CamAdjust : public Engine::Component {
public:
    /// The factor for a screen of that size.
    static float Factor(Engine::Vector2 screen);

    static void Describe(Engine::TypeBuilder<CamAdjust>& type);

private:
    void Start() override;
};

/// Scales its sprite to cover the main camera's whole view, keeping the
/// proportions of its current scale.
class FullScreenSpriteRenderer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<FullScreenSpriteRenderer>& type);

private:
    void Start() override;
};

/// Sizes its rectangle to the layout size of `child`: the minimum size on an
/// axis whose fitter asks for it, else the preferred size.
class AdjustSize : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> child;

    void UpdateSizeDelta();

    static void Describe(Engine::TypeBuilder<AdjustSize>& type);

private:
    void Start() override { UpdateSizeDelta(); }
};

/// Sizes its rectangle to the stretched design rectangle.
class RqUIStrench : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RqUIStrench>& type);

private:
    void Awake() override;
};

/// Half of the stretched design rectangle, on the left or the right: two of
/// them fill it side by side.
class RqHalfUIStrench : public Engine::Component {
public:
    bool isLeft = false;

    static void Describe(Engine::TypeBuilder<RqHalfUIStrench>& type);

private:
    void Awake() override;
};
