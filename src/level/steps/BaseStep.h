#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Oru {

/// The drop-down entries the level editor shows for an enumeration: label and value.
using EnumEntries = std::vector<std::pair<std::string, int>>;

/// What every step offers the step machine.
class IStep {
public:
    virtual ~IStep() = default;
    virtual void Init() = 0;
    virtual void StartCarryOut() = 0;
    virtual void EndCarryOut() = 0;
    virtual void Manual() = 0;
};

/// The base of every step of a level's step groups. The step machine calls
/// `Init` once when it starts, `StartCarryOut` when the step's group starts it
/// and `EndCarryOut` when it ends it; it enables the component for that span.
class BaseStep : public Engine::Component, public IStep {
public:
    /// The hint kinds the level service shows and hides.
    enum class EnumTutorialType : int {
        kNone = 0,
        kDragPaste = 1,
        kPinchZoom = 2,
        kTapStamp = 3,
        kHoldCut = 4,
        kTapPunch = 5,
        kTapPaper = 6,
        kTearPaper = 7,
    };
    /// The tips announced when a hint comes back after idle time.
    enum class EnumTipType : int {
        kNone = 0,
        kPullItUp = 1,
        kUVScanning = 2,
        kTappingTheKey = 3,
        kBlendIt = 4,
    };

    EnumTutorialType tutorialType = EnumTutorialType::kNone;  ///< shown only in the debug log
    EnumEntries enumTutorialDesc;
    EnumTipType tipType = EnumTipType::kNone;
    EnumEntries enumTipDesc;
    int status = 0;  ///< the step's status word; no step kind reads it

    BaseStep();

    void Init() override {}
    void StartCarryOut() override {}
    void EndCarryOut() override {}
    void Manual() override {}

    static const EnumEntries& TutorialEntries();
    static const EnumEntries& TipEntries();

    static void Describe(Engine::TypeBuilder<BaseStep>& type);
};

}  // namespace Oru
