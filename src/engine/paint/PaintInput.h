#pragma once

#include <functional>
#include <optional>

#include "engine/base/Delegate.h"
#include "engine/math/Ray.h"

namespace Engine {

class DecalPainter;

/// A finger as the painters see it. A handler may move `screenPosition`, so
/// that paint lands under a nozzle rather than under the finger.
struct PaintFinger {
    int index = 0;
    Vector2 screenPosition{0.0f};  ///< pixels, origin lower left
};

/// Drives the enabled DecalPainters with the pointer: each frame, after
/// Update, a press tells the finger-down handlers, a held pointer the
/// finger-update handlers, and then every enabled painter paints along the
/// ray through the finger's (possibly moved) screen position; a release ends
/// the painters' strokes. Main thread only.
class PaintInput {
public:
    using FingerHandler = Delegate<void(PaintFinger&)>;

    static void AddFingerDown(FingerHandler handler);
    static void RemoveFingerDown(const FingerHandler& handler);
    static void AddFingerUpdate(FingerHandler handler);
    static void RemoveFingerUpdate(const FingerHandler& handler);

    /// How a screen point becomes a ray into the scene; null (the default)
    /// takes the main camera's. Without a camera nothing is painted.
    static void SetScreenRay(std::function<std::optional<Ray>(Vector2)> toRay);

    /// One finger event as the frame delivers it: the handlers, then the
    /// painters (`pressed` starts new strokes).
    static void Feed(PaintFinger finger, bool pressed);
    /// Ends every painter's stroke.
    static void Release();

    /// Describes the painting components and hooks the pointer into the
    /// frame; called once at start.
    static void Register();

    static void Add(DecalPainter& painter);
    static void Remove(DecalPainter& painter);
};

}  // namespace Engine
