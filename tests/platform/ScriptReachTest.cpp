// What the script package reaches of the analytics: the fan-out's operations
// and the poster's record, which is refused whole when a key comes twice.
#include "PlatformFixture.h"
#include "platform/analytics/PavAnalysis.h"
#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"

namespace {

// Runs small Lua sources against the C++ analytics objects. A test calls Load() once with its
// source and then Call() for each function in it.
class ScriptReachTest : public PlatformFixture {
protected:
    void TearDown() override {
        // The script manager is one shared instance, so the test's module is dropped before the
        // world it may refer to is torn down.
        Script::HotfixManager::Instance().Reload();
        PlatformFixture::TearDown();
    }
    void Load(const std::string& source) {
        Script::ModuleImage image;
        // The path "Game/Reach.lua" and the class name "Game.Reach" used by Call() belong
        // together; a source loaded here has to declare that class.
        image.Add("Game/Reach.lua", source);
        Script::HotfixManager::Instance().Initialize();
        Script::HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
    }
    Engine::Value Call(const std::string& method, std::vector<Engine::Value> args = {}) {
        // Takes the method by its Lua name and hands back the function's result as a Value.
        return Script::HotfixManager::Instance().InvokeStatic("Game.Reach", method, args);
    }
};

TEST_F(ScriptReachTest, ScriptsCallTheFanOutByName) {
    auto* pav = Engine::Node::Create("Pav")->AddComponent<Oru::PavAnalysis>();
    // Stands beside the recording provider in the list, so one script call reaches both and each
    // can be checked in its own way.
    analysis->analysesList.push_back(pav);
    Load(R"(
        local Reach = class("Game.Reach")
        function Reach.Run(m)
            m:LevelStart("2-5")
            m:LevelComplete(205)
            m:LevelFailed("1-2-3")
            m:TrackWithArgs("ad_click", {{"ad_id", "x"}, {"view_reason", "coins"}})
            m:RewardVideoEnd({{"reason", "hint"}})
            m:CustomEvent("bought", {{"item", "tape"}})
            m:PaypalHomepage()
        end
    )");
    // The fan-out is passed as a plain engine object and becomes the m on which the script calls
    // its methods.
    Call("Run", {Engine::Value(static_cast<Engine::Object*>(analysis))});
    // The text "2-5" and the number 205 both arrive as level 205. The three-part "1-2-3" leaves no
    // LevelFailed line, and PaypalHomepage leaves none either.
    EXPECT_EQ(provider->calls,
              (std::vector<std::string>{"LevelStart 205", "LevelComplete 205",
                                        "TrackWithArgs ad_click ad_id=x view_reason=coins",
                                        "RewardVideoEnd reason=hint", "CustomEvent bought item=tape"}));
    // The statistics provider logs each argument as "===AAA  " + key + "  " + value.
    EXPECT_TRUE(Printed("===AAA  ad_id  x"));
    EXPECT_TRUE(Printed("===AAA  view_reason  coins"));
}

TEST_F(ScriptReachTest, ARecordWithARepeatedKeyIsRefusedBeforeAnythingIsLogged) {
    Load(R"(
        local Reach = class("Game.Reach")
        function Reach.Send(pairs)
            return pcall(AnalysisMgr.SendDataToServer, AnalysisMgr.Instance(), pairs)
        end
        function Reach.Twice() return Reach.Send({{"moduleId", "1"}, {"parama", "a"}, {"parama", "b"}}) end
        function Reach.Once() return Reach.Send({{"moduleId", "1"}, {"parama", "a"}}) end
    )");
    // pcall puts its success flag first, and that flag is what comes back here: false when the C++
    // side refused the call.
    EXPECT_FALSE(Call("Twice").AsBool());
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Call("Once").AsBool());
    ASSERT_EQ(Records().size(), 1u);
    // Index 1 is the second pair given, so the record keeps the order of the script's list.
    EXPECT_EQ(Records()[0][1], (std::pair<std::string, std::string>("parama", "a")));
}

}  // namespace
