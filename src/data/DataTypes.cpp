#include "data/DataTypes.h"

#include "data/CoreLinks.h"
#include "data/saves/SaveCtrl.h"
#include "data/tables/ConfigTables.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Frame.h"

namespace Oru {

void RegisterDataTypes() {
    RegisterConfigRows();
    Engine::Types::Register<SaveCtrl>("SaveCtrl");
    Engine::Frame::AddHook(Engine::Phase::Update, [] { CoreLinks::RunPosted(); });
}

}  // namespace Oru
