#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include "core/events/EventBuses.h"
#include "core/log/Console.h"
#include "data/files/PathHelper.h"
#include "engine/base/Value.h"
#include "engine/os/Application.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

enum class ZipCompression { kDeflate, kStore };
/// Every entry's time: an archive made again of the same entries has the same bytes.
constexpr time_t kZipEntryTime = 1577836800;  // 2020-01-01
using ZipEntries = std::vector<std::pair<std::string, std::string>>;
/// A ZIP archive of the entries (a name ending in '/' is a folder entry).
inline void MakeZip(const std::filesystem::path& path, const ZipEntries& entries,
                    ZipCompression compression = ZipCompression::kDeflate) {
    std::filesystem::create_directories(path.parent_path());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(archive);
    for (const auto& [name, text] : entries) {
        if (name.ends_with('/')) {
            zip_int64_t folder = zip_dir_add(archive, name.c_str(), 0);
            ASSERT_GE(folder, 0);
            zip_file_set_mtime(archive, static_cast<zip_uint64_t>(folder), kZipEntryTime, 0);
            continue;
        }
        // libzip frees the copy, except an empty one, which it never takes.
        void* copy = text.empty() ? nullptr : std::malloc(text.size());
        if (copy) {
            std::copy(text.begin(), text.end(), static_cast<char*>(copy));
        }
        zip_source_t* source = zip_source_buffer(archive, copy, text.size(), 1);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kZipEntryTime, 0);
        if (compression == ZipCompression::kStore) {
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

/// A test with its own data, content and server folders under the temp
/// folder, frames stepped on an injected clock, and the console captured.
class UpdateFixture : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("folio-update-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        data = root / "data";
        content = root / "content";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(content);
        Engine::Application::SetDataFolder(data.string());
        Engine::Application::SetContentFolder(content.string());
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Engine::Time::SetClock([this] { return m_now; });
        Engine::Frame::Step();
        Oru::Console::SetSink([](Oru::Console::Level, std::string_view) {});
    }
    void TearDown() override {
        Oru::Console::SetSink(nullptr);
        TestSupport::ResetWorld();
        Engine::Time::SetClock(nullptr);
        std::filesystem::remove_all(root);
    }

    void Step() {
        m_now += 1.0 / 60;
        Engine::Frame::Step();
    }
    /// Steps frames until the test holds, within a generous real-time bound
    /// so that a hung exchange fails the test instead of stalling it.
    bool StepUntil(const std::function<bool()>& done, double seconds = 60) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    /// The data folder of the game ("…/rqframework/").
    std::filesystem::path DataPath() const { return Oru::PathHelper::DataPath(); }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::filesystem::path root;
    std::filesystem::path data;
    std::filesystem::path content;
    double m_now = 1000;
};

/// Records the events of the update flow in order, as "name" or "name=payload".
class EventLog {
public:
    EventLog() {
        for (const char* name : {"checkUpdateFinish", "metaDownloadFinish", "downloadSingleProgress",
                                 "keepDownload", "keepUnzip", "unzipSingleProgress", "updateFailed"}) {
            Oru::CrossCtxEvtManager::AddEvtListener(
                name, Oru::ObjEvtListener(nullptr, name, [this, name](const Engine::Value& value) {
                    events.push_back(std::string(name) + "=" + Text(value));
                    payloads.push_back(value);
                }));
        }
        for (const char* name : {"startUnzip", "unzipFinish"}) {
            Oru::CrossCtxEvtManager::AddNoArgEvtListener(name, Oru::EvtListener(nullptr, name, [this, name] {
                                                             events.push_back(name);
                                                             payloads.emplace_back();
                                                         }));
        }
    }
    ~EventLog() {
        for (const char* name : {"checkUpdateFinish", "metaDownloadFinish", "downloadSingleProgress",
                                 "keepDownload", "keepUnzip", "unzipSingleProgress", "updateFailed"}) {
            Oru::CrossCtxEvtManager::RemoveEvtListener(name, Oru::ObjEvtListener(nullptr, name, nullptr));
        }
        for (const char* name : {"startUnzip", "unzipFinish"}) {
            Oru::CrossCtxEvtManager::RemoveNoArgEvtListener(name, Oru::EvtListener(nullptr, name, nullptr));
        }
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool Has(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    /// The payload of the last event with that name.
    Engine::Value Last(const std::string& name) const {
        for (std::size_t i = events.size(); i-- > 0;) {
            if (events[i] == name || events[i].rfind(name + "=", 0) == 0) {
                return payloads[i];
            }
        }
        return {};
    }

    std::vector<std::string> events;
    std::vector<Engine::Value> payloads;

private:
    static std::string Text(const Engine::Value& value) {
        switch (value.GetKind()) {
            case Engine::Value::Kind::String:
                return value.AsString();
            case Engine::Value::Kind::Int:
                return "int:" + std::to_string(value.AsInt());
            case Engine::Value::Kind::Float:
                return "float:" + std::to_string(value.AsDouble());
            default:
                return "record";
        }
    }
};
