/*
 * Checks AniWrapper's callbacks and the clip helpers on an animator built in memory, with no
 * files. Run steps frames of 0.1 s; the tests count callbacks, or read from Ear the clip events
 * that reached the node. Clip events pass by the method's name, so Ear has to be registered as a
 * type first.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/scene/AniWrapper.h"
#include "core/scene/GameUtil.h"
#include "core/studio/AnimatiorUtils.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/reflect/TypeBuilder.h"

namespace {

using namespace Engine;
using Tallowick::Utils::AnimatiorUtils;

/// Hears the clip events sent to its node.
class Ear : public Component {
public:
    std::vector<float> hits;
    void Hit(float strength) { hits.push_back(strength); }
    // Makes Hit known by its name, since an added event names its method as a string.
    static void Describe(TypeBuilder<Ear>& type) { type.Base<Component>().Method("Hit", &Ear::Hit); }
};

// The clip has no tracks and moves nothing; its length alone decides when a state ends.
std::shared_ptr<AnimationClip> Clip(const char* name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

/// An animator with the states "open" (1 s), "close" (0.5 s) and "wave"
/// (1 s, looping), and a wrapper beside it.
class AnimationHelpersTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // Comes before the component is added and before an event looks for its method.
        Types::Register<Ear>("AnimationHelpersTestEar");
        node = Node::Create("book");
        ear = node->AddComponent<Ear>();
        animator = node->AddComponent<Animator>();
        auto controller = std::make_shared<AnimatorController>();
        // "open" stands first and no default is named; the test of added events expects to find it
        // as the default state.
        controller->states = {
            {"open", Clip("open", 1)}, {"close", Clip("close", 0.5f)}, {"wave", Clip("wave", 1), 1, true}};
        animator->controller = controller;
        wrapper = node->AddComponent<AniWrapper>();
    }
    void Run(double seconds) {
        // The margin keeps rounding from adding a step: Run(0.3) takes three.
        for (double done = 0; done < seconds - 1e-9; done += 0.1) {
            Step(0.1);
        }
    }

    Node* node = nullptr;
    Ear* ear = nullptr;
    Animator* animator = nullptr;
    AniWrapper* wrapper = nullptr;
};

TEST_F(AnimationHelpersTest, CallsBackOnceWhenTheStateHasPlayedThrough) {
    int done = 0;
    wrapper->Play("open", Action([&] { ++done; }));
    EXPECT_EQ(wrapper->GetCurAniName(), "open");
    Run(0.5);
    EXPECT_EQ(done, 0);
    // 1.5 s in all, past the one second of "open".
    Run(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(wrapper->IsAwaiting());
    Run(1);
    EXPECT_EQ(done, 1) << "once only";

    int loops = 0;
    wrapper->CrossFade("wave", 0.1f, Action([&] { ++loops; }));
    // About three passes of the one-second loop, so repeated callbacks would show.
    Run(3);
    EXPECT_EQ(loops, 1) << "a looping state calls back after its first pass";
}

TEST_F(AnimationHelpersTest, ANewRequestReplacesTheOldOne) {
    int opened = 0, closed = 0;
    wrapper->Play("open", Action([&] { ++opened; }));
    Run(0.3);
    wrapper->Play("close", 0.5f, Action([&] { ++closed; }));
    // Both clips would have ended by now, so a count of 0 for "open" means its request was dropped
    // and not merely late.
    Run(1.5);
    EXPECT_EQ(opened, 0) << "the replaced callback is never called";
    EXPECT_EQ(closed, 1);

    int stray = 0;
    wrapper->Play("open", Action([&] { ++stray; }));
    // Goes past the wrapper, which is not told. Its wait neither ends nor calls back, though
    // "close" plays through.
    animator->Play("close");  // the state is left for another before it ends
    Run(2);
    EXPECT_EQ(stray, 0);
    EXPECT_TRUE(wrapper->IsAwaiting());
}

TEST_F(AnimationHelpersTest, PlayingFromTheCallbackStartsANewWait) {
    std::vector<std::string> order;
    // Declared outside the first callback, which refers to it and runs later, during Run.
    Action second([&] { order.push_back("closed"); });
    wrapper->Play("open", Action([&] {
                      order.push_back("opened");
                      wrapper->Play("close", second);
                  }));
    Run(3);
    EXPECT_EQ(order, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(AnimationHelpersTest, StoppingHoldsThePoseAndNeedsAnAnimator) {
    wrapper->StopPlayAni();
    // The pose is held by setting the animator's speed to zero, so the speed stays changed
    // afterwards.
    EXPECT_EQ(animator->speed, 0);
    Node* bare = Node::Create("bare");
    auto* lonely = bare->AddComponent<AniWrapper>();
    int called = 0;
    lonely->Play("open", Action([&] { ++called; }));  // nothing to play: ignored
    EXPECT_EQ(lonely->GetCurAniName(), "");
    EXPECT_THROW(lonely->StopPlayAni(), std::logic_error);
}

TEST_F(AnimationHelpersTest, ClipLengthsAndAddedEvents) {
    EXPECT_FLOAT_EQ(AnimatiorUtils::GetAnimatorClipLength(animator, "close"), 0.5f);
    // An unknown name gives a length of 0 and no exception.
    EXPECT_FLOAT_EQ(GameUtil::GetAnimationLength(animator, "missing"), 0);
    // "wave" is not the default state, so a return to "open" can only come from the rebinding.
    animator->Play("wave");
    Run(0.3);
    AnimatiorUtils::AddAnimationEvent(animator, "open", "Hit", 0.5f, 7);
    Step(0.1);
    EXPECT_TRUE(animator->CurrentState().IsName("open")) << "rebound: back in the default state";
    animator->Play("wave");
    Run(0.3);
    AnimatiorUtils::AddAnimationEvent(animator, "missing", "Hit", 0.5f, 9);  // no clip: rebound all the same
    Step(0.1);
    EXPECT_TRUE(animator->CurrentState().IsName("open"));
    animator->Play("open");
    // 0.4 s is short of the event at 0.5 s, and the next run passes it at 0.8 s.
    Run(0.4);
    EXPECT_TRUE(ear->hits.empty());
    Run(0.4);
    // Comparing the whole list also shows that the event came once, with the 7 given when it was
    // added.
    EXPECT_EQ(ear->hits, std::vector<float>{7}) << "half way through the clip";
}

}  // namespace
