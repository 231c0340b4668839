/*
 * Runs the Lua examples embedded in docs/scripting.md as a script module, so a test fails when the
 * document and the script host drift apart. The fixture cuts the fenced blocks out of the
 * document, loads them through HotfixManager and drives time from its own clock. Tests then call
 * script functions or create script objects by class name and check the nodes, views or bytes that
 * result. Afterwards the manager is reloaded, the world reset and the clock detached.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "net/sproto/ProtocolBase.h"
#include "script/adaptors/LayerAdaptors.h"
#include "script/bases/BehaviourBinder.h"
#include "script/bases/GameView.h"
#include "script/bases/SceneNodeExtension.h"
#include "script/host/HotfixManager.h"
#include "support/TestSupport.h"

using namespace Engine;
using namespace Script;

namespace {

/// Stands in for the UI's window component, which hosts views.
class TestViewBinder : public BehaviourBinder {
public:
    std::vector<std::shared_ptr<GameView>> views;
    std::shared_ptr<GameView> Add(std::shared_ptr<GameView> view) {
        views.push_back(view);
        return view;
    }
    void Remove(const std::shared_ptr<GameView>& view) { std::erase(views, view); }
    std::shared_ptr<GameView> Get(const std::string& type) {
        for (const auto& view : views) {
            // Both sides are cut to their simple name, so asking for "MainWindow" finds a view
            // that calls itself "Game.MainWindow"; among several matches the earliest added wins.
            if (SimpleName(view->ToString()) == SimpleName(type)) {
                return view;
            }
        }
        return nullptr;
    }
    static void Describe(TypeBuilder<TestViewBinder>& type) {
        type.Base<BehaviourBinder>()
            .Method("AddHotFixViewComponent", &TestViewBinder::Add)
            .Method("RemoveHotFixViewComponent", &TestViewBinder::Remove)
            .Method("GetHotFixViewComponent", &TestViewBinder::Get);
    }
};

using TestWindowAdaptor = ViewBinderAdaptorOf<TestViewBinder>;

/// The module made of the Lua examples of docs/scripting.md.
ModuleImage DocumentedExamples() {
    std::ifstream in(std::string(FOLIO_SOURCE_DIR) + "/docs/scripting.md");
    std::stringstream text;
    text << in.rdbuf();
    ModuleImage image;
    std::string doc = text.str();
    const std::string open = "```lua\n";
    for (std::size_t at = doc.find(open); at != std::string::npos; at = doc.find(open, at)) {
        std::size_t start = at + open.size();
        // The search starts after the opening fence, otherwise it would match that fence's own
        // backticks.
        std::size_t end = doc.find("```", start);
        image.Add("Game/Example" + std::to_string(image.files.size()) + ".lua",
                  doc.substr(start, end - start));
        // The closing fence has no "lua" after it, so the next search passes over it to the
        // following example.
        at = end;
    }
    return image;
}

class ScriptingDocTest : public testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test, so the lookup skips registration when the type is already
        // known.
        if (!Types::Find(GameView::kViewBinderType)) {
            Types::Register<TestViewBinder>(GameView::kViewBinderType);  // until the UI's is there
            Types::Register<TestWindowAdaptor::Adaptor>("ViewBinderAdaptor.Adaptor");
            ScriptvmHelper::Provide("ViewBinderAdaptor", &TestWindowAdaptor::Create);
        }
        Time::SetClock([this] { return m_now; });
        ModuleImage image = DocumentedExamples();
        // A failure here leaves SetUp before the module is loaded, and the test body is skipped.
        // Adding or removing a Lua block in the document means changing this count.
        ASSERT_EQ(image.files.size(), 3u);
        HotfixManager::Instance().Initialize();
        HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
    }
    void TearDown() override {
        HotfixManager::Instance().Reload();
        TestSupport::ResetWorld();
        // The clock lambda captures this fixture, which is destroyed after the test, so it must
        // not stay installed.
        Time::SetClock(nullptr);
    }
    double m_now = 1;
};

TEST_F(ScriptingDocTest, WindowExampleBindsAndStartsItsView) {
    Node* window = Node::Create("window");
    Node* title = Node::Create("Title", window);
    HotfixManager::Instance().InvokeStatic("Game.MainWindow", "Open", std::vector<Value>{Value(window)});
    EXPECT_EQ(title->Name(), "Welcome");
    auto view = SceneNodeExtension::GetHotFixViewComponent(window, "MainWindow");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ToString(), "Game.MainWindow");
}

TEST_F(ScriptingDocTest, ScriptWindowsForwardOnlyTheirDestroyHook) {
    auto app = std::static_pointer_cast<HotfixApp_SCVM>(HotfixManager::Instance().GetApp());
    // The log sits on the class table rather than on the dialog, so it can still be read once the
    // node is destroyed.
    app->Domain()->Run("window", R"(
        local Dialog = class("Game.Dialog", ViewBinder)
        Dialog.log = {}
        function Dialog:Update() Dialog.log[#Dialog.log + 1] = "update" end
        function Dialog:OnDestroy()
            Dialog.log[#Dialog.log + 1] = "destroy"
            self.super.OnDestroy(self)
        end
        function Dialog.Open(node)
            local dialog = node:AddComponent(Game.Dialog)
            dialog.updateCallback = function() Dialog.log[#Dialog.log + 1] = "tick" end
        end
        function Dialog.Log() return table.concat(Dialog.log, " ") end
    )");
    Node* node = Node::Create("dialog");
    HotfixManager::Instance().InvokeStatic("Game.Dialog", "Open", std::vector<Value>{Value(node)});
    m_now += 0.1;
    Frame::Step();
    Destroy(node);
    m_now += 0.1;
    // The node is still ticked once in this step before its destroy hook runs, which gives the
    // second "tick" in the expected log.
    Frame::Step();
    EXPECT_EQ(HotfixManager::Instance().InvokeStatic("Game.Dialog", "Log", {}).AsString(),
              "tick tick destroy");  // Destroy ends the frame; the script Update never runs
}

TEST_F(ScriptingDocTest, BehaviourExampleSpinsItsNode) {
    Node* node = Node::Create("wheel");
    HotfixManager::Instance().InvokeStatic("Game.Spinner", "Spin", std::vector<Value>{Value(node), 90});
    for (int i = 0; i < 10; ++i) {
        m_now += 0.1;
        Frame::Step();
    }
    // Ten steps of 0.1 at 90 degrees per second make about 90 degrees; the tolerance of 10 leaves
    // room for one step of 9 degrees more or less.
    EXPECT_NEAR(node->LocalEulerAngles().y, 90.0f, 10.0f);
}

TEST_F(ScriptingDocTest, MessageExampleIsMadeAndDecodedByTag) {
    auto chat = HotfixManager::Instance().Instantiate<Sproto::ProtocolBase>("Game.Chat", {});
    ASSERT_NE(chat, nullptr);
    Sproto::SprotoStream stream;
    Sproto::SprotoTypeSerialize writer(2);
    writer.open(stream);
    writer.write_integer(0, 9);
    writer.write_string(1, "hello");
    writer.close();
    auto greeting = chat->Protocol()->GenRequest(1, stream.Written(), 0);
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->Tag(), 1);
    Bytes again = greeting->encode();
    // Encoding the decoded message must give back the same bytes, which shows that both fields
    // survived the round trip.
    EXPECT_EQ(again, stream.Written());
}

}  // namespace
