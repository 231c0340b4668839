#pragma once

#include "engine/gui/core/RectTransform.h"

namespace Engine {

/// Clips the graphics under its node to its rectangle (a scissor rectangle,
/// so it clips exactly while the canvas is not rotated). Its own graphic is
/// drawn only with `showMaskGraphic`; it still takes raycasts.
class Mask : public Component {
public:
    bool showMaskGraphic = true;

    static void Describe(TypeBuilder<Mask>& type);
};

/// Clips the graphics under its node to its rectangle, without a graphic of its own.
class RectMask2D : public Component {
public:
    static void Describe(TypeBuilder<RectMask2D>& type);
};

}  // namespace Engine
