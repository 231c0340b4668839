/*
 * Runs the knife round the page along a list of way points and checks what it does to the game's
 * speed on the way. Enabling it raises the time scale to 3, a confirmed choice lets a press start
 * the first leg, and a pointer still held at the end of a leg starts the next. After the last leg
 * the tool switches itself off. The time scale is shared by the whole game, so several tests check
 * that the knife gives it back, and that it leaves alone a value set by others.
 */
#include "ToolFixture.h"
#include "core/scene/AniWrapper.h"
#include "tools/knife/KnifeCtrl.h"

namespace ToolTest {
namespace {

/// The knife over the page with four legs round it and two knife models.
class KnifeCtrlTest : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        OpenAssets();
        Listen({"FinishBtnStates", "CutToolEvent", "showCurrentProgress", "tutorial_hide_step"});
        Node* node = Node::Create("Knife");
        // Left inactive by the set-up so that a test can still change the knife, such as emptying
        // its way points, before `Start` enables it.
        node->SetActive(false);
        node->SetPosition({-0.4f, 0.1f, -0.7f});
        knife = node->AddComponent<KnifeCtrl>();
        for (const char* name : {"knife_cutter", "knife_pen"}) {
            Node* model = Node::Create(name, node);
            model->AddComponent<AniWrapper>();
            knife->m_objKnife.emplace_back(model);
        }
        // The node's starting position is not in the list: four end points make four legs, and the
        // last one stops near the start without closing the loop.
        const Vector3 ends[] = {
            {-0.4f, 0.1f, 0.7f}, {0.5f, 0.1f, 0.6f}, {0.4f, 0.1f, -0.7f}, {-0.5f, 0.1f, -0.6f}};
        for (Vector3 end : ends) {
            auto point = std::make_shared<PointInfo>();
            point->pos = end;
            knife->pointInfoList.push_back(point);
        }
        knife->speed = 1;
        knife->hierarchyCtrl = layers;
    }
    void Start() {
        knife->GetNode().SetActive(true);
        Step();
    }
    // Picking a model and confirming it are separate steps; a press is accepted only after the
    // event.
    void Confirm(const std::string& name) {
        knife->OnShowKnife(name);
        Oru::CrossCtxEvtManager::PubEvt("FinishStepEvent", Value());
    }
    std::vector<double> Progress() const {
        std::vector<double> values;
        for (const Value& value : PayloadsOf("showCurrentProgress")) {
            values.push_back(value.AsDouble());
        }
        return values;
    }

    KnifeCtrl* knife = nullptr;
};

TEST_F(KnifeCtrlTest, AHeldPointerCutsAllFourEdgesAtTripleSpeedAndThenTheGameSlowsDown) {
    Start();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 3);
    ASSERT_EQ(CountOf("CutToolEvent"), 1);
    EXPECT_TRUE(PayloadsOf("CutToolEvent")[0].AsBool());
    EXPECT_TRUE(PayloadsOf("FinishBtnStates").at(0).AsBool());

    MouseDown({0, 0, 0});
    // `m_index` counts the legs begun, not those finished: 0 before the first press, 1 during the
    // first leg and 4 once the last has started.
    EXPECT_EQ(knife->m_index, 0) << "presses wait for the confirmed choice";
    MouseUp({0, 0, 0});
    Confirm("knife_pen");
    EXPECT_FALSE(PayloadsOf("CutToolEvent").back().AsBool());
    EXPECT_FALSE(knife->m_objKnife[0]->ActiveSelf());
    EXPECT_TRUE(knife->m_objKnife[1]->ActiveSelf());

    // The button is not released again in this test, and this is what carries the knife from leg
    // to leg.
    MouseDown({0, 0, 0});
    EXPECT_EQ(knife->m_index, 1);
    // The first leg is 1.4 long: 1.4 s of game time, under half a second of real time.
    StepFor(0.3);
    EXPECT_EQ(knife->m_index, 1) << "a press during a leg starts nothing";
    // The legs measure about 1.4, 0.91, 1.3 and 0.91, together 4.5. At speed 1 and triple time
    // that takes about 1.5 real seconds, so 4 leaves ample room.
    StepFor(4);
    EXPECT_FALSE(knife->GetNode().ActiveSelf()) << "the held pointer ran every leg, then the tool went";
    EXPECT_EQ(knife->m_index, 4);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    std::vector<double> progress = Progress();
    // Progress also passes through values between the quarters, so each quarter is searched for in
    // the list, with a small tolerance, rather than expected at a fixed place.
    for (double reached : {0.25, 0.5, 0.75, 1.0}) {
        EXPECT_NE(std::find_if(progress.begin(), progress.end(),
                               [reached](double v) { return std::abs(v - reached) < 1e-6; }),
                  progress.end())
            << reached;
    }
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_NEAR(knife->GetNode().Position().x, -0.5f, 1e-4);
}

TEST_F(KnifeCtrlTest, SwitchingTheKnifeOffOrDestroyingItRestoresTheTimeScale) {
    Start();
    Confirm("knife_cutter");
    MouseDown({0, 0, 0});
    Step();
    ASSERT_FLOAT_EQ(Time::TimeScale(), 3);
    // Disabled in the middle of a leg, where the normal end of the run, which also resets the
    // speed, has not been reached.
    knife->GetNode().SetActive(false);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1) << "the game does not stay fast when the knife goes mid-leg";
    knife->GetNode().SetActive(true);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 3) << "back in use with legs to run";
    Destroy(&knife->GetNode());
    Step();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(KnifeCtrlTest, ATimeScaleSetByOthersMeanwhileIsLeftAlone) {
    Start();
    // Writing 1 back here would set a stopped game running again, so the knife may undo its own 3
    // but not somebody else's 0.
    Time::SetTimeScale(0);  // the exit panel stops the game
    knife->GetNode().SetActive(false);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
}

TEST_F(KnifeCtrlTest, WithoutWayPointsTheFirstPressEndsTheTool) {
    // Emptied before `Start`, so the knife is enabled without a leg to run. The press then has to
    // finish the tool instead of reading a first point that does not exist.
    knife->pointInfoList.clear();
    Start();
    Confirm("knife_cutter");
    MouseDown({0, 0, 0});
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(knife->GetNode().ActiveSelf());
}

TEST_F(KnifeCtrlTest, ConfirmingAgainReappliesTheChoiceWithoutAHint) {
    Start();
    Confirm("knife_cutter");
    EXPECT_EQ(CountOf("tutorial_hide_step"), 1);
    Confirm("no such knife");
    EXPECT_EQ(CountOf("tutorial_hide_step"), 1);
    // One event comes from enabling the knife and one from each of the two confirmations. The
    // hint, by contrast, is hidden by the first confirmation alone.
    EXPECT_EQ(CountOf("CutToolEvent"), 3);
    EXPECT_FALSE(knife->m_objKnife[0]->ActiveSelf());
    EXPECT_FALSE(knife->m_objKnife[1]->ActiveSelf());
    EXPECT_EQ(knife->GetKnife(), nullptr);
    MouseDown({0, 0, 0});
    EXPECT_EQ(knife->m_index, 1) << "a leg runs without a model to show";
}

}  // namespace
}  // namespace ToolTest
