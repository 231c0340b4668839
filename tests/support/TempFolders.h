#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace TestSupport {

/// A test with its own data and content folders under the temp folder, set as the
/// application's, removed again after the test.
class TempFolderTest : public testing::Test {
protected:
    /// `prefix` names the folder ("folio-data" -> /tmp/folio-data-PID-TEST).
    explicit TempFolderTest(std::string prefix) : m_prefix(std::move(prefix)) {}

    void SetUp() override;
    void TearDown() override;

    static void Write(const std::filesystem::path& path, const std::string& text);
    static std::string Read(const std::filesystem::path& path);

    std::filesystem::path root;
    std::filesystem::path data;
    std::filesystem::path content;

private:
    std::string m_prefix;
};

enum class ZipCompression { kDeflate, kStore };
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

/// Writes a ZIP archive holding the files (name, bytes); a name ending in '/' is a folder.
/// Every entry has the same time, so an archive made again of the same files has the same bytes.
void MakeArchive(const std::filesystem::path& path, const ZipEntries& files,
                 ZipCompression compression = ZipCompression::kDeflate);

}  // namespace TestSupport
