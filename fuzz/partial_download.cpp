// The partial file an interrupted download leaves behind: read as the next
// download of the same save path reads it, then cleared as that start clears.
// Whatever the bytes, a file taken as resumable must be one a resume can
// continue, and one that is kept must be kept unchanged.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "FuzzSupport.h"
#include "update/http/HttpDownloadTask.h"

namespace {

using Oru::HttpDownloadTask;

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

void CheckCounts(const HttpDownloadTask::TailCounts& counts, std::uintmax_t fileLength) {
    Check(counts.written >= 0 && counts.written < counts.total);
    Check(counts.written <= std::numeric_limits<std::int32_t>::max());  // the range a resume asks for
    Check(fileLength == static_cast<std::uintmax_t>(counts.written) + HttpDownloadTask::FileTailLength);
}

/// A tail beside a claimed length far beyond what a fuzzed file can be.
void ReadTailWithAnyLength(const std::uint8_t* data, std::size_t size) {
    std::uintmax_t length = 0;
    if (size < sizeof(length) + HttpDownloadTask::FileTailLength) {
        return;
    }
    std::memcpy(&length, data, sizeof(length));
    if (auto counts = HttpDownloadTask::ReadTail(data + sizeof(length), length)) {
        CheckCounts(*counts, length);
    }
}

std::string Contents(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadTailWithAnyLength(data, size);

    const std::filesystem::path save = std::filesystem::path(FuzzSupport::Folder()) / "file.bin";
    const std::filesystem::path partial = save.string() + HttpDownloadTask::kPartialSuffix;
    const std::string bytes = FuzzSupport::Text(data, size);
    std::ofstream(partial, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    HttpDownloadTask task;
    bool resumable = task.IsMidFile(partial.string());
    if (resumable) {
        auto counts = HttpDownloadTask::ReadTail(data + size - HttpDownloadTask::FileTailLength, size);
        Check(counts.has_value());
        CheckCounts(*counts, size);
    }
    task.SetSavePath(save.string());
    Check(task.InitNamesAndPaths());
    task.ClearInterferenceFile();
    Check(std::filesystem::exists(partial) == resumable);
    if (resumable) {
        Check(Contents(partial) == bytes);
    }
    std::filesystem::remove(partial);
    return 0;
}
