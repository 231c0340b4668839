/*
 * Registers the core's components and records with the engine's type registry, pairing each C++
 * type with the text name it is known by. The list is flat and holds no logic; RegisterAllTypes
 * reaches it after the engine's own types and before the data, script and UI ones.
 */
#include "core/CoreTypes.h"

#include "core/character/DynamicMeshCollider.h"
#include "core/character/EvtInfo.h"
#include "core/character/ProjectileHelper.h"
#include "core/character/RagdollCtrl.h"
#include "core/character/SlowmoToggler.h"
#include "core/events/EventBuses.h"
#include "core/log/Log.h"
#include "core/pool/PoolManager.h"
#include "core/scene/AniWrapper.h"
#include "core/scene/CoordinateHelper.h"
#include "core/scene/GameUtil.h"
#include "core/scene/SceneNodeExtention.h"
#include "core/settings/AppSettings.h"
#include "core/startup/CompIniter.h"
#include "core/startup/GameApp.h"
#include "core/startup/InitLoader.h"
#include "core/text/StringHelper.h"
#include "core/time/RqTimer.h"
#include "core/time/Runloop.h"
#include "core/ui/CRendererOrder.h"
#include "core/ui/UIRoot2d.h"
#include "engine/reflect/TypeBuilder.h"

namespace Oru {

// The text name is separate from the C++ name, so renaming a class does not rename its entry, and
// a changed string affects whatever looks the type up by it. The "Oru." prefix is not added
// automatically: AppSettings carries it, while the global EvtInfo and CompIniter go without.
void RegisterCoreTypes() {
    Engine::Types::Register<Runloop>("Oru.Runloop");
    Engine::Types::Register<RqTimerScheduler>("Oru.RqTimerScheduler");
    Engine::Types::Register<RqTimer>("Oru.RqTimer");
    Engine::Types::Register<RqTimer::Handle>("Oru.RqTimer.Handle");
    // The leading :: picks the global Log even if namespace Oru should gain a name like it.
    Engine::Types::Register<::Log>("Log");
    Engine::Types::Register<PoolManager>("Oru.PoolManager");
    Engine::Types::Register<UIRoot2d>("Oru.UIRoot2d");
    Engine::Types::Register<CRendererOrder>("CRendererOrder");
    Engine::Types::Register<StringHelper>("Oru.StringHelper");
    Engine::Types::Register<GameUtil>("GameUtil");
    Engine::Types::Register<SceneNodeExtention>("SceneNodeExtention");
    Engine::Types::Register<AniWrapper>("AniWrapper");
    Engine::Types::Register<EvtInfo>("EvtInfo");
    // Declared in EvtInfo.h beside EvtInfo; the other structs of that header are not registered
    // here.
    Engine::Types::Register<RoleEditInfo>("RoleEditInfo");
    Engine::Types::Register<CoordinateHelper>("Oru.CoordinateHelper");
    Engine::Types::Register<ProjectileHelper>("ProjectileHelper");
    Engine::Types::Register<RagdollCtrl>("RagdollCtrl");
    Engine::Types::Register<SlowmoToggler>("SlowmoToggler");
    Engine::Types::Register<DynamicMeshCollider>("DynamicMeshCollider");
    // Comes from DynamicMeshCollider.h, hence no include of its own name.
    Engine::Types::Register<PropItem>("PropItem");
    Engine::Types::Register<CrossCtxEvtManager>("Oru.CrossCtxEvtManager");
    Engine::Types::Register<MainCtxEvtManager>("Oru.MainCtxEvtManager");
    Engine::Types::Register<GameCtxEvtManager>("GameCtxEvtManager");
    Engine::Types::Register<AppSettings>("Oru.AppSettings");
    Engine::Types::Register<CompIniter>("CompIniter");
    Engine::Types::Register<GameApp>("Oru.GameApp");
    Engine::Types::Register<Game::GameStart>("Game.GameStart");
    Engine::Types::Register<InitLoader>("InitLoader");
    Engine::Types::Register<LoadingScene>("LoadingScene");
    Engine::Types::Register<Loading>("Loading");
}

}  // namespace Oru
