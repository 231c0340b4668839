#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include "core/log/Logger.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/os/SaveStore.h"
#include "support/LogCapture.h"

/// Keeps a table logger's lines.
struct LineSink : LogTarget {
    void WriteLog(LogLevel, const std::string& msg) override { lines.push_back(msg); }
    std::vector<std::string> lines;
};

/// A test with its own data and content folders under the temp folder.
class DataFixture : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("folio-data-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        data = root / "data";
        content = root / "content";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(content);
        Engine::Application::SetDataFolder(data.string());
        Engine::Application::SetContentFolder(content.string());
        Engine::Preferences::Reload();
        Engine::SaveStore::Forget();
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    /// A ZIP archive holding the files.
    static void MakeArchive(const std::filesystem::path& path,
                            const std::vector<std::pair<std::string, std::string>>& files) {
        int error = 0;
        zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_TRUE(zip);
        for (const auto& [name, text] : files) {
            void* copy = text.empty() ? nullptr : std::malloc(text.size());
            if (copy) {
                std::memcpy(copy, text.data(), text.size());
            }
            zip_source_t* source = zip_source_buffer(zip, copy, text.size(), copy ? 1 : 0);
            ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
        }
        ASSERT_EQ(zip_close(zip), 0);
    }

    std::filesystem::path root;
    std::filesystem::path data;
    std::filesystem::path content;
};
