/*
 * Connects the UI to the rest of the engine: it registers the component types by name and the font
 * loader, then installs two frame hooks and a pointer test. The hooks and the test capture nothing
 * and look up the current event system on each call, so it may change or be absent between frames.
 */
#include "engine/gui/Gui.h"

#include "engine/base/Fault.h"
#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/CanvasGroup.h"
#include "engine/gui/core/CanvasScaler.h"
#include "engine/gui/events/EventSystem.h"
#include "engine/gui/events/EventTrigger.h"
#include "engine/gui/events/GraphicRaycaster.h"
#include "engine/gui/graphics/Font.h"
#include "engine/gui/graphics/Image.h"
#include "engine/gui/graphics/Mask.h"
#include "engine/gui/graphics/RawImage.h"
#include "engine/gui/graphics/Text.h"
#include "engine/gui/layout/ContentSizeFitter.h"
#include "engine/gui/layout/GridLayoutGroup.h"
#include "engine/gui/layout/LayoutGroup.h"
#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/InputField.h"
#include "engine/gui/widgets/ScrollRect.h"
#include "engine/gui/widgets/Slider.h"
#include "engine/gui/widgets/Toggle.h"
#include "engine/input/Input.h"
#include "engine/scene/Frame.h"

namespace Engine {

namespace {
/// After the input system's own work in the input phase.
constexpr int kEventOrder = 100;
/// After every LateUpdate hook (animation and tweens have moved things).
constexpr int kCanvasOrder = 1000;
}  // namespace

// Meant to run once, since each call hands both hooks to the frame again.
void RegisterGuiTypes() {
    Types::Register<RectTransform>("RectTransform");
    Types::Register<Canvas>("Canvas");
    Types::Register<CanvasScaler>("CanvasScaler");
    Types::Register<CanvasGroup>("CanvasGroup");
    Types::Register<GraphicRaycaster>("GraphicRaycaster");
    Types::Register<EventSystem>("EventSystem");
    Types::Register<EventTrigger>("EventTrigger");
    Types::Register<Graphic>("Graphic");
    Types::Register<Image>("Image");
    Types::Register<RawImage>("RawImage");
    Types::Register<Text>("Text");
    Types::Register<Mask>("Mask");
    Types::Register<RectMask2D>("RectMask2D");
    Types::Register<LayoutElement>("LayoutElement");
    Types::Register<LayoutGroup>("LayoutGroup");
    Types::Register<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup");
    Types::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Types::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    Types::Register<GridLayoutGroup>("GridLayoutGroup");
    Types::Register<ContentSizeFitter>("ContentSizeFitter");
    Types::Register<Selectable>("Selectable");
    Types::Register<Button>("Button");
    Types::Register<Toggle>("Toggle");
    Types::Register<ToggleGroup>("ToggleGroup");
    Types::Register<Slider>("Slider");
    Types::Register<InputField>("InputField");
    Types::Register<ScrollRect>("ScrollRect");

    Resources::RegisterLoader<Font>([](std::string_view path) { return Font::Load(path); });
    Frame::AddHook(
        Phase::Input,
        [] {
            // Without a current event system the frame simply delivers no pointer events.
            if (EventSystem* system = EventSystem::current()) {
                system->Process();
            }
        },
        kEventOrder);
    // A hook that moves things must run before this one, or the canvases are updated from old
    // positions. Sliceable's queued cuts use the same phase without giving an order.
    Frame::AddHook(
        Phase::LateUpdate, [] { Canvas::ForceUpdateCanvases(); }, kCanvasOrder);
    // Lets the input system ask about the UI through a function it is given. With no event system
    // the answer is false, so every finger counts as off the UI.
    Input::SetPointerOverUiTest([](long finger) {
        EventSystem* system = EventSystem::current();
        return system && system->IsPointerOverGameObject(static_cast<int>(finger));
    });
}

}  // namespace Engine
