/*
 * Runs the skeleton, its event editor and its player against a small content folder written for
 * each test. Time comes from m_now alone: Step moves it on and then runs one frame, so every wait
 * is a count of steps. Listeners on the event bus append each published id to `fired`, which is
 * how the tests see what was triggered and in which order. Tracks are either read from the .rq
 * files by id or put straight into evtInfos and driven with LocalStep.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/events/EventBuses.h"
#include "data/files/PathHelper.h"
#include "engine/os/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/skeleton2d/SkeletonAnimation.h"
#include "support/TestSupport.h"
#include "ui/skeleton/AnimatorWrapper.h"
#include "ui/skeleton/SkelEdit.h"

using namespace Engine;

namespace {

using Bus = RoleEditEventManager;

/// A two-bone character whose "attack" (one second, looping) swings its arm,
/// and event files for tracks 7 (every kind, two at 0.4) and 8 (one attack).
class SkeletonEditTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        m_folder = std::filesystem::temp_directory_path() / ("folio-skel-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder / "skel");
        std::filesystem::create_directories(m_folder / "ExternalRes/Config/Evt");
        Write("skel/attack.json", R"({"name": "attack", "length": 1, "tracks": [
            {"path": "body/arm", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 0, 90]]}]})");
        Write("skel/idle.json", R"({"name": "idle", "length": 2, "tracks": []})");
        Write("skel/hero.json", R"({"bones": [{"name": "body"}, {"name": "arm", "parent": "body",
            "position": [0.5, 1], "rotation": 10}], "animations": ["skel/attack.json", "skel/idle.json"]})");
        // The shake and the attack share the time 0.4, so a test can check that events of equal
        // time keep the order of the list.
        EvtInfosStruct seven{{
            Event(EnumEvtType::kFX, 0, "spark"),
            Event(EnumEvtType::kShakeScreen, 0.4f),
            Event(EnumEvtType::kAtkEvt, 0.4f),
            Event(EnumEvtType::kStopFrame, 0.6f),
        }};
        Write("ExternalRes/Config/Evt/7.rq", seven.ToJson());
        Write("ExternalRes/Config/Evt/8.rq", EvtInfosStruct{{Event(EnumEvtType::kAtkEvt, 0.1f)}}.ToJson());
        // The files above are written before the folder is mounted and the first frame runs.
        Application::SetContentFolder(m_folder.string());
        Resources::Mount(std::make_shared<FolderSource>(m_folder.string()));
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        // The lambda reads m_now through this fixture, so TearDown has to take the clock away
        // again.
        Time::SetClock([this] { return m_now; });
        for (int id : {Bus::kSpawnFX, Bus::kShakeScreen, Bus::kAtkTime, Bus::kStopFrame, Bus::kStartTrans,
                       Bus::kEndTrans}) {
            // Each listener is kept beside its id, because TearDown needs the same object to
            // remove it from the bus.
            listeners.emplace_back(id,
                                   Oru::ObjEvtListener([this, id](const Value&) { fired.push_back(id); }));
            Bus::AddEvtListener(id, listeners.back().second);
        }
        Step();
    }
    // The bus, the clock and the editor's tracks are static and outlive a test. The listeners go
    // first, so nothing published while the world is reset is recorded, and the folder is deleted
    // only after it is unmounted.
    void TearDown() override {
        for (const auto& [id, listener] : listeners) {
            Bus::RemoveEvtListener(id, listener);
        }
        TestSupport::ResetWorld();
        // Without this, a track read or found missing in one test could be answered from memory in
        // the next.
        SkelEdit::ClearEvtsDic();
        Time::SetClock(nullptr);
        Resources::UnmountAll();
        std::filesystem::remove_all(m_folder);
    }
    // Only kind, time and effect vary; a test that needs more, such as the offset of a move,
    // changes the returned event.
    static EvtInfo Event(EnumEvtType type, float time, std::string fx = "") {
        return EvtInfo(7, type, Vector3(0.0f), Vector3(0.0f), Vector3(1.0f), std::move(fx), time, 0.5f,
                       EnumFXPosType::kFollow, EnumShakeLevel::kLevel2);
    }
    // Replaces a file that exists. The folder must be there already, since ofstream creates files
    // but no directories.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(m_folder / path, std::ios::binary) << text;
    }
    // The clock moves before the frame runs, so the frame sees the new time. Step(0) runs a frame
    // in which no time passes.
    void Step(double seconds = 0.1) {
        m_now += seconds;
        Frame::Step();
    }
    /// A character with its skeleton and editor, and its player unless being authored.
    Node* Character(bool authored = false) {
        Node* node = Node::Create("hero");
        auto* skeleton = node->AddComponent<SkeletonAnimation>();
        // The data is set before the step below, so the skeleton has it when its first frame runs.
        skeleton->skeletonData = Resources::Load<SkeletonData>("skel/hero.json");
        node->AddComponent<SkelEdit>();
        // Without a player the editor acts on the skeleton's track itself, which the stop-frame
        // test relies on.
        if (!authored) {
            node->AddComponent<AnimatorWrapper>();
        }
        Step();
        return node;
    }

    // Bus ids in the order of publishing; tests clear it themselves between two plays.
    std::vector<int> fired;
    std::vector<std::pair<int, Oru::ObjEvtListener>> listeners;
    std::filesystem::path m_folder;
    double m_now = 10;
};

TEST_F(SkeletonEditTest, SkeletonPosesItsBonesByClipAndHoldsTheSetUpPose) {
    Node* node = Node::Create("skeleton");
    auto* skeleton = node->AddComponent<SkeletonAnimation>();
    skeleton->skeletonData = Resources::Load<SkeletonData>("skel/hero.json");
    skeleton->animationName = "attack";
    // Lets the components start while the track time stays at 0, so the later times can be
    // computed exactly.
    Step(0);
    Node* arm = skeleton->Bone("arm");
    ASSERT_EQ(arm, node->FindChild("body/arm"));
    EXPECT_EQ(skeleton->AnimationNames(), (std::vector<std::string>{"attack", "idle"}));

    ASSERT_TRUE(skeleton->PoseAt("attack", 0.5f, false));
    // The clip turns the arm from 0 to 90 degrees in one second, so half a second gives 45. The
    // set-up angle of 10 is replaced, not added to.
    EXPECT_NEAR(arm->LocalEulerAngles().z, 45, 0.01f);
    // A clip the skeleton does not have is answered with false.
    EXPECT_FALSE(skeleton->PoseAt("run", 0.5f, false));
    skeleton->SetToSetupPose();
    EXPECT_NEAR(arm->LocalEulerAngles().z, 10, 0.01f);
    EXPECT_EQ(arm->LocalPosition(), Vector3(0.5f, 1, 0));

    skeleton->State().timeScale = 0.5f;
    Step(0.2);
    // 0.2 seconds at a state scale of 0.5 advance the track by 0.1.
    EXPECT_NEAR(skeleton->State().GetCurrent(0)->trackTime, 0.1f, 1e-5f);
    // A tenth of the 90 degree swing: the running track takes the arm over again from the set-up
    // pose.
    EXPECT_NEAR(arm->LocalEulerAngles().z, 9, 0.01f);
    // This is the scale of the single entry; the state's scale stays at 0.5, yet the entry no
    // longer moves.
    skeleton->State().GetCurrent(0)->timeScale = 0;
    Step(0.2);
    EXPECT_NEAR(skeleton->State().GetCurrent(0)->trackTime, 0.1f, 1e-5f) << "an entry at time scale 0 holds";
}

TEST_F(SkeletonEditTest, BoundTrackFiresEachEventOnceInOrderUntilPlayedAgain) {
    Node* hero = Character();
    auto* player = hero->GetComponent<AnimatorWrapper>();
    player->BindAniToEvt("attack", 7);
    player->PlayAni("attack", true);
    // 2.5 seconds, so the one-second clip wraps round twice and would repeat its events if they
    // were tied to the loop.
    for (int i = 0; i < 25; ++i) {
        Step();
    }
    std::vector<int> once = {Bus::kSpawnFX, Bus::kShakeScreen, Bus::kAtkTime, Bus::kStopFrame};
    EXPECT_EQ(fired, once) << "a looping animation fires its events once per play";
    EXPECT_TRUE(player->IsPlaying());

    fired.clear();
    player->PlayAni("attack", true);
    // One second is enough this time, as the last event is at 0.6 and the track need not be read
    // from its file again.
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_EQ(fired, once) << "from the cached track at once";
}

TEST_F(SkeletonEditTest, CachedTracksAnswerAtOnceAndMissingOnesNever) {
    auto* edit = Character()->GetComponent<SkelEdit>();
    int calls = 0;
    SkelEdit::EvtsCallback count([&](const std::vector<EvtInfo>&) { ++calls; });
    // The first request for an id returns before the file is read; the callback and evtInfos
    // follow within the next two steps.
    edit->ReadEvtFromFile(7, count);
    EXPECT_TRUE(edit->evtInfos.empty()) << "read from its file on a later frame";
    Step();
    Step();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(edit->evtInfos.size(), 4u);
    edit->ReadEvtFromFile(7, count);
    // No step lies between the request and this check: a track already read is handed over inside
    // the call.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(edit->evtInfos.size(), 4u);

    // There is no file for 99. The four events of track 7 are dropped all the same, and the
    // callback does not run.
    edit->ReadEvtFromFile(99, count);
    Step();
    Step();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(edit->evtInfos.empty());
    // The file exists from here on, yet the id stays marked as missing and the callback is still
    // not run.
    Write("ExternalRes/Config/Evt/99.rq", EvtInfosStruct{}.ToJson());
    edit->ReadEvtFromFile(99, count);
    Step();
    EXPECT_EQ(calls, 2) << "an id once missing is not looked for again";
}

TEST_F(SkeletonEditTest, ANewerLoadReplacesOneStillRunning) {
    auto* edit = Character()->GetComponent<SkelEdit>();
    // An empty callback is allowed. Both requests are made before a frame runs, so the first is
    // still pending when the second arrives.
    edit->ReadEvtFromFile(7, {});
    edit->ReadEvtFromFile(8, {});
    Step();
    Step();
    Step();
    // Track 7 has four events and track 8 has one, so a size of 1 shows that the lists were
    // neither joined nor overwritten by the older load.
    ASSERT_EQ(edit->evtInfos.size(), 1u);
    EXPECT_EQ(edit->evtInfos[0].time, 0.1f);
}

TEST_F(SkeletonEditTest, SwitchedOffKindsCountAsFiredWithoutPublishing) {
    auto* edit = Character()->GetComponent<SkelEdit>();
    edit->disableFX = true;
    // Set directly, without a file. Both events are due at 0, so a single LocalStep(0) handles
    // them in list order.
    edit->evtInfos = {Event(EnumEvtType::kFX, 0, "spark"), Event(EnumEvtType::kAtkEvt, 0)};
    std::vector<std::size_t> recordedWhileFiring;
    // Notes how many events are recorded at the moment the attack is published. The size 1 is the
    // switched-off effect at index 0; the attack's own index 1 is added after its listeners
    // return.
    Oru::ObjEvtListener peek([&](const Value&) { recordedWhileFiring.push_back(edit->isTriggers.size()); });
    Bus::AddEvtListener(Bus::kAtkTime, peek);
    edit->LocalStep(0);
    // The listener refers to local variables, so it must be off the bus before this test returns.
    Bus::RemoveEvtListener(Bus::kAtkTime, peek);
    EXPECT_EQ(fired, std::vector<int>{Bus::kAtkTime});
    // The entries are indices into evtInfos, not bus ids or kinds.
    EXPECT_EQ(edit->isTriggers, (std::vector<int>{0, 1}));
    EXPECT_EQ(recordedWhileFiring, std::vector<std::size_t>{1}) << "an event is recorded once it has fired";
}

TEST_F(SkeletonEditTest, MoveGoesByTheTurnedOffsetAndStopFramePausesTheTrack) {
    Node* hero = Character(true);
    hero->SetRotation(Math::Euler(0, 90, 0));
    auto* edit = hero->GetComponent<SkelEdit>();
    EvtInfo move = Event(EnumEvtType::kTrans, 0);
    // The offset is in the character's own space: (0, 0, 2) turned by 90 degrees about y becomes
    // (2, 0, 0).
    move.pos = {0, 0, 2};
    edit->evtInfos = {move};
    edit->LocalStep(0);
    // The move is spread over frames; 0.8 seconds see it through to its end event.
    for (int i = 0; i < 8; ++i) {
        Step();
    }
    EXPECT_NEAR(hero->Position().x, 2, 1e-4f) << "forward turned by 90 degrees is +x";
    EXPECT_EQ(fired, (std::vector<int>{Bus::kStartTrans, Bus::kEndTrans}));

    auto* skeleton = hero->GetComponent<SkeletonAnimation>();
    skeleton->State().SetAnimation(0, "idle", true);
    edit->evtInfos = {Event(EnumEvtType::kStopFrame, 0)};
    // The move was recorded as fired under index 0. The stop frame now has that index and would be
    // taken for fired if the record were kept.
    edit->ResetTrigger();
    edit->LocalStep(0);
    EXPECT_EQ(skeleton->State().GetCurrent(0)->timeScale, 0) << "editing: the track itself stops";
    // The pause is timed as well: after 0.6 seconds the entry is running at scale 1 again.
    for (int i = 0; i < 6; ++i) {
        Step();
    }
    EXPECT_EQ(skeleton->State().GetCurrent(0)->timeScale, 1);
}

TEST_F(SkeletonEditTest, RecordedTrackSurvivesItsFile) {
    Node* hero = Character(true);
    auto* edit = hero->GetComponent<SkelEdit>();
    edit->序列化id = 12;
    edit->动画进度 = 0.5f;
    Step();
    EXPECT_FLOAT_EQ(edit->_curTime, 0.5f);
    edit->RecordEvt(EnumEvtType::kAtkEvt, "ignored", 0.25f);
    edit->AddSphereCollider();
    // The quotes in the name check that text is escaped when written and restored when read.
    edit->RecordFXData(EnumFXPosType::kTarget, "say \"hi\"");
    edit->RecordShakeScreenData(EnumShakeLevel::kLevel3);
    // Four calls have been made but only three events are there: not each call adds one.
    ASSERT_EQ(edit->evtInfos.size(), 3u);
    EXPECT_EQ(edit->evtInfos[0].fxIndex, "");
    EXPECT_EQ(edit->evtInfos[0].transTime, 0.25f);
    EXPECT_EQ(edit->evtInfos[1].scale, Vector3(0.2f));
    EXPECT_EQ(edit->evtInfos[2].skillId, 12);

    std::ostringstream file;
    edit->SerializeEvt(file);
    std::vector<EvtInfo> recorded = edit->evtInfos;
    // Emptied first, so that the comparison below can only succeed on what was read back from the
    // text.
    edit->evtInfos.clear();
    std::istringstream back(file.str());
    edit->DeserializeEvtFile(back);
    EXPECT_EQ(edit->evtInfos, recorded);

    // Missing members read as zero values and whole numbers may carry ".0";
    // a member of the wrong kind still fails the file.
    EvtInfosStruct partial =
        EvtInfosStruct::Parse(R"({"evtInfos": [{"evtType": 4, "time": 0.5, "skillId": 2.0}]})");
    ASSERT_EQ(partial.evtInfos.size(), 1u);
    EXPECT_EQ(partial.evtInfos[0].evtType, static_cast<EnumEvtType>(4));
    EXPECT_EQ(partial.evtInfos[0].time, 0.5f);
    EXPECT_EQ(partial.evtInfos[0].skillId, 2);
    EXPECT_EQ(partial.evtInfos[0].fxIndex, "");
    EXPECT_EQ(partial.evtInfos[0].scale, Vector3(0.0f));
    EXPECT_EQ(partial.evtInfos[0].shakeLv, static_cast<EnumShakeLevel>(0));
    EXPECT_TRUE(EvtInfosStruct::Parse("{}").evtInfos.empty());
    // In turn: a fraction where a whole number belongs, text for a number, a number for a vector,
    // and an object for the list.
    for (const char* broken : {R"({"evtInfos": [{"skillId": 2.5}]})", R"({"evtInfos": [{"time": "soon"}]})",
                               R"({"evtInfos": [{"pos": 1}]})", R"({"evtInfos": {}})"}) {
        std::istringstream in(broken);
        EXPECT_THROW(edit->DeserializeEvtFile(in), std::invalid_argument) << broken;
    }

    edit->ParseRealTimeToNormal(0.25f);
    EXPECT_FLOAT_EQ(edit->动画进度, 0.25f);
    edit->ClearOtherSpheres();
    // The spheres are counted after a frame has passed, not right after the call.
    Step();
    EXPECT_EQ(edit->evtRoot->ChildCount(), 0);
}

}  // namespace
