/*
 * Compares the device's screen with the design size and resizes cameras, sprites and UI rectangles
 * to suit. StretchedDesignSize feeds the two stretch components, while CamAdjust derives its own
 * factor and FullScreenSpriteRenderer works from the main camera's view. AdjustSize stands apart:
 * it measures a child's layout and can be run again when the content changes. Components that lack
 * what they need return without changing anything.
 */
#include "ui/screen/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "core/startup/GameApp.h"
#include "core/ui/UIRoot2d.h"
#include "engine/gui/layout/ContentSizeFitter.h"
#include "engine/gui/layout/LayoutElement.h"
#include "engine/gui/layout/LayoutRebuilder.h"
#include "engine/os/Screen.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Node.h"

namespace {

// The design size, as the scene's GameApp holds it.
double DesignWidth() {
    return Oru::GameApp::DesignSize().x;
}

double DesignHeight() {
    return Oru::GameApp::DesignSize().y;
}

// Falls back to the design size when there is no root or it has no rectangle, which makes both
// factors of SizeHelper 1.
Engine::Vector2 UIRootSize() {
    Oru::UIRoot2d* root = Oru::UIRoot2d::Instance();
    auto* rect = root ? root->GetComponent<Engine::RectTransform>() : nullptr;
    return rect ? rect->rect().size() : Oru::GameApp::DesignSize();
}

}  // namespace

float SizeHelper::WidthFac() {
    return float(UIRootSize().x / DesignWidth());
}

float SizeHelper::HightFac() {
    return float(UIRootSize().y / DesignHeight());
}

// The axis on which the screen is relatively longer is computed first and rounded down; the other
// then grows by the same ratio, so the result keeps the design's proportions apart from rounding.
// With a 750 x 1334 design, a 1080 x 2400 screen gives height 1666 and width 936, and a 1536 x
// 2048 screen gives width 1000 and height 1778. Equal aspects return the design size itself.
Engine::Vector2 SizeHelper::StretchedDesignSize(Engine::Vector2 screen) {
    const double SCREEN_WIDTH = DesignWidth();
    const double SCREEN_HEIGHT = DesignHeight();
    double aspect = double(screen.x) / screen.y;
    double design = SCREEN_WIDTH / SCREEN_HEIGHT;
    double width = SCREEN_WIDTH;
    double height = SCREEN_HEIGHT;
    if (design < aspect) {
        width = std::floor(aspect * SCREEN_HEIGHT);
        height = std::trunc(SCREEN_HEIGHT * (width / SCREEN_WIDTH));
    } else if (design > aspect) {
        height = std::floor(SCREEN_WIDTH / aspect);
        width = std::trunc(SCREEN_WIDTH * (height / SCREEN_HEIGHT));
    }
    return {float(width), float(height)};
}

// Screens no taller in proportion than the design give exactly 1. With a 750 x 1334 design, a 1080
// x 2400 screen stretches the height to 1666.67, rounded to 1667, so the factor is about 1.25.
float CamAdjust::Factor(Engine::Vector2 screen) {
    const double SCREEN_WIDTH = DesignWidth();
    const double SCREEN_HEIGHT = DesignHeight();
    double height = SCREEN_HEIGHT;
    if (double(screen.y) / screen.x > SCREEN_HEIGHT / SCREEN_WIDTH) {
        height = std::nearbyint(SCREEN_WIDTH / screen.x * screen.y);  // halves to the even neighbour
    }
    return float(height / SCREEN_HEIGHT);
}

void CamAdjust::Start() {
    auto* camera = GetComponent<Engine::Camera>();
    if (!camera || !Oru::GameApp::Instance()) {
        return;
    }
    float factor = Factor(Engine::Screen::Size());
    // The factor multiplies the camera's current value, so applying it a second time would widen
    // the view again. In perspective it scales the angle itself, which is not the same as scaling
    // the visible height.
    if (camera->orthographic) {
        camera->orthographicSize *= factor;
    } else {
        camera->fieldOfView *= factor;
    }
}

void FullScreenSpriteRenderer::Start() {
    auto* renderer = GetComponent<Engine::SpriteRenderer>();
    Engine::Camera* camera = Engine::Camera::main();
    if (!renderer || !renderer->sprite || !camera) {
        return;
    }
    // The orthographic size is half the view's height, hence the doubling.
    float viewHeight = 2 * camera->orthographicSize;
    float viewWidth = viewHeight * camera->Aspect();
    Engine::Vector2 bounds = renderer->sprite->Size() / renderer->sprite->pixelsPerUnit;
    Engine::Vector3 scale = GetNode().LocalScale();
    // Each term is the growth still needed on one axis beyond the current scale, and the larger
    // one covers both. A 2 x 2 unit sprite at scale 1 in a 6 x 10 view needs 3 and 5; 5 makes it
    // 10 x 10, spilling over at the sides.
    float k = std::max(viewWidth / bounds.x / scale.x, viewHeight / bounds.y / scale.y);
    GetNode().SetLocalScale({scale.x * k, scale.y * k, 0.0f});
}

void AdjustSize::UpdateSizeDelta() {
    auto* own = GetComponent<Engine::RectTransform>();
    if (!child || !own) {
        return;
    }
    auto* fitter = child->GetComponent<Engine::ContentSizeFitter>();
    if (!fitter) {
        return;
    }
    // The rebuild comes first so that the sizes read below reflect the child's present content.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(child.Get());
    // Any fit mode other than MinSize ends up with the preferred size.
    auto sizeOn = [this](int axis, Engine::ContentSizeFitter::FitMode mode) {
        return mode == Engine::ContentSizeFitter::FitMode::MinSize
                   ? Engine::LayoutUtility::GetMinSize(*child, axis)
                   : Engine::LayoutUtility::GetPreferredSize(*child, axis);
    };
    own->SetSizeDelta({sizeOn(0, fitter->horizontalFit), sizeOn(1, fitter->verticalFit)});
}

void RqUIStrench::Awake() {
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        rect->SetSizeDelta(SizeHelper::StretchedDesignSize(Engine::Screen::Size()));
    }
}

void RqHalfUIStrench::Awake() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) {
        return;
    }
    Engine::Vector2 size = SizeHelper::StretchedDesignSize(Engine::Screen::Size());
    rect->SetSizeDelta({size.x * 0.5f, size.y});
    Engine::Vector3 scale = GetNode().LocalScale();
    // A quarter of the full width is half of this half's own width, so with centred pivots the two
    // halves meet at x = 0. For a full width of 1000, each is 500 wide and sits at -250 or 250.
    GetNode().SetLocalPosition({size.x * 0.25f * (isLeft ? -1.0f : 1.0f), 0.0f, 0.0f});
    GetNode().SetLocalScale(scale);
}

void CamAdjust::Describe(Engine::TypeBuilder<CamAdjust>& type) {
    type.Base<Engine::Component>();
}

void FullScreenSpriteRenderer::Describe(Engine::TypeBuilder<FullScreenSpriteRenderer>& type) {
    type.Base<Engine::Component>();
}

void AdjustSize::Describe(Engine::TypeBuilder<AdjustSize>& type) {
    type.Base<Engine::Component>()
        .Field("child", &AdjustSize::child)
        .Method("UpdateSizeDelta", &AdjustSize::UpdateSizeDelta);
}

void RqUIStrench::Describe(Engine::TypeBuilder<RqUIStrench>& type) {
    type.Base<Engine::Component>();
}

void RqHalfUIStrench::Describe(Engine::TypeBuilder<RqHalfUIStrench>& type) {
    type.Base<Engine::Component>().Field("isLeft", &RqHalfUIStrench::isLeft);
}
