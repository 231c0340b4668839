/*
 * Gives tests of the platform bridge a UI scene whose channel SDK and vibrator write down what
 * they are asked. SetUp installs new recorders and an empty data folder, a test drives input and
 * time through the helpers, and TearDown puts the shared services and settings back. Tests read
 * the recorders through `sdk` and `vibrator`, the same objects the game code reaches through the
 * installed services.
 */
#pragma once

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Registration.h"
#include "core/settings/AppSettings.h"
#include "engine/gui/UiFixture.h"
#include "engine/input/Input.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "platform/haptics/Vibrate.h"
#include "platform/sdk/SdkController.h"
#include "platform/sdk/local/LocalChannelSdk.h"

/// The local channel SDK with what it was asked written down; it can be told
/// to leave the remote configuration unanswered.
class RecordingSdk : public Oru::LocalChannelSdk {
public:
    bool answerConfig = true;
    int configRequests = 0;
    std::vector<std::string> events;

    void RequestGameConfig(int version) override {
        // Counted before the switch is looked at, so an unanswered request still shows up.
        ++configRequests;
        if (answerConfig) {
            LocalChannelSdk::RequestGameConfig(version);
        }
    }
    void CustomEvent(const std::string& name, const Attributes& attributes) override {
        std::string line = name;
        for (const auto& [key, value] : attributes) {
            line.append(" ").append(key).append("=").append(value);
        }
        events.push_back(line);
    }
    void LevelStart(const std::string& level) override { events.push_back("start " + level); }
    void LevelFail(const std::string& level, const std::string& score) override {
        events.push_back("fail " + level + " " + score);
    }
    void LevelFinish(const std::string& level, const std::string& score) override {
        events.push_back("final " + level + " " + score);
    }
};

/// A vibrator that keeps what it was asked to play.
class RecordingVibrator : public Oru::VibratorService {
public:
    bool present = true;
    // A single duration is kept as a list of one, so it looks the same as a pattern with one
    // entry. The repeat argument is not kept.
    std::vector<std::vector<std::int64_t>> played;

    bool HasVibrator() override { return present; }
    void Vibrate(std::int64_t milliseconds) override { played.push_back({milliseconds}); }
    void Vibrate(const std::vector<std::int64_t>& pattern, int) override { played.push_back(pattern); }
    void Cancel() override {}
};

/// A screen, a pointer and a keyboard, a data folder of its own, settings
/// the test chooses and the local channel SDK that records.
class BridgeFixture : public UiTest::UiFixture {
protected:
    void SetUp() override {
        Folio::RegisterAllTypes();
        UiFixture::SetUp();
        // The process id and test name keep parallel runs and neighbouring tests apart.
        folder = std::filesystem::temp_directory_path() /
                 ("folio-bridge-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a broken-off run may have left under the same name.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::Application::SetDataFolder(folder.string());
        // Must follow SetDataFolder, so that the values come from the new folder.
        Engine::Preferences::Reload();
        sdk = std::make_shared<RecordingSdk>();
        Oru::ChannelSdk::Use(sdk);
        vibrator = std::make_shared<RecordingVibrator>();
        Oru::Vibrate::UseService(vibrator);
        Settings({});
    }
    void TearDown() override {
        // The scene goes first, while the recorders are still installed, so calls made during its
        // teardown still reach them.
        UiFixture::TearDown();
        Engine::Time::SetTimeScale(1);
        Oru::ChannelSdk::Use(nullptr);
        Oru::Vibrate::UseService(nullptr);
        Oru::AppSettings::SetCurrent({});
        std::filesystem::remove_all(folder);
    }

    static void Settings(const std::string& channel, bool adsLoad = false,
                         std::map<std::string, std::string> remote = {}) {
        // Starts from fresh settings, so a call replaces the earlier ones in full and unnamed
        // values return to their defaults.
        Oru::AppSettings settings;
        settings.channel = channel;
        settings.adsLoad = adsLoad;
        settings.remoteValues = std::move(remote);
        Oru::AppSettings::SetCurrent(settings);
    }
    void Key(Engine::Key key) {
        Engine::InputEvent down;
        down.kind = Engine::InputEvent::Kind::KeyDown;
        down.key = key;
        Engine::InputEvents::Dispatch(down);
        // A frame after the press and another after the release keep the two apart, so code that
        // looks once per frame sees the key held.
        Step();
        Engine::InputEvent up = down;
        up.kind = Engine::InputEvent::Kind::KeyUp;
        Engine::InputEvents::Dispatch(up);
        Step();
    }
    /// Frames of a tenth of a second, about `seconds` of real time.
    void RunFor(double seconds) {
        // Counting whole frames avoids adding up 0.1 with its rounding error. Halves round up:
        // 0.25 seconds gives 3 frames, while 0.04 gives none.
        for (long frames = std::lround(seconds * 10); frames > 0; --frames) {
            Step(0.1);
        }
    }
    static Engine::Vector2 Centre(Engine::Node* node) {
        auto corners = node->GetComponent<Engine::RectTransform>()->GetWorldCorners();
        // The mean of two opposite corners: (0, 0) and (200, 100) give (100, 50). The node needs a
        // RectTransform.
        return Engine::Vector2(corners[0] + corners[2]) * 0.5f;
    }
    void ClickNode(Engine::Node* node) {
        // A failed assertion leaves just this helper; the calling test goes on.
        ASSERT_NE(node, nullptr);
        Click(Centre(node));
    }

    std::filesystem::path folder;
    std::shared_ptr<RecordingSdk> sdk;
    std::shared_ptr<RecordingVibrator> vibrator;
};
