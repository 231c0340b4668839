/*
 * Registers the types of the book level with the engine, each under a string name, and gives the
 * pick layer its number and name.
 */
#include "level/book/BookTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Template.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/BookSkinRenderController.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/PageTrigger.h"
#include "level/book/PendantCtrl.h"
#include "level/book/QueuePageCtrl.h"
#include "level/book/QueuePageItem.h"
#include "level/book/SpriteCtrl.h"
#include "level/book/TapeItem.h"
#include "level/book/TearControl.h"

namespace Level {

void RegisterBookTypes() {
    // Ties number 8 to the name in HierarchyCtrl::kPickLayer. BringToTop builds its ray mask from
    // that same name, so a pick collider on another layer is not hit and its item cannot be
    // brought to the top.
    Engine::Layers::Define(kItemPickLayer, HierarchyCtrl::kPickLayer);
    Engine::Types::Register<TexTureInfo>("TexTureInfo");
    Engine::Types::Register<SpriteCtrl>("SpriteCtrl");
    Engine::Types::Register<TapeItem>("TapeItem");
    Engine::Types::Register<PageTrigger>("PageTrigger");
    Engine::Types::Register<HierarchyCtrl>("HierarchyCtrl");
    Engine::Types::Register<QueuePageItem>("QueuePageItem");
    Engine::Types::Register<PaperInfo>("PaperInfo");
    Engine::Types::Register<QueuePageCtrl>("QueuePageCtrl");
    Engine::Types::Register<BookAniCtrl>("BookAniCtrl");
    Engine::Types::Register<TearControl>("TearControl");
    Engine::Types::Register<PendantCtrl>("PendantCtrl");
    Engine::Types::Register<BookSkinRenderController>("BookSkinRenderController");
}

}  // namespace Level
