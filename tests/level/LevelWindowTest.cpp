/*
 * Runs the level window's script and checks what it answers on the event bus. The fixture creates
 * the window from the packed content and opens it; the tests then publish the level's events or
 * call the window's methods by name, and listeners collect the values that come back. Two tests go
 * beyond the bus: one loads the level's interface template and compares the rectangles of its
 * nodes frame by frame, the other looks up the pictures named in the answers among the resources.
 * The content and the scripts have to be set up before the window is made.
 */
#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>

#include "LevelFixture.h"
#include "data/files/PathHelper.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/os/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "level/book/QueuePageCtrl.h"
#include "level/book/SpriteCtrl.h"
#include "level/director/StepLevel01.h"
#include "script/host/HotfixManager.h"
#include "support/PackedContent.h"
#include "support/SourceScripts.h"
#include "tools/seal/SealCtrl.h"

namespace {

using namespace LevelTest;

/// The game's own script package with its level window open.
class LevelWindowTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        TestSupport::UsePackedContent();
        TestSupport::EnterSourceScripts();
        // Type and methods are found by their names in the script, so a rename there shows up only
        // when a test runs.
        window = Script::HotfixManager::Instance().Instantiate("Game.LevelWindow", {});
        Script::HotfixManager::Instance().Invoke(window, "Open", {});
    }
    void TearDown() override {
        // The window is let go before the reload, so the fixture holds no object of the old
        // scripts across it.
        window.reset();
        Script::HotfixManager::Instance().Reload();
        LevelFixture::TearDown();
    }
    void Call(const char* method) { Script::HotfixManager::Instance().Invoke(window, method, {}); }

    std::shared_ptr<Script::HotfixObject> window;
};

TEST_F(LevelWindowTest, EachPanelMakesItsFirstChoiceAsItOpens) {
    // Indexing the map with an event that was never heard makes an empty list, so a missing answer
    // shows as a size of 0.
    std::map<std::string, std::vector<Engine::Value>> heard;
    for (const char* event :
         {"CreateSelectPage", "GetKeyFinish", "SelectCompositePanel", "TapeIconEvent", "tutorial_hide_step",
          "CutToolShow", "SelectFinalResult", "SetPendantShow", "SelectCoverShow"}) {
        // The listener keeps a copy of its own, because this string is gone by the time the first
        // event is published.
        std::string name = event;
        Listen(name, [&heard, name](const Engine::Value& v) { heard[name].push_back(v); });
    }
    Oru::CrossCtxEvtManager::PubEvt("NextBtnStates", true);
    Oru::CrossCtxEvtManager::PubEvt("NextBtnStates", false);  // later changes ask for nothing
    ASSERT_EQ(heard["CreateSelectPage"].size(), 1u);
    auto papers = heard["CreateSelectPage"][0].As<std::vector<std::shared_ptr<PaperInfo>>>();
    ASSERT_EQ(papers.size(), 5u);
    EXPECT_EQ(papers[0]->materialName, "paper_cream");
    EXPECT_EQ(papers[0]->isSelect, 1);

    // The key waits for the player to collect it, once.
    Oru::CrossCtxEvtManager::PubEvt("GetKeyEvent", Engine::Value());
    EXPECT_TRUE(heard["GetKeyFinish"].empty());
    // The second call must add nothing: the count below stays at 1.
    Call("CollectKey");
    Call("CollectKey");
    EXPECT_EQ(heard["GetKeyFinish"].size(), 1u);

    Oru::CrossCtxEvtManager::PubEvt("CompositePanelEvent", true);
    Oru::CrossCtxEvtManager::PubEvt("CompositePanelEvent", false);
    ASSERT_EQ(heard["SelectCompositePanel"].size(), 1u);
    EXPECT_EQ(heard["SelectCompositePanel"][0].As<Oru::EnumCompositePanelType>(),
              Oru::EnumCompositePanelType::kSideType);

    // The tape comes with its hint, which no tool shows by itself.
    Oru::CrossCtxEvtManager::PubEvt("TapeBtnStatus", true);
    Oru::CrossCtxEvtManager::PubEvt("TapeBtnStatus", false);
    ASSERT_EQ(heard["TapeIconEvent"].size(), 1u);
    ASSERT_EQ(heard["tutorial_hide_step"].size(), 1u);
    EXPECT_EQ(heard["tutorial_hide_step"][0].AsString(), "1");

    Oru::CrossCtxEvtManager::PubEvt("CutToolEvent", true);
    ASSERT_EQ(heard["CutToolShow"].size(), 1u);
    auto knife = heard["CutToolShow"][0].AsRecord<Oru::CutInfo>();
    EXPECT_EQ(knife->knife, "knife_cutter");
    EXPECT_EQ(knife->pagePic, "mask_plain");

    Oru::CrossCtxEvtManager::PubEvt("SelectFinalMake", Engine::Value());
    // One event brings out three choices. at(0) throws on an empty list, so a missing answer fails
    // the test instead of reading past the end.
    EXPECT_EQ(heard["SelectFinalResult"].at(0).AsInt(), 1);
    EXPECT_EQ(heard["SetPendantShow"].at(0).AsString(), "pendant_bell");
    EXPECT_EQ(heard["SelectCoverShow"].at(0).AsString(), "cover_flower");
}

TEST_F(LevelWindowTest, APressRepeatedAtOnceCountsOnce) {
    int finishes = 0;
    int undos = 0;
    Listen("FinishStepEvent", [&](const Engine::Value&) { ++finishes; });
    Listen("RevokeBtnEvent", [&](const Engine::Value&) { ++undos; });
    Call("PressFinish");
    EXPECT_EQ(finishes, 0) << "finish before the level enabled it";

    Oru::CrossCtxEvtManager::PubEvt("FinishBtnStates", true);
    // Two presses one frame apart count once. The third, a second later, is not a quick repeat any
    // more and still counts for nothing, which shows that a press also switches the button off
    // until FinishBtnStates comes again.
    Call("PressFinish");
    Step();
    Call("PressFinish");
    EXPECT_EQ(finishes, 1);
    Run(1);
    Call("PressFinish");
    EXPECT_EQ(finishes, 1) << "finish stays off until the next step enables it";
    Oru::CrossCtxEvtManager::PubEvt("FinishBtnStates", true);
    Call("PressFinish");
    EXPECT_EQ(finishes, 2);

    // Undo differs from finish: a press leaves it enabled. The press one frame later is dropped as
    // a repeat, but the one a second later counts without a new RevokeBtnStatus, so the count goes
    // 1, 1, 2.
    Oru::CrossCtxEvtManager::PubEvt("RevokeBtnStatus", true);
    Run(1);
    Call("PressUndo");
    Step();
    Call("PressUndo");
    EXPECT_EQ(undos, 1);
    Run(1);
    Call("PressUndo");
    EXPECT_EQ(undos, 2) << "a later press undoes the next item";
}

/// A node's rectangle on the canvas, as its lower-left and upper-right corners.
struct Box {
    // The corners start the wrong way round, so the first Add makes the box equal to what was
    // added, and a box nothing was added to overlaps nothing.
    Engine::Vector2 min{std::numeric_limits<float>::max()};
    // This has to be lowest(): min() of a float is the smallest positive number, and a box lying
    // wholly below zero would then reach up to about zero.
    Engine::Vector2 max{std::numeric_limits<float>::lowest()};

    // Taking the extremes of the corners gives an upright box around the node even when it is
    // turned. The node must have a RectTransform; that is not checked here.
    static Box Of(Engine::Node& node) {
        Box box;
        for (const Engine::Vector3& corner : node.GetComponent<Engine::RectTransform>()->GetWorldCorners()) {
            box.min = glm::min(box.min, Engine::Vector2(corner));
            box.max = glm::max(box.max, Engine::Vector2(corner));
        }
        return box;
    }
    void Add(const Box& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
    // The comparisons are strict, so boxes that merely touch do not overlap: for x from 0 to 10
    // and x from 10 to 20, 10 < 10 is false.
    bool Overlaps(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

// Every hint's hand plays its gesture over the page, with the composite
// step's rows and buttons all shown, and never passes over one of them.
TEST_F(LevelWindowTest, EachHintsHandMovesOverThePageAndKeepsOffTheButtons) {
    // The size is set before the template is instantiated, and the rectangles below are measured
    // on this portrait screen.
    Engine::Screen::SetSize({750, 1334});
    Engine::Resources::Load<Engine::Template>("templates/level_ui.json")->Instantiate();
    Oru::CrossCtxEvtManager::PubEvt("CompositePanelEvent", true);
    Oru::CrossCtxEvtManager::PubEvt("FinishBtnStates", true);
    Oru::CrossCtxEvtManager::PubEvt("RevokeBtnStatus", true);
    Step();
    auto boxOf = [](const std::string& path) {
        Engine::Node* node = Engine::FindNode("LevelUI/" + path);
        // An ASSERT cannot be used in a lambda that returns a value. The failure is recorded here
        // and an empty box returned, which overlaps nothing and so adds no second, misleading
        // failure.
        EXPECT_TRUE(node && node->ActiveInHierarchy()) << path;
        return node ? Box::Of(*node) : Box();
    };
    // What stands on the screen while each hint shows: the composite step's
    // tabs and choice row, the knife's and the hole punch's choice rows, and
    // the buttons at the bottom throughout.
    const std::vector<std::string> composite = {"Tabs/Tab0", "Tabs/Tab3", "Choices", "Bottom/Undo",
                                                "Bottom/Finish"};
    const std::vector<std::string> panel = {"Choices", "Bottom/Finish"};
    const std::vector<std::string> bottom = {"Bottom/Finish"};
    // At 1/30 for each step this is about 90 steps per hint. A gesture that took longer would have
    // its last part left out of the swept box.
    constexpr double kLongestGesture = 3;
    // Indexed by hint number less one: hints 1 to 3 are checked against the composite step, 4 and
    // 5 against a choice row, 6 and 7 against the finish button alone. The array's length also
    // sets how many hints the loop plays.
    const std::vector<std::string>* shown[] = {&composite, &composite, &composite, &panel,
                                               &panel,     &bottom,    &bottom};
    for (int kind = 1; kind <= static_cast<int>(std::size(shown)); ++kind) {
        Oru::CrossCtxEvtManager::PubEvt("tutorial_hide_step", std::to_string(kind));
        Engine::Node* hand = Engine::FindNode("LevelUI/Hand");
        ASSERT_TRUE(hand) << "no hand for hint " << kind;
        const Box line = Box::Of(*Engine::FindNode("LevelUI/Hint"));
        // Grows to the one upright box around all places the hand was in. For a slanted path it
        // also covers corners the hand never touched, so the check is stricter than the path
        // itself.
        Box swept;
        Engine::Vector3 first = hand->LocalPosition();
        float travel = 0;
        float pressed = 1;
        for (double t = 0; t < kLongestGesture; t += 1.0 / 30) {
            Step();
            swept.Add(Box::Of(*hand));
            // The second hand counts only in the frames where it is switched on; the Twin node
            // itself must exist under the hand.
            if (Engine::Node* twin = hand->FindChild("Twin"); twin->ActiveSelf()) {
                swept.Add(Box::Of(*twin));
            }
            // The farthest distance from the start is kept, not the distance at the end, so a
            // gesture that goes 80 out and comes back still counts as 80.
            travel = std::max(travel, glm::distance(first, hand->LocalPosition()));
            // A press shows as a hand scaled below its full size; the smallest scale of the whole
            // gesture is kept.
            pressed = std::min(pressed, hand->LocalScale().x);
        }
        EXPECT_LT(pressed, 1.0f) << "the hand of hint " << kind << " never presses";
        for (const std::string& path : *shown[kind - 1]) {
            EXPECT_FALSE(swept.Overlaps(boxOf(path)))
                << "the hand of hint " << kind << " passes over " << path;
        }
        EXPECT_FALSE(swept.Overlaps(boxOf("Top"))) << "the hand of hint " << kind << " covers the progress";
        EXPECT_FALSE(swept.Overlaps(line)) << "the hand of hint " << kind << " covers its line";
        if (kind == 1 || kind == 2 || kind == 7) {
            EXPECT_GT(travel, 50.0f) << "the hand of hint " << kind << " should move along its gesture";
        }
        // The two event names differ by one underscore: tutorial_hide_step shows a hint,
        // tutorial_hidestep hides it.
        Oru::CrossCtxEvtManager::PubEvt("tutorial_hidestep", std::to_string(kind));
        Step();
        EXPECT_FALSE(hand->ActiveSelf()) << "the hand of hint " << kind << " stays once it is hidden";
    }
    Engine::Resources::UnmountAll();
}

// Titles and the lettered seal face have their words drawn in: each language
// gets its own picture, and that picture is in the packed content (its bundle).
TEST_F(LevelWindowTest, TitlesAndTheLetteredSealAreDrawnInThePlayersLanguage) {
    // The picture names expected for one language: a title's two textures and the lettered seal.
    struct Case {
        Oru::EnumI18nType language;
        const char* title;
        const char* changed;
        const char* letter;
    };
    const Case cases[] = {
        {Oru::EnumI18nType::kEn_us, "title_hello_a", "title_hello_b", "seal_letter"},
        {Oru::EnumI18nType::kZh_cn, "title_hello_a_zh", "title_hello_b_zh", "seal_letter_zh"},
    };
    std::vector<Engine::Value> titles;
    std::vector<Engine::Value> seals;
    Listen("StickerCreateEvent", [&](const Engine::Value& v) { titles.push_back(v); });
    Listen("SealItemShow", [&](const Engine::Value& v) { seals.push_back(v); });
    constexpr int kLetteredSeal = 3;
    for (const Case& c : cases) {
        // The language changes while the same window stays open, so the names must be worked out
        // at each call and not once at opening.
        Oru::I18nHelper::s_curLang = c.language;
        // Emptied for each language, so that a size of 1 and the first entry speak of this pass
        // alone.
        titles.clear();
        seals.clear();
        const Engine::Value first[] = {Engine::Value(1)};
        const Engine::Value letter[] = {Engine::Value(kLetteredSeal)};
        Script::HotfixManager::Instance().Invoke(window, "AddTitle", first);
        Script::HotfixManager::Instance().Invoke(window, "ChooseSeal", letter);
        ASSERT_EQ(titles.size(), 1u);
        ASSERT_EQ(seals.size(), 1u);
        auto title = titles[0].AsRecord<TexTureInfo>();
        EXPECT_EQ(title->commonTex, c.title);
        EXPECT_EQ(title->changeTex, c.changed);
        EXPECT_EQ(seals[0].AsRecord<SealInfo>()->sealItem, c.letter);
        for (const std::string& name : {title->commonTex, title->changeTex}) {
            EXPECT_TRUE(Engine::Resources::Exists("Textures/titles/" + name + ".png")) << name;
        }
        EXPECT_TRUE(Engine::Resources::Exists("Textures/seals/" + std::string(c.letter) + ".png"));
    }
}

}  // namespace
