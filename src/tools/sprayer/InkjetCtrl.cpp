/*
 * Handles the events of the ink-jet step. Committing a mould parses its coverage ratios and loads
 * its mask textures into the step element; choosing a colour tints the decal painters, the nozzle
 * and the spray particles; completing the step stops the spray, hides its tools and moves the
 * state on to tearing. The handlers answer the interface through the event bus. The step element
 * may be unset, so the public handlers test it first, and LoadMasks relies on its caller having
 * done so.
 */
#include "tools/sprayer/InkjetCtrl.h"

#include <cmath>
#include <stdexcept>

#include "core/events/EventBuses.h"
#include "core/scene/GameUtil.h"
#include "core/text/Parse.h"
#include "data/assets/AssetBundleManager.h"
#include "engine/paint/DecalPainter.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "ui/sound/SoundMgr.h"

using namespace Engine;

namespace {

constexpr float kShade = 0.9f;  ///< the painters under the last one paint a shade darker
/// One ink is too dark to shade: its under-painters take this grey instead.
constexpr glm::ivec3 kDarkInk{18, 5, 5};
constexpr float kDarkInkGrey = 0.18039216f;
constexpr const char* kSetBarShow = "setBarShow";
constexpr const char* kUsingSelectItem = "usingSelectItem";
constexpr const char* kShowItemSelect = "showItemSelect";
constexpr const char* kColorSelect = "ColorSelectSelect";

}  // namespace

void PaperRatio::Describe(TypeBuilder<PaperRatio>& type) {
    type.Field("name", &PaperRatio::name).Field("ratio", &PaperRatio::ratio).Constructor();
}

void StepElement02::Describe(TypeBuilder<StepElement02>& type) {
    type.Base<Component>()
        .Field("maskSprayer", &StepElement02::maskSprayer)
        .Field("maskShower", &StepElement02::maskShower)
        .Field("keyMould", &StepElement02::keyMould)
        .Field("paper", &StepElement02::paper)
        .Field("mask", &StepElement02::mask)
        .Field("maskIns", &StepElement02::maskIns)
        .Field("maskOuts", &StepElement02::maskOuts)
        .Field("maskTrueIns", &StepElement02::maskTrueIns)
        .Field("paperMaterials", &StepElement02::paperMaterials)
        .Field("backMaterials", &StepElement02::backMaterials)
        .Field("paperRatios", &StepElement02::paperRatios)
        .Field("paperDefRatio", &StepElement02::paperDefRatio)
        .Field("paperMinRatio", &StepElement02::paperMinRatio)
        .Field("paperMaxDuration", &StepElement02::paperMaxDuration);
}

void InkjetCtrl::ChangeColor(const Value& data) {
    Color ink = GameUtil::HexRGBToColor(data.AsString());
    // Without an active mask shower the colour is dropped whole: nothing is tinted and the bar
    // event is not sent.
    if (!stepElement || !stepElement->maskShower || !stepElement->maskShower->ActiveSelf()) {
        return;
    }
    std::vector<DecalPainter*> painters = stepElement->maskShower->GetComponents<DecalPainter>();
    // Inks are compared as whole bytes, rounded down: a component of 0.5 gives 127.5 and so 127.
    glm::ivec3 bytes(glm::floor(Vector3(ink) * 255.0f));
    // Only the colour is shaded, so a component of 0.5 becomes 0.45 while alpha stays that of the
    // ink.
    Color under = bytes == kDarkInk ? Color(kDarkInkGrey, kDarkInkGrey, kDarkInkGrey, ink.w)
                                    : Color(Vector3(ink) * kShade, ink.w);
    for (std::size_t i = 0; i < painters.size(); ++i) {
        // The last painter gets the pure ink: of three painters the first two take `under`, and a
        // lone painter takes the ink.
        painters[i]->color = i + 1 == painters.size() ? ink : under;
    }
    if (stepElement->maskSprayer) {
        if (auto* nozzle = stepElement->maskSprayer->GetComponentInChildren<MeshRenderer>(true)) {
            const auto& materials = nozzle->materials();
            // The paint is the second material, so a renderer with fewer than two is left alone.
            if (materials.size() > 1) {
                materials[1]->SetColor("_MainColor", ink);
            }
        }
        if (auto* sprayer = stepElement->maskSprayer->GetComponent<Sprayer>(); sprayer && sprayer->m_effect) {
            SetParticleSystemColor(*sprayer->m_effect, ink);
        }
    }
    Oru::CrossCtxEvtManager::PubEvt(kSetBarShow, true);
}

void InkjetCtrl::SetParticleSystemColor(ParticleSystem& particleSystem, Color targetColor) {
    // Particles start white and turn to the ink over their lifetime. Both ends are opaque,
    // whatever alpha the ink has.
    particleSystem.colorOverLifetime = Gradient::Between(Color(1.0f), Color(Vector3(targetColor), 1.0f));
}

void InkjetCtrl::CommitMould(const Value& data) {
    paperName = data.AsString();
    // Cleared before the search, so a mould without a matching entry falls back to the default in
    // GetPaperRatio.
    paperRatios.clear();
    if (stepElement) {
        for (const auto& entry : stepElement->paperRatios) {
            if (!entry || entry->name != paperName || entry->ratio.empty()) {
                // An entry with an empty ratio is passed over too, so a later one of the same name
                // can still match.
                continue;
            }
            for (std::string_view piece : Oru::Parse::Split(entry->ratio, '#')) {
                try {
                    // Order is kept and bad pieces leave no gap: "90#x#85" becomes 90 and 85.
                    paperRatios.push_back(Oru::Parse::Int(piece));
                } catch (const std::exception&) {
                    // not a whole number: skipped
                }
            }
            // The first usable entry wins; later ones with the same name are not read.
            break;
        }
        LoadMasks();
    }
    Oru::CrossCtxEvtManager::PubEvt(kUsingSelectItem, nullptr);
    SetMouldButtons(false);
    isMaskInkjet = true;
}

// Needs a non-null `stepElement`. The lists are emptied first so that masks of the previous mould
// do not mix with the new ones.
void InkjetCtrl::LoadMasks() {
    stepElement->maskIns.clear();
    stepElement->maskOuts.clear();
    stepElement->maskTrueIns.clear();
    auto load = [this](const std::string& kind, int number, std::vector<std::shared_ptr<Texture>>& into) {
        // For paper "rose", kind "in" and number 3 the name is "rose_in_003". The fixed "00" gives
        // three digits because the numbers run from 0 to 9.
        std::string name = paperName + "_" + kind + "_00" + std::to_string(number);
        // A texture that does not load adds no entry, so a position in the list need not equal the
        // texture's number.
        if (auto texture = Oru::AssetBundleManager::LoadObject<Texture>(paperName, name)) {
            into.push_back(std::move(texture));
        }
    };
    for (int n = 0; n < kMouldTextures; ++n) {
        load("in", n, stepElement->maskIns);
        load("out", n, stepElement->maskOuts);
        load("true", n, stepElement->maskTrueIns);
    }
}

void InkjetCtrl::CompleteCurrentStep(const Value&) {
    // PaperInkjetFinish clears the flag, so a repeated event does nothing.
    if (isInkjet) {
        PaperInkjetFinish();
    }
}

// With ratios 90 and 85, index 1 gives 85. Index 2 or a negative one gives the step element's
// default, or 0 when there is no step element.
float InkjetCtrl::GetPaperRatio(int index) const {
    if (index >= 0 && index < static_cast<int>(paperRatios.size())) {
        return static_cast<float>(paperRatios[index]);
    }
    return stepElement ? stepElement->paperDefRatio : 0;
}

void InkjetCtrl::SetMouldButtons(bool isShow) {
    Oru::CrossCtxEvtManager::PubEvt(kShowItemSelect, isShow);
}

void InkjetCtrl::SetColorButtons(bool isShow) {
    Oru::CrossCtxEvtManager::PubEvt(kColorSelect, isShow);
}

void InkjetCtrl::PaperInkjetFinish() {
    SoundMgr::Instance()->StopAudio(Sprayer::kSpraySound);
    if (Node* sheet = paper ? paper->FindChild(kPaperMesh) : nullptr) {
        sheet->SetLayer(Layers::NameToLayer("Default"));
    }
    isTear = true;
    // Ends the spraying state together with the line above, so `isTear` and `isInkjet` are not
    // both true after a finish.
    isInkjet = false;
    SetColorButtons(false);
    if (stepElement) {
        for (const auto& hidden : {stepElement->maskShower, stepElement->maskSprayer}) {
            if (hidden) {
                hidden->SetActive(false);
            }
        }
    }
    Oru::CrossCtxEvtManager::PubEvt(kSetBarShow, false);
}

void InkjetCtrl::Describe(TypeBuilder<InkjetCtrl>& type) {
    type.Base<Component>()
        .Field("stepElement", &InkjetCtrl::stepElement)
        .Field("paper", &InkjetCtrl::paper)
        .Field("isInkjet", &InkjetCtrl::isInkjet)
        .Property("paperName", [](const InkjetCtrl& c) { return c.paperName; })
        .Property("isMaskInkjet", [](const InkjetCtrl& c) { return c.isMaskInkjet; })
        .Property("isTear", [](const InkjetCtrl& c) { return c.isTear; })
        .Method("ChangeColor", &InkjetCtrl::ChangeColor)
        .Method("CommitMould", &InkjetCtrl::CommitMould)
        .Method("CompleteCurrentStep", &InkjetCtrl::CompleteCurrentStep)
        .Method("GetPaperRatio", &InkjetCtrl::GetPaperRatio);
}
