/*
 * Runs each module's own registration function in one fixed sequence, so that a program needs a
 * single call. Both the game and the packer make it after loading any settings file and before
 * touching content.
 */
#include "app/Registration.h"

#include "core/CoreTypes.h"
#include "data/DataTypes.h"
#include "engine/Engine.h"
#include "level/LevelTypes.h"
#include "level/ScrollPaperPicker.h"
#include "level/book/BookTypes.h"
#include "level/shop/ShopTypes.h"
#include "net/NetTypes.h"
#include "platform/PlatformTypes.h"
#include "script/ScriptTypes.h"
#include "tools/ExtrasTypes.h"
#include "tools/ToolTypes.h"
#include "ui/UiTypes.h"
#include "update/UpdateTypes.h"

namespace Folio {

void RegisterAllTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set ahead of the calls, so a nested call would return at once. A plain bool without a lock:
    // keep the first call on one thread.
    done = true;
    Engine::RegisterEngineTypes();
    Oru::RegisterCoreTypes();
    Oru::RegisterDataTypes();
    Script::RegisterScriptTypes();
    Ui::RegisterUiTypes();
    Net::RegisterNetTypes();
    Oru::RegisterUpdateTypes();
    Oru::RegisterPlatformTypes();
    Oru::RegisterShopTypes();
    Level::RegisterBookTypes();
    Oru::RegisterLevelTypes();
    Tools::RegisterToolTypes();
    Tools::RegisterExtrasTypes();
    RegisterScrollPaperPicker();
}

}  // namespace Folio
