#include "app/Registration.h"

#include "core/CoreTypes.h"
#include "data/DataTypes.h"
#include "engine/Engine.h"
#include "update/UpdateTypes.h"

namespace Folio {

void RegisterAllTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Engine::RegisterEngineTypes();
    Oru::RegisterCoreTypes();
    Oru::RegisterDataTypes();
    Oru::RegisterUpdateTypes();
}

}  // namespace Folio
