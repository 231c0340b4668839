#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "LevelFixture.h"
#include "data/files/PathHelper.h"
#include "level/book/QueuePageCtrl.h"
#include "level/book/SpriteCtrl.h"
#include "level/director/StepLevel01.h"
#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"
#include "tools/seal/SealCtrl.h"

namespace {

using namespace LevelTest;

/// The game's own script package with its level window open.
class LevelWindowTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        Script::ModuleImage image;
        const std::filesystem::path root = std::filesystem::path(FOLIO_SOURCE_DIR) / "content/scripts";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() == ".lua") {
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                image.Add(std::filesystem::relative(entry.path(), root).generic_string(), text.str());
            }
        }
        Script::HotfixManager::Instance().Initialize();
        Script::HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
        window = Script::HotfixManager::Instance().Instantiate("Game.LevelWindow", {});
        Script::HotfixManager::Instance().Invoke(window, "Open", {});
    }
    void TearDown() override {
        window.reset();
        Script::HotfixManager::Instance().Reload();
        LevelFixture::TearDown();
    }
    void Call(const char* method) { Script::HotfixManager::Instance().Invoke(window, method, {}); }

    std::shared_ptr<Script::HotfixObject> window;
};

TEST_F(LevelWindowTest, EachPanelMakesItsFirstChoiceAsItOpens) {
    std::map<std::string, std::vector<Engine::Value>> heard;
    for (const char* event : {"CreateSelectPage", "GetKeyFinish", "SelectCompositePanel", "CutToolShow",
                              "SelectFinalResult", "SetPendantShow", "SelectCoverShow"}) {
        std::string name = event;
        Oru::CrossCtxEvtManager::AddEvtListener(
            name, Oru::ObjEvtListener([&heard, name](const Engine::Value& v) { heard[name].push_back(v); }));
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
    Call("CollectKey");
    Call("CollectKey");
    EXPECT_EQ(heard["GetKeyFinish"].size(), 1u);

    Oru::CrossCtxEvtManager::PubEvt("CompositePanelEvent", true);
    Oru::CrossCtxEvtManager::PubEvt("CompositePanelEvent", false);
    ASSERT_EQ(heard["SelectCompositePanel"].size(), 1u);
    EXPECT_EQ(heard["SelectCompositePanel"][0].As<Oru::EnumCompositePanelType>(),
              Oru::EnumCompositePanelType::kSideType);

    Oru::CrossCtxEvtManager::PubEvt("CutToolEvent", true);
    ASSERT_EQ(heard["CutToolShow"].size(), 1u);
    auto knife = heard["CutToolShow"][0].AsRecord<Oru::CutInfo>();
    EXPECT_EQ(knife->knife, "knife_cutter");
    EXPECT_EQ(knife->pagePic, "mask_plain");

    Oru::CrossCtxEvtManager::PubEvt("SelectFinalMake", Engine::Value());
    EXPECT_EQ(heard["SelectFinalResult"].at(0).AsInt(), 1);
    EXPECT_EQ(heard["SetPendantShow"].at(0).AsString(), "pendant_bell");
    EXPECT_EQ(heard["SelectCoverShow"].at(0).AsString(), "cover_flower");
}

TEST_F(LevelWindowTest, APressRepeatedAtOnceCountsOnce) {
    int finishes = 0;
    int undos = 0;
    Oru::CrossCtxEvtManager::AddEvtListener("FinishStepEvent",
                                            Oru::ObjEvtListener([&](const Engine::Value&) { ++finishes; }));
    Oru::CrossCtxEvtManager::AddEvtListener("RevokeBtnEvent",
                                            Oru::ObjEvtListener([&](const Engine::Value&) { ++undos; }));
    Call("PressFinish");
    EXPECT_EQ(finishes, 0) << "finish before the level enabled it";

    Oru::CrossCtxEvtManager::PubEvt("FinishBtnStates", true);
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

// Titles and the lettered seal face have their words drawn in: each language
// gets its own picture, and that picture is in the packed content.
TEST_F(LevelWindowTest, TitlesAndTheLetteredSealAreDrawnInThePlayersLanguage) {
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
    Oru::CrossCtxEvtManager::AddEvtListener(
        "StickerCreateEvent", Oru::ObjEvtListener([&](const Engine::Value& v) { titles.push_back(v); }));
    Oru::CrossCtxEvtManager::AddEvtListener(
        "SealItemShow", Oru::ObjEvtListener([&](const Engine::Value& v) { seals.push_back(v); }));
    const std::filesystem::path packed(FOLIO_RES_DIR);
    constexpr int kLetteredSeal = 3;
    for (const Case& c : cases) {
        Oru::I18nHelper::s_curLang = c.language;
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
            EXPECT_TRUE(std::filesystem::exists(packed / "Textures/titles" / (name + ".png"))) << name;
        }
        EXPECT_TRUE(std::filesystem::exists(packed / "Textures/seals" / (std::string(c.letter) + ".png")));
    }
}

}  // namespace
