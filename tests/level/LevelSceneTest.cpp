#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "data/saves/SaveCtrl.h"
#include "engine/os/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/QueuePageCtrl.h"
#include "level/director/StepLevel01.h"

namespace {

using namespace LevelTest;

/// The packed level scene, played by events and the mouse as the script
/// package and the player would.
class LevelSceneTest : public LevelFixture {
protected:
    void SetUp() override {
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(FOLIO_RES_DIR));
        Engine::Screen::SetSize({750, 1334});
        LevelFixture::SetUp();
        bus.Follow({"NextStep", "showCurrentStep", "FinishBtnStates", "NextBtnStates", "GetKeyEvent",
                    "tutorial_hide_step"});
        Engine::SceneManager::LoadScene("level");
        Step();
        director = Engine::FindNode("Director")->GetComponent<Oru::StepLevel01>();
    }
    void TearDown() override {
        LevelFixture::TearDown();
        Engine::Screen::SetSize(Engine::Screen::kDesignSize);
        Engine::Resources::UnmountAll();
    }
    /// Steps frames until the director reaches the book action, at most `seconds`.
    bool RunUntilAction(int action, double seconds = 10) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            if (director->GetCurIndex() == action) {
                return true;
            }
            Step();
        }
        return director->GetCurIndex() == action;
    }
    void Drag(Engine::Vector2 from, Engine::Vector2 to) {
        Send(Kind::MouseMove, from);
        Send(Kind::MouseDown, from);
        Step();
        for (int i = 1; i <= 6; ++i) {
            Send(Kind::MouseMove, from + (to - from) * (i / 6.0f));
            Step();
        }
        Send(Kind::MouseUp, to);
        Step();
    }
    static void Finish() { Oru::CrossCtxEvtManager::PubEvt("FinishStepEvent", Engine::Value()); }

    Oru::StepLevel01* director = nullptr;
};

TEST_F(LevelSceneTest, TheBookOpensThePageTearsOffAPaperIsPickedAndTheToolsFollow) {
    ASSERT_TRUE(director);
    ASSERT_TRUE(RunUntilAction(1));
    EXPECT_EQ(bus.Count("cross:tutorial_hide_step 7"), 1);
    Drag({375, 700}, {700, 700});
    ASSERT_TRUE(RunUntilAction(2));
    auto* picker = Engine::FindNode("PaperPicker")->GetComponent<QueuePageCtrl>();
    ASSERT_TRUE(picker && picker->GetNode().ActiveSelf());

    Engine::ValueList papers;
    for (const char* paper : {"paper_grid", "paper_cream", "paper_kraft"}) {
        auto info = std::make_shared<PaperInfo>();
        info->materialName = paper;
        papers.emplace_back(info);
    }
    Oru::CrossCtxEvtManager::PubEvt("CreateSelectPage", Engine::Value(papers));
    Run(0.5);
    Finish();
    ASSERT_TRUE(RunUntilAction(3));
    auto* layers = Engine::FindNode("Layers")->GetComponent<HierarchyCtrl>();
    EXPECT_EQ(layers->page->Name(), "page_mesh");

    Oru::CrossCtxEvtManager::PubEvt("SelectCompositePanel", Oru::EnumCompositePanelType::kSideType);
    EXPECT_TRUE(Engine::FindNode("Tape"));
    Finish();
    Oru::CrossCtxEvtManager::PubEvt("GetKeyFinish", Engine::Value());
    ASSERT_TRUE(RunUntilAction(4));
    EXPECT_TRUE(Engine::FindNode("Title"));
    Finish();
    Oru::CrossCtxEvtManager::PubEvt("GetKeyFinish", Engine::Value());
    ASSERT_TRUE(RunUntilAction(5));
    EXPECT_EQ(bus.Count("cross:showCurrentStep 5"), 1);
}

}  // namespace
