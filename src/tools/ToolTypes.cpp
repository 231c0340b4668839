#include "tools/ToolTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "tools/printer/PrinterCtrl.h"
#include "tools/seal/SealCtrl.h"
#include "tools/sticker/StickerCtrl.h"
#include "tools/sticker/TwoFingerControl.h"
#include "tools/tape/PageTrigger.h"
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
    Register<PageTrigger>("PageTrigger");
    Register<TwoFingerControl>("TwoFingerControl");
    Register<StickerCtrl>("StickerCtrl");
    Register<SealInfo>("SealInfo");
    Register<SealCtrl>("SealCtrl");
    Register<PrinterCtrl>("PrinterCtrl");
}

}  // namespace Tools
