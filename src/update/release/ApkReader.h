#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/time/Runloop.h"

struct zip;
struct zip_file;

namespace Oru {

/// Reads the files below "assets/" of the installed package (a ZIP archive)
/// and copies them into the data folder on a worker thread. One per process.
/// Copies are written beside their target and renamed over it, so a cut-off
/// copy never shows under the target's name.
class ApkReader {
public:
    static constexpr std::size_t kCopyBufferBytes = 81920;
    static constexpr const char* kAssetsFolder = "assets/";

    using OnCopyFinish = std::function<void(const ErrorPtr& error)>;
    using OnCopyProgress = std::function<void(int curCount, int totalCount)>;

    struct AysnCopyTask {
        int progress = 0;
        std::string dataPath;
        OnCopyFinish copyFinish;
        OnCopyProgress copyProgress;
        std::vector<std::string> files;

        /// Worker thread; `self` is this task, which the events keep alive.
        void Run(const std::shared_ptr<AysnCopyTask>& self);
    };

    class ApkCopyEvent : public RunloopObserver {
    public:
        static constexpr int Progress = 1;
        static constexpr int Finish = 2;

        int curCount = 0;
        int totalCount = 0;
        int eventType = 0;
        std::shared_ptr<AysnCopyTask> task;
        ErrorPtr error;

        void Operate() override;
        void Reset() override;
    };

    static ApkReader& Instance();
    ~ApkReader();

    /// Opens the package file and indexes its "assets/" entries; a later
    /// Setup replaces both. False when the package cannot be opened.
    bool Setup(const std::string& streamingAssetsPath, const std::string& dataPath,
               const std::string& persistentDataPath);
    /// The entry's index, or none (with a console line).
    std::optional<std::int64_t> GetEntry(const std::string& pathOrName);
    std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& pathOrName);
    /// A stream of the entry's data, or null when there is no such entry.
    std::unique_ptr<std::istream> GetInputStream(const std::string& pathOrName);
    /// False when the entry is missing or a folder; throws
    /// std::filesystem::filesystem_error when writing fails and
    /// std::runtime_error when the entry cannot be read (nothing is left at
    /// the destination then). A destination outside the persistent-data
    /// folder is taken below it.
    bool CopyFile(const std::string& srcName, const std::string& dest);
    /// Copies each relative path to dataPath/path on the worker pool; a path
    /// missing from the package or unreadable stops the copy with an Error
    /// that names it.
    void AsynCopyFiles(std::vector<std::string> files, const std::string& dataPath,
                       OnCopyProgress copyProgress, OnCopyFinish copyFinish);

private:
    ApkReader() = default;
    void Close();

    std::string m_streamingAssetsPath;
    std::string m_dataPath;
    std::string m_persistentDataPath;
    zip* m_zipFile = nullptr;
    std::map<std::string, std::int64_t> m_nameIndex;
    std::mutex m_lock;  ///< one reader of the archive at a time
};

}  // namespace Oru
