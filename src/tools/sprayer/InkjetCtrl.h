#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "tools/sprayer/Sprayer.h"

/// A mould's paper name and its coverage ratios, whole numbers joined by "#".
struct PaperRatio {
    std::string name;
    std::string ratio;

    static void Describe(Engine::TypeBuilder<PaperRatio>& type);
};

/// What the ink-jet step works with, set in the scene.
class StepElement02 : public Engine::Component {
public:
    Engine::Ref<Engine::Node>
        maskSprayer;  ///< the nozzle: a Sprayer, and a renderer whose second material is its paint
    Engine::Ref<Engine::Node> maskShower;  ///< carries the decal painters
    Engine::Ref<Engine::Node> keyMould;
    Engine::Ref<Engine::Node> paper;
    Engine::Ref<Engine::Node> mask;
    std::vector<std::shared_ptr<Engine::Texture>> maskIns;
    std::vector<std::shared_ptr<Engine::Texture>> maskOuts;
    std::vector<std::shared_ptr<Engine::Texture>> maskTrueIns;
    std::vector<std::shared_ptr<Engine::Material>> paperMaterials;
    std::vector<std::shared_ptr<Engine::Material>> backMaterials;
    std::vector<std::shared_ptr<PaperRatio>> paperRatios;
    float paperDefRatio = 95;
    float paperMinRatio = 80;
    float paperMaxDuration = 3;

    static void Describe(Engine::TypeBuilder<StepElement02>& type);
};

/// The handlers of the ink-jet step: the ink colour ("ChangeColor", six
/// hexadecimal digits), the mould ("CommitMould", its paper name) and the end
/// of spraying ("completeCurrentStep"). Whoever drives the step delivers them.
class InkjetCtrl : public Engine::Component {
public:
    static constexpr int kMouldTextures = 10;
    static constexpr const char* kPaperMesh = "PaperMesh";

    Engine::Ref<StepElement02> stepElement;
    Engine::Ref<Engine::Node> paper;  ///< its child "PaperMesh" is the painted sheet
    std::string paperName;
    std::vector<int> paperRatios;
    bool isInkjet = false;
    bool isMaskInkjet = false;
    bool isTear = false;

    void ChangeColor(const Engine::Value& data);
    void CommitMould(const Engine::Value& data);
    void CompleteCurrentStep(const Engine::Value& data);
    float GetPaperRatio(int index) const;
    static void SetParticleSystemColor(Engine::ParticleSystem& particleSystem, Engine::Color targetColor);
    void SetMouldButtons(bool isShow);
    void SetColorButtons(bool isShow);
    void PaperInkjetFinish();

    static void Describe(Engine::TypeBuilder<InkjetCtrl>& type);

private:
    void LoadMasks();
};
