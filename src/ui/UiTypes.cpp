#include "ui/UiTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "ui/camera/CameraController.h"
#include "ui/camera/CameraGroup.h"
#include "ui/camera/CameraShake.h"
#include "ui/camera/CameraSizeHandler.h"
#include "ui/input/DynamicEventHelper.h"
#include "ui/input/EventListener.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/input/FingersCtrl.h"
#include "ui/input/SwipeMgr.h"
#include "ui/sound/SoundMgr.h"

namespace Ui {

void RegisterUiTypes() {
    Engine::Types::Register<EventListener>("EventListener");
    Engine::Types::Register<DynamicEventHelper>("DynamicEventHelper");
    Engine::Types::Register<EventTriggerListener>("EventTriggerListener");
    Engine::Types::Register<FingersCtrl>("FingersCtrl");
    Engine::Types::Register<Oru::SwipeMgr>("Oru.SwipeMgr");
    Engine::Types::Register<SoundMgr>("SoundMgr");
    Engine::Types::Register<CameraCtrl::CameraController>("CameraCtrl.CameraController");
    Engine::Types::Register<CameraGroup>("CameraGroup");
    Engine::Types::Register<CameraShake>("CameraShake");
    Engine::Types::Register<CameraSizeHandler>("CameraSizeHandler");
}

}  // namespace Ui
