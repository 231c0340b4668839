/*
 * Builds a complete hub with ads and analytics for each test and turns what the code under test
 * prints into data a test can compare. Time comes from m_now, so a test moves it by Step() or
 * Advance() and nothing waits for the real clock. Console lines flow through a sink into m_lines,
 * from which Records(), Outcomes() and Printed() read. The clock, sink and network probe are
 * process-wide and point into the fixture, so TearDown() must take them out again.
 */
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/Registration.h"
#include "core/log/Console.h"
#include "core/settings/AppSettings.h"
#include "engine/os/Application.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "platform/StageSdkCenter.h"
#include "platform/ads/AdManager.h"
#include "platform/ads/LocalAds.h"
#include "platform/analytics/AnalysisManager.h"
#include "platform/analytics/AnalysisMgr.h"
#include "support/TestSupport.h"

/// A provider that remembers what it was handed.
class RecordingAnalysis : public Oru::BaseAnalysis {
public:
    // One line per call, in the order the calls came.
    std::vector<std::string> calls;

    void Track(const std::string& evt) override { calls.push_back("Track " + evt); }
    void TrackWithArgs(const std::string& evt, const Oru::AnalysisArgs& args) override {
        std::string line = "TrackWithArgs " + evt;
        for (const auto& [key, value] : args) {
            line += " " + key + "=" + value.AsString();
        }
        calls.push_back(line);
    }
    void LevelStart(const std::string& level) override { calls.push_back("LevelStart " + level); }
    void LevelComplete(const std::string& level) override { calls.push_back("LevelComplete " + level); }
    void LevelFailed(const std::string& level) override { calls.push_back("LevelFailed " + level); }
    // Keeps just the first pair, so the call must carry at least one.
    void RewardVideoEnd(const Oru::AnalysisArgs& args) override {
        calls.push_back("RewardVideoEnd " + args.at(0).first + "=" + args.at(0).second.AsString());
    }
    // This and RecordToOstrane leave no line, so a test that compares the whole list does not see
    // them.
    void TkUser(const std::string&, const Oru::AnalysisArgs&) override {}
    void RecordToOstrane(const std::string&, Oru::EnumSameClassType, const Oru::AnalysisArgs&) override {}
    void CustomEvent(const std::string& name, const Oru::AnalysisArgs& args) override {
        std::string line = "CustomEvent " + name;
        for (const auto& [key, value] : args) {
            // Goes through ArgText where TrackWithArgs uses AsString.
            line += " " + key + "=" + Oru::ArgText(value);
        }
        calls.push_back(line);
    }
};

/// A handset with the hub, an ad layer with the local network's parts and an
/// analytics fan-out; steps frames on an injected clock and reads back the
/// records the poster logs.
class PlatformFixture : public testing::Test {
protected:
    using Record = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override {
        // Types are registered before any node or component is made.
        Folio::RegisterAllTypes();
        Engine::Time::SetClock([this] { return m_now; });
        // This frame takes up the change to the injected clock, so the jump to 1000 does not fall
        // into the first frame of a test.
        Engine::Frame::Step();
        Oru::Console::SetSink([this](Oru::Console::Level, std::string_view line) {
            std::lock_guard guard(m_lock);
            m_lines.emplace_back(line);
        });
        Engine::Application::SetMobile(true);
        // Read at each question, so a test can change m_reach in mid-run and the next check sees
        // it.
        Oru::DeviceInfo::SetNetworkProbe([this] { return m_reach; });
        Oru::AppSettings settings;
        settings.adsLoad = true;
        Oru::AppSettings::SetCurrent(settings);

        // All parts sit on one node and are linked by hand: the ad parts to the ad layer, that to
        // the manager, and the manager and fan-out to the hub. The recording provider joins the
        // fan-out's list, or it would hear nothing.
        Engine::Node* hubNode = Engine::Node::Create("StageSdkCenter");
        hub = hubNode->AddComponent<Oru::StageSdkCenter>();
        ads = hubNode->AddComponent<Oru::EmptyAdSdk>();
        inter = hubNode->AddComponent<Oru::LocalInterstitialAd>();
        reward = hubNode->AddComponent<Oru::LocalRewardAd>();
        ads->interstitialAd = inter;
        ads->rewardAd = reward;
        manager = hubNode->AddComponent<Oru::AdManager>();
        manager->adSdk = ads;
        analysis = hubNode->AddComponent<Oru::AnalysisManager>();
        provider = hubNode->AddComponent<RecordingAnalysis>();
        analysis->analysesList.push_back(provider);
        hub->adMgr = manager;
        hub->analysisMgr = analysis;
        // A static that would otherwise carry the level of the previous test into this one.
        Oru::OstraneAnalysis::LevelId = 0;
    }
    void TearDown() override {
        // The sink, probe and clock each capture this fixture, so none may stay behind after it.
        // The clock goes last because the world is still being reset on it.
        Oru::Console::SetSink(nullptr);
        Oru::DeviceInfo::SetNetworkProbe(nullptr);
        Engine::Application::SetMobile(false);
        Oru::AppSettings::SetCurrent({});
        TestSupport::ResetWorld();
        Engine::Time::SetClock(nullptr);
    }
    void Step(double seconds = 0.25) {
        // Time moves first, so the frame already sees the new moment.
        m_now += seconds;
        Engine::Frame::Step();
    }
    /// Frames of a quarter second (exact in binary) until that much real time has passed.
    void Advance(double seconds) {
        // Rounds up to whole frames: Advance(0.6) runs three and moves the clock by 0.75,
        // Advance(1) runs four.
        for (double done = 0; done < seconds; done += 0.25) {
            Step(0.25);
        }
    }
    /// The records logged so far, each as its ordered entries.
    std::vector<Record> Records() {
        static const std::string marker = "======Analysis   ";
        std::vector<Record> records;
        std::lock_guard guard(m_lock);
        for (const std::string& line : m_lines) {
            std::size_t at = line.find(marker);
            if (at == std::string::npos) {
                continue;
            }
            std::string json = line.substr(at + marker.size());
            // Cuts off whatever follows the last closing brace, since the parser expects the JSON
            // object alone. A marked line must therefore contain one.
            json = json.substr(0, json.rfind('}') + 1);
            rapidjson::Document document;
            document.Parse(json.c_str());
            Record record;
            const rapidjson::Value& object = document;  // const iterators compare unambiguously under C++20
            for (const auto& entry : object.GetObject()) {
                // Values must be JSON texts, as GetString() reads nothing else. Entries keep their
                // logged order, so tests may index into a record.
                record.emplace_back(entry.name.GetString(), entry.value.GetString());
            }
            records.push_back(record);
        }
        return records;
    }
    /// "module/action/outcome" of each record, for short expectations.
    std::vector<std::string> Outcomes() {
        std::vector<std::string> outcomes;
        // Records() takes the lock itself, so this function must not hold it.
        for (const Record& record : Records()) {
            std::map<std::string, std::string> fields(record.begin(), record.end());
            // A field the record lacks reads as empty: with moduleId 1 and nothing else the result
            // is "1//".
            outcomes.push_back(fields["moduleId"] + "/" + fields["actionId"] + "/" + fields["paramc"]);
        }
        return outcomes;
    }
    bool Printed(const std::string& text) {
        std::lock_guard guard(m_lock);
        for (const std::string& line : m_lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    double m_now = 1000;
    Engine::NetworkReachability m_reach = Engine::NetworkReachability::ViaLocalAreaNetwork;
    Oru::StageSdkCenter* hub = nullptr;
    Oru::EmptyAdSdk* ads = nullptr;
    Oru::LocalInterstitialAd* inter = nullptr;
    Oru::LocalRewardAd* reward = nullptr;
    Oru::AdManager* manager = nullptr;
    Oru::AnalysisManager* analysis = nullptr;
    RecordingAnalysis* provider = nullptr;

private:
    // Guards m_lines, as lines may reach the sink from another thread. It is not recursive, so no
    // reader may call another one while holding it.
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};
