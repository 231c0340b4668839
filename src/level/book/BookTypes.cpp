#include "level/book/BookTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Template.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/QueuePageItem.h"
#include "level/book/SpriteCtrl.h"
#include "level/book/TapeItem.h"

namespace Level {

void RegisterBookTypes() {
    Engine::Layers::Define(kItemPickLayer, HierarchyCtrl::kPickLayer);
    Engine::Types::Register<TexTureInfo>("TexTureInfo");
    Engine::Types::Register<SpriteCtrl>("SpriteCtrl");
    Engine::Types::Register<TapeItem>("TapeItem");
    Engine::Types::Register<HierarchyCtrl>("HierarchyCtrl");
    Engine::Types::Register<QueuePageItem>("QueuePageItem");
}

}  // namespace Level
