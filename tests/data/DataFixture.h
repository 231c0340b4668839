#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/events/EventBuses.h"
#include "core/log/Logger.h"
#include "core/time/RqTimer.h"
#include "core/time/Runloop.h"
#include "data/assets/AssetBundleManager.h"
#include "data/assets/Assets.h"
#include "data/assets/Bundle.h"
#include "data/assets/ResLoadRecorder.h"
#include "data/files/PathHelper.h"
#include "data/saves/AppData.h"
#include "data/saves/SaveFailureNotice.h"
#include "data/saves/SaveLevel.h"
#include "data/tables/DataSqlite.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/os/SaveStore.h"
#include "support/LogCapture.h"
#include "support/TempFolders.h"
#include "support/TestSupport.h"

/// Keeps a table logger's lines.
struct LineSink : LogTarget {
    void WriteLog(LogLevel, const std::string& msg) override { lines.push_back(msg); }
    std::vector<std::string> lines;
};

using TestSupport::MakeArchive;

/// A test with its own data and content folders under the temp folder and fresh preferences.
///
/// The tear-down takes away what a test leaves in the data layer's
/// process-wide state (the world, the asset registry and bundle caches, the
/// path cache, the open database, the load recorder, the records in memory,
/// the told save failures, timers and buses), so
/// that the tests also pass one after another in one process. The run loop is
/// the exception: once one has been destroyed, its queue stays closed for the
/// process, so the tests that wait for worker results skip themselves then
/// (SkipWithoutTheRunLoop) and pass in a process of their own.
class DataFixture : public TestSupport::TempFolderTest {
protected:
    DataFixture() : TempFolderTest("folio-data") {}

    void SetUp() override {
        TempFolderTest::SetUp();
        Engine::Preferences::Reload();
        Engine::SaveStore::Forget();
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Oru::DataSqlite::Close();
        Oru::Bundles::ClearCahe();
        Oru::Assets::assets.clear();
        Oru::Assets::s_ignoreList.clear();
        Oru::Assets::manifest = {};
        Oru::AssetBundleManager::ClearResPathCache();
        Oru::PathHelper::PurgeCachedEntries();
        ResLoadRecorder::SetRecordToggle(false);
        ResLoadRecorder::s_curCtxs.clear();
        Oru::RqTimer::DestroyAll();
        Oru::MainCtxEvtManager::Reset();
        Oru::CrossCtxEvtManager::Reset();
        Oru::SaveFailureNotice::Forget();
        SaveLevel::Instance().Forget();
        Tallowick::AppData::Forget();
        Engine::Application::SetMobile(false);
        TempFolderTest::TearDown();
    }
    /// Skips the test (call it from SetUp) when the run loop has closed for this process.
    static void SkipWithoutTheRunLoop() {
        if (Oru::Runloop::Closed()) {
            GTEST_SKIP() << "an earlier test closed the run loop for this process; run this test on its own";
        }
    }
};
