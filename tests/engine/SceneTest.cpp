/*
 * Checks the order of component callbacks, the copying of node trees, scenes built from JSON text
 * and the smoothed frame time. A probe component writes its callbacks to one shared list, each
 * with its tag in front, and the tests compare that list after creating, switching or destroying
 * things. Time is the fixture's own value and moves only with a step, so frame lengths are exact.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

// Lives outside the component so that OnDisable and OnDestroy can still be read once the probe is
// gone. SetUp clears it, because tearing down a world may add calls after a test has ended.
std::vector<std::string> g_calls;

class Probe : public Component {
public:
    std::string tag = "p";
    Ref<Node> other;
    int updates = 0;
    // Registration is what lets scene text set tag and other by name.
    static void Describe(TypeBuilder<Probe>& type) {
        type.Base<Component>()
            .Field("tag", &Probe::tag)
            .Field("other", &Probe::other)
            .Method("Ping", &Probe::Ping);
    }
    void Ping() { g_calls.push_back(tag + ".Ping"); }
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    // Counted and not logged, so that the end of g_calls stays the latest life cycle call.
    void Update() override { ++updates; }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

class SceneTest : public testing::Test {
protected:
    void SetUp() override {
        Types::Register<Probe>("Probe");
        g_calls.clear();
        Time::SetClock([this] { return m_now; });
    }
    // Resets the world before the clock is removed; the clock lambda captures this fixture and
    // must not outlive it.
    void TearDown() override {
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    void Step(double seconds = 1.0 / 30) {
        m_now += seconds;
        Frame::Step();
    }
    double m_now = 100;
};

TEST_F(SceneTest, LifeCycleRunsInOrder) {
    Node* node = Node::Create("a");
    auto* probe = node->AddComponent<Probe>();
    // Both calls have run by the time AddComponent returns; Start waits for a frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Step();
    Step();
    EXPECT_EQ(g_calls.back(), "p.Start");
    // Two updates in two steps: the first frame runs Update as well as Start, and Start does not
    // come again in the second.
    EXPECT_EQ(probe->updates, 2);
    Destroy(node);
    EXPECT_EQ(g_calls.back(), "p.Start");  // takes effect at the end of the frame
    // The node is still alive here although Destroy was called, so a reference can be taken; it
    // turns empty in the next step.
    Ref<Node> ref(node);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_calls[g_calls.size() - 2], "p.OnDisable");
    EXPECT_EQ(g_calls.back(), "p.OnDestroy");
    EXPECT_THROW(ref->Name(), DeadReference);
}

TEST_F(SceneTest, InactiveNodeWakesOnActivation) {
    Node* node = Node::Create("a");
    // The node is switched off before the component is added, which holds back Awake as well as
    // OnEnable.
    node->SetActive(false);
    auto* probe = node->AddComponent<Probe>();
    probe->SetEnabled(false);
    EXPECT_TRUE(g_calls.empty());
    node->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake"}));  // wakes even when disabled
    probe->SetEnabled(true);
    EXPECT_EQ(g_calls.back(), "p.OnEnable");
}

TEST_F(SceneTest, InstantiateRepointsInnerReferences) {
    Node* root = Node::Create("root");
    Node* child = Node::Create("child", root);
    Node* outside = Node::Create("outside");
    auto* inner = child->AddComponent<Probe>();
    // One reference points inside the copied tree and one outside it. The first must lead to the
    // copy's root, while the second must keep its target.
    inner->other = root;
    auto* outer = root->AddComponent<Probe>();
    outer->other = outside;
    Node* copy = Instantiate(*root);
    EXPECT_EQ(copy->FindChild("child")->GetComponent<Probe>()->other.Get(), copy);
    EXPECT_EQ(copy->GetComponent<Probe>()->other.Get(), outside);
}

TEST_F(SceneTest, SceneFileBuildsNodesFieldsAndReferences) {
    // The probe on A names A/B, a child that comes later in the text and is inactive, so neither
    // may keep the reference from being found.
    Scene& scene = SceneManager::LoadSceneFromText("t", R"({"nodes": [
        {"name": "A", "position": [1, 2, 3], "components": [{"type": "Probe", "tag": "a", "other": "@A/B"}],
         "children": [{"name": "B", "active": false}]}]})");
    ASSERT_EQ(scene.RootCount(), 1);
    Node* a = scene.Root(0);
    EXPECT_EQ(a->Position(), Vector3(1, 2, 3));
    auto* probe = a->GetComponent<Probe>();
    EXPECT_EQ(probe->tag, "a");
    EXPECT_EQ(probe->other.Get(), a->FindChild("B"));
    // The default tag is "p", so "a.Awake" proves that the fields were filled in before Awake ran.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(SceneTest, BadSceneNamesFileNodeAndField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // In turn: an unknown component type, an unknown field, a reference to a missing node, a value
    // of the wrong kind and text that breaks off. The last also expects the line number after the
    // file name.
    const Case cases[] = {
        {R"({"nodes": [{"name": "A", "components": [{"type": "Nope"}]}]})", "no component type Nope"},
        {R"({"nodes": [{"name": "A", "components": [{"type": "Probe", "tagg": "x"}]}]})",
         "Probe has no field tagg"},
        {R"({"nodes": [{"name": "A", "components": [{"type": "Probe", "other": "@Z"}]}]})", "no node Z"},
        {R"({"nodes": [{"name": "A", "components": [{"type": "Probe", "tag": 3}]}]})",
         "Probe.tag: wants a text"},
        {R"({"nodes": [{"name": "A",)", "scenes/t.json:1"},
    };
    for (const Case& c : cases) {
        try {
            SceneManager::LoadSceneFromText("t", c.json);
            // Records the missing error without leaving the loop, so the remaining cases still
            // run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The scene was loaded under the name "t", and each message has to give the file path
            // made from it.
            EXPECT_NE(std::string(e.what()).find("scenes/t.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace

namespace {

// Steady frames give their own length; one long frame moves the smoothed time
// only a share of the way, and steady frames bring it back.
TEST_F(SceneTest, TheSmoothedFrameTimeFollowsTheFramesWithoutJolting) {
    // Sixty equal frames are enough for the smoothed value to settle on their length.
    for (int frame = 0; frame < 60; ++frame) {
        Step(0.02);
    }
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.02f, 1e-4f);
    Step(0.3);
    EXPECT_NEAR(Time::DeltaTime(), 0.3f, 1e-5f);
    EXPECT_GT(Time::SmoothDeltaTime(), 0.02f);
    // The long frame may pull the smoothed time up from 0.02, but to less than half of its own
    // 0.3.
    EXPECT_LT(Time::SmoothDeltaTime(), 0.15f);
    for (int frame = 0; frame < 60; ++frame) {
        Step(0.02);
    }
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.02f, 1e-4f);
}

}  // namespace
