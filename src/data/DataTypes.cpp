#include "data/DataTypes.h"

#include "data/CoreLinks.h"
#include "data/tables/ConfigTables.h"
#include "engine/scene/Frame.h"

namespace Oru {

void RegisterDataTypes() {
    RegisterConfigRows();
    Engine::Frame::AddHook(Engine::Phase::Update, [] { CoreLinks::RunPosted(); });
}

}  // namespace Oru
