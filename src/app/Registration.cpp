#include "app/Registration.h"

#include "engine/Engine.h"
#include "net/NetTypes.h"
#include "script/ScriptTypes.h"

namespace Folio {

void RegisterAllTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Engine::RegisterEngineTypes();
    Script::RegisterScriptTypes();
    Net::RegisterNetTypes();
}

}  // namespace Folio
