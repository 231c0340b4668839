/*
 * Checks the result screen's fades, its reveal with and without a callback, and the effect
 * replayed when a progress bar fills. The fixture wires a ShowCanvas to three images and an effect
 * node; tests call it directly, while BarFinishEffect is driven by its bus event.
 */
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/graphics/Image.h"
#include "level/result/ShowCanvas.h"
#include "level/service/LvMgr.h"

namespace {

using namespace LevelTest;

/// Counts how often its node was switched on.
class EnableCounter : public Engine::Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class ResultTest : public LevelFixture {
protected:
    Engine::Image* MakeImage(const std::string& name, Engine::Node* parent) {
        Engine::Node* node = Engine::Node::Create(name, parent);
        node->AddComponent<Engine::RectTransform>();
        return node->AddComponent<Engine::Image>();
    }
    void SetUp() override {
        LevelFixture::SetUp();
        Engine::Node* root = Engine::Node::Create("Result");
        root->AddComponent<Engine::RectTransform>();
        canvas = root->AddComponent<Oru::ShowCanvas>();
        canvas->imgBg = MakeImage("Bg", root);
        canvas->imgPerfect = MakeImage("Perfect", root);
        canvas->imgLight = MakeImage("Light", root);
        canvas->fx = Engine::Node::Create("Fx", root);
        // Starts switched off so that ShowResult turning it on can be observed.
        canvas->fx->SetActive(false);
        canvas->fadeInDelay = 1;
    }
    Oru::ShowCanvas* canvas = nullptr;
};

TEST_F(ResultTest, TheBackgroundFadesInAfterItsDelayOfRealTime) {
    canvas->FadeIn();
    EXPECT_FALSE(canvas->imgBg->GetNode().ActiveSelf());
    EXPECT_FALSE(canvas->imgPerfect->GetNode().ActiveSelf());
    EXPECT_EQ(canvas->imgBg->color.w, 0);
    // With the scale at 0, game time stands still, so the 1 s delay can end within the 1.1 s run
    // just by real time. The scale is restored before the fade itself is awaited.
    Engine::Time::SetTimeScale(0);  // the delay runs on real time
    Run(1.1);
    EXPECT_TRUE(canvas->imgBg->GetNode().ActiveSelf());
    Engine::Time::SetTimeScale(1);
    Run(0.6);
    EXPECT_FLOAT_EQ(canvas->imgBg->color.w, 1);

    // Fading out ends with the canvas switching off its own node, not just with transparent
    // images.
    canvas->FadeOut();
    Run(0.6);
    EXPECT_FLOAT_EQ(canvas->imgPerfect->color.w, 0);
    EXPECT_FALSE(canvas->GetNode().ActiveSelf());
}

TEST_F(ResultTest, TheResultShowsWithOrWithoutACallback) {
    // An empty action must be accepted, and the whole result must show without it.
    canvas->ShowResult(Engine::Action());
    EXPECT_TRUE(canvas->imgPerfect->GetNode().ActiveSelf());
    EXPECT_TRUE(canvas->imgLight->GetNode().ActiveSelf());
    EXPECT_TRUE(canvas->fx->ActiveSelf());
    EXPECT_EQ(Oru::LvMgr::CurrentSound(), "victory");
    bool called = false;
    canvas->ShowResult(Engine::Action([&called] { called = true; }));
    EXPECT_TRUE(called);
}

TEST_F(ResultTest, AFullProgressBarReplaysTheEffectEachTime) {
    Engine::Node* holder = Engine::Node::Create("Bar");
    // Kept off until the effect is assigned, because enabling the component is what switches the
    // effect off.
    holder->SetActive(false);
    auto* bar = holder->AddComponent<Oru::BarFinishEffect>();
    Engine::Node* effect = Engine::Node::Create("Effect");
    auto* counter = effect->AddComponent<EnableCounter>();
    bar->effect = effect;
    holder->SetActive(true);
    EXPECT_FALSE(effect->ActiveSelf());
    Oru::CrossCtxEvtManager::PubEvt("progressBarFinish", Engine::Value());
    Oru::CrossCtxEvtManager::PubEvt("progressBarFinish", Engine::Value());
    // The second event finds the effect already on, so it has to be switched off and on again;
    // merely activating it would leave the count at 2.
    EXPECT_EQ(counter->enables, 3);  // once when made, once per replay
    EXPECT_TRUE(effect->ActiveSelf());
}

}  // namespace
