/*
 * Fills the engine's registries with what the tools need: two named node layers, then the tool
 * types, each under a string equal to its C++ class name. It is one flat list without branches, so
 * a new tool type needs its header included above and a line of its own here.
 */
#include "tools/ExtrasTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Template.h"
#include "tools/cutable/Cutable.h"
#include "tools/cutable/PaperItem.h"
#include "tools/decal/OlaSprite.h"
#include "tools/dent/MeshDent.h"
#include "tools/slicer/Knife.h"
#include "tools/slicer/KnifeGrip.h"
#include "tools/sprayer/InkjetCtrl.h"
#include "tools/strips/PullingPage.h"
#include "tools/tear/TearCtrl.h"

namespace Tools {

void RegisterExtrasTypes() {
    // The numbers come from the header constants, so layer 12 becomes "Page" and layer 13 "Plane".
    Engine::Layers::Define(kPageLayer, "Page");
    Engine::Layers::Define(kPlaneLayer, "Plane");
    // The name is a separate string: renaming a C++ class leaves it unchanged, and lookups by name
    // depend on the string.
    Engine::Types::Register<Knife>("Knife");
    Engine::Types::Register<KnifeSlicer>("KnifeSlicer");
    Engine::Types::Register<SlicerTrigger>("SlicerTrigger");
    Engine::Types::Register<KnifeGrip>("KnifeGrip");
    Engine::Types::Register<Cutable>("Cutable");
    Engine::Types::Register<PaperItem>("PaperItem");
    Engine::Types::Register<MeshDent>("MeshDent");
    Engine::Types::Register<MeshModifier>("MeshModifier");
    Engine::Types::Register<MeshModifierNotRecover>("MeshModifierNotRecover");
    Engine::Types::Register<PaperRatio>("PaperRatio");
    Engine::Types::Register<StepElement02>("StepElement02");
    Engine::Types::Register<Sprayer>("Sprayer");
    Engine::Types::Register<InkjetCtrl>("InkjetCtrl");
    Engine::Types::Register<OlaSprite>("OlaSprite");
    Engine::Types::Register<SpriteLogic>("SpriteLogic");
    Engine::Types::Register<PageItemCtrl>("PageItemCtrl");
    Engine::Types::Register<PullingPage>("PullingPage");
    Engine::Types::Register<SheetFold>("SheetFold");
    Engine::Types::Register<TearCtrl>("TearCtrl");
    Engine::Types::Register<TearStickerCtrl>("TearStickerCtrl");
}

}  // namespace Tools
