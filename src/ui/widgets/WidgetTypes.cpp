/*
 * Registers the widget, effect and showcase components with the engine's type registry, each under
 * a text name. One call to RegisterWidgetTypes covers them all.
 */
#include "ui/widgets/WidgetTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "ui/effects/PlayerHud.h"
#include "ui/effects/UICurrencyCollect.h"
#include "ui/showcase/WidgetShowcase.h"
#include "ui/widgets/RqButtonEffects.h"
#include "ui/widgets/RqButtonFeedback.h"
#include "ui/widgets/RqDragDrop.h"
#include "ui/widgets/RqImageWidgets.h"
#include "ui/widgets/RqJoystick.h"
#include "ui/widgets/RqPressButtons.h"
#include "ui/widgets/RqProgress.h"
#include "ui/widgets/RqRawImgRefObj.h"
#include "ui/widgets/RqTabs.h"
#include "ui/widgets/RqTextEffects.h"
#include "ui/widgets/RqTimingWidgets.h"

namespace Ui {

// Nothing here calls this by itself; it has to run before anything looks these types up by name.
void RegisterWidgetTypes() {
    using Engine::Types::Register;
    // Each string repeats the class name letter for letter, including spellings such as
    // RqSwichPage and RqDragable. Data that refers to a type by name depends on the string, so
    // renaming a class does not mean the string can change too. A new component needs its header
    // included above and its own line here.
    Register<RqAudio>("RqAudio");
    Register<RqBgImgButton>("RqBgImgButton");
    Register<RqColorButton>("RqColorButton");
    Register<RqScaleButton>("RqScaleButton");
    Register<RqButtonMoveEffect>("RqButtonMoveEffect");
    Register<RqButtonRotateEffect>("RqButtonRotateEffect");
    Register<RqButtonScaleEffect>("RqButtonScaleEffect");
    Register<RqDoubleClick>("RqDoubleClick");
    Register<RqLongTouchButton>("RqLongTouchButton");
    Register<RqDragable>("RqDragable");
    Register<RqDropable>("RqDropable");
    Register<RqDragable3d>("RqDragable3d");
    Register<RqJoystick>("RqJoystick");
    Register<RqProgressBar>("RqProgressBar");
    Register<RqDynamicNodeProg>("RqDynamicNodeProg");
    Register<RqRingMarker>("RqRingMarker");
    Register<RqImageCountDown>("RqImageCountDown");
    Register<RqFrameImg>("RqFrameImg");
    Register<RqGrey>("RqGrey");
    Register<RqObjLoopShow>("RqObjLoopShow");
    Register<RqSwichPage>("RqSwichPage");
    Register<RqTabCRLike>("RqTabCRLike");
    Register<RqTabListCtrl>("RqTabListCtrl");
    Register<RqTextChange>("RqTextChange");
    Register<RqTypewriterEffect>("RqTypewriterEffect");
    Register<RqRawImgRefObj>("RqRawImgRefObj");
    Register<UICurrencyCollect>("UICurrencyCollect");
    Register<PlayerHud>("PlayerHud");
    Register<WidgetShowcase>("WidgetShowcase");
}

}  // namespace Ui
