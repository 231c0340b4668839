#include "app/Registration.h"

#include "core/CoreTypes.h"
#include "engine/Engine.h"

namespace Folio {

void RegisterAllTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Engine::RegisterEngineTypes();
    Oru::RegisterCoreTypes();
}

}  // namespace Folio
