/*
 * Registers the UI layer's classes with the engine's type registry under string names.
 * RegisterUiTypes is the way in: it registers input, sound and camera types itself, then calls one
 * helper per group. The helpers in the unnamed namespace can't be called by name from other source
 * files, so a new group also needs its call there. The pointer queries take another path,
 * declaring a type and adding static methods to it by hand.
 */
#include "ui/UiTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "script/adaptors/LayerAdaptors.h"
#include "script/host/HotfixApp.h"
#include "ui/avatar/AvatarRenderTextureScript.h"
#include "ui/camera/CameraController.h"
#include "ui/camera/CameraGroup.h"
#include "ui/camera/CameraShake.h"
#include "ui/camera/CameraSizeHandler.h"
#include "ui/input/DynamicEventHelper.h"
#include "ui/input/EventListener.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/input/FingersCtrl.h"
#include "ui/input/GameInputManager.h"
#include "ui/input/SwipeMgr.h"
#include "ui/nav/NavAgentLocomotion.h"
#include "ui/nav/NavAgentMove.h"
#include "ui/path/RqPathMagic.h"
#include "ui/path/RqPathWrapper.h"
#include "ui/screen/SafeArea.h"
#include "ui/screen/ScreenFit.h"
#include "ui/showcase/StudioShowcases.h"
#include "ui/skeleton/AnimatorWrapper.h"
#include "ui/skeleton/SkelEdit.h"
#include "ui/sound/SoundManager.h"
#include "ui/sound/SoundMgr.h"
#include "ui/text/SymbolText.h"
#include "ui/view/QueueManager.h"
#include "ui/view/ViewBinder.h"
#include "ui/widgets/Alter.h"
#include "ui/widgets/MaskContorler.h"
#include "ui/widgets/WidgetShells.h"
#include "ui/widgets/WidgetTypes.h"

namespace Ui {
namespace {

using namespace Oru;

using ViewBinderAdaptor = Script::ViewBinderAdaptorOf<ViewBinder>;

void RegisterViewTypes() {
    // The name comes from the constant in GameView, so the registry and code that uses that
    // constant agree on one spelling.
    Engine::Types::Register<ViewBinder>(Script::GameView::kViewBinderType);
    // The adaptor is a type of its own beside ViewBinder, with its own key; the dot is simply part
    // of the string.
    Engine::Types::Register<ViewBinderAdaptor::Adaptor>("ViewBinderAdaptor.Adaptor");
    // Hands over the address of Create without calling it, so no adaptor is made at this point.
    // The key here is "ViewBinderAdaptor", without the ".Adaptor" of the type name above.
    Script::ScriptvmHelper::Provide("ViewBinderAdaptor", &ViewBinderAdaptor::Create);
    Engine::Types::Register<QueueOPenScreen>("QueueOPenScreen");
    Engine::Types::Register<ScreensType>("ScreensType");
    Engine::Types::Register<QueueManager>("QueueManager");
}

void RegisterScreenTypes() {
    // The string is the key and need not match the C++ spelling: SafeArea is registered with the
    // prefix "Oru.", SafeAreaMgr without one. Take over the exact string when moving or renaming a
    // class, or lookups by the old name no longer match.
    Engine::Types::Register<SafeArea>("Oru.SafeArea");
    Engine::Types::Register<SafeAreaMgr>("SafeAreaMgr");
    Engine::Types::Register<SafeAreaCamera>("SafeAreaCamera");
    Engine::Types::Register<CamAdjust>("CamAdjust");
    Engine::Types::Register<FullScreenSpriteRenderer>("FullScreenSpriteRenderer");
    Engine::Types::Register<AdjustSize>("AdjustSize");
    Engine::Types::Register<RqUIStrench>("RqUIStrench");
    Engine::Types::Register<RqHalfUIStrench>("RqHalfUIStrench");
}

void RegisterKitTypes() {
    Engine::Types::Register<Alter>("Alter");
    Engine::Types::Register<MaskInfo>("MaskInfo");
    Engine::Types::Register<MaskContorler>("MaskContorler");
    Engine::Types::Register<SymbolFont>("SymbolFont");
    Engine::Types::Register<SymbolSprite>("SymbolSprite");
    Engine::Types::Register<SymbolTextInit>("SymbolTextInit");
    Engine::Types::Register<SymbolText>("SymbolText");
    Engine::Types::Register<GameButton>("GameButton");
    Engine::Types::Register<GameSlider>("GameSlider");
    Engine::Types::Register<GetActiveEnum>("GetActiveEnum");
    // The namespace is written twice, with `::` for the compiler and with a dot in the registered
    // name. Changing one does not change the other.
    Engine::Types::Register<Fenwold::ColorICtrItem>("Fenwold.ColorICtrItem");
    Engine::Types::Register<togleCtr>("togleCtr");
}

void RegisterStudioTypes() {
    // SoundInfo and SoundManager carry their namespace in the key. SoundMgr, registered in
    // RegisterUiTypes, is a separate class with a separate key, so the two sound classes must not
    // be swapped.
    Engine::Types::Register<Tallowick::SoundInfo>("Tallowick.SoundInfo");
    Engine::Types::Register<Tallowick::SoundManager>("Tallowick.SoundManager");
    Engine::Types::Register<Oru::NavAgentMove>("Oru.NavAgentMove");
    Engine::Types::Register<Oru::NavAgentLocomotion>("Oru.NavAgentLocomotion");
    Engine::Types::Register<AvatarRenderTextureScript>("AvatarRenderTextureScript");
    Engine::Types::Register<Waypoint>("Waypoint");
    Engine::Types::Register<RqPathMagic>("RqPathMagic");
    Engine::Types::Register<RqPathWrapper>("RqPathWrapper");
    Engine::Types::Register<BaseEdit>("BaseEdit");
    Engine::Types::Register<SkelEdit>("SkelEdit");
    Engine::Types::Register<AnimatorWrapper>("AnimatorWrapper");
    Engine::Types::Register<NavWalkShowcase>("NavWalkShowcase");
    Engine::Types::Register<ProjectileShowcase>("ProjectileShowcase");
    Engine::Types::Register<RagdollShowcase>("RagdollShowcase");
    Engine::Types::Register<SkeletonShowcase>("SkeletonShowcase");
}

/// The pointer as scripts ask for it: a window that drags something out of a
/// panel onto the scene follows the finger itself.
void RegisterPointerQueries() {
    // Declare returns a reference to the registry's entry, and the builder below fills that same
    // entry in place. The typeid ties the name to the C++ class.
    Engine::TypeInfo& pointer = Engine::Types::Declare("GameInputManager", typeid(GameInputManager));
    // The methods are added only while the entry has none, so a second call does not add them
    // twice. It also means that methods put on this entry earlier from elsewhere would keep these
    // two from being added.
    if (pointer.methods.empty()) {
        // Both are static, so a script needs no GameInputManager object to ask for the pointer.
        // The spelling "TouchPostion" is part of the name scripts use.
        Engine::TypeBuilder<GameInputManager>(pointer)
            .Static("TouchPostion", &GameInputManager::TouchPostion)
            .Static("TouchOnHeight", &GameInputManager::TouchOnHeight);
    }
}

}  // namespace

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
    // Each group is registered by exactly one call in this list; a helper left out of it leaves
    // its whole group unregistered.
    RegisterViewTypes();
    RegisterScreenTypes();
    RegisterKitTypes();
    RegisterWidgetTypes();
    RegisterStudioTypes();
    RegisterPointerQueries();
}

}  // namespace Ui
