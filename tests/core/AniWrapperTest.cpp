/*
 * Checks when AniWrapper calls back, with clips and a controller loaded from JSON files and a
 * clock that the test moves itself. Each test asks the wrapper for a state, lets Run move the
 * clock and step frames, and compares the names that the callbacks left in heard.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/scene/AniWrapper.h"
#include "engine/anim/Animator.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

/// An animator with the states "short" (0.2 s), "long" (1 s) and "loop"
/// (0.3 s, looping), each holding a child still, and a wrapper beside it.
class AniWrapperTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test a folder of its own, even when several
        // run at once.
        m_folder =
            fs::temp_directory_path() / ("folio-aniwrapper-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
        Resources::Mount(std::make_shared<FolderSource>(m_folder.string()));
        // Frames take their time from m_now, so the results do not depend on the machine's speed.
        Time::SetClock([this] { return m_now; });
        Write("short.json", Hold("short", 0.2f));
        Write("long.json", Hold("long", 1));
        Write("loop.json", Hold("loop", 0.3f));
        Write("puppet.controller.json", R"({"states": [{"name": "short", "clip": "short.json"},
            {"name": "long", "clip": "long.json"}, {"name": "loop", "clip": "loop.json", "loop": true}]})");
        Node* puppet = Node::Create("puppet");
        Node::Create("arm", puppet);
        puppet->AddComponent<Animator>()->controller =
            Resources::Load<AnimatorController>("puppet.controller.json");
        wrapper = puppet->AddComponent<AniWrapper>();
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Resources::UnmountAll();
        Resources::Sweep();
        // The clock's lambda holds this fixture's address, so it must be gone before the fixture
        // is.
        Time::SetClock(nullptr);
        fs::remove_all(m_folder);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    // A single key at time 0 puts "arm" at (1, 0, 0) for the whole clip; the tests need only the
    // length.
    static std::string Hold(const std::string& name, float length) {
        return R"({"name": ")" + name + R"(", "length": )" + std::to_string(length) +
               R"(, "tracks": [{"path": "arm", "property": "position", "keys": [[0, 1, 0, 0]]}]})";
    }
    void Run(double seconds) {
        // The small margin absorbs the rounding of repeated additions, so that Run(0.1) takes
        // exactly two steps of 0.05 and not a third.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            m_now += 0.05;
            Frame::Step();
        }
    }
    Action Note(const std::string& what) {
        return Action([this, what] { heard.push_back(what); });
    }

    AniWrapper* wrapper = nullptr;
    std::vector<std::string> heard;
    double m_now = 20;
    fs::path m_folder;
};

TEST_F(AniWrapperTest, CallsBackOnceWhenTheStateHasPlayedThrough) {
    wrapper->Play("short", Note("short"));
    Run(0.1);
    EXPECT_TRUE(heard.empty());
    // 0.3 s have now passed, beyond the 0.2 s of the clip; the check before came at 0.1 s.
    Run(0.2);
    EXPECT_EQ(heard, std::vector<std::string>{"short"});
    EXPECT_EQ(wrapper->GetCurAniName(), "short");

    wrapper->Play("loop", Note("loop"));
    // Four passes of 0.3 s, so a callback on each pass would be heard four times.
    Run(1.2);
    EXPECT_EQ(heard, (std::vector<std::string>{"short", "loop"}))
        << "a loop calls back after its first pass only";
}

TEST_F(AniWrapperTest, ANewRequestReplacesTheOneAwaited) {
    wrapper->Play("long", Note("long"));
    Run(0.1);
    wrapper->Play("short", 0.5f, Note("short"));
    // Long enough for "long" to end as well, so its callback would be heard if it were still
    // awaited.
    Run(1.5);
    EXPECT_EQ(heard, std::vector<std::string>{"short"});
}

TEST_F(AniWrapperTest, ARequestFromTheCallbackStartsANewWait) {
    wrapper->Play("short", Action([this] {
                      heard.push_back("first");
                      // The new request is made while the old callback is still running, so
                      // finishing the old wait must not wipe out the new one.
                      wrapper->CrossFade("short", 0.1f, Note("second"));
                  }));
    Run(0.3);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    Run(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AniWrapperTest, WithoutAnAnimatorNothingPlaysOrCallsBack) {
    auto* lone = Node::Create("lone")->AddComponent<AniWrapper>();
    lone->Play("short", Note("never"));
    Run(0.5);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(lone->GetCurAniName(), "");
    EXPECT_THROW(lone->StopPlayAni(), std::logic_error);
}

}  // namespace
