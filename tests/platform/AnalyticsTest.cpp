/*
 * Follows analytics records from the call that makes them to the HTTP request that carries them,
 * and checks the events handed to the providers alongside. The server's address reaches the poster
 * as an event, so the poster has to be listening before the address is published. Posts are
 * answered outside the frame loop, so tests pair a short real sleep with a Step until the server
 * has seen the request or the poster has printed its result. Records() shows what was recorded
 * even when nothing is sent. The test that installs its own statistics and channel services takes
 * them out again at its end.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "PlatformFixture.h"
#include "core/events/EventBuses.h"
#include "engine/os/Preferences.h"
#include "engine/os/WorkerPool.h"
#include "platform/analytics/PavAnalysis.h"
#include "platform/analytics/StatsSdk.h"
#include "platform/sdk/local/LocalChannelSdk.h"
#include "support/TestServers.h"

namespace {

using TestSupport::RawServer;

// Caps the waiting loops: at a millisecond of sleep per frame, a missing answer fails the test
// after a few seconds instead of hanging it.
constexpr int kMaxFrames = 2000;

class AnalyticsTest : public PlatformFixture {
protected:
    /// Steps frames (a millisecond of real time each) until the text is printed.
    bool StepUntilPrinted(const std::string& text) {
        // The text is looked for before each frame, so one that is already printed costs no step.
        // The sleep gives the server's side real time; the Step lets the game's side pick up the
        // answer.
        for (int i = 0; i < kMaxFrames && !Printed(text); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step(0.01);
        }
        return Printed(text);
    }
    // Static, so that it can be handed to RawServer as a plain function and also be called from
    // another handler.
    static void AnswerOk(int socket, const RawServer::Request&, RawServer&) {
        RawServer::Answer(socket, "200 OK", {"Content-Type: text/plain"}, "ok");
    }
    void UseAddress(const std::string& address) {
        poster = Oru::AnalysisMgr::Instance();
        // Subscribing comes first: an address published before the poster listens would not reach
        // it. This also sets `poster`, so tests that call UseAddress need not fetch it.
        poster->AddEvtListenerEvent();
        Oru::CrossCtxEvtManager::PubEvt(Oru::AnalysisMgr::SET_ANALYSIS_HTTP, Engine::Value(address));
    }
    Oru::AnalysisMgr* poster = nullptr;
};

TEST_F(AnalyticsTest, RecordsArePostedWithTheirKeysInOrderAndPercentEncoded) {
    RawServer server(&AnswerOk);
    UseAddress(server.Url("/stat"));
    // The empty arguments are left out of the query altogether, so udid follows straight after
    // parama. In the text, the space becomes %20, & becomes %26, = becomes %3D, and the two bytes
    // of the accented letter become %C3%A9. A bare & would cut the value in two.
    poster->AnalysisServerData("2000", "2001", "a b&c=\xC3\xA9", "", "", "", "", "");
    ASSERT_TRUE(StepUntilPrinted("Post==>>>ok"));
    std::vector<RawServer::Request> seen = server.Seen();
    // Asserted and not just expected, because seen[0] is read next.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    std::string query = seen[0].path.substr(seen[0].path.find('?') + 1);
    // rfind with position 0 can match only at the start, so this is a prefix test. The query stops
    // at "udid=" because that value depends on the machine.
    EXPECT_EQ(query.rfind("moduleId=2000&actionId=2001&parama=a%20b%26c%3D%C3%A9&udid=", 0), 0u) << query;
    std::vector<std::string> keys;
    // Walks from one & to the next. On the last pair find gives npos, which takes the rest of the
    // string and then ends the loop.
    for (std::size_t at = 0; at != std::string::npos;) {
        std::size_t end = query.find('&', at);
        std::string pair = query.substr(at, end == std::string::npos ? end : end - at);
        keys.push_back(pair.substr(0, pair.find('=')));
        at = end == std::string::npos ? end : end + 1;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"moduleId", "actionId", "parama", "udid", "platform",
                                              "deviceModel", "systemVersion", "gamekey", "version"}));
    EXPECT_NE(query.find("&platform=Android&"), std::string::npos);
    EXPECT_NE(query.find("&gamekey=folio&"), std::string::npos);
}

TEST_F(AnalyticsTest, NothingLeavesTheMachineWithoutAnAddress) {
    // The server is running, but its address is not given to the poster, so a request seen here
    // would have come from somewhere else than the settings.
    RawServer server(&AnswerOk);
    poster = Oru::AnalysisMgr::Instance();
    poster->StartChallenge("30002", "1", 4, 2);
    for (int i = 0; i < 20; ++i) {
        Step(0.01);
    }
    EXPECT_EQ(server.Requests(), 0);
    ASSERT_EQ(Records().size(), 1u);
    Record record = Records()[0];
    EXPECT_EQ(record[0], (std::pair<std::string, std::string>("actionId", "30002")));
    EXPECT_EQ(record[1], (std::pair<std::string, std::string>("moduleId", "30000")));
    // The numbers come before the text argument in the record: 4, then 2, then "1".
    EXPECT_EQ(record[2].second + record[3].second + record[4].second, "421");

    // A record that brings a key of the poster's own is refused whole.
    EXPECT_THROW(poster->SendDataToServer({{"moduleId", "1"}, {"version", "9"}}), std::invalid_argument);
    EXPECT_EQ(Records().size(), 1u);
    // An address that is not text is refused and the old one kept.
    poster->AddEvtListenerEvent();
    // The refusal is thrown through PubEvt to whoever published the address.
    EXPECT_ANY_THROW(Oru::CrossCtxEvtManager::PubEvt(Oru::AnalysisMgr::SET_ANALYSIS_HTTP, Engine::Value(3)));
    EXPECT_EQ(poster->AnalysisHttp(), "");
}

TEST_F(AnalyticsTest, ASlowOrDeadServerHoldsUpNoFrame) {
    // Written by the test and read in the server's handler, hence atomic. It is declared before
    // the server so that it outlives it.
    std::atomic<bool> release{false};
    RawServer slow([&release](int socket, const RawServer::Request& request, RawServer& server) {
        // Also ends when the server is stopping; otherwise a test that fails early would leave the
        // handler waiting for a release that does not come.
        while (!release && !server.Stopping()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        AnswerOk(socket, request, server);
    });
    UseAddress(slow.Url("/stat"));
    Oru::OstraneAnalysis::LoginInit();
    // The frames below prove something only while a post is under way, so the request must have
    // arrived first.
    for (int i = 0; i < 200 && slow.Requests() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step(0.01);
    }
    ASSERT_EQ(slow.Requests(), 1);
    long before = Engine::Time::FrameCount();
    // If a frame waited for the answer, the loop would stall here, since the release comes after
    // it.
    for (int i = 0; i < 50; ++i) {
        Step(0.01);  // the server still holds the answer
    }
    EXPECT_EQ(Engine::Time::FrameCount() - before, 50);
    EXPECT_FALSE(Printed("Post==>>>"));
    release = true;
    EXPECT_TRUE(StepUntilPrinted("Post==>>>ok"));

    // A free port has nobody listening on it, so the connection fails and the error line is
    // printed.
    int dead = TestSupport::FreeLoopbackPort();
    Oru::CrossCtxEvtManager::PubEvt(Oru::AnalysisMgr::SET_ANALYSIS_HTTP,
                                    Engine::Value("http://127.0.0.1:" + std::to_string(dead) + "/stat"));
    Oru::OstraneAnalysis::LoginInit();
    EXPECT_TRUE(StepUntilPrinted("Post Error==>>>"));
}

TEST_F(AnalyticsTest, LevelTextsReachTheProvidersAsOneNumber) {
    struct Case {
        std::string text;
        std::optional<std::string> converted;
    };
    // The second part is padded to two digits and put behind the first: "2-5" gives 2 and 05, so
    // 205, while "3-12" gives 312. A plain number passes unchanged, and three parts give no
    // number.
    const Case cases[] = {{"3-12", "312"},         {"3_12", "312"},         {"15", "15"},
                          {"1-2-3", std::nullopt}, {"1_2_3", std::nullopt}, {"2-5", "205"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Oru::AnalysisManager::ConvertLevel(c.text), c.converted) << c.text;
    }
    // Two parts that are not both numbers throw, whereas too many parts quietly give nothing.
    EXPECT_THROW(Oru::AnalysisManager::ConvertLevel("a-2"), std::invalid_argument);

    analysis->LevelStart("2-5");
    analysis->LevelComplete(205);
    // This text has no number, so the event is dropped and two calls remain from three events.
    analysis->LevelFailed("1-2-3");
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"LevelStart 205", "LevelComplete 205"}));
}

TEST_F(AnalyticsTest, OwnRecordsCarryTheLevelIdAndFanOutTheLevel) {
    Oru::OstraneAnalysis::LevelId = 7;
    Oru::OstraneAnalysis::StartLevel("3", "1");
    // With LevelId at 0, parame falls back to the level passed in, which is why the second record
    // holds "3" and the first "7".
    Oru::OstraneAnalysis::LevelId = 0;
    // The last argument decides the provider event: "0" is reported as a failure, "1" as a
    // completion. Level "3" and "1" become 301 by the padding rule.
    Oru::OstraneAnalysis::FinishLevel("3", "1", "0");
    std::vector<Record> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][5], (std::pair<std::string, std::string>("parame", "7")));
    EXPECT_EQ(records[1][5], (std::pair<std::string, std::string>("parame", "3")));
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"LevelStart 301", "LevelFailed 301"}));
    // No separator is written when the first part is empty.
    EXPECT_EQ(Oru::AnalysisMgr::CombinedString("", "b"), "b");
    EXPECT_EQ(Oru::AnalysisMgr::CombinedString("a", "b"), "a#b");
}

TEST_F(AnalyticsTest, ServerRecordsOfScriptClassesAndTheRandomLevelSwitch) {
    Engine::Node* node = Engine::Node::Create("Own");
    auto* own = node->AddComponent<Oru::OstraneAnalysis>();
    analysis->analysesList.push_back(own);

    analysis->RecordToOstrane("LoginMediator", Oru::EnumSameClassType::kTwo, {{"parama", Engine::Value(5)}});
    // Given as paramb then parama in value order x, y, but recorded with parama first.
    analysis->RecordToOstrane("LevelMediator", Oru::EnumSameClassType::kOne,
                              {{"paramb", Engine::Value("x")}, {"parama", Engine::Value("y")}});
    std::vector<Record> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][0], (std::pair<std::string, std::string>("parama", "5")));
    // The four values run together are 30001, 30000, y and x.
    EXPECT_EQ(records[1][0].second + records[1][1].second + records[1][2].second + records[1][3].second,
              "3000130000yx");
    Engine::Application::SetMobile(false);
    analysis->RecordToOstrane("LoginMediator", Oru::EnumSameClassType::kOne, {});
    // Off a handset the call adds no record, so the count stays at two.
    EXPECT_EQ(Records().size(), 2u);

    EXPECT_EQ(analysis->ToggleLevelRandom(true), Oru::LevelRandomType::kRandom);
    // A call with false answers the value from before its change. The new one shows in the field
    // on the next line and then in the next answer.
    EXPECT_EQ(analysis->ToggleLevelRandom(false), Oru::LevelRandomType::kRandom);
    EXPECT_EQ(own->IsRandomLevel, Oru::LevelRandomType::kNormal);
    EXPECT_EQ(analysis->ToggleLevelRandom(true), Oru::LevelRandomType::kNormal);
}

}  // namespace

namespace {

/// The outside statistics SDK with its calls written down.
class RecordingStats : public Oru::StatsSdk {
public:
    std::vector<std::string> calls;
    // The first argument is ignored; just the channel id is written down.
    void Init(const std::string&, const std::string& channelId) override {
        calls.push_back("init " + channelId);
    }
    void Event(const std::string& name, const Attributes& attributes) override {
        // One line per event, the attributes following as " key=value" in the order the container
        // gives them.
        std::string line = "event " + name;
        for (const auto& [key, value] : attributes) {
            line.append(" ").append(key).append("=").append(value);
        }
        calls.push_back(line);
    }
    void LevelStart(const std::string& level) override { calls.push_back("start " + level); }
    void LevelFinish(const std::string& level) override { calls.push_back("finish " + level); }
    void LevelFail(const std::string& level) override { calls.push_back("fail " + level); }
};

/// The publisher's statistics service, written down.
class RecordingChannel : public Oru::LocalChannelSdk {
public:
    // Calls that are not overridden here go to the local SDK and leave no line.
    std::vector<std::string> calls;
    void LevelStart(const std::string& level) override { calls.push_back("start " + level); }
    void LevelFinish(const std::string& level, const std::string& score) override {
        calls.push_back("final " + level + " " + score);
    }
};

// Returns the keys in query order, repeats included. A piece without = counts as a key in full,
// and an empty query gives one empty key.
std::vector<std::string> KeysOf(const std::string& query) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at != std::string::npos;) {
        std::size_t end = query.find('&', at);
        std::string pair = query.substr(at, end == std::string::npos ? end : end - at);
        keys.push_back(pair.substr(0, pair.find('=')));
        at = end == std::string::npos ? end : end + 1;
    }
    return keys;
}

TEST_F(AnalyticsTest, LevelEventsOfAPhoneReachTheServerKeysInOrderAndEncoded) {
    // Off a handset RecordToOstrane records nothing, so the wait for three requests below could
    // not succeed.
    ASSERT_TRUE(Engine::Application::IsMobile()) << "the phone profile";
    RawServer server(&AnswerOk);
    UseAddress(server.Url("/stat"));
    auto* own = Engine::Node::Create("Own")->AddComponent<Oru::OstraneAnalysis>();
    analysis->analysesList.push_back(own);

    Oru::OstraneAnalysis::StartLevel("3", "1");
    // The boolean is sent as "True", and the text as percent-encoded UTF-8, three bytes for each
    // of its two Chinese characters.
    analysis->RecordToOstrane("ResultMediator", Oru::EnumSameClassType::kOne,
                              {{"parama", Engine::Value("第 3 页")}, {"paramb", Engine::Value(true)}});
    Oru::OstraneAnalysis::FinishLevel("3", "1", "1");
    for (int i = 0; i < kMaxFrames && server.Requests() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step(0.01);
    }
    std::vector<std::string> queries;
    for (const RawServer::Request& request : server.Seen()) {
        EXPECT_EQ(request.method, "POST");
        queries.push_back(request.path.substr(request.path.find('?') + 1));
    }
    ASSERT_EQ(queries.size(), 3u);
    std::sort(queries.begin(), queries.end());  // the posts travel side by side
    const std::vector<std::string> added = {"udid",          "platform", "deviceModel",
                                            "systemVersion", "gamekey",  "version"};
    // Listed in sorted order to match the queries: 30001 comes before 30002, and between the two
    // 30002 records % sorts before the digit 3.
    const std::string starts[] = {
        "actionId=30001&moduleId=30000&parama=3&paramb=1&paramc=1&parame=3&udid=",
        "actionId=30002&moduleId=30000&parama=%E7%AC%AC%203%20%E9%A1%B5&paramb=True&udid=",
        "actionId=30002&moduleId=30000&parama=3&paramb=1&paramc=1&parame=3&udid=",
    };
    for (std::size_t i = 0; i < queries.size(); ++i) {
        EXPECT_EQ(queries[i].rfind(starts[i], 0), 0u) << queries[i];
        std::vector<std::string> keys = KeysOf(queries[i]);
        // Whatever fields a record brings, the poster's six keys come last and in this order.
        EXPECT_EQ(std::vector<std::string>(keys.end() - 6, keys.end()), added) << queries[i];
    }
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"LevelStart 301", "LevelComplete 301"}));
}

TEST_F(AnalyticsTest, StatisticsProvidersMissionsAndMiniLevels) {
    auto stats = std::make_shared<RecordingStats>();
    // Installed before analysis->Init(), so that the "init" call is written down too.
    Oru::StatsSdk::Use(stats);
    auto channel = std::make_shared<RecordingChannel>();
    Oru::ChannelSdk::Use(channel);
    // The process id keeps test processes running at the same time out of each other's stored
    // values.
    auto folder = std::filesystem::temp_directory_path() / ("folio-missions-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::Application::SetDataFolder(folder.string());
    // Makes the preferences read from the folder just set and not keep what they held before.
    Engine::Preferences::Reload();

    auto* pav = Engine::Node::Create("Pav")->AddComponent<Oru::PavAnalysis>();
    analysis->analysesList.push_back(pav);
    analysis->Init();
    analysis->LevelStart("2-5");
    // A text that is no level is reported as level 1, as "fail 1" and missionID=1 show.
    pav->LevelFailed("not a level");
    // The switch silences TrackEvt, so "hidden" is missing from the list, but the level events
    // still go out.
    pav->toggle = false;
    analysis->TrackEvt("hidden");
    analysis->LevelComplete(205);
    EXPECT_EQ(stats->calls, (std::vector<std::string>{
                                "init folio", "start 205", "event LevelStart missionStartedType=new",
                                "fail 1", "event LevelFailed missionID=1 missionStartedType=new",
                                "finish 205", "event LevelComplete missionID=205 missionStartedType=new"}));

    // A stored 0 is not kept, so the 9 written next is seen. Once 9 has been read it stays, and
    // the 3 written behind its back is ignored until StartMission sets a new mission.
    Engine::Preferences::SetInt(Oru::OstraneAnalysis::MISSION_KEY, 0);
    EXPECT_EQ(Oru::OstraneAnalysis::MissionId(), 0);
    Engine::Preferences::SetInt(Oru::OstraneAnalysis::MISSION_KEY, 9);
    EXPECT_EQ(Oru::OstraneAnalysis::MissionId(), 9) << "a stored 0 is read again";
    Engine::Preferences::SetInt(Oru::OstraneAnalysis::MISSION_KEY, 3);
    EXPECT_EQ(Oru::OstraneAnalysis::LastMissionId(), 9) << "then kept";
    Oru::OstraneAnalysis::StartMission(4);
    Oru::OstraneAnalysis::FinishMission();
    EXPECT_EQ(Engine::Preferences::GetInt(Oru::OstraneAnalysis::MISSION_KEY), 4);
    EXPECT_EQ(channel->calls, (std::vector<std::string>{"start 4", "final 4 0"}));

    // Five calls follow but three events are expected: the mini level started and finished during
    // the VIP level is not reported, while the same one started after FinishVIP is.
    provider->calls.clear();
    Oru::OstraneAnalysis::StartVIP(2);
    Oru::OstraneAnalysis::StartMiniLevel(3, "cut");
    Oru::OstraneAnalysis::FinishMiniLevel();
    Oru::OstraneAnalysis::FinishVIP();
    Oru::OstraneAnalysis::StartMiniLevel(3, "cut");
    EXPECT_EQ(
        provider->calls,
        (std::vector<std::string>{
            "CustomEvent VIPLevelStarted lastMissionID=4", "CustomEvent VIPLevelCompleted lastMissionID=4",
            "CustomEvent miniLevelStarted missionID=4 miniMissionID=3 miniMissionName=cut"}));
    // The VIP number is still readable after the VIP level has finished.
    EXPECT_EQ(Oru::OstraneAnalysis::VipId(), 2);

    Oru::OstraneAnalysis::AdRewardIn("4", "2", "shopView", "btn_coin");
    Oru::OstraneAnalysis::AdRewardClick("4", "2", "shopView", "btn_coin");
    std::vector<Record> records = Records();
    // Guards the reads of the last two records below. The click is the last one; the entry, with
    // action 2001, comes just before it.
    ASSERT_GE(records.size(), 2u);
    Record click = records.back();
    EXPECT_EQ(click[1], (std::pair<std::string, std::string>("moduleId", "2000")));
    EXPECT_EQ(click[4], (std::pair<std::string, std::string>("paramd", "shopView-btn_coin")));
    EXPECT_EQ(records[records.size() - 2][0].second, "2001");

    // Both services are held outside the test, so they are taken out before another test can
    // report to these recorders.
    Oru::StatsSdk::Use(nullptr);
    Oru::ChannelSdk::Use(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST_F(AnalyticsTest, AServerThatNeverAnswersDoesNotHoldUpTheExit) {
    RawServer silent([](int, const RawServer::Request&, RawServer& server) {
        // The handler sends nothing and leaves only when the server stops, which lets the server
        // itself shut down at the end of the test.
        while (!server.Stopping()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    UseAddress(silent.Url("/stat"));
    Oru::OstraneAnalysis::LoginInit();
    // Stop() has to meet a post that is already under way, so the test waits for the request to
    // arrive.
    for (int i = 0; i < kMaxFrames && silent.Requests() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step(0.01);
    }
    ASSERT_EQ(silent.Requests(), 1);
    Engine::WorkerPool::Shared().Stop();  // as the exit does: it returns with the post unanswered
    // Stopping neither sends the post a second time nor prints a result for it.
    EXPECT_EQ(silent.Requests(), 1);
    EXPECT_FALSE(Printed("Post==>>>"));
}

}  // namespace
