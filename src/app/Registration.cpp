#include "app/Registration.h"

#include "data/DataTypes.h"
#include "engine/Engine.h"

namespace Folio {

void RegisterAllTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Engine::RegisterEngineTypes();
    Oru::RegisterDataTypes();
}

}  // namespace Folio
