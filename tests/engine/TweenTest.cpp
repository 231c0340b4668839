/*
 * Plays tweens and sequences against a hand-driven clock and checks node positions, handle states
 * and callback counts at chosen moments. The fixture installs the clock, and Run moves it on and
 * steps the engine once per frame, so between runs a value changes only through direct calls such
 * as Kill, Rewind or Restart. Where a test sets no easing, the quadratic-out default applies. Many
 * callbacks capture locals of the test body by reference, so tweens that outlive the body must be
 * gone before another frame is stepped.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Curve.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

// Absolute tolerance for values that come from summed frame times. Values that a completing kill
// puts at the end are mostly compared exactly instead.
constexpr float kNear = 1e-4f;

/// Owns tweens the way the game's components do.
class Spinner : public Component {
public:
    // Filled by a tween bound to Record. It must be read before the spinner is destroyed, as it
    // goes with the component.
    std::vector<float> seen;
    void Record(float value) { seen.push_back(value); }
    static void Describe(TypeBuilder<Spinner>& type) { type.Base<Component>(); }
};

class TweenTest : public testing::Test {
protected:
    // The clock has to be in place before the first step, and that step has to come before any
    // tween starts, or the jump to the new clock's time could count as a frame length.
    void SetUp() override {
        Types::Register<Spinner>("TweenTestSpinner");
        Time::SetClock([this] { return m_now; });
        Time::SetTimeScale(1);
        Frame::Step();  // the first frame after a new clock has no length
        node = Node::Create("mover");
    }
    // Tweens go first because their callbacks may refer to locals of a test body that has already
    // returned. Configure({}) undoes the default update mode that one test changes, and the clock
    // is removed because its lambda holds this fixture.
    void TearDown() override {
        Tweens::KillAll();
        Tweens::Configure({});
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    /// Frames of `frame` seconds until `seconds` have passed.
    void Run(double seconds, double frame = 0.05) {
        // The small slack absorbs rounding: ten additions of 0.05 end just below 0.5, and without
        // it an eleventh frame would run. A time that is no multiple of the frame is rounded up,
        // so Run(0.12) plays three frames, 0.15 s.
        for (double done = 0; done < seconds - 1e-9; done += frame) {
            // The clock moves before the step, which then sees a frame of exactly this length.
            m_now += frame;
            Frame::Step();
        }
    }
    float X() const { return node->LocalPosition().x; }

    // Seconds reported by the fake clock; Run is what advances it. The start value has no effect
    // on results, since SetUp's first step takes it in.
    double m_now = 50;
    // Created afresh for each test. After a test destroys it, X() must not be called any more.
    Node* node = nullptr;
};

TEST_F(TweenTest, MovesWithQuadraticOutByDefaultAndKillsItselfAtTheEnd) {
    Tween tween = Tweens::LocalMove(*node, {10, 0, 0}, 1);
    Run(0.5);
    EXPECT_NEAR(X(), 7.5f, kNear);  // 10 * (1 - 0.5^2)
    EXPECT_TRUE(tween.IsPlaying());
    Run(0.5);
    EXPECT_NEAR(X(), 10, kNear);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(true);  // an inactive handle is harmless
}

// The delay ends 1 s in, after the node was put at 4, so the move covers 4 to 10 and stands at 4 +
// 6 * 0.5 = 7 half a second later.
TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    Tween tween = Tweens::LocalMove(*node, {10, 0, 0}, 1).SetEasing(Ease::Linear).SetDelay(1);
    Run(0.5);
    EXPECT_EQ(X(), 0);  // nothing moves during the delay
    node->SetLocalPosition({4, 0, 0});
    Run(0.5);
    Run(0.5);
    EXPECT_NEAR(X(), 7, kNear);  // from 4, half way to 10
    // The delay is not counted: 1.5 s after creation the tween reports 0.5.
    EXPECT_NEAR(tween.Elapsed(), 0.5f, kNear);
}

// Samples fall at 0.25, 0.75, 1.25 s and so on up to 3.25 s, with passes of 1 s. At 1.25 s
// PingPong is on its way back at 7.5, Incremental has added a whole pass and reads 10 + 2.5, and
// Restart is at 2.5 again.
TEST_F(TweenTest, LoopsGoBackIncreaseOrRestart) {
    struct Case {
        LoopMode mode;
        // Number of passes in all; -1 repeats without end.
        int loops;
        std::vector<float> expected;  ///< at 0.25 s, then every 0.5 s
    };
    const Case cases[] = {
        {LoopMode::PingPong, 3, {2.5f, 7.5f, 7.5f, 2.5f, 2.5f, 7.5f, 10}},
        {LoopMode::Incremental, 2, {2.5f, 7.5f, 12.5f, 17.5f, 20, 20, 20}},
        {LoopMode::Restart, -1, {2.5f, 7.5f, 2.5f, 7.5f, 2.5f, 7.5f, 2.5f}},
    };
    for (const Case& c : cases) {
        // The start value is read from the node, so what the previous case left behind has to be
        // cleared.
        node->SetLocalPosition({0, 0, 0});
        int steps = 0;
        int completions = 0;
        Tween tween = Tweens::LocalMoveX(*node, 10, 1)
                          .SetEasing(Ease::Linear)
                          .Repeat(c.loops, c.mode)
                          .OnLoopEnd([&] { ++steps; })
                          .OnComplete([&] { ++completions; });
        std::vector<float> values;
        Run(0.25);
        values.push_back(X());
        for (int i = 1; i < 7; ++i) {
            Run(0.5);
            values.push_back(X());
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_NEAR(values[i], c.expected[i], kNear) << "loop mode " << int(c.mode) << " sample " << i;
        }
        EXPECT_EQ(completions, c.loops < 0 ? 0 : 1);
        // The last pass of a finite tween counts as a loop end too. The endless one has finished
        // three passes by 3.25 s and never completes.
        EXPECT_EQ(steps, c.loops < 0 ? 3 : c.loops);
        // Stops the endless case, whose callbacks refer to counters that die with this iteration.
        // For the cases that have already finished it does nothing.
        tween.Kill();
    }
}

TEST_F(TweenTest, KillingMayComplete) {
    int completions = 0;
    Tween kept = Tweens::LocalMoveX(*node, 10, 1).OnComplete([&] { ++completions; });
    Run(0.25);
    float before = X();
    // Without the completion argument the node stays where the last frame left it and OnComplete
    // is not called.
    kept.Kill();
    Run(0.25);
    EXPECT_EQ(X(), before);
    EXPECT_EQ(completions, 0);

    // With completion it lands at the end, calls back once, and a tween that the
    // completion starts is killed in turn by a kill of everything on the node.
    Node* other = Node::Create("other");
    // The completion starts a second tween on the same node while the first is still being killed,
    // so the kill has to cope with new tweens appearing under it.
    Tween first = Tweens::LocalMoveX(*other, 5, 1).OnComplete([&] {
        ++completions;
        Tweens::LocalMoveY(*other, 3, 1).OnComplete([&] { ++completions; });
    });
    Run(0.1);
    first.Kill(true);
    EXPECT_EQ(other->LocalPosition().x, 5);
    EXPECT_EQ(completions, 1);
    // Returns how many tweens it killed: just the y move, as the x move ended above.
    EXPECT_EQ(Tweens::Kill(*other, true), 1);
    EXPECT_EQ(other->LocalPosition().y, 3);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // A tween may kill itself from its own callback.
    Tween self;
    self = Tweens::LocalMoveZ(*other, 1, 1).OnUpdate([&] { self.Kill(true); }).OnComplete([&] {
        ++completions;
    });
    // Two frames, but the kill in the first one ends the tween, so the completion is counted once.
    Run(0.1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(other->LocalPosition().z, 1);
    EXPECT_EQ(completions, 3);
}

// An endless tween has no final value, so a completing kill uses the end of the pass it is in.
// After 1.5 s that is the second, backward pass, which ends at 0, and the completion is called
// although the tween would never reach it by itself.
TEST_F(TweenTest, EndlessTweenCompletesItsCurrentLoop) {
    int completions = 0;
    Tween tween =
        Tweens::LocalMoveX(*node, 10, 1).Repeat(-1, LoopMode::PingPong).OnComplete([&] { ++completions; });
    Run(1.5);
    tween.Kill(true);  // in its backward loop: ends back at the start
    EXPECT_NEAR(X(), 0, kNear);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, UnscaledTweensAndDelayedCallsRunAtTimeScaleZero) {
    Node* real = Node::Create("real");
    Node* fixed = Node::Create("fixed");
    Tweens::LocalMoveX(*node, 10, 1).SetEasing(Ease::Linear);
    Tweens::LocalMoveX(*real, 10, 1).SetEasing(Ease::Linear).RunOn(UpdateMode::Unscaled);
    Tweens::LocalMoveX(*fixed, 10, 1).SetEasing(Ease::Linear).RunOn(UpdateMode::Fixed);
    bool scaledCall = false;
    bool realCall = false;
    Tweens::After(0.3f, [&] { scaledCall = true; });
    // The trailing true puts the call on unscaled time, so it fires within the 0.5 s run while the
    // scaled one waits.
    Tweens::After(
        0.3f, [&] { realCall = true; }, true);
    Time::SetTimeScale(0);
    Run(0.5);
    EXPECT_EQ(X(), 0);
    // Fixed steps are drawn from scaled time, so a scale of zero yields none of them.
    EXPECT_EQ(fixed->LocalPosition().x, 0);
    EXPECT_NEAR(real->LocalPosition().x, 5, kNear);
    EXPECT_TRUE(realCall);
    EXPECT_FALSE(scaledCall);
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, FixedStepTweensAdvanceByWholeSteps) {
    // Changes the mode for tweens that name none; RunOn below still overrides it. TearDown
    // restores the default.
    Tweens::Configure({.defaultUpdate = UpdateMode::Fixed});
    Tweens::LocalMoveX(*node, 1, 1).SetEasing(Ease::Linear);
    double fixedBefore = Time::FixedTime();
    Run(0.05, 0.05);  // two or three fixed steps, as the frames before left the fixed clock
    // The quotient is a whole number up to rounding error. The move runs at 1 unit per second, so
    // three steps of 0.02 s put x at 0.06 although the frame was 0.05 s long.
    double fixedSteps = std::round((Time::FixedTime() - fixedBefore) / Time::kFixedStep);
    EXPECT_GE(fixedSteps, 2);
    EXPECT_NEAR(X(), 0.02 * fixedSteps, kNear);
    Tweens::LocalMoveY(*node, 1, 1).SetEasing(Ease::Linear).RunOn(UpdateMode::Late);
    Run(0.05, 0.05);
    // A Late tween advances by the whole frame, not by fixed steps, so one frame gives exactly
    // 0.05.
    EXPECT_NEAR(node->LocalPosition().y, 0.05f, kNear);
}

// Covers three ties that can break: the target node of a move, the object a delegate is bound to,
// and an owner set by hand. Losing any of them ends the tween without a completion call.
TEST_F(TweenTest, DestroyedTargetsAndOwnersDropTheirTweensSilently) {
    int updates = 0;
    int completions = 0;
    Tween move =
        Tweens::Move(*node, {1, 2, 3}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    Node* holder = Node::Create("holder");
    auto* spinner = holder->AddComponent<Spinner>();
    // There is no target node here; the component behind the delegate is what the tween's life
    // depends on.
    Tween virtualValue = Tweens::Virtual<float>(0, 1, 1, Delegate<void(float)>(spinner, &Spinner::Record));
    // The node "third" stays alive, so only the loss of the owner can end this tween.
    Tween owned = Tweens::LocalMoveX(*Node::Create("third"), 4, 1).SetOwner(spinner);
    Run(0.2);
    EXPECT_GT(updates, 0);
    EXPECT_FALSE(spinner->seen.empty());
    int before = updates;
    Destroy(node);
    Destroy(spinner);
    Run(0.2);  // the frame that destroys them
    Run(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(virtualValue.IsActive());
    EXPECT_FALSE(owned.IsActive());
    // One more update is allowed because the destroyed objects may still take part in the frame
    // that removes them.
    EXPECT_LE(updates, before + 1);
    EXPECT_EQ(completions, 0);
    // A completing kill on a handle whose tween was dropped must not bring the completion back.
    move.Kill(true);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TweensGoOnWhileTheirNodeIsInactive) {
    Tweens::LocalMoveX(*node, 10, 1).SetEasing(Ease::Linear);
    node->SetActive(false);
    Run(0.5);
    EXPECT_NEAR(X(), 5, kNear);
}

// The timeline is: x move 0 to 1 s, y move beside it 0 to 0.5 s, wait until 1.5 s, a call there,
// and the way back from 1.5 to 2.5 s. InsertCall takes a time from the start of the sequence, so
// "early" comes first although it is added late, and it does not lengthen the whole.
TEST_F(TweenTest, SequencePlacesTweensAndCallbacksOnOneTimeline) {
    std::vector<std::string> log;
    Node* other = Node::Create("other");
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::LocalMoveX(*node, 10, 1).SetEasing(Ease::Linear))
        .Join(Tweens::LocalMoveY(*other, 4, 0.5f).SetEasing(Ease::Linear))
        .AppendWait(0.5f)
        .AppendCall([&] { log.push_back("after interval"); })
        .Append(Tweens::LocalMoveX(*node, 0, 1).SetEasing(Ease::Linear).OnComplete([&] {
            log.push_back("back");
        }))
        .InsertCall(0.25f, [&] { log.push_back("early"); })
        .OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    Run(0.5);
    EXPECT_NEAR(X(), 5, kNear);
    EXPECT_NEAR(other->LocalPosition().y, 4, kNear);
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
    Run(1);  // 1.5 s: the interval is over, the way back has not begun
    EXPECT_NEAR(X(), 10, kNear);
    EXPECT_EQ(log.back(), "after interval");
    Run(0.5);
    EXPECT_NEAR(X(), 5, kNear);  // the second move read its start (10) when it began
    Run(0.5);
    EXPECT_NEAR(X(), 0, kNear);
    // The last child's completion is reported before that of the sequence, though both fall at 2.5
    // s.
    EXPECT_EQ(log, (std::vector<std::string>{"early", "after interval", "back", "done"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, RestartingSequenceReplaysItsChildrenFromTheirStart) {
    int calls = 0;
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::LocalMoveX(*node, 10, 1).SetEasing(Ease::Linear))
        .AppendCall([&] { ++calls; })
        .Repeat(2);
    Run(1.25);
    // A quarter into the second pass the child runs from 0 again, not from the 10 it had reached.
    EXPECT_NEAR(X(), 2.5f, kNear);
    Run(1);
    EXPECT_NEAR(X(), 10, kNear);
    // The call sits at the very end of a pass and still fires once in each of the two.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, SequencesNestAndPlayBackwardsInPingPongLoops) {
    Sequence inner = Tweens::NewSequence();
    inner.AppendWait(0.5f).Append(Tweens::LocalMoveX(*node, 10, 1).SetEasing(Ease::Linear));
    Sequence outer = Tweens::NewSequence();
    outer.Append(inner).Repeat(2, LoopMode::PingPong);
    // Duration is that of one pass, 0.5 s wait plus 1 s move; the two passes take 3 s together.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    // Going back, 2 s maps to 1 s of the inner timeline, half way through its move, and 2.5 s to
    // 0.5 s, where the move begins. The remaining half second is the wait played backwards.
    const float expected[] = {5, 10, 5, 0};  // at 1, 1.5, 2, 2.5 s
    Run(1);
    for (float want : expected) {
        EXPECT_NEAR(X(), want, kNear);
        Run(0.5);
    }
    EXPECT_NEAR(X(), 0, kNear);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

// At 1.5 s the first child is done and the second is half way to 4. Rewind has to bring both back,
// including the one that had already finished.
TEST_F(TweenTest, SequencesPauseRewindAndRestartAsOne) {
    Node* other = Node::Create("other");
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::LocalMoveX(*node, 10, 1).SetEasing(Ease::Linear))
        .Append(Tweens::LocalMoveX(*other, 4, 1).SetEasing(Ease::Linear))
        .KeepWhenComplete();
    Run(1.5);
    sequence.Pause();
    Run(0.5);
    EXPECT_NEAR(other->LocalPosition().x, 2, kNear);
    sequence.Rewind();
    EXPECT_NEAR(X(), 0, kNear);
    EXPECT_NEAR(other->LocalPosition().x, 0, kNear);
    sequence.Restart();
    Run(2.5);
    EXPECT_TRUE(sequence.IsComplete());
    EXPECT_NEAR(X(), 10, kNear);
    EXPECT_NEAR(other->LocalPosition().x, 4, kNear);
    sequence.Restart();
    Run(0.5);
    EXPECT_NEAR(X(), 5, kNear);
    EXPECT_NEAR(other->LocalPosition().x, 0, kNear);
}

// After 0.25 s the second move has not begun, yet a completing kill takes it to its end as well
// and calls its completion.
TEST_F(TweenTest, SequenceKilledWithCompletionFinishesEveryChild) {
    Node* other = Node::Create("other");
    int completions = 0;
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::LocalMoveX(*node, 10, 1)).Append(Tweens::LocalMoveX(*other, 3, 1).OnComplete([&] {
        ++completions;
    }));
    Run(0.25);
    sequence.Kill(true);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(other->LocalPosition().x, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, RotationsTurnShortestOrRelativeAboutLocalAxes) {
    Tweens::LocalRotate(*node, {0, 90, 0}, 1).SetEasing(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(node->LocalEulerAngles().y, 45, 1e-3f);

    // An endless incremental turn about local z keeps going the same way.
    Node* ring = Node::Create("ring");
    Tweens::LocalRotate(*ring, {0, 0, -30}, 1, RotateMode::AddLocal)
        .SetEasing(Ease::Linear)
        .Repeat(-1, LoopMode::Incremental);
    Run(2.5);
    // Two and a half passes of -30 degrees make -75, which is read back as 285.
    EXPECT_NEAR(ring->LocalEulerAngles().z, 360 - 75, 1e-2f);

    // A relative turn of 270 degrees is not cut short.
    Node* wheel = Node::Create("wheel");
    Tweens::LocalRotate(*wheel, {0, 0, 270}, 1, RotateMode::AddLocal).SetEasing(Ease::Linear);
    Run(0.5);
    // Half of 270 is 135. Taking the shortest way would turn by -90 instead and read 315 here.
    EXPECT_NEAR(wheel->LocalEulerAngles().z, 135, 1e-2f);
}

TEST_F(TweenTest, ValueTweensReachGettersSettersAndCallbacks) {
    // Getter and setter work on this local by reference. The start value is what the getter
    // returns, so half way from 0.5 to 1 is 0.75.
    float alpha = 0.5f;
    Tweens::To<float>(
        node, [&] { return alpha; }, [&](float a) { alpha = a; }, 1, 1)
        .SetEasing(Ease::Linear);
    Color color(0, 0, 0, 1);
    Tweens::To<Color>(
        nullptr, [&] { return color; }, [&](Color c) { color = c; }, Color(1, 1, 1, 1), 1)
        .SetEasing(Ease::Linear);
    std::vector<Vector2> seen;
    Tweens::Virtual<Vector2>({0, 0}, {2, 4}, 0.1f, [&](Vector2 v) { seen.push_back(v); });
    Run(0.5);
    EXPECT_NEAR(alpha, 0.75f, kNear);
    EXPECT_NEAR(color.x, 0.5f, kNear);
    ASSERT_FALSE(seen.empty());
    // The tween ended after 0.1 s, so the last call must have carried the exact end value and none
    // may follow it.
    EXPECT_EQ(seen.back(), Vector2(2, 4));
}

TEST_F(TweenTest, EasesByCurveAndBySpeed) {
    Tweens::LocalMoveX(*node, 1, 1).SetEasing(Curve::EaseInOut(0, 0, 1, 1));
    Node* fast = Node::Create("fast");
    Tween bySpeed = Tweens::LocalMoveX(*fast, 6, 3).SetEasing(Ease::Linear).AtSpeed();  // 3 units a second
    Run(0.25);
    EXPECT_NEAR(X(), 0.15625f, kNear);  // 3t^2 - 2t^3 at a quarter
    // AtSpeed turns the 3 from seconds into units per second: 6 units take 2 s, and 0.25 s covers
    // 0.75.
    EXPECT_NEAR(bySpeed.Duration(), 2, kNear);
    EXPECT_NEAR(fast->LocalPosition().x, 0.75f, kNear);
}

// Restart goes back to the start and plays on, while Rewind goes back and stays paused, which the
// last 0.25 s show. KeepWhenComplete leaves the handle active after the end, so it can be
// restarted.
TEST_F(TweenTest, PauseRestartAndRewind) {
    Tween tween = Tweens::LocalMoveX(*node, 10, 1).SetEasing(Ease::Linear).KeepWhenComplete();
    Run(0.5);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Run(0.5);
    EXPECT_NEAR(X(), 5, kNear);
    tween.Play();
    Run(0.5);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());
    tween.Restart();
    EXPECT_NEAR(X(), 0, kNear);
    Run(0.25);
    EXPECT_NEAR(X(), 2.5f, kNear);
    tween.Rewind();
    EXPECT_NEAR(X(), 0, kNear);
    Run(0.25);
    EXPECT_NEAR(X(), 0, kNear);
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweenTest, FaultInACallbackIsReportedWithTheOwnerAndTheTweenGoesOn) {
    // Stands before the frames run so that the reported faults are collected for the checks below.
    // "mover" is the name SetUp gives the node.
    TestSupport::ExpectFaults faults;
    int updates = 0;
    Tweens::LocalMoveX(*node, 10, 1).OnUpdate([&] {
        ++updates;
        throw std::runtime_error("boom");
    });
    Run(0.1);
    EXPECT_TRUE(faults.Contains("tween of mover"));
    EXPECT_TRUE(faults.Contains("boom"));
    // Two frames were played; a second update shows that the throw in the first did not end the
    // tween.
    EXPECT_EQ(updates, 2);
}

}  // namespace

namespace {

TEST_F(TweenTest, ScriptsControlTweensThroughTheirDescription) {
    Tween tween = Tweens::LocalMoveX(*node, 10, 1);
    // A copy of the handle names the same tween, so killing through it also makes the original
    // inactive.
    auto held = std::make_shared<Tween>(tween);
    const TypeInfo& type = Types::Of<Tween>();
    EXPECT_TRUE(type.FindMethod("IsPlaying")->invoke(held.get(), {}).AsBool());
    Value complete(true);
    // Arguments travel as a span of Value; the single true asks for completion, which puts x at
    // exactly 10.
    type.FindMethod("Kill")->invoke(held.get(), std::span<const Value>(&complete, 1));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(X(), 10);
}

}  // namespace
