#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/log/Logger.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/os/SaveStore.h"
#include "support/LogCapture.h"
#include "support/TempFolders.h"

/// Keeps a table logger's lines.
struct LineSink : LogTarget {
    void WriteLog(LogLevel, const std::string& msg) override { lines.push_back(msg); }
    std::vector<std::string> lines;
};

using TestSupport::MakeArchive;

/// A test with its own data and content folders under the temp folder and fresh preferences.
class DataFixture : public TestSupport::TempFolderTest {
protected:
    DataFixture() : TempFolderTest("folio-data") {}

    void SetUp() override {
        TempFolderTest::SetUp();
        Engine::Preferences::Reload();
        Engine::SaveStore::Forget();
    }
};
