#include "app/Registration.h"

#include "engine/Engine.h"
#include "net/NetworkTypes.h"

namespace Folio {

void RegisterAllTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Engine::RegisterEngineTypes();
    Net::RegisterNetworkTypes();
}

}  // namespace Folio
