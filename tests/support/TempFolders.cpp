/*
 * Gives a test a folder tree of its own and fills it with plain files or ZIP archives. Set-up
 * empties and recreates the tree before the application is pointed at its two folders, and
 * tear-down deletes it. The file helpers and the archive builder take whatever path they are
 * given, and those that write create its missing parent folders first.
 */
#include "support/TempFolders.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <unistd.h>
#include <zip.h>

#include "engine/os/Application.h"

namespace TestSupport {

void TempFolderTest::SetUp() {
    // A parameterised test's name holds a '/', which must not make a folder of its own.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    root =
        std::filesystem::temp_directory_path() / (m_prefix + "-" + std::to_string(::getpid()) + "-" + name);
    // Clears what an earlier process with the same id, or a test of the same name in another
    // suite, may have left: the folder name holds no suite name.
    std::filesystem::remove_all(root);
    data = root / "data";
    content = root / "content";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(content);
    Engine::Application::SetDataFolder(data.string());
    Engine::Application::SetContentFolder(content.string());
}

void TempFolderTest::TearDown() {
    std::filesystem::remove_all(root);
}

void TempFolderTest::Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string TempFolderTest::Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void MakeArchive(const std::filesystem::path& path, const ZipEntries& files, ZipCompression compression) {
    constexpr time_t kEntryTime = 1577836800;  // 2020-01-01
    std::filesystem::create_directories(path.parent_path());
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The ASSERT macros return from this function only; the calling test goes on unless it checks
    // for a fatal failure.
    ASSERT_TRUE(zip);
    for (const auto& [name, text] : files) {
        if (name.ends_with('/')) {
            zip_int64_t folder = zip_dir_add(zip, name.c_str(), 0);
            ASSERT_GE(folder, 0);
            zip_file_set_mtime(zip, static_cast<zip_uint64_t>(folder), kEntryTime, 0);
            continue;
        }
        // The archive frees its copy once written; an empty file needs none.
        void* copy = text.empty() ? nullptr : std::malloc(text.size());
        if (copy) {
            std::copy(text.begin(), text.end(), static_cast<char*>(copy));
        }
        // libzip reads the buffer only in zip_close, so it must outlive this loop; the last
        // argument of 1 makes libzip free it.
        zip_source_t* source = zip_source_buffer(zip, copy, text.size(), copy ? 1 : 0);
        // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry, so the last one wins.
        zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        auto entry = static_cast<zip_uint64_t>(index);
        zip_file_set_mtime(zip, entry, kEntryTime, 0);
        if (compression == ZipCompression::kStore) {
            zip_set_file_compression(zip, entry, ZIP_CM_STORE, 0);
        }
    }
    ASSERT_EQ(zip_close(zip), 0);
}

}  // namespace TestSupport
