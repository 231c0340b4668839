/*
 * Checks clip parsing and sampling and the state machine that plays clips on nodes. A test writes
 * clips and a controller as JSON into a temporary folder, hands the controller to the animator
 * with Use, then moves a fake clock with Run and reads the arm's position, the state or the events
 * heard. A newly started state spends its first frame at its start, so time in a state runs one
 * frame, 0.05 seconds, behind the time passed to Run.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/GltfClips.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr float kNear = 1e-4f;

/// Hears the clip events sent to its node.
class Listener : public Component {
public:
    std::vector<std::string> heard;
    float glow = 0;
    void Ping() { heard.push_back("Ping"); }
    void Mark(int value) { heard.push_back("Mark " + std::to_string(value)); }
    // The animator finds these by name: clip events call the methods and a float track writes the
    // field.
    static void Describe(TypeBuilder<Listener>& type) {
        type.Base<Component>()
            .Field("glow", &Listener::glow)
            .Method("Ping", &Listener::Ping)
            .Method("Mark", &Listener::Mark);
    }
};

/// A constant placement: one key.
std::string Hold(const std::string& name, float x, float length, const std::string& extra = "") {
    // A key is its time followed by x, y and z. The length is written out because the one key sits
    // at 0 and would give the clip no duration. The extra text lands inside the object after the
    // tracks, so it must begin with a comma.
    return R"({"name": ")" + name + R"(", "length": )" + std::to_string(length) +
           R"(, "tracks": [{"path": "arm", "property": "position", "keys": [[0, )" + std::to_string(x) +
           R"(, 0, 0]]}])" + extra + "}";
}

class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        Types::Register<Listener>("AnimatorTestListener");
        // The process id and the test's name keep tests that run side by side out of one another's
        // files.
        m_folder =
            fs::temp_directory_path() / ("folio-anim-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
        Resources::Mount(std::make_shared<FolderSource>(m_folder.string()));
        // Frames take their time from m_now, which Run alone advances. The lambda holds this
        // fixture's address, so TearDown has to remove it.
        Time::SetClock([this] { return m_now; });
        // Moves the frame time onto the new clock while the test has no nodes yet to see the jump.
        Frame::Step();
        root = Node::Create("Root");
        arm = Node::Create("arm", root);
        listener = root->AddComponent<Listener>();
        animator = root->AddComponent<Animator>();
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Resources::UnmountAll();
        Resources::Sweep();
        Time::SetClock(nullptr);
        fs::remove_all(m_folder);
    }
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((m_folder / name).parent_path());
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    void Use(const std::string& controllerText) {
        Write("test.controller.json", controllerText);
        animator->controller = Resources::Load<AnimatorController>("test.controller.json");
    }
    // Adding 0.05 repeatedly misses round totals by tiny amounts; the 1e-9 margin keeps such an
    // error from adding a frame. Run(0.55) makes 11 steps.
    void Run(double seconds, double frame = 0.05) {
        for (double done = 0; done < seconds - 1e-9; done += frame) {
            m_now += frame;
            Frame::Step();
        }
    }
    float X() const { return arm->LocalPosition().x; }

    fs::path m_folder;
    double m_now = 10;
    Node* root = nullptr;
    Node* arm = nullptr;
    Listener* listener = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, JsonClipsSampleTheirKeys) {
    auto clip = AnimationClip::Parse("swing.json", R"({"name": "swing", "tracks": [
        {"path": "arm", "property": "position", "keys": [[0, 0, 0, 0], [2, 4, 2, 0]]},
        {"path": "arm", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
        {"property": "scale", "interpolation": "step", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]]},
        {"property": "AnimatorTestListener.glow", "keys": [[0, 0], [1, 1]]}],
        "events": [{"time": 1.5, "name": "Mark", "argument": 3}, {"time": 0.5, "name": "Ping"}]})");
    EXPECT_EQ(clip->name, "swing");
    // No length is given, so it is the time of the latest key, 2.
    EXPECT_FLOAT_EQ(clip->length, 2);
    EXPECT_EQ(Vector3(clip->tracks[0].Sample(1)), Vector3(2, 1, 0));
    // Rotation keys are in degrees but are sampled as a quaternion in x, y, z, w order, whereas
    // the constructor wants w first. Halfway between 0 and 90 degrees is 45.
    Vector4 half = clip->tracks[1].Sample(0.5f);
    EXPECT_NEAR(Math::EulerAngles(Quaternion(half.w, half.x, half.y, half.z)).y, 45, 1e-3f);
    EXPECT_EQ(clip->tracks[2].Sample(0.99f).x, 1);
    EXPECT_EQ(clip->tracks[2].Sample(5).x, 2);
    // Events are sorted by time: Ping at 0.5 comes ahead of Mark at 1.5 although written after it.
    EXPECT_EQ(clip->events.front().name, "Ping");

    // glTF's cubic splines keep an in-tangent, the value and an out-tangent per key.
    ClipTrack spline;
    spline.interpolation = Interpolation::CubicSpline;
    spline.times = {0, 2};
    spline.values = {Vector4(0), Vector4(0), Vector4(0), Vector4(0), Vector4(4), Vector4(0)};
    EXPECT_NEAR(spline.Sample(1).x, 2, kNear);
    EXPECT_NEAR(spline.Sample(0.5f).x, 0.625f, kNear);  // 4 (3s^2 - 2s^3) at s = 1/4
    spline.values[2] = Vector4(1);                      // leaves the first key rising
    // The out-tangent has weight s^3 - 2s^2 + s, which is 0.125 at s = 1/2, times the 2 seconds
    // between the keys: 0.25 on top of the earlier 2.
    EXPECT_NEAR(spline.Sample(1).x, 2.25f, kNear);

    // In order: text cut short, an unknown property, a position key with two numbers instead of
    // three, key times that run backwards, and an unknown interpolation.
    const char* broken[] = {
        "{",
        R"({"tracks": [{"property": "colour", "keys": [[0, 1]]}]})",
        R"({"tracks": [{"property": "position", "keys": [[0, 1, 2]]}]})",
        R"({"tracks": [{"property": "position", "keys": [[1, 0, 0, 0], [0, 0, 0, 0]]}]})",
        R"({"tracks": [{"property": "position", "interpolation": "cubic", "keys": [[0, 0, 0, 0]]}]})",
    };
    for (const char* text : broken) {
        try {
            AnimationClip::Parse("bad.json", text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos);
        }
    }
}

/// A two-node model whose "Open" animation moves and turns its lid.
void WriteModel(const fs::path& folder) {
    // Two key times, then the translations (1, 2, 3) and (3, 2, 1), then two rotations in x, y, z,
    // w order: none and a quarter turn about y. As 4-byte floats they take 8, 24 and 32 bytes,
    // which the byte offsets 0, 8 and 32 in the model must match.
    float data[16] = {0, 1, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f};
    std::ofstream(folder / "models/box.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), sizeof data);
    std::ofstream(folder / "models/box.gltf") << R"({
      "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"name": "Root", "children": [1]}, {"name": "Lid"}],
      "buffers": [{"uri": "box.bin", "byteLength": 64}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 8},
                      {"buffer": 0, "byteOffset": 8, "byteLength": 24},
                      {"buffer": 0, "byteOffset": 32, "byteLength": 32}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
                    {"bufferView": 1, "componentType": 5126, "count": 2, "type": "VEC3"},
                    {"bufferView": 2, "componentType": 5126, "count": 2, "type": "VEC4"}],
      "animations": [{"name": "Open",
        "samplers": [{"input": 0, "output": 1}, {"input": 0, "output": 2, "interpolation": "STEP"}],
        "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}},
                     {"sampler": 1, "target": {"node": 1, "path": "rotation"}}]}]})";
}

TEST_F(AnimatorTest, GltfAnimationsComeOverMirrored) {
    fs::create_directories(m_folder / "models");
    WriteModel(m_folder);
    auto clip = Resources::Load<AnimationClip>("models/box.gltf#Open");
    ASSERT_EQ(clip->tracks.size(), 2u);
    EXPECT_EQ(clip->name, "Open");
    EXPECT_FLOAT_EQ(clip->length, 1);
    EXPECT_EQ(clip->tracks[0].path, "Root/Lid");
    // Loading flips the x axis: (1, 2, 3) becomes (-1, 2, 3), and the midpoint (2, 2, 2) becomes
    // (-2, 2, 2). The turn about y changes sign with it.
    EXPECT_EQ(Vector3(clip->tracks[0].Sample(0)), Vector3(-1, 2, 3));
    EXPECT_EQ(Vector3(clip->tracks[0].Sample(0.5f)), Vector3(-2, 2, 2));
    EXPECT_EQ(clip->tracks[1].interpolation, Interpolation::Step);
    EXPECT_NEAR(clip->tracks[1].Sample(1).y, -0.70710678f, kNear);
    EXPECT_EQ(Resources::Load<AnimationClip>("models/box.gltf")->name, "Open");  // the first animation
    EXPECT_THROW(Resources::Load<AnimationClip>("models/box.gltf#Close"), ResourceError);

    // The model's top node carries the animator; the clip's paths start with its name.
    Node* lid = Node::Create("Lid", root);
    Use(R"({"states": [{"name": "open", "clip": "models/box.gltf#Open"}]})");
    Run(0.55);  // the first pass holds the start
    EXPECT_NEAR(lid->LocalPosition().x, -2, kNear);
}

TEST_F(AnimatorTest, NormalisedTimeRunsPastOneLoopingOrNot) {
    Write("reach.json", R"({"name": "reach", "tracks": [{"path": "arm", "property": "position",
        "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]})");
    Use(R"({"states": [{"name": "idle", "clip": "reach.json"},
                       {"name": "reach", "clip": "reach.json", "speed": 2},
                       {"name": "wave", "clip": "reach.json", "loop": true}]})");
    Run(0.05);
    EXPECT_EQ(animator->CurrentState().name, "idle");
    animator->Play("reach");
    EXPECT_TRUE(animator->CurrentState().IsName("reach"));
    Run(0.05);  // the first pass holds the start
    EXPECT_EQ(animator->CurrentState().normalizedTime, 0);
    // Five frames at speed 2 move 0.5 seconds through a clip one second long. Another second
    // brings 2.5: the count goes on past the end while the arm stays at 10.
    Run(0.25);
    EXPECT_NEAR(animator->CurrentState().normalizedTime, 0.5f, kNear);
    EXPECT_NEAR(X(), 5, kNear);
    Run(1);
    EXPECT_NEAR(animator->CurrentState().normalizedTime, 2.5f, kNear);
    EXPECT_NEAR(X(), 10, kNear);  // held at the end

    // The second argument is the normalised start, so one second later the time is 1.5, and
    // looping puts the arm at half way.
    animator->Play("wave", 0.5f);
    Run(0.05);
    Run(1);
    EXPECT_NEAR(animator->CurrentState().normalizedTime, 1.5f, kNear);
    EXPECT_NEAR(X(), 5, kNear);  // wrapped

    animator->speed = 0;
    Run(0.5);
    EXPECT_NEAR(animator->CurrentState().normalizedTime, 1.5f, kNear);
}

TEST_F(AnimatorTest, CrossFadeBlendsByElapsedShare) {
    Write("left.json", Hold("left", 0, 1));
    Write("right.json", Hold("right", 10, 2));
    Use(R"({"states": [{"name": "left", "clip": "left.json", "loop": true},
                       {"name": "right", "clip": "right.json"}]})");
    Run(0.1);
    animator->CrossFadeInSeconds("right", 1);
    Run(0.05);  // the new state holds its start for its first pass; the fade begins
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentState().name, "left");
    EXPECT_EQ(animator->NextState().name, "right");
    // The arm goes from 0 to 10 over one second. The frame above already used 0.05 of it, so the
    // shares are 0.3, 0.55 and 0.8.
    const float expected[] = {3, 5.5f, 8};
    for (float want : expected) {
        Run(0.25);
        EXPECT_NEAR(X(), want, 1e-3f);
    }
    Run(0.25);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentState().name, "right");
    EXPECT_NEAR(X(), 10, kNear);

    // A normalised fade lasts that share of the destination's length.
    animator->CrossFade("left", 0.5f);
    // The clip left lasts one second, so the fade takes 0.5: still running at 0.4 and over at
    // 0.55. Measured against right, two seconds long, it would take a full second.
    Run(0.4);
    EXPECT_TRUE(animator->IsInTransition());
    Run(0.15);
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, ClipEventsReachTheNodeOncePerPass) {
    Write("once.json", Hold("once", 0, 1, R"(, "events": [{"time": 0, "name": "Ping"},
        {"time": 0.5, "name": "Mark", "argument": 7}])"));
    Use(R"({"states": [{"name": "once", "clip": "once.json"},
                       {"name": "again", "clip": "once.json", "loop": true,
                        "events": [{"time": 0.25, "name": "Mark", "argument": 2}]}]})");
    Run(3);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Ping", "Mark 7"}));
    listener->heard.clear();
    animator->Play("again");
    // The first of 42 frames stays at the start and the rest reach 2.05: Ping at 0, 1 and 2, and
    // both Marks in the two full passes. The state's own event at 0.25 is merged with the clip's
    // in time order.
    Run(2.1);  // the start, then two passes
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"Ping", "Mark 2", "Mark 7", "Ping", "Mark 2", "Mark 7", "Ping"}));
}

TEST_F(AnimatorTest, TriggersAndExitTimesFollowTransitions) {
    Write("still.json", Hold("still", 0, 1));
    Write("walk.json", Hold("walk", 10, 1));
    // Leaving walk needs both a speed below 0.5 and two full passes, while stop leaves by exit
    // time alone.
    Use(R"({"parameters": [{"name": "walk", "type": "trigger"}, {"name": "speed", "type": "float"}],
            "default": "wait",
            "states": [{"name": "wait", "clip": "still.json", "loop": true},
                       {"name": "walk", "clip": "walk.json", "loop": true},
                       {"name": "stop", "clip": "still.json"}],
            "transitions": [{"from": "wait", "to": "walk", "when": [{"parameter": "walk"}], "duration": 0.2},
                            {"from": "walk", "to": "stop", "when": [{"parameter": "speed", "less": 0.5}],
                             "exitTime": 2},
                            {"from": "stop", "to": "wait", "exitTime": 1}]})");
    animator->SetFloat("speed", 1);
    Run(0.5);
    EXPECT_EQ(animator->CurrentState().name, "wait");
    animator->SetTrigger("walk");
    Run(0.05);
    EXPECT_FALSE(animator->GetBool("walk"));  // taken by the transition
    Run(0.3);
    EXPECT_EQ(animator->CurrentState().name, "walk");
    animator->SetFloat("speed", 0);
    // After the frames since the trigger, walk stands near 0.3, so this second ends near 1.3 and
    // the next near 2.3, past the exit time of 2.
    Run(1);
    EXPECT_EQ(animator->CurrentState().name, "walk");  // not before two passes
    Run(1);
    EXPECT_EQ(animator->CurrentState().name, "stop");
    Run(1.1);
    EXPECT_EQ(animator->CurrentState().name, "wait");
}

TEST_F(AnimatorTest, FloatTracksDriveDescribedFields) {
    // No path is given, so the track acts on the animator's own node, where the listener sits.
    Write("glow.json", R"({"name": "glow", "tracks": [{"property": "AnimatorTestListener.glow",
        "keys": [[0, 0], [1, 1]]}]})");
    Use(R"({"states": [{"name": "glow", "clip": "glow.json"}]})");
    Run(0.55);
    EXPECT_NEAR(listener->glow, 0.5f, kNear);
    EXPECT_EQ(animator->ClipNames(), std::vector<std::string>{"glow"});
    EXPECT_FLOAT_EQ(animator->ClipLength("glow"), 1);
    EXPECT_EQ(animator->ClipLength("none"), 0);
}

TEST_F(AnimatorTest, ScenesSetTheControllerAndScriptsPlayByName) {
    Write("still.json", Hold("still", 3, 1));
    Write("scene.controller.json", R"({"states": [{"name": "a", "clip": "still.json"},
                                                  {"name": "b", "clip": "still.json"}]})");
    SceneManager::LoadSceneFromText("anim", R"({"nodes": [{"name": "puppet", "children": [{"name": "arm"}],
        "components": [{"type": "Animator", "controller": "scene.controller.json", "speed": 2}]}]})");
    Node* puppet = FindNode("puppet");
    ASSERT_NE(puppet, nullptr);
    auto* loaded = puppet->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(loaded->speed, 2);
    const TypeInfo& type = Types::Of<Animator>();
    // Play is found by name and argument count and takes its argument as a Value. The new state is
    // current at once, before a frame runs.
    Value name("b");
    type.FindMethod("Play", 1)->invoke(loaded, std::span<const Value>(&name, 1));
    EXPECT_EQ(loaded->CurrentState().name, "b");
    Run(0.1);
    EXPECT_NEAR(puppet->FindChild("arm")->LocalPosition().x, 3, kNear);
}

TEST_F(AnimatorTest, AnimatedNodeDestroyedMidPlayIsSkipped) {
    Write("reach.json", R"({"name": "reach", "loop": true, "tracks": [{"path": "arm", "property": "position",
        "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}]})");
    Use(R"({"states": [{"name": "reach", "clip": "reach.json"}]})");
    Run(0.3);
    // After this, arm points at a destroyed node, so X() must not be called. The missing target
    // costs the track only: the state still goes from 0.25 to 0.75.
    Destroy(arm);
    Run(0.5);
    EXPECT_NEAR(animator->CurrentState().normalizedTime, 0.75f, 1e-3f);
    Destroy(animator);
    Run(0.1);
}

TEST_F(AnimatorTest, WithoutControllerEverythingIsQuiet) {
    // With no controller there are no states to find, so these calls do nothing and the state's
    // name is empty.
    animator->Play("anything");
    animator->CrossFade("anything", 0.2f);
    animator->SetTrigger("walk");
    Run(0.2);
    EXPECT_EQ(animator->CurrentState().name, "");
    EXPECT_FALSE(animator->IsInTransition());
}

}  // namespace
