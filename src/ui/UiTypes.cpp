#include "ui/UiTypes.h"

#include "script/adaptors/LayerAdaptors.h"
#include "script/host/HotfixApp.h"
#include "ui/screen/SafeArea.h"
#include "ui/screen/ScreenFit.h"
#include "ui/text/SymbolText.h"
#include "ui/view/QueueManager.h"
#include "ui/view/ViewBinder.h"
#include "ui/widgets/Alter.h"
#include "ui/widgets/MaskContorler.h"
#include "ui/widgets/WidgetShells.h"

namespace Oru {
namespace {

using ViewBinderAdaptor = Script::ViewBinderAdaptorOf<ViewBinder>;

void RegisterViewTypes() {
    Engine::Types::Register<ViewBinder>(Script::GameView::kViewBinderType);
    Engine::Types::Register<ViewBinderAdaptor::Adaptor>("ViewBinderAdaptor.Adaptor");
    Script::ScriptvmHelper::Provide("ViewBinderAdaptor", &ViewBinderAdaptor::Create);
    Engine::Types::Register<QueueOPenScreen>("QueueOPenScreen");
    Engine::Types::Register<ScreensType>("ScreensType");
    Engine::Types::Register<QueueManager>("QueueManager");
}

void RegisterScreenTypes() {
    Engine::Types::Register<SafeArea>("Oru.SafeArea");
    Engine::Types::Register<SafeAreaMgr>("SafeAreaMgr");
    Engine::Types::Register<SafeAreaCamera>("SafeAreaCamera");
    Engine::Types::Register<CamAdjust>("CamAdjust");
    Engine::Types::Register<FullScreenSpriteRenderer>("FullScreenSpriteRenderer");
    Engine::Types::Register<AdjustSize>("AdjustSize");
    Engine::Types::Register<RqUIStrench>("RqUIStrench");
    Engine::Types::Register<RqHalfUIStrench>("RqHalfUIStrench");
}

void RegisterWidgetTypes() {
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
    Engine::Types::Register<Fenwold::ColorICtrItem>("Fenwold.ColorICtrItem");
    Engine::Types::Register<togleCtr>("togleCtr");
}

}  // namespace

void RegisterUiTypes() {
    RegisterViewTypes();
    RegisterScreenTypes();
    RegisterWidgetTypes();
}

}  // namespace Oru
