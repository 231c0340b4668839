/*
 * Enters the page tools' components and records into the engine's type registry, each under a
 * string spelled like its C++ type. The strings are separate literals, so renaming a class leaves
 * its registered name as it was. A new tool type needs its own line here to be registered by this
 * call.
 */
#include "tools/ToolTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "tools/hole/HoleCtrl.h"
#include "tools/hole/HoleTrigger.h"
#include "tools/knife/KnifeCtrl.h"
#include "tools/printer/PrinterCtrl.h"
#include "tools/seal/SealCtrl.h"
#include "tools/sticker/StickerCtrl.h"
#include "tools/sticker/TwoFingerControl.h"
#include "tools/tape/TapeCtrl.h"
#include "tools/tape/TapeTypes.h"

namespace Tools {

void RegisterToolTypes() {
    using Engine::Types::Register;
    Register<TapeSelectInfo>("TapeSelectInfo");
    Register<ColorInfo>("ColorInfo");
    Register<TapeInfo>("TapeInfo");
    Register<RecordInfo>("RecordInfo");
    Register<TapeCtrl>("TapeCtrl");
    Register<TwoFingerControl>("TwoFingerControl");
    Register<StickerCtrl>("StickerCtrl");
    Register<SealInfo>("SealInfo");
    Register<SealCtrl>("SealCtrl");
    Register<PrinterCtrl>("PrinterCtrl");
    Register<HoleInfo>("HoleInfo");
    Register<HoleTrigger>("HoleTrigger");
    Register<HoleCtrl>("HoleCtrl");
    Register<PointInfo>("PointInfo");
    Register<KnifeCtrl>("KnifeCtrl");
}

}  // namespace Tools
